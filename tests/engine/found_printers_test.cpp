// The table of found printers: both families in the order the front-ends list them, each
// printer once with the other interfaces it answered on, kept compact, bounded, and updated
// by what it answers after a write.
#include "engine/found_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_reader.h"
#include "common/ipv4_text.h"

namespace {

FoundRecord Config(uint8_t first, uint8_t last, uint32_t interfaceIndex,
                   const char* ip = "198.51.100.10") {
  PrinterInfo record{};
  record.mac[0] = first;
  record.mac[5] = last;
  EXPECT_TRUE(ParseIpv4(ip, &record.ipAddress));
  return {record, interfaceIndex};
}

std::vector<FoundPrinter> Rows(const std::vector<FoundRecord>& answers) {
  ConfigRows rows;
  for (const FoundRecord& answer : answers) rows.Add(answer);
  return rows.Take();
}

TextReply Reply(const char* macDigits, uint16_t port, uint32_t interfaceIndex,
                uint32_t ip = 0xC6336414) {
  return {
      BuildTextInfo(TextSettings{macDigits, ip, 0xFFFFFF00, 0xC6336401, port, false}, "2.05", 1),
      interfaceIndex, 0x026433C6};
}

std::vector<std::string> Macs(const FoundPrinters& found) {
  std::vector<std::string> macs;
  for (const FoundPrinter& printer : found.Rows()) macs.push_back(printer.MacText());
  return macs;
}

}  // namespace

TEST(FoundPrinters, ConfigurationRowsSortByUnsignedMacAheadOfTextRows) {
  FoundPrinters found;
  EXPECT_EQ(0, found.AddTextReply(Reply("44A8C2000001", 9100, 4)));
  found.ListConfigPrinters(
      Rows({Config(0x80, 1, 4), Config(0x02, 2, 4), Config(0x7F, 0, 7), Config(0x02, 1, 7)}));
  EXPECT_EQ((std::vector<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:02", "7F:00:00:00:00:00",
                                      "80:00:00:00:00:01", "44:A8:C2:00:00:01"}),
            Macs(found));
  EXPECT_EQ(7u, found.Row(0).interfaceIndex);
  EXPECT_EQ(PrinterFamily::kText, found.Row(4).family);
  EXPECT_EQ(0x026433C6u, found.Row(4).sourceAddress);

  // A later configuration search replaces the configuration rows only.
  found.ListConfigPrinters(Rows({Config(0x03, 3, 4)}));
  EXPECT_EQ((std::vector<std::string>{"03:00:00:00:00:03", "44:A8:C2:00:00:01"}), Macs(found));
  EXPECT_EQ(-1, found.AddTextReply(Reply("44A8C2000001", 9100, 4)));  // still listed
}

TEST(FoundPrinters, APrinterOnSeveralInterfacesIsOneRowWithItsSightings) {
  FoundPrinters found;
  found.ListConfigPrinters(Rows(
      {Config(0x02, 1, 4, "198.51.100.10"), Config(0x02, 1, 7, "192.0.2.10"), Config(0x02, 1, 7)}));
  ASSERT_EQ(1u, found.Size());
  EXPECT_EQ(4u, found.Row(0).interfaceIndex);
  ASSERT_EQ(1u, found.Row(0).elsewhere.size());  // a second answer there adds nothing
  EXPECT_EQ(7u, found.Row(0).elsewhere[0].interfaceIndex);
  EXPECT_EQ("192.0.2.10", FormatIpv4(found.Row(0).elsewhere[0].address));

  EXPECT_EQ(1, found.AddTextReply(Reply("44a8c2000001", 9100, 4)));
  EXPECT_EQ(-1, found.AddTextReply(Reply("44A8C2000001", 9300, 7, 0xC0000215)));
  EXPECT_EQ(-1, found.AddTextReply(Reply("44A8C2000001", 9300, 4)));
  ASSERT_EQ(1u, found.Row(1).elsewhere.size());
  EXPECT_EQ("192.0.2.21", FormatIpv4(found.Row(1).elsewhere[0].address));
  EXPECT_EQ(9100, found.Row(1).Values().port);  // the first answer's
}

TEST(FoundPrinters, ATextPrinterIsListedOnceByItsFirstInformationReply) {
  FoundPrinters found;
  const struct {
    const char* name;
    TextReply reply;
    long row;
  } rows[] = {
      {"first reply", Reply("44a8c2000001", 9100, 4), 0},
      {"the same MAC in other letters", Reply("44A8C2000001", 9300, 4), -1},
      {"an acknowledgement is no printer", {BuildTextSetAck("44A8C2000003", 2), 4, 0}, -1},
      {"127 characters", {Reply("44A8C2000004", 9100, 4).message.substr(0, 127), 4, 0}, -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.row, found.AddTextReply(row.reply));
  }
  ASSERT_EQ(1u, found.Size());
  EXPECT_EQ("44:a8:c2:00:00:01", found.Row(0).MacText());  // as the printer sent it
  EXPECT_EQ(9100, found.Row(0).Values().port);
  const uint8_t mac[6] = {0x44, 0xA8, 0xC2, 0, 0, 1};
  EXPECT_EQ(0, found.Find(mac));
  found.Clear();
  EXPECT_EQ(0, found.AddTextReply(Reply("44A8C2000001", 9100, 4)));  // forgotten with the rows
}

TEST(FoundPrinters, KeepsAtMostTheSearchLimitOfTextPrintersCompactly) {
  FoundPrinters found;
  char digits[13];
  for (size_t n = 0; n < SEARCH_PRINTERS_MAX + 10; ++n) {
    std::snprintf(digits, sizeof digits, "02%010zX", n);
    found.AddTextReply(Reply(digits, 9100, 4));
  }
  EXPECT_EQ(SEARCH_PRINTERS_MAX, found.Size());
  EXPECT_EQ(10u, found.Overflow());
  // The printer a caller asks for is listed however many came before it.
  found.KeepAlways({{0x44, 0xA8, 0xC2, 0x12, 0x34, 0x56}});
  EXPECT_EQ(static_cast<long>(SEARCH_PRINTERS_MAX),
            found.AddTextReply(Reply("44a8c2123456", 9100, 4)));
  EXPECT_EQ(-1, found.AddTextReply(Reply("44A8C2123457", 9100, 4)));
  EXPECT_EQ(11u, found.Overflow());

  // A configuration printer with a record of mostly zero bytes takes little room.
  const std::vector<FoundPrinter> rows = Rows({Config(0x02, 1, 4)});
  EXPECT_LT(rows[0].record.Size(), 64u);
  EXPECT_EQ("198.51.100.10", FormatIpv4(rows[0].Record().ipAddress));
}

TEST(FoundPrinters, AnAnswerAfterAWriteReplacesItsRowAndATextRowMovesToTheEnd) {
  FoundPrinters found;
  found.ListConfigPrinters(Rows({Config(0x02, 1, 4), Config(0x02, 2, 4)}));
  found.AddTextReply(Reply("44A8C2000001", 9100, 7));
  found.AddTextReply(Reply("44A8C2000002", 9100, 7));

  PrinterInfo answered = found.Row(1).Record();
  SetPrintPort(&answered, 9300);
  EXPECT_EQ(1u, found.Update(1, ConfigPrinter(answered, 0)));
  EXPECT_EQ(9300, found.Row(1).Values().port);
  EXPECT_EQ(4u, found.Row(1).interfaceIndex);  // the interface stays the row's

  const FoundPrinter text = found.Row(2);
  EXPECT_EQ(3u, found.Update(2, TextPrinter(Reply("44A8C2000001", 9400, 0).message, 0)));
  EXPECT_EQ((std::vector<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:02", "44:A8:C2:00:00:02",
                                      "44:A8:C2:00:00:01"}),
            Macs(found));
  EXPECT_EQ(9400, found.Row(3).Values().port);
  EXPECT_EQ(3, found.Find(text));  // the same printer, found by family, MAC and interface
  // A configuration search after the write keeps the moved text rows in their order.
  found.ListConfigPrinters(Rows({Config(0x02, 1, 4)}));
  EXPECT_EQ(
      (std::vector<std::string>{"02:00:00:00:00:01", "44:A8:C2:00:00:02", "44:A8:C2:00:00:01"}),
      Macs(found));
}
