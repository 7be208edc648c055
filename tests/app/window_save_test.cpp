// The window's Save on a real network: the real main window (offscreen) in the lab's client
// namespace, the simulator's printers in the printers' namespace, which store what the
// window sends. Every exchange here stays inside the lab.
#include <QAction>
#include <QLineEdit>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/password_prompt.h"
#include "common/byte_reader.h"
#include "common/code_page.h"
#include "common/socket_port.h"
#include "controls/ip_address_field.h"
#include "protocol/config_header.h"
#include "protocol/settings_write.h"
#include "tests/app/dialog_answerer.h"
#include "tests/app/window_fixture.h"
#include "textproto/text_message.h"

namespace {

// Used only as the wait for the status dialog to close after the search at an address; it is kept
// longer than the dialog's own give-up time, so the wait ends when the dialog closes rather than
// when the timeout runs out.
constexpr int SAVE_OUTCOME_TIMEOUT_MS = 10000;  // the status dialog gives up after 7 ticks
// The passwordMismatch rows expect this text before the prompt in every row, and a second time
// after the prompt when the typed password is wrong.
const QString PASSWORD_MISMATCH = QStringLiteral("Password mismatch error occured.");

// Text printers' stored settings hold addresses in host byte order, so the expected address is
// converted here; configuration printers are compared against Ipv4 directly.
uint32_t HostAddress(const char* dotted) { return NetworkToHost32(Ipv4(dotted)); }

}  // namespace

// Each private slot is one QtTest test, each _data slot feeds rows to the slot of the same name,
// and init and cleanup run around every row.
class WindowSaveTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void textRowSaveIsAcknowledgedAndMovesTheRow_data();
  void textRowSaveIsAcknowledgedAndMovesTheRow();
  void textRowSaveWithoutAcknowledgementFails_data();
  void textRowSaveWithoutAcknowledgementFails();
  void textRowSaveWithoutASocketSendsNothing();
  void aPrintersOwnPortIsShownAndKeptAndNoReplyOpensABox_data();
  void aPrintersOwnPortIsShownAndKeptAndNoReplyOpensABox();
  void aNewAddressHeldOrNotCheckedIsAskedAboutFirst_data();
  void aNewAddressHeldOrNotCheckedIsAskedAboutFirst();
  void saveRefusesWhatAPrinterCannotHold_data();
  void saveRefusesWhatAPrinterCannotHold();
  void configRowSave_data();
  void configRowSave();
  void passwordMismatchAsksOnceForThePassword_data();
  void passwordMismatchAsksOnceForThePassword();
  void aPrinterFoundByPartOfItsIpAmongTwoThousandIsSaved();

 private:
  // Everything the user was shown or asked, in order: message texts and "password?".
  QStringList m_events;
  // Holds every message box request in full, so configRowSave can check each box's icon, while
  // m_events keeps only the texts.
  std::vector<MessageRequest> m_messages;
  std::optional<QByteArray> m_password;  // the prompt's answer
  // Holds each password request, so the caption and byte limit of the first prompt can be checked.
  std::vector<PasswordRequest> m_prompts;
};

// Every row starts with no recorded events and no prompt answer, and handlers record instead of
// showing dialogs; a test that needs other behaviour installs its own handler after this.
void WindowSaveTest::init() {
  m_events.clear();
  m_messages.clear();
  m_prompts.clear();
  m_password.reset();
  // No box opens, so a Save runs straight through and its messages can be compared in order
  // afterwards.
  SetMessageBoxHandler([this](const MessageRequest& request) {
    m_messages.push_back(request);
    m_events << request.text;
  });
  // The prompt answers with m_password, which stays empty (a cancel) unless the test sets it
  // before clicking Save.
  SetPasswordPromptHandler([this](const PasswordRequest& request) {
    m_prompts.push_back(request);
    m_events << QStringLiteral("password?");
    // The prompt waits here, as the password test waits after its own write, before its answer
    // lets the window write again.
    WaitOutTheDuplicateAnswer();
    return m_password;
  });
  ResetWindowTestState();
}

// Lambdas installed by tests capture locals by reference, so all three handlers are cleared before
// those locals go out of scope and a later row can call them.
void WindowSaveTest::cleanup() {
  SetMessageBoxHandler(nullptr);
  SetQuestionHandler(nullptr);
  SetPasswordPromptHandler(nullptr);
}

// The expected caption and text depend on the locale; the Korean row also ticks the DHCP box, so
// stored.dhcp is checked both ways.
void WindowSaveTest::textRowSaveIsAcknowledgedAndMovesTheRow_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<bool>("dhcp");
  QTest::addColumn<QString>("caption");
  QTest::addColumn<QString>("text");
  QTest::newRow("English") << "en_US.UTF-8" << false << "Printer Settings Saved"
                           << "Save Completed !!!";
  QTest::newRow("Korean, DHCP on") << "ko_KR.UTF-8" << true << "탈보테크 Ethernet 프린터 정보 저장"
                                   << "프린터에 저장이 완료되었습니다.";
}

// Saves the first of two text printers and checks three things: the printer's stored fields, the
// success box, and that the saved row moved to the end of the list.
void WindowSaveTest::textRowSaveIsAcknowledgedAndMovesTheRow() {
  QFETCH(QString, locale);
  QFETCH(bool, dhcp);
  QFETCH(QString, caption);
  QFETCH(QString, text);
  // LANG is set before the Window is built, because the texts the row expects differ by locale.
  setenv("LANG", locale.toUtf8().constData(), 1);
  // The first printer starts on port 9400, which the save replaces with 9100. The second printer
  // is only there to show that it is left untouched.
  auto peer =
      StartPeer({"--silent", "--text-printer", "mac=44A8C2000001,ip=198.51.100.21,port=9400",
                 "--text-printer", "mac=44A8C2000002,ip=198.51.100.22"});
  // When the peer cannot be started, the row ends here without a check.
  if (!peer) return;
  Window window;
  window.Search();
  // QTRY is needed because text replies are listed only after Search has returned.
  QTRY_COMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:01", "44:A8:C2:00:00:02"}));
  window.ClickRow(0);
  window.TypeAddress("1023_ip", QStringLiteral("192.168.1.100"));
  window.TypeAddress("1024_mask", QStringLiteral("255.255.0.0"));
  window.TypeAddress("1025_gateway", QStringLiteral("192.168.1.1"));
  window.TypeText("1021_port", QStringLiteral("9100"));
  if (dhcp) QTest::mouseClick(window.Find("1028_dhcp"), Qt::LeftButton);

  // The answerer exists before the click so it records the status dialog's outcome. One completed
  // save gives exactly one outcome.
  StatusAnswerer answerer;
  window.Click("1026_save");
  QCOMPARE(int(answerer.Outcomes().size()), 1);
  QCOMPARE(answerer.Outcomes()[0].caption, caption);
  QCOMPARE(answerer.Outcomes()[0].text, text);
  QVERIFY(answerer.Outcomes()[0].okShown);
  // Success is reported only through the status dialog: no message box or password prompt
  // appeared.
  QVERIFY(m_events.isEmpty());

  // The printer took the request's fields: C0A80164 is 192.168.1.100, 238C is port 9100.
  const TextSettings stored = peer->TextPrinters()[0].settings;
  QCOMPARE(stored.ipAddress, 0xC0A80164u);
  QCOMPARE(stored.subnetMask, 0xFFFF0000u);
  QCOMPARE(stored.gateway, 0xC0A80101u);
  QCOMPARE(stored.port, uint16_t(9100));
  QCOMPARE(stored.dhcp, dhcp);
  // The second printer still holds the address it started with.
  QCOMPARE(peer->TextPrinters()[1].settings.ipAddress, HostAddress("198.51.100.22"));

  // The saved printer's row moved to the end with the saved values; row 0 is shown.
  QCOMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:02", "44:A8:C2:00:00:01"}));
  // After the move, row 0 is the unsaved printer, so the fields show its 198.51.100.22.
  QCOMPARE(window.CurrentResult(), 0);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.22"));
  // The saved printer is now row 1, and clicking it shows the values that were just saved.
  window.ClickRow(1);
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("192.168.1.100"));
  QCOMPARE(window.Address("1024_mask"), QStringLiteral("255.255.0.0"));
  QCOMPARE(window.Find<QLineEdit>("1021_port")->text(), QStringLiteral("9100"));
  QCOMPARE(window.Find<QCheckBox>("1028_dhcp")->isChecked(), dhcp);
}

// In both rows the status dialog reports the failure. They differ in the message boxes shown
// before it.
void WindowSaveTest::textRowSaveWithoutAcknowledgementFails_data() {
  QTest::addColumn<bool>("networkDown");
  QTest::addColumn<QStringList>("messages");
  // Nobody acknowledges the request, so there are no message boxes and the failure shows only in
  // the status dialog.
  QTest::newRow("nobody answers") << false << QStringList();
  // The new address cannot be asked for on a link that is down: the user says to write it.
  QTest::newRow("the PC's only interface went down after the search")
      << true
      << QStringList{QStringLiteral("198.51.100.30 could not be checked: whether another host "
                                    "holds it cannot be asked where the printer is. Give the "
                                    "printer this address all the same?"),
                     QStringLiteral("Sever Socket failed to send: %1").arg(ENETUNREACH)};
}

// The test sends the printer's search reply itself and nothing answers the save, so the save
// always goes unacknowledged.
void WindowSaveTest::textRowSaveWithoutAcknowledgementFails() {
  QFETCH(bool, networkDown);
  QFETCH(QStringList, messages);
  // Every question is answered yes and logged into m_events. In the down-link row this puts the
  // address question ahead of the send error.
  SetQuestionHandler([this](const MessageRequest& request) {
    m_events << request.text;
    return true;
  });
  auto peer = StartPeer({"--silent"});  // no text service: the test plays the printer
  if (!peer) return;
  Window window;
  window.Search();
  // Because the reply is sent by hand, the printer is listed without any service that could
  // acknowledge the save.
  QVERIFY(SendFromPrinter(peer->Lab(), InfoReply("44A8C2000009", "198.51.100.29")));
  QTRY_COMPARE(window.Rows(), QStringList{"44:A8:C2:00:00:09"});
  // The client link goes down only after the row is listed, so the search succeeds and only the
  // save's send fails with ENETUNREACH.
  if (networkDown) {
    QCOMPARE(peer->Lab().RunIn(peer->Lab().ClientNamespace(),
                               std::string("ip link set dev ") + LAB_CLIENT_INTERFACE + " down",
                               nullptr),
             0);
  }
  window.TypeAddress("1023_ip", QStringLiteral("198.51.100.30"));

  StatusAnswerer answerer;
  window.Click("1026_save");
  // The order counts here: the question comes first, then the send error.
  QCOMPARE(m_events, messages);
  QCOMPARE(int(answerer.Outcomes().size()), 1);
  QCOMPARE(answerer.Outcomes()[0].caption, QStringLiteral("Save Result"));
  QCOMPARE(answerer.Outcomes()[0].text, QStringLiteral("Save Error !!!"));
  // The failed outcome is shown without an OK button.
  QVERIFY(!answerer.Outcomes()[0].okShown);
  // A failed save does not move the row.
  QCOMPARE(window.Rows(), QStringList{"44:A8:C2:00:00:09"});
  // The row keeps what its printer answered: a new row shows row 0 again.
  if (!networkDown) {
    QVERIFY(SendFromPrinter(peer->Lab(), InfoReply("44A8C200000A", "198.51.100.31")));
    QTRY_COMPARE(window.Rows(), (QStringList{"44:A8:C2:00:00:09", "44:A8:C2:00:00:0A"}));
    QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.29"));
  }
}

// Once FailClosing has run, Save stops at a message. No status outcome appears, and the printer
// keeps its starting port 9400.
void WindowSaveTest::textRowSaveWithoutASocketSendsNothing() {
  auto peer = StartPeer({"--silent", "--text-printer", "mac=44A8C2000001,port=9400"});
  if (!peer) return;
  Window window;
  window.Search();
  QVERIFY(window.FailClosing());
  window.TypeText("1021_port", QStringLiteral("9100"));
  // Drops the messages FailClosing itself produced, so only the save's message is left to compare.
  m_events.clear();

  StatusAnswerer answerer;
  window.Click("1026_save");
  QCOMPARE(m_events, QStringList{"Please create socket first."});
  QVERIFY(answerer.Outcomes().empty());
  QCOMPARE(peer->TextPrinters()[0].settings.port, uint16_t(9400));
}

// Each row lists one configuration printer with a port the user could not type, plus a number of
// text printers. The count sits at index 3 of the option list.
void WindowSaveTest::aPrintersOwnPortIsShownAndKeptAndNoReplyOpensABox_data() {
  QTest::addColumn<std::vector<std::string>>("printers");
  QTest::addColumn<QString>("port");  // what the first row's port field shows
  // Port 515 (LPD) and port 0 are outside the range a user may type; replies keep coming
  // while the rows are shown.
  QTest::newRow("a printer on port 515, three text printers")
      << std::vector<std::string>{"--printer", "mac=02:00:00:00:00:01,port=515", "--text-printers",
                                  "3"}
      << "515";
  // With the header-only printer the test stops after checking the port field shows 0.
  QTest::newRow("a header-only printer 00:00:00:00:00:00, a burst of text printers")
      << std::vector<std::string>{"--printer", "mac=00:00:00:00:00:00,header-only",
                                  "--text-printers", "200"}
      << "0";
}

// Checks three things: a printer's own out-of-range port is shown and kept by a save, a typed
// out-of-range port is refused, and no message box opens inside another.
void WindowSaveTest::aPrintersOwnPortIsShownAndKeptAndNoReplyOpensABox() {
  QFETCH(std::vector<std::string>, printers);
  QFETCH(QString, port);
  // A message box runs its own event loop, which delivers replies meanwhile: here each
  // message waits as a user reading it would, and a box inside a box is counted.
  int open = 0;
  // deepest is the most boxes open at once. open goes up on entry and down after the wait, so a
  // box raised during another box's wait would make deepest 2.
  int deepest = 0;
  SetMessageBoxHandler([&](const MessageRequest& request) {
    m_events << request.text;
    deepest = std::max(deepest, ++open);
    // qWait runs the event loop, so replies are delivered while the box counts as open, as they
    // would be under a real box.
    QTest::qWait(200);
    --open;
  });
  auto peer = StartPeer(printers);
  if (!peer) return;
  Window window;
  window.Search();
  // Once the status dialog has closed, every reply has been listed.
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, 10000);
  // printers[3] is the text printer count, and the one configuration printer adds a row. For
  // example, "3" gives 4 rows.
  QCOMPARE(window.ResultCount(), std::stoi(printers[3]) + 1);
  // Replies arriving while rows are shown open no box; any text that does appear is joined into
  // the failure message.
  QVERIFY2(m_events.isEmpty(), qPrintable(m_events.join(QLatin1Char('|'))));
  window.ClickRow(0);
  // The field shows the printer's own port even though it is outside the typable range.
  QCOMPARE(window.Find<QLineEdit>("1021_port")->text(), port);
  QVERIFY(m_events.isEmpty());
  if (port == QLatin1String("0")) return;  // a header-only printer cannot be saved into

  // Save keeps the port the printer has; a port the user types must be in the range.
  window.TypeAddress("1023_ip", QStringLiteral("198.51.100.77"));
  StatusAnswerer answerer;
  window.Click("1026_save");
  // Keeping the untyped 515 raises no range message.
  QCOMPARE(m_events, QStringList());
  QCOMPARE(answerer.Outcomes().size(), size_t{1});
  QCOMPARE(peer->Printers()[0].ipAddress, Ipv4("198.51.100.77"));
  QCOMPARE(GetPrintPort(peer->Printers()[0]), uint16_t(515));
  // Typing a port makes the range check apply, and 516 is refused with a text that depends on the
  // system code page.
  window.TypeText("1021_port", QStringLiteral("516"));
  window.Click("1026_save");
  QCOMPARE(m_events, QStringList{SystemCodePage() == CODE_PAGE_KOREAN
                                     ? "1024와(과) 50000 사이의 정수를 입력하십시오."
                                     : "Please enter an integer between 1024 and 50000."});
  // The refusal was the only box, and no box opened inside it.
  QCOMPARE(deepest, 1);
}

void WindowSaveTest::aNewAddressHeldOrNotCheckedIsAskedAboutFirst_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<bool>("yes");
  // Found by a search at the printers' address, whose link the window cannot ask.
  QTest::addColumn<bool>("atAnAddress");
  QTest::addColumn<QString>("question");  // its start, before the holder's MAC
  // The Korean row's question starts with the address followed by its own wording.
  QTest::newRow("English, No") << "en_US.UTF-8" << false << false << "198.51.100.77 is in use by ";
  QTest::newRow("Korean, Yes") << "ko_KR.UTF-8" << true << false << "198.51.100.77 주소는 ";
  QTest::newRow("English, at an address, Yes")
      << "en_US.UTF-8" << true << true << "198.51.100.77 could not be checked: ";
}

void WindowSaveTest::aNewAddressHeldOrNotCheckedIsAskedAboutFirst() {
  QFETCH(QString, locale);
  QFETCH(bool, yes);
  QFETCH(bool, atAnAddress);
  QFETCH(QString, question);
  setenv("LANG", locale.toUtf8().constData(), 1);
  // The questions are collected in a local list. The handler captures it by reference and is
  // cleared right after Save.
  std::vector<MessageRequest> asked;
  SetQuestionHandler([&](const MessageRequest& request) {
    asked.push_back(request);
    return yes;
  });
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10"});
  if (!peer) return;
  // A host on the printers' network holds 198.51.100.77.
  QCOMPARE(peer->Lab().RunIn(peer->Lab().PrinterNamespace(),
                             "ip addr add 198.51.100.77/24 dev eth0", nullptr),
           0);
  Window window;
  if (atAnAddress) {
    // The address is typed one character at a time into the field's focus widget, and Return
    // accepts the dialog.
    DialogAnswerer address({[](QWidget* dialog) {
      auto* field = dialog->findChild<CIpAddressField*>(QStringLiteral("address_search_ip"));
      for (const char c : std::string(LAB_PRINTER_ADDRESS))
        QTest::keyClick(field->focusWidget(), c);
      QTest::keyClick(field->focusWidget(), Qt::Key_Return);
    }});
    window.Find<QAction>("search_at_address_action")->trigger();
    // Done confirms that the dialog appeared and was answered.
    QVERIFY(address.Done());
    QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SAVE_OUTCOME_TIMEOUT_MS);
  } else {
    window.Search();
  }
  // Either path lists the single printer.
  QCOMPARE(window.Rows(), QStringList{"02:00:00:00:00:01"});
  window.TypeAddress("1023_ip", QStringLiteral("198.51.100.77"));
  StatusAnswerer answerer;
  window.Click("1026_save");
  SetQuestionHandler(nullptr);
  QCOMPARE(int(asked.size()), 1);
  // Only the start is compared. In the at-an-address row the wording differs because the holder
  // cannot be asked.
  QVERIFY2(asked[0].text.startsWith(question), qPrintable(asked[0].text));
  QCOMPARE(asked[0].icon, QMessageBox::Question);
  // The printer takes the address only when the question is answered yes.
  QCOMPARE(peer->Printers()[0].ipAddress == Ipv4("198.51.100.77"), yes);
  // Answering no sends nothing, so there is no status outcome.
  QCOMPARE(int(answerer.Outcomes().size()), yes ? 1 : 0);
  // Questions go to the question handler, so no message box was shown.
  QVERIFY(m_events.isEmpty());
}

void WindowSaveTest::saveRefusesWhatAPrinterCannotHold_data() {
  QTest::addColumn<bool>("text");  // a text-protocol printer, else a configuration printer
  QTest::addColumn<QString>("ip");
  QTest::addColumn<QString>("mask");
  QTest::addColumn<QString>("gateway");
  QTest::addColumn<QString>("message");
  const QString wrongIp = QStringLiteral("Wrong Local IP address.");
  const QString wrongGateway = QStringLiteral(
      "Wrong gateway address: the gateway must be 0.0.0.0 (none) or another address in the "
      "printer's subnet.");
  // gatewayFault selects which refusal a row expects: the gateway message, or the wrong-IP
  // message.
  const struct {
    const char* name;
    const char* ip;
    const char* mask;
    const char* gateway;
    bool gatewayFault;
  } rows[] = {
      {"broadcast address of the subnet", "198.51.100.255", "255.255.255.0", "198.51.100.1", false},
      {"limited broadcast", "255.255.255.255", "255.255.255.0", "198.51.100.1", false},
      {"network address", "198.51.100.0", "255.255.255.0", "198.51.100.1", false},
      {"0.0.0.0", "0.0.0.0", "255.255.255.0", "198.51.100.1", false},
      {"loopback", "127.0.0.5", "255.0.0.0", "198.51.100.1", false},
      {"multicast", "224.0.0.9", "255.255.255.0", "198.51.100.1", false},
      {"mask not contiguous", "198.51.100.30", "255.0.255.0", "198.51.100.1", false},
      {"mask 0.0.0.0", "198.51.100.30", "0.0.0.0", "198.51.100.1", false},
      {"gateway 255.255.255.255", "198.51.100.30", "255.255.255.0", "255.255.255.255", true},
      {"gateway loopback", "198.51.100.30", "255.255.255.0", "127.0.0.1", true},
      {"gateway the printer itself", "198.51.100.30", "255.255.255.0", "198.51.100.30", true},
      {"gateway outside the subnet", "198.51.100.30", "255.255.255.0", "192.0.2.1", true},
  };
  // The configuration rows' address refusals are configRowSave's.
  for (const bool text : {true, false}) {
    for (const auto& row : rows) {
      // The configuration family keeps only the 4 gateway rows out of 12. That gives 16 rows: 12
      // text rows, then 4 configuration rows.
      if (!text && !row.gatewayFault) continue;
      // The row name joins the family and the case, for example "configuration, gateway loopback".
      QTest::newRow((std::string(text ? "text, " : "configuration, ") + row.name).c_str())
          << text << row.ip << row.mask << row.gateway
          << (row.gatewayFault ? wrongGateway : wrongIp);
    }
  }
}

void WindowSaveTest::saveRefusesWhatAPrinterCannotHold() {
  QFETCH(bool, text);
  QFETCH(QString, ip);
  QFETCH(QString, mask);
  QFETCH(QString, gateway);
  QFETCH(QString, message);
  auto peer = StartPeer(text ? std::vector<std::string>{"--silent", "--text-printer",
                                                        "mac=44A8C2000001,ip=198.51.100.21"}
                             : std::vector<std::string>{"--printer", "mac=02:00:00:00:00:01"});
  if (!peer) return;
  Window window;
  window.Search();
  // The MAC of the only row depends on the family.
  QTRY_COMPARE(window.Rows(), QStringList{text ? "44:A8:C2:00:00:01" : "02:00:00:00:00:01"});
  window.ClickRow(0);
  window.TypeAddress("1023_ip", ip);
  window.TypeAddress("1024_mask", mask);
  window.TypeAddress("1025_gateway", gateway);

  StatusAnswerer answerer;
  window.Click("1026_save");
  // The refusal, then the rule the values break.
  QCOMPARE(m_events.size(), 2);
  QCOMPARE(m_events[0], message);
  // Only the phrase " is not usable with " is required in the second message.
  QVERIFY2(m_events[1].contains(QLatin1String(" is not usable with ")), qPrintable(m_events[1]));
  QVERIFY(answerer.Outcomes().empty());  // nothing went out, so nothing is awaited
  // Neither printer's address changed, so the refusal came before anything was sent.
  if (text) {
    QCOMPARE(peer->TextPrinters()[0].settings.ipAddress, HostAddress("198.51.100.21"));
  } else {
    QCOMPARE(peer->Printers()[0].ipAddress, Ipv4("198.51.100.11"));
  }
}

namespace {

// What a configuration-row save meets before it starts.
enum class ConfigSetup { kNone, kPrintersUnplugged, kConfigPortTaken };

}  // namespace

void WindowSaveTest::configRowSave_data() {
  // The setup is stored as int and compared as int(ConfigSetup::...), so the enum needs no QTest
  // metatype.
  QTest::addColumn<int>("setup");
  QTest::addColumn<QString>("ip");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<bool>("saved");
  // This is the only row expected to save. Every address refusal expects the single wrong-IP
  // message.
  QTest::newRow("stored") << int(ConfigSetup::kNone) << "198.51.100.77" << QStringList() << true;
  QTest::newRow("broadcast address of the subnet")
      << int(ConfigSetup::kNone) << "198.51.100.255" << QStringList{"Wrong Local IP address."}
      << false;
  QTest::newRow("0.0.0.0") << int(ConfigSetup::kNone) << "0.0.0.0"
                           << QStringList{"Wrong Local IP address."} << false;
  QTest::newRow("loopback") << int(ConfigSetup::kNone) << "127.0.0.5"
                            << QStringList{"Wrong Local IP address."} << false;
  QTest::newRow("multicast") << int(ConfigSetup::kNone) << "224.0.0.9"
                             << QStringList{"Wrong Local IP address."} << false;
  QTest::newRow("class E") << int(ConfigSetup::kNone) << "240.0.0.9"
                           << QStringList{"Wrong Local IP address."} << false;
  QTest::newRow("network address of the subnet") << int(ConfigSetup::kNone) << "198.51.100.0"
                                                 << QStringList{"Wrong Local IP address."} << false;
  // Unplugged printers leave the write unanswered, so the window gives up after waiting and shows
  // one box.
  QTest::newRow("no response (-200)")
      << int(ConfigSetup::kPrintersUnplugged) << "198.51.100.77"
      << QStringList{"No response from selected Ethernet Card."} << false;
  // A socket bound to the configuration port before the click makes the window's write fail. Three
  // boxes follow, the last naming the port and the system's text for EADDRINUSE.
  QTest::newRow("socket error") << int(ConfigSetup::kConfigPortTaken) << "198.51.100.77"
                                << QStringList{QStringLiteral("value=%1").arg(EADDRINUSE),
                                               "Unknown Error...",
                                               QString::fromStdString(
                                                   "cannot write on UDP port 50005: " +
                                                   SocketErrorText(EADDRINUSE))}
                                << false;
}

void WindowSaveTest::configRowSave() {
  QFETCH(int, setup);
  QFETCH(QString, ip);
  QFETCH(QStringList, messages);
  QFETCH(bool, saved);
  // The first printer, on port 9300, is the one saved. The second is compared byte for byte to
  // show it is untouched.
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10,port=9300",
                         "--printer", "mac=02:00:00:00:00:02,ip=198.51.100.11"});
  if (!peer) return;
  // A copy of every record, taken before any change, so failed rows can prove nothing was written.
  const std::vector<PrinterInfo> before = peer->Printers();
  Window window;
  window.Search();
  // No QTRY is needed: configuration rows are listed by the time Search returns.
  QCOMPARE(window.Rows(), (QStringList{"02:00:00:00:00:01", "02:00:00:00:00:02"}));
  window.TypeAddress("1023_ip", ip);
  window.TypeAddress("1025_gateway", QStringLiteral("198.51.100.254"));
  window.TypeText("1021_port", QStringLiteral("9500"));
  // taken stays invalid except in the port-taken row, and it is closed after the click in every
  // row.
  SocketHandle taken = INVALID_SOCKET_HANDLE;
  // The printers are unplugged after the search has listed them, so only the save meets the
  // silence.
  if (setup == int(ConfigSetup::kPrintersUnplugged)) QVERIFY(UnplugPrinters(peer->Lab()));
  if (setup == int(ConfigSetup::kConfigPortTaken)) {
    taken = CreateUdpSocket();
    QVERIFY(BindAnyAddress(taken, CONFIG_PORT));
  }

  StatusAnswerer answerer;
  // Times the whole save, for the unplugged row's check that the write waited.
  QElapsedTimer elapsed;
  elapsed.start();
  window.Click("1026_save");
  CloseSocket(taken);
  // An address the printer cannot hold is refused with the rule it breaks after the message.
  const bool ruled = messages == QStringList{"Wrong Local IP address."};
  // mid compares only the expected prefix. In the "stored" row that prefix is empty.
  QCOMPARE(m_events.mid(0, messages.size()), messages);
  QCOMPARE(m_events.size(), messages.size() + (ruled ? 1 : 0));
  if (ruled)
    QVERIFY2(m_events.last().startsWith(ip + " is not usable with mask "),
             qPrintable(m_events.last()));
  // Every box shown in this test carries the Warning icon.
  for (const MessageRequest& message : m_messages) QCOMPARE(message.icon, QMessageBox::Warning);
  const PrinterInfo stored = peer->Printers()[0];
  if (saved) {
    QCOMPARE(int(answerer.Outcomes().size()), 1);
    QCOMPARE(answerer.Outcomes()[0].text, QStringLiteral("Save Completed !!!"));
    QCOMPARE(stored.ipAddress, Ipv4("198.51.100.77"));
    QCOMPARE(stored.gateway, Ipv4("198.51.100.254"));
    QCOMPARE(GetPrintPort(stored), uint16_t(9500));
    for (int channel = 0; channel < 2; ++channel) {
      QCOMPARE(GetChannelWord(stored, channel) & 0xC00u, 0x400u);  // bit 10 set, bit 11 clear
    }
  } else {
    QVERIFY(answerer.Outcomes().empty());
    // After a failure the first record is byte-identical to the copy taken before the save.
    QCOMPARE(std::memcmp(&stored, &before[0], sizeof stored), 0);
  }
  if (setup == int(ConfigSetup::kPrintersUnplugged)) {
    // At least 2900 ms, a little under the 3 s wait, so timer granularity does not fail the row.
    QVERIFY2(elapsed.elapsed() >= 2900, "the write waits 3 seconds for an answer");
  }
  // The second printer was never touched, and the typed values stay in the fields.
  QCOMPARE(std::memcmp(&peer->Printers()[1], &before[1], sizeof stored), 0);
  QCOMPARE(window.Address("1023_ip"), ip);
  QCOMPARE(window.Find<QLineEdit>("1021_port")->text(), QStringLiteral("9500"));
}

// The refusal is followed by exactly one prompt. A wrong password gets one more refusal and no
// second prompt.
void WindowSaveTest::passwordMismatchAsksOnceForThePassword_data() {
  QTest::addColumn<std::optional<QByteArray>>("typed");
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<bool>("saved");
  // The expected password is the same six letters the test writes into the printer.
  QTest::newRow("right password") << std::optional<QByteArray>("secret")
                                  << QStringList{PASSWORD_MISMATCH, "password?"} << true;
  QTest::newRow("wrong password") << std::optional<QByteArray>("guess")
                                  << QStringList{PASSWORD_MISMATCH, "password?", PASSWORD_MISMATCH}
                                  << false;
  // An empty optional is a cancel: the prompt is shown, then nothing is written and nothing more
  // is shown.
  QTest::newRow("cancelled") << std::optional<QByteArray>()
                             << QStringList{PASSWORD_MISMATCH, "password?"} << false;
}

void WindowSaveTest::passwordMismatchAsksOnceForThePassword() {
  QFETCH(std::optional<QByteArray>, typed);
  QFETCH(QStringList, events);
  QFETCH(bool, saved);
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.10"});
  if (!peer) return;
  Window window;
  window.Search();
  QCOMPARE(window.Rows(), QStringList{"02:00:00:00:00:01"});
  // Now the printer gets a password that the window's record does not carry.
  PrinterInfo locked = peer->Printers()[0];
  // Aggregate initialization zeroes the bytes after the six letters, up to PASSWORD_SIZE.
  const uint8_t secret[PASSWORD_SIZE] = {'s', 'e', 'c', 'r', 'e', 't'};
  std::memcpy(locked.password, secret, PASSWORD_SIZE);
  int error = 0;
  int socketError = 0;
  // The test writes to the printer itself, outside the window, and expects 1 back.
  QCOMPARE(WritePrinterSettings(WRITE_MODE_BROADCAST, &locked, secret, &error, &socketError), 1);
  WaitOutTheDuplicateAnswer();  // of this write, before the window's

  // Set before Save, because the prompt handler returns whatever m_password holds when the prompt
  // opens.
  m_password = typed;
  window.TypeAddress("1023_ip", QStringLiteral("198.51.100.77"));
  window.TypeAddress("1024_mask", QStringLiteral("255.255.0.0"));
  StatusAnswerer answerer;
  window.Click("1026_save");
  QCOMPARE(m_events, events);
  // The prompt limits the answer to PASSWORD_SIZE bytes.
  QCOMPARE(m_prompts[0].maxBytes, PASSWORD_SIZE);
  QCOMPARE(m_prompts[0].caption, QStringLiteral("Printer password"));
  const PrinterInfo stored = peer->Printers()[0];
  if (saved) {
    QCOMPARE(int(answerer.Outcomes().size()), 1);
    QCOMPARE(answerer.Outcomes()[0].text, QStringLiteral("Save Completed !!!"));
    QCOMPARE(stored.ipAddress, Ipv4("198.51.100.77"));
    QCOMPARE(stored.subnetMask, Ipv4("255.255.0.0"));
    // On success the field keeps the new address.
    QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.77"));
  } else {
    QVERIFY(answerer.Outcomes().empty());
    QCOMPARE(stored.ipAddress, Ipv4("198.51.100.10"));
    // The refusal carried the printer's record: its addresses are shown again.
    QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.10"));
    QCOMPARE(window.Address("1024_mask"), QStringLiteral("255.255.255.0"));
  }
}

// Checks that a printer found by Ctrl+F and by F3 becomes the selected row and can then be saved
// like one clicked.
void WindowSaveTest::aPrinterFoundByPartOfItsIpAmongTwoThousandIsSaved() {
  // A site of 2,000 printers; the one the installer knows by its address sorts last.
  auto peer = StartPeer(
      {"--printer", "mac=02:00:00:AB:CD:EF,ip=198.51.100.231,port=9300", "--printers", "1999"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE_WITH_TIMEOUT(window.ResultCount(), 2000, 10000);
  QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, 10000);
  // The offscreen platform leaves no window active once the status dialog has closed; a
  // desktop makes the window active again.
  window.dialog.activateWindow();
  // The keyboard steps below only reach the dialog once it is the active window.
  QVERIFY(QTest::qWaitForWindowActive(&window.dialog));
  // The find starts from row 0, so it has to move the selection.
  window.ClickRow(0);
  QString fieldName;
  // Types the IP part into the find field and records the field's accessible name. Return is sent
  // even if the field is missing, so the dialog always closes and Done can succeed.
  DialogAnswerer find({[&](QWidget* dialog) {
    if (auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("find_text"))) {
      fieldName = field->accessibleName();
      QTest::keyClicks(field, QStringLiteral("100.231"));
    }
    QTest::keyClick(dialog, Qt::Key_Return);
  }});
  // Ctrl+F on the results list opens the find dialog that the answerer handles.
  QTest::keyClick(window.Results(), Qt::Key_F, Qt::ControlModifier);
  QTRY_VERIFY(find.Done());
  QCOMPARE(fieldName, QStringLiteral("Part of a MAC or IP address"));
  // The match is selected as the current row.
  QCOMPARE(window.CurrentResult(), 1999);
  QCOMPARE(window.Rows()[1999], QStringLiteral("02:00:00:AB:CD:EF"));
  // The row is chosen as a click chooses it: the printer's fields show it.
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("198.51.100.231"));
  QCOMPARE(window.Find<QLineEdit>("1021_port")->text(), QStringLiteral("9300"));
  // F3 goes on from the selected row and, with no other printer at that address, wraps
  // around to the same one.
  window.dialog.activateWindow();  // as a desktop does once a dialog has closed
  QVERIFY(QTest::qWaitForWindowActive(&window.dialog));
  // F3 starts from row 5 and still lands on row 1999.
  window.ClickRow(5);
  QTest::keyClick(window.Results(), Qt::Key_F3);
  QCOMPARE(window.CurrentResult(), 1999);
  // Neither the find nor F3 showed a box; any text that appears is joined into the failure
  // message.
  QVERIFY2(m_events.isEmpty(), qPrintable(m_events.join(QLatin1Char('|'))));

  window.TypeAddress("1023_ip", QStringLiteral("198.51.100.232"));
  StatusAnswerer status;
  window.Click("1026_save");
  QCOMPARE(m_events, QStringList());
  QCOMPARE(int(status.Outcomes().size()), 1);
  QCOMPARE(status.Outcomes()[0].text, QStringLiteral("Save Completed !!!"));
  QCOMPARE(peer->Printers()[0].ipAddress, Ipv4("198.51.100.232"));
  // The port was not typed, so the printer keeps its 9300.
  QCOMPARE(GetPrintPort(peer->Printers()[0]), uint16_t(9300));
  QCOMPARE(peer->Printers()[1].ipAddress, Ipv4("198.51.100.12"));  // the others stay as they were
}

// QTEST_MAIN creates the application object and runs every slot of the class in order.
QTEST_MAIN(WindowSaveTest)
#include "window_save_test.moc"
