// ARP packets for Ethernet and IPv4 (RFC 826) as the address probe sends and reads them
// (RFC 5227): the probe that asks a link who holds an address, and which host a packet
// heard on that link shows holding it. Pure functions over bytes; thread-safe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using HardwareAddress = std::array<uint8_t, 6>;

// The ARP payload, after the Ethernet header (all fields big-endian):
// 0-1 hardware type 00 01 (Ethernet) | 2-3 protocol type 08 00 (IPv4) | 4 hardware size 06 |
// 5 protocol size 04 | 6-7 operation (00 01 request, 00 02 reply) | 8-13 sender hardware
// address | 14-17 sender IP | 18-23 target hardware address | 24-27 target IP
constexpr size_t ARP_PACKET_SIZE = 28;
constexpr uint16_t ARP_REQUEST = 1;
constexpr uint16_t ARP_REPLY = 2;

struct ArpPacket {
  uint16_t operation = 0;
  HardwareAddress senderMac{};
  uint32_t senderIp = 0;  // network order
  HardwareAddress targetMac{};
  uint32_t targetIp = 0;  // network order
};

// The probe for `address` (network order) from the interface with hardware address
// `ownMac`: a request with sender IP 0.0.0.0 and target hardware address zero, so that no
// host that hears it takes the asker into its neighbour table.
std::array<uint8_t, ARP_PACKET_SIZE> BuildArpProbe(const HardwareAddress& ownMac, uint32_t address);

// Reads an ARP payload of `size` bytes (trailing bytes, the Ethernet padding, ignored);
// false unless it is Ethernet and IPv4 with their sizes, whatever its operation.
[[nodiscard]] bool ParseArpPacket(const uint8_t* data, size_t size, ArpPacket* packet);

// The host that `packet`, heard on the link, shows holding `address` (network order): the
// sender of any ARP packet whose sender IP is the address (a reply, or a request or
// announcement from its holder), or of another host's probe for the address (sender IP
// 0.0.0.0, target IP the address). Nothing for any other packet, or one that the interface
// with hardware address `ownMac` sent itself.
std::optional<HardwareAddress> ArpClaimant(const ArpPacket& packet, uint32_t address,
                                           const HardwareAddress& ownMac);
