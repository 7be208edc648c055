/*
 * Walks the text one UTF-8 character at a time, copying printable characters and writing each byte
 * of anything else as \xNN.
 */
#include "common/printable_text.h"

#include <cstdio>

#include "common/utf8.h"

std::string PrintableText(std::string_view text) {
  std::string printable;
  size_t position = 0;
  while (position < text.size()) {
    const size_t start = position;
    char32_t character = 0;
    if (ReadUtf8(text, &position, &character) && character >= 0x20 &&
        (character < 0x7F || character > 0x9F)) {
      // Doubling keeps a real "\x41" in the text apart from an escaped byte.
      if (character == '\\') printable += '\\';
      printable.append(text, start, position - start);
      continue;
    }
    for (size_t at = start; at < position; ++at) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", static_cast<unsigned char>(text[at]));
      printable += code;
    }
  }
  return printable;
}
