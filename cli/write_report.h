// How netvora-cli reports a settings write that `set` or `apply` made through the engine:
// the messages of its outcome, whether anything went out, and its record for --json and the
// change log. Pure; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "cli/record.h"
#include "engine/outcome.h"
#include "engine/send_scope.h"

// The lines `verb` ("set") says on standard error for the outcome of a write into a printer
// of `family`: the window's texts for the outcomes they name ("Password mismatch error
// occured.", "No response from selected Ethernet Card.", ...), else what the printer did
// ("netvora-cli set: the printer answered but kept port 9101"). None for kStored.
std::vector<std::string> WriteMessages(const Outcome& outcome, PrinterFamily family,
                                       const char* verb);

// The exit status of a write that ended with `outcome`: EXIT_OK for kStored; EXIT_FAILED
// when the printer refused, did not answer or kept other values; EXIT_BUSY when a port was
// held by another program; EXIT_USAGE for another local failure or a write refused before
// it went out.
int WriteStatus(const Outcome& outcome);

// Whether the write went out to the printer (it may have changed): every outcome but
// rejected and failed.
bool WentOut(const Outcome& outcome);

// Why a write into `printer` must not go out when it answered on more than one interface
// ("02:00:00:00:00:01 answers on more than one interface: lan0 (198.51.100.10), lan1
// (192.0.2.10); name one with --interface"): the printers behind them may be different ones.
// "" when it answered on one.
std::string SeveralInterfacesRefusal(const FoundPrinter& printer, const SendScope& scope);

// The record (cli/record.h) of a write by `verb` into `printer` (found on the interface
// named `interfaceName`) that asked for `changes` and ended with `outcome`: the engine's
// word, the messages as its detail, the printer as read back where the outcome has it.
Record WriteRecord(const char* verb, const FoundPrinter& printer, const std::string& interfaceName,
                   const std::vector<ValueChange>& changes, const Outcome& outcome);
