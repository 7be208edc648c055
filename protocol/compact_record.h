// CompactRecord: a PrinterInfo kept in the little room its contents need. A record is mostly
// zero bytes (channels, expressions and texts a printer does not use); the compact form keeps
// the others and counts the zeros, so that tens of thousands of found printers fit in a few
// megabytes. Expanding gives back the record byte for byte. A plain value; thread-safe.
//
// Layout: tokens to the record's end; a token byte t < 0x80 is followed by t + 1 bytes taken
// as they are, a token t >= 0x80 stands for t - 0x7F zero bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "protocol/printer_info.h"

class CompactRecord {
 public:
  CompactRecord() = default;
  explicit CompactRecord(const PrinterInfo& record);

  // The record as it was compacted; the zero record for a default-made one.
  PrinterInfo Expand() const;
  // The bytes it takes beyond the object itself.
  size_t Size() const { return m_bytes.size(); }

 private:
  std::vector<uint8_t> m_bytes;
};
