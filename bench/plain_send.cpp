/*
 * A TCP sink and a timed sender. PlainSink listens on a port and, on its own thread, takes one
 * connection at a time, reads it until the peer closes and throws the bytes away. TimePlainSend
 * connects, sends a whole buffer, half-closes and waits for the sink's orderly close, so its
 * seconds include the sink draining everything; it returns -1 when any step fails. Median and
 * BenchImage supply the statistic and a FILE_BODY_MAX-byte patterned buffer to send.
 */
#include "bench/plain_send.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

#include "tcp/download_header.h"

namespace {

constexpr uint32_t POLL_MS = 100;

// Whether the peer ends its side in order: the next receive counts 0 bytes.
bool PeerEnded(SocketHandle socket) {
  uint8_t end = 0;
  const IoResult received = ReceiveStream(socket, &end, 1);
  return received.Ok() && received.count == 0;
}

}  // namespace

PlainSink::PlainSink(uint32_t address, uint16_t port)
    : m_listener(ListenTcp(address, port, &m_nPort)) {
  // The thread starts only when listening succeeded, so the destructor's join has nothing to wait
  // for otherwise.
  if (IsListening()) m_thread = std::thread([this] { Serve(); });
}

PlainSink::~PlainSink() {
  m_bStop = true;
  if (m_thread.joinable()) m_thread.join();
  CloseSocket(m_listener);
}

void PlainSink::Serve() {
  std::vector<uint8_t> buffer(1 << 20);
  while (!m_bStop.load()) {
    // The 100 ms wait bounds how long the destructor waits after setting m_bStop before Serve sees
    // it.
    if (WaitReadable(m_listener, POLL_MS).count != 1) continue;
    const SocketHandle connection = AcceptConnection(m_listener);
    if (connection == INVALID_SOCKET_HANDLE) continue;
    while (ReceiveStream(connection, buffer.data(), buffer.size()).count > 0) {
    }
    CloseSocket(connection);
  }
}

double TimePlainSend(uint32_t address, uint16_t port, const std::vector<uint8_t>& bytes) {
  const auto start = std::chrono::steady_clock::now();
  const SocketHandle socket = CreateTcpSocket();
  const bool sent =
      socket != INVALID_SOCKET_HANDLE && ConnectIpv4(socket, address, port).Ok() &&
      SendStream(socket, bytes.data(), bytes.size()).count == static_cast<long>(bytes.size()) &&
      shutdown(socket, SHUT_WR) == 0 && PeerEnded(socket);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  CloseSocket(socket);
  return sent ? seconds : -1;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // Needs at least one value; with an even count it takes the upper of the middle two, e.g.
  // {1,2,3,4} gives 3.
  return values[values.size() / 2];
}

std::vector<uint8_t> BenchImage() {
  std::vector<uint8_t> image(FILE_BODY_MAX);
  for (size_t i = 0; i < image.size(); ++i) image[i] = static_cast<uint8_t>(i * 131 + 7);
  return image;
}
