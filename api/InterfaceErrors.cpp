/*
 * Turns a failure into one line on the standard error and returns the code, so a caller can report
 * and leave in a single return statement. ZEQError looks up the text of a numbered reason and
 * passes it to ZEQReportError, which builds and writes the line.
 */
#include "api/InterfaceErrors.h"

#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"

int64_t ZEQError(int64_t code, const wchar_t *functionName, int32_t reason)
{
    const wchar_t *text;
    switch (reason) {
    case kReasonBadHandle: text = textRow(TextRow::interfaceErrorsBadHandle); break;
    case kReasonSetPointerFailed: text = textRow(TextRow::interfaceErrorsSetPointerFailed); break;
    case kReasonBadValueId: text = textRow(TextRow::interfaceErrorsBadValueIdentifierParameterPassed); break;
    case kReasonBadFlag: text = textRow(TextRow::interfaceErrorsBadFlagValueIdentifierParameter); break;
    case kReasonNullValuePointer: text = textRow(TextRow::interfaceErrorsValuePointerNullptr); break;
    case kReasonNoMemory: text = textRow(TextRow::interfaceErrorsCouldAllocateNeededMemory); break;
    // The caller's function name is replaced, but its code is still returned.
    default:
        functionName = L"ZEQError";
        text = textRow(TextRow::interfaceErrorsInternalErrorZeqerrorErrorGenerated);
        break;
    }
    return ZEQReportError(code, functionName, text);
}

int64_t ZEQReportError(int64_t code, const wchar_t *functionName, const wchar_t *text)
{
    // Building the line stands inside the try as well as writing it, because growing the text can
    // run out of memory.
    try {
        StrStore line(textRow(TextRow::interfaceErrorsErrorIn));
        // Null name and text are both tolerated; a null name leaves nothing before the "(): ".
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
