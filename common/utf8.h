// UTF-8 text read one character at a time, as the JSON writer and the CLI's table need it:
// each well-formed character with its code point, each ill-formed part found as Unicode's
// "maximal subpart" (so that a reader can put one U+FFFD in its place), and the columns a
// terminal gives a character and a text; and UTF-16 text with its byte order mark (what Windows
// PowerShell 5.1 writes with ">") turned into UTF-8. Pure; thread-safe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr char32_t UTF8_REPLACEMENT = 0xFFFD;

// Reads the character that starts at *position (< text.size()): true with its code point in
// *character when the bytes there form a well-formed UTF-8 character (no overlong form, no
// surrogate, nothing above U+10FFFF); false for an ill-formed part. *position moves past
// the character, or past the ill-formed part's maximal subpart (at least one byte).
[[nodiscard]] bool ReadUtf8(std::string_view text, size_t* position, char32_t* character);

// Whether every character of the text is well-formed UTF-8 (ReadUtf8's sense).
[[nodiscard]] bool IsUtf8(std::string_view text);

// Appends the UTF-8 bytes of a code point (at most U+10FFFF, no surrogate; anything else
// appends U+FFFD).
void AppendUtf8(char32_t character, std::string* out);

// Whether the bytes begin with a UTF-16 byte order mark: FF FE (little-endian) or FE FF
// (big-endian).
[[nodiscard]] bool HasUtf16Bom(std::string_view bytes);

// Decodes UTF-16 that begins with its byte order mark (HasUtf16Bom) into UTF-8, without the
// mark. False, with *fault set to the offset of the first bad byte, when the bytes have no
// mark, end within a code unit, or hold a surrogate that is not one of a pair; *utf8 then
// holds what was decoded before it.
[[nodiscard]] bool Utf16WithBomToUtf8(std::string_view bytes, std::string* utf8, size_t* fault);

// The columns a terminal gives the character: 2 for East Asian wide and full-width
// characters (Hangul syllables, CJK ideographs, kana, full-width forms), 0 for combining
// marks, 1 for the rest.
int CharacterColumns(char32_t character);

// The columns a terminal gives the text: the sum of its characters' CharacterColumns, one
// for each ill-formed part (ReadUtf8's sense).
size_t TextColumns(std::string_view text);
