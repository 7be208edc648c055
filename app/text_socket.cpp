#include "app/text_socket.h"

namespace {

constexpr int RECEIVE_BATCH = 64;  // datagrams read in one notification at most

}  // namespace

CBroadcastSocket::CBroadcastSocket(CTextSocketOwner* owner) : m_pOwner(owner) {}

CBroadcastSocket::~CBroadcastSocket() { Close(); }

bool CBroadcastSocket::Create(uint16_t port, ChannelFailure* failure) {
  if (!m_channel.Open(port, failure)) return false;
  m_pReadable = std::make_unique<QSocketNotifier>(static_cast<qintptr>(m_channel.Handle()),
                                                  QSocketNotifier::Read);
  connect(m_pReadable.get(), &QSocketNotifier::activated, this, &CBroadcastSocket::OnReceive);
  return true;
}

void CBroadcastSocket::Close() {
  m_pReadable.reset();  // the notifier goes before its socket
  m_channel.Close();
}

int CBroadcastSocket::SendRequest(const std::string& request,
                                  const std::vector<DatagramRoute>& routes) {
  return Sent(m_channel.SendRequest(request, routes));
}

int CBroadcastSocket::Sent(const ChannelSend& sent) {
  // A full queue drops the request, as a datagram socket does; the next request goes out.
  if (sent.taken || sent.wouldBlock) return 0;
  Close();
  return sent.error;
}

void CBroadcastSocket::OnReceive() {
  if (!m_pReadable) return;  // closed
  // While a handler blocks, replies wait in the socket, and the notifier rests so that it
  // does not fire again and again for them; the handler reads them once it has returned.
  const bool held = m_pOwner->HoldsTextReplies();
  m_pReadable->setEnabled(!held);
  if (held) return;
  // A batch at a time: the window paints between batches however fast datagrams come, and
  // the notifier fires again for those that wait.
  for (int read = 0; read < RECEIVE_BATCH; ++read) {
    TextReply reply;
    const TextReceived received = m_channel.Receive(0, &reply);
    if (received == TextReceived::kNothing || received == TextReceived::kFailed) return;
    if (received == TextReceived::kReply) m_pOwner->OnTextReply(reply);
    // The owner may have closed the socket meanwhile.
    if (!m_channel.IsOpen()) return;
  }
}
