#pragma once
// The allocator's bytes in use, for the tests that weigh what a structure costs; a sanitized
// build keeps its own books, so those tests skip there.
#include <malloc.h>

inline double heapBytesInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}
