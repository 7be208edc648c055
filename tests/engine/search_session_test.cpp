// When a search session has settled: after its configuration part is listed, once no new
// printer has answered for more than TEXT_SEARCH_QUIET_MS, or at its ceiling; times from the
// millisecond clock, across its wrap.
#include <gtest/gtest.h>

#include "engine/search.h"
#include "textproto/text_message.h"

namespace {

TextReply Reply(const char* macDigits) {
  TextReply reply;
  reply.message = BuildTextInfo({macDigits, 0xC6336414, 0xFFFFFF00, 0, 9100, false}, "2.05", 1);
  reply.interfaceIndex = 2;
  return reply;
}

TEST(SearchSession, SettlesOnlyAfterMoreThanTheQuietTimeOnceTheConfigurationPartIsListed) {
  const struct {
    const char* name;
    uint32_t start;
    bool configListed;
    uint32_t listedAt;
    uint32_t now;
    bool settled;
  } rows[] = {
      {"configuration part still running", 1000, false, 0, 60000, false},
      {"exactly the quiet time after it", 1000, true, 3000, 3000 + TEXT_SEARCH_QUIET_MS, false},
      {"one millisecond more", 1000, true, 3000, 3001 + TEXT_SEARCH_QUIET_MS, true},
      {"across the clock's wrap", 0xFFFFF000u, true, 0xFFFFFF00u, 0x00000600u, true},
      {"at the ceiling, however recent the last answer", 1000, true,
       1000 + TEXT_SEARCH_CEILING_MS - 10, 1000 + TEXT_SEARCH_CEILING_MS, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    SearchSession session(SendScope(), std::nullopt, row.start);
    EXPECT_TRUE(session.AsksConfigPrinters());
    if (row.configListed)
      session.ListConfigPrinters(ConfigSearchResult{true, {}, {}}, row.listedAt);
    EXPECT_EQ(row.settled, session.Settled(row.now));
    EXPECT_EQ(row.settled, session.Remaining(row.now) == 0);
  }
}

TEST(SearchSession, OnlyANewPrinterPutsOffTheEnd) {
  SearchSession session(SendScope(), std::string("44A8C2000001"), 1000);
  EXPECT_FALSE(session.AsksConfigPrinters());  // a search for one MAC asks text printers only
  EXPECT_EQ(0, session.OnTextReply(Reply("44A8C2000001"), 2000));
  EXPECT_EQ(-1, session.OnTextReply(Reply("44A8C2000001"), 3000));  // a repeat
  EXPECT_EQ(-1, session.OnTextReply(Reply("02F100000001"), 3000));  // another MAC, not asked
  EXPECT_FALSE(session.Settled(2000 + TEXT_SEARCH_QUIET_MS));
  EXPECT_TRUE(session.Settled(2001 + TEXT_SEARCH_QUIET_MS));
  EXPECT_EQ(1u, session.Found().Size());
  EXPECT_EQ(0u, session.Report().overflow);  // the others are no search answers, not lost ones
}

}  // namespace
