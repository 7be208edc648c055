// Where the window's broadcasts go: a limited broadcast out of every interface that is up
// and can broadcast, listed afresh by each Search and Read; where the system lists none,
// one plain broadcast that the routing table sends, as on a PC with one interface. It also
// names the interface that a printer answered on. Plain data, no Qt; not thread-safe.
#pragma once

#include <cstdint>
#include <vector>

#include "common/net_interfaces.h"

struct BroadcastScope {
  std::vector<NetInterface> interfaces;  // in the system's order; may be empty

  // One limited broadcast out of each interface, or one plain broadcast when there is none.
  std::vector<DatagramRoute> Routes() const;
  // The one route out of the interface with that index: the way a printer that answered on
  // it is reached again. A plain broadcast when the interface is not listed (index 0 too).
  std::vector<DatagramRoute> RouteOutOf(uint32_t index) const;
  // The listed interface with that index, or nullptr (always for index 0).
  const NetInterface* Find(uint32_t index) const;
};

// The machine's broadcast-capable interfaces now; none when the system cannot list them.
BroadcastScope ListBroadcastScope();
