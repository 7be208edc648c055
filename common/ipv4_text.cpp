/*
 * Converts IPv4 addresses between dotted text and the network-order value, reading and writing the
 * four octets in memory order.
 */
#include "common/ipv4_text.h"

#include <cstdio>
#include <cstring>

std::string FormatIpv4(uint32_t address) {
  const auto* b = reinterpret_cast<const uint8_t*>(&address);
  char text[sizeof "255.255.255.255"];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", b[0], b[1], b[2], b[3]);
  return text;
}

bool ParseIpv4(const char* text, uint32_t* address) {
  uint8_t parts[4];
  const char* p = text;
  for (int i = 0; i < 4; ++i) {
    if (*p < '0' || *p > '9') return false;
    unsigned value = 0;
    int digits = 0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10 + static_cast<unsigned>(*p++ - '0');
      // Each part is capped at three digits and at 255: "010" reads as 10, while "0255" and "256"
      // fail.
      if (++digits > 3 || value > 255) return false;
    }
    parts[i] = static_cast<uint8_t>(value);
    // A dot must follow each of the first three parts; the fourth part must be followed by the end
    // of the text.
    if (i < 3 && *p++ != '.') return false;
  }
  if (*p != '\0') return false;
  std::memcpy(address, parts, 4);
  return true;
}
