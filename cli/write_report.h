// How netvora-cli reports an operation that `set`, `apply`, `test-print` or `flash` ran
// through the engine: its messages on standard error, its exit status, and the record of a
// write for --json and the change log. Pure; thread-safe.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/record.h"
#include "engine/outcome.h"
#include "engine/send_scope.h"

// The outcome's messages (OutcomeMessages, in English), one line each after "netvora-cli
// VERB: ", and for an address another host holds, how to write it all the same.
void PrintOutcome(const Outcome& outcome, const char* verb, std::ostream& err);

// The exit status of an operation that ended with `outcome`: EXIT_OK when it is Done;
// EXIT_FAILED when the printer refused, did not answer or kept other values; EXIT_BUSY when a
// port was held by another program; EXIT_USAGE for another local failure or a request
// refused before it went out.
int OutcomeStatus(const Outcome& outcome);

// Why a write into `printer` must not go out when it answered on more than one interface
// ("02:00:00:00:00:01 answers on more than one interface: lan0 (198.51.100.10), lan1
// (192.0.2.10); name one with --interface"): the printers behind them may be different ones.
// Its MAC text and the interfaces' names as PrintableText shows them. "" when it answered on
// one.
std::string SeveralInterfacesRefusal(const FoundPrinter& printer, const SendScope& scope);

// Names in *record the printer a search in `scope` found: the printer, the interface it
// answered on and, for a search at addresses, the address that found it.
void NamePrinter(const FoundPrinter& printer, const SendScope& scope, Record* record);

// How the operation of *record ended: the outcome's word, its messages as the detail, the
// printer as read back where the outcome has it.
void RecordOutcome(const Outcome& outcome, Record* record);
