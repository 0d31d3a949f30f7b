#include "api/InterfaceErrors.h"

#include "core/StrStore.h"
#include "core/Utf8.h"

int64_t ZEQError(int64_t code, const wchar_t *functionName, int32_t reason)
{
    const wchar_t *text;
    switch (reason) {
    case kReasonBadHandle: text = L"bad handle"; break;
    case kReasonSetPointerFailed: text = L"setPointer() failed"; break;
    case kReasonBadValueId: text = L"bad value identifier parameter passed to function"; break;
    case kReasonBadFlag: text = L"bad flag for value identifier parameter passed to function"; break;
    case kReasonNullValuePointer: text = L"value pointer is nullptr"; break;
    case kReasonNoMemory: text = L"could not allocate needed memory"; break;
    default:
        functionName = L"ZEQError";
        text = L"internal error in ZEQError(); an error generated another error";
        break;
    }
    return ZEQReportError(code, functionName, text);
}

int64_t ZEQReportError(int64_t code, const wchar_t *functionName, const wchar_t *text)
{
    try {
        StrStore line(L"Error in ");
        line.append(functionName ? functionName : L"");
        line.append(L"(): ");
        line.append(text ? text : L"");
        writeLineToStderr(line.getString());
    } catch (...) {
        // Reporting must never turn an error code into an exception for the caller.
    }
    return code;
}

int64_t ZEQReportError(int64_t code, const wchar_t *functionName, const StrStore &text)
{
    return ZEQReportError(code, functionName, text.getString());
}
