// The download header and replies of the tests, their filler drawn from a generator seeded
// with a fixed number, so that each test sends the same bytes every run.
#pragma once

#include "tcp/download_header.h"

inline DownloadReply SeededReply(uint8_t status, unsigned seed) {
  FillerGenerator random(seed);
  return BuildDownloadReply(status, &random);
}

inline DownloadHeader SeededHeader(const uint8_t* image, size_t length, unsigned seed) {
  FillerGenerator random(seed);
  return BuildDownloadHeader(image, length, &random);
}
