/*
 * Turns a scope's interface lists and directed addresses into routes, and builds the scopes
 * themselves. Routes uses the directed addresses if there are any, then one broadcast per chosen
 * interface, and otherwise a single plain broadcast. RoutesTo narrows a broadcast to the interface
 * a printer answered on, looking it up through Find in the full list of interfaces. Each builder
 * resets the scope and then lists the interfaces that can broadcast.
 */
#include "engine/send_scope.h"

#include <algorithm>

#include "common/socket_port.h"

namespace {

std::string Names(const std::vector<NetInterface>& interfaces) {
  std::string names;
  for (const NetInterface& i : interfaces) names += (names.empty() ? "" : ", ") + i.name;
  return names.empty() ? "none" : names;
}

}  // namespace

std::vector<DatagramRoute> SendScope::Routes() const {
  std::vector<DatagramRoute> routes;
  for (uint32_t address : directed) routes.push_back({address, NetInterface{}});
  // Any directed address rules out broadcasting.
  if (!routes.empty()) return routes;
  for (const NetInterface& via : chosen) routes.push_back({LIMITED_BROADCAST_ADDRESS, via});
  // With no interface chosen, as after a failed listing or an empty list of names, one broadcast
  // still goes out.
  if (routes.empty()) routes.push_back({LIMITED_BROADCAST_ADDRESS, NetInterface{}});
  return routes;
}

std::vector<DatagramRoute> SendScope::RoutesTo(uint32_t interfaceIndex) const {
  if (Directed()) return Routes();
  const NetInterface* via = Find(interfaceIndex);
  return {{LIMITED_BROADCAST_ADDRESS, via != nullptr ? *via : NetInterface{}}};
}

const NetInterface* SendScope::Find(uint32_t index) const {
  // Index 0 never matches. The lookup searches `all`, so an interface that is not chosen can still
  // be named.
  if (index == 0) return nullptr;
  const auto it = std::find_if(all.begin(), all.end(),
                               [index](const NetInterface& i) { return i.index == index; });
  return it != all.end() ? &*it : nullptr;
}

std::string SendScope::InterfaceName(uint32_t index) const {
  const NetInterface* via = Find(index);
  return via != nullptr ? via->name : std::string();
}

bool ScopeOfEveryInterface(SendScope* scope, int* error) {
  *scope = SendScope{};
  if (!ListBroadcastInterfaces(&scope->all, error)) {
    // Cleared so that a failure leaves an empty scope, whose Routes() is the single plain
    // broadcast.
    scope->all.clear();
    return false;
  }
  scope->chosen = scope->all;
  return true;
}

bool ScopeOfNamedInterfaces(const std::vector<std::string>& names, SendScope* scope,
                            std::string* error) {
  *scope = SendScope{};
  int listError = 0;
  if (!ListBroadcastInterfaces(&scope->all, &listError)) {
    *error = "cannot list the network interfaces: " + SocketErrorText(listError);
    return false;
  }
  for (const std::string& name : names) {
    const auto named = [&](const NetInterface& i) { return i.name == name; };
    const auto it = std::find_if(scope->all.begin(), scope->all.end(), named);
    if (it == scope->all.end()) {
      *error = "no interface '" + name + "' that can broadcast; interfaces: " + Names(scope->all);
      return false;
    }
    // A name given twice is chosen once, and the interfaces keep the order in which their names
    // first appear.
    if (std::none_of(scope->chosen.begin(), scope->chosen.end(), named))
      scope->chosen.push_back(*it);
  }
  return true;
}

SendScope DirectedScope(const std::vector<uint32_t>& addresses) {
  SendScope scope;
  int error = 0;
  // A failed listing is ignored, because directed routes need no interfaces; only naming the
  // interface an answer came in on does.
  if (!ListBroadcastInterfaces(&scope.all, &error)) scope.all.clear();
  // Repeats are dropped in first-seen order. With no addresses the scope is not directed, and
  // Routes() falls back to one plain broadcast.
  for (uint32_t address : addresses) {
    if (std::find(scope.directed.begin(), scope.directed.end(), address) == scope.directed.end())
      scope.directed.push_back(address);
  }
  return scope;
}
