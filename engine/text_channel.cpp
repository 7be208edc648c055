#include "engine/text_channel.h"

#include "common/answer_room.h"
#include "textproto/text_message.h"

TextChannel::~TextChannel() { Close(); }

bool TextChannel::Open(uint16_t port, ChannelFailure* failure) {
  Close();
  const SocketHandle socket = CreateUdpSocket();
  ChannelSetup step = ChannelSetup::kCreate;
  int broadcast = 0;
  bool ready = socket != INVALID_SOCKET_HANDLE && BindAnyAddress(socket, port) &&
               SetNonBlocking(socket, true);
  if (ready) {
    step = ChannelSetup::kBroadcast;
    ready = EnableBroadcast(socket);
  }
  if (ready) {
    step = ChannelSetup::kReadBroadcast;
    ready = ReadBroadcastOption(socket, &broadcast) && broadcast != 0;
  }
  if (!ready) {
    *failure = {step, LastSocketError()};
    if (socket != INVALID_SOCKET_HANDLE) CloseSocket(socket);
    return false;
  }
  // Without it the replies count all the same, only without their interface.
  (void)EnableArrivalInterface(socket);
  // Replies wait in the socket while its user is busy: with thousands of printers that is
  // more than the system's default buffer holds.
  m_nAnswersHeld = ReserveAnswerRoom(socket, TEXT_MESSAGE_SIZE);
  m_socket = socket;
  m_buffer.resize(TEXT_RECEIVE_BUFFER_SIZE);
  return true;
}

void TextChannel::Close() {
  if (m_socket != INVALID_SOCKET_HANDLE) CloseSocket(m_socket);
  m_socket = INVALID_SOCKET_HANDLE;
  m_buffer = std::vector<uint8_t>();
}

bool TextChannel::DroppedDatagrams(uint32_t* dropped) const {
  return IsOpen() && ReadDroppedDatagrams(m_socket, dropped);
}

ChannelSend TextChannel::SendRequest(const std::string& request,
                                     const std::vector<DatagramRoute>& routes) {
  ChannelSend result;
  // One datagram out of each route; one that fails leaves the others served.
  for (const DatagramRoute& route : routes) {
    const IoResult sent =
        SendDatagramAlong(m_socket, reinterpret_cast<const uint8_t*>(request.data()),
                          request.size(), route, TEXT_PORT);
    if (sent.Ok()) {
      result.taken = true;
    } else if (IsWouldBlock(sent.error)) {
      result.wouldBlock = true;
    } else if (result.error == 0) {
      result.error = sent.error;
    }
  }
  return result;
}

TextReceived TextChannel::Receive(uint32_t timeoutMs, TextReply* reply) {
  if (!IsOpen()) return TextReceived::kFailed;
  return ReceiveTextReply(m_socket, timeoutMs, &m_buffer, reply);
}
