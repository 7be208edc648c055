#include "protocol/compact_record.h"

#include <cstring>

namespace {

constexpr size_t MAX_TAKEN = 0x80;  // bytes one literal token carries
constexpr size_t MAX_ZEROS = 0x80;  // zeros one run token stands for

}  // namespace

CompactRecord::CompactRecord(const PrinterInfo& record) {
  uint8_t raw[sizeof(PrinterInfo)];
  std::memcpy(raw, &record, sizeof raw);
  size_t at = 0;
  while (at < sizeof raw) {
    size_t zeros = 0;
    while (at + zeros < sizeof raw && raw[at + zeros] == 0 && zeros < MAX_ZEROS) ++zeros;
    if (zeros > 1 || (zeros == 1 && at + 1 == sizeof raw)) {
      m_bytes.push_back(static_cast<uint8_t>(0x7F + zeros));
      at += zeros;
      continue;
    }
    // Bytes taken as they are, up to the next run of two zeros.
    size_t taken = 0;
    while (at + taken < sizeof raw && taken < MAX_TAKEN &&
           !(raw[at + taken] == 0 && at + taken + 1 < sizeof raw && raw[at + taken + 1] == 0)) {
      ++taken;
    }
    m_bytes.push_back(static_cast<uint8_t>(taken - 1));
    m_bytes.insert(m_bytes.end(), raw + at, raw + at + taken);
    at += taken;
  }
  m_bytes.shrink_to_fit();
}

PrinterInfo CompactRecord::Expand() const {
  uint8_t raw[sizeof(PrinterInfo)] = {};
  size_t at = 0;
  for (size_t token = 0; token < m_bytes.size() && at < sizeof raw;) {
    const uint8_t head = m_bytes[token++];
    if (head >= 0x80) {
      at += head - 0x7Fu;  // zeros: the buffer holds them already
      continue;
    }
    const size_t taken = head + 1u;
    if (token + taken > m_bytes.size() || at + taken > sizeof raw) break;
    std::memcpy(raw + at, m_bytes.data() + token, taken);
    token += taken;
    at += taken;
  }
  PrinterInfo record{};
  std::memcpy(&record, raw, sizeof record);
  return record;
}
