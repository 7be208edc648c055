// The same printer faults against both front-ends: netvora-cli set and the window's Save
// (offscreen, real widgets), each against printer-sim in a lab of its own, must report the
// same outcome for each fault, and write only the printer they were asked to. Every
// exchange here stays inside the lab.
#include <QtTest>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/message_box.h"
#include "app/password_prompt.h"
#include "tests/app/window_fixture.h"
#include "tests/cli/cli_lab.h"
#include "tests/net/sim_process.h"

namespace {

constexpr const char* CONFIG_MAC = "02:00:00:00:00:01";
constexpr const char* TEXT_MAC = "44:A8:C2:00:00:01";
constexpr const char* NEW_PORT = "9300";

// The engine's word for an outcome, from the change-log line that netvora-cli wrote: the
// log's outcome is that word.
QString CliOutcome(const std::string& logLine) {
  const std::string key = "\"outcome\": \"";
  const size_t start = logLine.find(key);
  if (start == std::string::npos) return QStringLiteral("not logged");
  const size_t end = logLine.find('"', start + key.size());
  return QString::fromStdString(logLine.substr(start + key.size(), end - start - key.size()));
}

// The engine's word for what the window showed: a message of the write, or the status
// dialog's ending.
QString WindowOutcome(const QString& shown) {
  const struct {
    const char* start;
    const char* word;
  } words[] = {{"Save Completed !!!", "stored"},
               {"The printer answered but kept", "kept"},
               {"The printer acknowledged the settings but", "kept"},
               {"The printer's answers disagree", "kept"},
               {"Password mismatch error occured.", "refused"},
               {"The printer refused the settings", "refused"},
               {"No response from selected Ethernet Card.", "no answer"},
               {"Save Error !!!", "no answer"}};
  for (const auto& word : words) {
    if (shown.startsWith(QLatin1String(word.start))) return QString::fromLatin1(word.word);
  }
  return QString();
}

// A log line of the simulator's that says it stored the printer's new port.
bool StoredNewPort(const SimProcess& sim) {
  return sim.Log().find(std::string("port=") + NEW_PORT) != std::string::npos;
}

}  // namespace

class FrontEndsNetTest : public QObject {
  Q_OBJECT

 private slots:
  void init();
  void cleanup();
  void bothFrontEndsReportTheSameOutcome_data();
  void bothFrontEndsReportTheSameOutcome();

 private:
  // The outcomes of netvora-cli set, one run per password (no --password for "").
  QStringList RunCliSets(const NetnsLab& lab, const QString& mac,
                         const std::vector<std::string>& cliArgs);
  // The outcome of the window's Save of the row with that MAC; *interfaceName receives the
  // interface the row says its printer answered on.
  QStringList RunWindowSave(const NetnsLab& lab, const QString& mac, QString* interfaceName);

  QStringList m_shown;  // what the window showed, in order
  std::optional<QByteArray> m_password;
};

void FrontEndsNetTest::init() {
  m_shown.clear();
  m_password.reset();
  SetMessageBoxHandler([this](const MessageRequest& request) { m_shown << request.text; });
  SetPasswordPromptHandler([this](const PasswordRequest&) {
    WaitOutTheDuplicateAnswer();
    return m_password;
  });
  ResetWindowTestState();
}

void FrontEndsNetTest::cleanup() {
  SetMessageBoxHandler(nullptr);
  SetPasswordPromptHandler(nullptr);
}

QStringList FrontEndsNetTest::RunCliSets(const NetnsLab& lab, const QString& mac,
                                         const std::vector<std::string>& cliArgs) {
  QStringList outcomes;
  const std::string log = TempPath("front-ends.jsonl");
  for (const std::string& args : cliArgs) {
    std::remove(log.c_str());
    const CliResult set = RunCli(lab, "set --log " + log + " --mac " + mac.toStdString() +
                                          " --port " + NEW_PORT + " " + args);
    const QString outcome = CliOutcome(ReadFile(log));
    // The exit status agrees: 0 only for a verified write.
    outcomes << (outcome == QLatin1String("stored") && set.status != 0 ? set.err.c_str() : outcome);
  }
  std::remove(log.c_str());
  return outcomes;
}

QStringList FrontEndsNetTest::RunWindowSave(const NetnsLab& lab, const QString& mac,
                                            QString* interfaceName) {
  if (!lab.EnterClient()) return {QStringLiteral("no client namespace")};
  QStringList outcomes;
  {
    Window window;
    window.Search();
    if (!QTest::qWaitFor([&] { return window.Rows().contains(mac); }))
      return {QStringLiteral("not listed")};
    const int row = window.Rows().indexOf(mac);
    window.ClickRow(row);
    *interfaceName = window.ResultTip(row);
    window.TypeText("1021_port", QString::fromLatin1(NEW_PORT));
    m_shown.clear();
    StatusAnswerer answerer;
    window.Click("1026_save");
    QStringList shown = m_shown;
    for (const StatusAnswerer::Outcome& status : answerer.Outcomes()) shown << status.text;
    for (const QString& text : shown) {
      const QString word = WindowOutcome(text);
      // The status dialog's error after a message that said what happened repeats it.
      if (!word.isEmpty() && !(word == QLatin1String("no answer") && !outcomes.isEmpty()))
        outcomes << word;
    }
  }
  if (!lab.LeaveToHost()) outcomes << QStringLiteral("still in the lab");
  return outcomes;
}

void FrontEndsNetTest::bothFrontEndsReportTheSameOutcome_data() {
  QTest::addColumn<int>("layout");
  QTest::addColumn<QString>("printers");        // printer-sim on the client's first network
  QTest::addColumn<QString>("secondPrinters");  // on its second network ("": none)
  QTest::addColumn<QString>("mac");
  QTest::addColumn<std::vector<std::string>>("cliArgs");  // one set run each
  QTest::addColumn<QStringList>("outcomes");
  QTest::addColumn<bool>("stored");

  const int twoHosts = int(LabLayout::kTwoHosts);
  const std::vector<std::string> once = {""};
  QTest::newRow("stored") << twoHosts << "--printer mac=02:00:00:00:00:01"
                          << "" << CONFIG_MAC << once << QStringList{"stored"} << true;
  QTest::newRow("kept values") << twoHosts << "--printer mac=02:00:00:00:00:01,keeps-settings"
                               << "" << CONFIG_MAC << once << QStringList{"kept"} << false;
  // Its answer to the write carries no record: both read it back and find the new port.
  QTest::newRow("header-only answer")
      << twoHosts << "--printer mac=02:00:00:00:00:01,header-only-on-write"
      << "" << CONFIG_MAC << once << QStringList{"stored"} << true;
  QTest::newRow("status 7") << twoHosts << "--printer mac=02:00:00:00:00:01,write-status=7"
                            << "" << CONFIG_MAC << once << QStringList{"refused"} << false;
  // The window asks for the password after the refusal; the CLI is run again with it.
  QTest::newRow("password refused then accepted")
      << twoHosts << "--printer mac=02:00:00:00:00:01,password=secret,hides-password"
      << "" << CONFIG_MAC << std::vector<std::string>{"", "--password secret"}
      << QStringList{"refused", "stored"} << true;
  QTest::newRow("no answer") << twoHosts << "--printer mac=02:00:00:00:00:01,silent-on-write"
                             << "" << CONFIG_MAC << once << QStringList{"no answer"} << false;
  QTest::newRow("text save acknowledged by a stranger")
      << twoHosts << "--text-printer mac=44A8C2000001,ip=198.51.100.21 --text-stranger-on-write"
      << "" << TEXT_MAC << once << QStringList{"kept"} << false;
  QTest::newRow("text save stored")
      << twoHosts << "--text-printer mac=44A8C2000001,ip=198.51.100.21"
      << "" << TEXT_MAC << once << QStringList{"stored"} << true;
  // A stranger on the link at the address the printer reports answers every write as stored;
  // the printer keeps its port, the configuration printer answering 200 ms later.
  const int sharedLink = int(LabLayout::kSharedLink);
  QTest::newRow("configuration save answered by a stranger too")
      << sharedLink << "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,keeps-settings,delay=200"
      << "--mirror-writes" << CONFIG_MAC << once << QStringList{"kept"} << false;
  QTest::newRow("text save read back from a stranger too")
      << sharedLink << "--text-printer mac=44A8C2000001,ip=198.51.100.10,keeps-settings"
      << "--mirror-writes" << TEXT_MAC << once << QStringList{"kept"} << false;
  // One MAC behind both interfaces: the CLI picks the first network, the window writes the
  // printer of the interface its row names.
  const int twoInterfaces = int(LabLayout::kTwoInterfaces);
  const std::vector<std::string> firstNetwork = {std::string("--interface ") +
                                                 LAB_CLIENT_INTERFACE};
  QTest::newRow("one configuration MAC on two interfaces")
      << twoInterfaces << "--printer mac=02:00:00:00:00:01,ip=198.51.100.10"
      << "--printer mac=02:00:00:00:00:01,ip=192.0.2.10,gateway=192.0.2.1" << CONFIG_MAC
      << firstNetwork << QStringList{"stored"} << true;
  QTest::newRow("one text MAC on two interfaces")
      << twoInterfaces << "--text-printer mac=44A8C2000001,ip=198.51.100.21"
      << "--text-printer mac=44A8C2000001,ip=192.0.2.21,gateway=192.0.2.1" << TEXT_MAC
      << firstNetwork << QStringList{"stored"} << true;
}

void FrontEndsNetTest::bothFrontEndsReportTheSameOutcome() {
  QFETCH(int, layout);
  QFETCH(QString, printers);
  QFETCH(QString, secondPrinters);
  QFETCH(QString, mac);
  QFETCH(std::vector<std::string>, cliArgs);
  QFETCH(QStringList, outcomes);
  QFETCH(bool, stored);
  std::string why;
  std::unique_ptr<NetnsLab> lab = NetnsLab::Create(&why, static_cast<LabLayout>(layout));
  if (!lab && !LabRequired()) QSKIP(why.c_str());
  QVERIFY2(lab, why.c_str());

  // Each front-end meets the printers fresh.
  for (const bool window : {false, true}) {
    SimProcess first(*lab, printers.toStdString());
    std::unique_ptr<SimProcess> second;
    if (!secondPrinters.isEmpty())
      second =
          std::make_unique<SimProcess>(*lab, lab->ThirdNamespace(), secondPrinters.toStdString());
    QVERIFY(first.Listening());
    QVERIFY(!second || second->Listening());
    m_password = QByteArray("secret");
    QString interfaceName;
    const QStringList reported =
        window ? RunWindowSave(*lab, mac, &interfaceName) : RunCliSets(*lab, mac, cliArgs);
    QCOMPARE(reported, outcomes);
    // Only the printer behind the interface written by is changed.
    const bool firstWritten =
        !window || interfaceName.contains(QLatin1String(LAB_CLIENT_INTERFACE));
    QCOMPARE(StoredNewPort(first), stored && firstWritten);
    if (second) QCOMPARE(StoredNewPort(*second), stored && !firstWritten);
  }
}

QTEST_MAIN(FrontEndsNetTest)
#include "front_ends_net_test.moc"
