#include "app/startup/heap_warm_up.h"

#if defined(__GLIBC__)
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>

void WarmUpHeap(size_t bytes) {
  // Blocks below the mapping threshold come from the heap and go back to it when freed; the
  // heap's free top is given back to the system only beyond the trim threshold. Set, both
  // stay as they are for the rest of the process.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(2 * bytes));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * bytes));
  void* block = std::malloc(bytes);
  if (block == nullptr) return;
  // A write to each page faults it in; through a volatile pointer, so that the compiler keeps
  // writes to a block that is freed unread.
  volatile char* const bytesOfBlock = static_cast<char*>(block);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  for (size_t offset = 0; offset < bytes; offset += page) bytesOfBlock[offset] = 0;
  std::free(block);
}

#else

void WarmUpHeap(size_t) {}

#endif
