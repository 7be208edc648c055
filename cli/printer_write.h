// Stores new network settings in one found printer as Save does, for `set` and `apply`:
// the settings write exchange for a configuration-protocol printer, TXT_SET and its
// acknowledgement for a text-protocol printer, each sent along the scope's routes (or, with
// --to, directed). A write that went out carries its change-log record; the caller appends
// it once the outcome is verified (LogWrite). Blocking; not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/change_log.h"
#include "cli/found_printers.h"
#include "cli/send_scope.h"

enum class WriteOutcome {
  kStored,    // the printer answered with the new settings, or acknowledged them
  kKept,      // the printer answered, but its record does not hold every value asked for
  kRefused,   // the printer refused the password
  kNoAnswer,  // no answer in time
  kRejected,  // not sent: the settings fail the write's own checks
  kFailed,    // not sent: a local socket failure
};

struct WriteResult {
  WriteOutcome outcome;
  std::vector<std::string> messages;  // what the window would show, one per line
  int socketError;                    // kFailed: the socket error
  FoundPrinters stored;               // kStored: the printer as it now stands
  bool sent;                          // the write went out: `change` is its log record
  ChangeRecord change;                // its outcome as far as the write itself knows
  std::string kept;  // kKept: the values the printer holds instead; "" when not found again
};

// Where writes are logged: the verb that makes them and the open log.
struct WriteLog {
  const char* verb;
  ChangeLog* log;
};

// Whether `now` holds every value of `wanted`; else *kept lists the values that differ as
// the printer has them ("port 9101, ip 198.51.100.10").
[[nodiscard]] bool HoldsValues(const PrinterValues& wanted, const PrinterValues& now,
                               std::string* kept);

// The message of a kKept write by `verb` ("set"): "netvora-cli set: the printer answered
// but kept port 9101", or that it was not found again when `kept` is "".
std::string KeptMessage(const char* verb, const std::string& kept);

// Appends the write's record with `outcome` to the log: false when the line could not be
// written (the printer was changed, its record was not).
[[nodiscard]] bool LogWrite(const WriteLog& log, const WriteResult& result,
                            const std::string& outcome);

// Writes `wanted` (its dhcp is not used) into the printer `found` with `password`, or with
// the password it reported when none is given. An answer whose record does not hold
// `wanted` is kKept, with the message "the printer answered but kept ...".
WriteResult WriteConfigPrinter(const SendScope& scope, const FoundConfig& found,
                               const PrinterValues& wanted,
                               const std::optional<std::string>& password, const char* verb);

// Writes `wanted` (dhcp: the printer's own when not given) into the text printer that sent
// `found`'s reply, waiting up to seven seconds for its acknowledgement. The acknowledgement
// names no values: kStored here means acknowledged, to be verified by a search.
WriteResult WriteTextPrinter(const SendScope& scope, const FoundText& found,
                             const PrinterValues& wanted, const char* verb);

// The change log's word for a write's outcome: "stored" (the values read back match),
// "not stored: kept ...", "refused by the printer", "no answer".
std::string OutcomeWord(const WriteResult& result);
