// The Linux side of the socket port: BSD sockets, and Linux's own socket diagnostics
// (sock_diag) and ioctls (sockios) for the counts the other side reads otherwise.
#include "common/socket_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/sock_diag.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "common/clock.h"
#include "common/ipv4_endpoint.h"

namespace {

std::atomic<int> g_nHeldStartups{0};

// Waits on one socket for reading or writing. poll() rather than select(), so that a
// descriptor number above FD_SETSIZE cannot overflow a descriptor set; an error or hang-up
// counts as ready, as select() reports it, and the caller's next call tells which. A wait
// that a signal interrupts goes on for the rest of its time.
IoResult WaitFor(SocketHandle socket, uint32_t timeoutMs, bool write) {
  const uint32_t start = MillisecondClock();
  for (;;) {
    const uint32_t waited = MillisecondClock() - start;
    const uint32_t remaining = waited < timeoutMs ? timeoutMs - waited : 0;
    pollfd entry{};
    entry.fd = socket;
    entry.events = write ? POLLOUT : POLLIN;
    const int ready = poll(&entry, 1, static_cast<int>(remaining));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return IoResult::Failed(errno);
    return IoResult::Done(ready > 0 && entry.revents != 0 ? 1 : 0);
  }
}

// Pauses of the hand-over wait: at first the shortest, doubling while the queue does not
// move; once it drains, half the time that the rest needs at the rate seen so far. Short
// enough to end close after the queue empties on loopback, long enough to cost nothing
// while a slow link drains.
constexpr std::chrono::nanoseconds HAND_OVER_PAUSE_MIN = std::chrono::microseconds(20);
constexpr std::chrono::nanoseconds HAND_OVER_PAUSE_MAX = std::chrono::milliseconds(2);

std::chrono::nanoseconds NextHandOverPause(std::chrono::nanoseconds pause,
                                           std::chrono::nanoseconds elapsed, int drained,
                                           int queued) {
  if (drained <= 0) return std::min(pause * 2, HAND_OVER_PAUSE_MAX);
  const double rest = static_cast<double>(elapsed.count()) * queued / drained;
  return std::clamp(std::chrono::nanoseconds(static_cast<int64_t>(rest / 2)), HAND_OVER_PAUSE_MIN,
                    HAND_OVER_PAUSE_MAX);
}

// Bytes sent on the stream socket that the peer has not acknowledged yet.
IoResult QueuedSendBytes(SocketHandle socket) {
  int queued = 0;
  if (ioctl(socket, SIOCOUTQ, &queued) != 0) return IoResult::Failed(errno);
  return IoResult::Done(queued);
}

// The error of a connection that poll() reports failed: its pending error, or EPIPE for a
// hang-up that left none.
int FailedConnectionError(SocketHandle socket) {
  const int pending = PendingSocketError(socket);
  return pending != 0 ? pending : EPIPE;
}

// The result of a call that returns a count or -1 with errno set.
IoResult CountOrErrno(ssize_t count) {
  return count < 0 ? IoResult::Failed(errno) : IoResult::Done(static_cast<long>(count));
}

}  // namespace

bool StandardStreamsOpen() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (fcntl(descriptor, F_GETFD) == -1) return false;
  }
  return true;
}

bool SocketStartup(int /*major*/, int /*minor*/, int* error) {
  *error = 0;
  ++g_nHeldStartups;
  return true;
}

void SocketCleanup() { --g_nHeldStartups; }

int HeldSocketStartups() { return g_nHeldStartups.load(); }

int LastSocketError() { return errno; }

std::string SocketErrorText(int error) { return std::strerror(error); }

IoResult CloseSocket(SocketHandle socket) {
  if (socket == INVALID_SOCKET_HANDLE) return IoResult::Failed(EBADF);
  return CountOrErrno(close(socket));
}

SocketHandle CreateUdpSocket() { return ::socket(AF_INET, SOCK_DGRAM, 0); }

bool EnableBroadcast(SocketHandle socket) {
  const int on = 1;
  return setsockopt(socket, SOL_SOCKET, SO_BROADCAST, &on, sizeof on) == 0;
}

bool ReadBroadcastOption(SocketHandle socket, int* value) {
  int read = 0;
  socklen_t length = sizeof read;
  if (getsockopt(socket, SOL_SOCKET, SO_BROADCAST, &read, &length) != 0) return false;
  *value = read;
  return true;
}

bool BindAnyAddress(SocketHandle socket, uint16_t port) {
  const sockaddr_in local = Ipv4Endpoint(htonl(INADDR_ANY), port);
  return bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
}

IoResult WaitReadable(SocketHandle socket, uint32_t timeoutMs) {
  return WaitFor(socket, timeoutMs, false);
}

IoResult SendDatagram(SocketHandle socket, const uint8_t* data, size_t length, uint32_t address,
                      uint16_t port) {
  const sockaddr_in peer = Ipv4Endpoint(address, port);
  return CountOrErrno(
      sendto(socket, data, length, 0, reinterpret_cast<const sockaddr*>(&peer), sizeof peer));
}

bool IsWouldBlock(int error) { return error == EWOULDBLOCK || error == EAGAIN; }

bool IsDatagramTooLong(int error) { return error == EMSGSIZE; }

IoResult ReceiveDatagram(SocketHandle socket, uint8_t* buffer, size_t capacity,
                         uint32_t* sourceAddress, uint16_t* sourcePort) {
  sockaddr_in peer{};
  socklen_t peerLength = sizeof peer;
  ssize_t received;
  do {
    // MSG_TRUNC makes Linux return the datagram's real length, so truncation shows.
    peerLength = sizeof peer;
    received = recvfrom(socket, buffer, capacity, MSG_TRUNC, reinterpret_cast<sockaddr*>(&peer),
                        &peerLength);
  } while (received < 0 && errno == EINTR);
  if (received < 0) return IoResult::Failed(errno);
  // Reported as Windows reports it: the call fails with the datagram gone.
  if (static_cast<size_t>(received) > capacity) return IoResult::Failed(EMSGSIZE);
  if (sourceAddress != nullptr) *sourceAddress = peer.sin_addr.s_addr;
  if (sourcePort != nullptr) *sourcePort = ntohs(peer.sin_port);
  return IoResult::Done(static_cast<long>(received));
}

SocketHandle CreateTcpSocket() { return ::socket(AF_INET, SOCK_STREAM, 0); }

bool SetNonBlocking(SocketHandle socket, bool nonBlocking) {
  int argument = nonBlocking ? 1 : 0;
  return ioctl(socket, FIONBIO, &argument) == 0;
}

bool SetReceiveTimeout(SocketHandle socket, uint32_t milliseconds) {
  timeval timeout{};
  timeout.tv_sec = static_cast<time_t>(milliseconds / 1000);
  timeout.tv_usec = static_cast<suseconds_t>((milliseconds % 1000) * 1000);
  return setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) == 0;
}

bool SetReceiveBufferSize(SocketHandle socket, int bytes) {
  return setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes) == 0;
}

IoResult RequestReceiveBuffer(SocketHandle socket, long bytes) {
  const int asked = static_cast<int>(std::min<long>(bytes, INT_MAX / 2));
  if (setsockopt(socket, SOL_SOCKET, SO_RCVBUFFORCE, &asked, sizeof asked) != 0 &&
      setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &asked, sizeof asked) != 0) {
    return IoResult::Failed(errno);
  }
  int granted = 0;
  socklen_t length = sizeof granted;
  if (getsockopt(socket, SOL_SOCKET, SO_RCVBUF, &granted, &length) != 0) {
    return IoResult::Failed(errno);
  }
  return IoResult::Done(granted);
}

bool ReadDroppedDatagrams(SocketHandle socket, uint32_t* dropped) {
  uint32_t memory[SK_MEMINFO_VARS] = {};
  socklen_t length = sizeof memory;
  if (getsockopt(socket, SOL_SOCKET, SO_MEMINFO, memory, &length) != 0 ||
      length <= SK_MEMINFO_DROPS * sizeof memory[0]) {
    return false;
  }
  *dropped = memory[SK_MEMINFO_DROPS];
  return true;
}

bool SetResetOnClose(SocketHandle socket) {
  const linger abort{1, 0};
  return setsockopt(socket, SOL_SOCKET, SO_LINGER, &abort, sizeof abort) == 0;
}

bool PrepareSendHandOver(SocketHandle /*socket*/) { return true; }

IoResult WaitSendHandedOver(SocketHandle socket, uint32_t stallTimeoutMs, bool* readWhileQueued) {
  using Clock = std::chrono::steady_clock;
  const IoResult first = QueuedSendBytes(socket);
  if (!first.Ok()) return first;
  const int startQueued = static_cast<int>(first.count);
  const Clock::time_point start = Clock::now();
  const std::chrono::milliseconds stallLimit(stallTimeoutMs);
  Clock::time_point lastProgress = start;
  int lastQueued = startQueued;
  std::chrono::nanoseconds pause = HAND_OVER_PAUSE_MIN;
  for (int queued = startQueued; queued > 0;) {
    // A failed connection (POLLERR, POLLHUP) ends a pause early; so does the peer's answer,
    // the first time, when the caller asks about it.
    const bool watchAnswer = readWhileQueued != nullptr && !*readWhileQueued;
    pollfd entry{};
    entry.fd = socket;
    entry.events = watchAnswer ? POLLIN : 0;
    const timespec timeout{0, static_cast<long>(pause.count())};
    const int ready = ppoll(&entry, 1, &timeout, nullptr);
    if (ready < 0 && errno != EINTR) return IoResult::Failed(errno);
    if (ready > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
      return IoResult::Failed(FailedConnectionError(socket));
    const IoResult queuedNow = QueuedSendBytes(socket);
    if (!queuedNow.Ok()) return queuedNow;
    queued = static_cast<int>(queuedNow.count);
    // An answer that came with the acknowledgement of the last bytes is no early one.
    if (ready > 0 && (entry.revents & POLLIN) != 0 && queued > 0) *readWhileQueued = true;
    const Clock::time_point now = Clock::now();
    if (queued < lastQueued) {
      lastQueued = queued;
      lastProgress = now;
    } else if (now - lastProgress >= stallLimit) {
      return IoResult::Done(0);
    }
    pause = NextHandOverPause(pause, now - start, startQueued - queued, queued);
  }
  return IoResult::Done(1);
}

IoResult ConnectIpv4(SocketHandle socket, uint32_t address, uint16_t port) {
  const sockaddr_in peer = Ipv4Endpoint(address, port);
  return CountOrErrno(connect(socket, reinterpret_cast<const sockaddr*>(&peer), sizeof peer));
}

bool IsConnectPending(int error) { return error == EINPROGRESS || error == EWOULDBLOCK; }

IoResult WaitWritable(SocketHandle socket, uint32_t timeoutMs) {
  return WaitFor(socket, timeoutMs, true);
}

bool IsTransientReceiveError(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

int PendingSocketError(SocketHandle socket) {
  int error = 0;
  socklen_t length = sizeof error;
  if (getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &length) != 0) return errno;
  return error;
}

bool IsConnectionRefused(int error) { return error == ECONNREFUSED; }

bool IsConnectionReset(int error) { return error == ECONNRESET; }

IoResult UntakenSendBytes(SocketHandle socket) { return QueuedSendBytes(socket); }

bool ShutdownSend(SocketHandle socket) { return shutdown(socket, SHUT_WR) == 0; }

IoResult SendStream(SocketHandle socket, const uint8_t* data, size_t length) {
  return CountOrErrno(send(socket, data, length, MSG_NOSIGNAL));
}

IoResult ReceiveStream(SocketHandle socket, uint8_t* buffer, size_t capacity) {
  return CountOrErrno(recv(socket, buffer, capacity, 0));
}

uint16_t LocalPort(SocketHandle socket) {
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length) != 0) return 0;
  return ntohs(local.sin_port);
}

SocketHandle ListenTcp(uint32_t address, uint16_t port, uint16_t* boundPort, int backlog) {
  const SocketHandle listener = CreateTcpSocket();
  if (listener == INVALID_SOCKET_HANDLE) return listener;
  // SO_REUSEADDR lets a new listener take a port whose last connections still linger in
  // TIME_WAIT; a port that another socket listens on stays refused.
  const int on = 1;
  const sockaddr_in local = Ipv4Endpoint(address, port);
  if (setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
      bind(listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      listen(listener, backlog) != 0 || (*boundPort = LocalPort(listener)) == 0) {
    const int error = errno;
    CloseSocket(listener);
    errno = error;
    return INVALID_SOCKET_HANDLE;
  }
  return listener;
}

SocketHandle AcceptConnection(SocketHandle listener) { return accept(listener, nullptr, nullptr); }
