#pragma once
// Large document buffers are faulted in page by page; asking for huge pages before the first
// touch saves most of that work. Only an advice: nothing changes when the system refuses.
#include <cstddef>

void adviseHugePages(void *buffer, size_t bytes);
// Maps in at once the pages of a large buffer about to be written whole: one call costs far
// less than a fault per page. Also only an advice.
void populateForWrite(void *buffer, size_t bytes);
