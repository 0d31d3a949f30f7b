/*
 * Reads an sms: URI from left to right with one cursor that the checks pass along by reference,
 * first over the recipients, then over the fields after '?'. Each recipient is read once without a
 * store, and only a failure leads to a second reading that collects the texts. With a store, a
 * broken rule is recorded while the reading goes on, so a true result does not mean that nothing
 * was found; checkSmsUri therefore looks at the store as well before it turns to the fields.
 */
#include "vocab/SmsUri.h"

#include <cstdint>
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

// Filled while the number and its parameters are read and judged by checkTelephoneSubscriber
// afterwards, since parentheses can be balanced only once the number is complete.
struct TelCounts {
    uint64_t openParens = 0;
    uint64_t closeParens = 0;
    uint64_t digits = 0;
    uint64_t subaddresses = 0;
    uint64_t extensions = 0;
    bool global = false;
    const wchar_t *numberStart = nullptr;  // right after the '+'
};

bool isVisualSeparator(wchar_t c)
{
    return c == L'(' || c == L')' || c == L'-' || c == L'.';
}
bool isMark(wchar_t c)
{
    // wcschr also finds the terminator when asked for 0, so without the first test the end of the
    // text would count as a mark and a run would read past it.
    return c != 0 && std::wcschr(L"!'()*-._~", c) != nullptr;
}
bool isReserved(wchar_t c)
{
    return c != 0 && std::wcschr(L"$&+,/:;=?@", c) != nullptr;
}
bool isParamUnreserved(wchar_t c)
{
    return c != 0 && std::wcschr(L"$&+/:[]", c) != nullptr;
}
bool isUnreserved(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || isMark(c);
}
bool isFieldChar(wchar_t c)
{
    return isAsciiLetterOrDigit(c) || c == L'-' || c == L'.' || c == L'_' || c == L'~';
}
bool isPercentEscape(const wchar_t *p)
{
    // The tests stop at the first failure, so a text ending in '%' or "%4" is not read beyond its
    // terminator.
    return p[0] == L'%' && isHexDigitChar(p[1]) && isHexDigitChar(p[2]);
}

void addProblem(ErrorStore *problems, const wchar_t *text)
{
    if (problems != nullptr)
        problems->addProblemText(text);
}

void addProblem(ErrorStore *problems, const StrStore &text)
{
    if (problems != nullptr)
        problems->addProblem(text);
}

void countSeparator(wchar_t c, TelCounts &counts)
{
    if (c == L'(')
        ++counts.openParens;
    else if (c == L')')
        ++counts.closeParens;
}

// One run of the characters a test accepts, percent escapes too when asked; returns its length.
template <typename Accept>
uint64_t readRun(const wchar_t *&p, Accept accept, bool escapes)
{
    // An escape counts as one character: "a%20b" gives 3 although the cursor moves by 5.
    uint64_t n = 0;
    for (;;) {
        if (accept(*p)) {
            ++p;
        } else if (escapes && isPercentEscape(p)) {
            p += 3;
        } else {
            return n;
        }
        ++n;
    }
}

bool readGlobalNumber(const wchar_t *&p, TelCounts &counts)
{
    const wchar_t *start = p;
    ++p;
    counts.global = true;
    counts.numberStart = p;
    while (isVisualSeparator(*p))
        countSeparator(*p++, counts);
    if (!isDigitChar(*p)) {
        // The cursor goes back to the '+', but the counts keep what was read; the caller gives up
        // at once and does not use them.
        p = start;
        return false;
    }
    for (; isDigitChar(*p) || isVisualSeparator(*p); ++p) {
        if (isDigitChar(*p))
            ++counts.digits;
        else
            countSeparator(*p, counts);
    }
    return true;
}

bool readLocalNumber(const wchar_t *&p, TelCounts &counts)
{
    const wchar_t *start = p;
    for (; isHexDigitChar(*p) || isVisualSeparator(*p) || *p == L'*' || *p == L'#'; ++p) {
        // Hex letters, '*' and '#' are accepted but not counted as digits.
        if (isDigitChar(*p))
            ++counts.digits;
        else
            countSeparator(*p, counts);
    }
    return p != start;
}

void addMissingValue(ErrorStore *problems, const wchar_t *name)
{
    StrStore text(textRow(TextRow::smsBadMissingValue));
    text.append(name);
    text.appendChar(L'"');
    addProblem(problems, text);
}

// Reads the parameters; false when a parameter value is missing after '=' (the read then
// ends after the '=').
bool readParameters(const wchar_t *&p, TelCounts &counts, ErrorStore *problems)
{
    while (*p == L';') {
        const wchar_t *start = p;
        // The two counted parameters are tested before the general form, which would accept their
        // names as well and leave them uncounted.
        if (beginsWithAsciiNoCase(p, L";ext=")) {
            ++counts.extensions;
            p += 5;
            if (readRun(
                    p, [](wchar_t c) { return isDigitChar(c) || isVisualSeparator(c); }, false) == 0) {
                // Without a store the reading counts as good up to the ';' and leaves the cursor
                // there. For "sms:12;ext=" the recipient is thus accepted as "12", and checkSmsUri
                // then refuses the ';' as an invalid character.
                if (problems == nullptr) {
                    p = start;
                    return true;
                }
                addMissingValue(problems, L"ext");
            }
        } else if (beginsWithAsciiNoCase(p, L";isub=")) {
            ++counts.subaddresses;
            p += 6;
            if (readRun(
                    p, [](wchar_t c) { return isReserved(c) || isUnreserved(c); }, true) == 0) {
                if (problems == nullptr) {
                    p = start;
                    return true;
                }
                addMissingValue(problems, L"isub");
            }
        } else {
            ++p;
            if (readRun(
                    p, [](wchar_t c) { return isAsciiLetterOrDigit(c) || c == L'-'; }, false) == 0) {
                // A ';' without a name is not a parameter, so the cursor returns to it and the
                // caller decides.
                p = start;
                return true;
            }
            if (*p == L'=') {
                ++p;
                if (readRun(
                        p, [](wchar_t c) { return isUnreserved(c) || isParamUnreserved(c); }, true) == 0) {
                    addProblem(problems, textRow(TextRow::smsBadMissingValueParameterValue));
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool checkTelephoneSubscriber(const wchar_t *&cursor, ErrorStore *problems)
{
    TelCounts counts;
    if (*cursor == 0) {
        addProblem(problems, textRow(TextRow::smsMissingPhoneNumber));
        return false;
    }
    const bool read = *cursor == L'+' ? readGlobalNumber(cursor, counts) : readLocalNumber(cursor, counts);
    if (!read)
        return false;
    // Without a store a missing parameter value fails here: the second reading, with a store,
    // would report it, so both readings agree.
    bool result = readParameters(cursor, counts, problems) || problems != nullptr;
    // The result turns false only without a store. With one the text is enough, and the caller can
    // go on to the next recipient.
    auto broken = [&](const wchar_t *text) {
        if (problems != nullptr)
            problems->addProblemText(text);
        else
            result = false;
    };
    if (counts.extensions > 1)
        broken(textRow(TextRow::smsExtensionAppearsMoreThanOnce));
    if (counts.subaddresses > 1)
        broken(textRow(TextRow::smsIsdnSubaddressAppearsMoreThan));
    if (counts.openParens != counts.closeParens)
        broken(textRow(TextRow::smsMismatchedParenthesis));
    // A number starting with "+1" needs 11 digits, separators not counted. "+1234567890" has 10,
    // so the smsOnly text is put before the count; with 12 digits the count stands alone.
    if (counts.global && *counts.numberStart == L'1' && counts.digits != 11) {
        StrStore text(textRow(TextRow::smsExpected11DigitsPhoneNumber));
        if (counts.digits <= 10)
            text.append(textRow(TextRow::smsOnly));
        text.appendULong(counts.digits);
        broken(text.getString());
    }
    return result;
}

bool checkSmsRecipient(const wchar_t *&cursor, ErrorStore *problems)
{
    const wchar_t *start = cursor;
    if (checkTelephoneSubscriber(cursor, nullptr))
        return true;
    cursor = start;
    if (problems == nullptr)
        return false;
    // A store of its own lets the texts be joined behind the quoted recipient as one problem.
    ErrorStore fresh;
    const bool result = checkTelephoneSubscriber(cursor, &fresh);
    // The recipient's text ends at the next ',' or '?' (copied alone: the rest may be long).
    const wchar_t *end = start;
    while (*end != 0 && *end != L',' && *end != L'?')
        ++end;
    StrStore recipient;
    recipient.setStringN(start, static_cast<size_t>(end - start));
    StrStore problem;
    // In a text such as "sms:?body=x" nothing stands before the '?', so there is no recipient to
    // quote.
    if (recipient.isNotEmpty()) {
        problem.setString(textRow(TextRow::smsErrorInNumberQuoted));
        problem.append(recipient);
        problem.appendChar(L'"');
        if (fresh.isSet()) {
            problem.append(L": ");
            fresh.appendTo(problem);
        }
    } else if (fresh.isSet()) {
        fresh.getText(problem);
    } else {
        problem.setString(textRow(TextRow::smsErrorInNumber));
    }
    problems->addProblem(problem);
    return result;
}

bool checkSmsRecipients(const wchar_t *&cursor, ErrorStore *problems)
{
    if (!checkSmsRecipient(cursor, problems))
        return false;
    while (*cursor == L',') {
        const wchar_t *comma = cursor;
        ++cursor;
        if (!checkSmsRecipient(cursor, problems)) {
            // Back on the comma, the recipients read so far stand. checkSmsUri then fails either
            // on the problem just recorded or on the comma as an unexpected character.
            cursor = comma;
            break;
        }
    }
    return true;
}

bool checkSmsFields(const wchar_t *&cursor, ErrorStore *problems)
{
    uint64_t bodies = 0;
    for (;;) {
        const wchar_t *name = cursor;
        if (readRun(cursor, isFieldChar, false) == 0)
            return false;
        // Length and prefix together compare the whole name, so "bodyx" is not counted.
        if (cursor - name == 4 && beginsWithAsciiNoCase(name, L"body"))
            ++bodies;
        if (*cursor != L'=') {
            if (*cursor == 0) {
                addProblem(problems, textRow(TextRow::smsMissingAfterFieldName));
            } else {
                StrStore text(textRow(TextRow::smsInvalidFieldNameCharacter));
                text.appendChar(*cursor);
                text.appendChar(L'\'');
                addProblem(problems, text);
            }
            return false;
        }
        ++cursor;
        readRun(cursor, isFieldChar, true);
        if (*cursor != 0 && *cursor != L'&') {
            StrStore text(textRow(TextRow::smsInvalidFieldValueCharacter));
            text.appendChar(*cursor);
            text.append(textRow(TextRow::smsCharacterFound));
            // Only codes up to 255 fit one escape of two hex digits; a blank, for example, is
            // shown as 20.
            if (static_cast<uint32_t>(*cursor) <= 255) {
                text.append(textRow(TextRow::smsMayNeedPercentEncoded));
                text.appendFormat(static_cast<unsigned long>(*cursor), L"%02lx");
                text.appendChar(L')');
            }
            addProblem(problems, text);
            return false;
        }
        if (*cursor != L'&') {
            // The number of body fields is judged once the last field is read, so a flaw in a
            // later field is reported first.
            if (bodies < 2)
                return true;
            addProblem(problems, textRow(TextRow::smsMoreThanOneBodyField));
            return false;
        }
        ++cursor;
        if (*cursor == 0) {
            addProblem(problems, textRow(TextRow::smsMissingFieldAfterAmpersand));
            return false;
        }
    }
}

bool checkSmsUri(const wchar_t *text, ErrorStore *problems)
{
    if (text == nullptr || !beginsWithAsciiNoCase(text, L"sms:")) {
        addProblem(problems, textRow(TextRow::smsDoesStartSmsCaseInsensitive));
        return false;
    }
    const wchar_t *cursor = text + 4;
    auto invalidCharacter = [&] {
        StrStore problem(textRow(TextRow::smsInvalidCharacter));
        problem.appendChar(*cursor);
        problem.append(textRow(TextRow::smsCharacterFound));
        addProblem(problems, problem);
        return false;
    };
    if (!checkSmsRecipients(cursor, problems)) {
        if (problems != nullptr && !problems->isSet() && *cursor != 0)
            invalidCharacter();
        return false;
    }
    // checkSmsRecipients can return true although it recorded problems, so the store is asked too.
    // A store that was already set on entry also ends the check here.
    if (problems != nullptr && problems->isSet())
        return false;
    if (*cursor == L'?') {
        ++cursor;
        if (*cursor == 0) {
            addProblem(problems, textRow(TextRow::smsMissingFieldAfterQuestionMark));
            return false;
        }
        if (!checkSmsFields(cursor, problems))
            return false;
    }
    if (*cursor == 0)
        return true;
    return invalidCharacter();
}
