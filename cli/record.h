// The one JSON record of netvora-cli: every verb's --json that reports printer by printer
// (set, apply, test-print, flash) and the change log write one object of this schema per
// printer; search --json writes its printer members (WritePrinterFields) in one array.
// Pure; thread-safe.
//
//   {"verb": "apply", "line": 2, "outcome": "stored",
//    "changes": {"ip": ["198.51.100.10", "198.51.100.20"], "port": [9100, 9300]},
//    "detail": null, "family": "config", "mac": "02:00:00:00:00:01", "ip": "198.51.100.20",
//    "mask": "255.255.255.0", "gateway": "0.0.0.0", "port": 9300, "model": 16,
//    "interface": "lan0", "answered_from": "198.51.100.20", "to": null, "lost": 0}
//
// outcome: the engine's words (OutcomeWord: "stored", "printed", "accepted", "kept",
// "refused", "no answer", "rejected", "failed") for an operation that ran, or one of the
// CLI's for what ran none (RECORD_*). changes: each field that differs, [old, new]:
// addresses as strings, the port a number, dhcp a boolean. The printer's members are as it
// now stands (as read back, else as found), with "to", the address asked that found it
// (null for a broadcast search); when no printer was found, "family" and "interface" are
// null and only "mac" names it. lost: the answers that the search which found the printer
// could not list (the system dropped them for want of room, or they came from printers
// beyond the SEARCH_PRINTERS_MAX it lists of a family): not 0, other printers may be
// missing from that search; 0 for flash, which searches nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/json_writer.h"
#include "engine/found_printers.h"
#include "engine/outcome.h"
#include "engine/printer_values.h"

// Nothing differs: nothing was sent.
constexpr const char* RECORD_UNCHANGED = "unchanged";
// A dry run: the changes would be written.
constexpr const char* RECORD_WOULD_CHANGE = "would change";
// No printer with the MAC answered the search.
constexpr const char* RECORD_NOT_FOUND = "not found";

struct Record {
  std::string verb;                     // "set", "apply", "test-print", "flash"
  int line = 0;                         // apply: the plan's line; 0 for the other verbs
  std::string outcome;                  // OutcomeWord or RECORD_*
  std::vector<ValueChange> changes;     // none: {}
  std::string detail;                   // why, in words; "" writes null
  std::optional<FoundPrinter> printer;  // as it now stands; none when not found
  std::string interfaceName;            // the printer's interface, "" when not known
  std::string to;       // the address asked that found the printer; "" for a broadcast search
  std::string mac;      // when no printer was found: the MAC asked for
  std::string address;  // flash: the printer's address (no record)
  uint32_t lost = 0;    // answers the verb's search could not list
};

// The record's members, into the object that `json` has open.
void WriteRecordFields(const Record& record, JsonWriter* json);

// The record as one JSON object on one line, without a line end.
std::string RecordJson(const Record& record);
