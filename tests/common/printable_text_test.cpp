// Text from outside the program as a terminal or a message shows it: printable characters
// as they are, control characters and bytes that are not UTF-8 as \xNN.
#include "common/printable_text.h"

#include <gtest/gtest.h>

#include <string>

#include "common/utf8.h"

namespace {

TEST(PrintableText, KeepsReadableTextAndEscapesEveryOtherByte) {
  const struct {
    const char* name;
    std::string text;
    std::string printable;
  } rows[] = {
      {"a MAC", "44:a8:c2:00:00:01", "44:a8:c2:00:00:01"},
      {"quotes and commas stay", "\"4,4\";", "\"4,4\";"},
      {"a backslash is doubled", "a\\x01", "a\\\\x01"},
      {"CR LF", "2.\r\n", "2.\\x0D\\x0A"},
      {"escape and a terminal's colour sequence", "\x1B[31mred", "\\x1B[31mred"},
      {"NUL, tab and DEL", std::string("\0\t\x7F", 3), "\\x00\\x09\\x7F"},
      {"C1 control U+0085", "a\xC2\x85", "a\\xC2\\x85"},
      {"Korean stays readable", "이더넷", "이더넷"},
      {"bytes that are not UTF-8", "\xE9.\xFF", "\\xE9.\\xFF"},
      {"a cut-short character", "\xEC\x9D", "\\xEC\\x9D"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string printable = PrintableText(row.text);
    EXPECT_EQ(row.printable, printable);
    EXPECT_TRUE(IsUtf8(printable));
  }
}

// Whatever bytes come in, none that a terminal acts on goes out.
TEST(PrintableText, NoByteValueGetsThroughAsAControlCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    SCOPED_TRACE(byte);
    const std::string printable = PrintableText(std::string(1, static_cast<char>(byte)) + "x");
    ASSERT_TRUE(IsUtf8(printable));
    for (char c : printable) {
      const auto value = static_cast<unsigned char>(c);
      EXPECT_TRUE(value >= 0x20 && value < 0x7F) << printable;
    }
  }
}

}  // namespace
