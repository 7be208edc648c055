// The test page of the engine: five lines with a printer's network settings and the
// paper-cut command, sent to its print port. Blocking (a connect of at most 1 s, then the
// page). Thread-compatible: each call has its own connection.
#pragma once

#include "engine/outcome.h"
#include "tcp/test_page.h"

// The page's values of a found printer, as its answer gave them.
TestPageValues TestPageValuesOf(const FoundPrinter& printer);

// Prints the page with `values` (Korean labels when `korean`) on `port` of the printer at
// the dotted `address` (the page's own address and port, or those the user typed).
// kPrinted: every line and the cut went out whole and the printer ended the connection in
// order; kRejected, nothing sent, for an address no printer can have (kNotAPrinterAddress);
// kRefused: nothing listens on the port (kConnectionRefused); kFailed: the connect failed
// (kNotConnected, kTimedOut), or the printer reset the connection or stopped taking the page
// (kPageNotTaken).
[[nodiscard]] Outcome PrintTestPage(const std::string& address, int port,
                                    const TestPageValues& values, bool korean);
