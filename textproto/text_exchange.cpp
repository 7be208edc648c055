#include "textproto/text_exchange.h"

#include <algorithm>
#include <utility>

#include "common/clock.h"
#include "common/filing_index.h"
#include "textproto/text_message.h"

namespace {

// The first 128 characters of the reply at the start of `buffer`.
std::string MessageOf(const std::vector<uint8_t>& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), TEXT_MESSAGE_SIZE);
}

bool HasCode(const TextReply& reply, const char* code) {
  return reply.message.compare(TXT_POS_CODE, 2, code) == 0;
}

}  // namespace

TextReceived ReceiveTextReply(SocketHandle socket, uint32_t timeoutMs, std::vector<uint8_t>* buffer,
                              TextReply* reply) {
  const IoResult ready = WaitReadable(socket, timeoutMs);
  if (!ready.Ok()) return TextReceived::kFailed;
  if (ready.count == 0) return TextReceived::kNothing;
  uint32_t source = 0;
  uint32_t arrival = 0;
  const IoResult received =
      ReceiveDatagramOn(socket, buffer->data(), buffer->size(), &source, &arrival);
  if (!received.Ok() && !IsDatagramTooLong(received.error)) {
    // A non-blocking socket that had nothing after all.
    return IsWouldBlock(received.error) ? TextReceived::kNothing : TextReceived::kFailed;
  }
  if (!received.Ok() || AcceptTextReply(buffer->data(), static_cast<size_t>(received.count)) == 0)
    return TextReceived::kOther;
  *reply = {MessageOf(*buffer), arrival, source};
  return TextReceived::kReply;
}

SocketHandle OpenTextSocket(int* error) {
  const SocketHandle socket = CreateUdpSocket();
  if (socket == INVALID_SOCKET_HANDLE || !EnableBroadcast(socket) ||
      !BindAnyAddress(socket, TEXT_PORT)) {
    *error = LastSocketError();
    CloseSocket(socket);
    return INVALID_SOCKET_HANDLE;
  }
  *error = 0;
  return socket;
}

std::vector<TextReply> CollectTextReplies(SocketHandle socket, const char* code, uint32_t quietMs,
                                          uint32_t ceilingMs,
                                          const std::function<bool()>& keepCollecting,
                                          size_t capacity, uint32_t* overflow) {
  uint32_t notKept = 0;
  std::vector<TextReply> replies;
  std::vector<uint8_t> buffer(TEXT_RECEIVE_BUFFER_SIZE);
  FilingIndex filed;  // the MAC texts of the printers in `replies`
  const uint32_t start = MillisecondClock();
  uint32_t lastNew = start;
  for (;;) {
    const uint32_t now = MillisecondClock();
    const uint32_t quiet = now - lastNew;
    const uint32_t elapsed = now - start;
    const bool busy = keepCollecting && keepCollecting();
    if (elapsed >= ceilingMs || (quiet >= quietMs && !busy)) break;
    uint32_t wait = quiet < quietMs ? quietMs - quiet : TEXT_BUSY_POLL_MS;
    if (busy) wait = std::min(wait, TEXT_BUSY_POLL_MS);
    wait = std::min(wait, ceilingMs - elapsed);
    TextReply reply;
    const TextReceived got = ReceiveTextReply(socket, wait, &buffer, &reply);
    if (got == TextReceived::kFailed) break;
    if (got != TextReceived::kReply || !HasCode(reply, code)) continue;
    const FilingKey key = MacTextKey(reply.message.data() + TXT_POS_MAC, reply.interfaceIndex);
    if (filed.Find(key) >= 0) continue;
    if (replies.size() >= capacity) {
      ++notKept;
      continue;
    }
    filed.File(key, replies.size());
    replies.push_back(std::move(reply));
    lastNew = MillisecondClock();
  }
  if (overflow != nullptr) *overflow = notKept;
  return replies;
}
