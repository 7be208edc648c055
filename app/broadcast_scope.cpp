/*
 * Turns the listed interfaces into datagram routes, each a limited broadcast out of one interface;
 * an empty NetInterface means no chosen interface, the plain broadcast the routing table sends.
 */
#include "app/broadcast_scope.h"

#include <algorithm>

std::vector<DatagramRoute> BroadcastScope::Routes() const {
  std::vector<DatagramRoute> routes;
  for (const NetInterface& via : interfaces) routes.push_back({LIMITED_BROADCAST_ADDRESS, via});
  // No interfaces, as after a failed listing, still yields one route, so a search sends once.
  if (routes.empty()) routes.push_back({LIMITED_BROADCAST_ADDRESS, NetInterface{}});
  return routes;
}

std::vector<DatagramRoute> BroadcastScope::RouteOutOf(uint32_t index) const {
  const NetInterface* via = Find(index);
  return {{LIMITED_BROADCAST_ADDRESS, via != nullptr ? *via : NetInterface{}}};
}

const NetInterface* BroadcastScope::Find(uint32_t index) const {
  // Index 0 matches nothing, so RouteOutOf falls back to the plain broadcast.
  if (index == 0) return nullptr;
  const auto it = std::find_if(interfaces.begin(), interfaces.end(),
                               [index](const NetInterface& i) { return i.index == index; });
  return it != interfaces.end() ? &*it : nullptr;
}

BroadcastScope ListBroadcastScope() {
  BroadcastScope scope;
  int error = 0;
  // A system that cannot list its interfaces is searched as before: one plain broadcast.
  if (!ListBroadcastInterfaces(&scope.interfaces, &error)) scope.interfaces.clear();
  return scope;
}
