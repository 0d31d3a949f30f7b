#pragma once
// The job-level programs of the check-program dispatcher (JobPrograms.cpp).
#include "rules/interp/InterpreterW.h"

// 128 applies the job's validation mode, 160 adds the closing summary, 256 and 258 install
// the built-in DOCTYPE, XML-declaration, comment and raw-content programs and the
// recognised DOCTYPEs (258 keeps a comment program in place), 257 the program-flag
// descriptions; 150 does nothing.
void runProgram128(InterpreterW &interpreter);
inline void runProgram150(InterpreterW &) {}
void runProgram160(InterpreterW &interpreter);
void runProgram256(InterpreterW &interpreter, int32_t number);
void runProgram257(InterpreterW &interpreter);
// Marks the attribute-value entry of the id obsolete and gives it the obsolete-value
// program when its name is the word; otherwise clears both.
void installObsoleteAlignProgram(CfgStore *definitions, int32_t valueId, const wchar_t *word);
