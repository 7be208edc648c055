// The configuration protocol's encoders as byte vectors, for tests: each returns exactly the
// bytes written, or an empty vector when the encoding failed.
#pragma once

#include <cstdint>
#include <vector>

#include "common/byte_writer.h"
#include "protocol/config_header.h"
#include "protocol/elements.h"

inline std::vector<uint8_t> EncodedElement(uint8_t type, uint8_t index, const uint8_t* data,
                                           size_t dataLength) {
  std::vector<uint8_t> out(ElementLength(dataLength));
  ByteWriter writer(out.data(), out.size());
  if (!EncodeElement(&writer, type, index, data, dataLength)) return {};
  return out;
}

inline std::vector<uint8_t> EncodedRecord(const PrinterInfo& record) {
  std::vector<uint8_t> out(MAX_RECORD_ENCODING);
  ByteWriter writer(out.data(), out.size());
  if (!EncodeRecord(record, &writer)) return {};
  out.resize(writer.Written());
  return out;
}

inline std::vector<uint8_t> EncodedHeader(const ConfigHeader& header) {
  std::vector<uint8_t> out(CONFIG_HEADER_SIZE);
  ByteWriter writer(out.data(), out.size());
  if (!EncodeConfigHeader(header, &writer)) return {};
  return out;
}
