/*
 * Sizes a collecting socket's receive buffer for ANSWER_BURST answers, charging each
 * DATAGRAM_BOOKKEEPING bytes on top, and reports how many answers the granted bytes hold.
 */
#include "common/answer_room.h"

uint32_t ReserveAnswerRoom(SocketHandle socket, size_t largestAnswer) {
  const size_t perAnswer = largestAnswer + DATAGRAM_BOOKKEEPING;
  const IoResult granted =
      RequestReceiveBuffer(socket, static_cast<long>(ANSWER_BURST * perAnswer));
  return granted.count > 0 ? static_cast<uint32_t>(static_cast<size_t>(granted.count) / perAnswer)
                           : 0;
}
