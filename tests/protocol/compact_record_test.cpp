// A record kept compact gives back every byte, and takes room by what it holds.
#include "protocol/compact_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// memset reaches every byte of the record, padding included, so the byte-for-byte memcmp below
// compares only bytes this code set.
PrinterInfo Filled(uint8_t byte) {
  PrinterInfo record;
  std::memset(&record, byte, sizeof record);
  return record;
}

}  // namespace

TEST(CompactRecord, ExpandsToTheRecordByteForByte) {
  PrinterInfo mostlyZero{};
  const uint8_t mac[MAC_SIZE] = {0x02, 0, 0, 0, 0, 0x01};
  std::memcpy(mostlyZero.mac, mac, MAC_SIZE);
  mostlyZero.ipAddress = 0x0A6433C6;
  SetPrintPort(&mostlyZero, 9100);
  PrinterInfo lastByte{};
  // Only the last byte is non-zero, so a run of zeros must stop one byte before the end.
  reinterpret_cast<uint8_t*>(&lastByte)[sizeof lastByte - 1] = 7;
  PrinterInfo loneZeros = Filled(0x55);
  // Every fifth byte from offset 3 is zeroed, leaving single zeros between runs of 0x55.
  for (size_t at = 3; at < sizeof loneZeros; at += 5)
    reinterpret_cast<uint8_t*>(&loneZeros)[at] = 0;
  PrinterInfo random{};
  std::mt19937 bytes(42);
  // About one byte in three is zero, since bytes() % 3 == 0 holds about a third of the time; a
  // non-zero pick calls bytes() again, and that value may itself be zero.
  for (size_t at = 0; at < sizeof random; ++at)
    reinterpret_cast<uint8_t*>(&random)[at] = static_cast<uint8_t>(bytes() % 3 == 0 ? 0 : bytes());
  const struct {
    const char* name;
    PrinterInfo record;
    size_t atMost;  // bytes of room it may take
  } rows[] = {
      {"the zero record", PrinterInfo{}, 16},
      {"a MAC, an address and a port", mostlyZero, 40},
      {"a byte at the very end", lastByte, 20},
      {"no zeros at all", Filled(0xFF), sizeof(PrinterInfo) + sizeof(PrinterInfo) / 128 + 1},
      {"lone zeros between bytes", loneZeros, sizeof(PrinterInfo) + sizeof(PrinterInfo) / 64},
      {"random bytes, a third zero", random, sizeof(PrinterInfo) + sizeof(PrinterInfo) / 16},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CompactRecord compact(row.record);
    const PrinterInfo expanded = compact.Expand();
    EXPECT_EQ(0, std::memcmp(&row.record, &expanded, sizeof expanded));
    // The room taken must not exceed the row's bound: with no zeros at all, the record may grow by
    // at most sizeof(PrinterInfo) / 128 + 1 bytes.
    EXPECT_LE(compact.Size(), row.atMost);
  }
  // A default-constructed CompactRecord must expand to the all-zero record.
  const PrinterInfo none = CompactRecord().Expand();
  EXPECT_EQ(0, std::memcmp(&none, &rows[0].record, sizeof none));
}
