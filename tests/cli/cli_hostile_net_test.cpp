// netvora-cli against hostile or faulty peers on the network: datagrams that keep coming
// do not keep a search running, and text replies whose fields are not hexadecimal digits
// are dropped. The real executables, in a namespace lab; every run is bounded by
// `timeout`, so that a wait that never ends fails its row (status 124) instead of hanging.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/cli/cli_lab.h"

namespace {

// Counts matches of part in text. Each search resumes one character past the previous match, so
// overlapping matches count: in "aaa", "aa" is found twice. Callers prefix part with "\n", so only
// CSV rows that begin with the tag are counted. The heading row starts the output and has no
// newline before it.
int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Each row starts its own simulator and times one `search --csv`. In the first three rows only
// repeated answers or junk keep arriving, and the search must end between 1.9 and 4 seconds. In
// the last row a new printer answers every 0.9 s for 27 s, and the search must run at least 9.9 s
// but stop before 11.5 s. At that spacing, answers at 0, 0.9, … 9.0 s make the 11 configuration
// rows expected.
TEST(HostileNetwork, OnlyANewPrinterProlongsASearchAndTenSecondsEndIt) {
  // One scenario. `sim` is passed whole to the simulator. `configs` and `texts` are the rows each
  // family must list. `atLeast` and `lessThan` bound the wall-clock time of the search.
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
  // The simulator is declared inside the loop, so it is destroyed at the end of each pass and
  // cannot keep answering into the next row's search.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    NETVORA_REQUIRE_LAB(lab);
    SimProcess sim(*lab, row.sim);
    ASSERT_TRUE(sim.Listening());
    // The clock starts only after the simulator listens, so the timing covers the CLI's launch and
    // its search, not the simulator's start-up.
    const auto start = std::chrono::steady_clock::now();
    const CliResult search = RunCli(*lab, "search --csv", "timeout 30");
    // A `duration<double>` gives fractional seconds, which the 1.9 s and 9.9 s bounds need.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Status 0 also shows that the `timeout 30` wrapper did not kill the run, since that would
    // give 124.
    EXPECT_EQ(0, search.status) << search.err;
    EXPECT_GE(seconds, row.atLeast);
    EXPECT_LT(seconds, row.lessThan);
    // The configuration count has a one-row margin, checked on the next lines. The text count
    // below must be exact.
    const int configs = CountOf(search.out, "\nconfig,");
    EXPECT_GE(configs, row.configs);
    EXPECT_LE(configs, row.configs + 1);  // the ceiling may fall just after a new answer
    EXPECT_EQ(row.texts, CountOf(search.out, "\ntext,"));
  }
}

// Five text printers answer. Only the first carries well-formed fields; each of the others sets
// one option that spoils its reply (characters in the address, the port or the MAC, or a NUL at an
// offset). The search must still succeed, list exactly one text row, and that row must be the
// first printer's.
TEST(HostileNetwork, TextRepliesWithFieldsThatAreNotHexadecimalAreDropped) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab,
                 "--silent --text-printer mac=44A8C2000001,ip=198.51.100.21 "
                 "--text-printer mac=44A8C2000002,ip-chars=ZZ6433GG "
                 "--text-printer mac=44A8C2000003,port-chars=-1zz "
                 "--text-printer mac=44A8C2000004,nul-at=100 "
                 "--text-printer mac=44A8C2000005,mac-chars==1+2+3+4+5+6");
  ASSERT_TRUE(sim.Listening());
  const CliResult search = RunCli(*lab, "search --csv", "timeout 30");
  EXPECT_EQ(0, search.status) << search.err;
  EXPECT_EQ(1, CountOf(search.out, "\ntext,")) << search.out;
  // The printer's MAC, given to the simulator as 12 bare digits, is listed in colon form with its
  // reported address after it.
  EXPECT_NE(std::string::npos, search.out.find("\ntext,44:A8:C2:00:00:01,198.51.100.21,"))
      << search.out;
}

}  // namespace

// In a two-interface lab, printers that keep their settings sit behind one side. A host in the
// third namespace answers every write as stored. For each family the write must fail with status 1
// and report the port the printer kept. It must not print "Save Completed", and it must log the
// outcome as kept. So only an answer from the printer itself can confirm a write.
TEST(HostileNetwork, OnlyThePrintersOwnAnswerVerifiesAWrite) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kTwoInterfaces);
  // The printers keep their settings; a host behind the other interface answers every write
  // as if it had stored it.
  SimProcess printers(*lab,
                      "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,keeps-settings "
                      "--text-printer mac=44A8C2000001,ip=198.51.100.21,keeps-settings");
  // The mirror runs in the third namespace, on the lab's other interface, not next to the
  // printers.
  SimProcess mirror(*lab, lab->ThirdNamespace(), "--mirror-writes");
  // Both processes must listen before any write, or a row could pass just because the mirror was
  // not yet answering.
  ASSERT_TRUE(printers.Listening() && mirror.Listening());
  const struct {
    const char* name;
    const char* mac;
  } rows[] = {{"configuration printer", "02:00:00:00:00:01"},
              {"text printer", "44:A8:C2:00:00:01"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The log is deleted before each row, so ReadFile sees only this row's records.
    const std::string log = TempPath("mirrored.jsonl");
    std::remove(log.c_str());
    const CliResult set =
        RunCli(*lab, "set --log " + log + " --mac " + row.mac + " --port 9300", "timeout 30");
    // Status 1 is the exit the other tests give to a printer-side failure, as opposed to 2 for a
    // refused request.
    EXPECT_EQ(1, set.status) << set.err;
    EXPECT_NE(std::string::npos, set.err.find("The printer answered but kept port 9100."))
        << set.err;
    EXPECT_EQ(std::string::npos, set.out.find("Save Completed")) << set.out;
    const std::string logged = ReadFile(log);
    EXPECT_NE(std::string::npos, logged.find("\"outcome\": \"kept\"")) << logged;
    EXPECT_NE(std::string::npos, logged.find("kept port 9100")) << logged;
  }
}

// On the printers' own link, a stranger answers every write as stored. The configuration printers
// delay their answers by 200 ms, so the stranger's answer arrives first. The second printer
// answers with status 7 instead of storing. For each row the CLI must see that the answers
// disagree, exit 1, and log the outcome as kept. The log must hold both the printer's own answer
// (source address, then reported ip) and the answer from 198.51.100.10.
TEST(HostileNetwork, AnswersInThePrintersNameThatDisagreeVerifyNothing) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kSharedLink);
  // A stranger on the printers' link holds the address they are to move to and answers every
  // write from it as stored; the printers keep their settings (one refuses the write), the
  // configuration printers answering 200 ms after the stranger.
  SimProcess printers(*lab,
                      "--printer mac=02:00:00:00:00:01,ip=198.51.100.20,keeps-settings,delay=200 "
                      "--printer mac=02:00:00:00:00:02,ip=198.51.100.22,write-status=7,delay=200 "
                      "--text-printer mac=44A8C2000001,ip=198.51.100.21,keeps-settings");
  SimProcess stranger(*lab, lab->ThirdNamespace(), "--mirror-writes");
  ASSERT_TRUE(printers.Listening() && stranger.Listening());
  const struct {
    const char* name;
    const char* mac;
    const char* printersAnswer;  // what the printer's own answer holds, from its address
  } rows[] = {{"configuration printer", "02:00:00:00:00:01", "198.51.100.2: ip 198.51.100.20"},
              {"configuration printer that refuses", "02:00:00:00:00:02",
               "198.51.100.2: ip 198.51.100.22, status 7"},
              {"text printer", "44:A8:C2:00:00:01", "198.51.100.2: ip 198.51.100.21"}};
  // The log is deleted in each pass, so the row's `printersAnswer` can only match a record written
  // by this row.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string log = TempPath("disagreeing.jsonl");
    std::remove(log.c_str());
    // --force: the probe of the new address is not what this case is about.
    const CliResult set = RunCli(
        *lab, "set --force --log " + log + " --mac " + row.mac + " --ip " + LAB_THIRD_HOST_ADDRESS,
        "timeout 30");
    EXPECT_EQ(1, set.status) << set.err;
    EXPECT_EQ(std::string::npos, set.out.find("Save Completed")) << set.out;
    EXPECT_NE(std::string::npos, set.err.find("The printer's answers disagree")) << set.err;
    const std::string logged = ReadFile(log);
    EXPECT_NE(std::string::npos, logged.find("\"outcome\": \"kept\"")) << logged;
    EXPECT_NE(std::string::npos, logged.find(row.printersAnswer)) << logged;
    EXPECT_NE(std::string::npos, logged.find("198.51.100.10: ip 198.51.100.10")) << logged;
  }
}

// The flood sends 70,000 made-up printers of each family. A write to one real printer must still
// be stored, and the JSON must report how many answers were lost. A MAC-filtered search for the
// real text printer must list that printer alone.
TEST(HostileNetwork, AFloodIsReportedAndHidesNotThePrinterAskedFor) {
  NETVORA_REQUIRE_LAB(lab);
  // 70,000 made-up printers of each family answer every search: 4,464 of each family more
  // than one search lists.
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:01 --text-printer mac=44A8C2000001 --flood 70000");
  ASSERT_TRUE(sim.Listening());
  const CliResult set =
      RunCli(*lab, "set --json --mac 02:00:00:00:00:01 --port 9300", "timeout 60");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, set.out.find("\"outcome\": \"stored\"")) << set.out;
  const size_t at = set.out.find("\"lost\": ");
  ASSERT_NE(std::string::npos, at) << set.out;
  // The key `"lost": ` is 8 characters long, so parsing starts at the number. `strtol` stops at
  // the first character that is not a digit, such as a comma or a newline.
  const long lost = std::strtol(set.out.c_str() + at + 8, nullptr, 10);
  // The last of the flood may come after the search's 10 s ceiling.
  EXPECT_GE(lost, 70000 - 65536) << set.out;
  // The upper bound allows every answer of both families to be lost: 2 × 70,000.
  EXPECT_LE(lost, 2 * 70000) << set.out;
  EXPECT_NE(std::string::npos, set.err.find("answers were lost")) << set.err;

  // A search for one text printer lists it alone.
  const CliResult search = RunCli(*lab, "search --csv --mac 44:A8:C2:00:00:01", "timeout 60");
  EXPECT_EQ(0, search.status) << search.err;
  // The output is cut to 400 characters in the failure message, since after a flood it could be
  // very long.
  EXPECT_EQ(2, CountOf(search.out, "\n")) << search.out.substr(0, 400);  // heading, row
  EXPECT_EQ(1, CountOf(search.out, "\ntext,44:A8:C2:00:00:01,")) << search.out.substr(0, 400);
}

// Two different printers share each MAC, one behind lan0 and one behind lan1. A `set` without
// `--interface` must be refused with status 2, and the refusal must name both interfaces and
// addresses. The same `set` with `--interface lan1` must succeed. Afterwards only the simulator
// behind lan1 may show stored settings. An `apply` plan naming the MAC is refused the same way.
TEST(HostileNetwork, AMacBehindTwoInterfacesIsWrittenOnlyWhereTheUserSays) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kTwoInterfaces);
  // Two different printers that share a MAC, one on each of the PC's networks.
  SimProcess first(*lab,
                   "--printer mac=02:00:00:00:00:01,ip=198.51.100.10 "
                   "--text-printer mac=44A8C2000001,ip=198.51.100.21");
  SimProcess second(*lab, lab->ThirdNamespace(),
                    "--printer mac=02:00:00:00:00:01,ip=192.0.2.10,gateway=192.0.2.1 "
                    "--text-printer mac=44A8C2000001,ip=192.0.2.21,gateway=192.0.2.1");
  ASSERT_TRUE(first.Listening() && second.Listening());
  // A single log serves every run in this test and is removed at the end.
  const std::string log = TempPath("two-networks.jsonl");
  const struct {
    const char* name;
    const char* mac;
    const char* refused;  // both of its addresses, as the refusal names them
  } rows[] = {{"configuration printer", "02:00:00:00:00:01",
               "lan0 (198.51.100.10), lan1 (192.0.2.10); name one with --interface"},
              {"text printer", "44:A8:C2:00:00:01",
               "lan0 (198.51.100.21), lan1 (192.0.2.21); name one with --interface"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The leading space lets this suffix follow the log path directly.
    const std::string change = std::string(" --mac ") + row.mac + " --port 9300";
    const CliResult refused = RunCli(*lab, "set --log " + log + change, "timeout 30");
    EXPECT_EQ(2, refused.status) << refused.err;
    EXPECT_NE(std::string::npos,
              refused.err.find(std::string(row.mac) +
                               " answers on more than one interface: " + row.refused))
        << refused.err;
    const CliResult chosen =
        RunCli(*lab, "set --log " + log + " --interface lan1" + change, "timeout 30");
    EXPECT_EQ(0, chosen.status) << chosen.err;
  }
  // Only the printers behind lan1 were written.
  EXPECT_EQ(std::string::npos, first.Log().find("stored")) << first.Log();
  for (const char* stored : {"stored 02:00:00:00:00:01 ip=192.0.2.10 mask=255.255.255.0 "
                             "gateway=192.0.2.1 port=9300",
                             "stored 44A8C2000001 ip=192.0.2.21 mask=255.255.255.0 "
                             "gateway=192.0.2.1 port=9300"}) {
    EXPECT_NE(std::string::npos, second.Log().find(stored)) << second.Log();
  }

  // A plan that names the MAC is refused the same way.
  const std::string plan = TempPath("two-networks.csv");
  std::ofstream(plan) << "mac,port\n02:00:00:00:00:01,9400\n";
  const CliResult apply = RunCli(*lab, "apply --log " + log + " " + plan, "timeout 30");
  EXPECT_EQ(2, apply.status) << apply.err;
  EXPECT_NE(std::string::npos, apply.err.find("line 2: 02:00:00:00:00:01 answers on more than one"))
      << apply.err;
  std::remove(plan.c_str());
  std::remove(log.c_str());
}

TEST(HostileNetwork, ANewAddressThatAnotherHostHoldsIsRefusedUnlessForced) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--printer mac=02:00:00:00:00:01,ip=198.51.100.10");
  ASSERT_TRUE(sim.Listening());
  // A host on the printers' network holds 198.51.100.77: the printers' side of the lab.
  ASSERT_EQ(0,
            lab->RunIn(lab->PrinterNamespace(), "ip addr add 198.51.100.77/24 dev eth0", nullptr));
  std::string holder;
  ASSERT_EQ(0, lab->RunIn(lab->PrinterNamespace(), "cat /sys/class/net/eth0/address", &holder));
  // The hardware address is read in lower case and compared in upper case, so it is raised
  // character by character. The cast to unsigned char keeps `toupper` within its defined input
  // range.
  for (char& c : holder) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A MAC in colon form is 12 digits and 5 colons, 17 characters. Cutting there drops the newline
  // that `cat` prints.
  holder = holder.substr(0, 17);
  const std::string refusal = "198.51.100.77 is in use by " + holder;
  const std::string log = TempPath("in-use.jsonl");
  const std::string plan = TempPath("in-use.csv");
  std::ofstream(plan) << "mac,ip\n02:00:00:00:00:01,198.51.100.77\n";
  const struct {
    const char* name;
    std::string args;
  } refused[] = {{"set", "set --mac 02:00:00:00:00:01 --ip 198.51.100.77"},
                 {"set's dry run", "set --dry-run --mac 02:00:00:00:00:01 --ip 198.51.100.77"},
                 {"apply", "apply " + plan}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    // `--log` is appended after each row's arguments. For `apply` it therefore follows the plan
    // path.
    const CliResult run = RunCli(*lab, row.args + " --log " + log, "timeout 30");
    EXPECT_EQ(2, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(refusal)) << run.err;
  }
  // None of the three refused runs may have written anything, the dry run included.
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
  // An address nobody holds is written after the wait; --force writes a held one.
  const CliResult free =
      RunCli(*lab, "set --log " + log + " --mac 02:00:00:00:00:01 --ip 198.51.100.78");
  EXPECT_EQ(0, free.status) << free.err;
  const CliResult forced =
      RunCli(*lab, "set --log " + log + " --force --mac 02:00:00:00:00:01 --ip 198.51.100.77");
  EXPECT_EQ(0, forced.status) << forced.err;
  // The forced write must have reached the printer with the held address.
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.77"))
      << sim.Log();
  std::remove(plan.c_str());
  std::remove(log.c_str());
}

// Two more addresses, .8 and .9, are given to the client namespace. A text printer reports .8 as
// its own. Setting a printer to any of the PC's addresses is refused with status 2, including in
// dry runs and `apply`. A test page to the printer that reports a PC address fails with status 1.
// Every row must say "it is an address of this PC", and the simulator must show nothing stored or
// printed.
TEST(HostileNetwork, TheAddressesOfThePcAreNeverAPrinters) {
  NETVORA_REQUIRE_LAB(lab);
  // Two more addresses of the PC's on the printers' network, and a text printer that
  // reports one of them as its own, as a careless or hostile one may.
  for (const char* address : {"198.51.100.8/24", "198.51.100.9/24"}) {
    // Each address is added on the client interface, where the CLI runs, so the CLI counts it
    // among its own.
    ASSERT_EQ(0, lab->RunIn(lab->ClientNamespace(),
                            std::string("ip addr add ") + address + " dev " + LAB_CLIENT_INTERFACE,
                            nullptr));
  }
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,gateway=0.0.0.0 "
                 "--text-printer mac=44A8C2000001,ip=198.51.100.8");
  ASSERT_TRUE(sim.Listening());
  const std::string plan = TempPath("own-address.csv");
  std::ofstream(plan) << "mac,ip\n02:00:00:00:00:01,198.51.100.9\n";
  const std::string log = TempPath("own-address.jsonl");
  const struct {
    const char* name;
    std::string args;
    int status;
  } rows[] = {
      {"set to the PC's address",
       "set --log " + log + " --mac 02:00:00:00:00:01 --ip " + LAB_CLIENT_ADDRESS, 2},
      {"set to another of its addresses",
       "set --log " + log + " --mac 02:00:00:00:00:01 --ip 198.51.100.9", 2},
      {"a dry run", std::string("set --dry-run --mac 02:00:00:00:00:01 --ip ") + LAB_CLIENT_ADDRESS,
       2},
      {"apply's dry run", "apply --dry-run " + plan, 2},
      // The printer's report is not the caller's mistake: the printer's failure.
      {"a test page to a printer that reports an address of the PC",
       "test-print --mac 44:A8:C2:00:00:01", 1},
  };
  // One check covers every row: the expected status and the same message part, whether the address
  // came from the user or from the printer.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunCli(*lab, row.args, "timeout 30");
    EXPECT_EQ(row.status, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("it is an address of this PC")) << run.err;
  }
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
  EXPECT_EQ(std::string::npos, sim.Log().find("printed")) << sim.Log();
  std::remove(plan.c_str());
  std::remove(log.c_str());
}

TEST(HostileNetwork, ToTakesOnlyAnAddressAPrinterOrASubnetBroadcastCanHave) {
  // In a lab all the same: a rule that let one through would send there.
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--printer mac=02:00:00:00:00:01,ip=198.51.100.10");
  ASSERT_TRUE(sim.Listening());
  const struct {
    const char* name;
    const char* args;
    const char* message;
  } rows[] = {
      {"the loopback", "search --to 127.0.0.1",
       "not '127.0.0.1': 127.x.x.x is the loopback network"},
      {"a multicast group", "search --to 224.0.0.1", "not '224.0.0.1': it is a multicast address"},
      {"class E", "set --mac 02:00:00:00:00:01 --port 9300 --to 240.0.0.1",
       "not '240.0.0.1': it is a reserved (class E) address"},
      {"the limited broadcast", "test-print --mac 02:00:00:00:00:01 --to 255.255.255.255",
       "not '255.255.255.255'"},
      {"0.0.0.0", "search --to 0.0.0.0", "not '0.0.0.0'"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunCli(*lab, row.args, "timeout 30");
    EXPECT_EQ(2, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
    // An empty standard output shows the refusal came before any search results were printed.
    EXPECT_EQ("", run.out);
  }
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
}

// Two printers answer the same search. Moving the first to the second's address must be refused
// with status 2, naming both MACs, and the simulator must show no write.
TEST(HostileNetwork, SetRefusesAnAddressAnotherPrinterOfTheSearchHolds) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:01,ip=198.51.100.10 "
                 "--printer mac=02:00:00:00:00:02,ip=198.51.100.11");
  ASSERT_TRUE(sim.Listening());
  const std::string log = TempPath("held-by-a-printer.jsonl");
  const CliResult set =
      RunCli(*lab, "set --log " + log + " --mac 02:00:00:00:00:01 --ip 198.51.100.11");
  EXPECT_EQ(2, set.status) << set.err;
  EXPECT_NE(std::string::npos,
            set.err.find("198.51.100.11 goes to 02:00:00:00:00:01, but 02:00:00:00:00:02 holds it "
                         "and keeps it; nothing was written"))
      << set.err;
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
  std::remove(log.c_str());
}

// A new address is refused with status 2 when the CLI cannot check who holds it. This happens when
// the printer is reached through `--to` at a directed address, or when the CLI lacks CAP_NET_RAW.
// Every refusal names `--force` as the way past. JSON runs also print a "rejected" outcome
// carrying the same refusal. A port-only change through `--to` goes through, and so does a forced
// new address.
TEST(HostileNetwork, ANewAddressThatCannotBeCheckedIsRefusedUnlessForced) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--printer mac=02:00:00:00:00:01,ip=198.51.100.10");
  ASSERT_TRUE(sim.Listening());
  const std::string log = TempPath("unchecked.jsonl");
  const std::string plan = TempPath("unchecked.csv");
  std::ofstream(plan) << "mac,ip\n02:00:00:00:00:01,198.51.100.78\n";
  const std::string routed = " could not be checked: the printer is reached at an address";
  const std::string unasked = " could not be checked: the printer's link cannot be asked (";
  // Without CAP_NET_RAW the printer's link cannot be asked; everything else still works.
  const std::string noRawSockets = "setpriv --inh-caps=-net_raw --bounding-set=-net_raw";
  const struct {
    const char* name;
    std::string args;
    std::string launcher;
    std::string refusal;
  } rows[] = {
      {"set --to", "set --to 198.51.100.2 --mac 02:00:00:00:00:01 --ip 198.51.100.78", "",
       "198.51.100.78" + routed},
      {"set --to --json", "set --json --to 198.51.100.2 --mac 02:00:00:00:00:01 --ip 198.51.100.78",
       "", "198.51.100.78" + routed},
      {"set's dry run --to",
       "set --dry-run --to 198.51.100.2 --mac 02:00:00:00:00:01 --ip 198.51.100.78", "",
       "198.51.100.78" + routed},
      {"apply --to", "apply --to 198.51.100.2 " + plan, "", "line 2: 198.51.100.78" + routed},
      {"set where the link cannot be asked", "set --mac 02:00:00:00:00:01 --ip 198.51.100.78",
       noRawSockets, "198.51.100.78" + unasked},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // `timeout` starts the row's launcher, which then starts the CLI. An empty launcher leaves
    // only `timeout` in front.
    const CliResult run = RunCli(*lab, row.args + " --log " + log, "timeout 30 " + row.launcher);
    EXPECT_EQ(2, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.refusal)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("--force writes it all the same")) << run.err;
    // Only rows whose arguments include `--json` must also carry the refusal on standard output.
    if (row.args.find("--json") != std::string::npos) {
      EXPECT_NE(std::string::npos, run.out.find("\"outcome\": \"rejected\"")) << run.out;
      EXPECT_NE(std::string::npos, run.out.find(row.refusal)) << run.out;
    }
  }
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
  // A write through --to that keeps the printer's address asks nothing; --force writes a new
  // one.
  const CliResult port =
      RunCli(*lab, "set --log " + log + " --to 198.51.100.2 --mac 02:00:00:00:00:01 --port 9300");
  EXPECT_EQ(0, port.status) << port.err;
  const CliResult forced =
      RunCli(*lab, "set --log " + log +
                       " --force --to 198.51.100.2 --mac 02:00:00:00:00:01 --ip "
                       "198.51.100.78");
  EXPECT_EQ(0, forced.status) << forced.err;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.78"))
      << sim.Log();
  std::remove(plan.c_str());
  std::remove(log.c_str());
}
