#include "protocol/exchange.h"

#include <algorithm>
#include <cstring>

#include "common/answer_room.h"
#include "common/clock.h"
#include "protocol/payload_cipher.h"

namespace {

bool SameMac(const uint8_t* a, const uint8_t* b) { return std::memcmp(a, b, MAC_SIZE) == 0; }

// The operation's test of whether a reply concerns this exchange at all.
bool ConcernsExchange(const ExchangeContext& context, uint32_t sourceAddress) {
  const ConfigHeader& reply = context.reply.header;
  switch (context.operation) {
    case OP_SEARCH:
      // The answer to a settings write (or its late duplicate) is no search answer.
      return reply.operation != OP_SET;
    case OP_SEARCH_DIRECTED:
      return (reply.flags & FLAG_DIRECTED) != 0;
    default:
      return SameMac(reply.mac, context.request.header.mac) ||
             ((reply.flags & FLAG_DIRECTED) != 0 &&
              sourceAddress == context.request.info.replyAddress);
  }
}

// A search files each printer once per interface: by hardware address, or by source in a
// directed search.
FilingKey SearchKey(const ExchangeContext& context, uint32_t sourceAddress) {
  return context.operation == OP_SEARCH ? MacKey(context.reply.header.mac, context.arrival)
                                        : AddressKey(sourceAddress, context.arrival);
}

// Deciphers and decodes the payload into the reply record; false drops the datagram.
bool DecodeReply(ExchangeContext* context, uint32_t sourceAddress, const uint8_t* datagram,
                 size_t length) {
  const size_t payloadLength = length - CONFIG_HEADER_SIZE;
  if (payloadLength > 0) {
    uint8_t plain[RECEIVE_BUFFER_SIZE];
    CryptPayload(context->reply.header.checkWord, datagram + CONFIG_HEADER_SIZE, plain,
                 payloadLength);
    if (!DecodeElements(plain, payloadLength, &context->reply.info)) {
      context->reply.info = PrinterInfo{};  // a dropped datagram leaves no fields behind
      return false;
    }
  }
  std::memcpy(context->reply.info.mac, context->reply.header.mac, MAC_SIZE);
  context->reply.info.replyAddress = sourceAddress;
  return true;
}

// A settings write keeps the answer as entry 0, or in place of the entry it updates.
void FileWriteReply(ExchangeContext* context) {
  const ExchangeRecord& reply = context->reply;
  const bool directed = (reply.header.flags & FLAG_DIRECTED) != 0;
  for (ExchangeRecord& filed : context->results) {
    if (directed ? filed.info.ipAddress == reply.info.ipAddress
                 : SameMac(filed.info.mac, reply.info.mac)) {
      filed = reply;
      return;
    }
  }
  context->results.assign(1, reply);
}

}  // namespace

SocketHandle OpenConfigSocket(int* error) {
  if (!SocketStartup(1, 1, error)) return INVALID_SOCKET_HANDLE;
  const SocketHandle socket = CreateUdpSocket();
  if (socket == INVALID_SOCKET_HANDLE) {
    *error = LastSocketError();
    SocketCleanup();
    return INVALID_SOCKET_HANDLE;
  }
  if (!EnableBroadcast(socket) || !BindAnyAddress(socket, CONFIG_PORT)) {
    *error = LastSocketError();
    CloseSocket(socket);
    SocketCleanup();
    return INVALID_SOCKET_HANDLE;
  }
  *error = 0;
  return socket;
}

bool ParseReply(ExchangeContext* context, uint32_t sourceAddress, const uint8_t* datagram,
                long length) {
  context->reply = ExchangeRecord{};
  // A receive never delivers more than its buffer holds; anything longer is not a reply.
  if (length < static_cast<long>(CONFIG_HEADER_SIZE) ||
      length > static_cast<long>(RECEIVE_BUFFER_SIZE)) {
    return false;
  }
  ByteReader reader(datagram, static_cast<size_t>(length));
  if (!DecodeConfigHeader(&reader, &context->reply.header)) return false;
  const ConfigHeader& header = context->reply.header;
  if (std::memcmp(header.magic, CONFIG_MAGIC, sizeof CONFIG_MAGIC) != 0 ||
      (header.flags & FLAG_REPLY) == 0 || !ConcernsExchange(*context, sourceAddress)) {
    return false;
  }
  const bool search = context->operation == OP_SEARCH || context->operation == OP_SEARCH_DIRECTED;
  // Duplicates are recognised from the header and source alone, before any deciphering.
  const FilingKey key = SearchKey(*context, sourceAddress);
  if (search && context->filed.Find(key) >= 0) return false;
  const auto isKept = [&](const std::array<uint8_t, MAC_SIZE>& mac) {
    return SameMac(mac.data(), header.mac);
  };
  if (search && context->filed.Size() >= context->capacity &&
      std::none_of(context->kept.begin(), context->kept.end(), isKept)) {
    ++context->overflow;
    return false;
  }
  if (!DecodeReply(context, sourceAddress, datagram, static_cast<size_t>(length))) return false;
  if (!search) {
    FileWriteReply(context);
    return false;
  }
  context->filed.File(key, context->results.size());
  context->results.push_back(context->reply);
  return true;
}

SocketHandle OpenCollectingSocket(int* error, uint32_t* answersHeld) {
  const SocketHandle socket = OpenConfigSocket(error);
  if (socket == INVALID_SOCKET_HANDLE) return socket;
  const uint32_t held = ReserveAnswerRoom(socket, RECEIVE_BUFFER_SIZE);
  if (answersHeld != nullptr) *answersHeld = held;
  return socket;
}

IoResult SendRequestAlong(SocketHandle socket, const ExchangeContext& context,
                          const std::vector<DatagramRoute>& routes) {
  // Twice, so that one lost datagram costs nothing; only the second round's results count.
  for (const DatagramRoute& route : routes) {
    (void)SendDatagramAlong(socket, context.sendBuffer, context.requestLength, route, CONFIG_PORT);
  }
  SleepMilliseconds(10);
  for (const DatagramRoute& route : routes) {
    const IoResult sent =
        SendDatagramAlong(socket, context.sendBuffer, context.requestLength, route, CONFIG_PORT);
    if (!sent.Ok()) return sent;
  }
  return IoResult::Done(static_cast<long>(routes.size()));
}
