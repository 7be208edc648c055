// The one check of a printer's own address and subnet mask, used wherever settings are
// written (the window's Save for both families, netvora-cli set and apply) before anything
// is sent: an address that would make the printer unreachable is refused. Pure; thread-safe.
#pragma once

#include <cstdint>

enum class AddressRule {
  kUsable,
  kMaskNotContiguous,  // the mask's ones do not all come before its zeros (255.0.255.0)
  kUnspecified,        // 0.0.0.0, also an empty address field
  kLoopback,           // 127.x.x.x
  kMulticast,          // 224.0.0.0 to 239.255.255.255
  kReserved,           // class E, 240.0.0.0 and above (255.255.255.255 included)
  kNetworkAddress,     // every host bit under the mask clear
  kBroadcast,          // every host bit under the mask set, or of the class A, B or C network
};

// The first rule that `address` with `mask` breaks, or kUsable. Both in host order (the
// first octet in the most significant byte).
[[nodiscard]] AddressRule CheckHostAddress(uint32_t address, uint32_t mask);

// The rule in words for messages ("it is the subnet's network address"); "" for kUsable.
const char* AddressRuleText(AddressRule rule);
