// Program 19: the accesskey attribute of the current tag. A note once per document that access
// keys are used, tokens longer than one character, leading white space, duplicate and multiple
// keys, and a single key that an earlier element already used.
#include <cwchar>
#include <string>

#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

const wchar_t *const kLinkAccessKeys = L"https://webaim.org/techniques/keyboard/accesskey";

// Upper case for the code points the key table holds (ASCII and Latin-1).
uint32_t upperLatin1(uint32_t c)
{
    // Lower and upper case lie 0x20 apart in both ranges, so 0xE9 becomes 0xC9. 0xF7 is the
    // division sign and has no upper case; without the exception it would be merged with the
    // multiplication sign at 0xD7.
    if ((c >= 'a' && c <= 'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    // The capitals of 0xFF and 0xB5 lie outside Latin-1. Their results exceed 255, so the caller
    // keeps these two keys in the variable array instead of the counter table.
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    return c;
}

// Records one use of the key and warns when it was used before. The use is recorded even when no
// message follows, so this has to run once per element; a second run for the same element would
// report the key as a duplicate of itself.
void checkAccessKeyUnique(InterpreterW &interpreter, ValEngine &engine, wchar_t key, const LocStore &place)
{
    const uint32_t upper = upperLatin1(static_cast<uint32_t>(key));
    bool usedBefore = false;
    int64_t uses = -1;
    const wchar_t keyText[2] = {key, 0};
    // The upper-cased key is the table index, so "a" and "A" share slot 65. The range test keeps
    // zero and everything above 255 out of the table.
    if (upper >= 1 && upper <= 255) {
        uint32_t &counter = engine.accessKeyUses[upper];
        usedBefore = counter != 0;
        // The counter stops at its maximum, because wrapping to zero would make a used key look
        // new.
        if (counter < UINT32_MAX) counter++;
        uses = counter;
    } else {
        usedBefore = checks::ruleArrayHolds(interpreter, L"accesskeyusedarray", keyText, 1);
        if (!usedBefore) {
            // The array is created on the first key of this kind. It records only that a key was
            // used, not how often, so uses stays -1 and the message leaves out the number.
            VarStore &array = interpreter.getVariables().findOrAdd(L"accesskeyusedarray")->value;
            if (!array.isArray()) array.setToEmptyArray();
            array.appendArrayString(keyText);
        }
    }
    if (!usedBefore) return;
    StrStore counterName(L"accesskeyusederrormsgdisplayedfor_");
    counterName.append(keyText).append(L"_msgcount");
    // The counter starts with the second use of a key. Uses 2, 3 and 4 are reported; the fifth
    // brings the count to 4 and stays silent.
    if (interpreter.incrementMsgCountByStr(counterName) > 3) return;
    StrStore text(L"The accesskey=\"");
    text.append(keyText).append(L"\" attribute has already been used");
    if (uses >= 0) text.append(L" (this is use #").appendLongLong(uses).append(L")");
    text.append(L". Most browsers do not support duplicate accesskey values.");
    engine.appendIfMoreInfo(text, L"To prevent potential problems, accesskeys should be used only once. Note that "
                                  L"Quillmark treats accesskeys as if they are not case-sensitive (like Firefox and "
                                  L"Opera) but some user agents treat them as case-sensitive (like IE).");
    text.appendWord(L"This message is displayed up to 3 times for this accesskey.");
    if (engine.isAccessibilityChecking())
        interpreter.addWarningEx(0x11, 2003020300, 4, text, &place);
    else
        interpreter.addWarningEx(0x1, 2003020301, 0, text, &place);
}

}  // namespace

namespace checks {

// Gives the general note first, then splits the value into tokens and counts the single-character
// ones. That count decides the rest: one key is compared with earlier elements, two or more are
// checked against each other and reported as multiple keys.
int64_t runProgram19(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    const bool accessibility = engine->isAccessibilityChecking();
    if (interpreter.incrementMsgCount(L"accesskeyused_msgcount") == 1) {
        StrStore text(L"This document uses accesskeys. It is important to be aware of the limitations and problems "
                      L"with accesskeys.");
        engine->appendIfMoreInfo(text, L"These problems include conflicting keystroke combinations between user "
                                       L"agents and other technologies (such as screen reading software), as well as "
                                       L"issues with discoverability (how to alert users to the accesskeys) and "
                                       L"inconsistent behavior and implementation.");
        engine->appendMoreInfo(text, kLinkAccessKeys, 1);
        // The note concerns the whole document and therefore has no location. It comes before the
        // tag is looked up, so it is given even if the attribute checks below end early.
        interpreter.addComment(accessibility ? 0x11 : 0x1, accessibility ? 2008060901 : 2008060900,
                               accessibility ? 4 : 0, text, nullptr);
    }
    TagClass *tag = engine->getCurrentTag();
    if (tag == nullptr) return 0;
    const int64_t index = tag->tagDis.findAttNoCase(L"accesskey");
    // Entry 0 of the tag holds the element's name, so only a positive index is an attribute.
    if (index <= 0) return 0;
    const TagDisAtt *entry = tag->tagDis.getEntry(static_cast<uint64_t>(index));
    if (entry == nullptr) return 0;
    ZrNodeClass *node = engine->currentTagNode();
    VarStore &last = interpreter.getVariables().findOrAdd(L"accesskeyattprogram_lastnodeprocessed")->value;
    // Remembers the last node so that a repeated run on it does not count its key twice. Without a
    // current node the comparison is skipped and the value is checked on each run.
    if (node != nullptr && last.getNodePtr() == node) return 0;
    last.setNodePtr(node);

    const StrStore name(entry->writtenName());
    const StrStore &value = entry->resolvedValue();
    const wchar_t *chars = value.getString();
    const size_t length = value.length();
    LocStore place;
    entry->fillValueLocation(place);

    size_t i = 0;
    while (i < length && isHtmlWhitespace(chars[i])) i++;
    // Only white space before the first token counts here. An empty value leaves this false and
    // keys at 0, so it passes through all the checks below without a message.
    const bool leadingSpace = i > 0;
    int64_t keys = 0;
    wchar_t lastKey = 0;
    while (i < length) {
        if (isHtmlWhitespace(chars[i])) {
            i++;
            continue;
        }
        size_t end = i;
        while (end < length && !isHtmlWhitespace(chars[end])) end++;
        // For the value " ab c" the token "ab" gets an error and is not counted, while "c" makes
        // keys 1 and becomes lastKey, which then goes to the uniqueness check.
        if (end - i == 1) {
            keys++;
            lastKey = chars[i];
        } else {
            const std::wstring token(chars + i, end - i);
            StrStore text(L"The token \"");
            text.append(token.c_str()).append(L"\" in the value for the \"").append(name);
            text.append(L"\" attribute is more than one Unicode codepoint in length and thus should be ignored by user "
                        L"agents. HTML5 says that the value for the \"");
            text.append(name).append(L"\" attribute must be an ordered set of unique space-separated tokens that are "
                                     L"case-sensitive, with each token being exactly one Unicode code point in "
                                     L"length.");
            interpreter.addErrorEx(0x1, 2012012500, 0, text, &place);
        }
        i = end;
    }
    if (keys == 1) checkAccessKeyUnique(interpreter, *engine, lastKey, place);
    // With several keys none is recorded as used, so only repeats inside this value are found, as
    // in "a b a".
    if (keys >= 2) {
        VarStore tokens;
        interpreter.dissect(tokens, 2, 0, value, nullptr, 0);
        // An answer of 0 is treated as duplicates found. The list is read from the variable only
        // after the check; if the variable is missing or undefined, the message shows an empty
        // list.
        if (interpreter.checkArrayRP(1, 1, tokens, nullptr) == 0) {
            StrStore list;
            SymbolValueEntry *found = interpreter.getVariables().find(L"checkarray1duplist");
            if (found != nullptr && found->value.isDefined()) list.append(found->value.getString());
            StrStore text(L"The \"");
            text.append(name).append(L"\" value contains the following duplicate token(s): ").append(list);
            text.append(L". Tokens must be unique.");
            interpreter.addMessage(accessibility ? 0x11 : 0x1, accessibility ? 2021061002 : 2021061001,
                                   InterpreterW::msgError, accessibility ? 4 : 0, text, &place);
        }
    }
    // Waits for the token loop because the wording and the message id depend on keys: a value such
    // as " ab" has leading space and no usable key at all.
    if (leadingSpace) {
        StrStore text(L"The \"");
        text.append(name).append(L"\" value begins with one or more space characters. These space characters should "
                                 L"be removed.");
        if (keys == 0) text.appendWord(L"The value also contains no valid accesskeys.");
        interpreter.addErrorEx(0x1, keys == 0 ? 2012012501 : 2011091602, 0, text, &place);
    }
    if (keys >= 2) {
        StrStore text(L"The value for the \"");
        text.append(name).append(L"\" attribute contains more than one accesskey. Support for multiple accesskeys "
                                 L"varies among browsers.");
        engine->appendMoreInfo(text, kLinkAccessKeys);
        constexpr int32_t kCategoryHtml5Compatibility = 25;
        // HTML5 documents, and those with no document type, get a warning at most three times.
        if (engine->isHtml5OrNoDocType()) {
            if (interpreter.incrementMsgCount(L"accesskeyhtml5multikey_msgcount") > 3) return 0;
            text.appendShownTimesNote(3);
            interpreter.addMessage(0x1, 2011091600, InterpreterW::msgWarning, kCategoryHtml5Compatibility, text,
                                   &place);
        } else {
            text.appendWord(L"Note that this does not appear to be an HTML5 document, and specifying multiple "
                            L"accesskeys is not technically valid in pre-HTML5 documents.");
            // In an older document this is an error without a limit when the run flag is set.
            // Otherwise it is a warning that draws on the same counter as the HTML5 one.
            if (engine->isRunFlag1()) {
                interpreter.addMessage(0x1, 2021061000, InterpreterW::msgError, kCategoryHtml5Compatibility, text,
                                       &place);
            } else {
                if (interpreter.incrementMsgCount(L"accesskeyhtml5multikey_msgcount") > 3) return 0;
                text.appendShownTimesNote(3);
                interpreter.addMessage(0x1, 2011091601, InterpreterW::msgWarning, kCategoryHtml5Compatibility, text,
                                       &place);
            }
        }
    }
    return 0;
}

}  // namespace checks
