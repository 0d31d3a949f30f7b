// Program 19: the accesskey attribute of the current tag. A note once per document that access
// keys are used, tokens longer than one character, leading white space, duplicate and multiple
// keys, and a single key that an earlier element already used.
#include <cwchar>
#include <string>

#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/CheckKit.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// Upper case for the code points the key table holds (ASCII and Latin-1).
uint32_t upperLatin1(uint32_t c)
{
    // Lower-case letters in both ranges sit 0x20 above their capitals, so 0xE9 becomes 0xC9. 0xF7
    // is the division sign, which has no case and must stay as it is.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    // The capitals of 0xFF and 0xB5 lie above 255, so these two keys leave the table's range and
    // the caller tracks them in its array instead.
    if (c == 0xFF)
        return 0x178;
    if (c == 0xB5)
        return 0x39C;
    return c;
}

// Records one use of the key and reports it when an earlier element had it. Keys in the table's
// range are counted without regard to case; others are only remembered as present, so their
// message carries no count.
void checkAccessKeyUnique(InterpreterW &interpreter, ValEngine &engine, wchar_t key, const LocStore &place)
{
    const uint32_t upper = upperLatin1(static_cast<uint32_t>(key));
    bool usedBefore = false;
    int64_t uses = -1;
    const wchar_t keyText[2] = {key, 0};
    // The folded value is used directly as an index, so the range test must come before the table
    // access.
    if (upper >= 1 && upper <= 255) {
        uint32_t &counter = engine.findings().accessKeyUses[upper];
        usedBefore = counter != 0;
        // The counter stops at its maximum, because wrapping round to 0 would make a used key look
        // new.
        if (counter < UINT32_MAX)
            counter++;
        // The count includes the current element, so the second element with a key reports 2.
        uses = counter;
    } else {
        usedBefore = checks::ruleArrayHolds(interpreter, L"accesskeyusedarray", keyText, 1);
        if (!usedBefore) {
            // The array is created on first need only; resetting it on a later call would forget
            // the keys already stored.
            VarStore &array = interpreter.getVariables().findOrAdd(L"accesskeyusedarray")->value;
            if (!array.isArray())
                array.setToEmptyArray();
            array.appendArrayString(keyText);
        }
    }
    if (!usedBefore)
        return;
    // The key becomes part of the counter's name, so each key text has its own allowance of three
    // messages and a much repeated key can't use up another's.
    StrStore counterName(L"accesskeyusederrormsgdisplayedfor_");
    counterName.append(keyText).append(L"_msgcount");
    if (incrementMsgCountByStr(interpreter, counterName) > 3)
        return;
    const CheckMessage message =
        isAccessibilityChecking(engine) ? CheckMessage::accessKeyUsedBefore : CheckMessage::accessKeyUsedBeforePlain;
    // A count of -1 means the key came through the array, where no number of uses is known.
    if (uses >= 0)
        report(interpreter, message, &place, {.text1 = keyText, .int1 = uses}, {L"use-count"});
    else
        report(interpreter, message, &place, {.text1 = keyText});
}

}  // namespace

namespace checks {

// Raises the document-wide note first, then splits the attribute value at white space and judges
// the tokens. The note doesn't depend on finding the attribute, since it comes before the lookup.
int64_t runProgram19(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const bool accessibility = isAccessibilityChecking(*engine);
    if (incrementMsgCount(interpreter, L"accesskeyused_msgcount") == 1)
        report(interpreter, accessibility ? CheckMessage::accessKeysUsed : CheckMessage::accessKeysUsedPlain, nullptr);
    const TagDisAtt *entry = CurrentTag(engine).attribute(L"accesskey");
    if (entry == nullptr)
        return 0;
    ZrNodeClass *node = currentTagNode(*engine);
    VarStore &last = interpreter.getVariables().findOrAdd(L"accesskeyattprogram_lastnodeprocessed")->value;
    // A second run on the node just handled must stop here, or its own key would be counted twice
    // and reported as used before. Only the latest node is remembered, and a null node is never
    // skipped.
    if (node != nullptr && last.getNodePtr() == node)
        return 0;
    last.setNodePtr(node);

    const StrStore name(entry->writtenName());
    const StrStore &value = entry->resolvedValue();
    const wchar_t *chars = value.getString();
    const size_t length = value.length();
    LocStore place;
    entry->fillValueLocation(place);

    size_t i = 0;
    while (i < length && isHtmlWhitespace(chars[i]))
        i++;
    // For a value of two spaces and "a", i is 2 here. A value of white space alone also sets this
    // flag, with i equal to length, so the token loop doesn't run and keys stays 0.
    const bool leadingSpace = i > 0;
    int64_t keys = 0;
    wchar_t lastKey = 0;
    while (i < length) {
        if (isHtmlWhitespace(chars[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < length && !isHtmlWhitespace(chars[end]))
            end++;
        // Only one-character tokens count as keys. With "a bc d", "bc" is reported as too long,
        // keys ends at 2 and lastKey is "d".
        if (end - i == 1) {
            keys++;
            lastKey = chars[i];
        } else {
            const std::wstring token(chars + i, end - i);
            report(interpreter, CheckMessage::accessKeyTokenTooLong, &place,
                   {.text1 = token.c_str(), .text2 = name.getString()});
        }
        i = end;
    }
    // Overlong tokens don't prevent this check: "a bc" has one key, and "a" is still compared with
    // earlier elements.
    if (keys == 1)
        checkAccessKeyUnique(interpreter, *engine, lastKey, place);
    if (keys >= 2) {
        VarStore tokens;
        interpreter.dissect(tokens, 2, 0, value, nullptr, 0);
        // A result of 0 is taken to mean duplicates. The list is then read from a variable, so the
        // check has to run before the lookup; an absent or undefined variable leaves the list
        // empty.
        if (checkArrayRP(interpreter, 1, 1, tokens, nullptr) == 0) {
            StrStore list;
            SymbolValueEntry *found = interpreter.getVariables().find(L"checkarray1duplist");
            if (found != nullptr && found->value.isDefined())
                list.append(found->value.getString());
            report(interpreter,
                   accessibility ? CheckMessage::accessKeyDuplicateTokens : CheckMessage::accessKeyDuplicateTokensPlain,
                   &place, {.text1 = name.getString(), .text2 = list.getString()});
        }
    }
    if (leadingSpace)
        report(interpreter, keys == 0 ? CheckMessage::accessKeyLeadingSpaceNoKeys : CheckMessage::accessKeyLeadingSpace,
               &place, {.text1 = name.getString()});
    if (keys >= 2) {
        const CheckArgs args{.text1 = name.getString()};
        // The first and last branches share one counter and stop after three messages, while the
        // middle branch reports every time. The early returns skip nothing else, as this is the
        // final check.
        if (isHtml5OrNoDocType(*engine)) {
            if (incrementMsgCount(interpreter, L"accesskeyhtml5multikey_msgcount") > 3)
                return 0;
            report(interpreter, CheckMessage::accessKeyMultipleHtml5, &place, args);
        } else if (isRunFlag1(*engine)) {
            report(interpreter, CheckMessage::accessKeyMultipleBeforeHtml5Error, &place, args);
        } else {
            if (incrementMsgCount(interpreter, L"accesskeyhtml5multikey_msgcount") > 3)
                return 0;
            report(interpreter, CheckMessage::accessKeyMultipleBeforeHtml5, &place, args);
        }
    }
    return 0;
}

}  // namespace checks
