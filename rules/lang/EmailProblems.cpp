/*
 * Collects e-mail check problems in one rule value as a comma-separated list: a result code is
 * turned into its text, which is then appended after the quoted address.
 */
#include "rules/lang/EmailProblems.h"

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "rules/lang/VarStore.h"
#include "vocab/EmailAddress.h"

void describeEmailCheckResult(VarStore &details, const StrStore &address, int32_t code, int32_t *isError)
{
    try {
        const wchar_t *text = getEmailCheckResultText(code);
        if (text != nullptr)
            appendEmailProblem(details, address, text);
        // Written after the append, so the caller's value stays as it was when that throws.
        if (isError != nullptr)
            *isError = text == nullptr || isEmailCheckResultError(code) ? 1 : 0;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::describeEmailCheckResultFault, e);
    }
}

void appendEmailProblem(VarStore &details, const StrStore &address, const wchar_t *text)
{
    try {
        details.makeString();
        // Tested before the opening quote is added, so the first entry gets no separator.
        if (details.isNotEmpty())
            details.appendWcs(L", ");
        details.appendWcs(L"\"");
        details.appendStrStore(address);
        details.appendWcs(L"\" ");
        details.appendWcs(text);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::appendEmailProblemFault, e);
    }
}
