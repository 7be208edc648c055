// The text protocol's exchanges on a datagram socket (UDP port 27700): opening the socket
// and receiving a reply. Used by the engine and the
// simulator. Blocking; not thread-safe.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/net_interfaces.h"
#include "common/socket_port.h"

// A text search ends when no new printer has answered for TEXT_SEARCH_QUIET_MS, and at the
// latest TEXT_SEARCH_CEILING_MS after it began.
constexpr uint32_t TEXT_SEARCH_QUIET_MS = 1500;
constexpr uint32_t TEXT_SEARCH_CEILING_MS = 10000;
constexpr uint32_t TEXT_SET_ACK_WAIT_MS = 7000;
// The largest datagram read whole, as the window reads them; only the first 128 bytes of a
// reply count.
constexpr size_t TEXT_RECEIVE_BUFFER_SIZE = 69999;

// A valid reply: its first 128 characters, the interface it came in on (0 when the socket
// does not report it) and its sender's address (network order).
struct TextReply {
  std::string message;
  uint32_t interfaceIndex = 0;
  uint32_t sourceAddress = 0;
};

// What one receive of a text socket found.
enum class TextReceived {
  kReply,    // a valid reply (AcceptTextReply), whatever its code
  kOther,    // any other datagram, one too long for the buffer and an empty one included
  kNothing,  // nothing came in time
  kFailed,   // the socket failed
};

// A UDP socket on TEXT_PORT with SO_BROADCAST, or INVALID_SOCKET_HANDLE with *error set
// (a second copy on the same machine fails to bind).
[[nodiscard]] SocketHandle OpenTextSocket(int* error);

// Waits up to `timeoutMs` (0: takes only a datagram that waits now) for one datagram and
// reads it whole into `buffer` (TEXT_RECEIVE_BUFFER_SIZE bytes); a reply goes to *reply.
[[nodiscard]] TextReceived ReceiveTextReply(SocketHandle socket, uint32_t timeoutMs,
                                            std::vector<uint8_t>* buffer, TextReply* reply);
