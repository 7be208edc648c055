// The one check of a printer's own address, subnet mask and gateway, used wherever settings
// are written (the engine's writes for the window and netvora-cli set and apply) and
// wherever the tools connect to a printer (test page, firmware download): an address that
// would make the printer unreachable, or that is no printer's, is refused. Pure; thread-safe.
#pragma once

#include <cstdint>

enum class AddressRule {
  kUsable,
  kMaskNotContiguous,  // the mask's ones do not all come before its zeros (255.0.255.0)
  kMaskTooWide,        // 0.0.0.0: no network part, every address on the link
  kMaskTooNarrow,      // fewer than two host addresses (/31, /32)
  kUnspecified,        // 0.0.0.0, also an empty address field
  kLoopback,           // 127.x.x.x
  kMulticast,          // 224.0.0.0 to 239.255.255.255
  kReserved,           // class E, 240.0.0.0 and above (255.255.255.255 included)
  kNetworkAddress,     // every host bit under the mask clear
  kBroadcast,          // every host bit under the mask set
};

// The first rule that `address` with `mask` breaks, or kUsable. Both in host order (the
// first octet in the most significant byte). A mask is contiguous, has a network part and
// leaves at least two host addresses; the address is a host of its subnet.
[[nodiscard]] AddressRule CheckHostAddress(uint32_t address, uint32_t mask);

// The rule in words for messages ("it is the subnet's network address"); "" for kUsable.
const char* AddressRuleText(AddressRule rule);

// The rules that need no mask, for an address the tools connect to (a test page, a firmware
// download): kUnspecified, kLoopback (the PC itself), kMulticast, kReserved (the limited
// broadcast included), or kUsable.
[[nodiscard]] AddressRule CheckPeerAddress(uint32_t address);

enum class GatewayRule {
  kUsable,         // 0.0.0.0 (no gateway), or a host of the printer's subnet other than itself
  kNotAHost,       // a loopback, multicast or reserved address, the subnet's network or
                   // broadcast address
  kOutsideSubnet,  // not in the printer's subnet: the printer cannot reach it
  kPrinterItself,  // the printer's own address
};

// The rule that a printer's `gateway` breaks, given its usable `address` and `mask` (all in
// host order), or kUsable.
[[nodiscard]] GatewayRule CheckGateway(uint32_t gateway, uint32_t address, uint32_t mask);

// The rule in words for messages ("it is outside the printer's subnet"); "" for kUsable.
const char* GatewayRuleText(GatewayRule rule);
