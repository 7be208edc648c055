/*
 * Helpers that drive the real main window offscreen and the namespace lab. They start the
 * simulator peer, send datagrams from the printer namespace, write test files, type into fields
 * key by key as a user does, and answer status dialogs. A Window shows and activates its dialog
 * when it is built. A StatusAnswerer polls the active modal widget every 20 ms for as long as it
 * lives.
 */
#include "tests/app/window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QtTest>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "common/byte_reader.h"
#include "common/socket_port.h"
#include "textproto/text_message.h"

namespace {

constexpr int STATUS_POLL_MS = 20;

}  // namespace

void ResetWindowTestState() {
  unsetenv("LC_ALL");
  unsetenv("LC_CTYPE");
  setenv("LANG", "en_US.UTF-8", 1);
}

std::unique_ptr<SimPeer> StartPeer(const std::vector<std::string>& args) {
  std::string why;
  bool noLab = false;
  auto peer = SimPeer::Launch(args, &why, &noLab);
  // A missing lab skips the test unless the lab is required; any other launch failure fails it.
  // Either way a null peer is returned, so callers return when they get null.
  if (!peer && noLab && !LabRequired()) {
    QTest::qSkip(why.c_str(), __FILE__, __LINE__);
  } else if (!peer) {
    QTest::qFail(why.c_str(), __FILE__, __LINE__);
  }
  return peer;
}

uint32_t ClientAddress() {
  uint32_t address = 0;
  (void)ParseIpv4(LAB_CLIENT_ADDRESS, &address);
  return address;
}

bool SendFromPrinter(const NetnsLab& lab, const std::string& datagram) {
  bool sent = false;
  // The send runs on a separate thread that is joined before returning, so whatever EnterPrinter
  // changes for its thread leaves the caller's thread untouched. Because of the join, `sent` can
  // be read safely afterwards.
  std::thread([&] {
    if (!lab.EnterPrinter()) return;
    const SocketHandle socket = CreateUdpSocket();
    sent = SendDatagram(socket, reinterpret_cast<const uint8_t*>(datagram.data()), datagram.size(),
                        ClientAddress(), TEXT_PORT)
               .count == static_cast<long>(datagram.size());
    CloseSocket(socket);
  }).join();
  return sent;
}

std::string InfoReply(const std::string& macDigits, const char* ip) {
  uint32_t address = 0;
  (void)ParseIpv4(ip, &address);
  return BuildTextInfo(
      TextSettings{macDigits, NetworkToHost32(address), 0xFFFFFF00u, 0xC6336401u, 9100, false},
      "2.05", 7);
}

bool UnplugPrinters(const NetnsLab& lab) {
  // The shell loop takes down every interface in the printers' namespace except lo. It exits 1 at
  // the first failure, so true means all of them went down.
  return lab.RunIn(lab.PrinterNamespace(),
                   "for d in /sys/class/net/*; do n=${d##*/}; "
                   "[ \"$n\" = lo ] || ip link set dev \"$n\" down || exit 1; done",
                   nullptr) == 0;
}

bool TextPortFree() {
  // The port counts as free when a fresh socket can bind it; the socket is closed at once.
  const SocketHandle socket = CreateUdpSocket();
  const bool bound = BindAnyAddress(socket, TEXT_PORT);
  CloseSocket(socket);
  return bound;
}

void WaitOutTheDuplicateAnswer() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

QString WriteTestFile(const QTemporaryDir& folder, const QString& name,
                      const QByteArray& contents) {
  const QString path = folder.filePath(name);
  // mkpath creates subfolders named in `name`, such as "bin/". An empty string means the folder,
  // the open or a short write failed.
  if (!QDir().mkpath(QFileInfo(path).path())) return QString();
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size()) return QString();
  return path;
}

Window::Window() {
  dialog.show();
  // Waiting for activation lets key events reach the window. A timeout is ignored.
  dialog.activateWindow();
  (void)QTest::qWaitForWindowActive(&dialog);
}

QLineEdit* Window::MacPart(int part) {
  // Part 3, for example, resolves to the name "1014_mac3".
  return Find<QLineEdit>(
      QByteArray("101" + QByteArray::number(part + 1) + "_mac" + QByteArray::number(part))
          .constData());
}

QStringList Window::Rows() {
  QStringList rows;
  const QAbstractItemModel* model = Results()->model();
  for (int i = 0; i < model->rowCount(); ++i) rows << model->index(i, 0).data().toString();
  return rows;
}

QString Window::Address(const char* name) {
  auto* field = Find<CIpAddressField>(name);
  QStringList parts;
  for (int part = 0; part < 4; ++part) parts << field->Part(part)->text();
  return parts.join(QLatin1Char('.'));
}

void Window::TypeAddress(const char* name, const QString& dotted) {
  auto* field = Find<CIpAddressField>(name);
  for (int part = 0; part < 4; ++part) {
    QLineEdit* edit = field->Part(part);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
  }
  // As a person types it: every key, the dots too, to the part that has the focus.
  field->SetFieldFocus(0);
  // toLatin1 turns any character outside Latin-1 into 0.
  for (const QChar c : dotted) QTest::keyClick(field->focusWidget(), c.toLatin1());
}

void Window::TypeText(const char* name, const QString& text) {
  auto* edit = Find<QLineEdit>(name);
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClicks(edit, text);
}

CProgressDlg* Window::VisibleStatus() {
  for (CProgressDlg* status : dialog.findChildren<CProgressDlg*>()) {
    if (status->isVisible()) return status;
  }
  return nullptr;
}

bool Window::FailClosing() {
  // Waits, with qWaitFor's default timeout, for at least one result row; without one it gives up.
  if (!QTest::qWaitFor([this] { return ResultCount() > 0; })) return false;
  ClickRow(0);
  TypeText("1021_port", QStringLiteral("80"));
  // The DHCP box reads the fields into the window, the typed port with them; the closing
  // path puts that port back and fails on it.
  for (int click = 0; click < 2; ++click) QTest::mouseClick(Find("1028_dhcp"), Qt::LeftButton);
  dialog.close();
  // True only if the window stayed open, kept its rows and left the text port bindable.
  return dialog.isVisible() && ResultCount() > 0 && TextPortFree();
}

void Window::Click(const char* name) { QTest::mouseClick(Button(name), Qt::LeftButton); }

void Window::ClickRow(int row) {
  const QModelIndex index = Results()->model()->index(row, 0);
  Results()->scrollTo(index);
  // Scrolling first puts the row inside the viewport, so the click at its visual centre lands on
  // it.
  QTest::mouseClick(Results()->viewport(), Qt::LeftButton, {},
                    Results()->visualRect(index).center());
}

void Window::TypeMac(const QString& part3, const QString& part4, const QString& part5) {
  QTest::mouseClick(Find<QCheckBox>("1057_search_by_mac"), Qt::LeftButton);
  const QString parts[] = {part3, part4, part5};
  for (int i = 0; i < 3; ++i) {
    MacPart(i + 3)->setFocus();
    QTest::keyClicks(MacPart(i + 3), parts[i]);
  }
}

StatusAnswerer::StatusAnswerer() {
  QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
  m_timer.start(STATUS_POLL_MS);
}

void StatusAnswerer::Poll() {
  auto* status = qobject_cast<CProgressDlg*>(QApplication::activeModalWidget());
  // Dialogs whose timer still runs are passed over, so only settled ones are recorded.
  if (status == nullptr || !status->isVisible() || status->TimerRunning()) return;
  const bool okShown = status->OkButton()->isVisible();
  m_outcomes.push_back({status->windowTitle(), status->StatusText(), okShown});
  // With OK visible, the dialog is dismissed through the button; without it, the dialog is closed
  // directly.
  if (okShown) {
    QTest::mouseClick(status->OkButton(), Qt::LeftButton);
  } else {
    status->close();
  }
}
