/*
 * Gives value functions a common way to report failures and to reach the messages, report and
 * variables behind a result. Work on the engine goes through engineCalls(), and a result with no
 * engine is passed over quietly. The store from resultVariables is what symbolValueAt searches.
 */
#include "api/ValueIdentifiers.h"

#include <limits>

#include "api/EngineLink.h"
#include "api/EngineState.h"
#include "api/InterfaceErrors.h"
#include "api/ResultClass.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

int32_t failValue(int32_t code, const wchar_t *function, int32_t reason)
{
    return static_cast<int32_t>(ZEQError(code, function, reason));
}

int32_t failValue(int32_t code, const wchar_t *function, const wchar_t *text)
{
    return static_cast<int32_t>(ZEQReportError(code, function, text));
}

const wchar_t *keepCopy(const StrStore &text)
{
    EngineState *state = EngineState::instance();
    return state ? state->keepString(text) : nullptr;
}

MessageClass *resultMessage(const ResultClass &result, int64_t number)
{
    // Numbers below 1 are refused before the cast, as 0 - 1 would turn into a huge unsigned index.
    if (!result.messages || number < 1)
        return nullptr;
    return result.messages->get(static_cast<uint64_t>(number - 1));
}

void completeReport(ResultClass &result)
{
    if (result.engine)
        engineCalls().writeReport(result.engine);
}

void completeStructureText(ResultClass &result)
{
    if (result.engine)
        engineCalls().writeStructureText(result.engine);
}

SymbolValueStore *resultVariables(const ResultClass &result)
{
    InterpreterW *interpreter = result.engine ? engineCalls().interpreter(result.engine) : nullptr;
    return interpreter ? &interpreter->getVariables() : nullptr;
}

VarStore *symbolValueAt(const SymbolValueStore &variables, int64_t symbolIndex)
{
    uint32_t bucket = 0;
    uint64_t position = 0;
    // The range is checked before narrowing: 4294967301 would otherwise be cut to 5 and address
    // another variable.
    if (symbolIndex < 0 || symbolIndex > std::numeric_limits<int32_t>::max() ||
        !SymbolValueStore::decodeHandle(static_cast<int32_t>(symbolIndex), bucket, position))
        return nullptr;
    const SymbolValueEntry *entry = variables.bucketEntry(bucket, position);
    // The caller gets a writable pointer to the entry's own value, not a copy, although the store
    // is passed as const.
    return entry ? const_cast<VarStore *>(&entry->value) : nullptr;
}

int32_t leadingDecimal(const wchar_t *text)
{
    int64_t value = 0;
    for (const wchar_t *p = text; p && *p >= L'0' && *p <= L'9'; ++p) {
        value = value * 10 + (*p - L'0');
        // Checking after each digit keeps the 64-bit value from overflowing. "12px" gives 12, "-5"
        // gives 0 and "2147483648" gives 2147483647.
        if (value > std::numeric_limits<int32_t>::max())
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}
