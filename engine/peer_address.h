// The address the engine connects to for a test page or a firmware download: refused before
// any connection when it cannot be a printer's (CheckPeerAddress), so that a printer that
// reports 127.0.0.1 never gets a page sent to the PC itself. Pure; thread-safe.
#pragma once

#include <optional>
#include <string>

#include "engine/outcome.h"

// kRejected (kNotAPrinterAddress), with the detail naming the rule ("127.x.x.x is the
// loopback network"), for a dotted `address` that no printer can have or for text that is
// no dotted address; nothing for an address that may be a printer's.
std::optional<Outcome> RefusePeerAddress(const std::string& address);
