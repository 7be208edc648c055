/*
 * Decodes, checks and encodes UTF-8, turns UTF-16 text that starts with a byte order mark into
 * UTF-8, and counts the terminal columns a text takes. ReadUtf8 is the one decoder: IsUtf8 and
 * TextColumns step through a text by calling it until the position reaches the end.
 * Utf16WithBomToUtf8 joins surrogate pairs and writes each character through AppendUtf8.
 */
#include "common/utf8.h"

#include <cstdint>

namespace {

// The well-formed sequences (Unicode, table 3-7): the lead byte gives the length and the
// range of the second byte; every later byte is 80..BF.
struct LeadByte {
  uint8_t first, last;  // lead bytes
  int length;           // bytes in the sequence
  uint8_t low, high;    // range of the second byte
};
constexpr LeadByte LEAD_BYTES[] = {
    {0xC2, 0xDF, 2, 0x80, 0xBF}, {0xE0, 0xE0, 3, 0xA0, 0xBF}, {0xE1, 0xEC, 3, 0x80, 0xBF},
    {0xED, 0xED, 3, 0x80, 0x9F}, {0xEE, 0xEF, 3, 0x80, 0xBF}, {0xF0, 0xF0, 4, 0x90, 0xBF},
    {0xF1, 0xF3, 4, 0x80, 0xBF}, {0xF4, 0xF4, 4, 0x80, 0x8F},
};

struct Range {
  char32_t first, last;
};
// East Asian wide and full-width characters.
constexpr Range WIDE[] = {
    {0x1100, 0x115F},   {0x2E80, 0x303E},   {0x3041, 0x33FF},   {0x3400, 0x4DBF},
    {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},   {0xAC00, 0xD7A3},
    {0xF900, 0xFAFF},   {0xFE30, 0xFE4F},   {0xFF00, 0xFF60},   {0xFFE0, 0xFFE6},
    {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF}, {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
};
// Combining marks and the Hangul vowels and final consonants that join a syllable.
constexpr Range ZERO_WIDTH[] = {
    {0x0300, 0x036F}, {0x1160, 0x11FF}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200F}, {0x20D0, 0x20FF}, {0xD7B0, 0xD7FF}, {0xFE20, 0xFE2F},
};

// A linear scan over all the ranges, so their order in a table does not matter.
template <size_t N>
bool InRanges(const Range (&ranges)[N], char32_t character) {
  for (const Range& range : ranges) {
    if (character >= range.first && character <= range.last) return true;
  }
  return false;
}

}  // namespace

bool ReadUtf8(std::string_view text, size_t* position, char32_t* character) {
  // Reads text[*position] unchecked, so the caller must keep *position below text.size(), as the
  // loops in IsUtf8 and TextColumns do.
  const auto byte = [&](size_t at) { return static_cast<uint8_t>(text[at]); };
  const size_t start = *position;
  const uint8_t lead = byte(start);
  *position = start + 1;
  if (lead < 0x80) {
    *character = lead;
    return true;
  }
  // On failure *position has moved past the lead and every byte accepted so far, but not past the
  // byte that broke the sequence, so a caller's loop always advances and rereads that byte as a
  // new lead.
  const LeadByte* form = nullptr;
  // The rows cover disjoint lead ranges, so at most one matches and running on without a break is
  // harmless.
  for (const LeadByte& candidate : LEAD_BYTES) {
    if (lead >= candidate.first && lead <= candidate.last) form = &candidate;
  }
  if (form == nullptr) return false;  // a continuation byte, C0, C1 or F5..FF
  // The mask keeps the lead's payload bits: for length 2 it is 0xFF >> 3 = 0x1F, so lead 0xC3
  // gives 3, and with second byte 0xA9 the value becomes (3 << 6) | 0x29 = 0xE9.
  char32_t value = lead & (0xFF >> (form->length + 1));
  for (int i = 1; i < form->length; ++i) {
    const size_t at = start + static_cast<size_t>(i);
    if (at >= text.size()) return false;
    const uint8_t next = byte(at);
    // Only the second byte has its own range; that narrower range is what turns away overlong
    // forms, surrogates and values above 0x10FFFF.
    const uint8_t low = i == 1 ? form->low : 0x80;
    const uint8_t high = i == 1 ? form->high : 0xBF;
    if (next < low || next > high) return false;  // the subpart ends before this byte
    value = (value << 6) | (next & 0x3F);
    *position = at + 1;
  }
  *character = value;
  return true;
}

bool IsUtf8(std::string_view text) {
  size_t position = 0;
  char32_t character = 0;
  while (position < text.size()) {
    if (!ReadUtf8(text, &position, &character)) return false;
  }
  return true;
}

bool HasUtf16Bom(std::string_view bytes) {
  return bytes.size() >= 2 &&
         ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// On failure *fault holds the offset of the unit that failed, and *utf8 keeps what was converted
// before it; with no BOM, both stay cleared.
bool Utf16WithBomToUtf8(std::string_view bytes, std::string* utf8, size_t* fault) {
  utf8->clear();
  *fault = 0;
  if (!HasUtf16Bom(bytes)) return false;
  const bool little = bytes[0] == '\xFF';
  // The code unit at `at`, which must be < bytes.size() - 1.
  const auto unit = [&](size_t at) -> char32_t {
    const auto first = static_cast<unsigned char>(bytes[at]);
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    return little ? char32_t(first | (second << 8)) : char32_t((first << 8) | second);
  };
  size_t at = 2;
  while (at < bytes.size()) {
    *fault = at;
    if (bytes.size() - at < 2) return false;
    const char32_t lead = unit(at);
    // A trail surrogate with no lead before it fails.
    if (lead >= 0xDC00 && lead <= 0xDFFF) return false;
    if (lead < 0xD800 || lead > 0xDBFF) {
      AppendUtf8(lead, utf8);
      at += 2;
      continue;
    }
    if (bytes.size() - at < 4) return false;
    const char32_t trail = unit(at + 2);
    if (trail < 0xDC00 || trail > 0xDFFF) return false;
    // For example, lead 0xD83D and trail 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    AppendUtf8(0x10000 + ((lead - 0xD800) << 10) + (trail - 0xDC00), utf8);
    at += 4;
  }
  *fault = 0;
  return true;
}

void AppendUtf8(char32_t character, std::string* out) {
  // Values beyond the Unicode range and lone surrogates cannot be encoded, so they become
  // UTF8_REPLACEMENT.
  if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
    character = UTF8_REPLACEMENT;
  if (character < 0x80) {
    *out += static_cast<char>(character);
  } else if (character < 0x800) {
    *out += static_cast<char>(0xC0 | (character >> 6));
    *out += static_cast<char>(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    *out += static_cast<char>(0xE0 | (character >> 12));
    *out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (character & 0x3F));
  } else {
    *out += static_cast<char>(0xF0 | (character >> 18));
    *out += static_cast<char>(0x80 | ((character >> 12) & 0x3F));
    *out += static_cast<char>(0x80 | ((character >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (character & 0x3F));
  }
}

int CharacterColumns(char32_t character) {
  if (InRanges(ZERO_WIDTH, character)) return 0;
  return InRanges(WIDE, character) ? 2 : 1;
}

size_t TextColumns(std::string_view text) {
  size_t columns = 0;
  size_t position = 0;
  while (position < text.size()) {
    char32_t character = 0;
    // A byte that does not start a well-formed sequence counts as one column.
    columns += ReadUtf8(text, &position, &character)
                   ? static_cast<size_t>(CharacterColumns(character))
                   : 1;
  }
  return columns;
}
