// The search: asks the printers of both families along a scope's routes and lists each
// printer once, with the interface of its first answer, in a FoundPrinters table. Blocking;
// each call opens and closes its own sockets. Thread-compatible: one search at a time per
// process (the ports are bound without sharing).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/answer_room.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// What a search can say besides its printers: why it could not run, and answers lost.
struct SearchReport {
  enum class Failure {
    kNone,
    kTextPort,    // the text protocol's socket could not be opened (UDP 27700)
    kTextSend,    // its request could not be sent
    kConfigPort,  // the configuration search could not run on UDP 50005
  };
  Failure failure = Failure::kNone;
  int error = 0;                        // the system's socket error code of the failure
  uint32_t answersHeld = ANSWER_BURST;  // answers the smallest receive buffer holds at once
  uint32_t dropped = 0;                 // answers the system dropped for want of room
  // Answers of printers beyond SEARCH_PRINTERS_MAX of a family: counted, not listed.
  uint32_t overflow = 0;
};

// Asks both families at once: the configuration search (until SEARCH_QUIET_MS pass without
// a new printer) runs on a second thread while text replies are collected, and the search
// ends when both are quiet (text replies TEXT_SEARCH_QUIET_MS after the last new one). With
// `macDigits` (twelve hexadecimal digits) only the text printer with that address is asked.
// Fills *found afresh. False, with the failure in *report and *found empty, when a port
// cannot be used or the text request cannot be sent.
[[nodiscard]] bool SearchBothFamilies(const SendScope& scope, const std::string* macDigits,
                                      FoundPrinters* found, SearchReport* report);

// The configuration family alone, for a caller that hears text replies on its own channel:
// the rows for FoundPrinters::ListConfigPrinters (one per MAC, sorted, kept compact as they
// come in). False with the failure in *report when the search could not run.
[[nodiscard]] bool SearchConfigPrinters(const SendScope& scope, std::vector<FoundPrinter>* found,
                                        SearchReport* report);
