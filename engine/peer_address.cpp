#include "engine/peer_address.h"

#include "common/byte_reader.h"
#include "common/host_address.h"
#include "common/ipv4_text.h"

std::optional<Outcome> RefusePeerAddress(const std::string& address) {
  uint32_t parsed = 0;
  const bool dotted = ParseIpv4(address.c_str(), &parsed);
  const AddressRule rule =
      dotted ? CheckPeerAddress(NetworkToHost32(parsed)) : AddressRule::kUsable;
  if (dotted && rule == AddressRule::kUsable) return std::nullopt;
  return Outcome::NotAPrinterAddress(
      address, dotted ? AddressRuleText(rule) : "it is no dotted IPv4 address");
}
