// The window's text socket on this machine's loopback: the replies that reach it go to its
// owner with the interface they came in on, and whatever is no reply is dropped. Nothing
// leaves the machine.
#include "app/text_socket.h"

#include <QtTest>
#include <string>
#include <vector>

#include "common/net_interfaces.h"
#include "common/socket_port.h"
#include "textproto/text_message.h"

namespace {

constexpr uint32_t LOOPBACK_ADDRESS = 0x0100007F;  // 127.0.0.1 in network byte order

class RecordingOwner : public CTextSocketOwner {
 public:
  bool HoldsTextReplies() const override { return false; }
  void OnTextReply(const TextReply& reply) override { replies.push_back(reply); }

  std::vector<TextReply> replies;
};

}  // namespace

class TextSocketTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void repliesReachTheOwnerWithTheirInterface();
};

void TextSocketTest::initTestCase() {
  int error = 0;
  QVERIFY(SocketStartup(1, 1, &error));
}

void TextSocketTest::cleanupTestCase() { SocketCleanup(); }

void TextSocketTest::repliesReachTheOwnerWithTheirInterface() {
  RecordingOwner owner;
  CBroadcastSocket socket(&owner);
  ChannelFailure failure{};
  QVERIFY(socket.Create(0, &failure));  // a port the system picks
  const uint16_t port = LocalPort(socket.Handle());
  QVERIFY(port != 0);

  const std::string info = BuildTextInfo(
      TextSettings{"44A8C2000031", 0xC6336414, 0xFFFFFF00, 0xC6336401, 9100, true}, "2.05", 7);
  const std::string ack = BuildTextSetAck("44A8C2000031", 8);
  const std::string noReply(TEXT_MESSAGE_SIZE, 'x');
  const SocketHandle sender = CreateUdpSocket();
  QVERIFY(sender != INVALID_SOCKET_HANDLE);
  for (const std::string* datagram : {&noReply, &info, &ack}) {
    QCOMPARE(SendDatagram(sender, reinterpret_cast<const uint8_t*>(datagram->data()),
                          datagram->size(), LOOPBACK_ADDRESS, port)
                 .count,
             static_cast<long>(datagram->size()));
  }
  CloseSocket(sender);

  QTRY_COMPARE(owner.replies.size(), size_t{2});  // the datagram that is no reply is dropped
  QCOMPARE(owner.replies[0].message, info);
  QCOMPARE(owner.replies[1].message, ack);
  QVERIFY(owner.replies[0].interfaceIndex != 0);  // the loopback interface's index
  QCOMPARE(owner.replies[0].sourceAddress, LOOPBACK_ADDRESS);

  socket.Close();
  QCOMPARE(socket.Handle(), INVALID_SOCKET_HANDLE);
}

QTEST_MAIN(TextSocketTest)
#include "text_socket_test.moc"
