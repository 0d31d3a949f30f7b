// Reading a message text: language blocks, leading bracketed numbers and WCAG markers.
#include <climits>
#include <cwctype>

#include "api/MessageClass.h"
#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "rules/lang/SourceToken.h"

namespace {

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// As wcstol in base 10 (leading white space and a sign accepted), held to the int32 range.
int32_t readDecimal(const wchar_t *p)
{
    while (isWhitespaceChar(*p))
        p++;
    bool negative = false;
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    // The running value is held at 2147483648, one past INT32_MAX, so that a long run of digits
    // cannot overflow it and the lowest int32 stays reachable: "-99999999999" gives -2147483648,
    // and without the sign the check below lowers it to 2147483647. No digits at all give 0.
    int64_t value = 0;
    for (; isAsciiDigit(*p); p++) {
        value = value * 10 + (*p - L'0');
        if (value > int64_t{INT32_MAX} + 1)
            value = int64_t{INT32_MAX} + 1;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        value = INT32_MAX;
    return static_cast<int32_t>(value);
}

// Length of a "[" digits "]" group at p, 0 when p holds none.
size_t numberGroupLength(const wchar_t *p)
{
    if (*p != L'[')
        return 0;
    // n counts the opening bracket too: "[65] x" stops at n = 3 on the closing bracket and answers
    // 4, while "[]" stops at 1 and is no group. A blank or a sign inside the brackets, which
    // readDecimal accepts, is refused here.
    size_t n = 1;
    while (isAsciiDigit(p[n]))
        n++;
    if (n == 1 || p[n] != L']')
        return 0;
    return n + 1;
}

}  // namespace

void MessageClass::parseTextPrefixes(const wchar_t *source)
{
    // This has to come first: editText unpacks a packed text and makes the block of rare fields
    // that the next line dereferences.
    StrStore &text = editText();
    Extras &more = *extras;
    if (!source || !*source) {
        more.messageFlag = more.messageFlag2 = -1;
        text.clear();
        return;
    }
    pickEnglish(text, source);
    // A number the text does not give keeps the value it had.
    int32_t numbers[2];
    // The numbers are read from the picked text, not from the source, so a language block whose
    // ENGLISH value begins with "[65]" sets 65.
    const int found = readNumberGroups(text.getString(), numbers);
    if (found > 0)
        more.messageFlag = numbers[0];
    if (found > 1)
        more.messageFlag2 = numbers[1];
}

int MessageClass::readNumberGroups(const wchar_t *text, int32_t numbers[2])
{
    numbers[0] = numbers[1] = -1;
    const wchar_t *p = text;
    if (*p != L'[')
        return 0;
    numbers[0] = readDecimal(p + 1);
    while (*p && *p != L']')
        p++;
    // A second group counts only after exactly one white space character: "[65] [3] text" gives 65
    // and 3, but two blanks between the groups leave the second number at -1. The tests run left
    // to right so that none reads past the terminating NUL.
    if (!*p || !isWhitespaceChar(p[1]) || p[2] != L'[')
        return 1;
    numbers[1] = readDecimal(p + 3);
    return 2;
}

void MessageClass::pickEnglish(StrStore &target, const wchar_t *source)
{
    const wchar_t *p = source ? source : L"";
    while (isWhitespaceChar(*p))
        p++;
    // The skipped white space only serves this test; a text that is no block keeps it.
    if (*p != L'{') {
        target.setString(source ? source : L"");
        return;
    }
    StrStoreEx cursor{StrStore(p)};
    ErrorStore status;
    StrStore token;
    getSourceToken(token, nullptr, cursor, status, 0);
    if (status.isSet() || !token.equals(L"{")) {
        target.setString(source);
        return;
    }
    // A block without an ENGLISH entry falls back to its first value, so that the message is
    // not left without text; a block without any value keeps its whole source.
    bool haveFallback = false;
    StrStore fallback;
    StrStore name;
    // Each round reads a name, a colon and a value. The closing brace, an empty name or a
    // malformed entry ends the loop, and the first value read so far is then used.
    for (;;) {
        if (!getSourceToken(name, nullptr, cursor, status, 0) || status.isSet() || name.equals(L"}") || name.isEmpty())
            break;
        if (!getSourceToken(token, nullptr, cursor, status, 0) || status.isSet() || !token.equals(L":"))
            break;
        if (!getSourceToken(token, nullptr, cursor, status, 0) || status.isSet())
            break;
        // The first ENGLISH entry ends the search, so what follows it in the block is not checked.
        if (equalsAsciiNoCase(name.getString(), L"ENGLISH")) {
            target.move(token);
            return;
        }
        if (!haveFallback) {
            fallback.move(token);
            haveFallback = true;
        }
    }
    if (haveFallback)
        target.move(fallback);
    else
        target.setString(source);
}

void MessageClass::stripLeadingGroups(const wchar_t *source, StrStore &out)
{
    const wchar_t *p = source ? source : L"";
    // Only bracketed numbers are groups: "[Info] text" keeps its bracket.
    if (size_t n = numberGroupLength(p)) {
        p += n;
        while (isWhitespaceChar(*p))
            p++;
        // At most two groups go, and the second needs no blank before it: "[65][3] text" gives
        // "text", while "[1] [2] [3] text" keeps "[3] text".
        if (size_t m = numberGroupLength(p)) {
            p += m;
            while (isWhitespaceChar(*p))
                p++;
        }
    }
    if (p == source)
        out.setString(source ? source : L"");
    else {
        StrStore rest(p);
        out.move(rest);
    }
}

bool MessageClass::parseWcagMarker(const StrStoreBase &source, int64_t &position, StrStore &level, StrStore &criterion,
                                   StrStore &technique)
{
    level.clear();
    criterion.clear();
    technique.clear();
    if (position < 0 || static_cast<uint64_t>(position) > source.length())
        return false;
    // Just the first "[A" from position on is tried. When it does not lead to a full marker the
    // answer is false and position stays as it was, which formatCustom relies on to tell whether a
    // further marker was found.
    int64_t open = source.find(L"[A", position);
    if (open < 0)
        return false;
    const wchar_t *text = source.getString();
    const wchar_t *p = text + open + 1;
    const wchar_t *start = p;
    while (*p == L'A')
        p++;
    // The end given to appendRange is inclusive, hence p - 1. The level has at least one A, since
    // the search matched it.
    level.appendRange(start, p - 1);
    while (*p == L',')
        p++;
    while (*p == L' ')
        p++;
    start = p;
    while (isAsciiDigit(*p) || *p == L'.')
        p++;
    if (p == start)
        return false;
    criterion.appendRange(start, p - 1);
    while (*p == L';')
        p++;
    while (*p == L' ')
        p++;
    start = p;
    while (*p && *p != L']')
        p++;
    // The technique is required: "[A, 4.1.1]" is not a complete marker.
    if (p == start)
        return false;
    technique.appendRange(start, p - 1);
    // For "[A, 4.1.1; G134] text" position becomes 15, the closing bracket, so that a following
    // call starts its search behind this marker's opening.
    position = p - text;
    return true;
}
