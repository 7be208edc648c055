/*
 * Checks a peer address in order: it must parse as dotted IPv4, pass CheckPeerAddress on its
 * host-order value, and be none of the PC's own addresses; only then is nothing returned.
 */
#include "engine/peer_address.h"

#include <algorithm>
#include <vector>

#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"
#include "common/net_interfaces.h"

// When the system cannot list its addresses, the answer is false, so the address is not refused as
// the PC's own.
bool IsOwnAddress(uint32_t address) {
  std::vector<uint32_t> own;
  int error = 0;
  if (!ListHostAddresses(&own, &error)) return false;
  return std::find(own.begin(), own.end(), address) != own.end();
}

std::optional<Outcome> RefusePeerAddress(const std::string& address) {
  uint32_t parsed = 0;
  const bool dotted = ParseIpv4(address.c_str(), &parsed);
  const AddressRule rule =
      dotted ? CheckPeerAddress(NetworkToHost32(parsed)) : AddressRule::kUsable;
  if (dotted && rule == AddressRule::kUsable) {
    if (!IsOwnAddress(parsed)) return std::nullopt;
    return Outcome::NotAPrinterAddress(address, OWN_ADDRESS_RULE);
  }
  return Outcome::NotAPrinterAddress(
      address, dotted ? AddressRuleText(rule) : "it is no dotted IPv4 address");
}
