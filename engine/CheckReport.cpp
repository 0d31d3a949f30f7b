#include "engine/CheckReport.h"

#include <cwchar>

#include "core/Exception.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

bool startsWith(const wchar_t *text, const wchar_t *prefix)
{
    return std::wcsncmp(text, prefix, std::wcslen(prefix)) == 0;
}

int32_t kindOf(int32_t type)
{
    switch (type) {
    case 2: return InterpreterW::msgWarning;
    case 3: return InterpreterW::msgComment;
    case 4: return InterpreterW::msgMessage;
    default: return InterpreterW::msgError;
    }
}

// Whether the row's text under key goes into a wording of these parts: the plain texts always,
// the named ones, and the link texts as links says.
bool isTextWanted(const wchar_t *key, CheckParts parts, bool links)
{
    bool named = false;
    for (const wchar_t *part : parts)
        named = named || std::wcscmp(part, key) == 0;
    if (std::wcscmp(key, L"links") == 0)
        return links;
    if (startsWith(key, L"links-"))
        return links && named;
    return named || std::wcscmp(key, L"text") == 0 || startsWith(key, L"text-");
}

}  // namespace

StrStore composeCheckMessage(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
{
    const MessageTable::Row &row = MessageTable::check(message);
    for (const wchar_t *part : parts)
        if (row.findText(part) == nullptr)
            throw Exception(MessageTable::sentence(L"internal-check-part-missing"));
    MessageTable::Args values;
    values.text1 = args.text1;
    values.text2 = args.text2;
    values.text3 = args.text3;
    values.int1 = args.int1;
    StrStore text;
    for (uint32_t i = 0; i < row.textCount; i++)
        if (isTextWanted(row.texts[i].key, parts, links))
            MessageTable::compose(text, row.texts[i].text, values);
    return text;
}

bool checkWordingTakesArguments(CheckMessage message, CheckParts parts, bool links)
{
    const MessageTable::Row &row = MessageTable::check(message);
    for (uint32_t i = 0; i < row.textCount; i++)
        if (isTextWanted(row.texts[i].key, parts, links) && row.texts[i].text != nullptr &&
            std::wcschr(row.texts[i].text, MessageTable::placeholderMark) != nullptr)
            return true;
    return false;
}

int32_t report(InterpreterW &interpreter, CheckMessage message, const LocStore *place, const CheckArgs &args,
               CheckParts parts)
{
    return reportWithId(interpreter, message, -1, place, args, parts);
}

int32_t reportWithId(InterpreterW &interpreter, CheckMessage message, int32_t chosenId, const LocStore *place,
                     const CheckArgs &args, CheckParts parts)
{
    const MessageTable::Row &row = MessageTable::check(message);
    const ValEngine *engine = interpreter.getEngine();
    const StrStore text = composeCheckMessage(message, args, parts, engine != nullptr && engine->showMoreInfoLinks());
    int32_t id = chosenId;
    if (id == -1) {
        id = row.msgId;
        if (row.has(MessageTable::markIdSwitch))
            id = ValEngine::msgLimitOrAll(id);
    }
    return interpreter.addMessage(static_cast<uint32_t>(row.flagsWord), id, kindOf(row.type), row.category, text,
                                  place);
}
