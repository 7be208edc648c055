// Before a write moves a printer to a new address: whether another host holds that address
// on the link the write leaves by. Two hosts with one address cut each other off, so the
// engine refuses such a write unless the user allows it. Blocking, for at most
// ADDRESS_PROBE_WAIT_MS; thread-safe.
#pragma once

#include <array>
#include <cstdint>

#include "engine/found_printers.h"
#include "engine/send_scope.h"

// How long a probe waits for a host to answer for the address: a host on the link answers
// within milliseconds; none within this wait lets the write go.
constexpr uint32_t ADDRESS_PROBE_WAIT_MS = 1000;

struct AddressHolder {
  bool held = false;             // another host answered for the address
  std::array<uint8_t, 6> mac{};  // its hardware address
};

// Asks for `newAddress` (network order) on the interface `printer` answered the search on,
// unless the write keeps the printer's own address or the scope is directed (a routed
// printer's link cannot be asked). A host with the printer's own hardware address is the
// printer itself, not another holder; a link that cannot be asked counts as free.
[[nodiscard]] AddressHolder FindAddressHolder(const SendScope& scope, const FoundPrinter& printer,
                                              uint32_t newAddress);
