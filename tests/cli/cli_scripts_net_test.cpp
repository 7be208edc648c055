// netvora-cli as scripts and configuration tools drive it: set writes only what differs and
// has a dry run; apply reads a plan from a pipe and takes a search's CSV as a plan; --to for
// apply and test-print behind a router; exit statuses for changes pending, partly failed
// and a busy port with --wait; errors as JSON; --opt=value, --quiet and --interface by
// address. The real executables, in namespace labs.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/socket_port.h"
#include "tests/cli/cli_lab.h"
#include "textproto/text_message.h"

namespace {

constexpr const char* PRINTERS =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10 "
    "--printer mac=02:00:00:00:00:02,ip=198.51.100.11 "
    "--text-printer mac=44a8c2000001,ip=198.51.100.20";

// How many settings writes the simulator has stored so far.
size_t StoredCount(const SimProcess& sim) {
  const std::string log = sim.Log();
  size_t count = 0;
  for (size_t at = log.find("stored "); at != std::string::npos; at = log.find("stored ", at + 1))
    ++count;
  return count;
}

nlohmann::json Json(const std::string& text) { return nlohmann::json::parse(text, nullptr, false); }

// `shellBefore | netvora-cli ARGS` (or `netvora-cli ARGS shellAfter`) in the client namespace,
// with standard error in a file of the run's own `name`, so that runs may go side by side.
CliResult RunCliShell(const NetnsLab& lab, const std::string& name, const std::string& before,
                      const std::string& args) {
  const std::string errPath = TempPath(name + ".err");
  CliResult result;
  result.status = lab.RunIn(lab.ClientNamespace(),
                            before + " env XDG_STATE_HOME=" + TempPath("state") + " " +
                                NETVORA_CLI_PATH + " " + args + " 2>" + errPath,
                            &result.out);
  result.err = ReadFile(errPath);
  std::remove(errPath.c_str());
  return result;
}

TEST(CliScripts, SetWritesOnlyWhatDiffersAndADryRunSendsNothing) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  const std::string log = TempPath("set.jsonl");
  std::remove(log.c_str());
  struct Row {
    const char* name;
    const char* args;
    int status;
    const char* outcome;
    bool sends;  // whether the row sends a write
  } rows[] = {
      {"nothing differs: unchanged, nothing sent", "--mac 02:00:00:00:00:01 --ip 198.51.100.10", 0,
       "unchanged", false},
      {"a dry run that would change: pending, nothing sent",
       "--mac 02:00:00:00:00:01 --port=9300 --dry-run", 3, "would change", false},
      {"the change", "--mac=02:00:00:00:00:01 --port 9300", 0, "stored", true},
      {"the same change again", "--mac 02-00-00-00-00-01 --port 9300", 0, "unchanged", false},
      {"a dry run with nothing to change", "--mac 02:00:00:00:00:01 --port 9300 --dry-run", 0,
       "unchanged", false},
      {"a text printer, nothing differs", "--mac 44:A8:C2:00:00:01 --dhcp off", 0, "unchanged",
       false},
      {"a printer not found", "--mac 02:00:00:00:00:09 --port 9300", 1, "not found", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const size_t storedBefore = StoredCount(sim);
    const CliResult set =
        RunCli(*lab, std::string("set --json --log ") + log + " --wait=0 " + row.args);
    EXPECT_EQ(row.status, set.status) << set.err;
    const nlohmann::json record = Json(set.out);
    ASSERT_TRUE(record.is_object()) << set.out;
    EXPECT_EQ("set", record.value("verb", ""));
    EXPECT_EQ(row.outcome, record.value("outcome", "")) << set.out;
    EXPECT_EQ(row.sends, StoredCount(sim) > storedBefore) << sim.Log();
  }
  // The dry run's record shows the change, old and new, and the printer as it stands.
  const nlohmann::json pending =
      Json(RunCli(*lab, "set --json --mac 02:00:00:00:00:02 --port 9400 --dry-run").out);
  EXPECT_EQ(nlohmann::json::parse("{\"port\": [9100, 9400]}"), pending["changes"]) << pending;
  EXPECT_EQ("198.51.100.11", pending.value("ip", "")) << pending;
  EXPECT_EQ("lan0", pending.value("interface", "")) << pending;
  // Only the write that went out is logged.
  std::ifstream file(log);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(Json(line));
  ASSERT_EQ(1u, lines.size());
  EXPECT_EQ("stored", lines[0].value("outcome", ""));
  EXPECT_EQ(nlohmann::json::parse("{\"port\": [9100, 9300]}"), lines[0]["changes"]);
  std::remove(log.c_str());
}

TEST(CliScripts, ASearchsCsvIsAPlanAndAPlanComesThroughAPipe) {
  NETVORA_REQUIRE_LAB(lab);
  // With a printer that reports no settings: address 0.0.0.0, port 0.
  SimProcess sim(*lab, std::string(PRINTERS) + " --printer mac=02:00:00:00:00:03,header-only");
  ASSERT_TRUE(sim.Listening());
  const std::string csv = TempPath("printers.csv");
  const CliResult search = RunCliShell(*lab, "search", "", "search --csv --quiet > " + csv);
  ASSERT_EQ(0, search.status) << search.err;

  // The export fed back changes nothing: every row unchanged, nothing sent.
  const CliResult same = RunCliShell(*lab, "same", "cat " + csv + " |", "apply --json -");
  EXPECT_EQ(0, same.status) << same.err;
  std::istringstream rows(same.out);
  size_t count = 0;
  for (std::string line; std::getline(rows, line); ++count) {
    EXPECT_EQ("unchanged", Json(line).value("outcome", "")) << line;
  }
  EXPECT_EQ(4u, count) << same.out;
  EXPECT_EQ(0u, StoredCount(sim));

  // A plan through a pipe, with a dry run first: pending (3), then stored.
  const std::string planFile = TempPath("pipe.csv");
  std::ofstream(planFile) << "mac,port\n02:00:00:00:00:02,9500\n";
  const std::string plan = "cat " + planFile + " |";
  const CliResult dry = RunCliShell(*lab, "dry", plan, "apply --dry-run -");
  EXPECT_EQ(3, dry.status) << dry.err;
  EXPECT_EQ("line 2: 02:00:00:00:00:02 would change: port 9100 -> 9500\n", dry.out);
  const CliResult apply =
      RunCliShell(*lab, "apply", plan, "apply --log " + TempPath("apply.jsonl") + " -");
  EXPECT_EQ(0, apply.status) << apply.err;
  EXPECT_EQ("line 2: 02:00:00:00:00:02 changed: port 9100 -> 9500\n", apply.out);
  EXPECT_NE(0u, StoredCount(sim));
  std::remove(csv.c_str());
  std::remove(planFile.c_str());
  std::remove(TempPath("apply.jsonl").c_str());
}

TEST(CliScripts, ApplyAndTestPrintReachARoutedSiteWithTo) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kRouted);
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:05,ip=203.0.113.2,gateway=203.0.113.1 "
                 "--text-printer mac=44A8C2000005,ip=203.0.113.2,gateway=203.0.113.1");
  ASSERT_TRUE(sim.Listening());
  const std::string plan = TempPath("routed.csv");
  std::ofstream(plan) << "mac,port,dhcp\n02:00:00:00:00:05,9300,\n44:A8:C2:00:00:05,,on\n";
  // Without --to the rows are not found (broadcasts stay on this side): exit 1, not 0.
  const CliResult lost = RunCli(*lab, "apply --dry-run " + plan);
  EXPECT_EQ(1, lost.status) << lost.out;
  EXPECT_NE(std::string::npos, lost.out.find("02:00:00:00:00:05 not found")) << lost.out;

  const CliResult print =
      RunCli(*lab, "test-print --json --to=203.0.113.2 --mac 02:00:00:00:00:05");
  EXPECT_EQ(0, print.status) << print.err;
  EXPECT_EQ("printed", Json(print.out).value("outcome", "")) << print.out;
  std::string log;
  for (int tries = 0; tries < 50 && log.find("printed") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    log = sim.Log();
  }
  EXPECT_NE(std::string::npos, log.find("MAC Address : 02:00:00:00:00:05\r\n")) << log;

  const CliResult apply =
      RunCli(*lab, "apply --to 203.0.113.2 --log " + TempPath("routed.jsonl") + " " + plan);
  EXPECT_EQ(0, apply.status) << apply.err;
  EXPECT_EQ(
      "line 2: 02:00:00:00:00:05 changed: port 9100 -> 9300\n"
      "line 3: 44:A8:C2:00:00:05 changed: dhcp off -> on\n",
      apply.out);

  std::remove(plan.c_str());
  std::remove(TempPath("routed.jsonl").c_str());
}

TEST(CliScripts, ABusyPortEndsWithFiveOrIsWaitedFor) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  ASSERT_TRUE(lab->EnterClient());
  SocketHandle holder = CreateUdpSocket();  // as a second netvora-cli holds it
  ASSERT_TRUE(BindAnyAddress(holder, TEXT_PORT));
  // Not handed to the programs this test starts, which would hold the port too.
  ASSERT_EQ(0, fcntl(static_cast<int>(holder), F_SETFD, FD_CLOEXEC));
  ASSERT_TRUE(lab->LeaveToHost());

  // Busy: 5, and with --json the error is a JSON object on standard output.
  const CliResult busy = RunCli(*lab, "search --json");
  EXPECT_EQ(5, busy.status) << busy.err;
  const nlohmann::json error = Json(busy.out);
  EXPECT_EQ("search", error.value("verb", "")) << busy.out;
  EXPECT_EQ(5, error.value("exit", 0)) << busy.out;
  EXPECT_NE(std::string::npos, error.value("error", "").find("cannot use UDP port 27700"))
      << busy.out;

  // With --wait the run waits for the port and goes on once it is free.
  CliResult waited{};
  std::thread run([&] { waited = RunCliShell(*lab, "waited", "", "search --wait 20"); });
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  CloseSocket(holder);
  run.join();
  EXPECT_EQ(0, waited.status) << waited.err;
  EXPECT_NE(std::string::npos, waited.out.find("02:00:00:00:00:01")) << waited.out;

  // Two runs at once, each waiting for the other's ports: both end well.
  CliResult first{}, second{};
  std::thread one([&] {
    first = RunCliShell(*lab, "first", "", "set --wait 60 --mac 02:00:00:00:00:01 --port 9301");
  });
  std::thread two([&] {
    second = RunCliShell(*lab, "second", "", "set --wait 60 --mac 02:00:00:00:00:02 --port 9302");
  });
  one.join();
  two.join();
  EXPECT_EQ(0, first.status) << first.err;
  EXPECT_EQ(0, second.status) << second.err;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.10 "
                                              "mask=255.255.255.0 gateway=198.51.100.1 port=9301"));
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:02 ip=198.51.100.11 "
                                              "mask=255.255.255.0 gateway=198.51.100.1 port=9302"));
}

TEST(CliScripts, ErrorsAreJsonQuietIsQuietAndInterfacesGoByAddress) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  struct Row {
    const char* name;
    const char* args;
    int status;
    const char* error;
  } rows[] = {
      {"a plan that is not there", "apply --json /nonexistent/plan.csv", 2,
       "cannot read the plan /nonexistent/plan.csv"},
      {"an unknown option", "set --json --colour=red", 2, "unknown argument '--colour'"},
      {"a plan refused", "apply --json --dry-run /dev/null", 2, "the plan is empty"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunCli(*lab, row.args);
    EXPECT_EQ(row.status, run.status) << run.err;
    const nlohmann::json error = Json(run.out);
    ASSERT_TRUE(error.is_object()) << run.out;
    EXPECT_EQ(row.status, error.value("exit", 0));
    EXPECT_NE(std::string::npos, error.value("error", "").find(row.error)) << run.out;
  }

  const CliResult quiet = RunCli(*lab, "set --quiet --mac 02:00:00:00:00:01 --port 9100");
  EXPECT_EQ(0, quiet.status) << quiet.err;
  EXPECT_EQ("", quiet.out);

  const CliResult byAddress = RunCli(*lab, "search --json --interface 198.51.100.1");
  EXPECT_EQ(0, byAddress.status) << byAddress.err;
  EXPECT_EQ(3u, Json(byAddress.out).size()) << byAddress.out;
  const CliResult unknown = RunCli(*lab, "search --interface 192.0.2.99");
  EXPECT_EQ(2, unknown.status);
  EXPECT_NE(std::string::npos, unknown.err.find("no interface '192.0.2.99'")) << unknown.err;
}

}  // namespace
