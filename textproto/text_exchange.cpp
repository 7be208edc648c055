/*
 * Opens the text protocol's broadcast UDP socket and turns one wait and receive on it into a
 * TextReceived outcome. ReceiveTextReply waits for the socket to become readable, reads one
 * datagram into the caller's buffer along with its sender and arrival interface, and passes it to
 * AcceptTextReply. Only accepted datagrams fill *reply, and only with their first
 * TEXT_MESSAGE_SIZE characters.
 */
#include "textproto/text_exchange.h"

#include "textproto/text_message.h"

namespace {

// The first 128 characters of the reply at the start of `buffer`.
std::string MessageOf(const std::vector<uint8_t>& buffer) {
  // The buffer must hold at least TEXT_MESSAGE_SIZE bytes. It is called only after AcceptTextReply
  // found exactly that many bytes before any NUL.
  return std::string(reinterpret_cast<const char*>(buffer.data()), TEXT_MESSAGE_SIZE);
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
  // A datagram too long for the buffer is not a socket failure; it falls through and is reported
  // as kOther below.
  if (!received.Ok() && !IsDatagramTooLong(received.error)) {
    // A non-blocking socket that had nothing after all.
    return IsWouldBlock(received.error) ? TextReceived::kNothing : TextReceived::kFailed;
  }
  // received.count is cast only when the receive succeeded, because the short-circuit skips it
  // otherwise.
  if (!received.Ok() || AcceptTextReply(buffer->data(), static_cast<size_t>(received.count)) == 0)
    return TextReceived::kOther;
  *reply = {MessageOf(*buffer), arrival, source};
  return TextReceived::kReply;
}

SocketHandle OpenTextSocket(int* error) {
  const SocketHandle socket = CreateUdpSocket();
  // Each step runs only if the one before it succeeded; binding the fixed TEXT_PORT fails when
  // another socket already holds it.
  if (socket == INVALID_SOCKET_HANDLE || !EnableBroadcast(socket) ||
      !BindAnyAddress(socket, TEXT_PORT)) {
    *error = LastSocketError();
    // The error is read before CloseSocket, so the close cannot overwrite it.
    CloseSocket(socket);
    return INVALID_SOCKET_HANDLE;
  }
  *error = 0;
  return socket;
}
