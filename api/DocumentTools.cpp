#include "api/DocumentTools.h"

// No document tool exists yet: every tool job fails as one of an unknown type, and no output
// file is written, which the run reports as a failed write.

int32_t runDocumentTool(RunContext &) { return -3; }

int32_t writeToolOutput(RunContext &, int32_t) { return -2; }
