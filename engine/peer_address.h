// The address the engine connects to for a test page or a firmware download: refused before
// any connection when it cannot be a printer's (CheckPeerAddress) or is one of this PC's
// own, so that a printer that reports 127.0.0.1, or the PC's address, never gets a page sent
// to the PC itself. Thread-safe.
#pragma once

#include <optional>
#include <string>

#include "engine/outcome.h"

// The rule an address of the PC breaks, in words for messages.
constexpr const char* OWN_ADDRESS_RULE = "it is an address of this PC";

// Whether `address` (network order) is one of this PC's own, on any of its interfaces; none
// is known when the system cannot list them.
bool IsOwnAddress(uint32_t address);

// kRejected (kNotAPrinterAddress), with the detail naming the rule ("127.x.x.x is the
// loopback network", "it is an address of this PC"), for a dotted `address` that no printer
// can have or for text that is no dotted address; nothing for an address that may be a
// printer's.
std::optional<Outcome> RefusePeerAddress(const std::string& address);
