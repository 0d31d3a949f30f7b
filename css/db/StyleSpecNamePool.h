#pragma once
// The process-wide pool of CSS specification names. The database's own standard titles are
// compiled in and never interned, so the pool holds only what a caller interns into it; the
// engine's teardown empties it once every handle is gone.
#include "text/StringPoolStore.h"

StringPoolStore &cssSpecNamePool();
// Empties the pool under its mutex: every name interned before is freed.
void releaseCssSpecNamePool();
