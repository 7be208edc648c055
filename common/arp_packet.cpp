/*
 * Builds and reads the 28-byte ARP payload through the bounds-checked ByteWriter and ByteReader,
 * with local helpers for its big-endian 16-bit fields. BuildArpProbe writes a probe,
 * ParseArpPacket turns heard bytes into an ArpPacket, and ArpClaimant names the other host that
 * such a packet shows holding an address. IPv4 addresses are copied as raw bytes, so they stay in
 * network order from the packet through to the caller.
 */
#include "common/arp_packet.h"

#include "common/byte_reader.h"
#include "common/byte_writer.h"

namespace {

constexpr uint16_t HARDWARE_ETHERNET = 1;
constexpr uint16_t PROTOCOL_IPV4 = 0x0800;
constexpr uint8_t HARDWARE_SIZE = 6;
constexpr uint8_t PROTOCOL_SIZE = 4;

// The high byte goes first because the fields are big-endian: 0x0800 is written as 08 00.
void WriteBe16(ByteWriter* writer, uint16_t value) {
  const uint8_t bytes[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  writer->WriteBytes(bytes, sizeof bytes);
}

bool ReadBe16(ByteReader* reader, uint16_t* value) {
  uint8_t bytes[2];
  if (!reader->ReadBytes(bytes, sizeof bytes)) return false;
  *value = static_cast<uint16_t>((bytes[0] << 8) | bytes[1]);
  return true;
}

}  // namespace

std::array<uint8_t, ARP_PACKET_SIZE> BuildArpProbe(const HardwareAddress& ownMac,
                                                   uint32_t address) {
  std::array<uint8_t, ARP_PACKET_SIZE> probe{};
  // The fields below add up to exactly ARP_PACKET_SIZE bytes (2+2+1+1+2+6+4+6+4 = 28), so the
  // writer never runs out of room and its Failed() is not checked.
  ByteWriter writer(probe.data(), probe.size());
  WriteBe16(&writer, HARDWARE_ETHERNET);
  WriteBe16(&writer, PROTOCOL_IPV4);
  writer.WriteU8(HARDWARE_SIZE);
  writer.WriteU8(PROTOCOL_SIZE);
  WriteBe16(&writer, ARP_REQUEST);
  writer.WriteBytes(ownMac.data(), ownMac.size());
  writer.WriteZeros(4);                         // sender IP 0.0.0.0: a probe
  writer.WriteZeros(6);                         // target hardware address unknown
  writer.WriteBytes(&address, sizeof address);  // already in network order
  return probe;
}

bool ParseArpPacket(const uint8_t* data, size_t size, ArpPacket* packet) {
  ByteReader reader(data, size);
  uint16_t hardware = 0;
  uint16_t protocol = 0;
  uint8_t hardwareSize = 0;
  uint8_t protocolSize = 0;
  // The fields are read into a local copy, so *packet changes only once the whole packet has been
  // read and its types checked.
  ArpPacket read;
  if (!ReadBe16(&reader, &hardware) || !ReadBe16(&reader, &protocol) ||
      !reader.ReadU8(&hardwareSize) || !reader.ReadU8(&protocolSize) ||
      !ReadBe16(&reader, &read.operation) ||
      !reader.ReadBytes(read.senderMac.data(), read.senderMac.size()) ||
      !reader.ReadBytes(&read.senderIp, sizeof read.senderIp) ||
      !reader.ReadBytes(read.targetMac.data(), read.targetMac.size()) ||
      !reader.ReadBytes(&read.targetIp, sizeof read.targetIp)) {
    return false;
  }
  if (hardware != HARDWARE_ETHERNET || protocol != PROTOCOL_IPV4 || hardwareSize != HARDWARE_SIZE ||
      protocolSize != PROTOCOL_SIZE) {
    return false;
  }
  *packet = read;
  return true;
}

std::optional<HardwareAddress> ArpClaimant(const ArpPacket& packet, uint32_t address,
                                           const HardwareAddress& ownMac) {
  // The interface's own packets are dropped first. The probe it sent has sender IP 0 and targets
  // the address, so it would otherwise count as another host's probe.
  if (packet.senderMac == ownMac) return std::nullopt;
  const bool fromHolder = packet.senderIp == address;
  const bool probeOfAnother =
      packet.operation == ARP_REQUEST && packet.senderIp == 0 && packet.targetIp == address;
  if (!fromHolder && !probeOfAnother) return std::nullopt;
  return packet.senderMac;
}
