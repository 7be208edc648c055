// The heap's warm-up: while the window's user-interface thread would only wait for the font
// configuration, it touches the memory that the window's controls and its first paint take
// next. Memory fresh from the system costs a page fault at its first touch (about 2 µs each
// on a virtual machine), and the window's backing store alone is a megabyte, some 260 faults
// that would fall in its first paint. Where the C library keeps freed blocks in its heap for
// the allocations that follow (glibc, with the limits set here), the touched pages serve them
// without a fault; elsewhere it does nothing.
#pragma once

#include <cstddef>

// What the window's controls and first paint take: the backing store of a window of about
// 650 x 410 pixels (four bytes each) and its controls, with room for a larger screen scale.
inline constexpr size_t FIRST_PAINT_HEAP_BYTES = size_t{2} << 20;

// Touches `bytes` of the heap and leaves them to it, and from then on serves blocks of up to
// twice that size from the heap and keeps up to four times that size of freed memory there.
// Call it on the thread that allocates next (the heap is per thread); not thread-safe.
void WarmUpHeap(size_t bytes);
