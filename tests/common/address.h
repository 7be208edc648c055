// Test support: a dotted IPv4 address as the number the core works with (network order,
// as ParseIpv4 gives it); a text that does not parse fails the calling test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "common/ipv4_text.h"

inline uint32_t Address(const char* text) {
  uint32_t address = 0;
  EXPECT_TRUE(ParseIpv4(text, &address)) << text;
  return address;
}
