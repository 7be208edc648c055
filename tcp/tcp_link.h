// CTcpLink: the one TCP client connection of the download and the test page: a connect
// with a one-second time-out, then plain blocking sends and receives with a 100 ms receive
// time-out. The link owns its socket and closes it when destroyed. Not thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/socket_port.h"

constexpr int TCP_OK = 1;
constexpr int TCP_ERR_STARTUP = -1;
constexpr int TCP_ERR_VERSION = -2;
constexpr int TCP_ERR_SOCKET = -3;
constexpr int TCP_ERR_NONBLOCK = -4;
constexpr int TCP_ERR_CONNECT = -5;
constexpr int TCP_ERR_SELECT = -6;
constexpr int TCP_ERR_TIMEOUT = -7;
constexpr int TCP_ERR_BLOCKING = -8;

constexpr uint32_t TCP_CONNECT_TIMEOUT_MS = 1000;
constexpr uint32_t TCP_RECEIVE_TIMEOUT_MS = 100;
// A peer that takes nothing of a sent block for this long is given up (SendTaken).
constexpr uint32_t TCP_HAND_OVER_STALL_MS = 10000;

// How a bounded send ended (CTcpLink::SendTaken).
struct StreamSendResult {
  size_t taken;   // bytes the printer has taken
  bool complete;  // it took every byte
  bool stalled;   // it took nothing for TCP_HAND_OVER_STALL_MS; the connection stays open
  bool answeredEarly = false;  // the printer's bytes came in before it had taken every byte
};

class CTcpLink {
 public:
  CTcpLink() = default;
  ~CTcpLink();
  CTcpLink(const CTcpLink&) = delete;
  CTcpLink& operator=(const CTcpLink&) = delete;

  // Connects to the dotted address text and port. Returns TCP_OK, connected and blocking,
  // or a TCP_ERR_* code with no socket left open. A refused or unanswered attempt gives
  // TCP_ERR_TIMEOUT; text that is not a dotted IPv4 address gives TCP_ERR_CONNECT
  // without any attempt.
  [[nodiscard]] int ConnectWithTimeout(const char* addressText, int port);
  // One send of the whole block (SendStream): the count taken, or the send's error.
  [[nodiscard]] IoResult SendBytes(const uint8_t* data, size_t length);
  // Sends the block and waits until the printer has taken it, giving up when it takes
  // nothing for TCP_HAND_OVER_STALL_MS (a printer that stops reading cannot hold the send).
  // Neither complete nor stalled: the connection failed. Notes whether the printer sent
  // anything (an answer) before it had taken the whole block; what it sent stays unread.
  [[nodiscard]] StreamSendResult SendTaken(const uint8_t* data, size_t length);
  // One receive (ReceiveStream): the count, 0 when the peer closed its side, or the error
  // (a time-out included: IsTransientReceiveError).
  [[nodiscard]] IoResult ReceiveBytes(uint8_t* buffer, size_t capacity);
  // Closes the socket (if any) and releases the socket library's start-up of the last
  // connect: the close's result (a failure also when there was no socket).
  IoResult CloseLink();

  bool IsOpen() const { return m_socket != INVALID_SOCKET_HANDLE; }
  // Whether the last connect failed because the printer refused it (nothing listens on the
  // port); such a connect still gives TCP_ERR_TIMEOUT.
  bool ConnectRefused() const { return m_bRefused; }
  // The socket, for the exchanges' own waits; INVALID_SOCKET_HANDLE when closed.
  SocketHandle Socket() const { return m_socket; }

 private:
  int Fail(int code);

  SocketHandle m_socket = INVALID_SOCKET_HANDLE;
  bool m_bStarted = false;  // holds a SocketStartup of its last connect
  bool m_bRefused = false;
  char m_szAddress[256] = {};
};

// The text that reports a failed connect, and the caption of its message box, in English
// or Korean (UTF-8).
const char* ConnectErrorText(int code, bool korean);
const char* ConnectErrorCaption(bool korean);
