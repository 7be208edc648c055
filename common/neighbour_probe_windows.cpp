// The Windows side of the neighbour probe: the IP Helper's SendARP asks for the address on
// the link from the interface's own address and waits for the answer itself.
#include <winsock2.h>
// After winsock2.h:
#include <iphlpapi.h>

#include <cstring>

#include "common/clock.h"
#include "common/neighbour_probe.h"

NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via, uint32_t waitMs) {
  NeighbourProbe probe;
  if (!IsOnLink(address, via)) {
    probe.result = NeighbourProbe::Result::kNotOnLink;
    return probe;
  }
  // SendARP has a wait of its own; it is asked again until `waitMs` have passed.
  const uint32_t start = MillisecondClock();
  do {
    ULONG hardware[2] = {};
    ULONG length = sizeof hardware;
    const DWORD asked = SendARP(address, via.address, hardware, &length);
    if (asked == NO_ERROR && length >= probe.mac.size()) {
      std::memcpy(probe.mac.data(), hardware, probe.mac.size());
      probe.result = NeighbourProbe::Result::kHeld;
      return probe;
    }
    if (asked != ERROR_BAD_NET_NAME && asked != ERROR_GEN_FAILURE) return probe;
  } while (MillisecondClock() - start < waitMs);
  probe.result = NeighbourProbe::Result::kFree;
  return probe;
}
