// What writing a fresh heap block costs in page faults: for the tests of the heap touched
// while the window starts (Linux).
#pragma once

#include <sys/resource.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>

// The minor page faults that allocating `bytes`, writing a byte to each of its pages and
// freeing it take; -1 when the allocation fails.
inline long PageFaultsToWriteABlock(size_t bytes) {
  const auto minorFaults = [] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
  };
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const long before = minorFaults();
  auto* block = static_cast<volatile char*>(std::malloc(bytes));
  if (block == nullptr) return -1;
  for (size_t offset = 0; offset < bytes; offset += page) block[offset] = 1;
  const long faults = minorFaults() - before;
  std::free(const_cast<char*>(block));
  return faults;
}
