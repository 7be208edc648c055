/*
 * Lists the machine's IPv4 interfaces with getifaddrs and moves datagrams with IP_PKTINFO control
 * messages. Sending uses sendmsg to fix the outgoing interface and source address; receiving uses
 * recvmsg to learn the interface a datagram came in on. Both listing calls walk the whole list and
 * free it before returning. ReceiveDatagramOn reports an interface only after
 * EnableArrivalInterface has switched IP_PKTINFO on for that socket. SendDatagramAlong falls back
 * to SendDatagram when no interface is chosen.
 */
#include "common/net_interfaces.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "common/ipv4_endpoint.h"

namespace {

// All three flags must be set; loopback interfaces are excluded by a separate test.
constexpr unsigned REQUIRED_FLAGS = IFF_UP | IFF_RUNNING | IFF_BROADCAST;

// Returns 0 for a missing address or a non-IPv4 family, such as an entry with no netmask.
uint32_t Ipv4Of(const sockaddr* address) {
  return address != nullptr && address->sa_family == AF_INET
             ? reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr
             : 0;
}

// A message of one block to or from `peer`, with room for one IN_PKTINFO control message.
msghdr Message(sockaddr_in* peer, iovec* part, char* control, size_t controlSize) {
  msghdr message{};
  message.msg_name = peer;
  message.msg_namelen = sizeof *peer;
  message.msg_iov = part;
  message.msg_iovlen = 1;
  message.msg_control = control;
  message.msg_controllen = controlSize;
  return message;
}

}  // namespace

bool ListBroadcastInterfaces(std::vector<NetInterface>* interfaces, int* error) {
  ifaddrs* list = nullptr;
  // On failure the caller's vector is left as it was.
  if (getifaddrs(&list) != 0) {
    *error = errno;
    return false;
  }
  interfaces->clear();
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET ||
        (entry->ifa_flags & REQUIRED_FLAGS) != REQUIRED_FLAGS ||
        (entry->ifa_flags & IFF_LOOPBACK) != 0) {
      continue;
    }
    // An interface's further addresses follow its primary one; labelled ones ("eth0:1")
    // have no index of their own.
    const uint32_t index = if_nametoindex(entry->ifa_name);
    const bool listed = std::any_of(interfaces->begin(), interfaces->end(),
                                    [index](const NetInterface& i) { return i.index == index; });
    // The first entry for each index wins, so the address listed is the first IPv4 address
    // getifaddrs reports for that interface; an index of 0 means no index was found, and the entry
    // is skipped.
    if (index == 0 || listed) continue;
    interfaces->push_back(
        {entry->ifa_name, index, Ipv4Of(entry->ifa_addr), Ipv4Of(entry->ifa_netmask)});
  }
  freeifaddrs(list);
  *error = 0;
  return true;
}

bool ListHostAddresses(std::vector<uint32_t>* addresses, int* error) {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    *error = errno;
    return false;
  }
  addresses->clear();
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // No flag filter is applied: loopback, down interfaces and secondary addresses all count.
    if (entry->ifa_addr != nullptr && entry->ifa_addr->sa_family == AF_INET)
      addresses->push_back(Ipv4Of(entry->ifa_addr));
  }
  freeifaddrs(list);
  *error = 0;
  return true;
}

bool EnableArrivalInterface(SocketHandle socket) {
  const int on = 1;
  return setsockopt(socket, IPPROTO_IP, IP_PKTINFO, &on, sizeof on) == 0;
}

IoResult SendDatagramAlong(SocketHandle socket, const uint8_t* data, size_t length,
                           const DatagramRoute& route, uint16_t port) {
  if (route.via.index == 0) return SendDatagram(socket, data, length, route.destination, port);
  sockaddr_in peer = Ipv4Endpoint(route.destination, port);
  // iovec takes a non-const pointer; sendmsg only reads the data.
  iovec part{const_cast<uint8_t*>(data), length};
  // The buffer is zeroed and aligned so that CMSG_FIRSTHDR finds a header at its start; CMSG_SPACE
  // leaves room for exactly one in_pktinfo.
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
  msghdr message = Message(&peer, &part, control, sizeof control);
  cmsghdr* header = CMSG_FIRSTHDR(&message);
  header->cmsg_level = IPPROTO_IP;
  header->cmsg_type = IP_PKTINFO;
  header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
  in_pktinfo info{};
  info.ipi_ifindex = static_cast<int>(route.via.index);
  // ipi_spec_dst sets the datagram's source address, and ipi_ifindex the interface it leaves by.
  info.ipi_spec_dst.s_addr = route.via.address;
  std::memcpy(CMSG_DATA(header), &info, sizeof info);
  const ssize_t sent = sendmsg(socket, &message, 0);
  if (sent < 0) return IoResult::Failed(errno);
  return IoResult::Done(static_cast<long>(sent));
}

IoResult ReceiveDatagramOn(SocketHandle socket, uint8_t* buffer, size_t capacity,
                           uint32_t* sourceAddress, uint32_t* interfaceIndex) {
  sockaddr_in peer{};
  iovec part{buffer, capacity};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))];
  msghdr message{};
  ssize_t received;
  do {
    // The message is rebuilt on every try because recvmsg rewrites msg_namelen, msg_controllen and
    // msg_flags.
    message = Message(&peer, &part, control, sizeof control);
    // MSG_TRUNC makes Linux return the datagram's real length, so truncation shows.
    received = recvmsg(socket, &message, MSG_TRUNC);
  } while (received < 0 && errno == EINTR);
  if (received < 0) return IoResult::Failed(errno);
  // Reported as Windows reports it: the call fails with the datagram gone.
  if (static_cast<size_t>(received) > capacity) return IoResult::Failed(EMSGSIZE);
  if (sourceAddress != nullptr) *sourceAddress = peer.sin_addr.s_addr;
  if (interfaceIndex != nullptr) {
    *interfaceIndex = 0;
    for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
         header = CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_PKTINFO) continue;
      in_pktinfo info;
      // The data is copied out rather than read in place, since CMSG_DATA need not be aligned for
      // in_pktinfo.
      std::memcpy(&info, CMSG_DATA(header), sizeof info);
      *interfaceIndex = static_cast<uint32_t>(info.ipi_ifindex);
    }
  }
  return IoResult::Done(static_cast<long>(received));
}
