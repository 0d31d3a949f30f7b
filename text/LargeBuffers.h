#pragma once
// Large document buffers are faulted in page by page; asking for huge pages before the first
// touch saves most of that work. Only an advice: nothing changes when the system refuses.
#include <cstddef>

void adviseHugePages(void *buffer, size_t bytes);
// Maps in at once the pages of a large buffer about to be written whole: one call costs far
// less than a fault per page. Also only an advice.
void populateForWrite(void *buffer, size_t bytes);
// Grows the process heap once by a stretch that later small allocations fill, and asks for huge
// pages over it: a stretch of megabytes then costs a few large page faults where it cost
// thousands of small ones, which on some machines took half of a short run's time. Meanwhile
// blocks up to mappedBlock bytes come from the heap too, instead of a mapping of their own each.
// It leaves the heap as it is where the allocator or the system does not allow it, or when a
// stretch is already reserved. Returns whether the allocator's settings changed:
// endHugePageHeap gives them back.
// afterHeader keeps every huge page of the stretch whole: fewer faults, but each page touched is
// resident whole. onBoundary leaves the first one in small pages: start-up, whose first
// allocations are spread thin, peaked 2.4 MB lower so at the same fault count.
enum class HugePageStart { onBoundary, afterHeader };
bool reserveHugePageHeap(size_t stretch, size_t mappedBlock, HugePageStart first);
// Ends the huge pages of the heap at the end of the one in use, and gives the allocator back its
// own settings: what comes after is counted in small pages, so a small document costs what it
// uses and not a whole large page.
void endHugePageHeap();
