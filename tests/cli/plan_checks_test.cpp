// The checks of a plan as a whole against the printers found: the conflict rules as a
// table.
#include "cli/plan_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/write_report.h"
#include "common/byte_reader.h"
#include "common/socket_port.h"
#include "tests/common/address.h"
#include "textproto/text_message.h"

namespace {

PrinterValues Values(const char* ip, const char* mask = "255.255.255.0",
                     const char* gateway = "198.51.100.1") {
  return {Address(ip), Address(mask), Address(gateway), 9100, {}};
}

// A configuration printer on `line` that holds `before` and is given the address `given`
// (none: the row keeps it and changes its port).
PlannedPrinter Config(int line, const char* mac, const char* before, const char* given) {
  PlannedPrinter row{line,  mac,  false, Values(before), Values(before), given != nullptr,
                     false, false};
  if (given != nullptr) {
    row.after.ip = Address(given);
  } else {
    row.after.port = 9300;
  }
  return row;
}

struct Expected {
  int line;
  const char* text;
};

TEST(CheckPlan, RefusesAddressConflictsAndSettingsTheRowsCannotHave) {
  PlannedPrinter textWithPassword = Config(2, "M1", "198.51.100.10", nullptr);
  textWithPassword.textFamily = true;
  textWithPassword.passwordGiven = true;
  PlannedPrinter configWithDhcp = Config(3, "M2", "198.51.100.11", nullptr);
  configWithDhcp.dhcpGiven = true;
  // Ports outside 1024..50000: refused where the row changes them, kept where the printer
  // has them (a search's CSV names a printer on the LPD port 515).
  PlannedPrinter lowPort = Config(2, "M1", "198.51.100.10", nullptr);
  lowPort.after.port = 80;
  PlannedPrinter highPort = Config(3, "M2", "198.51.100.11", nullptr);
  highPort.after.port = 50001;
  PlannedPrinter keptLowPort = Config(2, "M1", "198.51.100.10", "198.51.100.20");
  keptLowPort.before.port = keptLowPort.after.port = 515;

  struct Row {
    const char* name;
    std::vector<PlannedPrinter> planned;
    std::vector<KeptPrinter> kept;
    std::vector<Expected> expected;
  } rows[] = {
      {"distinct addresses",
       {Config(2, "M1", "198.51.100.10", "198.51.100.20"),
        Config(3, "M2", "198.51.100.11", "198.51.100.21")},
       {{"K", Address("198.51.100.12")}},
       {}},
      {"two printers swap their addresses",
       {Config(2, "M1", "198.51.100.10", "198.51.100.11"),
        Config(3, "M2", "198.51.100.11", "198.51.100.10")},
       {},
       {}},
      {"two printers given one address",
       {Config(2, "M1", "198.51.100.10", "198.51.100.20"),
        Config(3, "M2", "198.51.100.11", "198.51.100.20")},
       {},
       {{3, "198.51.100.20 goes to two printers: M1 (line 2) and M2"}}},
      {"an address that another planned printer keeps",
       {Config(2, "M1", "198.51.100.10", "198.51.100.11"),
        Config(3, "M2", "198.51.100.11", nullptr)},
       {},
       {{2, "198.51.100.11 goes to M1, but M2 (line 3) holds it and keeps it"}}},
      {"an address that a printer outside the plan holds",
       {Config(2, "M1", "198.51.100.10", "198.51.100.12")},
       {{"K", Address("198.51.100.12")}},
       {{2, "198.51.100.12 goes to M1, but K holds it and keeps it"}}},
      {"a printer's own address given while another holds it too",
       {Config(2, "M1", "198.51.100.10", "198.51.100.10")},
       {{"K", Address("198.51.100.10")}},
       {{2, "198.51.100.10 goes to M1, but K holds it and keeps it"}}},
      {"a shared address that nobody is given",
       {Config(2, "M1", "198.51.100.10", nullptr)},
       {{"K", Address("198.51.100.10")}},
       {}},
      {"ports a user may not give",
       {lowPort, highPort},
       {},
       {{2, "port must be a number from 1024 to 50000, not '80'"},
        {3, "port must be a number from 1024 to 50000, not '50001'"}}},
      {"a port outside the range that the printer has", {keptLowPort}, {}, {}},
      {"settings of the other family",
       {textWithPassword, configWithDhcp},
       {},
       {{2,
         "password applies to configuration-protocol printers only; M1 is a text-protocol "
         "printer"},
        {3,
         "dhcp applies to text-protocol printers only; M2 is a configuration-protocol "
         "printer"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<PlanFinding> findings = CheckPlan(row.planned, row.kept);
    ASSERT_EQ(row.expected.size(), findings.size());
    for (size_t i = 0; i < findings.size(); ++i) {
      EXPECT_EQ(row.expected[i].line, findings[i].line);
      EXPECT_EQ(row.expected[i].text, findings[i].text);
    }
  }
}

// A refusal that names a printer's MAC text or an interface's name shows it as the table
// does: a line on standard error carries no control character that a printer sent.
TEST(CheckPlan, RefusalsShowAPrintersTextWithItsControlCharactersEscaped) {
  // A reply as only a list that skipped the receiver's checks would hold it.
  const std::string reply =
      BuildTextInfo(TextSettings{"4\r\n\x1B[2J00001", NetworkToHost32(Address("198.51.100.12")), 0,
                                 0, 9100, false},
                    "2.05", 1);
  FoundPrinters found;
  ASSERT_EQ(0, found.AddTextReply(TextReply{reply, 3, 0}));
  const char* shownMac = "4\\x0D:\\x0A\\x1B:[2:J0:00:01";

  const std::vector<PlanFinding> findings =
      CheckPlan({Config(2, "M1", "198.51.100.10", "198.51.100.12")}, KeptPrinters(found, {}));
  ASSERT_EQ(1u, findings.size());
  EXPECT_EQ(std::string("198.51.100.12 goes to M1, but ") + shownMac + " holds it and keeps it",
            findings[0].text);

  FoundPrinter several = found.Row(0);
  several.elsewhere.push_back({5, Address("192.0.2.10")});
  const SendScope scope{{NetInterface{"lan0", 3, 0, 0}, NetInterface{"lan\r\n1", 5, 0, 0}}, {}, {}};
  EXPECT_EQ(std::string(shownMac) +
                " answers on more than one interface: lan\\x0D\\x0A1 (192.0.2.10), lan0 "
                "(198.51.100.12); name one with --interface",
            SeveralInterfacesRefusal(several, scope));
}

}  // namespace
