// netvora-cli search: finds the printers of both families, out of every interface or at
// the --to addresses.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/found_printers.h"
#include "engine/send_scope.h"

// The engine's search of both families (SearchBothFamilies) for every verb: says on `err`
// how many answers the system dropped, and once per run when the receive buffers hold fewer
// than a burst. False after a message to `err` when a port is unavailable or a request
// cannot be sent.
[[nodiscard]] bool SearchAllPrinters(const SendScope& scope, const std::string* macDigits,
                                     FoundPrinters* found, std::ostream& err);

// `search [--mac MAC] [--json | --csv] [--interface NAME]... [--to ADDRESS]...`: 0 when at
// least one printer answered, 1 when none did, 2 on bad usage or when the search could
// not run.
[[nodiscard]] int RunSearch(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);
