#pragma once
// What the job-level programs, the flag sets, the numbered texts and the advice texts of this
// folder share among themselves.
#include <cstdint>

#include "rules/interp/NumberedValueLink.h"

class CfgStore;
class InterpreterW;
class StrStore;

// FlagBuiltins.cpp
int64_t jobSetFlag(InterpreterW &in, int64_t set, int64_t flag, int64_t on);
// The program flag of the run's configuration, or of the configuration whose load program runs.
bool isProgramFlagOn(InterpreterW &in, int64_t number);
int64_t setFlagExCore(InterpreterW &in, int64_t type, int64_t kind, int64_t index, int64_t on);
// The definitions database: the configuration's own in its load program, else the engine's.
CfgStore *definitionsOf(InterpreterW &in);
void installFlagCalls(NumberedValueCalls &calls);

// ValueStrings.cpp
void installValueStringCalls(NumberedValueCalls &calls);
void setValueStringExCore(InterpreterW &in, int64_t type, int64_t a, int64_t b, const StrStore &text);
// Whether more-information texts are shown (outputflags 0x200); off without an engine.
bool showsMoreInfo(InterpreterW &in);

// The job's flag word 2000 has bit 0x40000000 (sounds and check program 64); false without
// an engine (checks/builtins/FlagBuiltins.cpp).
bool testOption2000Bit30(const InterpreterW &interpreter);
