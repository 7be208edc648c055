// netvora-cli on awkward networks: a client with two interfaces to two printer networks,
// printers behind a router, hostile printer text in CSV, and downloads into two printers
// at once. The real executables, in namespace labs.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/csv.h"
#include "common/utf8.h"
#include "sim/text_service.h"
#include "tests/cli/cli_lab.h"
#include "tests/net/two_networks.h"

namespace {

// How often `text` occurs in `in`.
size_t Count(const std::string& in, const std::string& text) {
  size_t count = 0;
  for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1)) ++count;
  return count;
}

// The JSON object of the printer with that MAC in a search's JSON array, read with a JSON
// parser; an empty object when there is none (or the text is not JSON).
nlohmann::json JsonRow(const std::string& json, const std::string& mac) {
  const nlohmann::json printers = nlohmann::json::parse(json, nullptr, false);
  if (printers.is_array()) {
    for (const nlohmann::json& printer : printers) {
      if (printer.value("mac", "") == mac) return printer;
    }
  }
  return nlohmann::json::object();
}

TEST(NetvoraCliFleet, SearchesOutOfEveryInterfaceOrTheNamedOnes) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kTwoInterfaces);
  SimProcess first(*lab, FIRST_NETWORK);
  SimProcess second(*lab, lab->ThirdNamespace(), SECOND_NETWORK);
  ASSERT_TRUE(first.Listening() && second.Listening());

  const CliResult all = RunCli(*lab, "search --json");
  EXPECT_EQ(0, all.status) << all.err;
  const struct {
    const char* mac;
    const char* interfaceName;
  } expected[] = {{"02:00:00:00:00:01", "lan0"},
                  {"02:00:00:00:00:02", "lan1"},
                  {"44:A8:C2:00:00:01", "lan0"},
                  {"44:A8:C2:00:00:02", "lan1"}};
  for (const auto& printer : expected) {
    SCOPED_TRACE(printer.mac);
    EXPECT_EQ(printer.interfaceName, JsonRow(all.out, printer.mac).value("interface", ""))
        << all.out;
  }
  EXPECT_EQ(1u, Count(all.out, "02:00:00:00:00:0A")) << all.out;  // answered on both

  const CliResult second_only = RunCli(*lab, "search --interface lan1");
  EXPECT_EQ(0, second_only.status) << second_only.err;
  EXPECT_NE(std::string::npos, second_only.out.find("02:00:00:00:00:02")) << second_only.out;
  EXPECT_NE(std::string::npos, second_only.out.find("44:A8:C2:00:00:02"));
  EXPECT_EQ(std::string::npos, second_only.out.find("02:00:00:00:00:01"));
  EXPECT_EQ(std::string::npos, second_only.out.find("44:A8:C2:00:00:01"));
  EXPECT_EQ(std::string::npos, second_only.out.find("lan0"));

  const CliResult unknown = RunCli(*lab, "search --interface eth9");
  EXPECT_EQ(2, unknown.status);
  EXPECT_NE(std::string::npos, unknown.err.find("no interface 'eth9'")) << unknown.err;
  EXPECT_NE(std::string::npos, unknown.err.find("interfaces: lan0, lan1")) << unknown.err;
  EXPECT_EQ("", unknown.out);

  // The default route leaves by lan0; the write reaches the printer behind lan1 as well.
  const CliResult set = RunCli(*lab, "set --mac 02:00:00:00:00:02 --port 9300");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, second.Log().find("stored 02:00:00:00:00:02 ip=192.0.2.10"))
      << second.Log();
  const CliResult setText = RunCli(*lab, "set --mac 44:A8:C2:00:00:02 --port 9400");
  EXPECT_EQ(0, setText.status) << setText.err;
  EXPECT_NE(std::string::npos, second.Log().find("stored 44A8C2000002 ip=192.0.2.20"))
      << second.Log();
}

constexpr const char* ROUTED_PRINTERS =
    "--printer mac=02:00:00:00:00:05,ip=203.0.113.2,gateway=203.0.113.1 "
    "--text-printer mac=44A8C2000005,ip=203.0.113.2,gateway=203.0.113.1";

TEST(NetvoraCliFleet, PrintersBehindARouterAreFoundAndSetWithTo) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kRouted);
  SimProcess sim(*lab, ROUTED_PRINTERS);
  ASSERT_TRUE(sim.Listening());

  const CliResult broadcast = RunCli(*lab, "search");
  EXPECT_EQ(1, broadcast.status) << broadcast.out;  // broadcasts do not cross the router
  EXPECT_EQ("", broadcast.out);

  for (const char* address : {LAB_ROUTED_PRINTER_ADDRESS, LAB_ROUTED_BROADCAST_ADDRESS}) {
    SCOPED_TRACE(address);
    const CliResult directed = RunCli(*lab, std::string("search --json --to ") + address);
    EXPECT_EQ(0, directed.status) << directed.err;
    const nlohmann::json routed = JsonRow(directed.out, "02:00:00:00:00:05");
    EXPECT_EQ("203.0.113.2", routed.value("ip", "")) << directed.out;
    EXPECT_EQ("255.255.255.0", routed.value("mask", "")) << directed.out;
    EXPECT_EQ("203.0.113.1", routed.value("gateway", "")) << directed.out;
    EXPECT_EQ("lan0", JsonRow(directed.out, "44:A8:C2:00:00:05").value("interface", ""))
        << directed.out;
  }

  const CliResult set = RunCli(*lab, "set --to 203.0.113.2 --mac 02:00:00:00:00:05 --port 9300");
  EXPECT_EQ(0, set.status) << set.err;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 02:00:00:00:00:05 ip=203.0.113.2 "
                                              "mask=255.255.255.0 gateway=203.0.113.1 port=9300"))
      << sim.Log();
  const CliResult setText =
      RunCli(*lab, "set --to 203.0.113.255 --mac 44:A8:C2:00:00:05 --dhcp on");
  EXPECT_EQ(0, setText.status) << setText.err;
  EXPECT_NE(std::string::npos, sim.Log().find("stored 44A8C2000005 ip=203.0.113.2 "
                                              "mask=255.255.255.0 gateway=203.0.113.1 port=9100 "
                                              "dhcp=on"))
      << sim.Log();

  const CliResult both = RunCli(*lab, "search --to 203.0.113.2 --interface lan0");
  EXPECT_EQ(2, both.status);
  EXPECT_NE(std::string::npos, both.err.find("does not go with --interface")) << both.err;
}

// Printers of both families, two text printers among them whose version characters are
// hostile: a leading "=", a double quote and a comma; a byte above ASCII, CR and LF.
constexpr const char* HOSTILE_TEXT_PRINTERS =
    "--printer mac=02:00:00:00:00:01,ip=198.51.100.10,model=16 "
    "--text-printer mac=44A8C2000001,hostile-text "
    "--text-printer mac=44A8C2000002,ip=198.51.100.21,dhcp=on "
    "--text-printer mac=44A8C2000003,ip=198.51.100.22,hostile-lines";

// Whether the text is well-formed UTF-8 without a control character other than line feeds.
bool IsPrintableUtf8(const std::string& text) {
  size_t position = 0;
  while (position < text.size()) {
    char32_t character = 0;
    if (!ReadUtf8(text, &position, &character)) return false;
    if (character != '\n' && (character < 0x20 || (character >= 0x7F && character <= 0x9F)))
      return false;
  }
  return true;
}

TEST(NetvoraCliFleet, CsvGivesBackThePrintersTextIntact) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, HOSTILE_TEXT_PRINTERS);
  const CliResult csv = RunCli(*lab, "search --csv");
  EXPECT_EQ(0, csv.status) << csv.err;
  std::vector<CsvRow> rows;
  std::string error;
  ASSERT_TRUE(ReadCsv(csv.out, &rows, &error)) << error << "\n" << csv.out;
  ASSERT_EQ(5u, rows.size()) << csv.out;
  const std::vector<std::string> header = {"family", "mac",   "ip",   "mask",     "gateway",
                                           "port",   "model", "dhcp", "firmware", "interface"};
  EXPECT_EQ(header, rows[0].fields);
  EXPECT_EQ(
      (std::vector<std::string>{"config", "02:00:00:00:00:01", "198.51.100.10", "255.255.255.0",
                                "198.51.100.1", "9100", "16", "", "", LAB_CLIENT_INTERFACE}),
      rows[1].fields);
  // The version characters as the printers sent them ("M.mm": a receiver reads the second
  // as "."); the one that a spreadsheet would run as a formula behind a single quote.
  const std::string formula = std::string("'") + SIM_HOSTILE_VERSION;
  EXPECT_EQ(
      (std::vector<std::string>{"text", "44:A8:C2:00:00:01", "198.51.100.20", "255.255.255.0",
                                "198.51.100.1", "9100", "", "off", formula, LAB_CLIENT_INTERFACE}),
      rows[2].fields);
  EXPECT_EQ(
      (std::vector<std::string>{"text", "44:A8:C2:00:00:02", "198.51.100.21", "255.255.255.0",
                                "198.51.100.1", "9100", "", "on", "2.05", LAB_CLIENT_INTERFACE}),
      rows[3].fields);
  EXPECT_EQ((std::vector<std::string>{"text", "44:A8:C2:00:00:03", "198.51.100.22", "255.255.255.0",
                                      "198.51.100.1", "9100", "", "off", SIM_HOSTILE_LINES_VERSION,
                                      LAB_CLIENT_INTERFACE}),
            rows[4].fields);
  // The bytes a spreadsheet gets: the guard inside the double quotes.
  EXPECT_NE(std::string::npos,
            csv.out.find(",off,\"'=.\"\",\"," + std::string(LAB_CLIENT_INTERFACE)))
      << csv.out;

  // The list is a plan that changes nothing: the guarded field is in a column that apply
  // does not read, and every column it reads comes back as written.
  const std::string plan = TempPath("searched.csv");
  std::ofstream(plan, std::ios::binary) << csv.out;
  const CliResult apply = RunCli(*lab, "apply --dry-run " + plan);
  std::remove(plan.c_str());
  EXPECT_EQ(0, apply.status) << apply.err;
  EXPECT_EQ(
      "line 2: 02:00:00:00:00:01 unchanged\n"
      "line 3: 44:A8:C2:00:00:01 unchanged\n"
      "line 4: 44:A8:C2:00:00:02 unchanged\n"
      "line 5: 44:A8:C2:00:00:03 unchanged\n",
      apply.out);

  // The other outputs escape it instead: nothing raw but their own line ends.
  for (const char* format : {"--json", ""}) {
    const CliResult other = RunCli(*lab, std::string("search ") + format);
    EXPECT_EQ(0, other.status) << other.err;
    EXPECT_TRUE(IsPrintableUtf8(other.out)) << format << ": " << other.out;
  }
}

// A refusal that names a printer with hostile text names it in printable characters.
TEST(NetvoraCliFleet, RefusalsNameAPrinterWithHostileTextPrintably) {
  NETVORA_REQUIRE_LAB(lab);
  SimProcess sim(*lab, HOSTILE_TEXT_PRINTERS);
  const std::string plan = TempPath("taken.csv");
  std::ofstream(plan, std::ios::binary) << "mac,ip\r\n02:00:00:00:00:01,198.51.100.22\r\n";
  const CliResult apply = RunCli(*lab, "apply " + plan);
  const CliResult set = RunCli(*lab, "set --mac 02:00:00:00:00:01 --ip 198.51.100.22");
  std::remove(plan.c_str());
  const std::string named =
      "198.51.100.22 goes to 02:00:00:00:00:01, but 44:A8:C2:00:00:03 "
      "holds it and keeps it";
  EXPECT_EQ(2, apply.status);
  EXPECT_NE(std::string::npos, apply.err.find("line 2: " + named + "\n")) << apply.err;
  EXPECT_EQ(2, set.status);
  EXPECT_NE(std::string::npos,
            set.err.find("netvora-cli set: " + named + "; nothing was written\n"))
      << set.err;
  for (const CliResult* run : {&apply, &set}) {
    EXPECT_TRUE(IsPrintableUtf8(run->err)) << run->err;
    EXPECT_TRUE(IsPrintableUtf8(run->out)) << run->out;
  }
  EXPECT_EQ(std::string::npos, sim.Log().find("stored")) << sim.Log();
}

TEST(NetvoraCliFleet, FlashesTwoPrintersAtOnceEachLinePrefixed) {
  NETVORA_REQUIRE_LAB(lab, LabLayout::kTwoInterfaces);
  const std::string firmware = TempPath("QNEther_v210.bin");
  std::ofstream(firmware) << std::string(200000, 'x');
  struct Row {
    const char* name;
    const char* secondArgs;
    int status;
    const char* summary;
  } rows[] = {
      {"both accept", "", 0, "2 of 2 printers accepted the image\n"},
      {"the second refuses (partly failed)", "--download-nak-ready", 4,
       "1 of 2 printers accepted the image; not accepted: 192.0.2.2 (refused)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SimProcess first(*lab, "");
    SimProcess second(*lab, lab->ThirdNamespace(), row.secondArgs);
    const CliResult flash =
        RunCli(*lab, std::string("flash --ip ") + LAB_PRINTER_ADDRESS + " --ip " +
                         LAB_SECOND_PRINTER_ADDRESS + " " + firmware);
    EXPECT_EQ(row.status, flash.status) << flash.out << flash.err;
    EXPECT_NE(std::string::npos, flash.out.find("198.51.100.2: body sent: 200000 bytes\n"))
        << flash.out;
    EXPECT_NE(std::string::npos,
              flash.out.find("198.51.100.2: Firmware downloading is completed."));
    EXPECT_NE(std::string::npos, flash.out.find("192.0.2.2: connected\n")) << flash.out;
    EXPECT_NE(std::string::npos,
              flash.out.find("\n198.51.100.2: Please turn off the printer and turn it on again.\n"))
        << flash.out;
    const size_t summary = flash.out.rfind(row.summary);
    EXPECT_EQ(flash.out.size() - std::string(row.summary).size(), summary) << flash.out;
    // Every line but the summary names its printer.
    std::istringstream lines(flash.out.substr(0, summary) + flash.err);
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.rfind("198.51.100.2: ", 0) == 0 || line.rfind("192.0.2.2: ", 0) == 0)
          << line;
    }
  }
  const CliResult twice = RunCli(*lab, "flash --ip 192.0.2.2 --ip 192.0.2.2 " + firmware);
  EXPECT_EQ(2, twice.status);
  EXPECT_NE(std::string::npos, twice.err.find("192.0.2.2 is given twice")) << twice.err;
  std::remove(firmware.c_str());
}

}  // namespace
