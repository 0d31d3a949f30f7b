#pragma once
// How engine-interface functions report failure: one line "Error in <function>(): <reason>" on
// the standard error, and the negative code handed back unchanged.
#include <cstdint>

class StrStore;

enum InterfaceErrorReason : int32_t {
    kReasonBadHandle = 1,
    kReasonSetPointerFailed = 2,
    kReasonBadValueId = 3,
    kReasonBadFlag = 4,
    kReasonNullValuePointer = 5,
    kReasonNoMemory = 6,
};

// Writes the text of a reason above for the named function and returns code. An unknown
// reason is itself an internal error, reported under the name "ZEQError".
int64_t ZEQError(int64_t code, const wchar_t *functionName, int32_t reason);

// Writes "Error in " + functionName + "(): " + text as UTF-8 to the standard error; write
// failures are ignored. Returns code.
int64_t ZEQReportError(int64_t code, const wchar_t *functionName, const wchar_t *text);
int64_t ZEQReportError(int64_t code, const wchar_t *functionName, const StrStore &text);
