#include "cli/scope_options.h"

#include <algorithm>

#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"
#include "common/socket_port.h"

namespace {

bool ReadDirected(const std::vector<std::string>& texts, std::vector<uint32_t>* addresses,
                  std::string* error) {
  for (const std::string& text : texts) {
    uint32_t address = 0;
    // The rule of every address a printer or a subnet broadcast can have, as the window's
    // Search at an address has it: nothing goes to the PC itself, multicast or class E.
    const AddressRule rule = ParseIpv4(text.c_str(), &address)
                                 ? CheckPeerAddress(NetworkToHost32(address))
                                 : AddressRule::kUnspecified;
    if (rule != AddressRule::kUsable) {
      *error = "--to takes a host or subnet broadcast address, not '" + text + "'" +
               (address != 0 ? std::string(": ") + AddressRuleText(rule) : "");
      return false;
    }
    addresses->push_back(address);
  }
  return true;
}

// The --interface values with each address of an interface replaced by that interface's
// name; names, and addresses no interface has, stay as given (the engine names the fault).
std::vector<std::string> InterfaceNames(const std::vector<std::string>& given) {
  std::vector<NetInterface> interfaces;
  int listError = 0;
  if (!ListBroadcastInterfaces(&interfaces, &listError)) return given;
  std::vector<std::string> names;
  for (const std::string& text : given) {
    const auto named = [&](const NetInterface& i) { return i.name == text; };
    uint32_t address = 0;
    if (std::any_of(interfaces.begin(), interfaces.end(), named) ||
        !ParseIpv4(text.c_str(), &address)) {
      names.push_back(text);
      continue;
    }
    const auto holds = [&](const NetInterface& i) { return i.address == address; };
    const auto it = std::find_if(interfaces.begin(), interfaces.end(), holds);
    names.push_back(it != interfaces.end() ? it->name : text);
  }
  return names;
}

}  // namespace

bool ReadSendScope(const ParsedOptions& options, SendScope* scope, std::string* error) {
  const std::vector<std::string>& names = options.List("--interface");
  if (!names.empty() && options.Has("--to")) {
    *error = "--to sends to its addresses only; it does not go with --interface";
    return false;
  }
  if (options.Has("--to")) {
    std::vector<uint32_t> addresses;
    if (!ReadDirected(options.List("--to"), &addresses, error)) return false;
    *scope = DirectedScope(addresses);
    return true;
  }
  if (!names.empty()) return ScopeOfNamedInterfaces(InterfaceNames(names), scope, error);
  int listError = 0;
  if (!ScopeOfEveryInterface(scope, &listError)) {
    *error = "cannot list the network interfaces: " + SocketErrorText(listError);
    return false;
  }
  if (scope->chosen.empty()) {
    *error =
        "no network interface is up that can broadcast (give --to ADDRESS to reach "
        "printers through a router)";
    return false;
  }
  return true;
}
