/*
 * Formats and parses MAC address text made of six two-digit hex pairs, and compares or strips such
 * texts without parsing them.
 */
#include "common/mac_text.h"

#include <cctype>
#include <cstdio>

std::string FormatMac(const uint8_t mac[6]) {
  // Holds 17 characters plus the terminator.
  char text[18];
  std::snprintf(text, sizeof text, "%02X:%02X:%02X:%02X:%02X:%02X", mac[0], mac[1], mac[2], mac[3],
                mac[4], mac[5]);
  return text;
}

namespace {

// Six pairs of hexadecimal digits joined by `separator`.
bool ParseMacWith(const std::string& text, char separator, uint8_t mac[6]) {
  if (text.size() != 17) return false;
  for (size_t i = 0; i < 6; ++i) {
    // Pair i starts at 3*i: its digits sit at offsets 0 and 1 and its separator at 2; the last
    // pair, at 15, has no separator.
    const size_t at = i * 3;
    if (!std::isxdigit(static_cast<unsigned char>(text[at])) ||
        !std::isxdigit(static_cast<unsigned char>(text[at + 1])) ||
        (i < 5 && text[at + 2] != separator)) {
      return false;
    }
  }
  for (size_t i = 0; i < 6; ++i)
    mac[i] = static_cast<uint8_t>(std::stoi(text.substr(i * 3, 2), nullptr, 16));
  return true;
}

}  // namespace

bool ParseMac(const std::string& text, uint8_t mac[6]) { return ParseMacWith(text, ':', mac); }

bool ParseMacEntry(const std::string& text, uint8_t mac[6]) {
  // Mixed separators such as "02:00-00:00:00:0A" fail both calls.
  return ParseMacWith(text, ':', mac) || ParseMacWith(text, '-', mac);
}

std::string MacDigitsOf(const std::string& macText) {
  std::string digits;
  for (char c : macText) {
    // Only ':' and '-' are dropped; any other character stays.
    if (c != ':' && c != '-') digits += c;
  }
  return digits;
}

bool SameMacText(const std::string& a, const std::string& b) {
  // Separators are compared as they are, so "02:00:00:00:00:0a" and "02-00-00-00-00-0A" count as
  // different.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}
