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
      {"172.16.0.1", "255.240.0.0", AddressRule::kUsable},
      {"198.51.100.10", "255.0.255.0", AddressRule::kMaskNotContiguous},
      {"198.51.100.10", "0.0.0.255", AddressRule::kMaskNotContiguous},
      {"0.0.0.0", "255.255.255.0", AddressRule::kUnspecified},
      {"127.0.0.1", "255.0.0.0", AddressRule::kLoopback},
      {"127.1.2.3", "255.255.255.0", AddressRule::kLoopback},
      {"224.0.0.1", "255.255.255.0", AddressRule::kMulticast},
      {"239.255.255.250", "255.255.255.0", AddressRule::kMulticast},
      {"240.0.0.1", "255.255.255.0", AddressRule::kReserved},
      {"255.255.255.255", "255.255.255.0", AddressRule::kReserved},
      {"198.51.100.0", "255.255.255.0", AddressRule::kNetworkAddress},
      {"10.1.0.0", "255.255.0.0", AddressRule::kNetworkAddress},
      {"198.51.100.10", "255.255.255.255", AddressRule::kNetworkAddress},  // no host bits
      {"198.51.100.255", "255.255.255.0", AddressRule::kBroadcast},
      {"10.0.0.255", "255.255.255.0", AddressRule::kBroadcast},      // subnet broadcast
      {"10.255.255.255", "255.255.255.0", AddressRule::kBroadcast},  // class A broadcast
      {"172.16.255.255", "255.255.0.0", AddressRule::kBroadcast},    // class B broadcast
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ip) + "/" + row.mask);
    const AddressRule rule = CheckHostAddress(HostOrder(row.ip), HostOrder(row.mask));
    EXPECT_EQ(row.rule, rule);
    EXPECT_EQ(row.rule == AddressRule::kUsable, std::string(AddressRuleText(rule)).empty());
  }
}

}  // namespace
