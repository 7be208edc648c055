// Where the engine's requests go: a limited broadcast out of every interface that is up and
// can broadcast (or out of the chosen ones), or, directed, to given addresses and nowhere
// else; and the way back to a printer that answered on one interface. It also names the
// interface an answer came in on. Making a scope lists the machine's interfaces and sends
// nothing. Plain data; a scope may be shared by readers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/net_interfaces.h"

struct SendScope {
  std::vector<NetInterface> all;     // every interface that can broadcast, to name arrivals
  std::vector<NetInterface> chosen;  // the interfaces broadcasts leave by (none when directed)
  std::vector<uint32_t> directed;    // the addresses asked directly, network order, each once

  bool Directed() const { return !directed.empty(); }
  // One route per directed address, or a limited broadcast out of each chosen interface, or,
  // when none is chosen, one plain broadcast that the routing table sends.
  std::vector<DatagramRoute> Routes() const;
  // The way to a printer that answered on the interface with that index: the directed
  // routes, or one limited broadcast out of that interface (a plain broadcast when it is
  // not listed, index 0 included).
  std::vector<DatagramRoute> RoutesTo(uint32_t interfaceIndex) const;
  // The listed interface with that index, or nullptr (always for index 0).
  const NetInterface* Find(uint32_t index) const;
  // Its name, or "" when it is not listed.
  std::string InterfaceName(uint32_t index) const;
};

// Every interface that can broadcast, all chosen. False with *error set (the scope then
// empty, which Routes() turns into one plain broadcast) when the system cannot list them.
[[nodiscard]] bool ScopeOfEveryInterface(SendScope* scope, int* error);

// The interfaces with these names chosen, each once. False with *error set when the
// interfaces cannot be listed, or when a name is not an interface that can broadcast (the
// message lists those that can).
[[nodiscard]] bool ScopeOfNamedInterfaces(const std::vector<std::string>& names, SendScope* scope,
                                          std::string* error);

// Directed at these addresses (network order, repeats dropped), nothing broadcast; the
// interfaces are listed only to name where answers come in (none when listing fails).
SendScope DirectedScope(const std::vector<uint32_t>& addresses);
