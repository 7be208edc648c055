// The heap's warm-up: once it has run, a block of the size the window's backing store takes
// comes from the touched pages, and writing all of it takes (almost) no page fault, where a
// fresh block of that size takes one fault a page.
#include "app/startup/heap_warm_up.h"

#include <gtest/gtest.h>

#include "tests/app/page_faults.h"

namespace {

TEST(HeapWarmUp, ABlockOfTheWindowsSizeTakesNoFreshPages) {
  WarmUpHeap(FIRST_PAINT_HEAP_BYTES);
  const long faults = PageFaultsToWriteABlock(FIRST_PAINT_HEAP_BYTES / 2);
  ASSERT_GE(faults, 0);
  EXPECT_LT(faults, 8) << "a fresh block takes one a page";
}

}  // namespace
