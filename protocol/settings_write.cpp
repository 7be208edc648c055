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

SettingsWriteResult SocketFailure(int systemError) {
  SettingsWriteResult failed;
  failed.error = SET_ERR_SOCKET;
  failed.socketError = systemError;
  return failed;
}

// The exchange after the mode has been checked.
SettingsWriteResult RunWrite(const SettingsWrite& write, PrinterInfo* info,
                             const uint8_t password[PASSWORD_SIZE]) {
  SettingsWriteResult ending;
  ending.error = CheckRecord(*info);
  if (ending.error != 0) return ending;
  SubstitutePassword(info, password);

  int openError = 0;
  const SocketHandle socket = OpenCollectingSocket(&openError, nullptr);
  if (socket == INVALID_SOCKET_HANDLE) return SocketFailure(openError);
  if (write.answerInterface != 0 && !EnableArrivalInterface(socket)) {
    const int error = LastSocketError();
    CloseSocket(socket);
    SocketCleanup();
    return SocketFailure(error);
  }

  auto context = std::make_unique<ExchangeContext>();
  context->operation = OP_SET;
  context->request.info = *info;
  uint32_t destination = LIMITED_BROADCAST_ADDRESS;
  if (write.mode == WRITE_MODE_DIRECTED) {
    destination = info->replyAddress;
    context->requestFlags = FLAG_DIRECTED;
  }
  BuildSetRequest(context.get());

  const IoResult request = SendRequestAlong(
      socket, *context,
      write.routes.empty() ? std::vector<DatagramRoute>{{destination, {}}} : write.routes);
  if (!request.Ok()) {
    CloseSocket(socket);
    SocketCleanup();
    return SocketFailure(request.error);
  }

  // One wait of WRITE_REPLY_WAIT_MS for the answer, then one of write.settleMs for more of
  // the target's answers: other datagrams are dropped without prolonging either.
  uint32_t waitStart = MillisecondClock();
  uint32_t wait = WRITE_REPLY_WAIT_MS;
  ConfigHeader decisive{};  // the header of the answer, or of the last datagram before it
  uint8_t datagram[RECEIVE_BUFFER_SIZE];
  for (;;) {
    const uint32_t waited = MillisecondClock() - waitStart;
    if (waited >= wait || WaitReadable(socket, wait - waited).count != 1) break;
    uint32_t source = 0;
    uint32_t arrival = 0;
    const IoResult received =
        ReceiveDatagramOn(socket, datagram, sizeof datagram, &source, &arrival);
    // A datagram from another network, or from another host, is nobody's answer here.
    const bool fromTarget = (write.answerInterface == 0 || arrival == write.answerInterface) &&
                            (write.answerSources.empty() ||
                             std::find(write.answerSources.begin(), write.answerSources.end(),
                                       source) != write.answerSources.end());
    if (fromTarget) {
      ParseReply(context.get(), source, datagram, received.count);
      const bool answer = !context->results.empty() &&
                          std::memcmp(context->reply.info.mac, info->mac, MAC_SIZE) == 0;
      const bool first = ending.result != 1;
      if (first) decisive = context->reply.header;
      if (answer) {
        const SettingsAnswer taken{source, context->reply.header.status,
                                   received.count > static_cast<long>(CONFIG_HEADER_SIZE),
                                   context->reply.info};
        if (!first) {
          ending.later.push_back(taken);
        } else {
          *info = taken.info;
          ending.result = 1;
          ending.status = taken.status;
          ending.carriedRecord = taken.carriedRecord;
          ending.source = source;
          if (write.settleMs == 0) break;
          waitStart = MillisecondClock();
          wait = write.settleMs;
        }
      }
    }
    // A datagram too long for the buffer was dropped like any other that is not the answer.
    if (!received.Ok() && !IsDatagramTooLong(received.error)) break;
  }
  if (ending.result != 1) ending.error = SET_ERR_NO_RESPONSE;
  // The printer answers a wrong password with its unchanged record and status 2.
  if (TargetRefusedPassword(decisive, context->request.info.mac)) {
    ending.result = -1;
    ending.error = SET_ERR_PASSWORD;
    ending.status = STATUS_PASSWORD_MISMATCH;
  }
  CloseSocket(socket);
  SocketCleanup();
  return ending;
}

// The classic entry points' outputs from the ending.
int Report(const SettingsWriteResult& ending, int* error, int* socketError) {
  *error = ending.error;
  *socketError = ending.socketError;
  return ending.result;
}

}  // namespace

SettingsWriteResult RunSettingsWrite(const SettingsWrite& write, PrinterInfo* info,
                                     const uint8_t password[PASSWORD_SIZE]) {
  if (write.mode != WRITE_MODE_BROADCAST && write.mode != WRITE_MODE_DIRECTED)
    return SocketFailure(SOCKET_ERR_INVALID_ARGUMENT);
  return RunWrite(write, info, password);
}

int WritePrinterSettings(int mode, PrinterInfo* info, const uint8_t password[PASSWORD_SIZE],
                         int* error, int* socketError) {
  SettingsWrite write;
  write.mode = mode;
  return Report(RunSettingsWrite(write, info, password), error, socketError);
}

int WritePrinterSettingsAlong(const std::vector<DatagramRoute>& routes, PrinterInfo* info,
                              const uint8_t password[PASSWORD_SIZE], int* error, int* socketError) {
  if (routes.empty()) return Report(SocketFailure(SOCKET_ERR_INVALID_ARGUMENT), error, socketError);
  SettingsWrite write;
  write.routes = routes;
  return Report(RunWrite(write, info, password), error, socketError);
}
