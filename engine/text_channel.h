// TextChannel: a text-protocol socket of the engine's, bound to one UDP port (27700) with
// broadcast on, non-blocking, reporting each datagram's interface, with a receive buffer that
// holds a burst of ANSWER_BURST replies (as much of it as the system grants). It sends the
// engine's requests along routes and reads the replies that reach it. The CLI opens one for
// an operation; the window keeps one open between its searches, watches its handle for
// readable datagrams and reads them through Receive. Owns its socket, closed when
// destroyed. Not thread-safe: one user at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/net_interfaces.h"
#include "common/socket_port.h"
#include "engine/printer_values.h"
#include "textproto/text_exchange.h"

// The set-up step of Open that failed.
enum class ChannelSetup {
  kCreate,         // the socket could not be created or bound (the port may be taken)
  kBroadcast,      // broadcast could not be switched on
  kReadBroadcast,  // the broadcast option could not be read back, or reads off
};

struct ChannelFailure {
  ChannelSetup step;
  int error;  // the system's socket error code
};

// How a send along several routes went: taken by at least one route; else whether a route
// would have blocked, and the first other error.
struct ChannelSend {
  bool taken = false;
  bool wouldBlock = false;
  int error = 0;
};

class TextChannel {
 public:
  TextChannel() = default;
  ~TextChannel();
  TextChannel(const TextChannel&) = delete;
  TextChannel& operator=(const TextChannel&) = delete;

  // Opens the socket on `port` (TEXT_PORT; 0 lets the system choose). False with *failure
  // set, and no socket held, when a step fails.
  [[nodiscard]] bool Open(uint16_t port, ChannelFailure* failure);
  void Close();
  bool IsOpen() const { return m_socket != INVALID_SOCKET_HANDLE; }
  // The socket, for a caller that watches it; INVALID_SOCKET_HANDLE when closed.
  SocketHandle Handle() const { return m_socket; }
  // How many replies the granted receive buffer holds at once (ReserveAnswerRoom).
  uint32_t AnswersHeld() const { return m_nAnswersHeld; }
  // Datagrams the system dropped for want of room since the socket was opened; false when
  // the system does not count them.
  [[nodiscard]] bool DroppedDatagrams(uint32_t* dropped) const;

  // A request (a search, a settings write, its read-back), once along every route.
  ChannelSend SendRequest(const std::string& request, const std::vector<DatagramRoute>& routes);

  // The next datagram within `timeoutMs` (0: only one that waits now): kReply with *reply.
  [[nodiscard]] TextReceived Receive(uint32_t timeoutMs, TextReply* reply);

 private:
  SocketHandle m_socket = INVALID_SOCKET_HANDLE;
  uint32_t m_nAnswersHeld = 0;
  std::vector<uint8_t> m_buffer;
};
