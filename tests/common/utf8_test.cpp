// UTF-8 read a character at a time: well-formed characters, ill-formed parts, columns.
#include "common/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The code points ReadUtf8 gives for the text, U+FFFD for each ill-formed part.
std::u32string Decoded(const std::string& text) {
  // ReadUtf8 must move position forward on every call, well-formed or not; the check reports any
  // call that does not. A false return is recorded as UTF8_REPLACEMENT, whatever character was
  // left holding.
  std::u32string characters;
  size_t position = 0;
  while (position < text.size()) {
    const size_t before = position;
    char32_t character = 0;
    characters += ReadUtf8(text, &position, &character) ? character : UTF8_REPLACEMENT;
    EXPECT_GT(position, before);
  }
  return characters;
}

// In the standard's example F1 80 80 is one maximal part, since E1 cannot continue it; E1 80 is
// cut short by C2, C2 by b, and 80 and BF after c are each stray, giving three, one and two
// U+FFFD. A lead whose next byte is out of its range stands alone: E0 80 AF is three parts because
// E0 needs A0..BF next, ED A0 80 three because ED needs 80..9F, F4 90 80 80 four.
TEST(ReadUtf8, ReadsEachCharacterAndEachMaximalIllFormedPart) {
  const struct {
    const char* name;
    std::string text;
    std::u32string characters;
  } rows[] = {
      {"ASCII and NUL", std::string("a\0~", 3), std::u32string(U"a\0~", 3)},
      {"Korean", "이더넷", U"이더넷"},
      {"every length", "\x7F\xC2\x80\xEF\xBF\xBF\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF",
       U"\x7F\x80\xFFFF\x1F600\x10FFFF"},
      // The Unicode Standard, chapter 3, "U+FFFD Substitution of Maximal Subparts": the
      // example 61 F1 80 80 E1 80 C2 62 80 63 80 BF 64.
      {"the standard's example",
       "a\xF1\x80\x80\xE1\x80\xC2"
       "b\x80"
       "c\x80\xBF"
       "d",
       U"a\xFFFD\xFFFD\xFFFD"
       "b\xFFFD"
       "c\xFFFD\xFFFD"
       "d"},
      {"overlong forms", "\xC0\xAF\xE0\x80\xAF", U"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"a surrogate", "\xED\xA0\x80", U"\xFFFD\xFFFD\xFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80\xF5\x80", U"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
      {"cut short at the end", "x\xE1\x9D", U"x\xFFFD"},
      {"stray continuation bytes", "\x80\xBF", U"\xFFFD\xFFFD"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.characters, Decoded(row.text));
  }
}

// The empty string counts as UTF-8, and one ill-formed part fails the check whether it is the
// whole text, its start or its cut-off end.
TEST(IsUtf8, OneIllFormedPartAnywhereMakesTheTextNotUtf8) {
  EXPECT_TRUE(IsUtf8(""));
  EXPECT_TRUE(IsUtf8("lan0 \xEB\x84\xA4\xED\x8A\xB8\xEC\x9B\x8C\xED\x81\xAC"));  // 네트워크
  EXPECT_FALSE(IsUtf8("\xC0\x80"));                                              // overlong
  EXPECT_FALSE(IsUtf8("abc\xED\x9F"));        // cut short at the end
  EXPECT_FALSE(IsUtf8("\xFF and the rest"));  // at the start
}

// Covers all 1,112,064 scalar values, every code point up to U+10FFFF less the 2048 surrogates;
// ASSERT stops at the first failure instead of reporting thousands. position equal to the size
// shows the bytes hold exactly one character.
TEST(AppendUtf8, EveryScalarValueReadsBackWhole) {
  for (char32_t character = 0; character <= 0x10FFFF; ++character) {
    if (character >= 0xD800 && character <= 0xDFFF) continue;
    std::string text;
    AppendUtf8(character, &text);
    size_t position = 0;
    char32_t read = 0;
    ASSERT_TRUE(ReadUtf8(text, &position, &read)) << std::hex << character;
    ASSERT_EQ(character, read);
    ASSERT_EQ(text.size(), position);
  }
  // A surrogate has no UTF-8 form, and AppendUtf8 writes the replacement character EF BF BD for
  // it.
  std::string surrogate;
  AppendUtf8(0xD800, &surrogate);
  EXPECT_EQ("\xEF\xBF\xBD", surrogate);
}

TEST(Utf16WithBomToUtf8, DecodesBothByteOrdersAndRefusesBrokenUnits) {
  const struct {
    const char* name;
    std::string bytes;
    bool decoded;
    std::string utf8;  // what was decoded (before the fault)
    size_t fault;
  } rows[] = {
      {"little-endian ASCII",
       std::string("\xFF\xFE"
                   "a\0,\0",
                   6),
       true, "a,", 0},
      {"big-endian ASCII",
       std::string("\xFE\xFF"
                   "\0a\0,",
                   6),
       true, "a,", 0},
      {"the mark alone", "\xFF\xFE", true, "", 0},
      // U+D55C (Hangul HAN), U+00E9, and U+1F5A8 (a printer) as the pair D83D DDA8.
      {"Korean, Latin-1 and a pair", std::string("\xFF\xFE\x5C\xD5\xE9\x00\x3D\xD8\xA8\xDD", 10),
       true, "\xED\x95\x9C\xC3\xA9\xF0\x9F\x96\xA8", 0},
      {"no mark", "a\0", false, "", 0},
      {"a UTF-8 mark",
       "\xEF\xBB\xBF"
       "a",
       false, "", 0},
      {"ends within a unit",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       false, "a", 4},
      {"a lone trailing surrogate",
       std::string("\xFF\xFE"
                   "a\0\x00\xDC",
                   6),
       false, "a", 4},
      {"a leading surrogate without its pair",
       std::string("\xFF\xFE\x3D\xD8"
                   "a\0",
                   6),
       false, "", 2},
      {"a leading surrogate at the end", std::string("\xFE\xFF\xD8\x3D", 4), false, "", 2},
  };
  // utf8 and fault start with other values so each row shows both are written on every outcome: a
  // refusal keeps what was decoded before the fault, and success leaves fault 0. fault is a byte
  // offset that counts the two-byte mark, so one 'a' before a broken unit puts it at 4. The pair
  // D83D DDA8 combines as ((0x3D << 10) | 0x1A8) + 0x10000 = 0x1F5A8.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::string utf8 = "left over";
    size_t fault = 99;
    EXPECT_EQ(row.decoded, Utf16WithBomToUtf8(row.bytes, &utf8, &fault));
    EXPECT_EQ(row.utf8, utf8);
    EXPECT_EQ(row.fault, fault);
  }
}

TEST(CharacterColumns, WideEastAsianCharactersTakeTwo) {
  const struct {
    char32_t character;
    int columns;
  } rows[] = {{U'a', 1},   {U'é', 1},  {U'이', 2},
              {U'中', 2},  {U'ア', 2}, {0xFF21, 2},  // full-width A
              {0x0301, 0},                           // combining acute accent
              {0xFFFD, 1}};
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<unsigned>(row.character));
    EXPECT_EQ(row.columns, CharacterColumns(row.character));
  }
}

// The Korean row is three wide characters at two columns each plus a space and a digit, 8; the
// combining accent adds nothing to e; in the last row FF and the cut-short C3 count one column
// each beside a, 3.
TEST(TextColumns, AddsEachCharactersColumnsAndOneForEachIllFormedPart) {
  const struct {
    const char* name;
    std::string text;
    size_t columns;
  } rows[] = {{"empty", "", 0},
              {"ASCII", "lan0", 4},
              {"Korean and a space", "이더넷 2", 8},
              {"a combining accent", "e\xCC\x81", 1},
              {"ill-formed parts", "a\xFF\xC3", 3}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.columns, TextColumns(row.text));
  }
}

}  // namespace
