// Request building and the filing of received datagrams, for each operation, without a
// network: datagrams are built here the way printers send them.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "protocol/config_crc16.h"
#include "protocol/discovery.h"
#include "protocol/payload_cipher.h"
#include "protocol/settings_write.h"
#include "tests/protocol/encodings.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t SOURCE_A = 0x0A6433C6;  // 198.51.100.10 in network order
// Differs from SOURCE_A only in its top byte, the last octet 11.
constexpr uint32_t SOURCE_B = 0x0B6433C6;  // 198.51.100.11

// The defaults give a plain search reply; ipLastOctet sets the address inside the payload, not the
// datagram's source.
struct ReplyOptions {
  uint8_t flags = FLAG_REPLY;
  uint8_t operation = OP_SEARCH;
  uint8_t status = 0;
  bool headerOnly = false;
  bool badCheckWord = false;
  uint8_t ipLastOctet = 10;
};

// A printer's reply: header with `macLast` as the last MAC byte, then its enciphered
// elements (model, IP address, channel 0 port).
Bytes Reply(uint8_t macLast, const ReplyOptions& options = {}) {
  // The payload is a model element followed by the address element 198.51.100.ipLastOctet.
  const uint8_t model[2] = {MODEL_BLOCK38, 0};
  Bytes payload = EncodedElement(ELEM_MODEL, 0, model, 2);
  const uint8_t ip[4] = {198, 51, 100, options.ipLastOctet};
  const Bytes address = EncodedElement(ELEM_ADDRESS, 0, ip, 4);
  payload.insert(payload.end(), address.begin(), address.end());
  // Flipping the last byte spoils the address element's check word.
  if (options.badCheckWord) payload.back() ^= 0xFF;

  ConfigHeader header{};
  std::memcpy(header.magic, CONFIG_MAGIC, 4);
  header.flags = options.flags;
  header.operation = options.operation;
  header.status = options.status;
  const uint8_t mac[MAC_SIZE] = {0x02, 0, 0, 0, 0, macLast};
  std::memcpy(header.mac, mac, MAC_SIZE);
  if (!options.headerOnly) {
    // The check word is the CRC of the plain payload and must be taken before CryptPayload, which
    // enciphers those same bytes in place under a key built from it; a header-only reply keeps
    // check word 0 and sends no payload.
    header.checkWord = ConfigCrc16(payload.data(), payload.size());
    CryptPayload(header.checkWord, payload.data(), payload.data(), payload.size());
  }
  // The header encodes to 32 bytes, and the payload follows it.
  Bytes datagram = EncodedHeader(header);
  if (!options.headerOnly) datagram.insert(datagram.end(), payload.begin(), payload.end());
  return datagram;
}

// make_unique value-initialises the context, so everything except the operation and the request
// flags starts from that state.
std::unique_ptr<ExchangeContext> Context(uint8_t operation, uint8_t requestFlags = 0) {
  auto context = std::make_unique<ExchangeContext>();
  context->operation = operation;
  context->requestFlags = requestFlags;
  return context;
}

// The value ParseReply returns, whether a new entry was filed, is ignored here; the 3000-printer
// test checks it.
void Receive(ExchangeContext* context, uint32_t source, const Bytes& datagram) {
  ParseReply(context, source, datagram.data(), static_cast<long>(datagram.size()));
}

TEST(BuildSearchRequest, WritesTheBroadcastAndDirectedRequests) {
  struct Row {
    const char* name;
    uint8_t operation, flags;
    Bytes expected;
  } rows[] = {
      {"broadcast", OP_SEARCH, 0, {0x2A, 0x76, 0x4E, 0x01, 0x10, 0x01, 0x01, 0x00}},
      {"directed",
       OP_SEARCH_DIRECTED,
       FLAG_DIRECTED,
       {0x2A, 0x76, 0x4E, 0x01, 0x10, 0x03, 0x02, 0x00}},
  };
  for (Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto context = Context(row.operation, row.flags);
    BuildSearchRequest(context.get());
    // The request is a 32-byte header alone: the 8 listed bytes, then zeros.
    row.expected.resize(32, 0);
    ASSERT_EQ(32u, context->requestLength);
    EXPECT_EQ(row.expected, Bytes(context->sendBuffer, context->sendBuffer + 32));
  }
}

TEST(BuildSetRequest, EnciphersTheRecordUnderItsCheckWord) {
  auto context = Context(OP_SET, FLAG_DIRECTED);
  PrinterInfo& record = context->request.info;
  const uint8_t mac[MAC_SIZE] = {0x02, 0, 0, 0, 0, 0x01};
  std::memcpy(record.mac, mac, MAC_SIZE);
  record.modelCode = 19;
  record.hasBlock38 = 1;
  record.ipAddress = SOURCE_A;
  SetPrintPort(&record, 9100);
  // With channel 0 and its settings marked present, the encoded record carries both.
  record.channels[0].present = record.channelSettings[0].present = 1;
  BuildSetRequest(context.get());

  const uint8_t* wire = context->sendBuffer;
  const Bytes start(wire, wire + 8);
  EXPECT_EQ((Bytes{0x2A, 0x76, 0x4E, 0x01, 0x10, 0x03, 0x03, 0x00}), start);
  // The header carries the target MAC at bytes 10 to 15 and zeros in the reserved bytes 16 to 31.
  EXPECT_EQ(0, std::memcmp(mac, wire + 10, MAC_SIZE));
  EXPECT_EQ(Bytes(16, 0), Bytes(wire + 16, wire + 32));

  const Bytes expected = EncodedRecord(record);
  ASSERT_EQ(32 + expected.size(), context->requestLength);
  // The check word at bytes 8 and 9, low byte first, is the CRC of the plain encoded record;
  // deciphering the payload after the 32-byte header with that word must give the record back.
  const uint16_t checkWord = static_cast<uint16_t>(wire[8] | (wire[9] << 8));
  EXPECT_EQ(ConfigCrc16(expected.data(), expected.size()), checkWord);
  Bytes plain(wire + 32, wire + context->requestLength);
  CryptPayload(checkWord, plain.data(), plain.data(), plain.size());
  EXPECT_EQ(expected, plain);
}

TEST(ParseReply, SearchFilesTheFirstReplyOfEachPrinter) {
  auto context = Context(OP_SEARCH);
  ReplyOptions second;
  second.ipLastOctet = 99;
  Receive(context.get(), SOURCE_A, Reply(1));
  // Search results are keyed by MAC: a second reply from MAC 1, from another source and with
  // another address, is dropped.
  Receive(context.get(), SOURCE_B, Reply(1, second));  // same MAC, other source: dropped
  Receive(context.get(), SOURCE_A, Reply(2));
  ASSERT_EQ(2u, context->results.size());
  const PrinterInfo& first = context->results[0].info;
  EXPECT_EQ(1, first.mac[5]);
  // replyAddress is the datagram's source; ipAddress comes from the payload and equals SOURCE_A
  // here only because the default last octet is 10.
  EXPECT_EQ(SOURCE_A, first.replyAddress);
  EXPECT_EQ(SOURCE_A, first.ipAddress);
  EXPECT_EQ(MODEL_BLOCK38, first.modelCode);
  EXPECT_EQ(2, context->results[1].info.mac[5]);
}

TEST(ParseReply, SearchTakesNoAnswerToASettingsWrite) {
  // A write's answer, or its late duplicate, that reaches a search's socket says nothing of
  // a search: the printer's answer to the search itself is filed.
  auto context = Context(OP_SEARCH);
  ReplyOptions writeAnswer;
  writeAnswer.operation = OP_SET;
  writeAnswer.headerOnly = true;
  // A header-only OP_SET reply from a source the search has not filed still files nothing.
  Receive(context.get(), SOURCE_A, Reply(1, writeAnswer));
  EXPECT_TRUE(context->results.empty());
  Receive(context.get(), SOURCE_A, Reply(1));
  ASSERT_EQ(1u, context->results.size());
  EXPECT_EQ(SOURCE_A, context->results[0].info.ipAddress);
}

TEST(ParseReply, DirectedSearchFilesOneReplyPerSource) {
  auto context = Context(OP_SEARCH_DIRECTED, FLAG_DIRECTED);
  ReplyOptions directed;
  directed.flags = FLAG_REPLY | FLAG_DIRECTED;
  // A directed search files only replies carrying FLAG_DIRECTED, and it keys them by source, not
  // by MAC.
  Receive(context.get(), SOURCE_A, Reply(1));  // lacks FLAG_DIRECTED: dropped
  Receive(context.get(), SOURCE_A, Reply(1, directed));
  Receive(context.get(), SOURCE_A, Reply(2, directed));  // same source: dropped
  Receive(context.get(), SOURCE_B, Reply(1, directed));  // same MAC, new source: filed
  ASSERT_EQ(2u, context->results.size());
  EXPECT_EQ(SOURCE_A, context->results[0].info.replyAddress);
  EXPECT_EQ(SOURCE_B, context->results[1].info.replyAddress);
  EXPECT_EQ(1, context->results[1].info.mac[5]);
}

TEST(ParseReply, DropsWhatIsNotAWholeReply) {
  ReplyOptions badCheckWord;
  badCheckWord.badCheckWord = true;
  const Bytes whole = Reply(1);
  Bytes wrongMagic = whole;
  // Changing byte 3 spoils the magic.
  wrongMagic[3] = 0x02;
  auto request = Context(OP_SEARCH);
  BuildSearchRequest(request.get());
  // The request exactly as this side sends it, as when a socket receives its own broadcast.
  const Bytes ownRequest(request->sendBuffer, request->sendBuffer + request->requestLength);
  struct Row {
    const char* name;
    Bytes datagram;
  } rows[] = {
      {"31 bytes", Bytes(whole.begin(), whole.begin() + 31)},
      {"wrong magic", wrongMagic},
      {"own request looped back", ownRequest},
      {"bad element check word", Reply(1, badCheckWord)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto context = Context(OP_SEARCH);
    Receive(context.get(), SOURCE_A, row.datagram);
    EXPECT_EQ(0u, context->results.size());
  }
  auto context = Context(OP_SEARCH);
  // A negative length stands for a failed receive, here with a null pointer, and is ignored.
  ParseReply(context.get(), SOURCE_A, nullptr, -1);  // a failed receive
  EXPECT_EQ(0u, context->results.size());
  Bytes oversized = whole;
  // RECEIVE_BUFFER_SIZE + 1 bytes, more than a receive can deliver, are dropped.
  oversized.resize(RECEIVE_BUFFER_SIZE + 1);  // longer than any receive delivers
  Receive(context.get(), SOURCE_A, oversized);
  EXPECT_EQ(0u, context->results.size());
}

TEST(ParseReply, HeaderOnlyReplyIsFiledWithMacAndSourceOnly) {
  auto context = Context(OP_SEARCH);
  ReplyOptions headerOnly;
  headerOnly.headerOnly = true;
  // A reply with the header and no payload is still filed.
  Receive(context.get(), SOURCE_B, Reply(7, headerOnly));
  ASSERT_EQ(1u, context->results.size());
  const PrinterInfo& info = context->results[0].info;
  EXPECT_EQ(7, info.mac[5]);
  EXPECT_EQ(SOURCE_B, info.replyAddress);
  EXPECT_EQ(0u, info.ipAddress);
  // Without a payload, the address and model stay zero; only the MAC and the source are known.
  EXPECT_EQ(0, info.modelCode);
}

TEST(ParseReply, FilesEveryDistinctPrinterInOrderAndSaysWhichAreNew) {
  auto context = Context(OP_SEARCH);
  // 3000 printers are told apart by MAC bytes 4 and 5 together.
  constexpr int PRINTERS = 3000;
  for (int round = 0; round < 2; ++round) {  // the second round repeats every answer
    for (int i = 0; i < PRINTERS; ++i) {
      Bytes reply = Reply(static_cast<uint8_t>(i));
      // Byte 14 of the datagram is MAC byte 4, since the MAC starts at byte 10; i >> 8 runs from 0
      // to 11.
      reply[14] = static_cast<uint8_t>(i >> 8);  // MAC byte 4: distinct printers
      // ParseReply returns true for a newly filed printer and false for a repeat, so every call in
      // the second round returns false.
      ASSERT_EQ(round == 0,
                ParseReply(context.get(), SOURCE_A, reply.data(), static_cast<long>(reply.size())))
          << "round " << round << ", printer " << i;
    }
  }
  ASSERT_EQ(static_cast<size_t>(PRINTERS), context->results.size());
  for (int i = 0; i < PRINTERS; ++i) {
    const PrinterInfo& info = context->results[static_cast<size_t>(i)].info;
    // Entries keep arrival order: entry i holds printer i.
    ASSERT_EQ(i, (info.mac[4] << 8) | info.mac[5]) << "entry " << i;
  }
}

TEST(ParseReply, AFullSearchStillFilesThePrintersItKeeps) {
  auto context = Context(OP_SEARCH);
  // Room for two entries, and a kept list holding the MAC that ends in 9.
  context->capacity = 2;
  context->kept = {{0x02, 0, 0, 0, 0, 9}};
  // Printers 1 and 2 fill the table, 3 and 4 overflow, and 9 is filed anyway because it is kept: 3
  // entries and an overflow of 2.
  for (uint8_t printer : {1, 2, 3, 9, 4}) Receive(context.get(), SOURCE_A, Reply(printer));
  ASSERT_EQ(3u, context->results.size());
  EXPECT_EQ(9, context->results[2].info.mac[5]);
  EXPECT_EQ(2u, context->overflow);  // printers 3 and 4
}

TEST(ParseReply, WriteAcceptsOnlyTheTargetOrItsAddress) {
  auto context = Context(OP_SET);
  // The target is MAC 02:00:00:00:00:01, last seen at SOURCE_A.
  context->request.header.mac[0] = 0x02;
  context->request.header.mac[5] = 1;
  context->request.info.replyAddress = SOURCE_A;

  Receive(context.get(), SOURCE_B, Reply(2));  // a stranger
  EXPECT_EQ(0u, context->results.size());
  // The stranger's reply leaves context->reply untouched.
  EXPECT_EQ(0, context->reply.info.mac[0]);

  ReplyOptions directed;
  directed.flags = FLAG_REPLY | FLAG_DIRECTED;
  Receive(context.get(), SOURCE_B, Reply(3, directed));  // directed, but not from the target
  EXPECT_EQ(0u, context->results.size());

  // A directed reply from the target's address is accepted whatever MAC it carries.
  Receive(context.get(), SOURCE_A, Reply(4, directed));  // from the target's address
  ASSERT_EQ(1u, context->results.size());
  EXPECT_EQ(4, context->results[0].info.mac[5]);

  ReplyOptions mismatch;
  mismatch.status = STATUS_PASSWORD_MISMATCH;
  // A non-directed reply carrying the target's MAC is accepted from any source.
  Receive(context.get(), SOURCE_B, Reply(1, mismatch));  // the target's MAC: accepted
  ASSERT_EQ(1u, context->results.size());  // matched no entry by MAC: the table is cut back to it
  EXPECT_EQ(1, context->results[0].info.mac[5]);
  // The reply's header status is kept in context->reply for the caller.
  EXPECT_EQ(STATUS_PASSWORD_MISMATCH, context->reply.header.status);
}

TEST(ParseReply, WriteReplacesTheEntryItUpdates) {
  auto context = Context(OP_SET);
  context->request.header.mac[0] = 0x02;
  context->request.header.mac[5] = 1;
  ReplyOptions changed;
  changed.ipLastOctet = 77;
  // Two replies from the same MAC and source: the second replaces the first, moving the address
  // from .10 to .77, rather than adding an entry.
  Receive(context.get(), SOURCE_A, Reply(1));
  Receive(context.get(), SOURCE_A, Reply(1, changed));
  ASSERT_EQ(1u, context->results.size());
  const uint8_t ip[4] = {198, 51, 100, 77};
  EXPECT_EQ(0, std::memcmp(ip, &context->results[0].info.ipAddress, 4));
}

}  // namespace
