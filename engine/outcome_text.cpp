/*
 * Turns an Outcome into the messages a user reads. OutcomeMessages switches on the reason alone
 * and picks each text in the chosen language. Through Worded, it fills the text's %1 and %2 places
 * from the outcome's fields. OutcomeLine joins the English messages into one line. System and
 * connect codes and hardware addresses are worded by the shared helpers SocketErrorText,
 * ConnectErrorText and FormatMac.
 */
#include "engine/outcome_text.h"

#include "common/mac_text.h"
#include "common/socket_port.h"
#include "engine/texts.h"
#include "tcp/tcp_link.h"

// Each place is filled once, at its first occurrence; a place the text lacks is simply not filled,
// so a one-argument text ignores `second`.
std::string Worded(const CoreText& text, bool korean, const std::string& first,
                   const std::string& second) {
  std::string worded = text.In(korean);
  // The second first: an argument may hold "%2" itself (a printer's text).
  const size_t secondAt = worded.find("%2");
  if (secondAt != std::string::npos) worded.replace(secondAt, 2, second);
  const size_t firstAt = worded.find("%1");
  if (firstAt != std::string::npos) worded.replace(firstAt, 2, first);
  return worded;
}

std::vector<std::string> OutcomeMessages(const Outcome& outcome, bool korean) {
  // Texts without places go through `in`, which only picks the language.
  const auto in = [korean](const CoreText& text) { return std::string(text.In(korean)); };
  switch (outcome.reason) {
    // Stored, Printed and Accepted set kNone, so they fall through to the empty list at the end.
    case OutcomeReason::kNone:
      break;
    case OutcomeReason::kValuesDiffer:
      return {Worded(TEXT_SAVE_KEPT, korean, outcome.detail)};
    case OutcomeReason::kNotReadBack:
      return {in(TEXT_SAVE_NOT_VERIFIED)};
    case OutcomeReason::kAnswersDisagree:
      return {Worded(TEXT_ANSWERS_DISAGREE, korean, outcome.detail)};
    case OutcomeReason::kWrongPassword:
      return {in(TEXT_PASSWORD_MISMATCH)};
    case OutcomeReason::kPrinterStatus:
      return {Worded(TEXT_SAVE_REFUSED_STATUS, korean, std::to_string(outcome.printerStatus))};
    case OutcomeReason::kConnectionRefused:
      return {in(TEXT_CONNECTION_REFUSED)};
    case OutcomeReason::kFileCutShort:
    // A cut-short file and a refused file share the download's refusal text; an empty detail, as
    // FileRefused gives by default, leaves that text on its own.
    case OutcomeReason::kFileRefused:
      // What went wrong with the file first, then the download's own message.
      if (outcome.detail.empty()) return {in(TEXT_DOWNLOAD_REFUSED)};
      return {outcome.detail, in(TEXT_DOWNLOAD_REFUSED)};
    case OutcomeReason::kNoResponse:
      return {in(TEXT_NO_RESPONSE)};
    case OutcomeReason::kNotAcknowledged:
      return {in(TEXT_SAVE_ERROR)};
    case OutcomeReason::kNotConfirmed:
      return {in(TEXT_DOWNLOAD_NOT_CONFIRMED)};
    case OutcomeReason::kAddressUnusable:
      return {in(TEXT_WRONG_LOCAL_IP), outcome.detail};
    case OutcomeReason::kGatewayUnusable:
      return {in(TEXT_WRONG_GATEWAY), outcome.detail};
    case OutcomeReason::kRecordCheck:
      // The SET_ERR_* number follows the error-value text directly, with no space added, and the
      // unknown-error text comes second.
      return {in(TEXT_ERROR_VALUE) + std::to_string(outcome.writeError), in(TEXT_UNKNOWN_ERROR)};
    case OutcomeReason::kSocket: {
      const std::string what = outcome.detail + ": " + SocketErrorText(outcome.systemError);
      // writeError is 0 for every socket failure except WriteSocketFailure's, so a plain socket
      // failure gives the single message "what failed: system text".
      if (outcome.writeError == 0) return {what};
      // A configuration write names its socket's failure by the system's code first.
      return {in(TEXT_ERROR_VALUE) + std::to_string(outcome.systemError), in(TEXT_UNKNOWN_ERROR),
              what};
    }
    case OutcomeReason::kAddressHeld:
      return {Worded(TEXT_ADDRESS_HELD, korean, outcome.address, FormatMac(outcome.holder.data()))};
    case OutcomeReason::kAddressUnchecked:
      // A systemError of 0 means the printer is reached at an address rather than on its link, so
      // the routed wording, which names no system error, is used.
      if (outcome.systemError == 0)
        return {Worded(TEXT_ADDRESS_UNCHECKED_ROUTED, korean, outcome.address)};
      return {Worded(TEXT_ADDRESS_UNCHECKED, korean, outcome.address,
                     SocketErrorText(outcome.systemError))};
    case OutcomeReason::kNotAPrinterAddress:
      return {Worded(TEXT_UNUSABLE_PRINTER_ADDRESS, korean, outcome.address, outcome.detail)};
    case OutcomeReason::kFileUnusable:
      return {in(TEXT_CANNOT_OPEN_FILE), outcome.detail};
    case OutcomeReason::kNotConnected:
      return {ConnectErrorText(outcome.connectError, korean)};
    case OutcomeReason::kTimedOut:
      // A timeout is worded as the connect's own TCP_ERR_TIMEOUT, so it reads the same as a
      // connect that failed that way.
      return {ConnectErrorText(TCP_ERR_TIMEOUT, korean)};
    case OutcomeReason::kPageNotTaken:
      return {in(TEXT_PAGE_NOT_PRINTED)};
  }
  // Reached for kNone and for any value outside the listed reasons.
  return {};
}

// Always English; messages are joined with one space, and an outcome with no messages gives an
// empty line.
std::string OutcomeLine(const Outcome& outcome) {
  std::string line;
  for (const std::string& message : OutcomeMessages(outcome, false))
    line += (line.empty() ? "" : " ") + message;
  return line;
}
