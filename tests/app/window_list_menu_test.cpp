// The result list's menu and Search at an address on a real network: the real main window
// (offscreen) in a lab's client namespace, printer-sim on the printers' side (behind a router
// for the search at an address). The clipboard is read back, the address handed to the
// browser is captured (never opened), the saved file is read back and compared with what
// netvora-cli prints for the same printers. Every datagram stays inside the lab.
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/file_dialog.h"
#include "common/csv.h"
#include "tests/app/dialog_answerer.h"
#include "tests/app/seam_record.h"
#include "tests/app/window_fixture.h"
#include "tests/cli/cli_lab.h"
#include "tests/net/sim_process.h"

namespace {

constexpr int SETTLE_TIMEOUT_MS = 6000;  // the exchange's quiet time and the status dialog's

// Both families, two text printers among them whose version characters are hostile: a
// leading "=", a double quote and a comma; a byte above ASCII, CR and LF.
const std::vector<std::string> BOTH_FAMILIES = {
    "--printer",
    "mac=02:00:00:00:00:02,ip=198.51.100.12,port=9101",
    "--printer",
    "mac=02:00:00:00:00:01,ip=198.51.100.11,mask=255.255.0.0,gateway=198.51.100.254,port=9300",
    "--text-printer",
    "mac=44A8C2000001,ip=198.51.100.21,port=9400,version=2.05",
    "--text-printer",
    "mac=44A8C2000002,ip=198.51.100.22,dhcp=on,version=none",
    "--text-printer",
    "mac=44A8C2000003,hostile-text",
    "--text-printer",
    "mac=44A8C2000004,ip=198.51.100.23,hostile-lines"};
constexpr int BOTH_FAMILIES_ROWS = 6;

// The records of a CSV text, each as its exact bytes; empty when the text does not read back
// record for record as the same bytes.
std::vector<std::string> CsvRecords(const std::string& text) {
  std::vector<CsvRow> rows;
  std::string error;
  if (!ReadCsv(text, &rows, &error)) return {};
  std::vector<std::string> records;
  std::string again;
  for (const CsvRow& row : rows) {
    records.push_back(CsvRecord(row.fields));
    again += records.back();
  }
  return again == text ? records : std::vector<std::string>{};
}

// The lines of a JSON array laid out one element per line, each element without the comma
// that joins it to the next.
std::vector<std::string> JsonLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == ',') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The same lines or records in any order: the first (the header row, or "[") in its place.
bool SameApartFromOrder(std::vector<std::string> a, std::vector<std::string> b) {
  if (a.empty() || b.empty() || a.front() != b.front()) return false;
  std::sort(a.begin() + 1, a.end());
  std::sort(b.begin() + 1, b.end());
  return a == b;
}

}  // namespace

class WindowListMenuTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void menuActsOnTheRowItOpensOn_data();
  void menuActsOnTheRowItOpensOn();
  void webPageIsOfferedOnlyForAPrinterAddress();
  void menuKeepsItsPrinterWhenALateReplyMovesTheSelection();
  void savedListIsWhatTheCliPrints_data();
  void savedListIsWhatTheCliPrints();
  void searchAtAnAddressFindsPrintersBehindARouter_data();
  void searchAtAnAddressFindsPrintersBehindARouter();

 private:
  // How the user opens the list's menu on a row: a right-click on the row, or the row
  // selected and then Shift+F10 (as Qt gets the key, or as a platform turns it into a
  // context menu request of its own).
  enum class Opening { kRightClick, kShiftF10, kPlatformKeyRequest };
  // Opens the list's menu on `row`; returns the menu once it shows, or nullptr.
  QMenu* OpenMenu(Window* window, int row, Opening how);
  // Saves the list through the menu as the file type `filter` (0 CSV, 1 JSON) into `path`.
  bool SaveList(Window* window, const QString& path, int filter);

  SeamRecord m_seen;
};

void WindowListMenuTest::init() {
  m_seen.Start();
  ResetWindowTestState();
  QGuiApplication::clipboard()->clear();
}

void WindowListMenuTest::cleanup() {
  SeamRecord::Stop();
  SetSaveFileDialogHandler(nullptr);
}

QMenu* WindowListMenuTest::OpenMenu(Window* window, int row, Opening how) {
  QListView* list = window->Results();
  auto* menu = window->Find<QMenu>("list_menu");
  if (how == Opening::kRightClick) {
    // Through the window, as the platform delivers a click: the press also asks for the
    // context menu of the widget under it.
    const QPoint at = list->viewport()->mapTo(
        &window->dialog, list->visualRect(list->model()->index(row, 0)).center());
    QTest::mouseClick(window->dialog.windowHandle(), Qt::RightButton, Qt::NoModifier, at);
  } else {
    window->ClickRow(row);
    if (how == Opening::kShiftF10) {
      QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    } else {
      // Where the platform asks on its own for Shift+F10 (Windows), at a place of its choice:
      // here over another row.
      const QPoint at = list->visualRect(list->model()->index(row == 0 ? 1 : 0, 0)).center();
      QContextMenuEvent request(QContextMenuEvent::Keyboard, at, list->mapToGlobal(at));
      QApplication::sendEvent(list, &request);
    }
  }
  return QTest::qWaitFor([menu] { return menu->isVisible(); }) ? menu : nullptr;
}

bool WindowListMenuTest::SaveList(Window* window, const QString& path, int filter) {
  SetSaveFileDialogHandler([=](const FileDialogRequest&) { return SaveFileChoice{path, filter}; });
  QMenu* menu = OpenMenu(window, 0, Opening::kShiftF10);
  if (menu == nullptr) return false;
  QTest::keyClick(menu, Qt::Key_S);
  return QFile::exists(path);
}

void WindowListMenuTest::menuActsOnTheRowItOpensOn_data() {
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("how");
  QTest::addColumn<QString>("mac");
  QTest::addColumn<QString>("ip");
  QTest::newRow("configuration printer, right-click")
      << 0 << int(Opening::kRightClick) << "02:00:00:00:00:01"
      << "198.51.100.11";
  QTest::newRow("configuration printer, Shift+F10")
      << 1 << int(Opening::kShiftF10) << "02:00:00:00:00:02"
      << "198.51.100.12";
  QTest::newRow("configuration printer, the platform's request for Shift+F10")
      << 0 << int(Opening::kPlatformKeyRequest) << "02:00:00:00:00:01"
      << "198.51.100.11";
  QTest::newRow("text printer, right-click")
      << 2 << int(Opening::kRightClick) << "44:A8:C2:00:00:01"
      << "198.51.100.21";
}

void WindowListMenuTest::menuActsOnTheRowItOpensOn() {
  QFETCH(int, row);
  QFETCH(int, how);
  QFETCH(QString, mac);
  QFETCH(QString, ip);
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:02,ip=198.51.100.12", "--printer",
                         "mac=02:00:00:00:00:01,ip=198.51.100.11", "--text-printer",
                         "mac=44A8C2000001,ip=198.51.100.21"});
  if (!peer) return;
  Window window;
  window.Search();
  QTRY_COMPARE(window.ResultCount(), 3);
  // Each item by its key, on a menu opened anew.
  const struct {
    Qt::Key key;
    const char* what;
  } items[] = {{Qt::Key_M, "Copy MAC address"},
               {Qt::Key_P, "Copy IP address"},
               {Qt::Key_W, "Open web page"}};
  QStringList copied;
  for (const auto& item : items) {
    QMenu* menu = OpenMenu(&window, row, Opening(how));
    QVERIFY2(menu != nullptr, item.what);
    QCOMPARE(window.CurrentResult(), row);  // a right-click selects its row too
    QTest::keyClick(menu, item.key);
    QTRY_VERIFY(!menu->isVisible());
    copied << QGuiApplication::clipboard()->text();
  }
  QCOMPARE(copied, (QStringList{mac, ip, ip}));
  QCOMPARE(m_seen.opened, QList<QUrl>{QUrl(QStringLiteral("http://%1/").arg(ip))});
  QVERIFY(m_seen.messages.isEmpty());
}

void WindowListMenuTest::webPageIsOfferedOnlyForAPrinterAddress() {
  const struct {
    const char* mac;
    const char* ip;
    bool offered;
  } printers[] = {{"02:00:00:00:00:01", "198.51.100.11", true},
                  {"02:00:00:00:00:02", "0.0.0.0", false},
                  {"02:00:00:00:00:03", "127.0.0.1", false},
                  {"02:00:00:00:00:04", "224.0.0.1", false},
                  {"02:00:00:00:00:05", "255.255.255.255", false}};
  std::vector<std::string> args;
  for (const auto& printer : printers) {
    args.push_back("--printer");
    args.push_back(std::string("mac=") + printer.mac + ",ip=" + printer.ip);
  }
  auto peer = StartPeer(args);
  if (!peer) return;
  Window window;
  window.Search();
  QCOMPARE(window.ResultCount(), int(std::size(printers)));
  auto* openWebPage = window.Find<QAction>("open_web_page_action");
  for (int row = 0; row < int(std::size(printers)); ++row) {
    QMenu* menu = OpenMenu(&window, row, Opening::kRightClick);
    QVERIFY2(menu != nullptr, printers[row].ip);
    QVERIFY2(openWebPage->isEnabled() == printers[row].offered, printers[row].ip);
    QTest::keyClick(menu, printers[row].offered ? Qt::Key_W : Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
  }
  QCOMPARE(m_seen.opened, QList<QUrl>{QUrl(QStringLiteral("http://198.51.100.11/"))});
}

void WindowListMenuTest::menuKeepsItsPrinterWhenALateReplyMovesTheSelection() {
  auto peer = StartPeer({"--printer", "mac=02:00:00:00:00:01,ip=198.51.100.11", "--printer",
                         "mac=02:00:00:00:00:02,ip=198.51.100.12"});
  if (!peer) return;
  Window window;
  window.Search();
  QCOMPARE(window.ResultCount(), 2);
  QMenu* menu = OpenMenu(&window, 1, Opening::kRightClick);
  QVERIFY(menu != nullptr);
  // A text printer answers while the menu is open: its row is listed and row 0 selected.
  QVERIFY(SendFromPrinter(peer->Lab(), InfoReply("44A8C2000009", "198.51.100.29")));
  QTRY_COMPARE(window.ResultCount(), 3);
  QCOMPARE(window.CurrentResult(), 0);
  QVERIFY(menu->isVisible());
  QTest::keyClick(menu, Qt::Key_P);
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("198.51.100.12"));
}

void WindowListMenuTest::savedListIsWhatTheCliPrints_data() {
  QTest::addColumn<int>("filter");
  QTest::addColumn<QString>("option");
  QTest::newRow("CSV") << 0 << "--csv";
  QTest::newRow("JSON") << 1 << "--json";
}

void WindowListMenuTest::savedListIsWhatTheCliPrints() {
  QFETCH(int, filter);
  QFETCH(QString, option);
  auto peer = StartPeer(BOTH_FAMILIES);
  if (!peer) return;
  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("printers"));
  {
    Window window;
    window.Search();
    QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
    QCOMPARE(window.ResultCount(), BOTH_FAMILIES_ROWS);
    QVERIFY(SaveList(&window, path, filter));
  }  // the window closes: netvora-cli can have the text port
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const std::string saved = file.readAll().toStdString();
  const CliResult cli = RunCli(peer->Lab(), "search " + option.toStdString());
  QCOMPARE(cli.status, 0);

  if (filter == 0) {
    const std::vector<std::string> records = CsvRecords(saved);
    QCOMPARE(records.size(), size_t(1 + BOTH_FAMILIES_ROWS));  // the header row and each printer
    QVERIFY2(SameApartFromOrder(records, CsvRecords(cli.out)), cli.out.c_str());
    // The version that a spreadsheet would run as a formula goes behind a single quote, inside
    // the double quotes; the one that begins with a byte above ASCII is only quoted.
    const std::string end = std::string(",") + LAB_CLIENT_INTERFACE + "\r\n";
    QVERIFY2(saved.find("\r\ntext,44:A8:C2:00:00:03,198.51.100.20,255.255.255.0,198.51.100.1,"
                        "9100,,off,\"'=.\"\",\"" +
                        end) != std::string::npos,
             saved.c_str());
    QVERIFY2(saved.find(",off,\"\xE9.\r\n\"" + end) != std::string::npos, saved.c_str());
    // The saved list is a plan that changes nothing.
    const CliResult apply = RunCli(peer->Lab(), "apply --dry-run " + path.toStdString());
    QCOMPARE(apply.status, 0);
    QCOMPARE(static_cast<int>(std::count(apply.out.begin(), apply.out.end(), '\n')),
             BOTH_FAMILIES_ROWS);
    QVERIFY2(apply.out.find(": 44:A8:C2:00:00:03 unchanged\n") != std::string::npos,
             apply.out.c_str());
  } else {
    const nlohmann::json parsed = nlohmann::json::parse(saved, nullptr, false);
    QVERIFY(parsed.is_array());
    QCOMPARE(parsed.size(), size_t(BOTH_FAMILIES_ROWS));
    QCOMPARE(parsed[0].value("interface", ""), std::string(LAB_CLIENT_INTERFACE));
    QVERIFY2(SameApartFromOrder(JsonLines(saved), JsonLines(cli.out)), cli.out.c_str());
  }
  QVERIFY(m_seen.messages.isEmpty());
}

void WindowListMenuTest::searchAtAnAddressFindsPrintersBehindARouter_data() {
  QTest::addColumn<QString>("locale");
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("route");
  QTest::addColumn<QString>("saved");  // what the status dialog of a stored save says
  QTest::newRow("a printer's address")
      << "en_US.UTF-8" << LAB_ROUTED_PRINTER_ADDRESS
      << "Answered on interface lan0 (198.51.100.1) to a search at 203.0.113.2"
      << "Save Completed !!!";
  QTest::newRow("its subnet's broadcast, Korean")
      << "ko_KR.UTF-8" << LAB_ROUTED_BROADCAST_ADDRESS
      << "203.0.113.255 주소로 검색, 인터페이스 lan0 (198.51.100.1)에서 응답함"
      << "프린터에 저장이 완료되었습니다.";
}

void WindowListMenuTest::searchAtAnAddressFindsPrintersBehindARouter() {
  QFETCH(QString, locale);
  QFETCH(QString, address);
  QFETCH(QString, route);
  QFETCH(QString, saved);
  setenv("LANG", locale.toUtf8().constData(), 1);
  std::string why;
  const auto lab = NetnsLab::Create(&why, LabLayout::kRouted);
  if (!lab) {
    if (LabRequired()) QFAIL(why.c_str());
    QSKIP(why.c_str());
  }
  const SimProcess sim(*lab,
                       "--printer mac=02:00:00:00:00:05,ip=203.0.113.2,gateway=203.0.113.1 "
                       "--text-printer mac=44A8C2000005,ip=203.0.113.2,gateway=203.0.113.1");
  QVERIFY(sim.Listening());
  QVERIFY(lab->EnterClient());
  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("routed.json"));
  {
    Window window;
    DialogAnswerer answerer({[&](QWidget* dialog) {
      // Typed as a person types an address: digits and dots, each key to the part that has
      // the focus, then Enter.
      auto* field = dialog->findChild<CIpAddressField*>(QStringLiteral("address_search_ip"));
      for (const QChar c : address) QTest::keyClick(field->focusWidget(), c.toLatin1());
      QTest::keyClick(field->focusWidget(), Qt::Key_Return);
    }});
    window.Find<QAction>("search_at_address_action")->trigger();
    QVERIFY(answerer.Done());
    QTRY_COMPARE(window.Rows(), (QStringList{"02:00:00:00:00:05", "44:A8:C2:00:00:05"}));
    for (int row = 0; row < 2; ++row) QCOMPARE(window.ResultTip(row), route);
    QCOMPARE(window.Address("1023_ip"), QStringLiteral("203.0.113.2"));
    QTRY_VERIFY_WITH_TIMEOUT(window.VisibleStatus() == nullptr, SETTLE_TIMEOUT_MS);
    // Save on a row found so goes to the address searched.
    window.ClickRow(0);
    window.TypeText("1021_port", QStringLiteral("9300"));
    StatusAnswerer status;
    window.Click("1026_save");
    QCOMPARE(int(status.Outcomes().size()), 1);
    QCOMPARE(status.Outcomes()[0].text, saved);
    QVERIFY2(sim.Log().find("stored 02:00:00:00:00:05 ip=203.0.113.2 mask=255.255.255.0 "
                            "gateway=203.0.113.1 port=9300") != std::string::npos,
             sim.Log().c_str());
    QVERIFY(SaveList(&window, path, 1));
  }
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const std::string list = file.readAll().toStdString();
  const CliResult cli = RunCli(*lab, "search --json --to " + address.toStdString());
  QCOMPARE(cli.status, 0);
  QVERIFY2(SameApartFromOrder(JsonLines(list), JsonLines(cli.out)), list.c_str());
  QVERIFY(m_seen.messages.isEmpty());
}

QTEST_MAIN(WindowListMenuTest)
#include "window_list_menu_test.moc"
