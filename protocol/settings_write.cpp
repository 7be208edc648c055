#include "protocol/settings_write.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "common/byte_reader.h"
#include "common/clock.h"
#include "common/host_address.h"
#include "protocol/config_crc16.h"
#include "protocol/expression.h"
#include "protocol/payload_cipher.h"

namespace {

// The checks a record must pass before anything is sent: 0 or a SET_ERR_* code.
int CheckRecord(const PrinterInfo& info) {
  if (!IsUsableHostAddress(info)) return SET_ERR_BAD_ADDRESS;
  if (info.modelCode != MODEL_EXPRESSION) return 0;
  if (ExpressionCheckRequested(info) && FindInvalidExpression(info.expressions) != 0) {
    return SET_ERR_EXPRESSION;
  }
  const int base2 = GetRangeBase2(info);
  const int distance = base2 - GetRangeBase1(info);
  if (base2 != 0 && distance > -8 && distance < 8) return SET_ERR_RANGE_OVERLAP;
  return 0;
}

// Whether the last datagram received is the target's answer that its password does not
// match: a reply (magic and reply flag) with status 2 that carries the target's hardware
// address. Another printer's status-2 answer says nothing about the target.
bool TargetRefusedPassword(const ConfigHeader& last, const uint8_t targetMac[MAC_SIZE]) {
  return std::memcmp(last.magic, CONFIG_MAGIC, sizeof CONFIG_MAGIC) == 0 &&
         (last.flags & FLAG_REPLY) != 0 && last.status == STATUS_PASSWORD_MISMATCH &&
         std::memcmp(last.mac, targetMac, MAC_SIZE) == 0;
}

// A protected record is sent with the caller's password; an unprotected one as it is.
void SubstitutePassword(PrinterInfo* info, const uint8_t password[PASSWORD_SIZE]) {
  const bool protectedRecord = std::any_of(std::begin(info->password), std::end(info->password),
                                           [](uint8_t byte) { return byte != 0; });
  if (protectedRecord) std::memcpy(info->password, password, PASSWORD_SIZE);
}

}  // namespace

bool IsUsableHostAddress(const PrinterInfo& info) {
  return CheckHostAddress(NetworkToHost32(info.ipAddress), NetworkToHost32(info.subnetMask)) ==
         AddressRule::kUsable;
}

void BuildSetRequest(ExchangeContext* context) {
  ConfigHeader& header = context->request.header;
  header = RequestHeader(context->requestFlags, OP_SET);
  std::memcpy(header.mac, context->request.info.mac, MAC_SIZE);

  // The payload goes behind the header's room and is enciphered in place; the header, which
  // carries the payload's check word, is written in front of it last.
  uint8_t* payload = context->sendBuffer + CONFIG_HEADER_SIZE;
  ByteWriter payloadOut(payload, sizeof context->sendBuffer - CONFIG_HEADER_SIZE);
  ByteWriter headerOut(context->sendBuffer, CONFIG_HEADER_SIZE);
  const bool recordFits = EncodeRecord(context->request.info, &payloadOut);
  const size_t payloadLength = payloadOut.Written();
  header.checkWord = ConfigCrc16(payload, payloadLength);
  CryptPayload(header.checkWord, payload, payload, payloadLength);
  const bool fits = recordFits && EncodeConfigHeader(header, &headerOut);
  context->requestLength = fits ? CONFIG_HEADER_SIZE + payloadLength : 0;
}

namespace {

// -1 with SET_ERR_SOCKET and the system's code.
int SocketFailure(int systemError, int* error, int* socketError) {
  *error = SET_ERR_SOCKET;
  *socketError = systemError;
  return -1;
}

// The exchange of both entry points, after the mode has been checked: `routes` empty sends
// the request to info->replyAddress (mode 1) or 255.255.255.255 (mode 0).
int RunWrite(int mode, const std::vector<DatagramRoute>& routes, PrinterInfo* info,
             const uint8_t password[PASSWORD_SIZE], int* error, int* socketError) {
  *socketError = 0;
  *error = CheckRecord(*info);
  if (*error != 0) return -1;
  SubstitutePassword(info, password);

  int openError = 0;
  const SocketHandle socket = OpenCollectingSocket(&openError, nullptr);
  if (socket == INVALID_SOCKET_HANDLE) return SocketFailure(openError, error, socketError);

  auto context = std::make_unique<ExchangeContext>();
  context->operation = OP_SET;
  context->request.info = *info;
  uint32_t destination = LIMITED_BROADCAST_ADDRESS;
  if (mode == WRITE_MODE_DIRECTED) {
    destination = info->replyAddress;
    context->requestFlags = FLAG_DIRECTED;
  }
  BuildSetRequest(context.get());

  const IoResult request = SendRequestAlong(
      socket, *context, routes.empty() ? std::vector<DatagramRoute>{{destination, {}}} : routes);
  if (!request.Ok()) {
    CloseSocket(socket);
    SocketCleanup();
    return SocketFailure(request.error, error, socketError);
  }

  // One wait of WRITE_REPLY_WAIT_MS in all: other datagrams are dropped without prolonging it.
  const uint32_t sent = MillisecondClock();
  int result = -1;
  uint8_t datagram[RECEIVE_BUFFER_SIZE];
  for (;;) {
    const uint32_t waited = MillisecondClock() - sent;
    if (waited >= WRITE_REPLY_WAIT_MS ||
        WaitReadable(socket, WRITE_REPLY_WAIT_MS - waited).count != 1) {
      *error = SET_ERR_NO_RESPONSE;
      break;
    }
    uint32_t source = 0;
    const IoResult received = ReceiveDatagram(socket, datagram, sizeof datagram, &source, nullptr);
    ParseReply(context.get(), source, datagram, received.count);
    if (!context->results.empty() &&
        std::memcmp(context->reply.info.mac, info->mac, MAC_SIZE) == 0) {
      *info = context->reply.info;
      result = 1;
      break;
    }
    // A datagram too long for the buffer was dropped like any other that is not the answer.
    if (!received.Ok() && !IsDatagramTooLong(received.error)) {
      *error = SET_ERR_NO_RESPONSE;
      break;
    }
  }
  // The printer answers a wrong password with its unchanged record and status 2.
  if (TargetRefusedPassword(context->reply.header, context->request.info.mac)) {
    result = -1;
    *error = SET_ERR_PASSWORD;
  }
  CloseSocket(socket);
  SocketCleanup();
  return result;
}

}  // namespace

int WritePrinterSettings(int mode, PrinterInfo* info, const uint8_t password[PASSWORD_SIZE],
                         int* error, int* socketError) {
  if (mode != WRITE_MODE_BROADCAST && mode != WRITE_MODE_DIRECTED) {
    return SocketFailure(SOCKET_ERR_INVALID_ARGUMENT, error, socketError);
  }
  return RunWrite(mode, {}, info, password, error, socketError);
}

int WritePrinterSettingsAlong(const std::vector<DatagramRoute>& routes, PrinterInfo* info,
                              const uint8_t password[PASSWORD_SIZE], int* error, int* socketError) {
  if (routes.empty()) return SocketFailure(SOCKET_ERR_INVALID_ARGUMENT, error, socketError);
  return RunWrite(WRITE_MODE_BROADCAST, routes, info, password, error, socketError);
}
