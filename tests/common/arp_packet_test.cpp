// ARP packets as the address probe sends and reads them: the probe's bytes, the packets that
// are read and those that are not, and which packets heard on a link show a host holding the
// address asked for. The bytes are written out from the field layout of RFC 826, with the
// probe's values of RFC 5227 (sender IP 0.0.0.0, target hardware address zero).
#include "common/arp_packet.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/common/address.h"

namespace {

const HardwareAddress OWN = {0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
const HardwareAddress HOLDER = {0x02, 0x00, 0x00, 0x00, 0x00, 0x63};
const HardwareAddress PRINTER = {0x02, 0x00, 0x00, 0x00, 0x00, 0x0A};

TEST(ArpPacket, TheProbeAsksForTheAddressFromNoAddress) {
  const std::array<uint8_t, ARP_PACKET_SIZE> probe = BuildArpProbe(OWN, Address("198.51.100.77"));
  const std::array<uint8_t, ARP_PACKET_SIZE> expected = {
      0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x01,  // Ethernet, IPv4, 6, 4, request
      0x02, 0x00, 0x00, 0x00, 0x00, 0x01,              // sender: the interface
      0x00, 0x00, 0x00, 0x00,                          // sender IP 0.0.0.0
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00,              // target hardware address unknown
      0xC6, 0x33, 0x64, 0x4D};                         // target IP 198.51.100.77
  EXPECT_EQ(expected, probe);
}

TEST(ArpPacket, ReadsEthernetIpv4PacketsOnly) {
  // A reply from 198.51.100.77 at HOLDER to the probe, padded to Ethernet's minimum frame.
  std::vector<uint8_t> reply = {0x00, 0x01, 0x08, 0x00, 0x06, 0x04, 0x00, 0x02, 0x02, 0x00,
                                0x00, 0x00, 0x00, 0x63, 0xC6, 0x33, 0x64, 0x4D, 0x02, 0x00,
                                0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};
  reply.resize(46, 0);
  const auto changed = [&reply](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = reply;
    bytes[at] = value;
    return bytes;
  };
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    bool read;
  } rows[] = {
      {"a reply with Ethernet padding", reply, true},
      {"without the padding", std::vector<uint8_t>(reply.begin(), reply.begin() + 28), true},
      {"cut short by one byte", std::vector<uint8_t>(reply.begin(), reply.begin() + 27), false},
      {"empty", {}, false},
      {"another hardware type (IEEE 802)", changed(1, 0x06), false},
      {"another protocol (IPv6's type)", changed(2, 0x86), false},
      {"another hardware size", changed(4, 0x08), false},
      {"another protocol size", changed(5, 0x10), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ArpPacket packet;
    ASSERT_EQ(row.read, ParseArpPacket(row.bytes.data(), row.bytes.size(), &packet));
    if (!row.read) continue;
    EXPECT_EQ(ARP_REPLY, packet.operation);
    EXPECT_EQ(HOLDER, packet.senderMac);
    EXPECT_EQ(Address("198.51.100.77"), packet.senderIp);
    EXPECT_EQ(OWN, packet.targetMac);
    EXPECT_EQ(0u, packet.targetIp);
  }
}

TEST(ArpPacket, TheSenderOfAPacketForTheAddressHoldsIt) {
  const uint32_t asked = Address("198.51.100.77");
  const uint32_t other = Address("198.51.100.78");
  const auto packet = [](uint16_t operation, const HardwareAddress& sender, uint32_t senderIp,
                         uint32_t targetIp) {
    ArpPacket made;
    made.operation = operation;
    made.senderMac = sender;
    made.senderIp = senderIp;
    made.targetIp = targetIp;
    return made;
  };
  const struct {
    const char* name;
    ArpPacket packet;
    bool holds;
  } rows[] = {
      {"the holder's reply", packet(ARP_REPLY, HOLDER, asked, 0), true},
      {"the holder's own request for another host", packet(ARP_REQUEST, HOLDER, asked, other),
       true},
      {"the holder's announcement", packet(ARP_REQUEST, HOLDER, asked, asked), true},
      {"another host probing for the address", packet(ARP_REQUEST, HOLDER, 0, asked), true},
      {"a host that asks for the address from its own", packet(ARP_REQUEST, PRINTER, other, asked),
       false},
      {"a reply for another address", packet(ARP_REPLY, HOLDER, other, 0), false},
      {"another host probing for another address", packet(ARP_REQUEST, HOLDER, 0, other), false},
      {"the interface's own probe, heard back", packet(ARP_REQUEST, OWN, 0, asked), false},
      {"a reply that names the interface as its sender", packet(ARP_REPLY, OWN, asked, 0), false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<HardwareAddress> claimant = ArpClaimant(row.packet, asked, OWN);
    ASSERT_EQ(row.holds, claimant.has_value());
    if (claimant) {
      EXPECT_EQ(row.packet.senderMac, *claimant);
    }
  }
}

}  // namespace
