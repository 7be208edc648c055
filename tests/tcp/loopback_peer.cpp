/*
 * Sets up loopback TCP endpoints for the link tests. ListenLoopback is a listen that retries while
 * it fails. LoopbackPeer runs a background thread that accepts one connection on its own listener
 * and passes it to a callback. ClosedLoopbackPort is a socket that is bound but never listens.
 * UnansweredLoopbackPort is a listener that never accepts and already holds one queued connection.
 * The peer's thread polls the listener in 20 ms steps, so the destructor can stop it through
 * m_bStop and join it before the listener is closed.
 */
#include "tests/tcp/loopback_peer.h"

#include <gtest/gtest.h>

#include <chrono>

#include "common/ipv4_text.h"

namespace {

constexpr uint32_t ACCEPT_POLL_MS = 20;

}  // namespace

SocketHandle ListenLoopback(uint16_t port, uint16_t* boundPort, uint32_t address) {
  SocketHandle listener = ListenTcp(address, port, boundPort);
  // Retries up to 30 more times, 100 ms apart, so a port that is briefly busy gets about three
  // seconds to free up.
  for (int tries = 0; tries < 30 && listener == INVALID_SOCKET_HANDLE; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    listener = ListenTcp(address, port, boundPort);
  }
  // A non-fatal expectation: the test keeps running, and the caller gets INVALID_SOCKET_HANDLE
  // back.
  EXPECT_NE(INVALID_SOCKET_HANDLE, listener) << FormatIpv4(address) << ":" << port << " stays busy";
  return listener;
}

LoopbackPeer::LoopbackPeer(std::function<void(SocketHandle)> serve, uint16_t port) {
  m_listener = ListenLoopback(port, &m_nPort);
  m_thread = std::thread([this, serve = std::move(serve)] {
    // Polls, so that a peer whose test never connects ends when the test does.
    while (!m_bStop.load()) {
      // Any wait that does not report exactly one ready socket, whether a timeout or an error,
      // loops back so m_bStop is checked again.
      if (WaitReadable(m_listener, ACCEPT_POLL_MS).count != 1) continue;
      const SocketHandle connection = AcceptConnection(m_listener);
      if (connection == INVALID_SOCKET_HANDLE) return;
      serve(connection);
      CloseSocket(connection);
      // At most one connection is served; the thread ends after it, and also ends without serving
      // if the accept fails.
      return;
    }
  });
}

LoopbackPeer::~LoopbackPeer() {
  // The flag must be set before the join, or the polling loop never exits. The listener is closed
  // only after the join, because the thread uses it until then.
  m_bStop.store(true);
  m_thread.join();
  CloseSocket(m_listener);
}

ClosedLoopbackPort::ClosedLoopbackPort() : m_socket(CreateTcpSocket()) {
  EXPECT_TRUE(BindAnyAddress(m_socket, 0));
  // The port is bound but not listening, so connects to it are refused.
  m_nPort = LocalPort(m_socket);
}

ClosedLoopbackPort::~ClosedLoopbackPort() { CloseSocket(m_socket); }

UnansweredLoopbackPort::UnansweredLoopbackPort()
    : m_listener(ListenTcp(LOOPBACK_ADDRESS, 0, &m_nPort, 0)), m_queued(CreateTcpSocket()) {
  EXPECT_NE(INVALID_SOCKET_HANDLE, m_listener);
  // This queued connection is never accepted; the link test relies on later connects to m_nPort
  // not completing within the link's wait.
  EXPECT_TRUE(ConnectIpv4(m_queued, LOOPBACK_ADDRESS, m_nPort).Ok());
}

UnansweredLoopbackPort::~UnansweredLoopbackPort() {
  CloseSocket(m_queued);
  CloseSocket(m_listener);
}
