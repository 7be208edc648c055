#include "common/host_address.h"

namespace {

// The host part of the address's class A, B or C network; 0 for classes D and E.
uint32_t ClassHostBits(uint32_t address) {
  if ((address & 0x80000000u) == 0) return 0x00FFFFFFu;
  if ((address & 0xC0000000u) == 0x80000000u) return 0x0000FFFFu;
  if ((address & 0xE0000000u) == 0xC0000000u) return 0x000000FFu;
  return 0;
}

}  // namespace

AddressRule CheckHostAddress(uint32_t address, uint32_t mask) {
  const uint32_t hostBits = ~mask;
  // Contiguous: the host bits form one run of ones at the low end (x & (x + 1) == 0).
  if ((hostBits & (hostBits + 1)) != 0) return AddressRule::kMaskNotContiguous;
  if (address == 0) return AddressRule::kUnspecified;
  if ((address >> 24) == 127) return AddressRule::kLoopback;
  if ((address & 0xF0000000u) == 0xE0000000u) return AddressRule::kMulticast;
  if ((address & 0xF0000000u) == 0xF0000000u) return AddressRule::kReserved;
  if ((address & hostBits) == 0) return AddressRule::kNetworkAddress;
  const uint32_t classHostBits = ClassHostBits(address);
  if ((address & hostBits) == hostBits || (address & classHostBits) == classHostBits) {
    return AddressRule::kBroadcast;
  }
  return AddressRule::kUsable;
}

const char* AddressRuleText(AddressRule rule) {
  switch (rule) {
    case AddressRule::kUsable:
      return "";
    case AddressRule::kMaskNotContiguous:
      return "the subnet mask is not contiguous (its ones must all come before its zeros)";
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
  return "";
}
