// Before a write moves a printer to a new address: whether another host holds that address
// on the link the write leaves by. Two hosts with one address cut each other off, so the
// engine refuses such a write unless the user allows it, and also one whose new address
// could not be checked. Blocking, for about ADDRESS_PROBE_WAIT_MS; thread-safe.
#pragma once

#include <cstdint>

#include "common/arp_packet.h"
#include "engine/found_printers.h"
#include "engine/send_scope.h"

// How long a probe listens for hosts that answer for the address: a host on the link
// answers within milliseconds; none within this wait lets the write go.
constexpr uint32_t ADDRESS_PROBE_WAIT_MS = 1000;

struct AddressCheck {
  enum class Verdict {
    kFree,       // nobody but the printer answered, or the write keeps the printer's address
    kHeld,       // another host answered for the address: `holder`
    kUnchecked,  // the printer's link could not be asked: `systemError`
  };
  Verdict verdict = Verdict::kUnchecked;
  HardwareAddress holder{};
  // kUnchecked: the system's error when asking failed; 0 when the printer is not on a link
  // of the PC that the scope lists (a directed scope reaches it at an address, perhaps
  // through a router).
  int systemError = 0;
};

// Asks for `newAddress` (network order) on the link of the interface `printer` answered the
// search on, unless the write keeps the printer's own address. A host with the printer's own
// hardware address is the printer itself, not another holder; any other host that answers
// holds the address, even when the printer answers too.
[[nodiscard]] AddressCheck CheckNewAddress(const SendScope& scope, const FoundPrinter& printer,
                                           uint32_t newAddress);
