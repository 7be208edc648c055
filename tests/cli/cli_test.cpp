// netvora-cli without a network: argument checking and the printed rows.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/apply_command.h"
#include "cli/change_log.h"
#include "cli/exit_codes.h"
#include "cli/flash_command.h"
#include "cli/printer_rows.h"
#include "cli/search_command.h"
#include "cli/set_command.h"
#include "cli/test_print_command.h"
#include "cli/verb_streams.h"
#include "common/csv.h"
#include "common/socket_port.h"
#include "common/utf8.h"
#include "protocol/config_header.h"
#include "tcp/download_header.h"
#include "textproto/text_message.h"

namespace {

// A file name of this test run's own in the shared temporary folder, so that test programs
// running side by side never write or remove each other's files.
std::string TempPath(const std::string& name) {
  // The process id keeps apart the files of test programs that share TempDir, and the same name
  // within one run always gives the same path, so each test removes only what it made: pid 4242
  // and "plan.csv" give TempDir() followed by "4242-plan.csv".
  return ::testing::TempDir() + std::to_string(getpid()) + "-" + name;
}

// Holds both protocols' ports, so that a search or write that a missing check let through
// fails to bind before it sends anything; the message then shows which check answered.
class PortHolder {
 public:
  // Binds CONFIG_PORT, then TEXT_PORT, on any address. A bind that fails is only a non-fatal
  // expectation, so the test still runs and its own later messages show what went wrong.
  PortHolder() {
    for (uint16_t port : {CONFIG_PORT, TEXT_PORT}) {
      m_sockets.push_back(CreateUdpSocket());
      EXPECT_TRUE(BindAnyAddress(m_sockets.back(), port))
          << "port " << port << " is busy on this machine";
    }
  }
  // Closing here frees both ports when the holder leaves scope, so the next test can bind them
  // again.
  ~PortHolder() {
    for (SocketHandle socket : m_sockets) CloseSocket(socket);
  }

 private:
  // One socket per port, in the order they were bound.
  std::vector<SocketHandle> m_sockets;
};

TEST(RunSet, RefusesBadArgumentsBeforeTouchingTheNetwork) {
  // Held for the whole loop. A row whose arguments slipped through would reach for the network and
  // fail on a busy port instead of sending anything.
  const PortHolder ports;
  struct Row {
    const char* name;
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {"no MAC", {"--ip", "198.51.100.7"}, "--mac is required"},
      {"short MAC", {"--mac", "02:00:00:00:01"}, "bad MAC address"},
      {"MAC with a bad digit", {"--mac", "02:00:00:00:00:0G"}, "bad MAC address"},
      {"MAC with two kinds of separator",
       {"--mac", "02:00-00:00:00:01"},
       "bad MAC address '02:00-00:00:00:01' (give it as 02:00:00:00:00:01 or 02-00-00-00-00-01)"},
      {"bad IP", {"--mac", "02:00:00:00:00:01", "--ip", "198.51.100.256"}, "bad address for --ip"},
      {"bad mask", {"--mac", "02:00:00:00:00:01", "--mask", "255.255.0"}, "bad address for --mask"},
      {"port below range", {"--mac", "02:00:00:00:00:01", "--port", "1023"}, "port must be"},
      {"port above range", {"--mac", "02:00:00:00:00:01", "--port", "50001"}, "port must be"},
      {"port not a number", {"--mac", "02:00:00:00:00:01", "--port", "91oo"}, "port must be"},
      {"password too long",
       {"--mac", "02:00:00:00:00:01", "--password", "12345678901"},
       "at most 10"},
      {"unknown option",
       {"--mac", "02:00:00:00:00:01", "--speed", "9"},
       "unknown argument '--speed'"},
      {"DHCP neither on nor off",
       {"--mac", "02:00:00:00:00:01", "--dhcp", "yes"},
       "--dhcp takes on or off"},
      {"stray argument", {"--mac", "02:00:00:00:00:01", "extra"}, "unknown argument 'extra'"},
      {"missing value", {"--mac"}, "needs a value"},
      {"repeated option",
       {"--mac", "02:00:00:00:00:01", "--mac", "02:00:00:00:00:02"},
       "given twice"},
  };
  // Each row must end with EXIT_USAGE, show its message somewhere in standard error and print
  // nothing to standard output. The message is matched as a substring, so a row gives only the
  // part that tells its check apart.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::ostringstream out, err;
    EXPECT_EQ(EXIT_USAGE, RunSet(row.args, out, err));
    EXPECT_NE(std::string::npos, err.str().find(row.message)) << err.str();
    EXPECT_EQ("", out.str());
  }
}

TEST(RunVerbs, OtherVerbsRefuseBadArgumentsBeforeTouchingTheNetwork) {
  const PortHolder ports;
  // The name contains "QNEther_v" and "bin", which flash requires of a firmware path, so rows
  // using it fail on the check they name and not on the file name.
  const std::string firmware = TempPath("QNEther_v210.bin");
  std::ofstream(firmware) << "abc";
  // A pipe by an update file's name: reading it would wait for a writer that never comes.
  const std::string pipe = TempPath("QNEther_v211.bin");
  // mkfifo fails when the path already exists, so a leftover from an earlier run with the same
  // process id is removed first.
  std::remove(pipe.c_str());
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  const std::string plan = TempPath("plan.csv");
  // Only the --to with --interface row uses this plan, so that row can fail on its options and not
  // on a missing file.
  std::ofstream(plan) << "mac,port\n02:00:00:00:00:01,9300\n";
  struct Row {
    const char* name;
    // The signature shared by every verb's entry point: the arguments after the verb, standard
    // output and standard error, returning the exit status.
    int (*run)(const std::vector<std::string>&, std::ostream&, std::ostream&);
    std::vector<std::string> args;
    const char* message;
  } rows[] = {
      {"search: unknown option", RunSearch, {"--jsn"}, "unknown argument '--jsn'"},
      {"search: bad MAC", RunSearch, {"--mac", "44:A8:C2"}, "bad MAC address"},
      {"flash: no address", RunFlash, {firmware}, "--ip A is required"},
      {"flash: bad address",
       RunFlash,
       {"--ip", "198.51.100", firmware},
       "198.51.100 cannot be a printer's address: it is no dotted IPv4 address"},
      {"flash: no file", RunFlash, {"--ip", "192.0.2.10"}, "FILE is required"},
      {"flash: not an update file name",
       RunFlash,
       {"--ip", "192.0.2.10", "/tmp/qnether_v210.bin"},
       "Can't Open File !"},
      {"flash: missing file",
       RunFlash,
       {"--ip", "192.0.2.10", "/nonexistent/QNEther_v1.bin"},
       "Can't Open File !"},
      {"flash: two files",
       RunFlash,
       {"--ip", "192.0.2.10", firmware, firmware},
       "unknown argument"},
      {"flash: not a regular file", RunFlash, {"--ip", "192.0.2.10", pipe}, "Can't Open File !"},
      {"test-print: no MAC", RunTestPrint, {"--korean"}, "--mac MAC is required"},
      {"test-print: a malformed MAC",
       RunTestPrint,
       {"--mac", "02-00-00-00-00"},
       "bad MAC address '02-00-00-00-00' (give it as"},
      {"search: a malformed MAC in Windows' form",
       RunSearch,
       {"--mac", "44-A8-C2-00-00-0G"},
       "bad MAC address '44-A8-C2-00-00-0G'"},
      {"test-print: --to a short address",
       RunTestPrint,
       {"--mac", "02:00:00:00:00:01", "--to", "192.0.2"},
       "--to takes a host or subnet broadcast address, not '192.0.2'"},
      {"set: --wait that is no number of seconds",
       RunSet,
       {"--mac", "02:00:00:00:00:01", "--port", "9300", "--wait=soon"},
       "--wait takes a number of seconds from 0 to 86400, not 'soon'"},
      {"search: a flag given a value", RunSearch, {"--json=yes"}, "option --json takes no value"},
      {"search: JSON and CSV", RunSearch, {"--json", "--csv"}, "do not go together"},
      {"search: --to a short address",
       RunSearch,
       {"--to", "198.51.100"},
       "--to takes a host or subnet broadcast address, not '198.51.100'"},
      {"search: --to the limited broadcast",
       RunSearch,
       {"--to", "255.255.255.255"},
       "--to takes a host or subnet broadcast address"},
      {"search: --to with --interface",
       RunSearch,
       {"--to", "198.51.100.2", "--interface", "lan0"},
       "does not go with --interface"},
      {"search: an unknown interface",
       RunSearch,
       {"--interface", "nvnone0"},
       "no interface 'nvnone0' that can broadcast; interfaces: "},
      {"set: a change log that cannot be written",
       RunSet,
       {"--mac", "02:00:00:00:00:01", "--log", "/nonexistent/folder/changes.jsonl"},
       "cannot write the change log /nonexistent/folder/changes.jsonl"},
      {"flash: an address twice",
       RunFlash,
       {"--ip", "192.0.2.10", "--ip", "192.0.2.11", "--ip", "192.0.2.10", firmware},
       "192.0.2.10 is given twice"},
      {"flash: a bad second address",
       RunFlash,
       {"--ip", "192.0.2.10", "--ip", "192.0.2", firmware},
       "192.0.2 cannot be a printer's address"},
      {"apply: no plan",
       RunApply,
       {"--dry-run"},
       "the PLAN file (or - for standard input) is required"},
      {"apply: a folder", RunApply, {"/tmp"}, "the plan /tmp is a folder"},
      {"apply: a missing plan", RunApply, {"/nonexistent/plan.csv"}, "cannot read the plan"},
      {"apply: two plans", RunApply, {firmware, firmware}, "unknown argument"},
      {"apply: --to with --interface",
       RunApply,
       {"--to", "192.0.2.1", "--interface", "lan0", plan},
       "does not go with --interface"},
  };
  // Only the status and the message are checked for these rows; unlike the RunSet table, standard
  // output is not compared.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::ostringstream out, err;
    EXPECT_EQ(EXIT_USAGE, row.run(row.args, out, err));
    EXPECT_NE(std::string::npos, err.str().find(row.message)) << err.str();
  }
  std::remove(pipe.c_str());
  std::remove(firmware.c_str());
  std::remove(plan.c_str());
}

// Bytes this process has read through system calls so far (rchar of /proc/self/io).
long long BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string name;
  long long value = -1;
  // Reads name and value pairs, such as "rchar: 1234", until it reaches rchar. rchar counts the
  // bytes returned by read calls whether or not they came from the disk, so it measures what the
  // program read.
  while (io >> name >> value) {
    if (name == "rchar:") return value;
  }
  // Without an rchar line the test fails here rather than comparing meaningless numbers.
  ADD_FAILURE() << "no rchar in /proc/self/io";
  return -1;
}

TEST(RunFlash, RefusesAFileTooLargeWithoutReadingIt) {
  const PortHolder ports;
  const std::string firmware = TempPath("QNEther_v9.bin");
  // Eight times the largest body. The expected message gives FILE_BODY_MAX as 1572864, so the file
  // has 8 × 1572864 = 12582912 bytes.
  const uintmax_t size = 8 * FILE_BODY_MAX;
  std::ofstream(firmware).close();
  std::filesystem::resize_file(firmware, size);  // sparse: nothing to read from the disk
  std::ostringstream out, err;
  const long long before = BytesReadByThisProcess();
  EXPECT_EQ(EXIT_USAGE, RunFlash({"--ip", "192.0.2.10", firmware}, out, err));
  // Fewer than 64 KiB read in all, against a 12 MiB file, so flash must judge the size without
  // reading the contents. The margin leaves room for the second read of /proc/self/io itself.
  EXPECT_LT(BytesReadByThisProcess() - before, 65536);
  EXPECT_EQ("Can't Open File ! (" + firmware +
                ")\nnetvora-cli flash: it has 12582912 bytes; at most 1572864 can be downloaded\n",
            err.str());
  EXPECT_EQ("", out.str());  // nothing was attempted
  std::remove(firmware.c_str());
}

TEST(RunFlash, SaysWhyAFileCannotBeUsedAfterCantOpenFile) {
  const PortHolder ports;
  // The folder is named like an update file, so only its being a folder can fail it; wrongName is
  // an ordinary file that fails only on its name.
  const std::string folder = TempPath("QNEther_v210.bin.d");
  const std::string wrongName = TempPath("firmware.bin");
  std::filesystem::create_directory(folder);
  std::ofstream(wrongName) << "abc";
  // A 300-character path component is longer than the system accepts, so the open fails with the
  // system's own message rather than with "no such file".
  const std::string tooLong = "/tmp/QNEther_v" + std::string(300, 'x') + ".bin";
  const struct {
    const char* name;
    std::string path;
    const char* reason;
  } rows[] = {
      {"missing", "/nonexistent/QNEther_v1.bin", "there is no such file"},
      {"a name without QNEther_v", wrongName,
       "a firmware file's path must contain \"QNEther_v\" and \"bin\""},
      {"a folder", folder, "it is not a file (a folder, a device or a pipe)"},
      {"a name the system refuses", tooLong, "it cannot be read: File name too long"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::ostringstream out, err;
    // With two addresses given, the whole error text must still match exactly, so the file is
    // judged and its reason printed once, not once per address.
    EXPECT_EQ(EXIT_USAGE,
              RunFlash({"--ip", "192.0.2.10", "--ip", "192.0.2.11", row.path}, out, err));
    // The first line keeps the fixed "Can't Open File !" text with the path in parentheses; the
    // second line gives the reason after the program and verb.
    EXPECT_EQ("Can't Open File ! (" + row.path + ")\nnetvora-cli flash: " + row.reason + "\n",
              err.str());
    EXPECT_EQ("", out.str());
  }
  std::filesystem::remove(folder);
  std::remove(wrongName.c_str());
}

TEST(RunVerbs, HelpDescribesTheVerbWithoutSearching) {
  // Each verb gets only --help. It must return 0, print its usage to standard output and leave
  // standard error empty.
  for (auto run : {RunSearch, RunSet, RunApply, RunFlash, RunTestPrint}) {
    std::ostringstream out, err;
    EXPECT_EQ(EXIT_OK, run({"--help"}, out, err));
    EXPECT_NE(std::string::npos, out.str().find("Usage: netvora-cli "));
    // The leading newline makes the exit-status text begin a line of its own in the help.
    EXPECT_NE(std::string::npos, out.str().find("\nExit status: 0 ")) << out.str();
    EXPECT_EQ("", err.str());
  }
}

TEST(ExitStatusHelp, NamesEachStatusAndWrapsAtTheHelpWidth) {
  // Short texts fit on one line: "Exit status: ", then each number with its text, separated by ",
  // " and ended by a full stop and a newline.
  EXPECT_EQ("Exit status: 0 page sent, 1 printer not found, 2 bad usage.\n",
            ExitStatusHelp("page sent", "printer not found", "bad usage"));
  // This long third text forces a wrap. The break falls before "bad", which leaves the number 2 at
  // the end of the first line, so the wrap goes by words, not by status entries.
  const std::string wrapped =
      ExitStatusHelp("every row changed or unchanged and verified", "any other ending",
                     "bad usage, a plan refused by its checks (nothing sent), or a local failure");
  EXPECT_EQ(
      "Exit status: 0 every row changed or unchanged and verified, 1 any other ending, 2\n"
      "bad usage, a plan refused by its checks (nothing sent), or a local failure.\n",
      wrapped);
}

PrinterInfo Record(uint8_t macFirst, uint8_t macLast, const char* ip, uint16_t port) {
  // Zero-initialised, so the four middle MAC bytes stay zero: Record(0x02, 0xAB, ...) shows as
  // 02:00:00:00:00:AB.
  PrinterInfo record{};
  record.mac[0] = macFirst;
  record.mac[5] = macLast;
  EXPECT_TRUE(ParseIpv4(ip, &record.ipAddress));
  EXPECT_TRUE(ParseIpv4("255.255.255.0", &record.subnetMask));
  EXPECT_TRUE(ParseIpv4("198.51.100.1", &record.gateway));
  SetPrintPort(&record, port);
  // This is the value the model column shows in the JSON and CSV outputs below.
  record.modelCode = 19;
  return record;
}

// The interfaces that the rows below answered on: lan0 is index 4, lan1 index 7.
const SendScope LANS{{NetInterface{"lan0", 4, 0, 0}, NetInterface{"lan1", 7, 0, 0}}, {}, {}};

// A table of found printers: configuration records and text replies, each with the index of
// the interface it answered on.
FoundPrinters Found(const std::vector<FoundRecord>& configs,
                    const std::vector<std::pair<std::string, uint32_t>>& texts) {
  // Configuration records go through ConfigRows and are handed over together by Take. Text replies
  // are added after them, one at a time, each with its interface index and a zero third member.
  ConfigRows rows;
  for (const FoundRecord& config : configs) rows.Add(config);
  FoundPrinters found;
  found.ListConfigPrinters(rows.Take());
  for (const auto& [reply, interfaceIndex] : texts) found.AddTextReply({reply, interfaceIndex, 0});
  return found;
}

TEST(PrinterRows, PrintsBothFamiliesConfigurationRowsFirst) {
  // The configuration records are given with AB first, yet every output lists 01 first. The two
  // text rows keep the order in which they were added.
  const std::vector<FoundPrinter> rows =
      Found({{Record(0x02, 0xAB, "198.51.100.10", 9100), 4},
             {Record(0x02, 0x01, "198.51.100.11", 50000), 0}},
            {{BuildTextInfo(
                  TextSettings{"44a8c2000001", 0xC6336414, 0xFFFFFF00, 0xC6336401, 9100, true},
                  "2.05", 1),
              7},
             {BuildTextInfo(
                  TextSettings{"44A8C2000002", 0xC6336415, 0xFFFFFF00, 0xC6336401, 9300, false}, "",
                  2),
              4}})
          .Rows();
  std::ostringstream table;
  // An interface index that LANS does not name, like 0 on the 01 record, shows as "-" in the
  // table, as null in JSON and as an empty field in CSV.
  PrintPrinterTable(rows, LANS, table);
  EXPECT_EQ(
      "MAC                IP address       Subnet mask      Gateway          Port   Interface  "
      "Family\n"
      "02:00:00:00:00:01  198.51.100.11    255.255.255.0    198.51.100.1     50000  -          "
      "config\n"
      "02:00:00:00:00:AB  198.51.100.10    255.255.255.0    198.51.100.1     9100   lan0       "
      "config\n"
      "44:a8:c2:00:00:01  198.51.100.20    255.255.255.0    198.51.100.1     9100   lan1       "
      "text, DHCP on, F/W 2.05\n"
      "44:A8:C2:00:00:02  198.51.100.21    255.255.255.0    198.51.100.1     9300   lan0       "
      "text, DHCP off\n",
      table.str());

  std::ostringstream json;
  // JSON writes the text printer's MAC in upper case, while the table and the CSV keep the case
  // the printer sent ("44:a8:c2:00:00:01"). An empty firmware string becomes null in JSON and
  // leaves "F/W" out of the table's family column.
  PrintPrinterJson(rows, LANS, json);
  EXPECT_EQ(
      "[\n"
      "  {\"family\": \"config\", \"mac\": \"02:00:00:00:00:01\", \"ip\": \"198.51.100.11\", "
      "\"mask\": \"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 50000, \"model\": "
      "19, \"interface\": null, \"answered_from\": null, \"to\": null},\n"
      "  {\"family\": \"config\", \"mac\": \"02:00:00:00:00:AB\", \"ip\": \"198.51.100.10\", "
      "\"mask\": \"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 9100, \"model\": "
      "19, \"interface\": \"lan0\", \"answered_from\": null, \"to\": null},\n"
      "  {\"family\": \"text\", \"mac\": \"44:A8:C2:00:00:01\", \"ip\": \"198.51.100.20\", "
      "\"mask\": \"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 9100, \"dhcp\": true, "
      "\"firmware\": \"2.05\", \"interface\": \"lan1\", \"answered_from\": null, \"to\": null},\n"
      "  {\"family\": \"text\", \"mac\": \"44:A8:C2:00:00:02\", \"ip\": \"198.51.100.21\", "
      "\"mask\": \"255.255.255.0\", \"gateway\": \"198.51.100.1\", \"port\": 9300, \"dhcp\": "
      "false, "
      "\"firmware\": null, \"interface\": \"lan0\", \"answered_from\": null, \"to\": null}\n"
      "]\n",
      json.str());
  std::ostringstream empty;
  // No printers still gives a valid JSON array.
  PrintPrinterJson({}, LANS, empty);
  EXPECT_EQ("[]\n", empty.str());

  std::ostringstream csv;
  // CSV rows end with CR LF. Columns that do not apply to a family stay empty: model for text
  // printers, and dhcp and firmware for configuration printers.
  PrintPrinterCsv(rows, LANS, csv);
  EXPECT_EQ(
      "family,mac,ip,mask,gateway,port,model,dhcp,firmware,interface\r\n"
      "config,02:00:00:00:00:01,198.51.100.11,255.255.255.0,198.51.100.1,50000,19,,,\r\n"
      "config,02:00:00:00:00:AB,198.51.100.10,255.255.255.0,198.51.100.1,9100,19,,,lan0\r\n"
      "text,44:a8:c2:00:00:01,198.51.100.20,255.255.255.0,198.51.100.1,9100,,on,2.05,lan1\r\n"
      "text,44:A8:C2:00:00:02,198.51.100.21,255.255.255.0,198.51.100.1,9300,,off,,lan0\r\n",
      csv.str());
}

// A text-protocol reply whose twelve MAC characters and three version characters
// (positions 61, 63 and 64) are replaced by `mac` and `version`.
std::string OddReply(const std::string& mac, const std::string& version) {
  // Starting from a valid reply keeps every byte that is not replaced well-formed. Callers pass a
  // twelve-character mac, so later positions keep their place, and a version of at least three
  // characters.
  std::string reply = BuildTextInfo(
      TextSettings{"44a8c2000001", 0xC6336414, 0xFFFFFF00, 0xC6336401, 9100, false}, "2.05", 1);
  reply.replace(TXT_POS_MAC, 12, mac);
  reply[TXT_POS_VERSION + 1] = version[0];
  reply[TXT_POS_VERSION + 3] = version[1];
  reply[TXT_POS_VERSION + 4] = version[2];
  return reply;
}

// Whether the text is well-formed UTF-8 without a control character other than line ends.
bool IsPrintableUtf8(const std::string& text) {
  size_t position = 0;
  // ReadUtf8 moves position past one character and fails on a malformed sequence. Besides that, C0
  // controls other than '\n' are refused, and so are DEL and the C1 range 0x80 to 0x9F, so a
  // carriage return fails too.
  while (position < text.size()) {
    char32_t character = 0;
    if (!ReadUtf8(text, &position, &character)) return false;
    if (character != '\n' && (character < 0x20 || (character >= 0x7F && character <= 0x9F)))
      return false;
  }
  return true;
}

// Which address of a directed search found a printer: the one it answered from, else its
// subnet's broadcast address (by the mask it reports), else the only one asked; none for a
// broadcast search. The search JSON gives it as "to", beside "answered_from".
TEST(PrinterRows, NamesTheDirectedAddressThatFoundEachPrinter) {
  const auto address = [](const char* text) {
    uint32_t parsed = 0;
    EXPECT_TRUE(ParseIpv4(text, &parsed)) << text;
    return parsed;
  };
  // Only the address and the mask are fixed. Each row sets replyAddress and the list of directed
  // addresses.
  PrinterInfo info{};
  info.ipAddress = address("203.0.113.7");
  info.subnetMask = address("255.255.255.0");
  const struct {
    const char* name;
    const char* source;  // where the answer came from; "" when not known
    std::vector<const char*> directed;
    const char* expected;  // "" for none
  } rows[] = {
      {"the printer asked by its address",
       "203.0.113.7",
       {"192.0.2.255", "203.0.113.7"},
       "203.0.113.7"},
      {"its subnet's broadcast address",
       "203.0.113.7",
       {"192.0.2.255", "203.0.113.255"},
       "203.0.113.255"},
      {"the only address asked", "198.51.100.9", {"203.0.113.255"}, "203.0.113.255"},
      {"no address fits among several", "198.51.100.9", {"192.0.2.255", "203.0.113.255"}, ""},
      {"a broadcast search", "203.0.113.7", {}, ""},
      {"no source, one address", "", {"203.0.113.255"}, "203.0.113.255"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // An empty source string stands for an unknown reply address, given as 0.
    info.replyAddress = *row.source ? address(row.source) : 0;
    // A fresh copy of LANS for each row, so directed addresses from earlier rows do not carry
    // over.
    SendScope scope = LANS;
    for (const char* target : row.directed) scope.directed.push_back(address(target));
    const uint32_t target = DirectedTarget(ConfigPrinter(info, 4), scope);
    // A result of 0 means no target and is compared as "".
    EXPECT_EQ(row.expected, target != 0 ? FormatIpv4(target) : std::string());
  }
}

TEST(PrinterRows, PrinterTextIsEscapedInEveryOutput) {
  struct Row {
    const char* name;
    std::string mac;
    std::string version;
    std::string jsonMac;  // the text printer's mac and firmware as a JSON parser reads them
    std::string jsonFirmware;
    const char* table;  // the start of its row in the table, and its family column
    const char* family;
  } rows[] = {
      {"quote and backslash", "\"\\a8c2000001", "\"\\5", "\"\\:a8:c2:00:00:01", "\".\\5",
       R"("\\:a8:c2:00:00:01  198.51.100.20)", R"(F/W ".\\5)"},
      {"comma and control characters", std::string(",\x01\x1F\x7F", 4) + "a8c20000", ",\n\x80",
       ",\x01:\x1F\x7F:a8:c2:00:00", ",.\n\xEF\xBF\xBD",
       R"(,\x01:\x1F\x7F:a8:c2:00:00  198.51.100.20)", R"(F/W ,.\x0A\x80)"},
      {"UTF-8 and bytes that are not",
       "\xC3\xA9\x80\xFF"
       "a8c20000",
       "\xEC\x9D\xB4", "\xC3\xA9:\xEF\xBF\xBD\xEF\xBF\xBD:a8:c2:00:00",
       "\xEF\xBF\xBD.\xEF\xBF\xBD\xEF\xBF\xBD", "\xC3\xA9:\\x80\\xFF:a8:c2:00:00  198.51.100.20",
       R"(F/W \xEC.\x9D\xB4)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A single text printer on interface index 0, which LANS does not name.
    const std::vector<FoundPrinter> found = {TextPrinter(OddReply(row.mac, row.version), 0)};
    std::ostringstream json;
    PrintPrinterJson(found, LANS, json);
    // Parsing without exceptions: output that is not JSON yields a discarded value and fails the
    // is_array check instead of throwing.
    const nlohmann::json parsed = nlohmann::json::parse(json.str(), nullptr, false);
    ASSERT_TRUE(parsed.is_array()) << json.str();
    // What the parser reads must equal the printer's text. Quotes, backslashes and control
    // characters come back as they were sent, and bytes that are not UTF-8 come back as the
    // replacement character, as the third row shows.
    EXPECT_EQ(row.jsonMac, parsed[0]["mac"]);
    EXPECT_EQ(row.jsonFirmware, parsed[0]["firmware"]);
    std::ostringstream table;
    PrintPrinterTable(found, LANS, table);
    // The table shows control characters and stray bytes as \x escapes instead. Each row checks
    // the start of the MAC's row and the firmware text in the family column.
    EXPECT_NE(std::string::npos, table.str().find(row.table)) << table.str();
    EXPECT_NE(std::string::npos, table.str().find(row.family)) << table.str();
    // Nothing the printer sent reaches the output raw: no control character, no byte that is
    // not UTF-8.
    EXPECT_TRUE(IsPrintableUtf8(json.str())) << json.str();
    EXPECT_TRUE(IsPrintableUtf8(table.str())) << table.str();
  }
}

TEST(PrinterRows, KoreanInterfaceNamesAreReadableInEveryOutput) {
  const SendScope korean{
      {NetInterface{"이더넷", 3, 0, 0}, NetInterface{"이더넷 2", 5, 0, 0}}, {}, {}};
  const std::vector<FoundPrinter> found = Found({{Record(0x02, 0x01, "198.51.100.10", 9100), 3},
                                                 {Record(0x02, 0x02, "198.51.100.11", 9100), 5}},
                                                {})
                                              .Rows();
  std::ostringstream table;
  // "이더넷" is three wide characters, six columns; five spaces bring it to the eleven columns that
  // "lan0" fills with seven spaces. "이더넷 2" takes eight columns and three spaces.
  PrintPrinterTable(found, korean, table);
  // A Korean character takes two columns: the family column stays where it is.
  EXPECT_EQ(
      "MAC                IP address       Subnet mask      Gateway          Port   Interface  "
      "Family\n"
      "02:00:00:00:00:01  198.51.100.10    255.255.255.0    198.51.100.1     9100   이더넷     "
      "config\n"
      "02:00:00:00:00:02  198.51.100.11    255.255.255.0    198.51.100.1     9100   이더넷 2   "
      "config\n",
      table.str());
  std::ostringstream json;
  PrintPrinterJson(found, korean, json);
  const nlohmann::json parsed = nlohmann::json::parse(json.str(), nullptr, false);
  ASSERT_TRUE(parsed.is_array()) << json.str();
  // JSON carries both names through, since the parser reads them back equal to the input.
  EXPECT_EQ("이더넷", parsed[0]["interface"]);
  EXPECT_EQ("이더넷 2", parsed[1]["interface"]);
  std::ostringstream csv;
  PrintPrinterCsv(found, korean, csv);
  // In CSV, the name with bytes above ASCII is written inside double quotes, after the model 19
  // and the two empty text-only columns.
  EXPECT_NE(std::string::npos, csv.str().find(",19,,,\"이더넷\"\r\n")) << csv.str();
}

// Every byte a printer sends reads back from the CSV; text that begins as a spreadsheet
// formula does reads back with the single quote that keeps a spreadsheet from running it.
TEST(PrinterRows, CsvReadsBackEveryByteThePrinterSent) {
  const struct {
    const char* name;
    std::string mac;  // twelve characters
    std::string version;
    std::string interfaceName;
    bool macGuarded;  // the field reads back with a single quote before the text
    bool versionGuarded;
  } rows[] = {
      {"quotes and commas", "\"a\",\"\"b,c,d,", "\",\"", "lan \"0\", x", false, false},
      {"line breaks, NUL and spaces", std::string(" \r\n\"\0,;=x  y", 12), "\r\n ", " eth0\r\n",
       false, true},
      {"bytes above ASCII",
       "\x80\xFF\xC3\xA9"
       "abcdefgh",
       "\xE9\x7F\x01", "Ethernet \xC3\xA9", false, false},
      {"formula characters", "=1+2+3+4+5+6", "@,+", "-lan0", true, true},
      {"a tab and a minus", "\t1234567890a", "-05", "lan0", true, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row puts hostile bytes in the MAC, the version and the PC's own interface name at once.
    const std::string reply = OddReply(row.mac, row.version);
    std::ostringstream csv;
    // One interface, at index 3, which the reply below is said to have arrived on.
    const SendScope named{{NetInterface{row.interfaceName, 3, 0, 0}}, {}, {}};
    PrintPrinterCsv({TextPrinter(reply, 3)}, named, csv);
    std::vector<CsvRow> records;
    std::string error;
    // ReadCsv must accept what PrintPrinterCsv wrote: a header and one record, with the header's
    // ten fields.
    ASSERT_TRUE(ReadCsv(csv.str(), &records, &error)) << error;
    ASSERT_EQ(2u, records.size());
    const std::vector<std::string>& fields = records[1].fields;
    ASSERT_EQ(10u, fields.size());
    // The expected values come from decoding the same reply, so each field is compared with the
    // printer's own text. The firmware column drops the version's first character, hence
    // substr(1).
    const TextInfo info = DecodeTextInfo(reply);
    // By these rows, text that starts with "=", "@", a tab, "-" or a carriage return gets the
    // quote. Text that starts with a space, a double quote, a comma or a byte above ASCII does
    // not.
    EXPECT_EQ((row.macGuarded ? "'" : "") + info.macText, fields[1]);
    EXPECT_EQ((row.versionGuarded ? "'" : "") + info.version.substr(1), fields[8]);
    EXPECT_EQ(row.interfaceName, fields[9]);  // the PC's own name: never guarded
    EXPECT_EQ("9100", fields[5]);  // the fields after the hostile ones stay in their columns
  }
  // The guarded fields as a spreadsheet gets them: the quote inside the double quotes.
  std::ostringstream formula;
  // Version "=05" is shown as "=.05" and is guarded as "'=.05".
  PrintPrinterCsv({TextPrinter(OddReply("=1+2+3+4+5+6", "=05"), 0)}, LANS, formula);
  // In the raw file the quote sits inside the double quotes that wrap the field. The MAC's colons
  // go after every two characters of the printer's text, even inside a formula.
  EXPECT_NE(std::string::npos,
            formula.str().find("\r\ntext,\"'=1:+2:+3:+4:+5:+6\",198.51.100.20,255.255.255.0,"
                               "198.51.100.1,9100,,off,\"'=.05\",\r\n"))
      << formula.str();
}

TEST(RunApply, APlanWithFaultsIsRefusedWithEveryLineBeforeTheNetwork) {
  const PortHolder ports;
  const std::string plan = TempPath("plan.csv");
  std::ofstream(plan) << "mac,ip,port\n"
                         "02:00:00:00:00:01,198.51.100.300,9100\n"
                         "02:00:00:00:00:02,,99999\n"
                         "02:00:00:00:00:01,,\n";
  std::ostringstream out, err;
  // Every faulty line is reported, in order, then one "nothing was sent" line. The status is
  // EXIT_USAGE and standard output stays empty.
  EXPECT_EQ(EXIT_USAGE, RunApply({plan}, out, err));
  EXPECT_EQ("netvora-cli apply: " + plan + ": line 2: bad address for ip: '198.51.100.300'\n" +
                "netvora-cli apply: " + plan +
                ": line 3: port must be a number from 1024 to 50000, not '99999'\n" +
                "netvora-cli apply: " + plan +
                ": line 4: MAC 02:00:00:00:00:01 is on line 2 already\n" +
                "netvora-cli apply: nothing was sent\n",
            err.str());
  EXPECT_EQ("", out.str());
  std::remove(plan.c_str());
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable {
 public:
  // Only the pointer to the name is kept, so the name must outlive the object; the string literals
  // used here do. A null value unsets the variable instead of setting it.
  ScopedVariable(const char* name, const char* value) : m_pName(name) {
    const char* old = std::getenv(name);
    // An absent variable leaves m_old empty, and the destructor then unsets the variable again.
    if (old != nullptr) m_old = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // Objects in one scope are destroyed in reverse order of construction. So the inner noState
  // restores "/x/state" first, and the outer state object then restores the value from before the
  // test.
  ~ScopedVariable() {
    if (m_old) {
      setenv(m_pName, m_old->c_str(), 1);
    } else {
      unsetenv(m_pName);
    }
  }

 private:
  const char* m_pName;
  std::optional<std::string> m_old;
};

TEST(ChangeLog, OneJsonLinePerWriteInItsPlace) {
  uint32_t ip = 0, mask = 0, gateway = 0;
  ASSERT_TRUE(ParseIpv4("198.51.100.20", &ip) && ParseIpv4("255.255.255.0", &mask) &&
              ParseIpv4("198.51.100.1", &gateway));
  PrinterInfo info{};
  const uint8_t mac[6] = {0x02, 0, 0, 0, 0, 0x0a};
  std::memcpy(info.mac, mac, sizeof mac);
  info.ipAddress = ip;
  info.subnetMask = mask;
  info.gateway = gateway;
  info.modelCode = 16;
  SetPrintPort(&info, 9300);
  ::Record record;
  // The type is written ::Record because the helper function Record in this namespace hides the
  // type's name.
  record.verb = "apply";
  record.line = 3;
  record.outcome = "stored";
  record.changes = ChangedValues({ip, mask, 0, 9100, {}}, {ip, mask, gateway, 9300, {}});
  // Index 7 belongs to the printer. The line's "interface" comes from interfaceName, since
  // ChangeLine receives no interface table.
  record.printer = ConfigPrinter(info, 7);
  record.interfaceName = "lan0";
  record.to = "203.0.113.255";
  // The time to the millisecond, in UTC; the run's id on every line of the run.
  const auto when = std::chrono::system_clock::from_time_t(86400 + 3 * 3600 + 4 * 60 + 5) +
                    std::chrono::milliseconds(42);
  // The epoch plus 86400 + 3×3600 + 4×60 + 5 = 97445 seconds and 42 ms is one day, three hours,
  // four minutes and five seconds, written as 1970-01-02T03:04:05.042Z. Unset detail is written as
  // null, and lost is 0.
  EXPECT_EQ("{\"time\": \"1970-01-02T03:04:05.042Z\", \"run\": \"" + RunId() +
                "\", \"verb\": \"apply\", \"line\": 3, \"outcome\": \"stored\", \"changes\": "
                "{\"gateway\": [\"0.0.0.0\", \"198.51.100.1\"], \"port\": [9100, 9300]}, "
                "\"detail\": null, \"family\": \"config\", \"mac\": \"02:00:00:00:00:0A\", "
                "\"ip\": \"198.51.100.20\", \"mask\": \"255.255.255.0\", \"gateway\": "
                "\"198.51.100.1\", \"port\": 9300, \"model\": 16, \"interface\": \"lan0\", "
                "\"answered_from\": null, \"to\": \"203.0.113.255\", \"lost\": 0}",
            ChangeLine(record, when));
  // Sixteen lower-case hexadecimal characters, and the same value on every call within one
  // process.
  EXPECT_EQ(16u, RunId().size());
  EXPECT_EQ(std::string::npos, RunId().find_first_not_of("0123456789abcdef"));
  EXPECT_EQ(RunId(), RunId());

  {
    // All three variables are set. XDG_STATE_HOME decides the place when it is set.
    const ScopedVariable state("XDG_STATE_HOME", "/x/state");
    const ScopedVariable home("HOME", "/home/admin");
    const ScopedVariable local("LOCALAPPDATA", "/l");
    EXPECT_EQ("/x/state/netvora/changes.jsonl", DefaultChangeLogPath());
    // An empty XDG_STATE_HOME counts as unset, which falls back to HOME's .local/state.
    const ScopedVariable noState("XDG_STATE_HOME", "");
    EXPECT_EQ("/home/admin/.local/state/netvora/changes.jsonl", DefaultChangeLogPath());
    // LOCALAPPDATA is Windows' place, not read here.
    const ScopedVariable noHome("HOME", nullptr);
    // With neither XDG_STATE_HOME nor HOME there is no default: the path is empty, and opening it
    // fails with advice to give --log.
    EXPECT_EQ("", DefaultChangeLogPath());
    ChangeLog nowhere;
    std::string error;
    EXPECT_FALSE(nowhere.Open(DefaultChangeLogPath(), true, &error));
    EXPECT_NE(std::string::npos, error.find("give --log FILE")) << error;
  }

  // The default place's folders are made (a Korean user's too); lines are appended to what
  // is there, each a JSON object that a parser reads back as written.
  const std::string folder = TempPath("상태");
  // Neither the folder under TempPath nor its netvora subfolder exists yet, so Open must create
  // both.
  const std::string path = folder + "/netvora/changes.jsonl";
  ::Record korean = record;
  korean.detail = "kept: 이더넷 \xFF";
  // A new ChangeLog for each record. The second Open must append after the first line rather than
  // truncate it, and both lines carry the same run id.
  for (const ::Record& written : {record, korean}) {
    ChangeLog log;
    std::string error;
    ASSERT_TRUE(log.Open(path, true, &error)) << error;
    EXPECT_TRUE(log.Append(written));
  }
  std::ifstream file(path);
  std::vector<nlohmann::json> lines;
  for (std::string line; std::getline(file, line);) {
    lines.push_back(nlohmann::json::parse(line, nullptr, false));
    ASSERT_TRUE(lines.back().is_object()) << line;
  }
  ASSERT_EQ(2u, lines.size());
  EXPECT_EQ("02:00:00:00:00:0A", lines[0]["mac"]);
  EXPECT_EQ(9300, lines[0]["changes"]["port"][1]);
  EXPECT_EQ(lines[0]["run"], lines[1]["run"]);
  // \xFF is not UTF-8 and reads back as the replacement character, while the Korean text reads
  // back unchanged.
  EXPECT_EQ("kept: 이더넷 \xEF\xBF\xBD", lines[1]["detail"]);
  std::filesystem::remove_all(folder);
}

TEST(ErrorJson, GivesTheVerbsErrorLinesWithoutTheirLead) {
  // ErrorJson drops the "netvora-cli apply: " lead from each line, joins the lines with an escaped
  // line feed and drops the final line end. A CR LF ends a line just as LF does.
  EXPECT_EQ(
      "{\"verb\": \"apply\", \"exit\": 2, \"error\": \"plan.csv: line 2: bad address for ip: "
      "'x'\\u000anothing was sent\"}",
      ErrorJson("apply", 2,
                "netvora-cli apply: plan.csv: line 2: bad address for ip: 'x'\r\n"
                "netvora-cli apply: nothing was sent\n"));
  // The lead without a verb, "netvora-cli: ", is dropped the same way. In the wrapped case, a line
  // that begins with the lead starts a new line of the string, and a line without it continues the
  // previous one after a space: "..., so" followed by "only one can run; ..." becomes "..., so
  // only one can run; ...".
  EXPECT_EQ(
      "{\"verb\": \"search\", \"exit\": 5, \"error\": \"cannot use UDP port 27700: "
      "Address already in use\"}",
      ErrorJson("search", 5, "netvora-cli: cannot use UDP port 27700: Address already in use\n"));
  // A message wrapped for a terminal is one line of the string.
  EXPECT_EQ(
      "{\"verb\": \"search\", \"exit\": 5, \"error\": \"cannot use UDP port 27700: in use\\u000a"
      "another program holds UDP port 27700, so only one can run; close the other, or give "
      "--wait SECONDS\"}",
      ErrorJson("search", 5,
                "netvora-cli: cannot use UDP port 27700: in use\n"
                "netvora-cli: another program holds UDP port 27700, so\n"
                "only one can run; close the other, or\n"
                "give --wait SECONDS\n"));
}

}  // namespace
