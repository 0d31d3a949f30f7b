// The numbered string checks (checkStringEx): the table of numbers, the checks on plain text
// syntax and the vocabulary checks. A check answers through its value and leaves what it found
// in variables named "checkstringex" + number + a suffix, only where its number says so.
#include <cwchar>
#include <cwctype>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "rules/general/StringCheckDates.h"
#include "rules/general/StringCheckPolicies.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/general/StringCheckTypefaces.h"
#include "rules/general/StringCheckUrls.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "text/CharsetNames.h"
#include "text/NumberSyntax.h"
#include "vocab/ElementNames.h"
#include "vocab/FloatParser.h"
#include "vocab/ImageKinds.h"
#include "vocab/KeywordSets.h"
#include "vocab/LanguageCodes.h"
#include "vocab/MediaTypeClasses.h"
#include "vocab/NamePredicates.h"
#include "vocab/StringCheckVocabularies.h"
#include "vocab/VocabularyLists.h"

namespace {

// Decides a numbered check on a text. checkStringExRP offers the number to the URL, date, policy
// and typeface groups first and then to its own switch, which calls one function per check or
// tests the text in place. The functions keep no state between calls; what they find beyond the
// answer goes into the interpreter's variables. Mode bits have no common meaning: bit 1 admits
// server code in check 60 but asks for a hint in check 3. Work that needs the engine or an
// optional service is skipped when its pointer is null.
constexpr uint32_t kNullTextError = MessageId::kNullTextErrorId;

bool anyChar(const StrStore &text, bool (*test)(wchar_t))
{
    for (const wchar_t *p = text.getString(); *p != 0; ++p)
        if (test(*p))
            return true;
    return false;
}

// An empty text passes, since no character fails the test. Checks 11 and 91 therefore ask for a
// non-empty text as well, while 33, 42 and 83 accept an empty one.
bool allChars(const StrStore &text, bool (*test)(wchar_t))
{
    for (const wchar_t *p = text.getString(); *p != 0; ++p)
        if (!test(*p))
            return false;
    return true;
}

// ---- Text syntax ----

int64_t endsWithComma(const StrStore &text)
{
    const wchar_t *s = text.getString();
    size_t n = text.length();
    // White space after the comma does not count: "a, " answers 1. The n > 0 test keeps a blank
    // text from being read before its start.
    while (n > 0 && isWhitespaceChar(s[n - 1]))
        --n;
    return n > 0 && s[n - 1] == L',' ? 1 : 0;
}

int64_t endsWithDoubleHyphen(const StrStore &text)
{
    const wchar_t *s = text.getString();
    size_t n = text.length();
    // At least one space must follow the hyphens: "a -- " answers 1, "a --" answers 0.
    if (n == 0 || !isHtmlSpace(s[n - 1]))
        return 0;
    while (n > 0 && isWhitespaceChar(s[n - 1]))
        --n;
    return n >= 2 && s[n - 1] == L'-' && s[n - 2] == L'-' ? 1 : 0;
}

int64_t countWords(const StrStore &text)
{
    int64_t words = 0;
    bool inWord = false;
    for (const wchar_t *p = text.getString(); *p != 0; ++p) {
        bool space = isWhitespaceChar(*p);
        // A word is counted at its first character, so runs of white space and blanks at either
        // end add nothing: " a  b " gives 2.
        if (!space && !inWord)
            ++words;
        inWord = !space;
    }
    return words;
}

// Repeated and empty items of a comma-separated list; repeats are found by a hash of the items
// folded to lower case, so a long list stays linear.
int64_t countRepeatedItems(InterpreterW &in, const StrStore &text)
{
    const wchar_t *p = text.getString();
    while (isHtmlSpace(*p))
        ++p;
    struct Seen {
        std::wstring spelling;
        int64_t count;
    };
    std::vector<Seen> seen;
    std::unordered_map<std::wstring, size_t> byKey;
    int64_t empty = 0;
    // A blank text holds no items, so it reports no empty ones either. After a comma the loop
    // always looks for one more item, so "a," counts one empty item.
    if (*p != 0) {
        for (;;) {
            const wchar_t *end = p;
            while (*end != 0 && *end != L',')
                ++end;
            std::wstring item;
            bool pendingSpace = false;
            for (const wchar_t *c = p; c < end; ++c) {
                // A space is held back until another character follows, which trims both ends and
                // shrinks inner runs to one: "  a   b " becomes "a b".
                if (isHtmlSpace(*c)) {
                    pendingSpace = !item.empty();
                    continue;
                }
                if (pendingSpace)
                    item += L' ';
                pendingSpace = false;
                item += *c;
            }
            if (item.empty()) {
                ++empty;
            } else {
                std::wstring key(item);
                for (wchar_t &c : key)
                    c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
                auto found = byKey.find(key);
                if (found == byKey.end()) {
                    // The index is taken before the push below, so it is the position the new
                    // entry is about to get. The vector keeps the first spelling and the order of
                    // first appearance, which the map alone would lose.
                    byKey.emplace(std::move(key), seen.size());
                    seen.push_back({std::move(item), 1});
                } else {
                    seen[found->second].count++;
                }
            }
            if (*end == 0)
                break;
            p = end + 1;
        }
    }
    // Counts the different items that repeat, not the extra copies: "a, b, A, a" answers 1 and
    // lists "a" (3x).
    int64_t repeated = 0;
    StrStore list;
    for (const Seen &entry : seen) {
        if (entry.count < 2)
            continue;
        if (repeated++ > 0)
            list.append(L", ");
        list.appendChar(L'"').append(entry.spelling.c_str()).append(L"\" (");
        list.appendLong(static_cast<long>(entry.count)).append(L"x)");
    }
    // The list is written only when something repeats, so after an answer of 0 it may still hold
    // an earlier result. The number of empty items is written each time.
    if (repeated > 0)
        in.getVariables().setStringValue(L"repeatedlist", list);
    in.getVariables().setVariableInt(L"numemptywords", empty);
    return repeated;
}

bool isPercentage(const StrStore &text)
{
    if (text.isEmpty())
        return false;
    // The trimmed copy is made only for a text with space at an end; others are checked in place.
    if (isHtmlSpace(text.firstChar()) || isHtmlSpace(text.lastChar())) {
        StrStore trimmed(text);
        trimmed.trimHtmlWhitespace();
        return trimmed.endsWithChar(L'%') && checkPercentage(trimmed.getString(), nullptr, 1);
    }
    return text.endsWithChar(L'%') && checkPercentage(text.getString(), nullptr, 1);
}

int64_t lengthUnit(InterpreterW &in, const StrStore &text)
{
    static const wchar_t *const units[] = {L"in", L"cm", L"mm", L"pt", L"pc", L"em", L"ex", L"px", nullptr};
    const wchar_t *p = text.getString();
    while (isWhitespaceChar(*p))
        ++p;
    while (*p >= L'0' && *p <= L'9')
        ++p;
    while (isWhitespaceChar(*p))
        ++p;
    // Digits are optional but must be whole: "px" gets through, "1.5em" stops at the point, which
    // is no letter. The test of p[1] makes sure that there are two characters to copy.
    if (!isWideLetter(*p) || p[1] == 0)
        return 0;
    wchar_t unit[3] = {p[0], p[1], 0};
    for (const wchar_t *const *u = units; *u != nullptr; ++u) {
        if (equalsAsciiNoCase(unit, *u)) {
            // Stores the unit as the text spells it, so "12PX" leaves "PX".
            in.getVariables().setText(L"checkstringex14unit", unit);
            return 1;
        }
    }
    return 0;
}

int64_t hasUnclosedQuote(int32_t mode, const StrStore &text)
{
    // With mode bit 1 a text of more than 100 characters is not examined and answers 0.
    if ((mode & 1) && text.length() > 100)
        return 0;
    wchar_t quote = 0;
    for (const wchar_t *p = text.getString(); *p != 0; ++p) {
        // Inside quotes the other quote mark is plain text, so "it's" in double quotes is closed,
        // while a bare it's answers 1. A backslash escapes only inside quotes.
        if (quote == 0) {
            if (*p == L'"' || *p == L'\'')
                quote = *p;
        } else if (*p == L'\\') {
            // Stepping over the escaped character here would pass the terminating zero. Leaving
            // the loop keeps the quote open, so the answer is 1.
            if (p[1] == 0)
                break;
            ++p;
        } else if (*p == quote) {
            quote = 0;
        }
    }
    return quote != 0 ? 1 : 0;
}

int64_t hasControlCharacters(int32_t mode, const StrStore &text)
{
    bool tab = text.hasChar(L'\t'), lineFeed = text.hasChar(L'\n'), carriageReturn = text.hasChar(L'\r');
    // Mode 0 is a case of its own and acts like mode 6, line feed or carriage return. A tab is
    // reported only with bit 1.
    if (mode == 0)
        return lineFeed || carriageReturn ? 1 : 0;
    return ((mode & 1) && tab) || ((mode & 2) && lineFeed) || ((mode & 4) && carriageReturn) ? 1 : 0;
}

int64_t hasSecondWord(const StrStore &text)
{
    const wchar_t *p = text.getString();
    while (isHtmlSpace(*p))
        ++p;
    if (*p == 0)
        return 0;
    while (*p != 0 && !isHtmlSpace(*p))
        ++p;
    // The first word must be followed by space and then by something else: "a " answers 0, " a b"
    // answers 1.
    if (*p == 0)
        return 0;
    while (isHtmlSpace(*p))
        ++p;
    return *p != 0 ? 1 : 0;
}

int64_t isIdentifier(const StrStore &text)
{
    const wchar_t *p = text.getString();
    if (!isWideLetter(*p))
        return 0;
    // Digits, hyphens and underscores are accepted from the second character on: "a-1" passes,
    // "-a" and "1a" do not.
    for (++p; *p != 0; ++p)
        if (!isWideLetterOrDigit(*p) && *p != L'-' && *p != L'_')
            return 0;
    return 1;
}

// The engine's multi-length: "*", digits and "*", a percentage, or a decimal integer.
bool isMultiLength(const wchar_t *item)
{
    if (item[0] == L'-')
        return false;
    size_t n = std::wcslen(item);
    // The digits before the star may be missing, and the star must end the item: "*" and "3*"
    // pass, "3.5*" and "2*3*" fail.
    if (n > 0 && item[n - 1] == L'*') {
        const wchar_t *p = item;
        while (*p >= L'0' && *p <= L'9')
            ++p;
        return p[0] == L'*' && p[1] == 0;
    }
    if (n > 0 && item[n - 1] == L'%')
        return checkPercentage(item, nullptr, 1);
    int32_t info = 0;
    return parseIntText(item, &info, 0);
}

int64_t isMultiLengthList(const StrStore &text)
{
    if (text.isEmpty())
        return 0;
    const wchar_t *p = text.getString();
    std::wstring item;
    for (;;) {
        const wchar_t *end = p;
        while (*end != 0 && *end != L',')
            ++end;
        // The copy gives each item a terminating zero of its own, which isMultiLength needs to
        // find the item's end. Spaces stay in it, as nothing here trims them.
        item.assign(p, end);
        if (!isMultiLength(item.c_str()))
            return 0;
        if (*end == 0)
            return 1;
        p = end + 1;
    }
}

int64_t leadingCallName(InterpreterW &in, const StrStore &text)
{
    const wchar_t *p = text.getString();
    while (*p == L' ')
        ++p;
    if (!isWideLetter(*p))
        return 0;
    const wchar_t *start = p;
    while (isWideLetterOrDigit(*p))
        ++p;
    const wchar_t *nameEnd = p;
    // Spaces may stand between name and parenthesis, but they are not part of the name: " foo (1)"
    // stores "foo". An underscore ends the name, so "my_f(" answers 0.
    while (*p == L' ')
        ++p;
    if (*p != L'(')
        return 0;
    StrStore name;
    name.setStringN(start, static_cast<size_t>(nameEnd - start));
    in.getVariables().setStringValue(L"checkstringex41", name);
    return 1;
}

int64_t isHandle(const StrStore &text)
{
    const wchar_t *s = text.getString();
    // The limits include the @, which leaves 1 to 15 characters for the name.
    if (s[0] != L'@' || text.length() < 2 || text.length() > 16)
        return 0;
    for (const wchar_t *p = s + 1; *p != 0; ++p)
        if (!isAsciiLetterOrDigit(*p) && *p != L'_')
            return 0;
    return 1;
}

int64_t countFloatList(int32_t mode, const StrStore &text)
{
    const wchar_t *p = text.getString();
    int64_t count = 0;
    for (;;) {
        double value = 0;
        FloatParser parser(&value, p, 0);
        if (!parser.parse())
            return 0;
        // Counts as it goes, but the count is returned only if the whole text is used up: "1,
        // 2.5,3" gives 3, "1,2x" gives 0.
        ++count;
        const wchar_t *after = parser.cursor;
        p = after;
        while (isHtmlSpace(*p))
            ++p;
        if (*p != L',') {
            // White space may follow the last number only with bit 2.
            if (!(mode & 2))
                p = after;
            break;
        }
        ++p;
    }
    return *p == 0 ? count : 0;
}

// ---- Vocabularies ----

bool isLanguageTag(const wchar_t *text, size_t length, int32_t mode)
{
    // Mode bit 2 lets an empty tag pass; without it the length test of the first subtag refuses
    // it.
    if ((mode & 2) && length == 0)
        return true;
    // Private and old registered forms pass by their prefix alone; nothing after "x-" or "i-" is
    // examined.
    if (length > 2 && (beginsWithAsciiNoCase(text, L"x-") || beginsWithAsciiNoCase(text, L"i-")))
        return true;
    const wchar_t *dash = std::wmemchr(text, L'-', length);
    size_t first = dash != nullptr ? static_cast<size_t>(dash - text) : length;
    if (first != 2 && first != 3)
        return false;
    if (!isLanguageCode(text, first))
        return false;
    // Every later subtag is one to eight ASCII letters and digits.
    size_t subtag = 0;
    // The count restarts at each hyphen and a hyphen at count 0 is refused, so "en--US" fails.
    // "en-US" ends with a count of 2 and passes; a ninth character in a subtag fails.
    for (size_t i = first + 1; i < length; ++i) {
        const wchar_t c = text[i];
        if (c == L'-') {
            if (subtag == 0)
                return false;
            subtag = 0;
        } else if (++subtag > 8 ||
                   !((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9'))) {
            return false;
        }
    }
    // Catches a hyphen at the very end: "en-" leaves the loop with a count of 0.
    return dash == nullptr || subtag > 0;
}

const wchar_t *languageHint(const wchar_t *text, StrStore &hint)
{
    size_t length = std::wcslen(text);
    const wchar_t *dash = std::wcschr(text, L'-');
    if (dash != nullptr && dash > text) {
        // Tries the two halves around the first hyphen in reverse order. "US-en" becomes "en-US",
        // which is a valid tag, so the hint proposes it.
        StrStore candidate(dash + 1);
        candidate.appendChar(L'-').append(text, static_cast<int64_t>(dash - text));
        if (isLanguageTag(candidate.getString(), candidate.length(), 0)) {
            hint.setString(textRow(TextRow::numberCheckShouldThisBe))
                .append(candidate)
                .append(textRow(TextRow::numberCheckInsteadQuestion));
            // This pointer leads into the caller's store, so the store must outlive the use of the
            // returned text.
            return hint.getString();
        }
    }
    // Looks at the first two letters only when they form the whole first subtag: "iw" and "IW-IL"
    // get the note, "iwx" does not.
    if (length >= 2 && (length == 2 || text[2] == L'-')) {
        wchar_t first[3] = {asciiToLower(text[0]), asciiToLower(text[1]), 0};
        if (std::wcscmp(first, L"iw") == 0)
            return textRow(TextRow::numberCheckNoteLanguageCodeIwHebrew);
        if (std::wcscmp(first, L"sh") == 0)
            return textRow(TextRow::numberCheckNoteLanguageCodeShSerbo);
        if (std::wcscmp(first, L"mo") == 0)
            return textRow(TextRow::numberCheckNoteLanguageCodeMoMoldovan);
        if (std::wcscmp(first, L"jp") == 0)
            return textRow(TextRow::numberCheckShouldJaJapanese);
    }
    return textRow(TextRow::numberCheckNoteWhitespaceAllowedLanguageCode);
}

int64_t checkLanguageCode(InterpreterW &in, int32_t mode, const StrStore &text)
{
    if (isLanguageTag(text.getString(), text.length(), mode))
        return 1;
    // The hint is worked out only on request, and a tag that passes leaves the variable untouched.
    if (mode & 1) {
        StrStore hint;
        in.getVariables().setText(L"checkstringex3append", languageHint(text.getString(), hint));
    }
    return 0;
}

int64_t inputTypeNumber(InterpreterW &in, int32_t mode, const StrStore &text)
{
    static const wchar_t *const program65[] = {L"color",  L"date", L"email", L"number", L"range",
                                               L"search", L"tel",  L"time",  L"url",    nullptr};
    static const wchar_t *const program96[] = {L"datetime", L"datetime-local", L"month", L"week", nullptr};
    int32_t number = getInputTypeNumber(text.getString());
    // An unknown type answers 0, or 4 with mode bit 2, so with that bit the caller cannot tell the
    // two apart by the answer.
    int64_t answer = number != 0 ? number : (mode & 2) ? 4 : 0;
    // Besides answering, the check runs a rule program for the newer types. That happens only
    // during attribute events, and mode bit 1 turns it off. The answer is fixed before the program
    // runs.
    if (!(mode & 1) && in.isEventMode(InterpreterW::programAttribute | InterpreterW::programAttributeValue)) {
        if (text.isInListNoCase(program65))
            in.runProgram(65, 1);
        else if (text.isInListNoCase(program96))
            in.runProgram(96);
    }
    return answer;
}

// A role message shown at most three times per role and document; the count is given back
// when the message store does not keep the message.
void noteRoleCompatibility(InterpreterW &in, const wchar_t *counterPrefix, const wchar_t *role, CheckMessage message,
                           const StrStore &text)
{
    StrStore counter(counterPrefix);
    counter.append(role);
    // The count is raised before the test, so the first three calls report and the fourth gets 4
    // and returns.
    if (in.getVariables().addToInt(counter, 1) > 3)
        return;
    int32_t kept = reportCheckMessage(in, message, nullptr, {.text1 = text.getString()});
    if (kept & 0x1)
        in.getVariables().addToInt(counter, -1);
}

int64_t ariaRoleNumber(InterpreterW &in, int32_t mode, const StrStore &text)
{
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    int64_t answer = findAriaRole(text.getString());
    // The position in the role list gives the generation: 1 to 61 is ARIA 1.0, 62 to 70 is 1.1 and
    // 71 upward is 1.2. Inserting a role in the middle of the list would shift these limits.
    if (answer != 0 && (mode & 1) && engine != nullptr && services.markAriaUse != nullptr)
        services.markAriaUse(*engine, answer >= 71   ? ariaGeneration12
                                      : answer >= 62 ? ariaGeneration11
                                                     : ariaGeneration10);
    if (answer > 61 && (mode & 2) && engine != nullptr &&
        in.isEventMode(InterpreterW::programAttribute | InterpreterW::programAttributeValue)) {
        // Answers start at 1 and the array at 0, so role 71 is element 70.
        const wchar_t *role = ariaRoleList[answer - 1];
        // A role of the later drafts gets no note: the 1.2 note would be untrue of it.
        if (answer > 70 && answer <= lastAria12Role) {
            noteRoleCompatibility(in, L"wai_aria_role_12_compat_msgcount_", role, CheckMessage::ariaRole12, text);
        } else if (answer <= 70 && services.isFeatureNote5 != nullptr && services.isFeatureNote5(*engine)) {
            noteRoleCompatibility(in, L"waiariarole11compatmsgcount_", role, CheckMessage::ariaRole11, text);
        }
    }
    // The other two vocabularies are searched only if the main list has no match. Their offsets
    // keep the numbers apart: the fifth DPUB role answers 205, the fifth graphics role 305, before
    // synonyms are resolved.
    if (answer == 0) {
        if (int32_t dpub = findDpubAriaRole(text.getString())) {
            answer = 200 + dpub;
            if (engine != nullptr && services.markAriaUse != nullptr)
                services.markAriaUse(*engine, ariaGenerationDpub);
        } else if (int32_t graphics = findGraphicsAriaRole(text.getString())) {
            answer = 300 + graphics;
            if (engine != nullptr && services.markAriaUse != nullptr)
                services.markAriaUse(*engine, ariaGeneration10);
        }
    }
    // Synonyms are resolved last, so the marks and notes above go by the role as it was written.
    return ariaRoleOfSynonym(static_cast<int32_t>(answer));
}

int64_t isHtmlContentTypeWithCharset(const StrStore &text)
{
    if (!text.beginsWithNoCase(L"text/html;"))
        return 0;
    // Ten characters is the length of "text/html;", which the test above has just confirmed.
    const wchar_t *p = text.getString() + 10;
    while (isHtmlSpace(*p))
        ++p;
    // Something must follow the equals sign: "text/html; charset=utf-8" answers 1, "text/html;
    // charset=" answers 0. The prefix test comes first, so p[8] is read only when eight characters
    // precede it.
    return beginsWithAsciiNoCase(p, L"charset=") && p[8] != 0 ? 1 : 0;
}

int64_t isReferrerPolicy(InterpreterW &in, const StrStore &text)
{
    if (isReferrerPolicyToken(text.getString()))
        return 1;
    StrStore list;
    // Entry 0 is left out of the list shown to the reader. Three entries a, b and c after it would
    // read "a", "b", or "c".
    for (size_t i = 1; i < referrerPolicyTokenCount; ++i) {
        if (i > 1)
            list.append(L", ");
        if (i + 1 == referrerPolicyTokenCount)
            list.append(L"or ");
        list.appendChar(L'"').append(referrerPolicyTokens[i]).appendChar(L'"');
    }
    in.getVariables().setStringValue(L"checkstringex47list", list);
    return 0;
}

int64_t isRobotsAgent(int32_t mode, const StrStore &text)
{
    if (text.equalsNoCase(L"googlebot") || text.beginsWithNoCase(L"googlebot-"))
        return 1;
    if (isRobotsAgentName(text.getString()))
        return 1;
    // Mode bit 1 makes the check stricter by leaving out the second list of names.
    return !(mode & 1) && isOtherRobotsName(text.getString()) ? 1 : 0;
}

int64_t metaNameCase(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr)
        return 1;
    const wchar_t *entry = findCaseSensitiveMetaName(text->getString());
    // An unlisted name passes; the check fails only for a listed name whose spelling differs from
    // the entry, which is then stored for the message.
    if (entry == nullptr || text->equals(entry))
        return 1;
    in.getVariables().setText(L"checkstringex68name", entry);
    return 0;
}

int64_t imageMediaType(int32_t mode, const StrStore &text)
{
    if (!isImageMediaType(text.getString()))
        return 0;
    if (!(mode & 1))
        return 1;
    int32_t kind = getImageKindByMimeType(text.getString());
    // With mode bit 1 the answer is the kind itself, so an image type whose kind is outside 1 to
    // 100 answers 0 although it is known.
    return kind > 0 && kind <= 100 ? kind : 0;
}

int64_t tagInText(InterpreterW &in, int32_t mode, const StrStore &text)
{
    const StringCheckServices &services = stringCheckServices();
    if (in.getEngine() == nullptr || services.findTagInText == nullptr)
        return 0;
    StrStore name;
    if (!services.findTagInText(*in.getEngine(), text.getString(), &name, mode & 2))
        return 0;
    // Bit 2 is passed on to the service, while bit 1 decides whether the tag found is also stored.
    if (mode & 1)
        in.getVariables().setStringValue(L"checkstringex86tag", name);
    return 1;
}

bool isHtmxName(const StrStore &text)
{
    // The names after "hx-on:" are event names, an open set, so the prefix alone decides.
    return text.isInListNoCase(htmxCoreAttributeList) || text.isInListNoCase(htmxAdditionalAttributeList) ||
           text.beginsWithNoCase(L"hx-on:");
}

bool serverCodePasses(InterpreterW &in, const StrStore &text)
{
    return in.getEngine() != nullptr && in.hasServerCodeMarker(text);
}

// Comment hyphens (check 5): answers 1 when the comment holds "--" and lets the engine place
// its two comment locations.
int64_t commentHasHyphenPair(InterpreterW &in, const StrStore &text)
{
    const wchar_t *s = text.getString();
    size_t first = 0, last = text.length();
    while (first < last && isWhitespaceChar(s[first]))
        ++first;
    while (last > first && isWhitespaceChar(s[last - 1]))
        --last;
    // Drops one closing "--", so the comment's own end is not taken for a pair inside it.
    if (last - first >= 2 && s[last - 1] == L'-' && s[last - 2] == L'-')
        last -= 2;
    std::wstring_view copy(s + first, last - first);
    // A comment that begins with "!--#" is a server-side include and is not examined.
    if (copy.substr(0, 4) == L"!--#")
        return 0;
    // Starts after the opening hyphens, which would otherwise be the first match. In "!-- a -- b
    // --" the closing pair is already cut off, the search starts at 3 and finds 6.
    size_t from = copy.substr(0, 3) == L"!--" ? 3 : 0;
    size_t found = copy.find(L"--", from);
    if (found == std::wstring_view::npos)
        return 0;
    // Moves to the last hyphen of the run, not past it: for a pair at 6 and 7 the result is 7.
    size_t runEnd = found;
    while (runEnd + 1 < copy.size() && copy[runEnd + 1] == L'-')
        ++runEnd;
    const StringCheckServices &services = stringCheckServices();
    if (in.getEngine() != nullptr && services.placeCommentHyphens != nullptr)
        services.placeCommentHyphens(*in.getEngine(), text, static_cast<int64_t>(first),
                                     static_cast<int64_t>(first + found), static_cast<int64_t>(first + runEnd));
    return 1;
}

}  // namespace

int64_t checkStringExRP(InterpreterW &interpreter, int32_t mode, int32_t number, const StrStore *textPointer,
                        const StringArrayStore *list)
{
    // With neither a text nor a list there is nothing to check: the error goes to the status, and
    // the answer is 1, as for a text that passes.
    if (textPointer == nullptr && list == nullptr) {
        interpreter.getStatus().setError(kNullTextError,
                                         textRow(TextRow::numberCheckCheckstringexrpStringAuxptrBothNullptr));
        return 1;
    }
    int64_t urlAnswer = 0;
    // Each group returns true when the number is its own, and the first to do so ends the search;
    // its answer may well be 0. The list is passed to the typeface group alone.
    if (checkStringUrlNumber(interpreter, mode, number, textPointer, urlAnswer) ||
        checkStringDateNumber(interpreter, mode, number, textPointer, urlAnswer) ||
        checkStringPolicyNumber(interpreter, mode, number, textPointer, urlAnswer) ||
        checkStringTypefaceNumber(interpreter, mode, number, textPointer, list, urlAnswer))
        return urlAnswer;
    // Checks that answer a missing text themselves.
    if (textPointer == nullptr)
        return number == 68 ? 1 : 0;
    const StrStore &text = *textPointer;
    const wchar_t *s = text.getString();
    const StringCheckServices &services = stringCheckServices();
    switch (number) {
    // Text syntax.
    case 2: return endsWithComma(text);
    case 5: return commentHasHyphenPair(interpreter, text);
    case 6: return endsWithDoubleHyphen(text);
    case 7: return countWords(text);
    case 8: return countRepeatedItems(interpreter, text);
    case 9: return isPercentage(text) ? 1 : 0;
    case 10: return checkNumber(text.getString(), static_cast<uint32_t>(mode), nullptr);
    // Differs from check 33 only for an empty text, which fails here and passes there.
    case 11: return text.isNotEmpty() && allChars(text, isWhitespaceChar) ? 1 : 0;
    case 14: return lengthUnit(interpreter, text);
    case 15: return hasUnclosedQuote(mode, text);
    case 18: return text.countChar(L',');
    case 22:
        return isStringCheckOptionSet(interpreter, ValidatorFlag2::templatePlaceholders) && hasTemplatePlaceholder(s)
                   ? 1
                   : 0;
    case 30: return hasControlCharacters(mode, text);
    case 31: return hasSecondWord(text);
    case 33: return allChars(text, isWhitespaceChar) ? 1 : 0;
    case 35: return text.isNotEmpty() && !anyChar(text, isHtmlSpace) ? 1 : 0;
    case 36: return isIdentifier(text);
    case 38:
        // The first search spares the two longer ones for texts without "document." and does not
        // change the answer.
        return text.contains(L"document.") && (text.contains(L"document.write(") || text.contains(L"document.writeln("))
                   ? 1
                   : 0;
    case 40: return isMultiLengthList(text);
    case 41: return leadingCallName(interpreter, text);
    // Like check 33, but the no-break space counts as blank too.
    case 42: return allChars(text, [](wchar_t c) { return isWhitespaceChar(c) || c == 0xA0; }) ? 1 : 0;
    case 60: {
        double value = 0;
        if (parseFloatingPointNumber(&value, s,
                                     FloatParser::mustEnd | ((mode & 2) ? uint32_t{FloatParser::noLeadingSpace} : 0u)))
            return 1;
        // The number is parsed first; server code is considered only after that failed, and only
        // with mode bit 1.
        return (mode & 1) && serverCodePasses(interpreter, text) ? 1 : 0;
    }
    case 61:
        if (checkHexDigits(s, nullptr, nullptr, 0x20a))
            return 1;
        return (mode & 1) && serverCodePasses(interpreter, text) ? 1 : 0;
    case 90: return isHandle(text);
    case 91: return text.isNotEmpty() && allChars(text, [](wchar_t c) { return c >= L'0' && c <= L'9'; }) ? 1 : 0;
    case 102: return countFloatList(mode, text);

    // Vocabularies.
    case 1: return isKnownCharsetName(s) ? 1 : 0;
    // Check 1 with one addition: a text holding server code passes without any mode bit.
    case 32: return isKnownCharsetName(s) || serverCodePasses(interpreter, text) ? 1 : 0;
    case 3: return checkLanguageCode(interpreter, mode, text);
    case 26: return colorNameToRgb(s);
    case 27: return inputTypeNumber(interpreter, mode, text);
    case 28:
        return interpreter.getEngine() != nullptr && services.styleAttributeHasProperty != nullptr &&
                       services.styleAttributeHasProperty(*interpreter.getEngine(), text)
                   ? 1
                   : 0;
    case 34: return ariaRoleNumber(interpreter, mode, text);
    case 43: return isHtmlContentTypeWithCharset(text);
    case 47: return isReferrerPolicy(interpreter, text);
    case 50:
        if (isKnownMetaName(s))
            return 1;
        // The extra names count only while the engine's run flag is off; without an engine or that
        // service they are refused.
        return interpreter.getEngine() != nullptr && services.isRunFlag1 != nullptr &&
                       !services.isRunFlag1(*interpreter.getEngine()) && isExtraMetaName(s)
                   ? 1
                   : 0;
    case 51: return isRobotsMetaExtension(&text) ? 1 : 0;
    case 52: return isHttpEquivName(s) ? 1 : 0;
    case 64: return isRobotsAgent(mode, text);
    case 68: return metaNameCase(interpreter, &text);
    case 71: return isTextMetaName(s) ? 1 : 0;
    case 72: return isUrlMetaName(s) || text.beginsWithNoCase(L"twitter:app:url:") ? 1 : 0;
    case 73: return isXUaCompatibleValue(s) ? 1 : 0;
    case 76: return isBodyOkLinkType(text.getString()) ? 1 : 0;
    case 77: return isTwoLetterLanguageCode(s) ? 1 : 0;
    case 80: return isAudioMediaType(s) ? 1 : 0;
    case 81: return imageMediaType(mode, text);
    case 82: return isVideoMediaType(s) ? 1 : 0;
    // Mode bit 1 also accepts an empty or blank type.
    case 83: return isJavaScriptMediaType(s) || ((mode & 1) && allChars(text, isWhitespaceChar)) ? 1 : 0;
    // Answers with the kind's number rather than 0 or 1, unlike the checks of media types next to
    // it.
    case 84: return imageKindOfExtension(s);
    case 86: return tagInText(interpreter, mode, text);
    case 100: return isListedFormElement(s) ? 1 : 0;
    case 103: return isListedInteractiveElement(s) ? 1 : 0;
    case 104: return isMediaElementName(s) ? 1 : 0;
    case 110: return isScriptGlobalName(s) ? 1 : 0;
    case 111: return text.beginsWithNoCase(L"its-") && isItsAttributeName(s) ? 1 : 0;
    case 112: return isHtmxName(text) ? 1 : 0;

    // Every other number has no check.
    default: return 0;
    }
}
