// The Windows side of the interface list and of datagrams interface by interface: the IP
// Helper's adapter list, WSASendMsg and WSARecvMsg with IN_PKTINFO.
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h:
#include <iphlpapi.h>
#include <mswsock.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "common/ipv4_endpoint.h"
#include "common/net_interfaces.h"

namespace {

// The adapter list is asked for with a buffer this large first, as the IP Helper advises.
constexpr ULONG ADAPTER_BUFFER_START = 16 * 1024;
// Each overflow answer gives the size needed at that moment, and the list can grow before the next
// call, so the size is asked for again, up to this many times.
constexpr int ADAPTER_LIST_TRIES = 3;

std::string Utf8Of(const wchar_t* text) {
  if (text == nullptr) return std::string();
  // With a length of -1, the count includes the terminating NUL, so L"eth" gives 4; a result of 1
  // or less means an empty name or a failed conversion.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return std::string();
  std::string utf8(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, &utf8[0], size, nullptr, nullptr);
  utf8.resize(static_cast<size_t>(size) - 1);  // without the terminating NUL
  return utf8;
}

// Ethernet and Wi-Fi adapters broadcast; loopback, tunnels and dial-up links do not.
bool CanBroadcast(const IP_ADAPTER_ADDRESSES& adapter) {
  return adapter.OperStatus == IfOperStatusUp &&
         (adapter.IfType == IF_TYPE_ETHERNET_CSMACD || adapter.IfType == IF_TYPE_IEEE80211);
}

uint32_t MaskOfPrefix(unsigned prefixLength) {
  // A prefix of 0 is handled apart, because shifting a 32-bit value by 32 is undefined. A prefix
  // of 24 gives ~0u << 8 = 0xFFFFFF00, which is then put in network byte order like the address
  // beside it.
  const uint32_t hostOrder = prefixLength == 0 ? 0 : ~0u << (32 - std::min(prefixLength, 32u));
  return htonl(hostOrder);
}

// WSABUF lengths are ULONG, so a size past INT_MAX is cut to INT_MAX, and only that many bytes are
// sent or read.
int ClampedLength(size_t length) {
  return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

// A message of one block to or from `peer`, with room for one IN_PKTINFO control message.
WSAMSG Message(sockaddr_in* peer, WSABUF* part, char* control, ULONG controlSize) {
  // The receive call writes back namelen, Control.len and dwFlags, so a message is built fresh for
  // each attempt.
  WSAMSG message{};
  message.name = reinterpret_cast<sockaddr*>(peer);
  message.namelen = sizeof *peer;
  message.lpBuffers = part;
  message.dwBufferCount = 1;
  message.Control.buf = control;
  message.Control.len = controlSize;
  return message;
}

// The system's list of adapters with their IPv4 addresses into *buffer: NO_ERROR,
// ERROR_NO_DATA when there is none, or another error.
ULONG ReadAdapters(std::vector<unsigned char>* buffer) {
  // Only unicast addresses are wanted, so the anycast, multicast and DNS-server lists are left out
  // of the buffer.
  const ULONG flags = GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER;
  buffer->resize(ADAPTER_BUFFER_START);
  ULONG result = ERROR_BUFFER_OVERFLOW;
  for (int tries = 0; tries < ADAPTER_LIST_TRIES && result == ERROR_BUFFER_OVERFLOW; ++tries) {
    ULONG size = static_cast<ULONG>(buffer->size());
    result = GetAdaptersAddresses(AF_INET, flags, nullptr,
                                  reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer->data()), &size);
    // On overflow, size holds the bytes needed; the buffer grows to that size and the loop asks
    // again. After the last try, the overflow result itself is returned.
    if (result == ERROR_BUFFER_OVERFLOW) buffer->resize(size);
  }
  return result;
}

// The adapters form a linked list whose Next pointers point inside this buffer, so the buffer must
// outlive every walk over them.
const IP_ADAPTER_ADDRESSES* FirstAdapter(const std::vector<unsigned char>& buffer) {
  return reinterpret_cast<const IP_ADAPTER_ADDRESSES*>(buffer.data());
}

}  // namespace

bool ListBroadcastInterfaces(std::vector<NetInterface>* interfaces, int* error) {
  std::vector<unsigned char> buffer;
  const ULONG result = ReadAdapters(&buffer);
  // The list is emptied whatever the outcome, so a failure leaves no stale entries.
  interfaces->clear();
  // Having no adapter with an IPv4 address is not an error: it gives success with an empty list.
  if (result == ERROR_NO_DATA) {
    *error = 0;
    return true;
  }
  if (result != NO_ERROR) {
    *error = static_cast<int>(result);
    return false;
  }
  for (const IP_ADAPTER_ADDRESSES* adapter = FirstAdapter(buffer); adapter != nullptr;
       adapter = adapter->Next) {
    if (!CanBroadcast(*adapter)) continue;
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
         unicast != nullptr; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (address == nullptr || address->sa_family != AF_INET) continue;
      // The address and the mask are both in network byte order, as sin_addr stores them.
      interfaces->push_back({Utf8Of(adapter->FriendlyName), adapter->IfIndex,
                             reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr,
                             MaskOfPrefix(unicast->OnLinkPrefixLength)});
      break;  // the first IPv4 address is the adapter's primary one
    }
  }
  *error = 0;
  return true;
}

bool ListHostAddresses(std::vector<uint32_t>* addresses, int* error) {
  std::vector<unsigned char> buffer;
  const ULONG result = ReadAdapters(&buffer);
  addresses->clear();
  if (result != NO_ERROR && result != ERROR_NO_DATA) {
    *error = static_cast<int>(result);
    return false;
  }
  // Unlike the broadcast list, every adapter counts here, whether down or loopback, with every
  // IPv4 address of each. ERROR_NO_DATA starts the walk at null, so it yields nothing.
  for (const IP_ADAPTER_ADDRESSES* adapter = result == NO_ERROR ? FirstAdapter(buffer) : nullptr;
       adapter != nullptr; adapter = adapter->Next) {
    for (const IP_ADAPTER_UNICAST_ADDRESS* unicast = adapter->FirstUnicastAddress;
         unicast != nullptr; unicast = unicast->Next) {
      const sockaddr* address = unicast->Address.lpSockaddr;
      if (address != nullptr && address->sa_family == AF_INET)
        addresses->push_back(reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr);
    }
  }
  *error = 0;
  return true;
}

bool EnableArrivalInterface(SocketHandle socket) {
  const DWORD on = 1;
  // With IP_PKTINFO on, each datagram received carries an IN_PKTINFO control message naming its
  // arrival interface, which ReceiveDatagramOn reads.
  return setsockopt(socket, IPPROTO_IP, IP_PKTINFO, reinterpret_cast<const char*>(&on),
                    sizeof on) == 0;
}

IoResult SendDatagramAlong(SocketHandle socket, const uint8_t* data, size_t length,
                           const DatagramRoute& route, uint16_t port) {
  // Index 0 names no interface, so the datagram goes out through the plain send and the routing
  // table picks the way.
  if (route.via.index == 0) return SendDatagram(socket, data, length, route.destination, port);
  sockaddr_in peer = Ipv4Endpoint(route.destination, port);
  WSABUF part{static_cast<ULONG>(ClampedLength(length)),
              reinterpret_cast<char*>(const_cast<uint8_t*>(data))};
  // Sized and aligned for one control header plus an IN_PKTINFO, and zeroed so that the padding
  // holds nothing stray.
  alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))] = {};
  WSAMSG message = Message(&peer, &part, control, sizeof control);
  WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message);
  header->cmsg_level = IPPROTO_IP;
  header->cmsg_type = IP_PKTINFO;
  header->cmsg_len = WSA_CMSG_LEN(sizeof(IN_PKTINFO));
  IN_PKTINFO info{};
  // ipi_addr picks the source address and ipi_ifindex the outgoing interface.
  info.ipi_addr.s_addr = route.via.address;
  info.ipi_ifindex = route.via.index;
  // Copied rather than written through a cast pointer, so no alignment is assumed for the data
  // area.
  std::memcpy(WSA_CMSG_DATA(header), &info, sizeof info);
  DWORD sent = 0;
  if (WSASendMsg(socket, &message, 0, &sent, nullptr, nullptr) == SOCKET_ERROR) {
    return IoResult::Failed(WSAGetLastError());
  }
  return IoResult::Done(static_cast<long>(sent));
}

IoResult ReceiveDatagramOn(SocketHandle socket, uint8_t* buffer, size_t capacity,
                           uint32_t* sourceAddress, uint32_t* interfaceIndex) {
  // WSARecvMsg is reachable only through a pointer that the socket provider hands out, and it is
  // looked up again on every call.
  GUID recvMsgId = WSAID_WSARECVMSG;
  LPFN_WSARECVMSG recvMsg = nullptr;
  DWORD returned = 0;
  if (WSAIoctl(socket, SIO_GET_EXTENSION_FUNCTION_POINTER, &recvMsgId, sizeof recvMsgId, &recvMsg,
               sizeof recvMsg, &returned, nullptr, nullptr) == SOCKET_ERROR) {
    return IoResult::Failed(WSAGetLastError());
  }
  sockaddr_in peer{};
  WSABUF part{static_cast<ULONG>(ClampedLength(capacity)), reinterpret_cast<char*>(buffer)};
  alignas(WSACMSGHDR) char control[WSA_CMSG_SPACE(sizeof(IN_PKTINFO))];
  WSAMSG message{};
  DWORD received = 0;
  int result;
  // A receive that a signal interrupts is tried again with a freshly built message.
  do {
    message = Message(&peer, &part, control, sizeof control);
    result = recvMsg(socket, &message, &received, nullptr, nullptr);
  } while (result == SOCKET_ERROR && WSAGetLastError() == WSAEINTR);
  // A datagram longer than the buffer fails the call with WSAEMSGSIZE; the rest of it is gone.
  if (result == SOCKET_ERROR) return IoResult::Failed(WSAGetLastError());
  // A cut datagram that the call reports as a success still fails here with WSAEMSGSIZE, the same
  // result as the error case above.
  if ((message.dwFlags & MSG_TRUNC) != 0) return IoResult::Failed(WSAEMSGSIZE);
  if (sourceAddress != nullptr) *sourceAddress = peer.sin_addr.s_addr;
  if (interfaceIndex != nullptr) {
    *interfaceIndex = 0;
    for (WSACMSGHDR* header = WSA_CMSG_FIRSTHDR(&message); header != nullptr;
         header = WSA_CMSG_NXTHDR(&message, header)) {
      if (header->cmsg_level != IPPROTO_IP || header->cmsg_type != IP_PKTINFO) continue;
      IN_PKTINFO info;
      std::memcpy(&info, WSA_CMSG_DATA(header), sizeof info);
      *interfaceIndex = info.ipi_ifindex;
    }
  }
  // The count is the number of bytes placed in buffer, never more than capacity.
  return IoResult::Done(static_cast<long>(received));
}
