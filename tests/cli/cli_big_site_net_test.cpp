// netvora-cli on a big site: thousands of printers answering one search at once, as real
// printers do when the same broadcast reaches them all (printer-sim sends its answers as one
// burst). Every printer is listed and reachable by set and apply; answers the system still
// drops are reported. The real executables, in a namespace lab.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "tests/cli/cli_lab.h"

namespace {

// The CSV records of one family ("config" or "text"), counted with their distinct MACs.
struct Listed {
  int records = 0;
  std::set<std::string> macs;
};

Listed ListedOf(const std::string& csv, const std::string& family) {
  Listed listed;
  std::istringstream lines(csv);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, family.size() + 1, family + ",") != 0) continue;
    ++listed.records;
    listed.macs.insert(line.substr(family.size() + 1, 17));
  }
  return listed;
}

// The number in "netvora-cli: N answers were lost", or 0.
long LostAnswers(const std::string& err) {
  for (size_t from = err.find("netvora-cli: "); from != std::string::npos;
       from = err.find("netvora-cli: ", from + 1)) {
    long lost = 0;
    char word[8] = {};
    if (std::sscanf(err.c_str() + from, "netvora-cli: %ld %7s were lost", &lost, word) == 2 &&
        std::string(word) == "answers") {
      return lost;
    }
  }
  return 0;
}

TEST(BigSite, EveryPrinterOfOneBurstIsListedOnce) {
  struct Row {
    const char* name;
    const char* sim;
    int configs, texts;
  } rows[] = {
      {"300 configuration printers", "--printers 300", 300, 0},
      {"3,000 configuration and 1,000 text printers", "--printers 3000 --text-printers 1000", 3000,
       1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NETVORA_REQUIRE_LAB(lab);
    SimProcess sim(*lab, row.sim);
    ASSERT_TRUE(sim.Listening());
    const CliResult search = RunCli(*lab, "search --csv");
    EXPECT_EQ(0, search.status) << search.err;
    EXPECT_EQ(std::string::npos, search.err.find("lost")) << search.err;
    const Listed configs = ListedOf(search.out, "config");
    const Listed texts = ListedOf(search.out, "text");
    EXPECT_EQ(row.configs, configs.records);
    EXPECT_EQ(static_cast<size_t>(row.configs), configs.macs.size());
    EXPECT_EQ(row.texts, texts.records);
    EXPECT_EQ(static_cast<size_t>(row.texts), texts.macs.size());
    ASSERT_FALSE(configs.macs.empty());
    EXPECT_EQ("02:00:00:00:00:01", *configs.macs.begin());
  }
}

// Printer 2,000 of 3,000 (MAC 02:00:00:00:07:D0, address 198.51.100.10 like every 200th).
constexpr const char* PRINTER_2000 = "02:00:00:00:07:D0";

TEST(BigSite, SetAndApplyReachPrinter2000) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--printers 3000");
  ASSERT_TRUE(sim.Listening());
  const CliResult set = RunCli(*lab, std::string("set --mac ") + PRINTER_2000 + " --port 9300");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, sim.Log().find(std::string("stored ") + PRINTER_2000 +
                                              " ip=198.51.100.10 mask=255.255.255.0 "
                                              "gateway=198.51.100.1 port=9300"))
      << sim.Log();

  const std::string planPath = TempPath("plan.csv");
  std::ofstream(planPath) << "mac,ip\n02:00:00:00:00:01,198.51.100.10\n";
  const CliResult apply = RunCli(*lab, "apply --dry-run " + planPath);
  std::remove(planPath.c_str());
  EXPECT_EQ(2, apply.status);
  EXPECT_NE(std::string::npos,
            apply.err.find(std::string("198.51.100.10 goes to 02:00:00:00:00:01, but ") +
                           PRINTER_2000 + " holds it and keeps it"))
      << apply.err;
}

TEST(BigSite, AnswersTheSystemDroppedAreCountedOnStandardError) {
  NETVORA_REQUIRE_LAB(lab);
  // Without CAP_NET_ADMIN the receive buffers stay within net.core.rmem_max, which Linux
  // doubles; the configuration answers (up to 1460 bytes and 1024 of bookkeeping) set the
  // smaller count.
  long rmemMax = 0;
  std::ifstream("/proc/sys/net/core/rmem_max") >> rmemMax;
  const long held = 2 * rmemMax / (1460 + 1024);
  constexpr int PRINTERS = 5000;
  if (held >= PRINTERS) GTEST_SKIP() << "net.core.rmem_max holds all " << PRINTERS << " answers";
  SimProcess sim(*lab, "--printers 5000 --reply-delay 500");
  ASSERT_TRUE(sim.Listening());
  // The search is stopped while the burst arrives, so that the buffer overflows.
  const std::string script = TempPath("stopped.sh");
  std::ofstream(script) << "\"$@\" & p=$!\nsleep 0.3\nkill -STOP $p\nsleep 1.5\n"
                           "kill -CONT $p\nwait $p\n";
  const CliResult search =
      RunCli(*lab, "search --csv",
             "sh " + script + " setpriv --inh-caps=-net_admin --bounding-set=-net_admin");
  std::remove(script.c_str());
  EXPECT_EQ(0, search.status) << search.err;
  EXPECT_NE(std::string::npos,
            search.err.find("netvora-cli: the system grants receive buffers for " +
                            std::to_string(held) + " answers at once, not 10000"))
      << search.err;
  // Each printer answers both copies of the request: a printer is missing from the list
  // only when both of its answers were dropped.
  const long lost = LostAnswers(search.err);
  const int listed = ListedOf(search.out, "config").records;
  EXPECT_LT(listed, PRINTERS);
  EXPECT_GE(lost, 2 * (PRINTERS - listed)) << search.err;
  EXPECT_LE(lost, 2 * PRINTERS) << search.err;
}

}  // namespace
