#pragma once
// Large document buffers are faulted in page by page; asking for huge pages before the first
// touch saves most of that work. Only an advice: nothing changes when the system refuses.
#include <cstddef>

void adviseHugePages(void *buffer, size_t bytes);
