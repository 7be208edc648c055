// Whether another host already holds an IPv4 address on a link: the address is asked for on
// that link, and every host that answers for it is reported by its hardware address. Only an
// answer heard while the probe waits counts; what the system remembers of its neighbours
// does not. On Linux an ARP probe (RFC 5227) on a packet socket bound to the interface,
// which needs CAP_NET_RAW; on Windows the IP Helper's SendARP. neighbour_probe.cpp holds the
// Linux side, neighbour_probe_windows.cpp the Windows side. Blocking for about the wait
// given; thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "common/arp_packet.h"
#include "common/net_interfaces.h"

struct NeighbourProbe {
  enum class Result {
    kAnswered,  // hosts answered for the address: `holders`
    kFree,      // nobody answered within the wait
    kFailed,    // the link could not be asked: `systemError` says why
  };
  Result result = Result::kFailed;
  // kAnswered: the hardware address of every host that answered, each once, in the order
  // of their first answers.
  std::vector<HardwareAddress> holders;
  int systemError = 0;  // kFailed: the system's error code (errno; on Windows SendARP's)
};

// Asks for `address` (network order) on the link of `via` for `waitMs`, never through a
// router: a host route to the address does not change where it is asked.
[[nodiscard]] NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via,
                                            uint32_t waitMs);
