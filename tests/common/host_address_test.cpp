// The shared check of a printer's address and mask.
#include "common/host_address.h"

#include <gtest/gtest.h>

#include <string>

#include "common/byte_reader.h"
#include "common/ipv4_text.h"

namespace {

uint32_t HostOrder(const char* text) {
  uint32_t address = 0;
  EXPECT_TRUE(ParseIpv4(text, &address)) << text;
  return NetworkToHost32(address);
}

TEST(CheckHostAddress, RefusesEveryAddressThatMakesAPrinterUnreachable) {
  struct Row {
    const char* ip;
    const char* mask;
    AddressRule rule;
  } rows[] = {
      {"198.51.100.10", "255.255.255.0", AddressRule::kUsable},
      {"10.0.1.255", "255.255.0.0", AddressRule::kUsable},  // .255 inside a larger subnet
      // The broadcast of its class C network, a host of its /23 subnet: the mask decides.
      {"198.51.100.255", "255.255.254.0", AddressRule::kUsable},
      {"10.0.255.255", "255.0.0.0", AddressRule::kUsable},
      {"198.51.100.9", "255.255.255.252", AddressRule::kUsable},  // a /30: two hosts
      {"172.16.0.1", "255.240.0.0", AddressRule::kUsable},
      {"198.51.100.10", "255.0.255.0", AddressRule::kMaskNotContiguous},
      {"198.51.100.10", "0.0.0.255", AddressRule::kMaskNotContiguous},
      {"198.51.100.10", "0.0.0.0", AddressRule::kMaskTooWide},
      {"198.51.100.10", "255.255.255.254", AddressRule::kMaskTooNarrow},
      {"198.51.100.10", "255.255.255.255", AddressRule::kMaskTooNarrow},
      {"0.0.0.0", "255.255.255.0", AddressRule::kUnspecified},
      {"127.0.0.1", "255.0.0.0", AddressRule::kLoopback},
      {"127.1.2.3", "255.255.255.0", AddressRule::kLoopback},
      {"224.0.0.1", "255.255.255.0", AddressRule::kMulticast},
      {"239.255.255.250", "255.255.255.0", AddressRule::kMulticast},
      {"240.0.0.1", "255.255.255.0", AddressRule::kReserved},
      {"255.255.255.255", "255.255.255.0", AddressRule::kReserved},
      {"198.51.100.0", "255.255.255.0", AddressRule::kNetworkAddress},
      {"10.1.0.0", "255.255.0.0", AddressRule::kNetworkAddress},
      {"198.51.100.255", "255.255.255.0", AddressRule::kBroadcast},
      {"10.0.0.255", "255.255.255.0", AddressRule::kBroadcast},  // subnet broadcast
      {"172.16.255.255", "255.255.0.0", AddressRule::kBroadcast},
      {"10.1.255.255", "255.254.0.0", AddressRule::kBroadcast},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ip) + "/" + row.mask);
    const AddressRule rule = CheckHostAddress(HostOrder(row.ip), HostOrder(row.mask));
    EXPECT_EQ(row.rule, rule);
    // AddressRuleText is empty exactly for kUsable, so non-empty text marks a refusal.
    EXPECT_EQ(row.rule == AddressRule::kUsable, std::string(AddressRuleText(rule)).empty());
  }
}

TEST(CheckGateway, TakesNoneOrAnotherHostOfThePrintersSubnet) {
  struct Row {
    const char* gateway;
    GatewayRule rule;
  } rows[] = {
      // The printer 198.51.100.20 with mask 255.255.254.0: its subnet is 198.51.100.0/23.
      {"0.0.0.0", GatewayRule::kUsable},  // no gateway
      {"198.51.100.1", GatewayRule::kUsable},
      {"198.51.101.254", GatewayRule::kUsable},
      {"198.51.100.255", GatewayRule::kUsable},  // a host of the /23
      {"255.255.255.255", GatewayRule::kNotAHost},
      {"127.0.0.1", GatewayRule::kNotAHost},
      {"224.0.0.1", GatewayRule::kNotAHost},
      {"198.51.101.255", GatewayRule::kNotAHost},  // the subnet's broadcast address
      {"198.51.100.0", GatewayRule::kNotAHost},    // its network address
      {"192.0.2.1", GatewayRule::kOutsideSubnet},
      {"198.51.102.1", GatewayRule::kOutsideSubnet},
      {"198.51.100.20", GatewayRule::kPrinterItself},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.gateway);
    // The arguments are the gateway, the printer's address and its mask, all in host order.
    const GatewayRule rule = CheckGateway(HostOrder(row.gateway), HostOrder("198.51.100.20"),
                                          HostOrder("255.255.254.0"));
    EXPECT_EQ(row.rule, rule);
    // As with addresses, only kUsable has empty text.
    EXPECT_EQ(row.rule == GatewayRule::kUsable, std::string(GatewayRuleText(rule)).empty());
  }
}

}  // namespace
