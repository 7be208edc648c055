#include "textproto/text_exchange.h"

#include <algorithm>
#include <cstring>

#include "common/clock.h"
#include "common/filing_index.h"
#include "textproto/text_message.h"

namespace {

enum class Received {
  kReply,    // a reply with the code asked for: its first 128 bytes at the buffer's start
  kOther,    // any other datagram, one too long for the buffer included
  kNothing,  // nothing came in time
  kFailed,   // the socket failed
};

// One datagram into `buffer` (TEXT_RECEIVE_BUFFER_SIZE bytes) if it arrives within
// `timeoutMs`; *arrival receives its interface.
Received ReceiveTextReply(SocketHandle socket, const char* code, uint32_t timeoutMs,
                          std::vector<uint8_t>* buffer, uint32_t* arrival) {
  const IoResult ready = WaitReadable(socket, timeoutMs);
  if (!ready.Ok()) return Received::kFailed;
  if (ready.count == 0) return Received::kNothing;
  const IoResult received =
      ReceiveDatagramOn(socket, buffer->data(), buffer->size(), nullptr, arrival);
  if (!received.Ok() && !IsDatagramTooLong(received.error)) return Received::kFailed;
  if (!received.Ok() || AcceptTextReply(buffer->data(), static_cast<size_t>(received.count)) == 0) {
    return Received::kOther;
  }
  return std::memcmp(buffer->data() + TXT_POS_CODE, code, 2) == 0 ? Received::kReply
                                                                  : Received::kOther;
}

std::string MessageOf(const std::vector<uint8_t>& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.data()), TEXT_MESSAGE_SIZE);
}

}  // namespace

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

IoResult SendTextMessageAlong(SocketHandle socket, const std::string& message,
                              const std::vector<DatagramRoute>& routes) {
  int firstError = 0;
  for (const DatagramRoute& route : routes) {
    const IoResult sent = SendDatagramAlong(
        socket, reinterpret_cast<const uint8_t*>(message.data()), message.size(), route, TEXT_PORT);
    if (!sent.Ok() && firstError == 0) firstError = sent.error;
  }
  if (firstError != 0) return IoResult::Failed(firstError);
  return IoResult::Done(static_cast<long>(routes.size()));
}

std::vector<TextReply> CollectTextReplies(SocketHandle socket, const char* code, uint32_t quietMs,
                                          uint32_t ceilingMs,
                                          const std::function<bool()>& keepCollecting) {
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
    uint32_t arrival = 0;
    const Received got = ReceiveTextReply(socket, code, wait, &buffer, &arrival);
    if (got == Received::kFailed) break;
    const char* mac = reinterpret_cast<const char*>(buffer.data()) + TXT_POS_MAC;
    if (got == Received::kReply && filed.File(MacTextKey(mac), replies.size())) {
      replies.push_back({MessageOf(buffer), arrival});
      lastNew = MillisecondClock();
    }
  }
  return replies;
}

bool WaitForTextReply(SocketHandle socket, const char* code, uint32_t timeoutMs,
                      std::string* reply) {
  const uint32_t start = MillisecondClock();
  std::vector<uint8_t> buffer(TEXT_RECEIVE_BUFFER_SIZE);
  for (;;) {
    const uint32_t waited = MillisecondClock() - start;
    if (waited >= timeoutMs) return false;
    uint32_t arrival = 0;
    const Received result = ReceiveTextReply(socket, code, timeoutMs - waited, &buffer, &arrival);
    if (result == Received::kNothing || result == Received::kFailed) return false;
    if (result == Received::kReply) {
      *reply = MessageOf(buffer);
      return true;
    }
  }
}
