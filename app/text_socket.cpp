#include "app/text_socket.h"

#include <QSignalBlocker>
#include <new>
#include <string>
#include <utility>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/status_words.h"
#include "app/texts.h"
#include "common/answer_room.h"
#include "common/clock.h"
#include "textproto/text_message.h"

namespace {

// The receive buffer that holds a burst of ANSWER_BURST replies, as the system counts it.
constexpr int TEXT_ANSWER_ROOM =
    static_cast<int>(ANSWER_BURST * (TEXT_MESSAGE_SIZE + DATAGRAM_BOOKKEEPING));

// The longest IPv4 datagram payload: every datagram is read whole, so none is cut to look
// like a reply.
constexpr size_t LARGEST_DATAGRAM = 65507;

}  // namespace

CBroadcastSocket::CBroadcastSocket(CTextSocketOwner* owner)
    : m_pOwner(owner), m_receiveBuffer(LARGEST_DATAGRAM) {}

CBroadcastSocket::~CBroadcastSocket() { Close(); }

IoResult CBroadcastSocket::Create(uint16_t port) {
  const SocketHandle socket = CreateUdpSocket();
  if (socket == INVALID_SOCKET_HANDLE) return IoResult::Failed(LastSocketError());
  if (!BindAnyAddress(socket, port) || !SetNonBlocking(socket, true)) {
    const int error = LastSocketError();
    CloseSocket(socket);
    return IoResult::Failed(error);
  }
  // Without it the replies are listed all the same, only without their interface.
  (void)EnableArrivalInterface(socket);
  // Replies wait in the socket while a handler blocks: with hundreds of printers that is
  // more than the system's default buffer holds. Where the system cuts the request to its
  // cap (net.core.rmem_max on Linux), the core asks beyond it where the process may; a
  // smaller buffer still serves.
  (void)RequestReceiveBuffer(socket, TEXT_ANSWER_ROOM);
  m_hSocket = socket;
  m_pReadable =
      std::make_unique<QSocketNotifier>(static_cast<qintptr>(socket), QSocketNotifier::Read);
  connect(m_pReadable.get(), &QSocketNotifier::activated, this, &CBroadcastSocket::OnReceive);
  return IoResult::Done(0);
}

SocketHandle CBroadcastSocket::Handle() const { return m_hSocket; }

void CBroadcastSocket::Close() {
  m_pReadable.reset();  // the notifier goes before its socket
  if (m_hSocket != INVALID_SOCKET_HANDLE) CloseSocket(m_hSocket);
  m_hSocket = INVALID_SOCKET_HANDLE;
}

void CBroadcastSocket::SetPending(const QByteArray& message, int sendMode) {
  m_strPending = message;
  m_nToSend = static_cast<int>(message.size());
  m_nSent = 0;
  m_nSendMode = sendMode;
}

void CBroadcastSocket::SetRoutes(std::vector<DatagramRoute> routes) {
  m_routes = std::move(routes);
  if (m_routes.empty()) m_routes.push_back({LIMITED_BROADCAST_ADDRESS, NetInterface{}});
}

void CBroadcastSocket::SendPending() {
  if (m_nSent >= m_nToSend) return;
  const auto* unsent = reinterpret_cast<const uint8_t*>(m_strPending.constData()) + m_nSent;
  const size_t length = static_cast<size_t>(m_nToSend - m_nSent);
  bool taken = false;
  bool wouldBlock = false;
  int failure = 0;
  // One datagram out of each interface; one interface that fails leaves the others served.
  for (const DatagramRoute& route : m_routes) {
    const IoResult sent = SendDatagramAlong(Handle(), unsent, length, route, TEXT_PORT);
    if (sent.Ok()) {
      taken = true;
    } else if (IsWouldBlock(sent.error)) {
      wouldBlock = true;
    } else if (failure == 0) {
      failure = sent.error;
    }
  }
  if (taken) {
    m_nToSend = m_nSent = 0;
    m_strPending.clear();
    return;
  }
  if (wouldBlock) return;  // the text stays pending until the next request
  Close();
  m_pOwner->ReportSocketFailure(TEXT_SOCKET_SEND_FAILED.english, failure);
}

void CBroadcastSocket::OnReceive() {
  if (!m_pReadable) return;  // closed
  // While a handler blocks, replies wait in the socket, and the notifier rests so that it
  // does not fire again and again for them; the handler reads them once it has returned.
  const bool held = m_pOwner->HoldsTextReplies();
  m_pReadable->setEnabled(!held);
  if (held) return;
  while (m_hSocket != INVALID_SOCKET_HANDLE) {
    uint32_t arrival = 0;
    const IoResult received = ReceiveDatagramOn(m_hSocket, m_receiveBuffer.data(),
                                                m_receiveBuffer.size(), nullptr, &arrival);
    if (IsDatagramTooLong(received.error)) continue;  // no reply is that long
    if (!received.Ok()) return;  // none waits (the socket does not block); errors are ignored
    // The core's reading of a reply: the text up to its first NUL, checked whole. An empty
    // datagram is a datagram like any other that is no reply.
    const size_t length =
        AcceptTextReply(m_receiveBuffer.data(), static_cast<size_t>(received.count));
    if (length == 0) continue;
    const QByteArray text(reinterpret_cast<const char*>(m_receiveBuffer.data()),
                          static_cast<int>(length));
    const std::string code = TextMessageCode(text.toStdString());
    if (code == TXT_INFO) {
      m_pOwner->OnTextInfo(QString::fromLatin1(text), arrival);
    } else if (code == TXT_SET_ACK) {
      m_pOwner->OnTextSetAck();
    }
  }
}

void CConfigDlg::BroadcastTextSearch() {
  if (m_pSocket) CloseBroadcastSocket();
  const unsigned seed = MillisecondClock();
  std::string request;
  if (m_bSearchByMac != 0) {
    std::string digits;  // the first two characters of each part
    for (const QString& part : m_strMac) digits += part.left(2).toLatin1().toStdString();
    request = BuildTextSearchMac(digits, seed);
  } else {
    request = BuildTextSearch(seed);
  }

  std::unique_ptr<CBroadcastSocket> socket(new (std::nothrow) CBroadcastSocket(this));
  if (!socket) {
    ShowMessageBox(this, QString::fromLatin1(TEXT_SOCKET_ALLOCATE_FAILED.english),
                   QMessageBox::Warning);
    return;
  }
  const char* failure = nullptr;
  const IoResult created = socket->Create(TEXT_PORT);
  int error = created.error;
  int broadcast = 0;
  if (!created.Ok()) {
    failure = TEXT_SOCKET_CREATE_FAILED.english;
  } else if (!EnableBroadcast(socket->Handle())) {
    failure = TEXT_SET_BROADCAST_FAILED.english;
    error = LastSocketError();
  } else if (!ReadBroadcastOption(socket->Handle(), &broadcast) || broadcast == 0) {
    failure = TEXT_GET_BROADCAST_FAILED.english;
    error = LastSocketError();
  }
  if (failure != nullptr) {
    socket.reset();  // the port is free again before the message shows
    ReportSocketFailure(failure, error);
    return;
  }
  m_pSocket = std::move(socket);
  m_pSocket->SetRoutes(m_scope.Routes());
  m_pSocket->SetPending(QByteArray(request.data(), static_cast<int>(request.size())),
                        SEND_MODE_SEARCH);
  m_pSocket->SendPending();
}

void CConfigDlg::ReportSocketFailure(const char* format, int error) {
  ShowMessageBox(this, QString::fromLatin1(format).arg(error), QMessageBox::Warning);
}

void CConfigDlg::OnTextInfo(const QString& reply, uint32_t interfaceIndex) {
  // Each printer is listed once, by its first reply, however often and on however many
  // interfaces it answers.
  const QByteArray text = reply.toLatin1();  // a whole message: at least 128 characters
  if (!m_textMacs.File(MacTextKey(text.constData() + TXT_POS_MAC),
                       static_cast<size_t>(m_listReplies->count()))) {
    return;
  }
  m_strSelEntry = reply;
  m_listReplies->addItem(reply);
  AddTextRow(interfaceIndex);
  UpdateData(false);
}

void CConfigDlg::OnTextSetAck() {
  g_bSaveDone = 1;
  // The acknowledgement names no printer. It belongs to the selected row only when that row
  // shows the printer whose edited reply waits; otherwise no row changes.
  const int row = m_listResults->currentRow();
  if (row < 0 || static_cast<size_t>(row) >= m_rowMap.size() || m_rowMap[row].kind != ROW_TEXT) {
    return;
  }
  const int stored = m_rowMap[row].index;
  const uint32_t interfaceIndex = m_rowMap[row].interfaceIndex;
  const std::string savedMac = DecodeTextInfo(m_strEntryText.toLatin1().toStdString()).macText;
  const std::string rowMac =
      DecodeTextInfo(m_listReplies->item(stored)->text().toLatin1().toStdString()).macText;
  if (savedMac.empty() || savedMac != rowMac) return;
  if (!RemoveTextRowEntry(&m_rowMap, static_cast<size_t>(row))) return;

  delete m_listReplies->takeItem(stored);
  {
    const QSignalBlocker blocker(m_listResults);
    delete m_listResults->takeItem(row);
  }
  --g_nAsyncRows;
  m_strSelEntry = m_strEntryText;
  m_listReplies->addItem(m_strSelEntry);
  AddTextRow(interfaceIndex);
  UpdateData(false);
}
