/*
 * Decodes the element list of a configuration payload into a PrinterInfo, and encodes a
 * PrinterInfo back into one. DecodeElements walks the payload with a ByteReader. For each element,
 * ReadElement checks the length and the check word, then the element's data is copied,
 * zero-extended, into a fixed 64-byte buffer that ApplyElement files by type. EncodeElement writes
 * a single element with its padding and check word. EncodeRecord calls it for each field in a
 * fixed order that mirrors the layouts ApplyElement reads.
 */
#include "protocol/elements.h"

#include <algorithm>
#include <cstring>

#include "common/byte_reader.h"
#include "common/debug_trace.h"
#include "protocol/config_crc16.h"

namespace {

// The most bytes any type's handler takes from an element's data (a 64-byte text or
// expression). Data beyond it is never read, so an element is zero-extended only to this
// length, not to the whole of ELEMENT_DECODE_BUFFER.
constexpr size_t ELEMENT_TAKEN_MAX = 64;
// Compilation stops if one of the listed fields outgrows the 64-byte buffer that DecodeElements
// hands to ApplyElement.
static_assert(sizeof PrinterInfo::text7 <= ELEMENT_TAKEN_MAX &&
                  sizeof PrinterInfo::expressionText <= ELEMENT_TAKEN_MAX &&
                  sizeof ChannelSettings::text <= ELEMENT_TAKEN_MAX &&
                  EXPRESSION_SIZE <= ELEMENT_TAKEN_MAX &&
                  sizeof PrinterInfo::exprControl <= ELEMENT_TAKEN_MAX &&
                  sizeof PrinterInfo::block8Text + sizeof PrinterInfo::block8Words <=
                      ELEMENT_TAKEN_MAX,
              "a handler takes more than ELEMENT_TAKEN_MAX bytes");

// Files one element's data (zero-extended in `data`, ELEMENT_TAKEN_MAX bytes) into the
// record by its type.
void ApplyElement(uint8_t type, uint8_t index, const uint8_t* data, PrinterInfo* record) {
  // `data` always holds ELEMENT_TAKEN_MAX bytes, zero past the element's own data. So a short
  // element fills the rest of a field with zeros instead of leaving earlier bytes there.
  switch (type) {
    case ELEM_IDENTITY:
      std::memcpy(record->mac, data, MAC_SIZE);
      std::memcpy(record->identityTail, data + 6, sizeof record->identityTail);
      break;
    case ELEM_MODEL:
      // The first two data bytes, little-endian. The model decides which optional blocks
      // EncodeRecord later sends.
      record->modelCode = LoadLe16(data);
      if (record->modelCode == MODEL_EXPRESSION) {
        record->auxCount = 8;
        record->expressionCount = EXPRESSION_COUNT_MAX;
        record->hasExpressionBlock = 1;
      } else if (record->modelCode == MODEL_BLOCK38) {
        record->hasBlock38 = 1;
        record->hasExpressionBlock = 0;
      } else {
        record->hasExpressionBlock = 0;
        record->hasBlock38 = 0;
      }
      break;
    case ELEM_ADDRESS: {
      // Indices 0 to 3 name the same fields, in the same order, that EncodeRecord writes. Bytes
      // are copied raw, so the addresses keep their wire order. Higher indices are ignored.
      uint32_t* const addresses[] = {&record->ipAddress, &record->subnetMask, &record->gateway,
                                     &record->extraAddress};
      if (index < 4) std::memcpy(addresses[index], data, 4);
      break;
    }
    case ELEM_WORD5:
      std::memcpy(record->word5, data, sizeof record->word5);
      break;
    case ELEM_PASSWORD:
      // Indices other than 0 and 1 are ignored.
      if (index == 0) std::memcpy(record->password, data, PASSWORD_SIZE);
      if (index == 1) std::memcpy(record->password2, data, PASSWORD_SIZE);
      break;
    case ELEM_TEXT7:
      std::memcpy(record->text7, data, sizeof record->text7);
      break;
    case ELEM_BLOCK8:
      std::memcpy(record->block8Text, data, sizeof record->block8Text);
      // The words start at offset 32, the same split EncodeRecord uses when it rebuilds the
      // 48-byte element.
      std::memcpy(record->block8Words, data + 32, sizeof record->block8Words);
      break;
    case ELEM_CHANNEL:
      if (index < CHANNEL_COUNT) {
        std::memcpy(record->channels[index].data, data, sizeof record->channels[index].data);
        // Marks the channel so that EncodeRecord sends it. Out-of-range indices are dropped.
        record->channels[index].present = 1;
      }
      break;
    case ELEM_CHANNEL_SETTINGS:
      if (index < CHANNEL_COUNT) {
        ChannelSettings& channel = record->channelSettings[index];
        std::memcpy(channel.settings, data, sizeof channel.settings);
        channel.present = 1;
      }
      break;
    case ELEM_BYTES33:
      std::memcpy(record->bytes33, data, sizeof record->bytes33);
      break;
    case ELEM_BYTES34:
      std::memcpy(record->bytes34, data, 4);  // a reply fills only the first half
      break;
    case ELEM_CHANNEL_TEXT:
      // Indices 0 and 1 carry channel texts, and index 2 carries the expression text. This filing
      // does not set the channel's `present` flag.
      if (index < 2) std::memcpy(record->channelSettings[index].text, data, 64);
      if (index == 2) std::memcpy(record->expressionText, data, sizeof record->expressionText);
      break;
    case ELEM_EXPRESSION:
      if (index < EXPRESSION_COUNT_MAX)
        std::memcpy(record->expressions[index], data, EXPRESSION_SIZE);
      break;
    case ELEM_EXPR_CONTROL:
      std::memcpy(record->exprControl, data, sizeof record->exprControl);
      break;
    case ELEM_BLOCK38:
      std::memcpy(record->block38, data, sizeof record->block38);
      break;
    default:  // ELEM_BLOB and unknown types are stepped over
      break;
  }
}

// Either failure ends DecodeElements, but only a bad check word is traced.
enum class ElementRead { kWhole, kMalformed, kBadCheckWord };

// Reads the next element and checks its length and check word. The reader has stepped
// over the element when it is whole.
ElementRead ReadElement(ByteReader* reader, Element* element) {
  // Taken before the header is read, because the check word covers the type, index and length
  // bytes too.
  const uint8_t* start = reader->Peek(0);
  uint8_t type = 0, index = 0;
  uint16_t total = 0;
  // A total below 6 would make the data length negative. With total = 6 the element has no data.
  if (!reader->ReadU8(&type) || !reader->ReadU8(&index) || !reader->ReadLe16(&total) ||
      total < ELEMENT_OVERHEAD || total - ELEMENT_OVERHEAD > ELEMENT_DECODE_BUFFER) {
    return ElementRead::kMalformed;
  }
  const uint8_t* data = nullptr;
  uint16_t checkWord = 0;
  // Fails when the element's data or check word would run past the end of the payload.
  if (!reader->ReadView(total - ELEMENT_OVERHEAD, &data) || !reader->ReadLe16(&checkWord)) {
    return ElementRead::kMalformed;
  }
  // Covers every byte but the check word. For total = 12, the CRC runs over bytes 0 to 9 and is
  // compared with bytes 10 and 11.
  if (ConfigCrc16(start, total - 2u) != checkWord) return ElementRead::kBadCheckWord;
  *element = Element{type, index, total, data, total - ELEMENT_OVERHEAD};
  return ElementRead::kWhole;
}

}  // namespace

size_t ElementPadding(size_t dataLength) {
  // Padding keeps every element a multiple of 4 bytes long. For n = 1, p = 1 gives a total of 8;
  // for n = 3, p = 3 gives 12; for n = 4, p = 2 gives 12.
  static const size_t PADDING[4] = {2, 1, 0, 3};
  return PADDING[dataLength % 4];
}

size_t ElementLength(size_t dataLength) {
  return dataLength + ElementPadding(dataLength) + ELEMENT_OVERHEAD;
}

bool EncodeElement(ByteWriter* out, uint8_t type, uint8_t index, const uint8_t* data,
                   size_t dataLength) {
  // The CRC must start at this element's first byte, not at the start of the writer.
  const size_t start = out->Written();
  const size_t total = ElementLength(dataLength);
  out->WriteU8(type);
  out->WriteU8(index);
  out->WriteLe16(static_cast<uint16_t>(total));
  out->WriteBytes(data, dataLength);
  out->WriteZeros(ElementPadding(dataLength));
  // After a failed write, the buffer may not hold the whole element, so no CRC is computed over
  // it.
  if (out->Failed()) return false;
  return out->WriteLe16(ConfigCrc16(out->Data() + start, total - 2));
}

bool DecodeElements(const uint8_t* payload, size_t length, PrinterInfo* record) {
  ByteReader reader(payload, length);
  uint8_t data[ELEMENT_TAKEN_MAX];
  // An empty payload returns true and leaves the record as it was.
  while (reader.Remaining() > 0) {
    Element element{};
    switch (ReadElement(&reader, &element)) {
      case ElementRead::kMalformed:
        return false;
      case ElementRead::kBadCheckWord:
        DebugTrace("CRC fail...\n");
        return false;
      case ElementRead::kWhole:
        break;
    }
    // dataLength includes the padding, so zero padding bytes may be copied too. Anything past 64
    // bytes is never looked at.
    const size_t taken = std::min(element.dataLength, sizeof data);
    std::memcpy(data, element.data, taken);
    // Clears what a longer earlier element left in the shared buffer.
    std::memset(data + taken, 0, sizeof data - taken);
    ApplyElement(element.type, element.index, data, record);
  }
  return true;
}

bool EncodeRecord(const PrinterInfo& record, ByteWriter* out) {
  // A failed writer refuses every later element, so one check at the end covers all.
  const auto put = [&](uint8_t type, uint8_t index, const void* data, size_t dataLength) {
    (void)EncodeElement(out, type, index, static_cast<const uint8_t*>(data), dataLength);
  };
  uint8_t model[2];
  StoreLe16(model, record.modelCode);
  // No identity element is written. A settings write carries the hardware address in its header
  // instead.
  put(ELEM_MODEL, 0, model, sizeof model);
  put(ELEM_ADDRESS, 0, &record.ipAddress, 4);
  put(ELEM_ADDRESS, 1, &record.subnetMask, 4);
  put(ELEM_ADDRESS, 2, &record.gateway, 4);
  put(ELEM_ADDRESS, 3, &record.extraAddress, 4);
  // A channel's settings and text go out only when the channel itself is present. Settings marked
  // present under an absent channel are skipped.
  for (uint8_t i = 0; i < CHANNEL_COUNT; ++i) {
    if (record.channels[i].present != 1) continue;
    put(ELEM_CHANNEL, i, record.channels[i].data, sizeof record.channels[i].data);
    const ChannelSettings& channel = record.channelSettings[i];
    if (channel.present != 1) continue;
    put(ELEM_CHANNEL_SETTINGS, i, channel.settings, sizeof channel.settings);
    put(ELEM_CHANNEL_TEXT, i, channel.text, sizeof channel.text);
  }
  put(ELEM_WORD5, 0, record.word5, sizeof record.word5);
  put(ELEM_TEXT7, 0, record.text7, sizeof record.text7);
  put(ELEM_BYTES33, 0, record.bytes33, sizeof record.bytes33);
  put(ELEM_BYTES34, 0, record.bytes34, sizeof record.bytes34);
  // Text at offset 0 and words at offset 32, the layout ApplyElement reads back.
  uint8_t block8[48];
  std::memcpy(block8, record.block8Text, sizeof record.block8Text);
  std::memcpy(block8 + 32, record.block8Words, sizeof record.block8Words);
  put(ELEM_BLOCK8, 0, block8, sizeof block8);
  put(ELEM_PASSWORD, 0, record.password, PASSWORD_SIZE);
  put(ELEM_PASSWORD, 1, record.password2, PASSWORD_SIZE);
  if (record.hasExpressionBlock == 1) {
    // A record built by hand may claim more expressions than it holds; send what it holds.
    const int count = std::min<int>(record.expressionCount, EXPRESSION_COUNT_MAX);
    for (int i = 0; i < count; ++i) {
      put(ELEM_EXPRESSION, static_cast<uint8_t>(i), record.expressions[i], EXPRESSION_SIZE);
    }
    put(ELEM_EXPR_CONTROL, 0, record.exprControl, sizeof record.exprControl);
    put(ELEM_CHANNEL_TEXT, 2, record.expressionText, sizeof record.expressionText);
  }
  if (record.hasBlock38 == 1) put(ELEM_BLOCK38, 0, record.block38, sizeof record.block38);
  return !out->Failed();
}
