// netvora-cli apply on a real network: the plan's checks against the printers found, the
// dry run, writes with verification, printers that refuse or cannot be verified, and the
// change log. The real executables, in a namespace lab.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_lab.h"

namespace {

constexpr const char* PRINTERS =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,model=16,password=secret "
    "--printer mac=02:00:00:00:00:02,ip=198.51.100.11,model=19 "
    "--printer mac=02:00:00:00:00:03,header-only "
    "--printer mac=02:00:00:00:00:04,ip=198.51.100.12,header-only-on-write "
    "--text-printer mac=44A8C2000001,ip=198.51.100.20";

// A plan file of this test program's own, removed with the object.
class PlanFile {
 public:
  // Written in binary mode so that the CRLF line ends of PLAN reach the command unchanged.
  explicit PlanFile(const std::string& text) : m_strPath(TempPath("plan.csv")) {
    std::ofstream(m_strPath, std::ios::binary) << text;
  }
  // Removes the file when the object goes; Apply keeps its PlanFile alive until RunCli has
  // returned.
  ~PlanFile() { std::remove(m_strPath.c_str()); }
  const std::string& Path() const { return m_strPath; }

 private:
  std::string m_strPath;
};

// Splits on '\n' only, so a CR before it stays in the line; a trailing newline adds no empty line,
// and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Each test gets a fresh lab and simulator. The one log path is shared by every Apply call of a
// test, so the change log builds up across them.
class ApplyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pLab = CreateLabOrSkip();
    // When creating the lab already recorded a failure, the test is not skipped, so that the
    // failure stands. The return keeps the later steps from using a null lab.
    if (!m_pLab) {
      if (!HasFailure()) GTEST_SKIP() << "network namespaces unavailable";
      return;
    }
    m_pSim = std::make_unique<SimProcess>(*m_pLab, PRINTERS);
    ASSERT_TRUE(m_pSim->Listening());
    // Clears a log left by an earlier test, so ChangeLog shows only this test's writes.
    std::remove(m_strLog.c_str());
  }
  void TearDown() override { std::remove(m_strLog.c_str()); }

  // The plan path goes last, after the caller's options, so each option comes before the file it
  // applies to.
  CliResult Apply(const std::string& options, const std::string& plan) {
    const PlanFile file(plan);
    return RunCli(*m_pLab, "apply --log " + m_strLog + " " + options + " " + file.Path());
  }
  std::string SimLog() const { return m_pSim->Log(); }
  std::vector<std::string> ChangeLog() const { return Lines(ReadFile(m_strLog)); }

 private:
  std::unique_ptr<NetnsLab> m_pLab;
  std::unique_ptr<SimProcess> m_pSim;
  const std::string m_strLog = TempPath("changes.jsonl");
};

// Every row must be refused with status 2 and nothing on standard output. The checks after the
// loop cover all rows at once: no printer stored anything and no change was logged.
TEST_F(ApplyTest, APlanWhoseAddressesConflictIsRefusedBeforeAnythingIsWritten) {
  struct Row {
    const char* name;
    const char* plan;
    const char* finding;
  } rows[] = {
      {"two printers given one address",
       "mac,ip\n02:00:00:00:00:01,198.51.100.50\n02:00:00:00:00:02,198.51.100.50\n",
       "line 3: 198.51.100.50 goes to two printers: 02:00:00:00:00:01 (line 2) and "
       "02:00:00:00:00:02\n"},
      {"an address that another printer holds and keeps",
       "mac,port,ip\n02:00:00:00:00:01,9300,198.51.100.11\n",
       "line 2: 198.51.100.11 goes to 02:00:00:00:00:01, but 02:00:00:00:00:02 holds it and "
       "keeps it\n"},
      {"an address that a text printer holds", "MAC,IP\n02:00:00:00:00:02,198.51.100.20\n",
       "but 44:A8:C2:00:00:01 holds it and keeps it\n"},
      {"an address not usable under its mask",
       "mac,ip,mask\n44:A8:C2:00:00:01,198.51.100.127,255.255.255.128\n",
       "line 2: Wrong Local IP address. 198.51.100.127 is not usable with mask "
       "255.255.255.128: it is a broadcast address\n"},
      // Addresses that would make the printer unreachable, refused by the rule they break.
      {"the subnet's network address", "mac,ip\n44:A8:C2:00:00:01,198.51.100.0\n",
       "it is the subnet's network address"},
      {"0.0.0.0", "mac,ip\n02:00:00:00:00:02,0.0.0.0\n", "0.0.0.0 (or an empty address)"},
      {"a multicast address", "mac,ip\n02:00:00:00:00:02,239.1.2.3\n", "a multicast address"},
      {"a mask that is not contiguous", "mac,mask\n44:A8:C2:00:00:01,255.0.255.0\n",
       "the subnet mask is not contiguous"},
      {"DHCP for a configuration printer", "mac,dhcp\n02:00:00:00:00:02,on\n",
       "line 2: dhcp applies to text-protocol printers only"},
  };
  // In the second row, 02 is not in the plan, so it keeps .11 and the address cannot go to 01.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult apply = Apply("", row.plan);
    EXPECT_EQ(2, apply.status);
    EXPECT_NE(std::string::npos, apply.err.find(row.finding)) << apply.err;
    EXPECT_NE(std::string::npos, apply.err.find("the plan is refused; nothing was written"));
    EXPECT_EQ("", apply.out);
  }
  EXPECT_EQ(std::string::npos, SimLog().find("stored")) << SimLog();
  EXPECT_TRUE(ChangeLog().empty());
}

// Blank fields keep the current value, so the row for 02 asks for nothing. The text printer's MAC
// is in lower case, its address is padded with spaces, and every line ends in CRLF; the outputs
// show each of these read as intended.
constexpr const char* PLAN =
    "mac,ip,port,dhcp,password\r\n"
    "02:00:00:00:00:01,198.51.100.40,9300,,secret\r\n"
    "02:00:00:00:00:02,,,,\r\n"
    "44:a8:c2:00:00:01, 198.51.100.41 ,9400,on,\r\n";

// Appends an unknown MAC and printer 03 with blank fields. Status 4 comes from the missing printer
// alone, while 03 counts as unchanged because nothing was asked of it.
TEST_F(ApplyTest, ADryRunShowsEachChangeAndWritesNothing) {
  const CliResult dry =
      Apply("--dry-run", std::string(PLAN) + "02:00:00:00:00:09,,,,\r\n02:00:00:00:00:03,,,,\r\n");
  EXPECT_EQ(4, dry.status) << dry.err;  // partly failed: a printer is missing
  EXPECT_EQ(
      "line 2: 02:00:00:00:00:01 would change: ip 198.51.100.10 -> 198.51.100.40, port 9100 -> "
      "9300\n"
      "line 3: 02:00:00:00:00:02 unchanged\n"
      "line 4: 44:A8:C2:00:00:01 would change: ip 198.51.100.20 -> 198.51.100.41, port 9100 -> "
      "9400, dhcp off -> on\n"
      "line 5: 02:00:00:00:00:09 not found\n"
      "line 6: 02:00:00:00:00:03 unchanged\n",
      dry.out);

  const CliResult json =
      Apply("--dry-run --json", "mac,gateway\n02:00:00:00:00:02,198.51.100.254\n");
  EXPECT_EQ(3, json.status) << json.err;  // changes pending
  EXPECT_EQ(
      "{\"verb\": \"apply\", \"line\": 2, \"outcome\": \"would change\", \"changes\": "
      "{\"gateway\": [\"198.51.100.1\", \"198.51.100.254\"]}, \"detail\": null, \"family\": "
      "\"config\", \"mac\": \"02:00:00:00:00:02\", \"ip\": \"198.51.100.11\", \"mask\": "
      "\"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 9100, \"model\": 19, "
      "\"interface\": \"lan0\", \"answered_from\": \"198.51.100.2\", \"to\": null, \"lost\": 0}\n",
      json.out);

  // A gateway the printer cannot reach is refused, as Save refuses it.
  const CliResult far = Apply("--dry-run", "mac,gateway\n02:00:00:00:00:02,192.0.2.1\n");
  // The gateway check runs during a dry run too, and refuses with status 2 before anything is
  // sent.
  EXPECT_EQ(2, far.status);
  EXPECT_NE(std::string::npos,
            far.err.find("line 2: Wrong gateway address: the gateway must be 0.0.0.0 (none) or "
                         "another address in the printer's subnet. gateway 192.0.2.1 is not "
                         "usable with 198.51.100.11/255.255.255.0: the gateway is outside the "
                         "printer's subnet"))
      << far.err;
  EXPECT_EQ(std::string::npos, SimLog().find("stored")) << SimLog();
  EXPECT_TRUE(ChangeLog().empty());
}

// Applies PLAN, then applies it again. The unchanged row for 02 writes nothing, so the log holds
// only the two stored rows.
TEST_F(ApplyTest, AppliesThePlanVerifiesItAndLogsEachWrite) {
  const CliResult apply = Apply("", PLAN);
  EXPECT_EQ(0, apply.status) << apply.err;
  EXPECT_EQ(
      "line 2: 02:00:00:00:00:01 changed: ip 198.51.100.10 -> 198.51.100.40, port 9100 -> 9300\n"
      "line 3: 02:00:00:00:00:02 unchanged\n"
      "line 4: 44:A8:C2:00:00:01 changed: ip 198.51.100.20 -> 198.51.100.41, port 9100 -> 9400, "
      "dhcp off -> on\n",
      apply.out);
  EXPECT_NE(std::string::npos,
            SimLog().find("stored 02:00:00:00:00:01 ip=198.51.100.40 mask=255.255.255.0 "
                          "gateway=198.51.100.1 port=9300"))
      << SimLog();
  // The simulator logs the text printer's MAC without separators, while the command's output and
  // change log use colons.
  EXPECT_NE(std::string::npos, SimLog().find("stored 44A8C2000001 ip=198.51.100.41 "
                                             "mask=255.255.255.0 gateway=198.51.100.1 port=9400 "
                                             "dhcp=on"))
      << SimLog();
  const std::vector<std::string> log = ChangeLog();
  ASSERT_EQ(2u, log.size());
  EXPECT_NE(std::string::npos,
            log[0].find("\"verb\": \"apply\", \"line\": 2, \"outcome\": \"stored\", \"changes\": "
                        "{\"ip\": [\"198.51.100.10\", \"198.51.100.40\"], \"port\": [9100, 9300]}, "
                        "\"detail\": null, \"family\": \"config\", \"mac\": \"02:00:00:00:00:01\""))
      << log[0];
  // The text printer's MAC in the same case as the configuration printer's.
  EXPECT_NE(std::string::npos,
            log[1].find("\"outcome\": \"stored\", \"changes\": {\"ip\": [\"198.51.100.20\", "
                        "\"198.51.100.41\"], \"port\": [9100, 9400], \"dhcp\": [false, true]}, "
                        "\"detail\": null, \"family\": \"text\", \"mac\": \"44:A8:C2:00:00:01\", "
                        "\"ip\": \"198.51.100.41\""))
      << log[1];
  // Compares where "run" falls in the first 50 characters of the two log lines, so that both lines
  // of one run open alike.
  EXPECT_EQ(log[0].substr(0, 50).find("\"run\""), log[1].substr(0, 50).find("\"run\""));

  // The same plan again finds nothing to change, and writes nothing.
  const CliResult again = Apply("--json", PLAN);
  EXPECT_EQ(0, again.status) << again.err;
  for (const std::string& line : Lines(again.out))
    EXPECT_NE(std::string::npos, line.find("\"outcome\": \"unchanged\"")) << line;
  EXPECT_EQ(3u, Lines(again.out).size());
  EXPECT_EQ(2u, ChangeLog().size());
}

// Four outcomes in one run: a wrong password, an unknown MAC, a good write and a write that cannot
// be read back. Any of these failing makes the run status 4.
TEST_F(ApplyTest, RowsThatDoNotEndAsPlannedFailTheRun) {
  const CliResult apply = Apply("",
                                "mac,ip,mask,port,password\n"
                                "02:00:00:00:00:01,,,9500,wrong\n"
                                "02:00:00:00:00:09,,,9500,\n"
                                "02:00:00:00:00:02,,,9600,\n"
                                "02:00:00:00:00:03,198.51.100.60,255.255.255.0,,\n");
  EXPECT_EQ(4, apply.status) << apply.err;  // partly failed
  EXPECT_EQ(
      "line 2: 02:00:00:00:00:01 refused by the printer: port 9100 -> 9500 (Password mismatch "
      "error occured.)\n"
      "line 3: 02:00:00:00:00:09 not found\n"
      "line 4: 02:00:00:00:00:02 changed: port 9100 -> 9600\n"
      // A printer that reports no settings cannot show that it took them.
      "line 5: 02:00:00:00:00:03 not verified: ip 0.0.0.0 -> 198.51.100.60, mask 0.0.0.0 -> "
      "255.255.255.0 (The printer answered but kept ip 0.0.0.0, mask 0.0.0.0.)\n",
      apply.out);
  // Three entries: refused, stored and kept. The unknown MAC reached no printer, so it adds none.
  const std::vector<std::string> log = ChangeLog();
  ASSERT_EQ(3u, log.size());
  EXPECT_NE(std::string::npos, log[0].find("\"outcome\": \"refused\""));
  EXPECT_NE(std::string::npos, log[1].find("\"mac\": \"02:00:00:00:00:02\""));
  EXPECT_NE(std::string::npos, log[1].find("\"outcome\": \"stored\""));
  EXPECT_NE(std::string::npos, log[2].find("\"mac\": \"02:00:00:00:00:03\""));
  // Stored only when the values read back match.
  EXPECT_NE(std::string::npos,
            log[2].find("\"outcome\": \"kept\", \"changes\": {\"ip\": [\"0.0.0.0\", "
                        "\"198.51.100.60\"], \"mask\": [\"0.0.0.0\", \"255.255.255.0\"]}, "
                        "\"detail\": \"The printer answered but kept ip 0.0.0.0, mask 0.0.0.0.\""))
      << log[2];
}

// Ten runs of the same one-line plan, to catch a late answer to an earlier write being taken for
// this run's read-back.
TEST_F(ApplyTest, APrinterThatAnswersWithItsHeaderAloneIsVerifiedEveryRun) {
  // Its answer to a write carries no record: each run reads it back and finds the port it
  // stored, whatever late answers to the write reach the search.
  for (int run = 0; run < 10; ++run) {
    SCOPED_TRACE(run);
    // A different port each run (9300 to 9309), so the write is a real change every time. The
    // simulator's log builds up across runs, so the search looks for this run's port.
    const std::string port = std::to_string(9300 + run);
    const CliResult apply = Apply("--json", "mac,port\n02:00:00:00:00:04," + port + "\n");
    EXPECT_EQ(0, apply.status) << apply.err;
    EXPECT_NE(std::string::npos, apply.out.find("\"outcome\": \"stored\"")) << apply.out;
    EXPECT_NE(std::string::npos, SimLog().find("stored 02:00:00:00:00:04 ip=198.51.100.12 "
                                               "mask=255.255.255.0 gateway=198.51.100.1 port=" +
                                               port))
        << SimLog();
  }
}

}  // namespace
