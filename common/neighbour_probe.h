// Whether another host already holds an IPv4 address on a link: the address is asked for on
// the link (an ARP request), and the hardware address that answers is read. On Linux
// unprivileged: a datagram to the address out of the interface makes the system ask, and its
// neighbour table (/proc/net/arp) gives the answer; on Windows the IP Helper's SendARP.
// neighbour_probe.cpp holds the Linux side, neighbour_probe_windows.cpp the Windows side.
// Blocking for at most the wait given; thread-safe.
#pragma once

#include <array>
#include <cstdint>

#include "common/net_interfaces.h"

struct NeighbourProbe {
  enum class Result {
    kHeld,       // a host answered for the address: `mac` is its hardware address
    kFree,       // nobody answered within the wait
    kNotOnLink,  // the address is not in the interface's subnet: no host there can be asked
    kFailed,     // the system could not ask (no socket, no table to read)
  };
  Result result = Result::kFailed;
  std::array<uint8_t, 6> mac{};
};

// Asks for `address` (network order) on the link of `via` for up to `waitMs`.
[[nodiscard]] NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via,
                                            uint32_t waitMs);
