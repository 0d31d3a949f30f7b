#pragma once
// Start-up and teardown of the engine. Start-up and teardown are not guarded: a host calls them
// from one thread while no other interface call runs.

// The environment's locale for everything, then numbers in "C" so they always use a point.
void setDefaultLocale();

// Makes the engine state and the handle table once; always 1. Throws Exception "2012062100"
// when the engine state cannot be made.
int ZEQInitializeEngine();

// Starts the engine when it is not running; 0.
int ZEQEnsureEngine();

// Frees every handle and deletes the table and the engine state. Only the first call of the
// process tears down (it answers 0); later calls only count and answer 2, 3, ...
int ZEQShutdownEngine();
