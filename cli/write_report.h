// How netvora-cli reports a settings write that `set` or `apply` made through the engine:
// the messages of its outcome, whether anything went out, and the change log's record and
// words for it. Pure; thread-safe.
#pragma once

#include <string>
#include <vector>

#include "cli/change_log.h"
#include "engine/outcome.h"
#include "engine/send_scope.h"

// The lines `verb` ("set") says on standard error for the outcome of a write into a printer
// of `family`: the window's texts for the outcomes they name ("Password mismatch error
// occured.", "No response from selected Ethernet Card.", ...), else what the printer did
// ("netvora-cli set: the printer answered but kept port 9101"). None for kStored.
std::vector<std::string> WriteMessages(const Outcome& outcome, PrinterFamily family,
                                       const char* verb);

// Whether the write went out to the printer (it may have changed): every outcome but
// rejected and failed.
bool WentOut(const Outcome& outcome);

// The change log's word for the outcome: "stored" (verified), "not stored: kept port 9101",
// "not verified: not found again", "refused by the printer", "no answer".
std::string LoggedOutcome(const Outcome& outcome);

// Why a write into `printer` must not go out when it answered on more than one interface
// ("02:00:00:00:00:01 answers on more than one interface: lan0 (198.51.100.10), lan1
// (192.0.2.10); name one with --interface"): the printers behind them may be different ones.
// "" when it answered on one.
std::string SeveralInterfacesRefusal(const FoundPrinter& printer, const SendScope& scope);

// The change log's record of a write by `verb` into `printer` of `wanted`, with `outcome`.
ChangeRecord ChangeOf(const char* verb, const FoundPrinter& printer, const PrinterValues& wanted,
                      const std::string& outcome);
