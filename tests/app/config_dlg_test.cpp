// The main window on the offscreen platform: its state after initialisation in both
// languages, the data exchange's validation, the keyboard filter and the closing paths.
#include "app/config_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>
#include <vector>

#include "app/dialog_units.h"
#include "app/message_box.h"
#include "common/code_page.h"
#include "controls/icon_resources.h"
#include "tests/app/test_language.h"

// Tests CConfigDlg on its own: its controls' text, enabled and hidden state in each language,
// their rectangles in dialog units, the Tab order, the port check on closing, the MAC part length
// check, the keys it swallows, closing the broadcast socket without a search, and the about box.
// Each test builds its own dialog. init routes every message box the dialog raises into m_messages
// instead of showing it, so no box blocks a test, and each test can count and read what the dialog
// said. cleanup removes that route.
class ConfigDlgTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void initialStateFollowsTheLanguage_data();
  void initialStateFollowsTheLanguage();
  void hiddenSerialListsAreFilledAndSelected();
  void controlsSitAtTheirPlacesInDialogUnits();
  void tabOrderFollowsTheDialog();
  void closingValidatesThePort_data();
  void closingValidatesThePort();
  void longMacPartFailsTheSave();
  void enterAndEscapeDoNothing();
  void closeBroadcastSocketWithoutASocketChangesNothing();
  void aboutItemOpensTheAboutBox();

 private:
  // Every message request the dialog raised during the current test, in order; init empties it so
  // each test's counts start at zero.
  std::vector<MessageRequest> m_messages;
};

namespace {

// Returns the text a user sees for the widget kinds the tables check, tried in order.
// QAbstractButton covers both push buttons and check boxes. Any other widget, such as a list or
// combo box, yields an empty string, which is why the rows for lists expect "".
QString TextOf(QWidget* widget) {
  if (auto* button = qobject_cast<QAbstractButton*>(widget)) return button->text();
  if (auto* group = qobject_cast<QGroupBox*>(widget)) return group->title();
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit->text();
  if (auto* label = qobject_cast<QLabel*>(widget)) return label->text();
  return QString();
}

// Icons are compared by rendering each at 32x32 into an image, so two icons match when they draw
// the same pixels even if they are different QIcon objects.
QImage IconImage(const QIcon& icon) { return icon.pixmap(32, 32).toImage(); }

}  // namespace

// The list is cleared before the handler is installed, so nothing from an earlier test is counted.
void ConfigDlgTest::init() {
  m_messages.clear();
  SetMessageBoxHandler([this](const MessageRequest& request) { m_messages.push_back(request); });
  // Runs before each test, so every test starts from the same language state whatever an earlier
  // UseLanguage call chose.
  ResetLanguage();
}

// Without this, a message raised after the test ends would still go to this object's list and be
// counted in the next test.
void ConfigDlgTest::cleanup() { SetMessageBoxHandler(nullptr); }

void ConfigDlgTest::initialStateFollowsTheLanguage_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<bool>("korean");
  QTest::newRow("English") << "en_US.UTF-8" << false;
  QTest::newRow("Korean") << "ko_KR.UTF-8" << true;
  // The Chinese row expects the English texts: every language but Korean falls back to English.
  QTest::newRow("Chinese is English") << "zh_CN.UTF-8" << false;
}

void ConfigDlgTest::initialStateFollowsTheLanguage() {
  QFETCH(QString, locale);
  QFETCH(bool, korean);
  // UseLanguage fails when the process cannot switch to that language; the row is skipped then
  // instead of failing.
  if (!UseLanguage(locale.toUtf8().constData())) QSKIP("This process runs in another language.");
  CConfigDlg dialog;
  struct Row {
    const char* name;
    const char* english;
    const char* korean;  // nullptr: the same text in both languages
    bool enabled;
    bool hidden;
  };
  // One row per control: its object name, its expected text, and whether it starts enabled and
  // hidden. For example, in the Korean row "1005_exit" must read "프로그램 종료"; in the English and
  // Chinese rows it must read "Exit".
  const Row rows[] = {
      {"1003_search", "Search", "프린터 검색", true, false},
      {"1017_results", "", nullptr, true, false},
      {"1023_ip", "", nullptr, false, false},
      {"1024_mask", "", nullptr, false, false},
      {"1025_gateway", "", nullptr, false, false},
      {"1021_port", "9100", nullptr, false, false},
      {"1044_firmware_ip", "", nullptr, false, false},
      {"1026_save", "Save", "저장하기", false, false},
      {"1005_exit", "Exit", "프로그램 종료", true, false},
      {"1011_mac0", "44", nullptr, false, false},
      {"1012_mac1", "A8", nullptr, false, false},
      {"1013_mac2", "C2", nullptr, false, false},
      {"1016_mac5", "", nullptr, false, false},
      {"1054_info_group", "Ethernet printer's Information", "프린터 설정 정보", true, false},
      {"1029_ip_label", "IP Address : ", nullptr, true, false},
      {"none_port_label", "Port : ", nullptr, true, false},
      {"1028_dhcp", "DHCP Setting(Use DHCP)", "자동으로 IP 주소 받기(DHCP)", true, true},
      {"1032_replies", "", nullptr, true, true},
      {"1033_baud", "", nullptr, false, true},
      {"none_baud_label", "Baud rate:", nullptr, false, true},
      {"1048_firmware_group", "F/W Update", "펌웨어 업데이트", true, false},
      {"1038_firmware_file", "", nullptr, true, false},
      {"1039_firmware_update", "Firmware Update", "펌웨어 업데이트", false, false},
      {"1040_trace", "", nullptr, false, true},
      {"1041_open_firmware", "Open Firmware", "펌웨어 파일 열기", false, false},
      {"1051_firmware_file_label", "Update File Name : ", "펌웨어 파일 이름 : ", true, false},
      {"1052_version_label", "F/W Version :", nullptr, true, false},
      {"1046_version", "", nullptr, false, false},
      {"1047_read", "Read", "읽어 오기", false, false},
      {"1055_search_group", "Searching printers", "프린터 검색 기능", true, false},
      {"1057_search_by_mac", "Search using MAC Address", "MAC 주소를 사용하여 프린터 검색", true,
       false},
      {"1027_test_print", "Test print", "테스트 인쇄", false, false},
  };
  for (const Row& row : rows) {
    auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(row.name));
    // The control's name is the failure message, so a failing row names its control.
    QVERIFY2(widget != nullptr, row.name);
    // The Korean text is used only when the row runs in Korean and the control has one. Otherwise
    // the English text applies, which is also the only text for fields such as "1021_port".
    const char* expected = korean && row.korean != nullptr ? row.korean : row.english;
    QVERIFY2(TextOf(widget) == QString::fromUtf8(expected), row.name);
    QVERIFY2(widget->isEnabled() == row.enabled, row.name);
    QVERIFY2(widget->isHidden() == row.hidden, row.name);
  }
  // The whole title is compared, version number included, in the row's language.
  QCOMPARE(dialog.windowTitle(),
           korean ? QStringLiteral("탈보테크 TCP/IP 설정 유틸리티 2.10")
                  : QStringLiteral("TALVO TECH Ethernet(TCP/IP) Configuration Utility 2.10"));
  // The test-print button's hover-in icon must be the one for the row's language.
  auto* testPrint = dialog.findChild<CHoverButton*>(QStringLiteral("1027_test_print"));
  QCOMPARE(IconImage(testPrint->Icon(CHoverButton::ICON_IN)),
           IconImage(LoadIconResource(korean ? IDI_TEST_PRINT_KOREAN : IDI_TEST_PRINT)));
  QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("1028_dhcp"))->isChecked());
  QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("1021_port"))->text(),
           QStringLiteral("9100"));
  QCOMPARE(IconImage(dialog.windowIcon()), IconImage(LoadIconResource(IDR_MAINFRAME)));
}

// The serial-port combo boxes are hidden, but each must still hold its full list and start on its
// default entry. The last check pins the order: "9" is the second data-bits entry, after the
// default "8".
void ConfigDlgTest::hiddenSerialListsAreFilledAndSelected() {
  CConfigDlg dialog;
  struct Row {
    const char* name;
    int count;
    QString selected;
  } rows[] = {{"1033_baud", 9, "115200"},
              {"1034_data_bits", 2, "8"},
              {"1035_parity", 3, "None"},
              {"1036_stop_bits", 2, "1"},
              {"1037_flow", 2, "RTS/CTS"}};
  for (const Row& row : rows) {
    auto* combo = dialog.findChild<QComboBox*>(QString::fromLatin1(row.name));
    QVERIFY2(combo != nullptr, row.name);
    QCOMPARE(combo->count(), row.count);
    QCOMPARE(combo->currentText(), row.selected);
  }
  QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("1034_data_bits"))->itemText(1),
           QStringLiteral("9"));
}

void ConfigDlgTest::controlsSitAtTheirPlacesInDialogUnits() {
  CConfigDlg dialog;
  // DialogUnits converts dialog units to pixels from the dialog's own font, so the expected
  // rectangles follow whichever font the platform gives.
  const DialogUnits units(dialog.font());
  QCOMPARE(dialog.size(), units.ToPixels(0, 0, 327, 219).size());
  // Each control's rectangle in the dialog, in dialog units: x, y, width, height.
  const struct Row {
    const char* name;
    int x, y, width, height;
  } rows[] = {
      {"1003_search", 223, 16, 92, 22},
      {"1017_results", 8, 90, 77, 94},
      {"1023_ip", 96, 84, 100, 11},
      {"1024_mask", 96, 109, 100, 11},
      {"1025_gateway", 96, 135, 100, 11},
      {"1021_port", 121, 150, 40, 12},
      {"1044_firmware_ip", 241, 79, 76, 11},
      {"1026_save", 8, 188, 78, 19},
      {"1005_exit", 221, 188, 97, 19},
      {"1011_mac0", 14, 20, 14, 13},
      {"1016_mac5", 89, 20, 14, 13},
      {"1054_info_group", 3, 61, 208, 151},
      {"1029_ip_label", 96, 74, 46, 8},
      {"1030_mask_label", 96, 99, 62, 8},
      {"1031_gateway_label", 96, 124, 37, 8},
      {"none_port_label", 96, 151, 20, 8},
      {"1028_dhcp", 88, 170, 116, 10},
      {"1032_replies", 222, 172, 72, 12},
      {"1033_baud", 67, 132, 48, 12},
      {"1037_flow", 67, 196, 48, 12},
      {"none_baud_label", 10, 136, 50, 8},
      {"none_flow_label", 10, 200, 50, 8},
      {"1048_firmware_group", 215, 61, 108, 117},
      {"1038_firmware_file", 217, 133, 100, 12},
      {"1039_firmware_update", 220, 150, 98, 19},
      {"1040_trace", 211, 185, 103, 12},
      {"1041_open_firmware", 219, 100, 99, 19},
      {"1049_firmware_ip_label", 220, 80, 17, 8},
      {"1051_firmware_file_label", 220, 122, 96, 8},
      {"1052_version_label", 9, 75, 49, 8},
      {"1046_version", 61, 74, 24, 12},
      {"1047_read", 126, 16, 90, 22},
      {"1055_search_group", 3, 6, 320, 50},
      {"1057_search_by_mac", 14, 41, 142, 8},
      {"none_plain_group", 210, 178, 113, 34},
      {"1027_test_print", 102, 188, 95, 19},
  };
  for (const Row& row : rows) {
    auto* widget = dialog.findChild<QWidget*>(QString::fromLatin1(row.name));
    QVERIFY2(widget != nullptr, row.name);
    // mapTo the dialog gives the widget's corner relative to the dialog even when it sits inside a
    // group box. The table's coordinates are therefore the dialog's, not the parent's.
    const QRect placed(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
    QVERIFY2(placed == units.ToPixels(row.x, row.y, row.width, row.height), row.name);
  }
}

void ConfigDlgTest::tabOrderFollowsTheDialog() {
  CConfigDlg dialog;
  // The controls that Tab reaches from Search, which has the focus when the window opens,
  // until it comes back to Search: hidden and disabled ones too, in the order it reaches
  // them; an address field's four parts by the field's name.
  auto* search = dialog.findChild<QWidget*>(QStringLiteral("1003_search"));
  // The walk starts at Search and records it first, so the loop ends when the chain comes back to
  // it.
  QStringList order = {search->objectName()};
  for (QWidget* widget = search->nextInFocusChain(); widget != search;
       widget = widget->nextInFocusChain()) {
    // Widgets that take no Tab focus, such as labels and group boxes, are skipped. Disabled and
    // hidden widgets still count, because nextInFocusChain does not skip them.
    if ((widget->focusPolicy() & Qt::TabFocus) == 0) continue;
    const auto* field = qobject_cast<CIpAddressField*>(widget->parentWidget());
    const QString name = field != nullptr ? field->objectName() : widget->objectName();
    // Consecutive entries with the same name collapse into one. For example, the four parts of
    // "1023_ip" add one "1023_ip" entry. order is never empty here, because it starts with Search.
    if (order.isEmpty() || order.last() != name) order << name;
  }
  const QStringList expected = {"1003_search",      "1017_results",       "1023_ip",
                                "1024_mask",        "1025_gateway",       "1021_port",
                                "1044_firmware_ip", "1026_save",          "1005_exit",
                                "1011_mac0",        "1012_mac1",          "1013_mac2",
                                "1014_mac3",        "1015_mac4",          "1016_mac5",
                                "1028_dhcp",        "1032_replies",       "1033_baud",
                                "1034_data_bits",   "1035_parity",        "1036_stop_bits",
                                "1037_flow",        "1038_firmware_file", "1039_firmware_update",
                                "1040_trace",       "1041_open_firmware", "1046_version",
                                "1047_read",        "1057_search_by_mac", "1027_test_print"};
  QCOMPARE(order, expected);
  // Each address field's parts follow one another.
  auto* address = dialog.findChild<CIpAddressField*>(QStringLiteral("1023_ip"));
  // Parts 0 to 2 are each checked against the part after them, so all four parts of the IP field
  // are reached one after another, in order.
  for (int part = 0; part < 3; ++part) {
    QWidget* next = address->Part(part)->nextInFocusChain();
    while ((next->focusPolicy() & Qt::TabFocus) == 0) next = next->nextInFocusChain();
    QCOMPARE(next, static_cast<QWidget*>(address->Part(part + 1)));
  }
}

void ConfigDlgTest::closingValidatesThePort_data() {
  QTest::addColumn<QString>("port");
  // Numbers outside 1024 to 50000, such as 70000 or 0, get the range message. Empty, negative or
  // non-numeric text gets the positive-integer message.
  QTest::addColumn<QString>("message");  // empty: accepted and the window closes
  // In the window's language (a Korean process under wine runs these cases in Korean).
  const bool korean = SystemCodePage() == CODE_PAGE_KOREAN;
  const QString range = korean ? QStringLiteral("1024와(과) 50000 사이의 정수를 입력하십시오.")
                               : QStringLiteral("Please enter an integer between 1024 and 50000.");
  const QString positive = korean ? QStringLiteral("양의 정수를 입력하십시오.")
                                  : QStringLiteral("Please enter a positive integer.");
  QTest::newRow("70000") << "70000" << range;
  QTest::newRow("0") << "0" << range;
  QTest::newRow("empty") << "" << positive;
  QTest::newRow("-5") << "-5" << positive;
  QTest::newRow("12ab") << "12ab" << positive;
  // The range ends themselves are accepted. Blanks around a number are dropped, so " 50000 " is
  // stored as "50000".
  QTest::newRow("1024") << "1024" << QString();
  QTest::newRow("50000 with blanks") << " 50000 " << QString();
}

void ConfigDlgTest::closingValidatesThePort() {
  QFETCH(QString, port);
  QFETCH(QString, message);
  CConfigDlg dialog;
  // The window must be shown so that its visibility and the port field's focus can be checked
  // after the click.
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1021_port"));
  // The port field starts disabled, as initialStateFollowsTheLanguage expects, so it is enabled
  // here to be able to take text.
  edit->setEnabled(true);
  edit->setText(port);
  // Clicking Exit runs the port check before the window closes.
  QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1005_exit")), Qt::LeftButton);
  if (message.isEmpty()) {
    QVERIFY(m_messages.empty());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    // UpdateData(false) writes the stored values back into the fields. An accepted " 50000 " comes
    // back as "50000".
    dialog.UpdateData(false);  // the value the close stored, back in its field
    QCOMPARE(edit->text(), port.trimmed());
    return;
  }
  // A rejected value raises exactly one warning, and the window stays open.
  QCOMPARE(int(m_messages.size()), 1);
  QCOMPARE(m_messages[0].text, message);
  QCOMPARE(m_messages[0].icon, QMessageBox::Warning);
  QVERIFY(dialog.isVisible());
  // Focus returns to the field through queued events, so the check retries until it arrives. The
  // whole rejected text is then selected.
  QTRY_VERIFY(edit->hasFocus());
  QCOMPARE(edit->selectedText(), port);
  dialog.UpdateData(false);  // the stored value is still the one before
  // A rejected close leaves the stored port at its initial 9100.
  QCOMPARE(edit->text(), QStringLiteral("9100"));
}

void ConfigDlgTest::longMacPartFailsTheSave() {
  CConfigDlg dialog;
  auto* part = dialog.findChild<QLineEdit*>(QStringLiteral("1014_mac3"));
  part->setText(QStringLiteral("ABC"));  // typing stops at two; text set otherwise does not
  // UpdateData(true) reports the failed save by returning false, and raises one message naming the
  // two-character limit.
  QVERIFY(!dialog.UpdateData(true));
  QCOMPARE(int(m_messages.size()), 1);
  QCOMPARE(m_messages[0].text, SystemCodePage() == CODE_PAGE_KOREAN
                                   ? QStringLiteral("2 이하의 문자를 입력하십시오.")
                                   : QStringLiteral("Please enter no more than 2 characters."));
  dialog.UpdateData(false);           // the stored values back in their fields
  QCOMPARE(part->text(), QString());  // the save stopped at the failing control
  // The part before the failing one still holds its initial "C2".
  QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("1013_mac2"))->text(), QStringLiteral("C2"));
}

void ConfigDlgTest::enterAndEscapeDoNothing() {
  CConfigDlg dialog;
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  auto* search = dialog.findChild<QPushButton*>(QStringLiteral("1003_search"));
  // Only counted here: a search must never broadcast from this machine's own network.
  QObject::disconnect(search, &QPushButton::clicked, nullptr, nullptr);
  // The spy counts clicks only from here on, so the count starts at zero.
  QSignalSpy clicked(search, &QPushButton::clicked);
  search->setFocus();
  // Return and Enter on Search, Return in the firmware file field, and Escape on the window must
  // neither click Search nor close the window, and must raise no message.
  QTest::keyClick(search, Qt::Key_Return);
  QTest::keyClick(search, Qt::Key_Enter);
  QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("1038_firmware_file")),
                  Qt::Key_Return);
  QTest::keyClick(&dialog, Qt::Key_Escape);
  QCOMPARE(clicked.count(), 0);
  QVERIFY(dialog.isVisible());
  QVERIFY(m_messages.empty());
  QTest::keyClick(search, Qt::Key_Space);  // other keys still work
  QCOMPARE(clicked.count(), 1);
}

void ConfigDlgTest::closeBroadcastSocketWithoutASocketChangesNothing() {
  CConfigDlg dialog;
  // The result list shows the table of found printers, which only a search fills: it stays
  // empty. The hidden store of replies keeps what it holds.
  auto* results = dialog.findChild<QListView*>(QStringLiteral("1017_results"));
  auto* replies = dialog.findChild<QListWidget*>(QStringLiteral("1032_replies"));
  replies->addItem(QStringLiteral("reply"));
  // Called on a dialog that never searched, so there is no socket to close.
  dialog.CloseBroadcastSocket();
  // The results list is still empty and the reply store keeps its one added item.
  QCOMPARE(results->model()->rowCount(), 0);
  QCOMPARE(replies->count(), 1);
}

void ConfigDlgTest::aboutItemOpensTheAboutBox() {
  // This test runs only in the Korean process; the action's text and the box's texts are still
  // expected in English there.
  if (!UseLanguage("ko_KR.UTF-8")) QSKIP("This process runs in another language.");
  CConfigDlg dialog;
  auto* about = dialog.findChild<QAction*>(QStringLiteral("about_action"));
  QVERIFY(about != nullptr);
  QCOMPARE(about->text(), QStringLiteral("Netvora information(&A)..."));
  // Answers the box once it is open. If it never opens, the trigger returns at once and the
  // test fails below; if it opens but will not close by its OK button, it is closed, so
  // that the trigger cannot block the test for ever.
  QString title;
  QString version;
  bool closedByOk = false;
  // trigger runs the about box modally and does not return while the box is open. The timer polls
  // every 20 ms from inside that wait, looking for the box.
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    QWidget* box = QApplication::activeModalWidget();
    // Nothing modal is open yet, so the timer keeps polling.
    if (box == nullptr) return;
    // The timer stops on the first box it finds, so the box is answered only once.
    answer.stop();
    title = box->windowTitle();
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("about_version"))) {
      version = label->text();
    }
    if (auto* ok = box->findChild<QPushButton*>(QStringLiteral("1_ok"))) {
      QTest::mouseClick(ok, Qt::LeftButton);
    }
    // The box counts as closed by OK only if the click hid it. Otherwise it is closed directly, so
    // that trigger returns.
    closedByOk = !box->isVisible();
    if (!closedByOk) box->close();
  });
  answer.start();
  about->trigger();
  // Stops the timer in case the box never opened and trigger returned without it.
  answer.stop();
  QVERIFY2(!title.isEmpty(), "the about box never opened");
  QVERIFY(closedByOk);
  QCOMPARE(title, QStringLiteral("Netvora information"));
  QCOMPARE(version, QStringLiteral("Netvora version : 2.10"));
}

// QTEST_MAIN creates the application object and runs each private slot, with init before and
// cleanup after every test.
QTEST_MAIN(ConfigDlgTest)
#include "config_dlg_test.moc"
