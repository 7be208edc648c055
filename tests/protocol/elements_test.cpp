// Element format: padding, element encodings, decoding rules and the encode order of a
// settings write.
#include "protocol/elements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/debug_trace.h"
#include "tests/protocol/encodings.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Returns the whole encoded element, or an empty vector when encoding fails.
Bytes Element(uint8_t type, uint8_t index, const Bytes& data) {
  return EncodedElement(type, index, data.data(), data.size());
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

// The (type, index) pairs of an element list, in order.
std::vector<std::pair<int, int>> ElementOrder(const uint8_t* list, size_t length) {
  std::vector<std::pair<int, int>> order;
  // Walks the list by each element's length field, read little endian from bytes 2 and 3, which
  // counts the whole element; the walk stops once fewer than the 4 header bytes remain.
  for (size_t at = 0; at + 4 <= length;) {
    order.emplace_back(list[at], list[at + 1]);
    at += static_cast<size_t>(list[at + 2] | (list[at + 3] << 8));
  }
  return order;
}

Bytes Encoded(const PrinterInfo& record) { return EncodedRecord(record); }

// A record as a model-16 or model-19 printer describes itself.
PrinterInfo DecodedRecord(uint16_t model) {
  // The decoder sets the model flags from the model element, so records built here carry the flags
  // a printer's reply would give them.
  PrinterInfo record{};
  const Bytes payload = Concat({Element(ELEM_MODEL, 0, {static_cast<uint8_t>(model), 0}),
                                Element(ELEM_CHANNEL, 0, Bytes(12, 0x11)),
                                Element(ELEM_CHANNEL_SETTINGS, 0, Bytes(20, 0x22)),
                                Element(ELEM_CHANNEL, 1, Bytes(12, 0x33))});
  // EXPECT rather than ASSERT, because gtest's ASSERT cannot be used in a function that returns a
  // value; a failure still fails the calling test.
  EXPECT_TRUE(DecodeElements(payload.data(), payload.size(), &record));
  return record;
}

TEST(ElementPadding, KeepsEveryElementAMultipleOfFour) {
  // An element is 4 header bytes, the data, padding and a 2-byte check word, so padding brings 6 +
  // n up to a multiple of 4: n = 0 gives 2, n = 2 gives 0, n = 3 gives 3.
  const size_t expected[] = {2, 1, 0, 3, 2, 1, 0, 3};
  for (size_t n = 0; n < 8; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(expected[n], ElementPadding(n));
    EXPECT_EQ(0u, Element(1, 0, Bytes(n, 0xAA)).size() % 4);
  }
  // With no data the element is 4 + 2 + 2 = 8 bytes.
  EXPECT_EQ(8u, Element(ELEM_WORD5, 0, {}).size());
}

TEST(EncodeElement, WritesTheKnownEncodings) {
  struct Row {
    const char* name;
    Bytes encoded;
    Bytes expected;
  } rows[] = {
      {"model 16",
       Element(ELEM_MODEL, 0, {0x10, 0x00}),
       {0x02, 0x00, 0x08, 0x00, 0x10, 0x00, 0xCE, 0x3C}},
      {"mask 255.255.255.0 at index 1",
       Element(ELEM_ADDRESS, 1, {0xFF, 0xFF, 0xFF, 0x00}),
       {0x03, 0x01, 0x0C, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x11, 0x8A}},
  };
  // Model 16 is type 2, index 0, length 08 00, data 10 00 and check word CE 3C, with no padding;
  // the mask needs 2 padding bytes, 4 + 4 + 2 + 2 = 12 (0x0C), and the zeros before 11 8A are that
  // padding.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.expected, row.encoded);
  }
}

TEST(DecodeElements, EmptyPayloadSucceedsAndLeavesTheRecordZero) {
  PrinterInfo record{};
  // A null pointer with length 0 is an empty payload and is accepted; the record is compared
  // through its encoding rather than by memcmp of the struct.
  EXPECT_TRUE(DecodeElements(nullptr, 0, &record));
  EXPECT_EQ(Encoded(PrinterInfo{}), Encoded(record));
}

TEST(DecodeElements, FilesEachElementWhereItBelongs) {
  // One element of most kinds, with out-of-range indices, short texts, a large element and unknown
  // types among them; none of these may fail the decode.
  const Bytes payload = Concat({
      Element(ELEM_IDENTITY, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
      Element(ELEM_ADDRESS, 0, {198, 51, 100, 10}), Element(ELEM_ADDRESS, 2, {198, 51, 100, 1}),
      Element(ELEM_ADDRESS, 4, {9, 9, 9, 9}),  // out of range: ignored
      Element(ELEM_PASSWORD, 1, Bytes(10, 'p')),
      Element(ELEM_PASSWORD, 2, Bytes(10, 'x')),  // out of range: ignored
      Element(ELEM_CHANNEL_SETTINGS, 3, Bytes(20, 0x44)),
      Element(ELEM_CHANNEL_TEXT, 1, {'o', 'n', 'e'}),  // shorter than 64: zero-extended
      Element(ELEM_CHANNEL_TEXT, 2, {'e', 'x'}),       // index 2 is the expression text
      Element(ELEM_CHANNEL_TEXT, 3, {'z'}),            // index 3: ignored
      Element(ELEM_BYTES34, 0, {1, 2, 3, 4, 5, 6, 7, 8}), Element(ELEM_EXPRESSION, 7, {'i', '7'}),
      Element(ELEM_EXPRESSION, 8, {'i', '0'}),                       // out of range: ignored
      Element(ELEM_BLOB, 0, Bytes(900, 0xEE)),                       // stepped over
      Element(4, 0, {1}), Element(0, 0, {1}), Element(200, 0, {1}),  // unknown: skipped
  });
  PrinterInfo record{};
  ASSERT_TRUE(DecodeElements(payload.data(), payload.size(), &record));

  const uint8_t mac[6] = {1, 2, 3, 4, 5, 6};
  const uint8_t tail[6] = {7, 8, 9, 10, 11, 12};
  // The 12 identity bytes split: the first 6 become the MAC, the last 6 identityTail.
  EXPECT_EQ(0, std::memcmp(mac, record.mac, 6));
  EXPECT_EQ(0, std::memcmp(tail, record.identityTail, 6));
  // Address index 0 fills ipAddress and index 2 fills gateway; the unsent index 1, subnetMask,
  // stays zero.
  const uint8_t ip[4] = {198, 51, 100, 10};
  const uint8_t gateway[4] = {198, 51, 100, 1};
  EXPECT_EQ(0, std::memcmp(ip, &record.ipAddress, 4));
  EXPECT_EQ(0, std::memcmp(gateway, &record.gateway, 4));
  EXPECT_EQ(0u, record.subnetMask);
  EXPECT_EQ(0u, record.extraAddress);
  // Password index 1 goes to password2; password, never sent, stays all zero.
  EXPECT_EQ(Bytes(10, 'p'), Bytes(record.password2, record.password2 + 10));
  EXPECT_EQ(Bytes(10, 0), Bytes(record.password, record.password + 10));
  // Channel settings index 3 marks only channelSettings[3] present; channels[3] is a separate
  // entry and stays absent.
  EXPECT_EQ(1u, record.channelSettings[3].present);
  EXPECT_EQ(0x44, record.channelSettings[3].settings[19]);
  EXPECT_EQ(0u, record.channels[3].present);
  EXPECT_STREQ("one", reinterpret_cast<const char*>(record.channelSettings[1].text));
  EXPECT_STREQ("ex", reinterpret_cast<const char*>(record.expressionText));
  // channelSettings[2].text stays empty because the index-2 text went to expressionText instead.
  EXPECT_EQ(0, record.channelSettings[2].text[0]);
  EXPECT_EQ(0, record.channelSettings[3].text[0]);
  // The element carried 8 bytes but the record keeps only the first 4; bytes 4 to 7 stay zero.
  EXPECT_EQ((Bytes{1, 2, 3, 4, 0, 0, 0, 0}), Bytes(record.bytes34, record.bytes34 + 8));
  // Expression index 7 is stored; expressions[0], never sent, stays empty.
  EXPECT_STREQ("i7", reinterpret_cast<const char*>(record.expressions[7]));
  EXPECT_EQ(0, record.expressions[0][0]);
}

TEST(DecodeElements, ModelCodeSetsTheModelFlags) {
  // Each row starts with hasExpressionBlock at 1 and hasBlock38 at hasBlock38Before, so a row
  // expecting 0 shows that the decoder clears the flag and a row expecting 1 shows that it sets
  // it.
  struct Row {
    const char* name;
    uint16_t model;
    uint32_t hasBlock38Before;
    uint8_t auxCount, expressionCount;
    uint32_t hasExpressionBlock, hasBlock38;
  } rows[] = {
      {"16 sends expressions and keeps block 38", 16, 1, 8, 8, 1, 1},
      {"19 sends block 38 only", 19, 0, 0, 0, 0, 1},
      {"other models send neither", 7, 1, 0, 0, 0, 0},
  };
  // Model 16 keeps both flags and counts 8 and 8; model 19 sets block 38 from 0 and clears the
  // expression block; model 7 clears both and leaves the counts at zero.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrinterInfo record{};
    record.hasExpressionBlock = 1;
    record.hasBlock38 = row.hasBlock38Before;
    const Bytes payload = Element(ELEM_MODEL, 0, {static_cast<uint8_t>(row.model), 0});
    ASSERT_TRUE(DecodeElements(payload.data(), payload.size(), &record));
    EXPECT_EQ(row.model, record.modelCode);
    EXPECT_EQ(row.auxCount, record.auxCount);
    EXPECT_EQ(row.expressionCount, record.expressionCount);
    EXPECT_EQ(row.hasExpressionBlock, record.hasExpressionBlock);
    EXPECT_EQ(row.hasBlock38, record.hasBlock38);
  }
}

TEST(DecodeElements, BadCheckWordRejectsThePayloadAfterStoringWhatCameBefore) {
  // The flipped byte is the last one of the middle element's check word.
  Bytes bad = Element(ELEM_ADDRESS, 1, {255, 255, 255, 0});
  bad.back() ^= 0x01;
  const Bytes payload = Concat({Element(ELEM_ADDRESS, 0, {198, 51, 100, 10}), bad,
                                Element(ELEM_ADDRESS, 2, {198, 51, 100, 1})});
  std::string trace;
  // The decoder's trace goes into this local string only for the call and is detached again before
  // the assertions.
  SetDebugTraceCapture(&trace);
  PrinterInfo record{};
  EXPECT_FALSE(DecodeElements(payload.data(), payload.size(), &record));
  SetDebugTraceCapture(nullptr);

  EXPECT_EQ("CRC fail...\n", trace);
  // Decoding stops at the bad element: the first address is already stored, while the bad mask and
  // the gateway after it never are.
  const uint8_t ip[4] = {198, 51, 100, 10};
  EXPECT_EQ(0, std::memcmp(ip, &record.ipAddress, 4));
  EXPECT_EQ(0u, record.subnetMask);
  EXPECT_EQ(0u, record.gateway);
}

TEST(DecodeElements, RejectsMalformedLengthsWithoutReadingPastThePayload) {
  // good is a 12-byte element: 4 header bytes, 4 data bytes, 2 padding bytes and a 2-byte check
  // word.
  const Bytes good = Element(ELEM_WORD5, 0, {1, 2, 3, 4});
  Bytes tooShort = good;
  tooShort[2] = 5;  // below the 6 bytes of type, index, length and check word
  Bytes pastEnd = good;
  // A length of 16 claims 4 bytes beyond the end of the 12-byte element.
  pastEnd[2] = static_cast<uint8_t>(good.size() + 4);
  // Data 2 bytes over ELEMENT_DECODE_BUFFER must be refused; data 2 bytes under it must be
  // accepted.
  const Bytes oversized = Element(ELEM_BLOB, 0, Bytes(ELEMENT_DECODE_BUFFER + 2));
  const Bytes exactlyFull = Element(ELEM_BLOB, 0, Bytes(ELEMENT_DECODE_BUFFER - 2));
  struct Row {
    const char* name;
    Bytes payload;
    bool accepted;
  } rows[] = {
      {"length field below 6", Concat({good, tooShort}), false},
      {"element runs past the payload", Concat({good, pastEnd}), false},
      {"trailing bytes too few for a header", Concat({good, Bytes{ELEM_WORD5, 0, 8}}), false},
      {"data larger than the decode buffer", oversized, false},
      {"data exactly filling the decode buffer", exactlyFull, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PrinterInfo record{};
    // Copy into an exact-size heap block so a read past its end is caught by the sanitizer.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[row.payload.size()]);
    std::memcpy(exact.get(), row.payload.data(), row.payload.size());
    // The length passed is exactly the size of the heap block, so nothing past it belongs to the
    // payload.
    EXPECT_EQ(row.accepted, DecodeElements(exact.get(), row.payload.size(), &record));
  }
}

TEST(EncodeRecord, WritesTheSettingsWriteOrderForEachModel) {
  using Order = std::vector<std::pair<int, int>>;
  // A settings write as (type, index) pairs: the address elements first, then the part common to
  // both models, then the elements that differ by model.
  const Order common = {{16, 0}, {32, 0}, {35, 0}, {16, 1}, {5, 0}, {7, 0},
                        {33, 0}, {34, 0}, {8, 0},  {6, 0},  {6, 1}};
  const Order addresses = {{2, 0}, {3, 0}, {3, 1}, {3, 2}, {3, 3}};
  Order model16 = addresses;
  model16.insert(model16.end(), common.begin(), common.end());
  // Model 16 adds eight type-36 elements, indices 0 to 7, then type 37 and type 35 at index 2.
  for (int i = 0; i < 8; ++i) model16.emplace_back(36, i);
  model16.insert(model16.end(), {{37, 0}, {35, 2}});
  Order model19 = addresses;
  model19.insert(model19.end(), common.begin(), common.end());
  // Model 19 adds a single type-38 element instead.
  model19.emplace_back(38, 0);

  struct Row {
    const char* name;
    uint16_t model;
    Order expected;
  } rows[] = {{"model 16", 16, model16}, {"model 19", 19, model19}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The record comes from decoding, so the encoder sees the model flags that a printer's reply
    // sets.
    const Bytes out = Encoded(DecodedRecord(row.model));
    EXPECT_EQ(row.expected, ElementOrder(out.data(), out.size()));
  }
}

TEST(EncodeRecord, SendsAllEightBytesOfBytes34) {
  PrinterInfo record{};
  const Bytes received = Element(ELEM_BYTES34, 0, {1, 2, 3, 4, 5, 6, 7, 8});
  ASSERT_TRUE(DecodeElements(received.data(), received.size(), &record));
  // Decoding left bytes 4 to 7 zero; setting byte 7 by hand shows that the encoder sends all eight
  // bytes, zeros included.
  record.bytes34[7] = 0x77;  // the half a reply never fills still travels
  const Bytes out = Encoded(record);
  const Bytes sent = Element(ELEM_BYTES34, 0, {1, 2, 3, 4, 0, 0, 0, 0x77});
  // The exact element, with its own check word, must appear somewhere in the output.
  EXPECT_NE(std::search(out.begin(), out.end(), sent.begin(), sent.end()), out.end());
}

TEST(EncodeRecord, FullestRecordsFitTheBuffer) {
  PrinterInfo decoded = DecodedRecord(16);
  // With model 16 and every channel and channel setting marked present, the encoding is 1448
  // bytes.
  for (int i = 0; i < CHANNEL_COUNT; ++i) {
    decoded.channels[i].present = 1;
    decoded.channelSettings[i].present = 1;
  }
  EXPECT_EQ(1448u, Encoded(decoded).size());

  PrinterInfo handMade = decoded;  // both blocks and an impossible expression count
  handMade.hasBlock38 = 1;
  // Both model blocks plus expressionCount 200 must come to exactly MAX_RECORD_ENCODING, the size
  // of the buffer EncodedRecord provides.
  handMade.expressionCount = 200;
  EXPECT_EQ(MAX_RECORD_ENCODING, Encoded(handMade).size());

  // One byte less room: the record is refused, nothing written past the room.
  Bytes tight(MAX_RECORD_ENCODING + 1, 0xEE);
  // The buffer is one byte longer than the largest encoding and filled with 0xEE; the writer gets
  // two bytes less, so byte MAX_RECORD_ENCODING - 1, just past its room, must still be 0xEE.
  ByteWriter out(tight.data(), MAX_RECORD_ENCODING - 1);
  EXPECT_FALSE(EncodeRecord(handMade, &out));
  // EncodeRecord returns false, and the writer itself records the failure.
  EXPECT_TRUE(out.Failed());
  EXPECT_EQ(0xEE, tight[MAX_RECORD_ENCODING - 1]);
}

TEST(EncodeRecord, DecodesBackToTheSameRecord) {
  // Fields are filled with distinct patterns, so a field dropped or moved by either side shows up
  // when the decoded record is encoded again.
  PrinterInfo original = DecodedRecord(16);
  const uint8_t ip[4] = {198, 51, 100, 10};
  std::memcpy(&original.ipAddress, ip, 4);
  original.subnetMask = 0x00FFFFFF;
  std::memset(original.password, 'p', PASSWORD_SIZE);
  std::memset(original.text7, 't', sizeof original.text7);
  std::memset(original.block8Words, 0x5A, sizeof original.block8Words);
  std::memset(original.expressions[3], 'i', 1);
  std::memset(original.exprControl, 0x0C, sizeof original.exprControl);
  std::memset(original.expressionText, 'e', 10);
  std::memset(original.channelSettings[0].text, 'c', 64);

  const Bytes sent = Encoded(original);
  PrinterInfo decoded{};
  ASSERT_TRUE(DecodeElements(sent.data(), sent.size(), &decoded));
  // Re-encoding the decoded record must reproduce the sent bytes exactly.
  EXPECT_EQ(sent, Encoded(decoded));
  EXPECT_EQ(original.subnetMask, decoded.subnetMask);
  EXPECT_EQ(0x5A, decoded.block8Words[15]);
}

}  // namespace
