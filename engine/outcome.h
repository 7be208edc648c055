// Outcome: how one printer operation of the engine ended, the one value in which every
// result reaches a front-end: what happened (stored, kept, refused, no answer, rejected
// before sending, failed), the details that the front-end words, and the printer as read
// back. A plain value; thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/found_printers.h"

enum class OutcomeKind {
  kStored,    // done and verified: the printer, read back, shows it
  kKept,      // the printer answered, but holds other values than those written
  kRefused,   // the printer refused the request (a wrong password; a refused download)
  kNoAnswer,  // no answer in time
  kRejected,  // not sent: the request failed a check before anything went out
  kFailed,    // the system failed (a socket, a connection), or the exchange broke off
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::kFailed;
  // kKept: the values the printer holds instead ("port 9101"), "" when it was not found
  // again. kRejected, kFailed: what went wrong, in words, where the code below does not say.
  std::string detail;
  // The protocol's own code of the ending, where it has one: SET_ERR_* of a settings write,
  // TCP_ERR_* of a connect; 0 otherwise.
  int code = 0;
  int systemError = 0;  // kFailed: the system's error code, 0 when none
  // The printer as it answered (kStored, kKept; kRefused when its answer carried a record).
  std::optional<FoundPrinter> readBack;

  bool Stored() const { return kind == OutcomeKind::kStored; }
};

// The outcome's word, the same for every front-end: "stored", "kept", "refused",
// "no answer", "rejected", "failed".
const char* OutcomeWord(OutcomeKind kind);
