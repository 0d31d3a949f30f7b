#pragma once
// Content placement (29, 30, 35, 36, 38), attribute value advice (24, 26, 27, 31, 40, 44) and
// the programs the dispatcher carries itself (21, 24's attribute table, 25).
#include <cstdint>

class InterpreterW;
class StrStore;

namespace checks {

// 21: the current tag's attributes onto its outline node, once per node.
int64_t runProgram21(InterpreterW &interpreter);
// 24: the size attributes the current tag's name selects, each through checkLengthUnit.
int64_t runProgram24(InterpreterW &interpreter);
// One attribute of 24: a CSS length unit in a presentational size value.
void checkLengthUnit(InterpreterW &interpreter, const wchar_t *attributeName);
// 25: HTML 4.01 attributes of script and table that XHTML removed.
int64_t runProgram25(InterpreterW &interpreter);

int64_t runProgram26(InterpreterW &interpreter);
int64_t runProgram27(InterpreterW &interpreter);
int64_t runProgram31(InterpreterW &interpreter);
int64_t runProgram40(InterpreterW &interpreter);
int64_t runProgram44(InterpreterW &interpreter);
// Whether an id value is acceptable under the document's rules; reports what it finds.
bool checkIdValueSyntax(InterpreterW &interpreter, const StrStore &value, int64_t attributeIndex);

int64_t runProgram29(InterpreterW &interpreter);
int64_t runProgram30(InterpreterW &interpreter);
int64_t runProgram35(InterpreterW &interpreter);
int64_t runProgram36(InterpreterW &interpreter);
int64_t runProgram38(InterpreterW &interpreter);

// A leading integer of an attribute value: HTML white space, an optional sign, digits (what
// follows is ignored); the value saturates instead of overflowing. False without a digit.
bool readLeadingInteger(const wchar_t *text, int64_t &value);

}  // namespace checks
