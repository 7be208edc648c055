// CBroadcastSocket: the main window's datagram socket of the text protocol, bound to UDP
// port 27700 with broadcast on. It broadcasts the window's requests to 255.255.255.255 out
// of every interface it is given (each datagram sent out of its interface) and hands each
// valid reply, with the interface it came in on, to its owner (CTextSocketOwner, the main
// window), which holds it in a std::unique_ptr and deletes it when it closes it. It owns its
// socket handle and reads it with the core's ReceiveDatagramOn when a read notifier fires
// (OnReceive); the toolkit's datagram socket cannot take over a ready-made handle on Windows
// (its receive calls an extension function it only looks up for sockets it creates itself).
// User-interface thread only.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/net_interfaces.h"
#include "common/socket_port.h"

constexpr int SEND_MODE_SEARCH = 0;
constexpr int SEND_MODE_SET = 1;

// What the socket asks of its owner.
class CTextSocketOwner {
 public:
  // True while a handler blocks: the replies then wait in the socket until it has returned.
  virtual bool HoldsTextReplies() const = 0;
  // A TXT_INFO reply that passed the socket's checks, as its text, and the index of the
  // interface it came in on (0 when the system does not say).
  virtual void OnTextInfo(const QString& reply, uint32_t interfaceIndex) = 0;
  // A TXT_SET_ACK that passed the socket's checks.
  virtual void OnTextSetAck() = 0;
  // A failed send: `format` holds "%1" for the socket error `error`.
  virtual void ReportSocketFailure(const char* format, int error) = 0;

 protected:
  ~CTextSocketOwner() = default;
};

class CBroadcastSocket : public QObject {
  Q_OBJECT

 public:
  // `owner` receives the replies and must outlive the socket.
  explicit CBroadcastSocket(CTextSocketOwner* owner);
  ~CBroadcastSocket() override;
  CBroadcastSocket(const CBroadcastSocket&) = delete;
  CBroadcastSocket& operator=(const CBroadcastSocket&) = delete;

  // Creates an IPv4 datagram socket bound to any local address and `port` without address
  // sharing (a second socket on the port fails to bind) and takes it over, with a receive
  // buffer that holds a burst of ANSWER_BURST replies (as much of it as the system grants)
  // and the arrival interface of each datagram reported, non-blocking, watched for
  // readable datagrams. Returns 0, or the socket error, with no socket held.
  [[nodiscard]] int Create(uint16_t port);
  // The socket handle, or INVALID_SOCKET_HANDLE once closed.
  SocketHandle Handle() const;
  // Closes the socket; the object stays, and every later send fails.
  void Close();

  // The ways out of every later send: one datagram along each route, in order (a plain
  // broadcast when none is given).
  void SetRoutes(std::vector<DatagramRoute> routes);
  // Makes `message` the pending text, none of it sent yet. `sendMode` is SEND_MODE_SEARCH
  // or SEND_MODE_SET; both go to the broadcast address.
  void SetPending(const QByteArray& message, int sendMode);
  // Sends the unsent part of the pending text to 255.255.255.255:27700 along every route.
  // A send that would block leaves the rest pending for that route; when no route took it
  // and one failed otherwise, the socket is closed and "Sever Socket failed to send: %1"
  // shown with the first socket error.
  void SendPending();

  // Reads the waiting datagrams, unless the owner holds them back (the notifier then rests
  // until the owner calls this again once it has returned): a valid reply (the
  // core's AcceptTextReply) goes to the owner by its code (TXT_INFO, TXT_SET_ACK);
  // everything else, an empty datagram included, is dropped and the socket stays open.
  void OnReceive();

 private:
  CTextSocketOwner* m_pOwner;
  SocketHandle m_hSocket = INVALID_SOCKET_HANDLE;
  std::unique_ptr<QSocketNotifier> m_pReadable;
  std::vector<uint8_t> m_receiveBuffer;
  int m_nSendMode = SEND_MODE_SEARCH;
  QByteArray m_strPending;
  int m_nToSend = 0;
  int m_nSent = 0;
  std::vector<DatagramRoute> m_routes{{LIMITED_BROADCAST_ADDRESS, NetInterface{}}};
};
