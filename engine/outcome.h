// Outcome: how one printer operation of the engine ended, the one value in which every
// result reaches a front-end, in the manner of a status value: what happened (the kind),
// why (a typed reason, with the one number that reason names), the details in words, and
// the printer as read back. Made by its named constructors only where the engine decides;
// worded for users by OutcomeMessages (engine/outcome_text.h). A plain value; thread-safe.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/found_printers.h"

enum class OutcomeKind {
  kStored,    // settings written and verified: the printer, read back, shows them
  kPrinted,   // the test page went out whole and the printer ended the connection in order
  kAccepted,  // the whole firmware file went out and the printer answered ACK
  kKept,      // the printer answered, but does not show what was written
  kRefused,   // the printer refused the request or the connection
  kNoAnswer,  // no answer in time
  kRejected,  // not sent: the request failed a check before anything went out
  kFailed,    // the system failed (a socket, a connection), or the exchange broke off
};

enum class OutcomeReason {
  kNone,
  // kKept
  kValuesDiffer,  // the printer holds other values (detail: "port 9101")
  kNotReadBack,   // it acknowledged the write but did not answer when read back
  // two answers in the printer's name disagree (detail: each answer's source and values):
  // another host may be answering for it, so nothing is verified
  kAnswersDisagree,
  // kRefused
  kWrongPassword,      // it refused the password
  kPrinterStatus,      // it answered with an error status (printerStatus)
  kConnectionRefused,  // nothing listens on the port
  kFileRefused,        // it answered NAK to the firmware file (detail: why, when known)
  // kNoAnswer
  kNoResponse,       // a configuration printer did not answer the write
  kNotAcknowledged,  // a text printer did not acknowledge the write
  kNotConfirmed,     // the printer gave no valid final reply to the firmware file
  // kRejected
  kAddressUnusable,  // the address and mask break a rule (detail: the rule)
  kGatewayUnusable,  // the gateway is none of the printer's subnet (detail: the rule)
  kRecordCheck,      // the record fails the write's own checks (writeError: SET_ERR_*)
  kAddressHeld,      // another host holds the new address (address, holder)
  // Whether another host holds the new address could not be checked (address; systemError:
  // why asking the printer's link failed, 0 when the printer is reached at an address)
  kAddressUnchecked,
  kNotAPrinterAddress,  // an address no printer can have (address; detail: the rule)
  kFileUnusable,        // the firmware file cannot be downloaded (detail: why)
  // kFailed
  kSocket,        // a socket could not be used (systemError; detail: what failed, the port)
  kNotConnected,  // the connect failed at a step (connectError: TCP_ERR_*)
  kTimedOut,      // the connect was not answered in time
  kPageNotTaken,  // the printer reset the connection or stopped taking the test page
  kFileCutShort,  // the firmware file did not go out whole (detail: how much did)
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::kFailed;
  OutcomeReason reason = OutcomeReason::kNone;
  // What the reason says in words: what the printer holds instead ("port 9101"), the rule
  // an address breaks, what went out of a cut-short file, what a socket failed to do.
  std::string detail;
  uint8_t printerStatus = 0;  // kPrinterStatus: the status byte of the printer's answer
  // kRecordCheck, and kSocket of a configuration write: the write's SET_ERR_* code.
  int writeError = 0;
  int connectError = 0;  // kNotConnected: the connect's TCP_ERR_* code
  int systemError = 0;   // kSocket, kAddressUnchecked: the system's error code
  // kAddressHeld, kAddressUnchecked, kNotAPrinterAddress: the address concerned, dotted
  std::string address;
  std::array<uint8_t, 6> holder{};  // kAddressHeld: the hardware address of the holder
  // The printer as it answered (kStored, kKept, and kRefused when its answer carried a record).
  std::optional<FoundPrinter> readBack;

  static Outcome Stored(FoundPrinter readBack);
  static Outcome Printed();
  static Outcome Accepted();
  static Outcome Kept(std::string holds, FoundPrinter readBack);
  static Outcome NotReadBack();
  static Outcome AnswersDisagree(std::string answers);
  static Outcome WrongPassword(FoundPrinter readBack);
  static Outcome PrinterStatus(uint8_t status, FoundPrinter readBack);
  static Outcome ConnectionRefused();
  static Outcome FileRefused(std::string why = "");
  static Outcome NoAnswer(OutcomeReason reason);
  static Outcome AddressUnusable(std::string rule);
  static Outcome GatewayUnusable(std::string rule);
  static Outcome RecordCheck(int writeError);
  static Outcome AddressHeld(uint32_t address, const std::array<uint8_t, 6>& holder);
  static Outcome AddressUnchecked(uint32_t address, int systemError);
  static Outcome NotAPrinterAddress(std::string address, std::string rule);
  static Outcome FileUnusable(std::string why);
  static Outcome SocketFailure(std::string what, int systemError);
  // A configuration write whose socket failed (SET_ERR_SOCKET).
  static Outcome WriteSocketFailure(int systemError);
  static Outcome NotConnected(int connectError);
  static Outcome TimedOut();
  static Outcome PageNotTaken();
  static Outcome FileCutShort(std::string what);

  // The operation did what was asked and the printer shows it: stored, printed, accepted.
  bool Done() const {
    return kind == OutcomeKind::kStored || kind == OutcomeKind::kPrinted ||
           kind == OutcomeKind::kAccepted;
  }
  // A refusal of a new address that the user may overrule (SettingsRequest's
  // allowHeldAddress): another host holds it, or whether one does could not be checked.
  bool AddressInDoubt() const {
    return reason == OutcomeReason::kAddressHeld || reason == OutcomeReason::kAddressUnchecked;
  }
  // Whether the request reached the printer, which may have changed: every outcome but
  // rejected and failed.
  bool WentOut() const { return kind != OutcomeKind::kRejected && kind != OutcomeKind::kFailed; }
};

// The outcome's word, the same for every front-end and the JSON records: "stored",
// "printed", "accepted", "kept", "refused", "no answer", "rejected", "failed".
const char* OutcomeWord(OutcomeKind kind);
