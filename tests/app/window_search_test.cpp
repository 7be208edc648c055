// The window finding printers on a real network: the real main window (offscreen) in the
// lab's client namespace, the simulator's configuration and text services in the printers'
// namespace. Every search here broadcasts inside the lab only.
#include <QAccessible>
#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/config_dlg.h"
#include "app/message_box.h"
#include "app/progress_dlg.h"
#include "common/byte_reader.h"
#include "common/checksum32.h"
#include "common/socket_port.h"
#include "controls/icon_resources.h"
#include "tests/app/window_fixture.h"
#include "textproto/text_message.h"

namespace {

// Configuration printers, answering in the order given (not sorted), one of them with the
// MAC of a text printer; text printers, one answering twice (listed once), two of them with
// replies the window must drop.
const std::vector<std::string> BOTH_FAMILIES = {
    "--printer",
    "mac=02:00:00:00:00:80",
    "--printer",
    "mac=02:00:00:00:00:7F",
    "--printer",
    "mac=02:00:00:00:00:02",
    "--printer",
    "mac=02:00:00:00:00:01,ip=198.51.100.10,mask=255.255.255.0,gateway=198.51.100.1,port=9300",
    "--printer",
    "mac=44:A8:C2:00:00:01,ip=198.51.100.31",
    "--text-printer",
    "mac=44A8C2000003,ip=198.51.100.23,mask=255.255.0.0,gateway=198.51.100.254,dhcp=on",
    "--text-printer",
    "mac=44A8C2000001,ip=198.51.100.21,port=9400,version=2.00",
    "--text-printer",
    "mac=44a8c2abcdef,ip=198.51.100.24,version=3.00,twice",
    "--text-printer",
    "mac=44A8C2000004,lower-case-digits",
    "--text-printer",
    "mac=44A8C2000005,short"};

// Rows are sorted by MAC, not in the 80, 7F, 02, 01 answer order. The configuration printer that
// carries a text printer's MAC is listed here too.
const QStringList BOTH_FAMILIES_CONFIG_ROWS = {"02:00:00:00:00:01", "02:00:00:00:00:02",
                                               "02:00:00:00:00:7F", "02:00:00:00:00:80",
                                               "44:A8:C2:00:00:01"};
// Rows keep arrival order and the lower-case MAC as it answered. The twice-answering printer
// appears once, and the lower-case-digits and short printers are absent.
const QStringList BOTH_FAMILIES_TEXT_ROWS = {"44:A8:C2:00:00:03", "44:A8:C2:00:00:01",
                                             "44:a8:c2:ab:cd:ef"};

constexpr int SETTLE_TIMEOUT_MS = 6000;  // the exchange's quiet time and the status dialog's

// QIcon has no content equality, so icons are rendered at 32 by 32 and compared as images.
QImage IconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

}  // namespace

// Each slot is a QtTest test, and init and cleanup run around every one of them.
class WindowSearchTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void searchListsConfigRowsSortedThenTextRowsInArrivalOrder();
  void searchPaintsWhileItWaitsAndDefersClosing();
  void selectionShowsEachFamily();
  void dhcpBoxSwitchesTheAddressFields();
  void nothingFoundDisablesTheSettings();
  void emptyResultClearsTheShownPrinter_data();
  void emptyResultClearsTheShownPrinter();
  void lateRepliesAddRowsAndShowRowZero();
  void emptyDatagramIsDroppedAndTheSocketStays();
  void textRepliesWithFieldsThatAreNotHexadecimalAreDropped();
  void closingPathsReleaseTheTextPort();
  void searchAfterAFailedCloseStartsFromAnEmptyList();
  void acknowledgementWithoutAWaitingSaveChangesNoRow();
  void secondWindowCannotBindButStillSearches();
  void threeHundredPrintersInOneBurstAreListedAndShownEach();
  void answersLostToAFloodAreSaidOnceTheSearchHasEnded();
  void macPartsMoveTheFocus();
  void readWithAShortPartAsksForTheAddress();
  void readBroadcastsTheAddressAndListsItsPrinter();
  void everyControlHasAName_data();
  void everyControlHasAName();

 private:
  // Every message box request is recorded here instead of being shown.
  std::vector<MessageRequest> m_messages;
};

// Each test starts with no recorded boxes. Tests needing more than recording install their own
// handler afterwards.
void WindowSearchTest::init() {
  m_messages.clear();
  SetMessageBoxHandler([this](const MessageRequest& request) { m_messages.push_back(request); });
  ResetWindowTestState();
}

void WindowSearchTest::cleanup() { SetMessageBoxHandler(nullptr); }

void WindowSearchTest::searchListsConfigRowsSortedThenTextRowsInArrivalOrder() {
  auto peer = StartPeer(BOTH_FAMILIES);
  if (!peer) return;
  Window window;
  window.Search();
  // The text replies came during the exchange but wait until the handler has returned.
  QCOMPARE(window.Rows(), BOTH_FAMILIES_CONFIG_ROWS);
  // QTRY waits for the text rows to be appended after the configuration rows.
  QTRY_COMPARE(window.Rows(), BOTH_FAMILIES_CONFIG_ROWS + BOTH_FAMILIES_TEXT_ROWS);
  QCOMPARE(window.CurrentResult(), 0);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.10"));
  // The list is unchanged once the status dialog is gone, so the second answer of the
  // twice-answering printer added nothing.
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
  QCOMPARE(window.Rows(), BOTH_FAMILIES_CONFIG_ROWS + BOTH_FAMILIES_TEXT_ROWS);  // no repeat
  QVERIFY(m_messages.empty());

  // A second search starts from an empty list and lists the same again.
  window.Search();
  QCOMPARE(window.Rows(), BOTH_FAMILIES_CONFIG_ROWS);
  QTRY_COMPARE(window.Rows(), BOTH_FAMILIES_CONFIG_ROWS + BOTH_FAMILIES_TEXT_ROWS);
}

// Shows that the window keeps painting and handling events while Search blocks, and that a close
// during the search waits until the search ends.
void WindowSearchTest::searchPaintsWhileItWaitsAndDefersClosing() {
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01"});
  if (!peer) return;
  Window window;
  int paints = 0;
  // Counts Paint events on the Search button. Returning false lets every paint go through.
  struct PaintCounter : QObject {
    int* count;
    explicit PaintCounter(int* c) : count(c) {}
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) ++*count;
      return false;
    }
  } counter(&paints);
  CHoverButton* search = window.Button("1003_search");
  search->installEventFilter(&counter);
  // State captured from inside the timer, while Search has not yet returned.
  struct During {
    bool searching = false;
    bool statusShown = false;
    QString statusText;
    bool busyIcon = false;
    int paintsBefore = -1;
    int paintsAfter = -1;
    bool windowOpenAfterClose = false;
  } during;
  // This 400 ms timer fires while Search is still running, which shows events are processed during
  // the exchange.
  QTimer::singleShot(400, &window.dialog, [&] {
    // No rows yet means the configuration exchange has not finished.
    during.searching = window.ResultCount() == 0;
    CProgressDlg* status = window.VisibleStatus();
    during.statusShown = status != nullptr;
    if (status != nullptr) during.statusText = status->StatusText();
    // During the search the button shows the busy icon, compared pixel by pixel.
    during.busyIcon = IconImage(search->Icon(CHoverButton::ICON_IN)) ==
                      IconImage(LoadIconResource(IDI_SEARCH_BUSY));
    during.paintsBefore = paints;
    // Asks for a repaint. paintsAfter, read at 1000 ms, must then exceed paintsBefore.
    search->update();
    window.dialog.close();  // the close box, while the handler blocks
    // Right after close the window is still visible.
    during.windowOpenAfterClose = window.dialog.isVisible();
  });
  QTimer::singleShot(1000, &window.dialog, [&] { during.paintsAfter = paints; });
  window.Search();

  QVERIFY(during.searching);
  QVERIFY(during.statusShown);
  QCOMPARE(during.statusText, QStringLiteral("Now searching printers..."));
  QVERIFY(during.busyIcon);
  QVERIFY2(during.paintsAfter > during.paintsBefore, "the window painted during the exchange");
  QVERIFY(during.windowOpenAfterClose);
  // After the search the button's icon is the normal search icon again.
  QCOMPARE(IconImage(search->Icon(CHoverButton::ICON_IN)), IconImage(LoadIconResource(IDI_SEARCH)));
  QCOMPARE(window.Rows(), QStringList{"02:00:00:00:00:01"});
  // The close asked for during the search takes effect once the handler has returned.
  QTRY_VERIFY(!window.dialog.isVisible());
  // The deferred close ends the dialog as Accepted and frees the text port.
  QCOMPARE(window.dialog.result(), int(QDialog::Accepted));
  QVERIFY(TextPortFree());
}

void WindowSearchTest::selectionShowsEachFamily() {
  auto peer = StartPeer(BOTH_FAMILIES);
  if (!peer) return;
  Window window;
  window.Search();
  // 5 configuration rows plus 3 text rows.
  QTRY_COMPARE(window.ResultCount(), 8);
  struct Row {
    const char* name;
    int row;
    const char* ip;
    const char* mask;
    const char* gateway;
    const char* port;
    bool firmwareGroup;  // the F/W Update group and the version are shown
    const char* firmwareIp;
    bool dhcpShown;
    bool dhcpChecked;
    const char* version;  // as the (possibly hidden) version edit holds it
    bool addressesEnabled;
    bool testPrintEnabled;
    bool byMacEnabled;
  } rows[] = {
      {"config row", 0, "198.51.100.10", "255.255.255.0", "198.51.100.1", "9300", false, "", false,
       false, "", true, true, false},
      {"text row, DHCP on, 2.05", 5, "198.51.100.23", "255.255.0.0", "198.51.100.254", "9100", true,
       "198.51.100.23", true, true, " 2.05", false, false, true},
      {"text row, 2.00: no DHCP box", 6, "198.51.100.21", "255.255.255.0", "198.51.100.1", "9400",
       true, "198.51.100.21", false, false, " 2.00", true, true, true},
      {"text row, 3.00: no DHCP box", 7, "198.51.100.24", "255.255.255.0", "198.51.100.1", "9100",
       true, "198.51.100.24", false, false, " 3.00", true, true, true},
      {"config row after text rows", 4, "198.51.100.31", "255.255.255.0", "198.51.100.1", "9100",
       false, "198.51.100.24", false, false, " 3.00", true, true, false},
  };
  // The rows are clicked in table order. The last configuration row follows the 3.00 text row and
  // expects the hidden version edit to still read " 3.00", and its hidden firmware address is not
  // checked.
  for (const Row& row : rows) {
    window.ClickRow(row.row);
    QCOMPARE(window.CurrentResult(), row.row);
    const QByteArray name(row.name);
    // Failure texts name the row and the control, for example "config row 1023_ip".
    const auto where = [&](const char* control) { return name + " " + control; };
    QVERIFY2(window.Address("1023_ip") == QLatin1String(row.ip), name);
    QVERIFY2(window.Address("1024_mask") == QLatin1String(row.mask), name);
    QVERIFY2(window.Address("1025_gateway") == QLatin1String(row.gateway), name);
    QVERIFY2(window.Find<QLineEdit>("1021_port")->text() == QLatin1String(row.port), name);
    for (const char* control :
         {"1048_firmware_group", "1044_firmware_ip", "1049_firmware_ip_label", "1041_open_firmware",
          "1051_firmware_file_label", "1038_firmware_file", "1039_firmware_update",
          "1052_version_label", "1046_version"}) {
      QVERIFY2(window.Find(control)->isVisible() == row.firmwareGroup, where(control).constData());
    }
    // The firmware address is compared only where the group is shown.
    if (row.firmwareGroup) {
      QVERIFY2(window.Address("1044_firmware_ip") == QLatin1String(row.firmwareIp), name);
    }
    auto* dhcp = window.Find<QCheckBox>("1028_dhcp");
    QVERIFY2(dhcp->isVisible() == row.dhcpShown, name);
    QVERIFY2(dhcp->isChecked() == row.dhcpChecked, name);
    QVERIFY2(window.Find<QLineEdit>("1046_version")->text() == QLatin1String(row.version), name);
    for (const char* control : {"1029_ip_label", "1030_mask_label", "1031_gateway_label", "1023_ip",
                                "1024_mask", "1025_gateway"}) {
      QVERIFY2(window.Find(control)->isEnabled() == row.addressesEnabled,
               where(control).constData());
    }
    QVERIFY2(window.Button("1027_test_print")->isEnabled() == row.testPrintEnabled, name);
    QVERIFY2(window.Find("1057_search_by_mac")->isEnabled() == row.byMacEnabled, name);
    QVERIFY2(!window.Button("1047_read")->isEnabled(), name);  // no search by MAC chosen
    // Port, Save and firmware Open are enabled for every selected row.
    for (const char* control : {"1021_port", "1026_save", "1041_open_firmware"}) {
      QVERIFY2(window.Find(control)->isEnabled(), where(control).constData());
    }
  }
  // The keyboard selects as the mouse does.
  window.Results()->setFocus();
  QTest::keyClick(window.Results(), Qt::Key_Down);
  QCOMPARE(window.CurrentResult(), 5);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.23"));
}

// For a text printer with DHCP on, each click on the box disables or enables all six address
// controls together.
void WindowSearchTest::dhcpBoxSwitchesTheAddressFields() {
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000003,dhcp=on"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 1);
  auto* dhcp = window.Find<QCheckBox>("1028_dhcp");
  // Counts how many of the six address controls are enabled. The expected counts are only 0 or 6.
  const auto addressesEnabled = [&] {
    int enabled = 0;
    for (const char* control : {"1029_ip_label", "1030_mask_label", "1031_gateway_label", "1023_ip",
                                "1024_mask", "1025_gateway"}) {
      enabled += window.Find(control)->isEnabled() ? 1 : 0;
    }
    return enabled;
  };
  QVERIFY(dhcp->isChecked());
  QCOMPARE(addressesEnabled(), 0);
  QTest::mouseClick(dhcp, Qt::LeftButton);
  QVERIFY(!dhcp->isChecked());
  QCOMPARE(addressesEnabled(), 6);
  QTest::mouseClick(dhcp, Qt::LeftButton);
  QCOMPARE(addressesEnabled(), 0);
  QVERIFY(!window.Button("1027_test_print")->isEnabled());  // the box switches only the addresses
}

void WindowSearchTest::nothingFoundDisablesTheSettings() {
  auto peer = StartPeer({"--silent"});
  if (!peer) return;
  Window window;
  window.Search();
  // No wait is needed: with nothing answering, the configuration search is over when Search
  // returns.
  QCOMPARE(window.ResultCount(), 0);
  QCOMPARE(window.CurrentResult(), -1);
  for (const char* control : {"1026_save", "1027_test_print", "1041_open_firmware", "1023_ip",
                              "1024_mask", "1025_gateway", "1021_port", "1044_firmware_ip"}) {
    QVERIFY2(!window.Find(control)->isEnabled(), control);
  }
  // The status dialog stays up. Its text changes to the firewall hint within the settle time, and
  // its OK button is shown.
  CProgressDlg* status = window.VisibleStatus();
  QVERIFY(status != nullptr);
  QTRY_COMPARE_WITH_TIMEOUT(
      status->StatusText(),
      QStringLiteral("Cannot search the ethernet printer.\nPlease check the firewall..."),
      SETTLE_TIMEOUT_MS);
  QVERIFY(status->OkButton()->isVisible());
}

void WindowSearchTest::emptyResultClearsTheShownPrinter_data() {
  QTest::addColumn<bool>("read");
  QTest::newRow("Search") << false;
  QTest::newRow("Read") << true;
}

// Whether the empty result comes from Search or from Read, the fields shown before are reset to
// "..." and the action buttons are disabled.
void WindowSearchTest::emptyResultClearsTheShownPrinter() {
  QFETCH(bool, read);
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10", "--text-printer",
                         "mac=44A8C2000001,ip=198.51.100.21"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 2);
  // Selects the text printer, so a printer other than row 0 is shown before the empty result.
  window.ClickRow(1);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.21"));
  QVERIFY(UnplugPrinters(peer->Lab()));
  if (read) {
    // In the Read row the three typed MAC parts select the printer to read, and Read is clicked
    // instead of Search.
    window.TypeMac(QStringLiteral("00"), QStringLiteral("00"), QStringLiteral("01"));
    window.Click("1047_read");
  } else {
    window.Search();
  }
  QCOMPARE(window.ResultCount(), 0);
  for (const char* field : {"1023_ip", "1024_mask", "1025_gateway", "1044_firmware_ip"}) {
    QVERIFY2(window.Address(field) == QStringLiteral("..."), field);
  }
  QVERIFY(!window.Button("1026_save")->isEnabled());
  QVERIFY(!window.Button("1027_test_print")->isEnabled());
  QTest::qWait(300);  // nothing answers, and nothing shows a printer again
  QCOMPARE(window.ResultCount(), 0);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("..."));
}

// A reply long after the search still adds a row. It also puts the selection back on row 0, and
// malformed replies are dropped.
void WindowSearchTest::lateRepliesAddRowsAndShowRowZero() {
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10", "--text-printer",
                         "mac=44A8C2000001,ip=198.51.100.21"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 2);
  // Waits for the status dialog to close, so the reply below really comes after the search.
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
  window.ClickRow(1);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.21"));

  // A reply long after the search still adds a row, and row 0 is shown again.
  QVERIFY(SendFromPrinter(peer->Lab(), InfoReply("44A8C2000009", "198.51.100.29")));
  QTRY_COMPARE(window.ResultCount(), 3);
  QCOMPARE(window.Rows().last(), QStringLiteral("44:A8:C2:00:00:09"));
  // The new row makes row 0 current again, replacing the row 1 the user had clicked.
  QCOMPARE(window.CurrentResult(), 0);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.10"));
  window.ClickRow(2);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.29"));

  // A message followed by NUL bytes counts; a text that runs on past its 128 characters, or
  // one with a NUL inside them that holds no whole message, is dropped.
  const std::string longer = InfoReply("44A8C200000A", "198.51.100.32") + std::string(72, 'x');
  const std::string padded = InfoReply("44A8C200000C", "198.51.100.30") + std::string(72, '\0');
  std::string holed = InfoReply("44A8C200000B", "198.51.100.31");
  // A NUL inside the text. The checksum is then computed again over the body and written as 8 hex
  // digits over the first 8 bytes, so the length stays the same and the checksum still passes.
  holed[100] = '\0';
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X",
                Checksum32(reinterpret_cast<const uint8_t*>(holed.data()) + TEXT_BODY_OFFSET,
                           TEXT_BODY_SIZE));
  holed.replace(0, 8, digits);
  // The holed reply passes this check, so the window must drop it for a reason other than the
  // checksum.
  QVERIFY(IsValidTextReply(reinterpret_cast<const uint8_t*>(holed.data()), holed.size()));
  // The order is holed, then longer, then padded. The padded reply is sent last, so once it is
  // listed the other two must already have been read.
  QVERIFY(SendFromPrinter(peer->Lab(), holed));
  QVERIFY(SendFromPrinter(peer->Lab(), longer));
  QVERIFY(SendFromPrinter(peer->Lab(), padded));  // read after the others
  QTRY_COMPARE(window.Rows().last(), QStringLiteral("44:A8:C2:00:00:0C"));
  // Four rows means neither the holed nor the longer reply added one.
  QCOMPARE(window.ResultCount(), 4);
  window.ClickRow(3);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.30"));
}

void WindowSearchTest::textRepliesWithFieldsThatAreNotHexadecimalAreDropped() {
  // The core's reading of replies, as the CLI reads them: only the first printer is listed.
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000001,ip=198.51.100.21",
                         "--text-printer", "mac=44A8C2000002,ip-chars=ZZ6433GG", "--text-printer",
                         "mac=44A8C2000003,port-chars=-1zz", "--text-printer",
                         "mac=44A8C2000004,nul-at=100", "--text-printer",
                         "mac=44A8C2000006,mac-chars==1+2+3+4+5+6", "--text-printer",
                         "mac=44A8C2000005,ip=198.51.100.25"});
  if (!peer) return;
  Window window;
  window.Search();
  // The replies with non-hexadecimal fields or a NUL are not listed; only 01 and 05 are.
  QTRY_COMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:01", "44:A8:C2:00:00:05"}));
  // The wait gives any late reply time to add a row before the list is compared again.
  QTest::qWait(300);
  QCOMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:01", "44:A8:C2:00:00:05"}));
}

void WindowSearchTest::emptyDatagramIsDroppedAndTheSocketStays() {
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000001"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 1);
  // An empty datagram from any host is a datagram, not a closed connection.
  QVERIFY(SendFromPrinter(peer->Lab(), std::string()));
  // A valid reply sent after the empty one is still listed, so the socket kept reading.
  QVERIFY(SendFromPrinter(peer->Lab(), InfoReply("44A8C2000009", "198.51.100.29")));
  QTRY_COMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:01", "44:A8:C2:00:00:09"}));
  // The text port is still bound after the empty datagram.
  QVERIFY(!TextPortFree());
  QVERIFY(m_messages.empty());
}

// Three ways of ending a search: CloseBroadcastSocket, closing the window, and destroying it. Each
// one must free the text port.
void WindowSearchTest::closingPathsReleaseTheTextPort() {
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000001"});
  if (!peer) return;
  {
    Window window;  // CloseBroadcastSocket empties the list
    window.Search();
    QTRY_COMPARE(window.ResultCount(), 1);
    // This empties the list as well as freeing the port.
    window.dialog.CloseBroadcastSocket();
    QVERIFY(TextPortFree());
    QCOMPARE(window.ResultCount(), 0);
  }
  {
    Window window;  // closing the window keeps the result list
    window.Search();
    QTRY_COMPARE(window.ResultCount(), 1);
    // The port is freed, the rows stay, and the dialog ends as Accepted.
    window.dialog.close();
    QVERIFY(TextPortFree());
    QCOMPARE(window.ResultCount(), 1);
    QCOMPARE(window.dialog.result(), int(QDialog::Accepted));
    QVERIFY(!window.dialog.isVisible());
  }
  {
    Window window;  // destroying the window closes the socket
    window.Search();
    // The port is held right after Search. The destructor at the end of this block frees it.
    QVERIFY(!TextPortFree());
  }
  QVERIFY(TextPortFree());
}

void WindowSearchTest::searchAfterAFailedCloseStartsFromAnEmptyList() {
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000001"});
  if (!peer) return;
  Window window;
  window.Search();
  // FailClosing shows at least one box and leaves the listed row in place.
  QVERIFY(window.FailClosing());
  QVERIFY(!m_messages.empty());
  QCOMPARE(window.Rows(), QStringList{"44:A8:C2:00:00:01"});

  window.Search();
  QTRY_COMPARE(window.ResultCount(), 1);
  // The wait gives a second copy of the row, if any, time to show before the list is compared.
  QTest::qWait(200);
  QCOMPARE(window.Rows(), QStringList{"44:A8:C2:00:00:01"});  // the earlier search's row is gone
}

void WindowSearchTest::acknowledgementWithoutAWaitingSaveChangesNoRow() {
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01", "--text-printer", "mac=44A8C2000001",
                         "--text-printer", "mac=44A8C2000002"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 3);
  const QStringList rows = window.Rows();
  // Runs once with a configuration row selected and once with a text row selected.
  for (const int selected : {0, 1}) {  // a configuration row, then a text row
    window.ClickRow(selected);
    // An acknowledgement names no printer; without a save that waits it answers nothing.
    QVERIFY(SendFromPrinter(peer->Lab(), BuildTextSetAck("44A8C2000001", 3)));
    // Waits so any effect of the acknowledgement would be visible before the list and selection
    // are compared.
    QTest::qWait(300);
    QCOMPARE(window.Rows(), rows);
    QCOMPARE(window.CurrentResult(), selected);
  }
}

// A second window cannot bind the text port that the first one holds. It says so once, then still
// lists the configuration printer.
void WindowSearchTest::secondWindowCannotBindButStillSearches() {
  auto peer =
      StartPeer({"--printer", "mac=02:00:00:00:00:01", "--text-printer", "mac=44A8C2000001"});
  if (!peer) return;
  Window first;
  first.Search();
  QTRY_COMPARE(first.ResultCount(), 2);
  Window second;
  bool configSearchStillAhead = false;
  // Records whether the second window had listed nothing yet when its box appeared, to show the
  // bind failure is reported before the configuration search runs.
  SetMessageBoxHandler([&](const MessageRequest& request) {
    m_messages.push_back(request);
    configSearchStillAhead = second.ResultCount() == 0;
  });
  second.Search();
  QCOMPARE(int(m_messages.size()), 1);
  QCOMPARE(m_messages[0].text,
           QStringLiteral("Fail to create UDP socket: %1! Close and restart app.").arg(EADDRINUSE));
  QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
  QVERIFY(configSearchStillAhead);
  QCOMPARE(second.Rows(), QStringList{"02:00:00:00:00:01"});
  QTest::qWait(300);
  // Without a bound text port the second window never lists the text printer, even after a wait.
  QCOMPARE(second.ResultCount(), 1);
}

void WindowSearchTest::threeHundredPrintersInOneBurstAreListedAndShownEach() {
  // 300 of each family answer as one burst; the text replies wait in the socket while the
  // configuration search blocks the handler, more of them than the system's default
  // receive buffer holds.
  constexpr int PRINTERS = 300;
  // 300 configuration printers and 299 made-up text printers plus one named text printer give 600
  // rows in all.
  auto peer = StartPeer({"--printers", std::to_string(PRINTERS), "--text-printers",
                         std::to_string(PRINTERS - 1), "--text-printer",
                         "mac=44A8C2000002,ip=198.51.100.202"});
  if (!peer) return;
  Window window;
  window.Search();
  // All configuration rows are there by the time Search returns.
  QCOMPARE(window.ResultCount(), PRINTERS);
  QTRY_COMPARE(window.ResultCount(), 2 * PRINTERS);
  const QStringList rows = window.Rows();
  // Each row is strictly greater than the one before, so the configuration rows are sorted with no
  // duplicates.
  for (int i = 1; i < PRINTERS; ++i) QVERIFY2(rows[i - 1] < rows[i], qPrintable(rows[i]));
  QCOMPARE(rows[PRINTERS - 1], QStringLiteral("02:00:00:00:01:2C"));
  // Every row shows its own printer: printer n answers from 198.51.100.(10 + n % 200).
  window.ClickRow(PRINTERS - 1);
  // The last configuration row is printer 300: 300 % 200 is 100, plus 10 gives 198.51.100.110.
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.110"));
  // The named text printer must come after all configuration rows, and its own address must be
  // shown when it is clicked.
  const int textRow = rows.indexOf(QStringLiteral("44:A8:C2:00:00:02"));
  QVERIFY(textRow >= PRINTERS);
  window.ClickRow(textRow);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.202"));
  QVERIFY(window.Find("1048_firmware_group")->isVisible());
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
}

void WindowSearchTest::answersLostToAFloodAreSaidOnceTheSearchHasEnded() {
  // 70,000 made-up printers of each family: more than one search lists of a family.
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01", "--flood", "70000"});
  if (!peer) return;
  Window window;
  window.Search();
  // The named printer is listed among the flood.
  QVERIFY(window.Rows().contains(QStringLiteral("02:00:00:00:00:01")));
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, 30000);
  // Exactly one box appears, and only after the search has ended.
  QTRY_COMPARE(m_messages.size(), size_t{1});
  const QString said = m_messages.front().text;
  QVERIFY2(said.contains(QLatin1String(" answers were lost: ")), qPrintable(said));
  // The message's first word is the number of lost answers, which must be positive.
  QVERIFY2(said.section(QLatin1Char(' '), 0, 0).toLong() > 0, qPrintable(said));
  QVERIFY2(said.contains(QLatin1String("The list is not complete")), qPrintable(said));
}

// Needs no peer: it checks only the MAC fields and button states.
void WindowSearchTest::macPartsMoveTheFocus() {
  Window window;
  auto* byMac = window.Find<QCheckBox>("1057_search_by_mac");
  QLineEdit* parts[6];
  for (int i = 0; i < 6; ++i) parts[i] = window.MacPart(i);
  // Ticking search-by-MAC disables Search and enables Read. Only parts 3 to 5 can be typed into.
  QTest::mouseClick(byMac, Qt::LeftButton);
  QVERIFY(byMac->isChecked());
  QVERIFY(!window.Button("1003_search")->isEnabled());
  QVERIFY(window.Button("1047_read")->isEnabled());
  for (int i = 0; i < 6; ++i) QCOMPARE(parts[i]->isEnabled(), i >= 3);

  parts[3]->setFocus();
  // "a" is entered as upper case "A", and "z" is rejected.
  QTest::keyClicks(parts[3], QStringLiteral("az"));  // z is no hexadecimal digit
  QCOMPARE(parts[3]->text(), QStringLiteral("A"));
  QTRY_VERIFY(parts[3]->hasFocus());  // one character moves nothing
  QTest::keyClicks(parts[3], QStringLiteral("b"));
  QCOMPARE(parts[3]->text(), QStringLiteral("AB"));
  // A second character fills the part and moves the focus on.
  QTRY_VERIFY(parts[4]->hasFocus());
  QTest::keyClicks(parts[4], QStringLiteral("34"));
  QTRY_VERIFY(parts[5]->hasFocus());
  QTest::keyClicks(parts[5], QStringLiteral("56"));
  // Search takes no focus while it is disabled: Read, the button that now searches, does.
  QTRY_VERIFY(window.Button("1047_read")->hasFocus());
  parts[5]->setFocus();
  // The first Backspace removes "6" and the focus stays. The second leaves part 5 empty and moves
  // the focus back to part 4.
  QTest::keyClick(parts[5], Qt::Key_End);
  QTest::keyClick(parts[5], Qt::Key_Backspace);
  QTRY_VERIFY(parts[5]->hasFocus());
  QTest::keyClick(parts[5], Qt::Key_Backspace);
  QTRY_VERIFY(parts[4]->hasFocus());
  window.dialog.UpdateData(false);  // the stored parts back in their fields
  QCOMPARE(parts[3]->text(), QStringLiteral("AB"));
  QCOMPARE(parts[5]->text(), QString());

  // Unticking reverses everything: Search is enabled, Read is disabled, and all six parts are
  // disabled.
  QTest::mouseClick(byMac, Qt::LeftButton);
  QVERIFY(window.Button("1003_search")->isEnabled());
  QVERIFY(!window.Button("1047_read")->isEnabled());
  for (int i = 0; i < 6; ++i) QVERIFY(!parts[i]->isEnabled());
}

void WindowSearchTest::readWithAShortPartAsksForTheAddress() {
  auto peer = StartPeer({"--text-printer", "mac=44A8C2123405"});
  if (!peer) return;
  {
    Window window;
    // The last part holds one character, so the MAC is incomplete.
    window.TypeMac(QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("5"));
    QTest::mouseClick(window.Button("1047_read"), Qt::LeftButton);
    QCOMPARE(int(m_messages.size()), 1);
    QCOMPARE(m_messages[0].text, QStringLiteral("Please input MAC address"));
    QCOMPARE(m_messages[0].caption, QStringLiteral("ERROR"));
    QCOMPARE(m_messages[0].icon, QMessageBox::NoIcon);
    QCOMPARE(window.ResultCount(), 0);
    // A refused read shows no status dialog and sends nothing.
    QVERIFY(window.VisibleStatus() == nullptr);
    QVERIFY(TextPortFree());  // nothing was sent
  }
  // An earlier search's row goes all the same: the list shows no printer the read did not find.
  m_messages.clear();
  Window window;
  window.Search();
  // The text printer's peer also starts two configuration printers, which gives 3 rows.
  QTRY_COMPARE(window.ResultCount(), 3);  // the simulator's two configuration printers too
  QTRY_VERIFY(window.VisibleStatus() == nullptr);
  window.ClickRow(2);  // the text printer's row, which offers the search by MAC address
  window.TypeMac(QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("5"));
  QTest::mouseClick(window.Button("1047_read"), Qt::LeftButton);
  QCOMPARE(int(m_messages.size()), 1);
  QCOMPARE(m_messages[0].text, QStringLiteral("Please input MAC address"));
  // The list is emptied even though the read was refused.
  QCOMPARE(window.ResultCount(), 0);
  QVERIFY(!window.Button("1026_save")->isEnabled());
}

void WindowSearchTest::readBroadcastsTheAddressAndListsItsPrinter() {
  auto peer = StartPeer({});  // no text service: the test plays the printer itself
  if (!peer) return;
  std::string request;
  std::promise<bool> bound;
  // Plays the printer in its namespace. It binds the text port, waits up to 5 s for one datagram,
  // keeps its bytes, and replies with an info reply to the client.
  std::thread printer([&] {
    const SocketHandle socket =
        peer->Lab().EnterPrinter() ? CreateUdpSocket() : INVALID_SOCKET_HANDLE;
    const bool listening = socket != INVALID_SOCKET_HANDLE && BindAnyAddress(socket, TEXT_PORT);
    // The window waits for this value before sending, so the request cannot go out before the
    // printer side listens.
    bound.set_value(listening);
    // Anything but one readable socket means the wait timed out or failed, so the thread closes
    // and ends without replying.
    if (!listening || WaitReadable(socket, 5000).count != 1) {
      CloseSocket(socket);
      return;
    }
    uint8_t datagram[1500];
    const long got = ReceiveDatagram(socket, datagram, sizeof datagram, nullptr, nullptr).count;
    if (got > 0) request.assign(reinterpret_cast<const char*>(datagram), static_cast<size_t>(got));
    const std::string reply = InfoReply("44A8C2123456", "198.51.100.56");
    (void)SendDatagram(socket, reinterpret_cast<const uint8_t*>(reply.data()), reply.size(),
                       ClientAddress(), TEXT_PORT);
    CloseSocket(socket);
  });
  // get blocks until the thread reports its bind. On failure the thread is joined before QFAIL,
  // since destroying a joinable std::thread calls std::terminate.
  if (!bound.get_future().get()) {
    printer.join();
    QFAIL("the printer side cannot listen on the text port");
  }
  Window window;
  window.TypeMac(QStringLiteral("12"), QStringLiteral("34"), QStringLiteral("56"));
  QTest::mouseClick(window.Button("1047_read"), Qt::LeftButton);
  // The status dialog is up as soon as Read is clicked.
  QVERIFY(window.VisibleStatus() != nullptr);
  // The thread ends once it has replied, or after its 5 s wait.
  printer.join();
  QCOMPARE(request.size(), TEXT_MESSAGE_SIZE);
  QVERIFY(IsValidTextRequest(reinterpret_cast<const uint8_t*>(request.data()), request.size()));
  // The 14 body characters end with the typed 123456 after the 44A8C2 prefix that the window
  // supplies.
  QCOMPARE(QByteArray::fromStdString(request.substr(TEXT_BODY_OFFSET, 14)),
           QByteArray("0144A8C2123456"));
  QTRY_COMPARE(window.Rows(), QStringList{"44:A8:C2:12:34:56"});
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.56"));
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
  QVERIFY(m_messages.empty());
}

// Each locale's texts must give every control an accessible name.
void WindowSearchTest::everyControlHasAName_data() {
  QTest::addColumn<QString>("locale");
  QTest::newRow("English") << "en_US.UTF-8";
  QTest::newRow("Korean") << "ko_KR.UTF-8";
}

void WindowSearchTest::everyControlHasAName() {
  QFETCH(QString, locale);
  setenv("LANG", locale.toUtf8().constData(), 1);
  Window window;
  for (QWidget* control : window.dialog.findChildren<QWidget*>()) {
    // Hidden controls and controls that take no focus are skipped.
    if (control->isHidden() || control->focusPolicy() == Qt::NoFocus) continue;
    // Children of a scroll area, such as its viewport, are skipped.
    if (qobject_cast<QAbstractScrollArea*>(control->parentWidget()) != nullptr) continue;
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    QVERIFY2(accessible != nullptr, qPrintable(control->objectName()));
    // A failure names the control and its parent.
    QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(),
             qPrintable(control->objectName() + " in " + control->parentWidget()->objectName()));
  }
}

// QTEST_MAIN creates the application object and runs every slot of the class in order.
QTEST_MAIN(WindowSearchTest)
#include "window_search_test.moc"
