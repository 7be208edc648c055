// A collecting socket's receive buffer holds a burst of answers that the system's default
// buffer drops, and the system's count of dropped datagrams tells when one was lost.
#include "common/answer_room.h"

#include <gtest/gtest.h>

#include "tests/common/loopback.h"

namespace {

constexpr size_t ANSWER_SIZE = 1460;
constexpr int BURST = 2000;  // about 4.6 MB as the system counts it; the default holds ~90

// Sends BURST answers to the socket and counts those it can then read.
int SendBurstAndCount(const LoopbackUdp& receiver) {
  for (int i = 0; i < BURST; ++i) receiver.SendToMe(ANSWER_SIZE);
  int read = 0;
  uint8_t buffer[ANSWER_SIZE];
  while (WaitReadable(receiver.Socket(), 0).count == 1 &&
         ReceiveDatagram(receiver.Socket(), buffer, sizeof buffer, nullptr, nullptr).count ==
             static_cast<long>(ANSWER_SIZE)) {
    ++read;
  }
  return read;
}

TEST(ReserveAnswerRoom, HoldsABurstThatTheDefaultBufferDrops) {
  const LoopbackUdp plain;
  const int readPlain = SendBurstAndCount(plain);
  EXPECT_LT(readPlain, BURST);
  uint32_t dropped = 0;
  if (ReadDroppedDatagrams(plain.Socket(), &dropped)) {
    EXPECT_EQ(static_cast<uint32_t>(BURST - readPlain), dropped);
  }

  const LoopbackUdp roomy;
  const uint32_t held = ReserveAnswerRoom(roomy.Socket(), ANSWER_SIZE);
  if (held < static_cast<uint32_t>(BURST)) {
    GTEST_SKIP() << "the system grants room for " << held << " answers only";
  }
  EXPECT_EQ(BURST, SendBurstAndCount(roomy));
  if (ReadDroppedDatagrams(roomy.Socket(), &dropped)) {
    EXPECT_EQ(0u, dropped);
  }
}

}  // namespace
