// CBroadcastSocket: the main window's text-protocol socket, the engine's TextChannel bound to
// UDP port 27700 with broadcast on, watched by a read notifier. It sends the window's
// requests out of the routes it is given and hands each valid reply, with the interface it
// came in on, to its owner (CTextSocketOwner, the main window), which holds it in a
// std::unique_ptr and deletes it when it closes it. The toolkit's datagram socket cannot take
// over a ready-made handle on Windows (its receive calls an extension function it only looks
// up for sockets it creates itself), so the channel reads its own handle. User-interface
// thread only.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/text_channel.h"

// What the socket asks of its owner.
class CTextSocketOwner {
 public:
  // True while a handler blocks: the replies then wait in the socket until it has returned.
  virtual bool HoldsTextReplies() const = 0;
  // A reply that passed the channel's checks (AcceptTextReply), whatever its code.
  virtual void OnTextReply(const TextReply& reply) = 0;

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

  // Opens the channel on `port` (TextChannel::Open) and watches it for readable datagrams.
  // False with *failure set, and no socket held, when a step fails.
  [[nodiscard]] bool Create(uint16_t port, ChannelFailure* failure);
  // The socket handle, or INVALID_SOCKET_HANDLE once closed.
  SocketHandle Handle() const { return m_channel.Handle(); }
  // Closes the socket; the object stays, and every later send fails.
  void Close();

  // A request that the engine built (a search, a settings write and its read-back), sent
  // once along every route. A request that no route takes and that did not merely find a
  // full queue closes the socket: the result is then the first socket error (for the caller
  // to report), else 0.
  [[nodiscard]] int SendRequest(const std::string& request,
                                const std::vector<DatagramRoute>& routes);

  // Reads the waiting datagrams, unless the owner holds them back (the notifier then rests
  // until the owner calls this again once it has returned): each valid reply goes to the
  // owner; everything else, an empty datagram included, is dropped and the socket stays open.
  void OnReceive();

 private:
  int Sent(const ChannelSend& sent);

  CTextSocketOwner* m_pOwner;
  TextChannel m_channel;
  std::unique_ptr<QSocketNotifier> m_pReadable;
};
