// The TCP link against real loopback peers.
#include "tcp/tcp_link.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/tcp/loopback_peer.h"

namespace {

// Uses the monotonic clock, so wall-clock adjustments cannot skew the timing bounds.
double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The process's open descriptors (on Windows its handles): a connect that fails must not
// add one.
#ifdef _WIN32
size_t OpenDescriptors() {
  DWORD count = 0;
  EXPECT_TRUE(GetProcessHandleCount(GetCurrentProcess(), &count));
  return count;
}
#else
size_t OpenDescriptors() {
  size_t count = 0;
  // Counts are only ever compared with one another, and both are taken the same way, so any
  // descriptor the directory iteration itself opens cancels out.
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    (void)entry;
    ++count;
  }
  return count;
}
#endif

// Each row gives bounds on the elapsed time. A refused connect must end well under the 1.5 s
// limit. The unanswered one must last at least 0.95 s, showing that the link waited out its
// one-second limit. Malformed addresses fail before any attempt, within 0.5 s.
TEST(CTcpLink, FailedConnectsGiveTheirCodeAndLeaveNoSocket) {
  ClosedLoopbackPort closed;
  UnansweredLoopbackPort unanswered;
  struct Row {
    const char* name;
    const char* address;
    uint16_t port;
    int code;
    double minSeconds;
    double maxSeconds;
  } rows[] = {
      // Linux reports a refused attempt as writable at once; its pending error decides.
      {"refused", "127.0.0.1", closed.Port(), TCP_ERR_TIMEOUT, 0.0, 1.5},
      {"unanswered: the one-second wait runs out", "127.0.0.1", unanswered.Port(), TCP_ERR_TIMEOUT,
       0.95, 2.5},
      {"not a dotted address: nothing is attempted", "127.0.0.256", closed.Port(), TCP_ERR_CONNECT,
       0.0, 0.5},
      {"empty address text", "", closed.Port(), TCP_ERR_CONNECT, 0.0, 0.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The snapshots are taken before the link exists, so any socket or start-up that the failed
    // connect leaves behind shows up as a difference.
    const size_t descriptors = OpenDescriptors();
    const int startups = HeldSocketStartups();
    // A fresh link for each row keeps one row's state from hiding another row's leak.
    CTcpLink link;
    const auto start = std::chrono::steady_clock::now();
    // A refusal also yields TCP_ERR_TIMEOUT, so the code alone does not tell refused and
    // unanswered apart; the elapsed time does.
    EXPECT_EQ(row.code, link.ConnectWithTimeout(row.address, row.port));
    const double waited = SecondsSince(start);
    EXPECT_GE(waited, row.minSeconds);
    EXPECT_LT(waited, row.maxSeconds);
    EXPECT_FALSE(link.IsOpen());
    EXPECT_EQ(descriptors, OpenDescriptors());
    EXPECT_EQ(startups, HeldSocketStartups());  // the failed connect released its start-up
  }
}

// The listener never accepts; both connects still succeed because they complete in the kernel's
// queue.
TEST(CTcpLink, ANewConnectClosesTheOldSocketAndReleasesItsStartup) {
  uint16_t port = 0;
  const SocketHandle listener = ListenLoopback(0, &port);  // the kernel completes connects
  const int startups = HeldSocketStartups();
  CTcpLink link;
  ASSERT_EQ(TCP_OK, link.ConnectWithTimeout("127.0.0.1", port));
  // Counted after the first connect, so the second connect must replace that socket rather than
  // add one.
  const size_t descriptors = OpenDescriptors();
  ASSERT_EQ(TCP_OK, link.ConnectWithTimeout("127.0.0.1", port));
  EXPECT_EQ(descriptors, OpenDescriptors());
  EXPECT_EQ(startups + 1, HeldSocketStartups());  // one connect's start-up, not two
  EXPECT_TRUE(link.CloseLink().Ok());
  EXPECT_EQ(startups, HeldSocketStartups());
  EXPECT_FALSE(link.CloseLink().Ok());  // nothing left to close
  EXPECT_EQ(startups, HeldSocketStartups());
  // The listener is closed last, after the link has released its connection.
  CloseSocket(listener);
}

// The peer reads once and then keeps its side open for 300 ms. That makes the first receive time
// out, while a later receive sees the close.
TEST(CTcpLink, SendsAndReceivesWithAShortReceiveTimeOut) {
  std::string received;
  LoopbackPeer peer([&](SocketHandle connection) {
    uint8_t buffer[64];
    const long got = ReceiveStream(connection, buffer, sizeof buffer).count;
    if (got > 0) received.assign(reinterpret_cast<char*>(buffer), static_cast<size_t>(got));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // then close our side
  });
  CTcpLink link;
  ASSERT_EQ(TCP_OK, link.ConnectWithTimeout("127.0.0.1", peer.Port()));
  const uint8_t hello[] = {'h', 'e', 'l', 'l', 'o'};
  EXPECT_EQ(5, link.SendBytes(hello, sizeof hello).count);

  uint8_t buffer[32];
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(link.ReceiveBytes(buffer, sizeof buffer).Ok());  // nothing within 100 ms
  const double waited = SecondsSince(start);
  EXPECT_GE(waited, 0.08);
  EXPECT_LT(waited, 0.6);  // generous: a loaded machine may wake the thread late

  bool closed = false;
  // Up to 20 receives, each bounded by the short receive time-out, cover the peer's 300 ms wait.
  // An Ok result with a count of 0 is the end of the stream.
  for (int tries = 0; tries < 20 && !closed; ++tries) {
    const IoResult got = link.ReceiveBytes(buffer, sizeof buffer);
    closed = got.Ok() && got.count == 0;
  }
  EXPECT_TRUE(closed);  // the peer closed its side
  EXPECT_EQ("hello", received);
  EXPECT_TRUE(link.CloseLink().Ok());
  EXPECT_FALSE(link.IsOpen());
}

// Each code maps to a fixed text in each language; TCP_ERR_NONBLOCK and TCP_ERR_BLOCKING share the
// same text.
TEST(ConnectErrorText, NamesEachCodeInBothLanguages) {
  struct Row {
    int code;
    const char* english;
    const char* korean;
  } rows[] = {
      {TCP_ERR_STARTUP, "WSAStartup ERROR", "WSAStartup 에러"},
      {TCP_ERR_VERSION, "winsock version ERROR", "winsock version 에러"},
      {TCP_ERR_SOCKET, "socket() ERROR", "socket() 에러"},
      {TCP_ERR_NONBLOCK, "ioctl() ERROR", "ioctl() 에러"},
      {TCP_ERR_CONNECT, "connect() ERROR", "connect() 에러"},
      {TCP_ERR_SELECT, "select() ERROR", "select() 에러"},
      {TCP_ERR_TIMEOUT, "connect timeout ERROR", "연결 시간 초과 에러"},
      {TCP_ERR_BLOCKING, "ioctl() ERROR", "ioctl() 에러"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    EXPECT_STREQ(row.english, ConnectErrorText(row.code, false));
    EXPECT_STREQ(row.korean, ConnectErrorText(row.code, true));
  }
  EXPECT_STREQ("ERROR", ConnectErrorCaption(false));
  EXPECT_STREQ("에러", ConnectErrorCaption(true));
}

}  // namespace
