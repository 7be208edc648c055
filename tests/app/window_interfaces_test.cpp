// The window on a PC with two interfaces: the real main window (offscreen) in the client
// namespace of a two-interface lab, printer-sim behind each of the client's interfaces
// (lan0 198.51.100.1, lan1 192.0.2.1; the default route on lan0). Every search and save
// here broadcasts inside the lab only.
#include <QAccessible>
#include <QListView>
#include <QtTest>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/message_box.h"
#include "tests/app/window_fixture.h"
#include "tests/net/sim_process.h"
#include "tests/net/two_networks.h"

namespace {

const QStringList CONFIG_ROWS = {"02:00:00:00:00:01", "02:00:00:00:00:02", "02:00:00:00:00:0A"};
const QStringList TEXT_ROWS = {"44:A8:C2:00:00:01", "44:A8:C2:00:00:02"};

// printer-sim behind both client interfaces, the calling thread on the client side.
struct TwoNetworks {
  std::unique_ptr<NetnsLab> lab;
  std::unique_ptr<SimProcess> first;   // behind lan0
  std::unique_ptr<SimProcess> second;  // behind lan1
};

// The networks for a test, or nullptr after the test was marked skipped or failed.
std::unique_ptr<TwoNetworks> StartTwoNetworks() {
  std::string why;
  auto networks = std::make_unique<TwoNetworks>();
  networks->lab = NetnsLab::Create(&why, LabLayout::kTwoInterfaces);
  if (!networks->lab) {
    if (LabRequired()) {
      QTest::qFail(why.c_str(), __FILE__, __LINE__);
    } else {
      QTest::qSkip(why.c_str(), __FILE__, __LINE__);
    }
    return nullptr;
  }
  const NetnsLab& lab = *networks->lab;
  networks->first = std::make_unique<SimProcess>(lab, FIRST_NETWORK);
  networks->second = std::make_unique<SimProcess>(lab, lab.ThirdNamespace(), SECOND_NETWORK);
  if (!networks->first->Listening() || !networks->second->Listening() || !lab.EnterClient()) {
    QTest::qFail("printer-sim does not serve both networks", __FILE__, __LINE__);
    return nullptr;
  }
  return networks;
}

// Searches and waits until every printer of both networks is listed.
bool SearchBothNetworks(Window* window) {
  window->Search();
  return QTest::qWaitFor([&] { return window->ResultCount() == 5; });
}

// The row of a printer, or -1.
int RowOf(Window* window, const QString& mac) { return window->Rows().indexOf(mac); }

QString AccessibleDescription(QListView* list, int row) {
  QAccessibleInterface* cell = QAccessible::queryAccessibleInterface(list)->child(row);
  return cell != nullptr ? cell->text(QAccessible::Description) : QString();
}

}  // namespace

class WindowInterfacesTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void searchListsEveryPrinterBehindEveryInterfaceOnce_data();
  void searchListsEveryPrinterBehindEveryInterfaceOnce();
  void textSaveBehindTheSecondInterfaceIsAcknowledged();
  void configSaveBehindTheSecondInterfaceIsStored();

 private:
  QStringList m_messages;
};

void WindowInterfacesTest::init() {
  m_messages.clear();
  SetMessageBoxHandler([this](const MessageRequest& request) { m_messages << request.text; });
  ResetWindowTestState();
}

void WindowInterfacesTest::cleanup() { SetMessageBoxHandler(nullptr); }

void WindowInterfacesTest::searchListsEveryPrinterBehindEveryInterfaceOnce_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("onFirst");
  QTest::addColumn<QString>("onSecond");
  QTest::newRow("English") << "en_US.UTF-8"
                           << "Answered on interface lan0 (198.51.100.1)"
                           << "Answered on interface lan1 (192.0.2.1)";
  QTest::newRow("Korean") << "ko_KR.UTF-8"
                          << "인터페이스 lan0 (198.51.100.1)에서 응답함"
                          << "인터페이스 lan1 (192.0.2.1)에서 응답함";
}

void WindowInterfacesTest::searchListsEveryPrinterBehindEveryInterfaceOnce() {
  QFETCH(QString, locale);
  QFETCH(QString, onFirst);
  QFETCH(QString, onSecond);
  setenv("LANG", locale.toUtf8().constData(), 1);
  const auto networks = StartTwoNetworks();
  if (!networks) return;
  Window window;
  window.Search();
  // Configuration rows first, sorted, the printer on both networks once.
  QCOMPARE(window.Rows(), CONFIG_ROWS);
  QTRY_COMPARE(window.ResultCount(), 5);
  QTest::qWait(300);  // a repeated or late reply would add a row now
  QStringList texts = window.Rows().mid(CONFIG_ROWS.size());
  std::sort(texts.begin(), texts.end());
  QCOMPARE(window.Rows().mid(0, CONFIG_ROWS.size()), CONFIG_ROWS);
  QCOMPARE(texts, TEXT_ROWS);
  QVERIFY(m_messages.isEmpty());

  const struct {
    const char* mac;
    bool second;
  } printers[] = {{"02:00:00:00:00:01", false},
                  {"02:00:00:00:00:02", true},
                  {"44:A8:C2:00:00:01", false},
                  {"44:A8:C2:00:00:02", true}};
  for (const auto& printer : printers) {
    const int row = RowOf(&window, QLatin1String(printer.mac));
    const QString where = printer.second ? onSecond : onFirst;
    QVERIFY2(row >= 0, printer.mac);
    QVERIFY2(window.ResultTip(row) == where, printer.mac);
    QVERIFY2(AccessibleDescription(window.Results(), row) == where, printer.mac);
  }
  // The printer on both networks names the interface of its first answer.
  const QString both = window.ResultTip(RowOf(&window, "02:00:00:00:00:0A"));
  QVERIFY2(both == onFirst || both == onSecond, qPrintable(both));
}

void WindowInterfacesTest::textSaveBehindTheSecondInterfaceIsAcknowledged() {
  const auto networks = StartTwoNetworks();
  if (!networks) return;
  Window window;
  QVERIFY(SearchBothNetworks(&window));
  window.ClickRow(RowOf(&window, "44:A8:C2:00:00:02"));
  window.TypeAddress("1023_ip", QStringLiteral("192.0.2.30"));

  StatusAnswerer answerer;
  window.Click("1026_save");
  QCOMPARE(int(answerer.Outcomes().size()), 1);
  QCOMPARE(answerer.Outcomes()[0].text, QStringLiteral("Save Completed !!!"));
  QVERIFY(m_messages.isEmpty());
  QVERIFY2(networks->second->Log().find("stored 44A8C2000002 ip=192.0.2.30") != std::string::npos,
           networks->second->Log().c_str());
  QVERIFY(networks->first->Log().find("stored") == std::string::npos);
  // The saved printer's row moved to the end, with the saved address and its interface.
  QCOMPARE(window.Rows().last(), QStringLiteral("44:A8:C2:00:00:02"));
  QCOMPARE(window.ResultTip(4), QStringLiteral("Answered on interface lan1 (192.0.2.1)"));
}

void WindowInterfacesTest::configSaveBehindTheSecondInterfaceIsStored() {
  const auto networks = StartTwoNetworks();
  if (!networks) return;
  Window window;
  QVERIFY(SearchBothNetworks(&window));
  window.ClickRow(RowOf(&window, "02:00:00:00:00:02"));
  QCOMPARE(window.Address("1023_ip"), QStringLiteral("192.0.2.10"));
  window.TypeAddress("1023_ip", QStringLiteral("192.0.2.11"));

  StatusAnswerer answerer;
  window.Click("1026_save");
  QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join(QLatin1Char('\n'))));
  QCOMPARE(int(answerer.Outcomes().size()), 1);
  QCOMPARE(answerer.Outcomes()[0].text, QStringLiteral("Save Completed !!!"));
  QVERIFY2(
      networks->second->Log().find("stored 02:00:00:00:00:02 ip=192.0.2.11") != std::string::npos,
      networks->second->Log().c_str());
  QVERIFY(networks->first->Log().find("stored") == std::string::npos);
}

QTEST_MAIN(WindowInterfacesTest)
#include "window_interfaces_test.moc"
