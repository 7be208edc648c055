// netvora-cli end to end: the real executables, netvora-cli on the lab's client side and
// printer-sim on the printer side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/socket_port.h"
#include "protocol/config_header.h"
#include "tests/cli/cli_lab.h"
#include "textproto/text_message.h"

namespace {

// Two configuration printers. The one ending in :02 is listed first and given only an address and
// a model. The one ending in :01 carries every setting, including a password.
constexpr const char* PRINTERS =
    "--printer mac=02:00:00:00:00:02,ip=198.51.100.11,model=19 "
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,mask=255.255.255.0,"
    "gateway=198.51.100.1,port=9100,model=16,password=secret";

// The simulator is given :02 first, yet :01 is expected at index 0, so the listing does not follow
// the simulator's order. The first entry is compared whole, after its interface is dropped.
TEST(NetvoraCli, SearchJsonListsTheSimulatorsPrintersByMac) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  ASSERT_TRUE(sim.Listening());
  const CliResult search = RunCli(*lab, "search --json");
  EXPECT_EQ(0, search.status) << search.err;
  // Parsing with exceptions off returns a discarded value for bad text. `is_array` then fails the
  // assertion instead of the test throwing.
  const nlohmann::json printers = nlohmann::json::parse(search.out, nullptr, false);
  ASSERT_TRUE(printers.is_array()) << search.out;
  ASSERT_EQ(2u, printers.size()) << search.out;
  EXPECT_EQ("02:00:00:00:00:02", printers[1]["mac"]);
  nlohmann::json first = printers[0];
  EXPECT_TRUE(first["interface"].is_string()) << search.out;  // the lab's client interface
  // The interface name depends on the lab, so it is only checked as a string and then removed
  // before the exact comparison.
  first.erase("interface");
  // It answered from the simulator's address, not from the one it reports; a broadcast
  // search names no directed address.
  EXPECT_EQ((nlohmann::json{{"family", "config"},
                            {"mac", "02:00:00:00:00:01"},
                            {"ip", "198.51.100.10"},
                            {"mask", "255.255.255.0"},
                            {"gateway", "198.51.100.1"},
                            {"port", 9100},
                            {"model", 16},
                            {"answered_from", "198.51.100.2"},
                            {"to", nullptr}}),
            first);
}

// Lines of a change log.
std::vector<std::string> LogLines(const std::string& path) {
  // Each change-log line is one JSON record. `getline` drops the newline, so lines compare without
  // it.
  std::istringstream text(ReadFile(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

// A `set` with no `--log` must store the change on the simulator and write exactly one record to
// the default change log. The default log is deleted first so that only this run's record is
// counted.
TEST(NetvoraCli, SetChangesOnePrinterAsTheSimulatorShowsAndLogsIt) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  std::remove(DefaultChangeLog().c_str());
  const CliResult set = RunCli(*lab, "set --mac 02:00:00:00:00:01 --ip 198.51.100.77 --port 9300");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, set.out.find("Save Completed !!!"));
  EXPECT_NE(std::string::npos,
            sim.Log().find("stored 02:00:00:00:00:01 ip=198.51.100.77 mask=255.255.255.0 "
                           "gateway=198.51.100.1 port=9300"))
      << sim.Log();
  const std::vector<std::string> lines = LogLines(DefaultChangeLog());
  ASSERT_EQ(1u, lines.size()) << ReadFile(DefaultChangeLog());
  // Position 0 means the record begins with its time field.
  EXPECT_EQ(0u, lines[0].find("{\"time\": \"20")) << lines[0];
  // The record of the write, as --json prints it, with the time to the millisecond and the
  // run's id.
  const nlohmann::json line = nlohmann::json::parse(lines[0], nullptr, false);
  ASSERT_TRUE(line.is_object()) << lines[0];
  // The 24 characters are 10 for the date, the "T", 8 for the time, a dot with three millisecond
  // digits, and the "Z": 10 + 1 + 8 + 4 + 1 = 24.
  EXPECT_EQ(24u, line["time"].get<std::string>().size()) << lines[0];  // ...T12:00:00.250Z
  EXPECT_EQ(16u, line["run"].get<std::string>().size()) << lines[0];
  // The record keeps a fixed key order. `changes` holds only the fields that changed, each as
  // [old, new]. Mask and gateway are unchanged, so they appear only among the printer's resulting
  // settings that follow.
  EXPECT_NE(
      std::string::npos,
      lines[0].find("\"verb\": \"set\", \"outcome\": \"stored\", \"changes\": {\"ip\": "
                    "[\"198.51.100.10\", \"198.51.100.77\"], \"port\": [9100, 9300]}, "
                    "\"detail\": null, \"family\": \"config\", \"mac\": \"02:00:00:00:00:01\", "
                    "\"ip\": \"198.51.100.77\", \"mask\": \"255.255.255.0\", \"gateway\": "
                    "\"198.51.100.1\", \"port\": 9300"))
      << lines[0];
}

TEST(NetvoraCli, SetTakesAHostAddressThatEndsIn255InsideALargerSubnet) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  // The last address of a class C network is a host of the /23 that holds it.
  const CliResult set = RunCli(*lab, "set --log " + TempPath("host255.jsonl") +
                                         " --mac 02:00:00:00:00:02 --ip 198.51.100.255 --mask "
                                         "255.255.254.0");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos,
            sim.Log().find("stored 02:00:00:00:00:02 ip=198.51.100.255 mask=255.255.254.0"))
      << sim.Log();
}

// Each row must exit with its status and print its message. Status 1 comes from the printer's
// answer or from no printer answering. Status 2 comes from a refusal before anything is sent. No
// row may store anything, and only the one write that went out is logged.
TEST(NetvoraCli, SetReportsTheOutcomesItCannotFix) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, std::string(PRINTERS) + " --text-printer mac=44A8C2000001");
  struct Row {
    const char* name;
    const char* args;
    int status;
    const char* message;
  } rows[] = {
      {"wrong password", "--mac 02:00:00:00:00:01 --port 9400 --password wrong", 1,
       "Password mismatch error occured."},
      {"unknown MAC", "--mac 02:00:00:00:00:09 --port 9400", 1, "Cannot find MAC address."},
      {"broadcast address", "--mac 02:00:00:00:00:01 --ip 198.51.100.255", 2,
       "Wrong Local IP address."},
      // Addresses that would make the printer unreachable, each refused by its rule.
      {"0.0.0.0", "--mac 02:00:00:00:00:01 --ip 0.0.0.0", 2, "0.0.0.0 (or an empty address)"},
      {"loopback", "--mac 02:00:00:00:00:01 --ip 127.0.0.5", 2, "the loopback network"},
      {"multicast", "--mac 02:00:00:00:00:01 --ip 224.0.0.9", 2, "a multicast address"},
      {"class E", "--mac 02:00:00:00:00:01 --ip 240.0.0.9", 2, "a reserved (class E) address"},
      {"network address", "--mac 02:00:00:00:00:01 --ip 198.51.100.0", 2,
       "the subnet's network address"},
      {"mask not contiguous", "--mac 02:00:00:00:00:01 --mask 255.0.255.0", 2, "not contiguous"},
      {"mask 0.0.0.0", "--mac 02:00:00:00:00:01 --mask 0.0.0.0", 2, "leaves no network part"},
      {"mask without two hosts", "--mac 02:00:00:00:00:01 --mask 255.255.255.254", 2,
       "fewer than two host addresses"},
      // Gateways the printer cannot use, each refused by its rule.
      {"gateway 255.255.255.255", "--mac 02:00:00:00:00:01 --gateway 255.255.255.255", 2,
       "the gateway is no host address"},
      {"gateway loopback", "--mac 02:00:00:00:00:01 --gateway 127.0.0.1", 2,
       "the gateway is no host address"},
      {"gateway multicast", "--mac 02:00:00:00:00:01 --gateway 224.0.0.1", 2,
       "the gateway is no host address"},
      {"gateway the subnet's broadcast", "--mac 02:00:00:00:00:01 --gateway 198.51.100.255", 2,
       "the gateway is no host address"},
      {"gateway the subnet's network", "--mac 02:00:00:00:00:01 --gateway 198.51.100.0", 2,
       "the gateway is no host address"},
      {"gateway the printer itself", "--mac 02:00:00:00:00:01 --gateway 198.51.100.10", 2,
       "the gateway is the printer's own address"},
      {"gateway outside the subnet", "--mac 02:00:00:00:00:01 --gateway 192.0.2.1", 2,
       "the gateway is outside the printer's subnet"},
      {"text printer, broadcast", "--mac 44:A8:C2:00:00:01 --ip 198.51.100.255", 2,
       "it is a broadcast address"},
      {"text printer, broadcast of a /16",
       "--mac 44:A8:C2:00:00:01 --ip 10.255.255.255 --mask 255.255.0.0 --gateway 0.0.0.0", 2,
       "it is a broadcast address"},
  };
  // One log serves every row. Its line count at the end shows which rows got as far as writing.
  const std::string log = TempPath("outcomes.jsonl");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // `--log` is given explicitly, so the default change log used by other tests is left alone.
    const CliResult set = RunCli(*lab, std::string("set --log ") + log + " " + row.args);
    EXPECT_EQ(row.status, set.status);
    EXPECT_NE(std::string::npos, set.err.find(row.message)) << set.err;
  }
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
  // Only the write that went out is logged: the printer refused its password.
  const std::vector<std::string> lines = LogLines(log);
  ASSERT_EQ(1u, lines.size()) << ReadFile(log);
  EXPECT_NE(std::string::npos, lines[0].find("\"outcome\": \"refused\""));
  std::remove(log.c_str());
}

// The printer does not reveal its password, so the write must carry it. It can come from a file,
// from standard input or from the environment. The file ends in "\r\n", and the row must still
// succeed, so the line ending is not part of the password. A wrong password and a missing one fail
// with 1; a file that is not there fails with 2.
TEST(NetvoraCli, SetTakesThePasswordOffTheCommandLine) {
  NETVORA_REQUIRE_LAB(lab);
  // The printer's answers carry no password: the write must bring it.
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,password=secret,"
                 "hides-password");
  const std::string file = TempPath("password.txt");
  std::ofstream(file, std::ios::binary) << "secret\r\n";
  const std::string wrong = TempPath("wrong-password.txt");
  std::ofstream(wrong, std::ios::binary) << "wrong\n";
  const std::string log = TempPath("password.jsonl");
  const struct {
    const char* name;
    std::string launcher;
    std::string args;
    int status;
  } rows[] = {
      {"from a file", "", "--password-file " + file, 0},
      {"from standard input", "", "--password-file - <" + file, 0},
      {"from the environment", "env NETVORA_PASSWORD=secret", "", 0},
      {"a file's wrong one", "", "--password-file " + wrong, 1},
      {"none: the printer refuses", "", "", 1},
      {"a file that is not there", "", "--password-file /nonexistent/password", 2},
  };
  // Each row asks for a port one higher than the last, starting at 9201. A "port=N" line in the
  // simulator's log can then only come from that row.
  uint16_t port = 9200;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The printer answers both copies of a write: the next one waits out the second answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const CliResult set = RunCli(*lab,
                                 "set --log " + log + " --mac 02:00:00:00:00:01 --port " +
                                     std::to_string(++port) + " " + row.args,
                                 row.launcher);
    EXPECT_EQ(row.status, set.status) << set.err;
    // The port must show up in the simulator's log exactly when the run succeeded.
    EXPECT_EQ(row.status == 0, sim.Log().find("port=" + std::to_string(port)) != std::string::npos)
        << sim.Log();
  }
  for (const std::string& path : {file, wrong, log}) std::remove(path.c_str());
}

// A write counts as done only when the printer shows the new value. Printers that acknowledge but
// keep their port give status 1 and a "kept" record naming both ports. A printer that answers the
// write with a header only is read back and counts as stored. The text printer that stores the
// change succeeds.
TEST(NetvoraCli, SetBelievesOnlyTheValuesThePrinterShows) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab,
                 "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,port=9101,keeps-settings "
                 "--printer mac=02:00:00:00:00:02,ip=198.51.100.11,header-only-on-write "
                 "--text-printer mac=44A8C2000001,port=9101,keeps-settings "
                 "--text-printer mac=44A8C2000002,ip=198.51.100.21,port=9100");
  struct Row {
    const char* name;
    const char* args;
    int status;
    const char* message;
    const char* outcome;
  } rows[] = {
      {"configuration printer keeps its port", "--mac 02:00:00:00:00:01 --port 9200", 1,
       "The printer answered but kept port 9101.",
       "kept\", \"changes\": {\"port\": [9101, 9200]}, "
       "\"detail\": \"The printer answered but kept port 9101.\""},
      // Its answer carries no record: read back, it shows the port it stored.
      {"configuration printer answers with a header only", "--mac 02:00:00:00:00:02 --port 9200", 0,
       "", "stored"},
      {"text printer acknowledges and keeps its port", "--mac 44:A8:C2:00:00:01 --port 9200", 1,
       "The printer answered but kept port 9101.", "kept\", \"changes\": {\"port\": [9101, 9200]}"},
      {"text printer stores the change", "--mac 44:A8:C2:00:00:02 --port 9200", 0, "", "stored"},
  };
  const std::string log = TempPath("verified.jsonl");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The log is deleted before each row, so exactly one record belongs to it.
    std::remove(log.c_str());
    const CliResult set = RunCli(*lab, std::string("set --log ") + log + " " + row.args);
    EXPECT_EQ(row.status, set.status) << set.err;
    // For rows whose message is empty, `find("")` returns 0, so this check passes for any stderr.
    EXPECT_NE(std::string::npos, set.err.find(row.message)) << set.err;
    EXPECT_EQ(row.status == 0, set.out.find("Save Completed !!!") != std::string::npos);
    const std::vector<std::string> lines = LogLines(log);
    ASSERT_EQ(1u, lines.size()) << ReadFile(log);
    EXPECT_NE(std::string::npos, lines[0].find(std::string("\"outcome\": \"") + row.outcome))
        << lines[0];
  }
  std::remove(log.c_str());
}

// If the output cannot be written, the run fails. Results sent to `/dev/full` or to a closed
// stdout give 2. A change the log cannot hold gives 1, since the write already reached the
// printer, which the simulator's log confirms at the end.
TEST(NetvoraCli, OutputThatCannotBeWrittenFailsTheRun) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, PRINTERS);
  struct Row {
    const char* name;
    const char* args;
    int status;
    const char* message;
  } rows[] = {
      {"CSV to a full disk", "search --csv >/dev/full", 2,
       "cannot write the results to standard output"},
      {"JSON to a closed stream", "search --json >&-", 2, "cannot write the results"},
      {"a change that the log cannot hold",
       "set --mac 02:00:00:00:00:02 --port 9300 --log /dev/full", 1,
       "the change was sent to the printer but not logged"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunCli(*lab, row.args);
    EXPECT_EQ(row.status, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
  }
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:02")) << sim.Log();
}

// A socket bound to one of the CLI's UDP ports must make `search` exit 5. The error must name the
// port, the likely holder and the advice. When `--wait` was given, the advice reports how long the
// CLI waited instead of suggesting `--wait` again.
TEST(NetvoraCli, SearchFailsLocallyWhenThePortIsTaken) {
  NETVORA_REQUIRE_LAB(lab);
  // This process enters the client namespace, so the socket it binds below takes the port in the
  // namespace where the CLI runs.
  ASSERT_TRUE(lab->EnterClient());
  const struct {
    uint16_t port;
    const char* args;
    const char* message;
    const char* advice;  // what the user is told to do next
  } rows[] = {
      {CONFIG_PORT, "search", "cannot search on UDP port 50005",
       "or\ngive --wait SECONDS to wait for the port"},
      {TEXT_PORT, "search", "cannot use UDP port 27700",
       "or\ngive --wait SECONDS to wait for the port"},
      // --wait given: not offered again, but said how long it waited.
      {TEXT_PORT, "search --wait 1", "cannot use UDP port 27700",
       "try again (it was still held after --wait 1)"},
  };
  for (const auto& row : rows) {
    // Two rows share the arguments "search", so the port is added to tell them apart.
    SCOPED_TRACE(row.args + std::string(" ") + std::to_string(row.port));
    const SocketHandle holder = CreateUdpSocket();  // as the window holds it
    ASSERT_TRUE(BindAnyAddress(holder, row.port));
    const CliResult search = RunCli(*lab, row.args);
    // The socket is closed right after the run, so the next row can bind the port again.
    CloseSocket(holder);
    EXPECT_EQ(5, search.status);  // busy: try again
    EXPECT_NE(std::string::npos, search.err.find(row.message)) << search.err;
    // The likely cause, named with its port.
    EXPECT_NE(std::string::npos,
              search.err.find("another program holds UDP port " + std::to_string(row.port) +
                              ", most likely the Netvora window"))
        << search.err;
    EXPECT_NE(std::string::npos, search.err.find(row.advice)) << search.err;
  }
}

// With a silent simulator, a JSON search exits 1 and prints an empty array followed by a newline.
TEST(NetvoraCli, SearchWithNoPrinterExitsOne) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, "--silent");
  const CliResult search = RunCli(*lab, "search --json");
  EXPECT_EQ(1, search.status);
  EXPECT_EQ("[]\n", search.out);
}

// The first text printer's MAC is given in lower case and has full settings. The others each set
// one option — no version, answers twice, lower-case digits, short, long — which the next test
// checks in the listing.
constexpr const char* BOTH_FAMILIES =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.2,port=9100 "
    "--text-printer mac=44a8c2000001,ip=198.51.100.2,port=9100,dhcp=off,version=2.05 "
    "--text-printer mac=44A8C2000002,version=none,twice "
    "--text-printer mac=44A8C2000003,lower-case-digits --text-printer mac=44A8C2000004,short "
    "--text-printer mac=44A8C2000005,long";

// A JSON search lists the configuration printer before the text printer. MACs appear in upper-case
// colon form, with every text field shown. The printer that answers twice appears once, the one
// without a version shows a null firmware, and the other three text printers are left out. A
// dash-separated MAC filter lists only the text family. A `set` then stores port and DHCP on the
// text printer.
TEST(NetvoraCli, SearchListsBothFamiliesAndSetsATextPrinter) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, BOTH_FAMILIES);
  const CliResult search = RunCli(*lab, "search --json");
  EXPECT_EQ(0, search.status) << search.err;
  const size_t config = search.out.find("\"family\": \"config\", \"mac\": \"02:00:00:00:00:01\"");
  const size_t text = search.out.find(
      "\"family\": \"text\", \"mac\": \"44:A8:C2:00:00:01\", \"ip\": \"198.51.100.2\", "
      "\"mask\": \"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 9100, "
      "\"dhcp\": false, \"firmware\": \"2.05\"");
  ASSERT_NE(std::string::npos, config) << search.out;
  ASSERT_NE(std::string::npos, text) << search.out;
  EXPECT_LT(config, text);
  // A printer answering twice is listed once; replies with bad check digits, too short or
  // longer than a message are not listed at all.
  size_t listed = 0;
  // Every match of the twice-answering printer's MAC is counted, so a duplicate row would make the
  // count 2.
  for (size_t at = search.out.find("44:A8:C2:00:00:02"); at != std::string::npos;
       at = search.out.find("44:A8:C2:00:00:02", at + 1)) {
    ++listed;
  }
  EXPECT_EQ(1u, listed);
  EXPECT_NE(std::string::npos, search.out.find("\"firmware\": null"));
  EXPECT_EQ(std::string::npos, search.out.find("44:A8:C2:00:00:03"));
  EXPECT_EQ(std::string::npos, search.out.find("44:A8:C2:00:00:04"));
  EXPECT_EQ(std::string::npos, search.out.find("44:A8:C2:00:00:05")) << search.out;

  // The MAC in Windows' form (getmac) here, in the usual one below.
  const CliResult byMac = RunCli(*lab, "search --mac 44-A8-C2-00-00-01");
  EXPECT_EQ(0, byMac.status);
  EXPECT_EQ(std::string::npos, byMac.out.find("config"));  // the text family only
  EXPECT_NE(std::string::npos, byMac.out.find("44:a8:c2:00:00:01"));

  const CliResult set = RunCli(*lab, "set --mac 44:A8:C2:00:00:01 --port 9300 --dhcp on");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, set.out.find("Save Completed !!!"));
  EXPECT_NE(std::string::npos,
            sim.Log().find("stored 44a8c2000001 ip=198.51.100.2 mask=255.255.255.0 "
                           "gateway=198.51.100.1 port=9300 dhcp=on"))
      << sim.Log();
}

// Every answer of either family follows 2,000 bytes of junk. `search` must still list a printer of
// each family, and a `set` to the text printer must still complete.
TEST(NetvoraCli, DatagramsTooLongForTheBufferEndNoWait) {
  NETVORA_REQUIRE_LAB(lab);
  // Every answer, of either family, follows 2,000 bytes of junk.
  SimProcess sim(*lab, std::string(BOTH_FAMILIES) + " --stray-datagram");
  const CliResult search = RunCli(*lab, "search");
  EXPECT_EQ(0, search.status) << search.err;
  EXPECT_NE(std::string::npos, search.out.find("02:00:00:00:00:01")) << search.out;
  EXPECT_NE(std::string::npos, search.out.find("44:a8:c2:00:00:01")) << search.out;
  const CliResult set = RunCli(*lab, "set --mac 44:A8:C2:00:00:01 --port 9300");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, set.out.find("Save Completed !!!"));
}

TEST(NetvoraCli, FlashReportsEachStepAndTheOutcome) {
  NETVORA_REQUIRE_LAB(lab);
  // The process id in the file name keeps concurrent test programs from sharing the file.
  const std::string firmware =
      ::testing::TempDir() + "QNEther_v210-" + std::to_string(getpid()) + ".bin";
  // Larger than the socket buffers of both ends, so that a body the printer stops taking
  // cannot go out whole.
  std::ofstream(firmware) << std::string(1000000, 'x');
  // One download scenario. `simArgs` configures the simulator. `out` and `err` are parts that must
  // appear in each stream; an empty part matches anything.
  struct Row {
    const char* name;
    const char* simArgs;
    int status;
    const char* out;
    const char* err;
  } rows[] = {
      {"accepted", "", 0, "body sent: 1000000 bytes", ""},
      {"NAK", "--download-nak-ready", 1, "ready reply: missing or not ready",
       "Fail Program Download!"},
      {"final reply after the printer checked the image for 700 ms", "--download-final-delay 700",
       0, "Firmware downloading is completed.", ""},
      {"body cut short by the printer", "--download-cut-body", 1, "ready reply: ready",
       "the firmware file did not go out whole"},
      {"body not read after the ready reply", "--download-stall-body", 1, "ready reply: ready",
       "the printer stopped taking the firmware file after "},
      {"ACK before the body was taken", "--download-early-ack", 1, "ready reply: ready",
       "Fail Program Download!"},
      {"ACK before the whole body, then NAK", "--download-early-ack-then-nak", 1,
       "early reply: status 6 before the printer had the whole file", "Fail Program Download!"},
      {"replies a byte at a time", "--download-split-replies 1", 0,
       "Firmware downloading is completed.", ""},
      {"NAK replies in one read", "--download-nak-joined", 1, "final reply: status 21",
       "Fail Program Download!"},
      {"nothing listening", "--no-download", 1, "", "The printer refused the connection"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new simulator for each row, started with only that row's download option and no printers.
    SimProcess sim(*lab, row.simArgs);
    const CliResult flash = RunCli(*lab, "flash --ip 198.51.100.2 " + firmware);
    EXPECT_EQ(row.status, flash.status);
    EXPECT_NE(std::string::npos, flash.out.find(row.out)) << flash.out;
    EXPECT_NE(std::string::npos, flash.err.find(row.err)) << flash.err;
    // Only a download that went out whole and was acknowledged is completed.
    EXPECT_EQ(row.status == 0,
              flash.out.find("Firmware downloading is completed.") != std::string::npos)
        << flash.out;
  }
  // The firmware file is created once for all rows and removed at the end.
  std::remove(firmware.c_str());
}

// A test page that fails on the print port must exit 1, never print "test page sent", and name the
// failure. For a reset that is "did not reach"; for a port where nothing listens it is "refused
// the connection". The message must not be the connect-timeout wording.
TEST(NetvoraCli, TestPrintReportsAPageThatDidNotReachThePrinter) {
  NETVORA_REQUIRE_LAB(lab);
  struct Row {
    const char* name;
    const char* simArgs;
    const char* message;
  } rows[] = {
      {"the print port resets the connection", "--print-reset",
       "test page did not reach the printer"},
      {"nothing listens on the print port", "--print-port 0", "refused the connection"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimProcess sim(*lab, std::string(BOTH_FAMILIES) + " " + row.simArgs);
    const CliResult print = RunCli(*lab, "test-print --mac 02:00:00:00:00:01");
    EXPECT_EQ(1, print.status) << print.out;
    EXPECT_EQ(std::string::npos, print.out.find("test page sent")) << print.out;
    EXPECT_NE(std::string::npos, print.err.find(row.message)) << print.err;
    EXPECT_EQ(std::string::npos, print.err.find("connect timeout ERROR")) << print.err;
  }
}

// The simulator reports a loopback and a multicast address for its text printers. A test page to
// either fails with status 1, since the bad address is the printer's report. A `flash --ip` with
// such an address, typed by the user, is refused with 2. The firmware paths need not exist, since
// the address alone must cause the refusal. The simulator must log no page.
TEST(NetvoraCli, NothingGoesToAnAddressThatNoPrinterHas) {
  NETVORA_REQUIRE_LAB(lab);
  // A printer that reports the PC's own address, and another with a multicast address.
  SimProcess sim(*lab,
                 "--text-printer mac=44A8C2000007,ip=127.0.0.1 "
                 "--text-printer mac=44A8C2000008,ip=224.0.0.1,gateway=0.0.0.0");
  const struct {
    const char* name;
    const char* args;
    int status;
    const char* message;
  } rows[] = {
      {"a test page to the PC itself", "test-print --mac 44:A8:C2:00:00:07", 1,
       "127.0.0.1 cannot be a printer's address: 127.x.x.x is the loopback network"},
      {"a test page to a multicast address", "test-print --mac 44:A8:C2:00:00:08", 1,
       "224.0.0.1 cannot be a printer's address: it is a multicast address"},
      {"a download to the PC itself", "flash --ip 127.0.0.1 /nonexistent/QNEther_v1.bin", 2,
       "127.0.0.1 cannot be a printer's address"},
      {"a download to the limited broadcast", "flash --ip 255.255.255.255 QNEther_v1.bin", 2,
       "255.255.255.255 cannot be a printer's address: it is a reserved (class E) address"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CliResult run = RunCli(*lab, row.args);
    EXPECT_EQ(row.status, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.message)) << run.err;
    EXPECT_EQ(std::string::npos, run.out.find("test page sent")) << run.out;
  }
  EXPECT_TRUE(sim.Log().find("printed") == std::string::npos) << sim.Log();
}

// Test pages go to both families. The simulator's log is then polled until "printed" appears
// twice, for at most 50 × 20 ms = 1 s. It may record a page after the CLI has already exited.
TEST(NetvoraCli, TestPrintSendsThePageToThePrintersPort) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, BOTH_FAMILIES);
  const CliResult config = RunCli(*lab, "test-print --mac 02:00:00:00:00:01");
  EXPECT_EQ(0, config.status) << config.err;
  const CliResult text = RunCli(*lab, "test-print --mac 44:A8:C2:00:00:01 --korean");
  EXPECT_EQ(0, text.status) << text.err;
  std::string log;
  for (int tries = 0; tries < 50; ++tries) {
    log = sim.Log();
    // The second search starts just past the first match. If there is no match yet, npos + 1 wraps
    // to 0, and that search finds none either.
    if (log.find("printed", log.find("printed") + 1) != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_NE(std::string::npos,
            log.find("MAC Address : 02:00:00:00:00:01\r\nIP Address  : 198. 51.100.  2\r\n"));
  EXPECT_NE(std::string::npos, log.find(": 44:a8:c2:00:00:01\r\n"));  // as the printer sent it
  // The four-byte sequence is built with an explicit length, so its final NUL is kept in the
  // string instead of ending it.
  EXPECT_NE(std::string::npos, log.find(std::string("\x1D\x56\x42\x00", 4)));
}

}  // namespace
