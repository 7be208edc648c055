// The plan parser of `apply`: what a plan file may hold, and every fault it reports with
// its line.
#include "cli/plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/socket_port.h"
#include "tests/common/address.h"

namespace {

// The header's " Port " still names the port column, so header cells are trimmed and matched in
// any case and any order. The rows whose cells are all empty are dropped without a fault, which
// leaves two printer rows.
TEST(ParsePlan, ReadsEveryColumnInAnyOrderAndCase) {
  // As a spreadsheet saves it: a byte order mark, CRLF, spaces around cells, blank rows.
  const std::string text =
      "\xEF\xBB\xBF Port ,MAC,ip,Mask,gateway,DHCP,password\r\n"
      "9300,02:00:00:00:00:01, 198.51.100.20 ,255.255.255.0,198.51.100.1,,\" s3,cret \"\r\n"
      ",,,,,,\r\n"
      "\r\n"
      ",44:a8:c2:00:00:01,,,,On,\r\n";
  std::vector<PlanRow> rows;
  std::vector<std::string> errors;
  // ParsePlan returns false and puts its messages in errors. The first message is streamed only
  // when one exists, because indexing an empty vector is undefined.
  ASSERT_TRUE(ParsePlan(text, &rows, &errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(2u, rows.size());

  const SettingsChange& config = rows[0].change;
  EXPECT_EQ(2, rows[0].line);
  // The MAC cell becomes six bytes, so mac[5] is its last octet, 01.
  EXPECT_EQ(0x01, config.mac[5]);
  EXPECT_EQ(Address("198.51.100.20"), config.ip);
  EXPECT_EQ(Address("255.255.255.0"), config.mask);
  EXPECT_EQ(Address("198.51.100.1"), config.gateway);
  EXPECT_EQ(9300, config.port);
  EXPECT_FALSE(config.dhcp);
  // The quoted comma stays inside the password and does not start a new cell.
  EXPECT_EQ(" s3,cret ", config.password);  // a password keeps its spaces

  const SettingsChange& textPrinter = rows[1].change;
  EXPECT_EQ(5, rows[1].line);
  EXPECT_EQ(0x44, textPrinter.mac[0]);
  // Every cell of this row but mac and dhcp is empty, so none of these fields is set. "On" is read
  // as on, so case does not matter.
  EXPECT_FALSE(textPrinter.ip || textPrinter.mask || textPrinter.gateway || textPrinter.port ||
               textPrinter.password);
  EXPECT_EQ(true, textPrinter.dhcp);

  // An empty cell keeps the printer's value; dhcp only where the printer has the switch.
  const PrinterValues current{Address("198.51.100.9"), Address("255.255.0.0"), 0, 9100, false};
  const PrinterValues wanted = textPrinter.AppliedTo(current);
  EXPECT_EQ(current.ip, wanted.ip);
  EXPECT_EQ(current.port, wanted.port);
  EXPECT_EQ(true, wanted.dhcp);
  // The config row gives no dhcp, so the result keeps the printer's own, given here as {}, which
  // reads as false.
  EXPECT_FALSE(config.AppliedTo({1, 2, 3, 9100, {}}).dhcp);
}

// The header's family, model, firmware and interface are accepted, not reported as unknown. The
// quoted "2,05" counts as one cell, so the row still has the header's ten cells. The model 16 in
// the first row has no effect.
TEST(ParsePlan, ASearchsCsvIsAPlanWhoseReportedColumnsAreIgnored) {
  // As `search --csv` writes it: what a printer reports (family, model, firmware, interface)
  // is not read, whatever it holds.
  const std::string text =
      "family,mac,ip,mask,gateway,port,model,dhcp,firmware,interface\r\n"
      "config,02:00:00:00:00:01,198.51.100.10,255.255.255.0,198.51.100.1,9100,16,,,lan0\r\n"
      "text,44:a8:c2:00:00:01,198.51.100.20,255.255.255.0,198.51.100.1,9100,,on,\"2,05\",\r\n";
  std::vector<PlanRow> rows;
  std::vector<std::string> errors;
  ASSERT_TRUE(ParsePlan(text, &rows, &errors)) << (errors.empty() ? "" : errors[0]);
  ASSERT_EQ(2u, rows.size());
  EXPECT_EQ(Address("198.51.100.10"), rows[0].change.ip);
  EXPECT_EQ(9100, rows[0].change.port);
  EXPECT_FALSE(rows[0].change.dhcp);
  EXPECT_EQ(true, rows[1].change.dhcp);
}

// The text as Windows PowerShell 5.1 writes it with ">": UTF-16 with its byte order mark.
std::string Utf16(const std::string& ascii, bool little) {
  // The bytes begin with FF FE for little-endian or FE FF for big-endian. Each character then
  // takes two bytes, in that order: 'a' gives 61 00 little-endian and 00 61 big-endian.
  std::string bytes = little ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : ascii) {
    bytes += little ? c : '\0';
    bytes += little ? '\0' : c;
  }
  return bytes;
}

TEST(ParsePlan, ReadsUtf16AsPowerShellWritesIt) {
  const std::string plan =
      "family,mac,ip,mask,gateway,port,model,dhcp,firmware,interface\r\n"
      "config,02:00:00:00:00:01,198.51.100.10,255.255.255.0,198.51.100.1,9100,16,,,lan0\r\n";
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    std::vector<PlanRow> rows;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParsePlan(Utf16(plan, little), &rows, &errors)) << errors[0];
    ASSERT_EQ(1u, rows.size());
    EXPECT_EQ(2, rows[0].line);
    EXPECT_EQ(Address("198.51.100.10"), rows[0].change.ip);
    EXPECT_EQ(9100, rows[0].change.port);
  }
  // Cut within a character: refused, with where.
  std::vector<PlanRow> rows;
  std::vector<std::string> errors;
  // Dropping the last byte leaves a half unit. For a full text of N bytes, the cut one has N-1,
  // and the message names byte N-2, where the incomplete unit starts.
  const std::string cut = Utf16(plan, true);
  EXPECT_FALSE(ParsePlan(cut.substr(0, cut.size() - 1), &rows, &errors));
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("the plan begins as UTF-16 but is not UTF-16 from byte " +
                std::to_string(cut.size() - 2) + " on",
            errors[0]);
}

// Each case must fail with exactly its listed messages, in order, so every fault of a file is
// collected in one pass. The rows show that a duplicate header is named in lower case ('ip' for
// IP). Ports must lie in 1024 to 50000, so 65536 and 9100x fail. A password of 11 bytes is one too
// many. A row with an ip but no mac is a fault, unlike an all-empty row. MACs that differ only in
// case are duplicates, reported against the first line.
TEST(ParsePlan, ReportsEveryFaultWithItsLine) {
  struct Row {
    const char* name;
    std::string text;
    std::vector<std::string> errors;
  } rows[] = {
      {"an empty file", "", {"the plan is empty: its first row must name the columns (mac, ...)"}},
      {"no mac column",
       "ip,port\n198.51.100.2,9100\n",
       {"line 1: the header row must name the column mac"}},
      {"an unknown column and one named twice",
       "mac,speed,ip,IP\n",
       {"line 1: unknown column 'speed' (columns: mac, ip, mask, gateway, port, dhcp, password)",
        "line 1: column 'ip' is named twice"}},
      {"a header and no printer", "mac,ip\n,\n", {"the plan has no printer rows"}},
      {"a bad value of every kind, each on its line",
       "mac,ip,mask,gateway,port,dhcp,password\n"
       "02:00:00:00:00:1,,,,,,\n"
       "02:00:00:00:00:02,198.51.100.256,,,,,\n"
       "02:00:00:00:00:03,,255.255.0,,,,\n"
       "02:00:00:00:00:04,,,gw,,,\n"
       "02:00:00:00:00:05,,,,9100x,,\n"
       "02:00:00:00:00:06,,,,65536,,\n"
       "02:00:00:00:00:07,,,,,yes,\n"
       "02:00:00:00:00:08,,,,,,12345678901\n"
       ",198.51.100.9,,,,,\n"
       "02:00:00:00:00:0a,,,,9100,,\n"
       "02:00:00:00:00:0A,,,,9200,,\n",
       {"line 2: bad MAC address '02:00:00:00:00:1' (give it as 02:00:00:00:00:01 or "
        "02-00-00-00-00-01)",
        "line 3: bad address for ip: '198.51.100.256'", "line 4: bad address for mask: '255.255.0'",
        "line 5: bad address for gateway: 'gw'",
        "line 6: port must be a number from 1024 to 50000, not '9100x'",
        "line 7: port must be a number from 1024 to 50000, not '65536'",
        "line 8: dhcp takes on or off, not 'yes'", "line 9: the password has at most 10 bytes",
        "line 10: the mac cell is empty", "line 12: MAC 02:00:00:00:00:0A is on line 11 already"}},
      {"rows with too few or too many cells",
       "mac,ip\n02:00:00:00:00:01\n02:00:00:00:00:02,,x\n",
       {"line 2: the row has 1 cell, but the header names 2 columns",
        "line 3: the row has 3 cells, but the header names 2 columns"}},
      // A quoted cell over two lines moves the next row to line 4.
      {"lines counted through quoted line breaks",
       "mac,password\n02:00:00:00:00:01,\"a\nb\"\n02:00:00:00:00:0G,\n",
       {"line 4: bad MAC address '02:00:00:00:00:0G' (give it as 02:00:00:00:00:01 or "
        "02-00-00-00-00-01)"}},
      {"not CSV",
       "mac\n02:00:00:00:00:01\n\"02:00:00:00:00:02\n",
       {"line 3: a quoted field never closes"}},
      {"too long",
       "mac\n" + std::string(PLAN_SIZE_MAX, '\n'),
       {"the plan has more than 1048576 bytes"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<PlanRow> plan;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParsePlan(row.text, &plan, &errors));
    // The whole vectors are compared, so a missing, extra or reordered message fails the case
    // named by SCOPED_TRACE.
    EXPECT_EQ(row.errors, errors);
  }
}

}  // namespace
