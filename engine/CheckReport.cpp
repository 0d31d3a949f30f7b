#include "engine/CheckReport.h"

#include <cwchar>

#include "api/MsgStore.h"
#include "core/Exception.h"
#include "core/KeptText.h"
#include "engine/EngineMessages.h"
#include "engine/MessageFunnel.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

// The keys of a row are short words; these compare one against a literal without measuring
// either first.
template <size_t N>
bool keyBegins(const wchar_t *key, const wchar_t (&prefix)[N])
{
    for (size_t i = 0; i + 1 < N; i++)
        if (key[i] != prefix[i])
            return false;
    return true;
}

// The parts the key names: a bit for each of the first 31, the top bit for any later one.
uint32_t namingParts(const wchar_t *key, CheckParts parts)
{
    uint32_t found = 0;
    uint32_t index = 0;
    for (const wchar_t *part : parts) {
        if (part[0] == key[0] && std::wcscmp(part, key) == 0)
            found |= index < 31 ? uint32_t{1} << index : uint32_t{1} << 31;
        index++;
    }
    return found;
}

// Whether the row's text under key goes into a wording of these parts: the plain texts always,
// the named ones, and the link texts as links says.
bool isTextWanted(const wchar_t *key, bool named, bool links)
{
    if (keyBegins(key, L"links")) {
        if (key[5] == 0)
            return links;
        if (key[5] == L'-')
            return links && named;
    }
    return named || (keyBegins(key, L"text") && (key[4] == 0 || key[4] == L'-'));
}

// The wording into text, which is empty.
void composeInto(StrStore &text, CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
{
    const MessageTable::Row &row = MessageTable::check(message);
    // Every part must be a text of the row: the walk below marks the first 31 it meets; more are
    // looked up one by one.
    const size_t partCount = parts.size();
    if (partCount > 31)
        for (const wchar_t *part : parts)
            if (row.findText(part) == nullptr)
                throw Exception(MessageTable::sentence(L"internal-check-part-missing"));
    MessageTable::Args values;
    values.text1 = args.text1;
    values.text2 = args.text2;
    values.text3 = args.text3;
    values.int1 = args.int1;
    uint32_t seen = 0;
    for (uint32_t i = 0; i < row.textCount; i++) {
        const MessageTable::Text &entry = row.textAt(i);
        const uint32_t named = namingParts(entry.key(), parts);
        seen |= named;
        if (isTextWanted(entry.key(), named != 0, links))
            MessageTable::compose(text, entry.text(), values);
    }
    const uint32_t all = (uint32_t{1} << (partCount > 31 ? 0 : partCount)) - 1;
    if ((seen & all) != all)
        throw Exception(MessageTable::sentence(L"internal-check-part-missing"));
}

}  // namespace

int32_t checkMessageKind(int32_t rowType)
{
    switch (rowType) {
    case 2: return InterpreterW::msgWarning;
    case 3: return InterpreterW::msgComment;
    case 4: return InterpreterW::msgMessage;
    default: return InterpreterW::msgError;
    }
}

StrStore composeCheckMessage(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links)
{
    // Room for most sentences at once, so that the stretches go in without growing the text.
    StrStore text(0, 128);
    composeInto(text, message, args, parts, links);
    return text;
}

bool checkWordingTakesArguments(CheckMessage message, CheckParts parts, bool links)
{
    const MessageTable::Row &row = MessageTable::check(message);
    for (uint32_t i = 0; i < row.textCount; i++) {
        const MessageTable::Text &entry = row.textAt(i);
        if (isTextWanted(entry.key(), namingParts(entry.key(), parts) != 0, links) &&
            std::wcschr(entry.text(), MessageTable::placeholderMark) != nullptr)
            return true;
    }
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
    int32_t id = chosenId;
    if (id == -1) {
        id = row.msgId;
        if (row.has(MessageTable::markIdSwitch))
            id = msgLimitOrAll(id);
    }
    if (turnedAwayUnmade(interpreter, static_cast<uint32_t>(row.flagsWord), checkMessageKind(row.type), id))
        return MsgStore::addRejected;
    const ValEngine *engine = interpreter.getEngine();
    // The message copies the text: the thread's kept room serves every message.
    const KeptText kept;
    composeInto(kept.text, message, args, parts, engine != nullptr && showMoreInfoLinks(*engine));
    return addMessage(interpreter, static_cast<uint32_t>(row.flagsWord), id, checkMessageKind(row.type), row.category,
                      kept.text, place);
}
