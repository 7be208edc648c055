// The Linux side of the neighbour probe: a datagram to the discard port makes the kernel ask
// for the address on the link; its neighbour table says who answered.
#include "common/neighbour_probe.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "common/clock.h"
#include "common/ipv4_text.h"
#include "common/mac_text.h"

namespace {

constexpr uint16_t DISCARD_PORT = 9;
constexpr uint32_t TABLE_POLL_MS = 20;
constexpr unsigned ENTRY_COMPLETE = 0x2;  // ATF_COM: the hardware address is known

// The hardware address the neighbour table holds for `address` on `device`; false when it
// holds none (yet), or the table cannot be read (*readable false).
bool ReadNeighbourTable(const std::string& address, const std::string& device,
                        std::array<uint8_t, 6>* mac, bool* readable) {
  std::ifstream table("/proc/net/arp");
  *readable = table.is_open();
  std::string line;
  std::getline(table, line);  // the heading
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string ip, type, flags, hardware, mask, name;
    if (!(fields >> ip >> type >> flags >> hardware >> mask >> name)) continue;
    if (ip != address || name != device) continue;
    const unsigned long state = std::stoul(flags, nullptr, 16);
    return (state & ENTRY_COMPLETE) != 0 && ParseMac(hardware, mac->data());
  }
  return false;
}

}  // namespace

NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via, uint32_t waitMs) {
  NeighbourProbe probe;
  if (!IsOnLink(address, via)) {
    probe.result = NeighbourProbe::Result::kNotOnLink;
    return probe;
  }
  const SocketHandle socket = CreateUdpSocket();
  if (socket == INVALID_SOCKET_HANDLE) return probe;
  const uint8_t nothing = 0;
  const IoResult sent = SendDatagramAlong(socket, &nothing, 0, {address, via}, DISCARD_PORT);
  CloseSocket(socket);
  if (!sent.Ok()) return probe;
  const std::string dotted = FormatIpv4(address);
  const uint32_t start = MillisecondClock();
  for (;;) {
    bool readable = false;
    if (ReadNeighbourTable(dotted, via.name, &probe.mac, &readable)) {
      probe.result = NeighbourProbe::Result::kHeld;
      return probe;
    }
    if (!readable) return probe;
    if (MillisecondClock() - start >= waitMs) break;
    SleepMilliseconds(TABLE_POLL_MS);
  }
  probe.result = NeighbourProbe::Result::kFree;
  return probe;
}
