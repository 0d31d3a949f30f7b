/*
 * Builds a check message out of a row's keyed parts and issues it: the caller adds parts to its
 * own text with appendCheckPart, then reportCheckText sends the finished text under the same row's
 * id and type, while partWord prepares configured texts that serve as arguments.
 */
#include "engine/tags/CheckRowParts.h"

#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

void appendCheckPart(StrStore &out, CheckMessage message, const wchar_t *key, const MessageTable::Args &args,
                     bool asWord)
{
    const wchar_t *templateText = MessageTable::check(message).text(key);
    if (asWord)
        MessageTable::composeWord(out, templateText, args);
    else
        MessageTable::compose(out, templateText, args);
}

int32_t reportCheckText(InterpreterW &interpreter, CheckMessage message, const StrStore &text, const LocStore *place)
{
    // By the row's type: 1 error, 2 warning, 3 comment, 4 message.
    static const int32_t kinds[] = {InterpreterW::msgError, InterpreterW::msgError, InterpreterW::msgWarning,
                                    InterpreterW::msgComment, InterpreterW::msgMessage};
    const MessageTable::Row &row = MessageTable::check(message);
    // A type outside 1 to 4 counts as an error, so kinds[0] is never read.
    const int32_t kind = row.type >= 1 && row.type <= 4 ? kinds[row.type] : InterpreterW::msgError;
    return addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), row.msgId, kind, row.category, text, place);
}

std::wstring partWord(const wchar_t *text)
{
    std::wstring word(text != nullptr ? text : L"");
    if (!word.empty() && word.front() == L' ')
        word.erase(0, 1);
    // Tested for empty again: a text of one space has just lost it.
    if (!word.empty() && word.back() == L' ')
        word.pop_back();
    return word;
}
