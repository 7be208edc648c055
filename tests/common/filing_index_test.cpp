// The filing table's index: each key once, at the position it was filed with, however far
// the index grows.
#include "common/filing_index.h"

#include <gtest/gtest.h>

namespace {

// Puts 02 00 before the number's four bytes, most significant first, so 258 gives
// 02:00:00:00:01:02 and each number gives its own key.
FilingKey NumberedMac(uint32_t number) {
  const uint8_t mac[6] = {0x02,
                          0,
                          static_cast<uint8_t>(number >> 24),
                          static_cast<uint8_t>(number >> 16),
                          static_cast<uint8_t>(number >> 8),
                          static_cast<uint8_t>(number)};
  return MacKey(mac);
}

// File refuses a key already present and keeps its first position. Find gives -1 for an absent
// key. Size counts distinct keys, so it is 2 after three calls.
TEST(FilingIndex, ADuplicateKeepsTheFirstPosition) {
  FilingIndex index;
  EXPECT_EQ(-1, index.Find(NumberedMac(7)));
  EXPECT_TRUE(index.File(NumberedMac(7), 0));
  EXPECT_TRUE(index.File(NumberedMac(8), 1));
  EXPECT_FALSE(index.File(NumberedMac(7), 2));
  EXPECT_EQ(0, index.Find(NumberedMac(7)));
  EXPECT_EQ(1, index.Find(NumberedMac(8)));
  EXPECT_EQ(2u, index.Size());
}

// Refiling each key at COUNT + n must fail and Find must still give n, so the growth to ten
// thousand keys loses and moves no entry.
TEST(FilingIndex, GrowsToTenThousandKeysKeepingEveryPosition) {
  FilingIndex index;
  constexpr uint32_t COUNT = 10000;
  for (uint32_t n = 0; n < COUNT; ++n) ASSERT_TRUE(index.File(NumberedMac(n), n)) << n;
  ASSERT_EQ(COUNT, index.Size());
  for (uint32_t n = 0; n < COUNT; ++n) {
    ASSERT_EQ(static_cast<long>(n), index.Find(NumberedMac(n))) << n;
    ASSERT_FALSE(index.File(NumberedMac(n), COUNT + n)) << n;
  }
  EXPECT_EQ(-1, index.Find(NumberedMac(COUNT)));
}

// After Clear, a key filed before can be filed again, at a new position.
TEST(FilingIndex, ClearForgetsEveryKey) {
  FilingIndex index;
  for (uint32_t n = 0; n < 100; ++n) ASSERT_TRUE(index.File(NumberedMac(n), n));
  index.Clear();
  EXPECT_EQ(0u, index.Size());
  EXPECT_EQ(-1, index.Find(NumberedMac(5)));
  EXPECT_TRUE(index.File(NumberedMac(5), 0));
  EXPECT_EQ(0, index.Find(NumberedMac(5)));
}

constexpr uint8_t MAC[6] = {0x44, 0xA8, 0xC2, 0, 0, 1};

// Keys match only when kind, value and interface match. MAC text ignores case, but the same MAC on
// interfaces 4 and 7 gives two keys.
TEST(FilingKey, KindsOfKey) {
  struct Row {
    const char* name;
    FilingKey a, b;
    bool same;
  } rows[] = {
      {"MAC text, either case", MacTextKey("44a8c2000001"), MacTextKey("44A8C2000001"), true},
      {"MAC text, another printer", MacTextKey("44A8C2000001"), MacTextKey("44A8C2000002"), false},
      {"addresses", AddressKey(0x0A6433C6), AddressKey(0x0B6433C6), false},
      {"hardware addresses", NumberedMac(1), NumberedMac(1), true},
      {"one MAC on two interfaces", MacKey(MAC, 4), MacKey(MAC, 7), false},
      {"one MAC text on two interfaces", MacTextKey("44A8C2000001", 4),
       MacTextKey("44a8c2000001", 7), false},
      {"one MAC text on one interface", MacTextKey("44A8C2000001", 4),
       MacTextKey("44a8c2000001", 4), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.same, row.a == row.b);
  }
}

// k0 and k1 are the key bytes 00 to 0f read little-endian. The messages are the first 0 and 15
// bytes of the same buffer.
TEST(SipHash24, GivesThePublishedValues) {
  // The reference vectors of SipHash's authors: key 00 01 .. 0f, messages 00 01 .. (n-1).
  uint8_t bytes[16];
  for (uint8_t i = 0; i < 16; ++i) bytes[i] = i;
  const uint64_t k0 = 0x0706050403020100ull;
  const uint64_t k1 = 0x0F0E0D0C0B0A0908ull;
  EXPECT_EQ(0x726FDB47DD0E0E31ull, SipHash24(bytes, 0, k0, k1));
  EXPECT_EQ(0xA129CA6149BE45E5ull, SipHash24(bytes, 15, k0, k1));
}

}  // namespace
