// netvora-cli against hostile or faulty peers on the network: datagrams that keep coming
// do not keep a search running, and text replies whose fields are not hexadecimal digits
// are dropped. The real executables, in a namespace lab; every run is bounded by
// `timeout`, so that a wait that never ends fails its row (status 124) instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/cli/cli_lab.h"

namespace {

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(HostileNetwork, OnlyANewPrinterProlongsASearchAndTenSecondsEndIt) {
  struct Row {
    const char* name;
    const char* sim;
    int configs, texts;        // printers listed
    double atLeast, lessThan;  // seconds the search takes
  } rows[] = {
      {"configuration answers repeated every 1.9 s", "--repeat-answers 1900", 2, 0, 1.9, 4.0},
      {"text answers repeated every 1 s",
       "--silent --text-printer mac=44A8C2000001 --repeat-answers 1000", 0, 1, 1.9, 4.0},
      {"a junk byte every 0.5 s to both ports", "--text-printer mac=44A8C2000001 --junk-every 500",
       2, 1, 1.9, 4.0},
      {"a new printer every 0.9 s for 27 s", "--printers 30 --reply-interval 900", 11, 0, 9.9,
       11.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NETVORA_REQUIRE_LAB(lab);
    SimProcess sim(*lab, row.sim);
    ASSERT_TRUE(sim.Listening());
    const auto start = std::chrono::steady_clock::now();
    const CliResult search = RunCli(*lab, "search --csv", "timeout 30");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(0, search.status) << search.err;
    EXPECT_GE(seconds, row.atLeast);
    EXPECT_LT(seconds, row.lessThan);
    const int configs = CountOf(search.out, "\nconfig,");
    EXPECT_GE(configs, row.configs);
    EXPECT_LE(configs, row.configs + 1);  // the ceiling may fall just after a new answer
    EXPECT_EQ(row.texts, CountOf(search.out, "\ntext,"));
  }
}

TEST(HostileNetwork, TextRepliesWithFieldsThatAreNotHexadecimalAreDropped) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab,
                 "--silent --text-printer mac=44A8C2000001,ip=198.51.100.21 "
                 "--text-printer mac=44A8C2000002,ip-chars=ZZ6433GG "
                 "--text-printer mac=44A8C2000003,port-chars=-1zz "
                 "--text-printer mac=44A8C2000004,nul-at=100");
  ASSERT_TRUE(sim.Listening());
  const CliResult search = RunCli(*lab, "search --csv", "timeout 30");
  EXPECT_EQ(0, search.status) << search.err;
  EXPECT_EQ(1, CountOf(search.out, "\ntext,")) << search.out;
  EXPECT_NE(std::string::npos, search.out.find("\ntext,44:A8:C2:00:00:01,198.51.100.21,"))
      << search.out;
}

}  // namespace
