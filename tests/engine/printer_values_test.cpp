// What a printer read back holds of the values written, as the engine verifies a write.
#include "engine/printer_values.h"

#include <gtest/gtest.h>

#include "common/ipv4_text.h"

namespace {

uint32_t Address(const char* dotted) {
  uint32_t address = 0;
  EXPECT_TRUE(ParseIpv4(dotted, &address));
  return address;
}

PrinterValues Values(const char* ip, uint16_t port, std::optional<bool> dhcp) {
  return {Address(ip), Address("255.255.255.0"), Address("198.51.100.1"), port, dhcp};
}

}  // namespace

TEST(DescribeDifferences, NamesWhatThePrinterHoldsInsteadOfTheValuesWritten) {
  const struct {
    const char* name;
    PrinterValues wanted;
    PrinterValues now;
    const char* kept;
  } rows[] = {
      {"every value held", Values("198.51.100.20", 9100, {}), Values("198.51.100.20", 9100, {}),
       ""},
      {"port and address kept", Values("198.51.100.20", 9300, {}),
       Values("198.51.100.10", 9101, {}), "ip 198.51.100.10, port 9101"},
      {"the DHCP switch kept", Values("198.51.100.20", 9100, true),
       Values("198.51.100.20", 9100, false), "dhcp off"},
      // With DHCP on the server gives the addresses; the switch and the port still count.
      {"DHCP on: the server's address", Values("198.51.100.20", 9100, true),
       Values("198.51.100.99", 9100, true), ""},
      {"DHCP on: the port kept", Values("198.51.100.20", 9300, true),
       Values("198.51.100.99", 9100, true), "port 9100"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.kept, DescribeDifferences(row.wanted, row.now));
  }
}
