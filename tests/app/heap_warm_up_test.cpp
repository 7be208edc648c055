// The heap's warm-up: once it has run, a block of the size the window's backing store takes
// comes from the touched pages, and writing all of it takes (almost) no page fault, where a
// fresh block of that size takes one fault a page.
#include "app/startup/heap_warm_up.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace {

long MinorPageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

TEST(HeapWarmUp, ABlockOfTheWindowsSizeTakesNoFreshPages) {
  WarmUpHeap(FIRST_PAINT_HEAP_BYTES);
  const size_t size = FIRST_PAINT_HEAP_BYTES / 2;
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const long before = MinorPageFaults();
  auto* block = static_cast<volatile char*>(std::malloc(size));
  ASSERT_NE(block, nullptr);
  for (size_t offset = 0; offset < size; offset += page) block[offset] = 1;
  const long faults = MinorPageFaults() - before;
  std::free(const_cast<char*>(block));
  EXPECT_LT(faults, 8) << "of " << size / page << " pages";
}

}  // namespace
