// The IPv4 socket address of an address and a port, as the socket calls of both platform
// sides take it (bind, sendto, connect). Pure; thread-safe.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <winsock2.h>
#else
#include <arpa/inet.h>
#include <netinet/in.h>
#endif

// `address` in network order; `port` in host order.
inline sockaddr_in Ipv4Endpoint(uint32_t address, uint16_t port) {
  sockaddr_in endpoint{};
  endpoint.sin_family = AF_INET;
  endpoint.sin_addr.s_addr = address;
  endpoint.sin_port = htons(port);
  return endpoint;
}
