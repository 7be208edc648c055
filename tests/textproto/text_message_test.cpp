// The text protocol's message: layout, field encodings, check digits and decoding.
#include "textproto/text_message.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>

#include "common/checksum32.h"

namespace {

// The settings every test starts from: lower-case MAC digits, DHCP on, port 9100. The addresses
// are host-order integers that the messages write as eight hex digits, most significant byte
// first.
TextSettings Settings() {
  return TextSettings{"001a2b3c4d5e", 0xC0A80164, 0xFFFFFF00, 0xC0A80101, 9100, true};
}

// Views the string's bytes without copying, so the pointer is valid only while the string lives
// unchanged.
const uint8_t* Bytes(const std::string& text) {
  return reinterpret_cast<const uint8_t*>(text.data());
}

// Whole messages whose check digits were computed apart from this code base, bit by bit
// from the checksum's definition (the same reference gives 031A73AE for "abc"): an
// information reply for Settings() with version 2.05 (upper-case digits, "F" among them)
// and a set request (lower-case digits, "b" among them).
const std::string FIXED_REPLY =
    "058F66BF20001a2b3c4d5eC0A80164FFFFFF00C0A801018C231######### 2.050The rest of a reply is "
    "filler that no receiver reads; The resA";
const std::string FIXED_REQUEST =
    "06604b2510001a2b3c4d5eC0A80164FFFFFF00C0A80101238C1A request's filler: any characters "
    "from code 32 to 127 will do. A request's f";

// Changes only the first eight characters, so the body and its checksum stay the same and only the
// case of the digits can make a check fail.
std::string WithCheckDigitsIn(std::string message, int (*toCase)(int)) {
  for (size_t i = 0; i < 8; ++i) message[i] = static_cast<char>(toCase(message[i]));
  return message;
}

TEST(TextMessage, SetRequestCarriesItsFieldsAtTheirPositions) {
  const std::string set = BuildTextSet(Settings(), 1234);
  ASSERT_EQ(TEXT_MESSAGE_SIZE, set.size());
  EXPECT_EQ("10", set.substr(8, 2));
  EXPECT_EQ("001a2b3c4d5e", set.substr(10, 12));  // sent as the row shows them
  EXPECT_EQ("C0A80164", set.substr(22, 8));
  EXPECT_EQ("FFFFFF00", set.substr(30, 8));
  EXPECT_EQ("C0A80101", set.substr(38, 8));
  // 9100 is 0x238C. A set request writes its port with "%04X", high byte first, unlike an
  // information reply.
  EXPECT_EQ("238C", set.substr(46, 4));  // 9100, most significant first
  EXPECT_EQ('1', set[50]);
  // Positions 8 to 50, from the code through the DHCP flag, match the independently computed
  // request; only the filler and check digits depend on the seed.
  EXPECT_EQ(FIXED_REQUEST.substr(8, 43), set.substr(8, 43));
  // The filler comes from rand() % 96 + 32, so every character lies in 32..127.
  for (size_t i = 51; i < set.size(); ++i) {
    const auto filler = static_cast<unsigned char>(set[i]);
    ASSERT_GE(filler, 32) << "position " << i;
    ASSERT_LE(filler, 127) << "position " << i;
  }
  EXPECT_TRUE(IsValidTextRequest(Bytes(set), set.size()));
  // Requests are sealed with lower-case digits and replies with upper-case ones, and the reply
  // check compares them case for case.
  EXPECT_FALSE(IsValidTextReply(Bytes(set), set.size()));  // lower-case digits
}

TEST(TextMessage, CheckDigitsMatchFixedMessagesInTheirCaseOnly) {
  std::string changedBody = FIXED_REPLY;
  // Position 100 is filler inside the checksummed body, so changing it breaks the check digits
  // even though no field changes.
  changedBody[100] = 'X';
  struct Row {
    const char* name;
    std::string message;
    bool reply;
    bool request;
  } rows[] = {
      {"reply", FIXED_REPLY, true, false},
      {"reply with its digits in lower case", WithCheckDigitsIn(FIXED_REPLY, std::tolower), false,
       true},
      {"reply with a changed body byte", changedBody, false, false},
      {"127 bytes of a reply", FIXED_REPLY.substr(0, 127), false, false},
      {"200 bytes, the first 128 a reply", FIXED_REPLY + std::string(72, '#'), true, false},
      {"request", FIXED_REQUEST, false, true},
      {"request with its digits in upper case", WithCheckDigitsIn(FIXED_REQUEST, std::toupper),
       true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // IsValidTextReply reads only the first 128 bytes, so the 200-byte row passes here, while
    // AcceptTextReply below would drop it.
    EXPECT_EQ(row.reply, IsValidTextReply(Bytes(row.message), row.message.size()));
    EXPECT_EQ(row.request, IsValidTextRequest(Bytes(row.message), row.message.size()));
  }
}

TEST(TextMessage, RequestsDifferOnlyInFillerAndCheckDigits) {
  const std::string first = BuildTextSearchMac("44A8C2000001", 1);
  const std::string second = BuildTextSearchMac("44A8C2000001", 2);
  EXPECT_EQ("01", first.substr(8, 2));
  // The code and MAC (positions 8 to 21) come from the arguments. A MAC search writes no address
  // fields, so everything from position 22 on is seeded filler.
  EXPECT_EQ(first.substr(8, 14), second.substr(8, 14));
  EXPECT_NE(first.substr(0, 8), second.substr(0, 8));
  EXPECT_NE(first.substr(22), second.substr(22));
  // A plain search carries code "00" and no MAC.
  EXPECT_EQ("00", BuildTextSearch(7).substr(8, 2));
}

TEST(TextMessage, DecodesTheFieldsOfAnInformationReply) {
  const std::string built = BuildTextInfo(Settings(), "2.05", 5);
  EXPECT_TRUE(IsValidTextReply(Bytes(built), built.size()));
  EXPECT_EQ(FIXED_REPLY.substr(8, 43), built.substr(8, 43));  // port 8C23: low byte first
  // Positions 60 to 65 hold the version as " 2.050": a space, "M.mm" and a trailing '0'.
  EXPECT_EQ(FIXED_REPLY.substr(60, 6), built.substr(60, 6));
  // Decodes FIXED_REPLY rather than the text just built, so the decoder is checked against
  // independently made text.
  const TextInfo info = DecodeTextInfo(FIXED_REPLY);
  EXPECT_EQ("00:1a:2b:3c:4d:5e", info.macText);
  EXPECT_EQ(0xC0A80164u, info.ipAddress);
  EXPECT_EQ(0xFFFFFF00u, info.subnetMask);
  EXPECT_EQ(0xC0A80101u, info.gateway);
  EXPECT_EQ(9100, info.port);
  EXPECT_TRUE(info.dhcp);
  EXPECT_TRUE(info.hasVersion);
  EXPECT_EQ(" 2.05", info.version);
  EXPECT_TRUE(info.dhcpSupported);
}

// Each row overwrites characters in a reply built without a version and then decodes it. The check
// digits no longer match, but DecodeTextInfo does not check them. For example, "238C" is read low
// byte first: low 0x23, high 0x8C, giving 0x8C23 = 35875.
TEST(TextMessage, VersionPortAndAddressRules) {
  struct Row {
    const char* name;
    size_t position;
    std::string characters;
    void (*check)(const TextInfo&);
  } rows[] = {
      {"port 238C in a reply is 35875", 46, "238C",
       [](const TextInfo& i) { EXPECT_EQ(35875, i.port); }},
      {"non-hex digit reads 0", 22, "C0A8016Z",
       [](const TextInfo& i) { EXPECT_EQ(0xC0A80160u, i.ipAddress); }},
      {"version 2.05", 60, " 2x050",
       [](const TextInfo& i) {
         // The version is rebuilt from positions 60, 61, 63 and 64 with '.' inserted, so the 'x'
         // at 62 never shows.
         EXPECT_EQ(" 2.05", i.version);
         EXPECT_TRUE(i.dhcpSupported);
       }},
      {"version 3.00 hides DHCP", 60, " 3.000",
       [](const TextInfo& i) {
         EXPECT_TRUE(i.hasVersion);
         // dhcpSupported needs the major digit to be at least '2' and then the minor digits to be
         // at least "05". For " 3.000", v[3] = '0' is below '1' and v[4] = '0' is below '5', so
         // the result is false.
         EXPECT_FALSE(i.dhcpSupported);
       }},
      {"position 65 not 0: no version", 60, " 2.051",
       [](const TextInfo& i) { EXPECT_FALSE(i.hasVersion); }},
      {"a byte above 127 is below every digit", 60, " \xB2.150",
       [](const TextInfo& i) { EXPECT_FALSE(i.dhcpSupported); }},
      {"DHCP off unless 1", 50, "2", [](const TextInfo& i) { EXPECT_FALSE(i.dhcp); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With an empty version, position 60 holds 'x', so hasVersion stays false until a row writes a
    // space there.
    std::string reply = BuildTextInfo(Settings(), "", 3);
    reply.replace(row.position, row.characters.size(), row.characters);
    row.check(DecodeTextInfo(reply));
  }
}

TEST(TextMessage, EditStoredReplyReplacesTheSavedFieldsOnly) {
  const std::string stored = BuildTextInfo(Settings(), "2.05", 11);
  TextSettings changed = Settings();
  changed.ipAddress = 0xC0A80177;
  changed.port = 9300;
  changed.dhcp = false;
  const std::string edited = EditStoredReply(stored, changed);
  EXPECT_EQ("C0A80177", edited.substr(22, 8));
  EXPECT_EQ("5424", edited.substr(46, 4));  // 9300 = 0x2454, low byte first
  EXPECT_EQ('0', edited[50]);
  // The check digits are carried over, not recomputed, just like the code and the MAC.
  EXPECT_EQ(stored.substr(0, 22), edited.substr(0, 22));  // check digits, code and MAC kept
  EXPECT_EQ(stored.substr(51), edited.substr(51));
  // A round trip through a set request, whose port is read high byte first to match BuildTextSet's
  // "%04X".
  const TextSettings decoded = DecodeTextSet(BuildTextSet(changed, 4));
  EXPECT_EQ(9300, decoded.port);
  EXPECT_EQ(0xC0A80177u, decoded.ipAddress);
  EXPECT_FALSE(decoded.dhcp);
}

// WholeMessage needs all 128 characters, so 127 decode to nothing. TextMessageCode needs only
// positions 8 and 9, so 10 characters already yield the code.
TEST(TextMessage, TextsShorterThanAMessageDecodeToNothing) {
  const std::string whole = BuildTextInfo(Settings(), "2.05", 9);
  struct Row {
    const char* name;
    std::string text;
    const char* code;
  } rows[] = {
      {"empty", "", ""},
      {"shorter than the code", whole.substr(0, 9), ""},
      {"code only", whole.substr(0, 10), "20"},
      {"one character short", whole.substr(0, 127), "20"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.code, TextMessageCode(row.text));
    const TextInfo info = DecodeTextInfo(row.text);
    EXPECT_EQ("", info.macText);
    EXPECT_EQ(0u, info.ipAddress);
    EXPECT_EQ(0, info.port);
    EXPECT_FALSE(info.hasVersion);
    EXPECT_EQ("", DecodeTextSet(row.text).macDigits);
    // A text too short to be a message comes back unchanged.
    EXPECT_EQ(row.text, EditStoredReply(row.text, Settings()));
  }
}

}  // namespace

namespace {

// `reply` with `text` written at `position` and its check digits made valid again.
std::string Resealed(std::string reply, size_t position, const std::string& text) {
  // Writes the text and then recomputes upper-case check digits over the body, so only
  // AcceptTextReply's content checks can reject the row.
  reply.replace(position, text.size(), text);
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08X",
                Checksum32(Bytes(reply) + TEXT_BODY_OFFSET, TEXT_BODY_SIZE));
  reply.replace(0, 8, digits);
  return reply;
}

// AcceptTextReply measures the text up to its first NUL and requires exactly 128 characters. So
// "NUL after the first 128 bytes" gives 128 and is accepted, while "tail" followed by NUL gives
// 132 and is dropped. Address and port digits are checked only in information replies.
TEST(AcceptTextReply, DropsRepliesWhoseAddressOrPortIsNotHexadecimal) {
  const std::string ack = BuildTextSetAck("001A2B3C4D5E", 7);
  struct Row {
    const char* name;
    std::string datagram;
    size_t accepted;  // the text's length, 0 for dropped
  } rows[] = {
      {"information reply", FIXED_REPLY, 128},
      {"lower-case address digits", Resealed(FIXED_REPLY, TXT_POS_IP, "c0a80164"), 128},
      {"IP address ZZ6433GG", Resealed(FIXED_REPLY, TXT_POS_IP, "ZZ6433GG"), 0},
      {"subnet mask with a space", Resealed(FIXED_REPLY, TXT_POS_MASK, "FFFF FF0"), 0},
      {"gateway with a sign", Resealed(FIXED_REPLY, TXT_POS_GATEWAY, "-0A80101"), 0},
      {"port -1zz", Resealed(FIXED_REPLY, TXT_POS_PORT, "-1zz"), 0},
      {"NUL in the first 128 bytes", Resealed(FIXED_REPLY, 100, std::string(1, '\0')), 0},
      {"NUL after the first 128 bytes", FIXED_REPLY + std::string(1, '\0') + "rest", 128},
      // A text longer than a message: nobody keeps what a sender runs on with.
      {"text after the first 128 bytes", FIXED_REPLY + "tail" + std::string(1, '\0'), 0},
      {"bad check digits", FIXED_REPLY.substr(0, 127) + "x", 0},
      {"127 bytes", FIXED_REPLY.substr(0, 127), 0},
      // An acknowledgement carries no address: its filler there is not checked.
      {"acknowledgement with filler in the address fields",
       Resealed(ack, TXT_POS_IP, "ZZ6433GG-1zz"), 128},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.accepted, AcceptTextReply(Bytes(row.datagram), row.datagram.size()));
  }
  // With a length of 0 it returns 0 before memchr ever reads the pointer.
  EXPECT_EQ(0u, AcceptTextReply(nullptr, 0));
}

// Printers send their MAC as twelve hexadecimal digits, upper or lower case; anything else
// there names no printer, and the reply, of whatever code, is dropped.
TEST(AcceptTextReply, DropsRepliesWhoseMacIsNotTwelveHexadecimalDigits) {
  // The MAC check applies whatever the code, acknowledgements included.
  const std::string ack = BuildTextSetAck("001A2B3C4D5E", 7);
  struct Row {
    const char* name;
    std::string datagram;
    size_t accepted;  // the text's length, 0 for dropped
  } rows[] = {
      {"lower-case digits", FIXED_REPLY, 128},
      {"upper-case digits", Resealed(FIXED_REPLY, TXT_POS_MAC, "001A2B3C4D5E"), 128},
      {"mixed case", Resealed(FIXED_REPLY, TXT_POS_MAC, "44a8C2000001"), 128},
      {"formula characters", Resealed(FIXED_REPLY, TXT_POS_MAC, "=1+2+3+4+5+6"), 0},
      {"colons", Resealed(FIXED_REPLY, TXT_POS_MAC, "00:1a:2b:3c:"), 0},
      {"a space", Resealed(FIXED_REPLY, TXT_POS_MAC, "001a2b 3c4d5"), 0},
      {"CR LF at its end", Resealed(FIXED_REPLY, TXT_POS_MAC, "001a2b3c4d\r\n"), 0},
      {"bytes above ASCII", Resealed(FIXED_REPLY, TXT_POS_MAC, "001a2b3c4d\xC3\xA9"), 0},
      {"a letter past F", Resealed(FIXED_REPLY, TXT_POS_MAC, "001a2b3c4d5g"), 0},
      {"acknowledgement", ack, 128},
      {"acknowledgement with quotes, commas and a line break",
       Resealed(ack, TXT_POS_MAC, "\"4,4\r\nA8;\"C2"), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.accepted, AcceptTextReply(Bytes(row.datagram), row.datagram.size()));
  }
}

}  // namespace
