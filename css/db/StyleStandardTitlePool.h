#pragma once
// The process-wide pool of the titles of CSS standards that callers intern. The database's own
// titles are compiled in and never interned, so the pool holds only what a caller puts into it;
// the engine's teardown empties it once every handle is gone.
#include "text/StringPoolStore.h"

StringPoolStore &cssStandardTitlePool();
// Empties the pool under its mutex: every name interned before is freed.
void releaseCssSpecNamePool();
