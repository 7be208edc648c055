// The Linux side of the neighbour probe: ARP probes broadcast out of the interface on a
// packet socket bound to it, and every ARP packet heard there until the wait ends. The
// probes carry sender IP 0.0.0.0, so that no host takes the PC into its neighbour table
// for an address that is not the PC's.
#include "common/neighbour_probe.h"

#include <arpa/inet.h>
#include <errno.h>
#include <linux/if_packet.h>
#include <net/ethernet.h>
#include <net/if.h>
#include <net/if_arp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "common/clock.h"

namespace {

// Probes sent in one wait, spaced evenly over its first part, so that a host that misses one
// answers another and the last has time to be answered.
constexpr uint32_t PROBE_COUNT = 3;
constexpr size_t RECEIVE_ROOM = 1500;

// A packet socket bound to one interface for ARP, closed with it.
class ArpSocket {
 public:
  ArpSocket() = default;
  ~ArpSocket() {
    if (m_nFd >= 0) close(m_nFd);
  }
  ArpSocket(const ArpSocket&) = delete;
  ArpSocket& operator=(const ArpSocket&) = delete;

  // Opens the socket on the interface named `name`, with its index and hardware address;
  // the system's error code, or 0.
  int Open(const std::string& name) {
    m_nIndex = if_nametoindex(name.c_str());
    if (m_nIndex == 0) return errno;
    if (name.size() >= IFNAMSIZ) return ENODEV;
    // Protocol 0 receives nothing until the bind names ARP and the interface.
    m_nFd = socket(AF_PACKET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_nFd < 0) return errno;
    ifreq request{};
    std::memcpy(request.ifr_name, name.data(), name.size());
    if (ioctl(m_nFd, SIOCGIFHWADDR, &request) != 0) return errno;
    if (request.ifr_hwaddr.sa_family != ARPHRD_ETHER) return EAFNOSUPPORT;
    std::memcpy(m_mac.data(), request.ifr_hwaddr.sa_data, m_mac.size());
    sockaddr_ll local = Address();
    if (bind(m_nFd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) return errno;
    return 0;
  }

  const HardwareAddress& Mac() const { return m_mac; }

  // Broadcasts `probe` out of the interface; the system's error code, or 0.
  int Broadcast(const std::array<uint8_t, ARP_PACKET_SIZE>& probe) const {
    sockaddr_ll everyone = Address();
    everyone.sll_halen = ETHER_ADDR_LEN;
    std::memset(everyone.sll_addr, 0xFF, ETHER_ADDR_LEN);
    const ssize_t sent = sendto(m_nFd, probe.data(), probe.size(), 0,
                                reinterpret_cast<const sockaddr*>(&everyone), sizeof everyone);
    return sent < 0 ? errno : 0;
  }

  // Waits up to `waitMs` for one ARP packet that another host sent on the link; *heard is
  // false when none came (or one that is not ARP for Ethernet and IPv4). The system's error
  // code, or 0.
  int Receive(uint32_t waitMs, ArpPacket* packet, bool* heard) const {
    *heard = false;
    pollfd ready{m_nFd, POLLIN, 0};
    const int polled = poll(&ready, 1, static_cast<int>(waitMs));
    if (polled < 0) return errno == EINTR ? 0 : errno;
    if (polled == 0) return 0;
    uint8_t buffer[RECEIVE_ROOM];
    sockaddr_ll from{};
    socklen_t fromSize = sizeof from;
    const ssize_t got = recvfrom(m_nFd, buffer, sizeof buffer, MSG_DONTWAIT,
                                 reinterpret_cast<sockaddr*>(&from), &fromSize);
    if (got < 0) return errno == EINTR || errno == EAGAIN ? 0 : errno;
    // The socket also sees what leaves the interface, its own probes among it.
    if (from.sll_pkttype == PACKET_OUTGOING) return 0;
    *heard = ParseArpPacket(buffer, static_cast<size_t>(got), packet);
    return 0;
  }

 private:
  sockaddr_ll Address() const {
    sockaddr_ll address{};
    address.sll_family = AF_PACKET;
    address.sll_protocol = htons(ETH_P_ARP);
    address.sll_ifindex = static_cast<int>(m_nIndex);
    return address;
  }

  int m_nFd = -1;
  unsigned m_nIndex = 0;
  HardwareAddress m_mac{};
};

NeighbourProbe Failed(int systemError) {
  NeighbourProbe probe;
  probe.result = NeighbourProbe::Result::kFailed;
  probe.systemError = systemError;
  return probe;
}

}  // namespace

NeighbourProbe ProbeNeighbour(uint32_t address, const NetInterface& via, uint32_t waitMs) {
  ArpSocket link;
  if (const int error = link.Open(via.name)) return Failed(error);
  const std::array<uint8_t, ARP_PACKET_SIZE> request = BuildArpProbe(link.Mac(), address);
  const uint32_t spacing = waitMs / (PROBE_COUNT + 1);
  NeighbourProbe probe;
  uint32_t sent = 0;
  const uint32_t start = MillisecondClock();
  for (uint32_t elapsed = 0; elapsed < waitMs; elapsed = MillisecondClock() - start) {
    if (sent < PROBE_COUNT && elapsed >= sent * spacing) {
      if (const int error = link.Broadcast(request)) return Failed(error);
      ++sent;
      continue;
    }
    const uint32_t until = sent < PROBE_COUNT ? sent * spacing : waitMs;
    ArpPacket packet;
    bool heard = false;
    if (const int error = link.Receive(until - elapsed, &packet, &heard)) return Failed(error);
    if (!heard) continue;
    const std::optional<HardwareAddress> holder = ArpClaimant(packet, address, link.Mac());
    if (holder &&
        std::find(probe.holders.begin(), probe.holders.end(), *holder) == probe.holders.end()) {
      probe.holders.push_back(*holder);
    }
  }
  probe.result =
      probe.holders.empty() ? NeighbourProbe::Result::kFree : NeighbourProbe::Result::kAnswered;
  return probe;
}
