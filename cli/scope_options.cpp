#include "cli/scope_options.h"

#include "common/ipv4_text.h"
#include "common/socket_port.h"

namespace {

bool ReadDirected(const std::vector<std::string>& texts, std::vector<uint32_t>* addresses,
                  std::string* error) {
  for (const std::string& text : texts) {
    uint32_t address = 0;
    if (!ParseIpv4(text.c_str(), &address) || address == 0 ||
        address == LIMITED_BROADCAST_ADDRESS) {
      *error = "--to takes a host or subnet broadcast address, not '" + text + "'";
      return false;
    }
    addresses->push_back(address);
  }
  return true;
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
  if (!names.empty()) return ScopeOfNamedInterfaces(names, scope, error);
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
