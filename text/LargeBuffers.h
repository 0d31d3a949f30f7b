#pragma once
// Large document buffers are faulted in page by page; asking for huge pages before the first
// touch saves most of that work. Only an advice: nothing changes when the system refuses.
#include <cstddef>

void adviseHugePages(void *buffer, size_t bytes);
// Maps in at once the pages of a large buffer about to be written whole: one call costs far
// less than a fault per page. Also only an advice.
void populateForWrite(void *buffer, size_t bytes);
// Grows the process heap once by a stretch that later small allocations fill, and asks for huge
// pages over it: start-up then touches a few large pages where it faulted in thousands of small
// ones, which on some machines took half of a short run's time. For a program's start, before
// its first job; it leaves the heap as it is where the allocator or the system does not allow it.
void reserveHugePageHeap();
// Ends the huge pages of the heap at the end of the one in use, and gives the allocator back its
// own settings: what the jobs add is counted in small pages, so a small document costs what it
// uses and not a whole large page.
void endHugePageHeap();
