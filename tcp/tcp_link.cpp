#include "tcp/tcp_link.h"

#include <cstring>

#include "common/clock.h"
#include "tcp/texts.h"

CTcpLink::~CTcpLink() { CloseLink(); }

int CTcpLink::Fail(int code) {
  CloseLink();
  return code;
}

int CTcpLink::ConnectWithTimeout(const char* addressText, int port) {
  CloseLink();  // a new connect always makes a new socket
  m_bRefused = false;
  int error = 0;
  if (!SocketStartup(2, 2, &error)) return TCP_ERR_STARTUP;
  m_bStarted = true;
  m_socket = CreateTcpSocket();
  if (m_socket == INVALID_SOCKET_HANDLE) return Fail(TCP_ERR_SOCKET);
  std::strncpy(m_szAddress, addressText, sizeof m_szAddress - 1);
  // Text that is no dotted address is refused as a failed connect before anything is
  // addressed (it would otherwise stand for the broadcast address).
  uint32_t address = 0;
  const bool parsed = ParseIpv4(m_szAddress, &address);
  // Without its receive time-out a receive could block for ever: a socket that refuses
  // either option counts as one that could not be made.
  if (!SetReceiveTimeout(m_socket, TCP_RECEIVE_TIMEOUT_MS) || !PrepareSendHandOver(m_socket)) {
    return Fail(TCP_ERR_SOCKET);
  }
  if (!SetNonBlocking(m_socket, true)) return Fail(TCP_ERR_NONBLOCK);
  if (!parsed) return Fail(TCP_ERR_CONNECT);
  const IoResult connected = ConnectIpv4(m_socket, address, static_cast<uint16_t>(port));
  if (!connected.Ok()) {
    if (IsConnectionRefused(connected.error)) {
      m_bRefused = true;
      return Fail(TCP_ERR_TIMEOUT);
    }
    if (!IsConnectPending(connected.error)) return Fail(TCP_ERR_CONNECT);
  }
  const IoResult ready = WaitWritable(m_socket, TCP_CONNECT_TIMEOUT_MS);
  if (!ready.Ok()) return Fail(TCP_ERR_SELECT);
  // Where a failed attempt shows as writable, its pending error tells it apart. A peer
  // that accepted and reset the connection before this wait ended did connect: the first
  // send reports the reset, so the caller says what happened instead of a time-out.
  const int pending = ready.count == 0 ? 0 : PendingSocketError(m_socket);
  if (ready.count == 0 || (pending != 0 && !IsConnectionReset(pending))) {
    m_bRefused = IsConnectionRefused(pending);
    return Fail(TCP_ERR_TIMEOUT);
  }
  if (!SetNonBlocking(m_socket, false)) return Fail(TCP_ERR_BLOCKING);
  return TCP_OK;
}

IoResult CTcpLink::SendBytes(const uint8_t* data, size_t length) {
  return SendStream(m_socket, data, length);
}

StreamSendResult CTcpLink::SendTaken(const uint8_t* data, size_t length) {
  StreamSendResult result{0, false, false};
  // Non-blocking while the block goes out, so that a printer that stops reading cannot
  // hold a send: each wait for room is bounded, and so is the time without progress.
  if (!SetNonBlocking(m_socket, true)) return result;
  size_t sent = 0;
  uint32_t lastProgress = MillisecondClock();
  bool failed = false;
  while (sent < length && !failed) {
    if (!result.answeredEarly) result.answeredEarly = WaitReadable(m_socket, 0).count == 1;
    const IoResult sending = SendStream(m_socket, data + sent, length - sent);
    if (sending.count > 0) {
      sent += static_cast<size_t>(sending.count);
      lastProgress = MillisecondClock();
    } else if (!IsWouldBlock(sending.error) && !IsTransientReceiveError(sending.error)) {
      failed = true;
    } else if (MillisecondClock() - lastProgress >= TCP_HAND_OVER_STALL_MS) {
      result.stalled = true;
      break;
    } else if (!WaitWritable(m_socket, TCP_RECEIVE_TIMEOUT_MS).Ok()) {
      failed = true;
    }
  }
  if (!SetNonBlocking(m_socket, false)) failed = true;
  if (!failed && !result.stalled) {
    const IoResult handedOver =
        ::WaitSendHandedOver(m_socket, TCP_HAND_OVER_STALL_MS, &result.answeredEarly);
    result.complete = handedOver.Ok() && handedOver.count == 1;
    result.stalled = handedOver.Ok() && handedOver.count == 0;
  }
  const IoResult untaken = result.complete ? IoResult::Done(0) : UntakenSendBytes(m_socket);
  result.taken = untaken.Ok() && static_cast<size_t>(untaken.count) <= sent
                     ? sent - static_cast<size_t>(untaken.count)
                     : 0;
  return result;
}

IoResult CTcpLink::ReceiveBytes(uint8_t* buffer, size_t capacity) {
  return ReceiveStream(m_socket, buffer, capacity);
}

IoResult CTcpLink::CloseLink() {
  // The socket library's start-up of the last connect is released with its socket, so
  // that every connect's start-up is balanced.
  const IoResult result = CloseSocket(m_socket);
  m_socket = INVALID_SOCKET_HANDLE;
  if (m_bStarted) SocketCleanup();
  m_bStarted = false;
  return result;
}

const char* ConnectErrorText(int code, bool korean) {
  for (const ConnectErrorEntry& entry : CONNECT_ERROR_TEXTS) {
    if (entry.code == code) return entry.text.In(korean);
  }
  return "";
}

const char* ConnectErrorCaption(bool korean) { return CONNECT_ERROR_CAPTION.In(korean); }
