/*
 * Classifies IPv4 addresses given in host order by the first rule they break, and turns each rule
 * into a message. CheckHostAddress checks the mask before the address and reuses CheckPeerAddress
 * for the classes that need no mask. CheckGateway runs CheckHostAddress on the gateway with the
 * printer's mask before it compares subnets. The order of the checks therefore decides which
 * single rule is reported.
 */
#include "common/host_address.h"

AddressRule CheckPeerAddress(uint32_t address) {
  if (address == 0) return AddressRule::kUnspecified;
  if ((address >> 24) == 127) return AddressRule::kLoopback;
  if ((address & 0xF0000000u) == 0xE0000000u) return AddressRule::kMulticast;
  if ((address & 0xF0000000u) == 0xF0000000u) return AddressRule::kReserved;
  return AddressRule::kUsable;
}

AddressRule CheckHostAddress(uint32_t address, uint32_t mask) {
  const uint32_t hostBits = ~mask;
  // Contiguous: the host bits form one run of ones at the low end (x & (x + 1) == 0).
  if ((hostBits & (hostBits + 1)) != 0) return AddressRule::kMaskNotContiguous;
  // A zero mask passes the contiguity test, because all ones plus one wraps to 0, so it is caught
  // here instead.
  if (mask == 0) return AddressRule::kMaskTooWide;
  if (hostBits < 3) return AddressRule::kMaskTooNarrow;  // /31 and /32 hold no two hosts
  const AddressRule peer = CheckPeerAddress(address);
  if (peer != AddressRule::kUsable) return peer;
  if ((address & hostBits) == 0) return AddressRule::kNetworkAddress;
  if ((address & hostBits) == hostBits) return AddressRule::kBroadcast;
  return AddressRule::kUsable;
}

const char* AddressRuleText(AddressRule rule) {
  switch (rule) {
    case AddressRule::kUsable:
      return "";
    case AddressRule::kMaskNotContiguous:
      return "the subnet mask is not contiguous (its ones must all come before its zeros)";
    case AddressRule::kMaskTooWide:
      return "the subnet mask 0.0.0.0 leaves no network part";
    case AddressRule::kMaskTooNarrow:
      return "the subnet mask leaves fewer than two host addresses";
    case AddressRule::kUnspecified:
      return "0.0.0.0 (or an empty address) is no address";
    case AddressRule::kLoopback:
      return "127.x.x.x is the loopback network";
    case AddressRule::kMulticast:
      return "it is a multicast address";
    case AddressRule::kReserved:
      return "it is a reserved (class E) address";
    case AddressRule::kNetworkAddress:
      return "it is the subnet's network address";
    case AddressRule::kBroadcast:
      return "it is a broadcast address";
  }
  // Reached only for a value outside the enumerators, such as one cast from an integer.
  return "";
}

GatewayRule CheckGateway(uint32_t gateway, uint32_t address, uint32_t mask) {
  if (gateway == 0) return GatewayRule::kUsable;  // no gateway: the printer's subnet only
  // A bad mask also lands here, since CheckHostAddress reports the mask's rule before looking at
  // the gateway.
  if (CheckHostAddress(gateway, mask) != AddressRule::kUsable) return GatewayRule::kNotAHost;
  if ((gateway & mask) != (address & mask)) return GatewayRule::kOutsideSubnet;
  // An address equal to the gateway always shares its subnet, so this case gets past the subnet
  // test and is told apart only here.
  if (gateway == address) return GatewayRule::kPrinterItself;
  return GatewayRule::kUsable;
}

const char* GatewayRuleText(GatewayRule rule) {
  switch (rule) {
    case GatewayRule::kUsable:
      return "";
    case GatewayRule::kNotAHost:
      return "the gateway is no host address (a loopback, multicast, reserved, network or "
             "broadcast address)";
    case GatewayRule::kOutsideSubnet:
      return "the gateway is outside the printer's subnet, where the printer cannot reach it";
    case GatewayRule::kPrinterItself:
      return "the gateway is the printer's own address";
  }
  return "";
}
