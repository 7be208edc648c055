// The table of found printers: both families in the order the front-ends list them, each
// printer once, updated by what it answers after a write.
#include "engine/found_printers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/ipv4_text.h"

namespace {

FoundRecord Config(uint8_t first, uint8_t last, uint32_t interfaceIndex) {
  PrinterInfo record{};
  record.mac[0] = first;
  record.mac[5] = last;
  EXPECT_TRUE(ParseIpv4("198.51.100.10", &record.ipAddress));
  return {record, interfaceIndex};
}

std::string Reply(const char* macDigits, uint16_t port) {
  return BuildTextInfo(TextSettings{macDigits, 0xC6336414, 0xFFFFFF00, 0xC6336401, port, false},
                       "2.05", 1);
}

std::vector<std::string> Macs(const FoundPrinters& found) {
  std::vector<std::string> macs;
  for (const FoundPrinter& printer : found.Rows()) macs.push_back(printer.MacText());
  return macs;
}

}  // namespace

TEST(FoundPrinters, ConfigurationRowsSortByUnsignedMacAheadOfTextRows) {
  FoundPrinters found;
  EXPECT_EQ(0, found.AddTextReply(Reply("44A8C2000001", 9100), 4));
  found.ListConfigPrinters(
      {Config(0x80, 1, 4), Config(0x02, 2, 4), Config(0x7F, 0, 7), Config(0x02, 1, 7)});
  EXPECT_EQ((std::vector<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:02", "7F:00:00:00:00:00",
                                      "80:00:00:00:00:01", "44:A8:C2:00:00:01"}),
            Macs(found));
  EXPECT_EQ(7u, found.Row(0).interfaceIndex);
  EXPECT_EQ(PrinterFamily::kText, found.Row(4).family);

  // A later configuration search replaces the configuration rows only.
  found.ListConfigPrinters({Config(0x03, 3, 4)});
  EXPECT_EQ((std::vector<std::string>{"03:00:00:00:00:03", "44:A8:C2:00:00:01"}), Macs(found));
}

TEST(FoundPrinters, ATextPrinterIsListedOnceByItsFirstInformationReply) {
  FoundPrinters found;
  const std::string longer = Reply("44A8C2000002", 9100) + std::string(72, 'x');
  const struct {
    const char* name;
    std::string reply;
    long row;
  } rows[] = {
      {"first reply", Reply("44a8c2000001", 9100), 0},
      {"the same MAC in other letters", Reply("44A8C2000001", 9300), -1},
      {"a longer reply keeps its first 128 characters", longer, 1},
      {"an acknowledgement is no printer", BuildTextSetAck("44A8C2000003", 2), -1},
      {"127 characters", Reply("44A8C2000004", 9100).substr(0, 127), -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.row, found.AddTextReply(row.reply, 4));
  }
  ASSERT_EQ(2u, found.Size());
  EXPECT_EQ("44:a8:c2:00:00:01", found.Row(0).MacText());  // as the printer sent it
  EXPECT_EQ(9100, found.Row(0).Values().port);
  EXPECT_EQ(longer.substr(0, TEXT_MESSAGE_SIZE), found.Row(1).reply);
  const uint8_t mac[6] = {0x44, 0xA8, 0xC2, 0, 0, 1};
  EXPECT_EQ(0, found.Find(mac));
  found.Clear();
  EXPECT_EQ(0, found.AddTextReply(Reply("44A8C2000001", 9100), 4));  // forgotten with the rows
}

TEST(FoundPrinters, AnAnswerAfterAWriteReplacesItsRowAndATextRowMovesToTheEnd) {
  FoundPrinters found;
  found.ListConfigPrinters({Config(0x02, 1, 4), Config(0x02, 2, 4)});
  found.AddTextReply(Reply("44A8C2000001", 9100), 7);
  found.AddTextReply(Reply("44A8C2000002", 9100), 7);

  PrinterInfo answered = found.Row(1).record;
  SetPrintPort(&answered, 9300);
  EXPECT_EQ(1u, found.Update(1, ConfigPrinter(answered, 0)));
  EXPECT_EQ(9300, found.Row(1).Values().port);
  EXPECT_EQ(4u, found.Row(1).interfaceIndex);  // the interface stays the row's

  const FoundPrinter text = found.Row(2);
  EXPECT_EQ(3u, found.Update(2, TextPrinter(Reply("44A8C2000001", 9400), 0)));
  EXPECT_EQ((std::vector<std::string>{"02:00:00:00:00:01", "02:00:00:00:00:02", "44:A8:C2:00:00:02",
                                      "44:A8:C2:00:00:01"}),
            Macs(found));
  EXPECT_EQ(9400, found.Row(3).Values().port);
  EXPECT_EQ(3, found.Find(text));  // the same printer, found by family, MAC and interface
}
