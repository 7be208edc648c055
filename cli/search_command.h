// netvora-cli search: finds the printers of both families, out of every interface or at
// the --to addresses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/run_options.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// The engine's search of both families (SearchBothFamilies) for every verb, listing the
// printers of `kept` (the ones the verb asks for) whatever else answers: says on `err` how
// many answers were lost (the system dropped them, or they came from printers beyond the
// SEARCH_PRINTERS_MAX it lists of a family), and once per run when the receive buffers hold
// fewer than a burst; *lost (may be null) receives how many were lost. A port that another program
// holds is tried again while `wait` allows. EXIT_OK when the search ran; after a message to `err`,
// EXIT_BUSY when a port is held by another program, EXIT_USAGE when it is unavailable otherwise or
// a request cannot be sent.
[[nodiscard]] int SearchAllPrinters(const SendScope& scope, const std::string* macDigits,
                                    const std::vector<MacAddress>& kept, const PortWait& wait,
                                    FoundPrinters* found, uint32_t* lost, std::ostream& err);

// `search [--mac MAC] [--json | --csv] [--interface NAME]... [--to ADDRESS]...`: 0 when at
// least one printer answered, 1 when none did, 2 on bad usage or when the search could
// not run, 5 when a port stayed held by another program.
[[nodiscard]] int RunSearch(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);
