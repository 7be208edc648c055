/*
 * Builds every Outcome through two local helpers: Ending sets the kind, the reason and the detail,
 * and WithPrinter attaches the printer as read back. Each named constructor picks one kind and
 * reason pair and fills only the extra field that reason names (printerStatus, writeError,
 * connectError, systemError, address or holder), so a reader looks at a field only for the reason
 * that set it. OutcomeWord maps the kind to the fixed word that the front-ends and JSON records
 * share.
 */
#include "engine/outcome.h"

#include <utility>

#include "common/ipv4_text.h"
#include "protocol/settings_write.h"

namespace {

// Starts from a default Outcome, so the numeric fields stay 0, address stays empty, holder stays
// all zero and readBack stays empty unless a constructor sets them.
Outcome Ending(OutcomeKind kind, OutcomeReason reason, std::string detail = "") {
  Outcome outcome;
  outcome.kind = kind;
  outcome.reason = reason;
  outcome.detail = std::move(detail);
  return outcome;
}

// Takes the outcome by value and moves the printer in, so it wraps a call to Ending without
// copying either.
Outcome WithPrinter(Outcome outcome, FoundPrinter printer) {
  outcome.readBack = std::move(printer);
  return outcome;
}

}  // namespace

Outcome Outcome::Stored(FoundPrinter readBack) {
  return WithPrinter(Ending(OutcomeKind::kStored, OutcomeReason::kNone), std::move(readBack));
}

Outcome Outcome::Printed() { return Ending(OutcomeKind::kPrinted, OutcomeReason::kNone); }

Outcome Outcome::Accepted() { return Ending(OutcomeKind::kAccepted, OutcomeReason::kNone); }

// `holds` becomes the detail that OutcomeMessages puts into the kept wording, and the read-back
// printer is kept beside it.
Outcome Outcome::Kept(std::string holds, FoundPrinter readBack) {
  return WithPrinter(Ending(OutcomeKind::kKept, OutcomeReason::kValuesDiffer, std::move(holds)),
                     std::move(readBack));
}

// Also kKept, but no printer is attached because nothing answered the read back; AnswersDisagree
// likewise carries only the answers' text.
Outcome Outcome::NotReadBack() { return Ending(OutcomeKind::kKept, OutcomeReason::kNotReadBack); }

Outcome Outcome::AnswersDisagree(std::string answers) {
  return Ending(OutcomeKind::kKept, OutcomeReason::kAnswersDisagree, std::move(answers));
}

Outcome Outcome::WrongPassword(FoundPrinter readBack) {
  return WithPrinter(Ending(OutcomeKind::kRefused, OutcomeReason::kWrongPassword),
                     std::move(readBack));
}

Outcome Outcome::PrinterStatus(uint8_t status, FoundPrinter readBack) {
  Outcome refused = Ending(OutcomeKind::kRefused, OutcomeReason::kPrinterStatus);
  refused.printerStatus = status;
  return WithPrinter(std::move(refused), std::move(readBack));
}

Outcome Outcome::ConnectionRefused() {
  return Ending(OutcomeKind::kRefused, OutcomeReason::kConnectionRefused);
}

Outcome Outcome::FileRefused(std::string why) {
  return Ending(OutcomeKind::kRefused, OutcomeReason::kFileRefused, std::move(why));
}

// The reason is stored as given, so the caller chooses among kNoResponse, kNotAcknowledged and
// kNotConfirmed.
Outcome Outcome::NoAnswer(OutcomeReason reason) { return Ending(OutcomeKind::kNoAnswer, reason); }

Outcome Outcome::AddressUnusable(std::string rule) {
  return Ending(OutcomeKind::kRejected, OutcomeReason::kAddressUnusable, std::move(rule));
}

Outcome Outcome::GatewayUnusable(std::string rule) {
  return Ending(OutcomeKind::kRejected, OutcomeReason::kGatewayUnusable, std::move(rule));
}

Outcome Outcome::RecordCheck(int writeError) {
  Outcome rejected = Ending(OutcomeKind::kRejected, OutcomeReason::kRecordCheck);
  rejected.writeError = writeError;
  return rejected;
}

// The address is turned into dotted text here, so the Outcome carries it as a string like the
// other address fields.
Outcome Outcome::AddressHeld(uint32_t address, const std::array<uint8_t, 6>& holder) {
  Outcome rejected = Ending(OutcomeKind::kRejected, OutcomeReason::kAddressHeld);
  rejected.address = FormatIpv4(address);
  rejected.holder = holder;
  return rejected;
}

Outcome Outcome::AddressUnchecked(uint32_t address, int systemError) {
  Outcome rejected = Ending(OutcomeKind::kRejected, OutcomeReason::kAddressUnchecked);
  rejected.address = FormatIpv4(address);
  rejected.systemError = systemError;
  return rejected;
}

// Unlike AddressHeld, this constructor takes the address already as text, because
// RefusePeerAddress may pass text that is no dotted address at all.
Outcome Outcome::NotAPrinterAddress(std::string address, std::string rule) {
  Outcome rejected =
      Ending(OutcomeKind::kRejected, OutcomeReason::kNotAPrinterAddress, std::move(rule));
  rejected.address = std::move(address);
  return rejected;
}

Outcome Outcome::FileUnusable(std::string why) {
  return Ending(OutcomeKind::kRejected, OutcomeReason::kFileUnusable, std::move(why));
}

Outcome Outcome::SocketFailure(std::string what, int systemError) {
  Outcome failed = Ending(OutcomeKind::kFailed, OutcomeReason::kSocket, std::move(what));
  failed.systemError = systemError;
  return failed;
}

// Sets writeError to SET_ERR_SOCKET on top of SocketFailure; a nonzero writeError is what makes
// OutcomeMessages word a kSocket outcome as a configuration write.
Outcome Outcome::WriteSocketFailure(int systemError) {
  Outcome failed = SocketFailure("cannot write on UDP port 50005", systemError);
  failed.writeError = SET_ERR_SOCKET;
  return failed;
}

Outcome Outcome::NotConnected(int connectError) {
  Outcome failed = Ending(OutcomeKind::kFailed, OutcomeReason::kNotConnected);
  failed.connectError = connectError;
  return failed;
}

Outcome Outcome::TimedOut() { return Ending(OutcomeKind::kFailed, OutcomeReason::kTimedOut); }

Outcome Outcome::PageNotTaken() {
  return Ending(OutcomeKind::kFailed, OutcomeReason::kPageNotTaken);
}

Outcome Outcome::FileCutShort(std::string what) {
  return Ending(OutcomeKind::kFailed, OutcomeReason::kFileCutShort, std::move(what));
}

const char* OutcomeWord(OutcomeKind kind) {
  switch (kind) {
    case OutcomeKind::kStored:
      return "stored";
    case OutcomeKind::kPrinted:
      return "printed";
    case OutcomeKind::kAccepted:
      return "accepted";
    case OutcomeKind::kKept:
      return "kept";
    case OutcomeKind::kRefused:
      return "refused";
    case OutcomeKind::kNoAnswer:
      return "no answer";
    case OutcomeKind::kRejected:
      return "rejected";
    case OutcomeKind::kFailed:
      return "failed";
  }
  // Reached only for a value outside the listed kinds, which then reads as failed.
  return "failed";
}
