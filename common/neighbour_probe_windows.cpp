// The Windows side of the neighbour probe: the IP Helper's SendARP, which needs no
// privilege. Asked from the interface's own address, it sends an ARP request out of that
// interface for an address in the interface's subnet and waits for the reply itself; it
// cannot ask for an address outside the subnet, and it answers from the system's neighbour
// cache while an entry for the address is there (an entry can only be removed with
// administrator rights), so a host that left moments ago may still be named.
#include <winsock2.h>
// After winsock2.h:
#include <iphlpapi.h>

#include <cstring>

#include "common/clock.h"
#include "common/neighbour_probe.h"

NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via, uint32_t waitMs) {
  NeighbourProbe probe;
  if (!IsOnLink(address, via)) {
    probe.systemError = ERROR_BAD_NET_NAME;  // SendARP's own word for an address off the link
    return probe;
  }
  // SendARP has a wait of its own; it is asked again until `waitMs` have passed.
  const uint32_t start = MillisecondClock();
  do {
    ULONG hardware[2] = {};
    ULONG length = sizeof hardware;
    const DWORD asked = SendARP(address, via.address, hardware, &length);
    if (asked == NO_ERROR && length >= sizeof(HardwareAddress)) {
      HardwareAddress holder;
      std::memcpy(holder.data(), hardware, holder.size());
      probe.holders.push_back(holder);
      probe.result = NeighbourProbe::Result::kAnswered;
      return probe;
    }
    if (asked != ERROR_BAD_NET_NAME && asked != ERROR_GEN_FAILURE) {
      probe.systemError = static_cast<int>(asked);
      return probe;
    }
  } while (MillisecondClock() - start < waitMs);
  probe.result = NeighbourProbe::Result::kFree;
  return probe;
}
