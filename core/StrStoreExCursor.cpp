// StrStoreEx: the read cursor, line reading and the report of a missing token.
#include <cwchar>
#include <cwctype>

#include "core/ErrorStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"

// Keeps a read cursor, pos, as a character index from 0 to stringLength, where stringLength itself
// means the end of the text. A target outside that range is ignored by setPos, seek and movePos,
// so the cursor stays where it was. The skipping methods and readLine look only at characters,
// while advanceToNextLine also consults the recorded places, because a new source line can begin
// without a break character in the text.
void StrStoreEx::setPos(int64_t p)
{
    if (p >= 0 && static_cast<uint64_t>(p) <= stringLength)
        pos = p;
}

const wchar_t *StrStoreEx::getPosPtr() const
{
    return string == nullptr ? emptyText() : string + pos;
}

// Takes a pointer into this object's own text. One that falls outside leaves the cursor alone;
// without a string the cursor goes to 0.
void StrStoreEx::setPosPtr(const wchar_t *p)
{
    if (string == nullptr) {
        pos = 0;
        return;
    }
    setPos(offsetOf(p));
}

void StrStoreEx::resetCursor()
{
    pos = 0;
    userFlags = 0;
}

void StrStoreEx::skipWhitespace()
{
    if (stringLength == 0)
        return;
    while (static_cast<uint64_t>(pos) < stringLength && isXmlSpaceChar(string[pos]))
        ++pos;
}

void StrStoreEx::skipLeadingWhitespace()
{
    // Starts again from the first character, wherever the cursor stood.
    pos = 0;
    while (static_cast<uint64_t>(pos) < stringLength && isWhitespaceChar(string[pos]))
        ++pos;
}

bool StrStoreEx::skipHtmlWhitespace()
{
    const int64_t old = pos;
    while (static_cast<uint64_t>(pos) < stringLength && isHtmlWhitespace(string[pos]))
        ++pos;
    return pos != old;
}

// Looks ahead with its own index, so the cursor does not move. True as well when nothing is left
// to read.
bool StrStoreEx::isAtEndAfterWhitespace() const
{
    for (uint64_t i = static_cast<uint64_t>(pos); i < stringLength; ++i) {
        if (!isHtmlWhitespace(string[i]))
            return false;
    }
    return true;
}

bool StrStoreEx::skipChar(wchar_t c)
{
    return skipCharEx(c, 0);
}

// Flag 1 keeps whitespace before c from being skipped, flag 2 whitespace after it. On a mismatch
// the leading whitespace stays skipped: looking for '=' in "  x" from 0 returns false with pos at
// 2.
bool StrStoreEx::skipCharEx(wchar_t c, uint32_t skipFlags)
{
    auto skipSpace = [this] {
        while (static_cast<uint64_t>(pos) < stringLength && isWhitespaceChar(string[pos]))
            ++pos;
    };
    if (!(skipFlags & 1))
        skipSpace();
    if (static_cast<uint64_t>(pos) >= stringLength || string[pos] != c)
        return false;
    ++pos;
    if (!(skipFlags & 2))
        skipSpace();
    return true;
}

// Returns false only when nothing is left, so an empty line still counts as a line. breakKind gets
// 1 for CR, 2 for LF and 3 for CR LF, and is not written when the text ends without a break. For
// "ab\r\ncd" the first call gives "ab" with kind 3 and leaves pos at 4.
bool StrStoreEx::readLine(StrStore &out, uint32_t *breakKind)
{
    out.clear();
    if (stringLength == 0 || static_cast<uint64_t>(pos) >= stringLength)
        return false;
    const int64_t length = static_cast<int64_t>(stringLength);
    int64_t end = pos;
    while (end < length && string[end] != L'\r' && string[end] != L'\n')
        ++end;
    int64_t next = end;
    if (end < length) {
        uint32_t kind = 2;
        if (string[end] == L'\r') {
            kind = 1;
            if (end + 1 < length && string[end + 1] == L'\n') {
                kind = 3;
                ++next;
            }
        }
        ++next;
        if (breakKind != nullptr)
            *breakKind = kind;
    }
    // The end pointer names the last character taken, hence the minus 1.
    out.appendRange(string + pos, string + end - 1);
    pos = next;
    return true;
}

bool StrStoreEx::advanceToNextLine(int64_t *nextLine, int64_t *breakLength)
{
    if (stringLength == 0)
        return false;
    if (breakLength != nullptr)
        *breakLength = 0;
    const int64_t length = static_cast<int64_t>(stringLength);
    LocStore here;
    deriveLocation(here, pos, 0);
    const int64_t line0 = here.getLine();
    if (line0 < 1 || pos >= length - 1)
        return false;
    // The table is in index order, so this position moves along with i and saves a search at each
    // character.
    uint64_t nextEntry = charLocs ? charLocs->lowerBound(static_cast<uint64_t>(pos) + 1) : 0;
    for (int64_t i = pos + 1; i < length; ++i) {
        const wchar_t c = string[i];
        if (c == L'\r' || c == L'\n') {
            int64_t n = (c == L'\r' && i + 1 < length && string[i + 1] == L'\n') ? 2 : 1;
            if (breakLength != nullptr)
                *breakLength = n;
            pos = i + n;
            if (nextLine != nullptr && pos < length) {
                LocStore next;
                deriveLocation(next, pos, 0);
                *nextLine = next.getLine();
            }
            return true;
        }
        const LocStore *entry = nullptr;
        if (charLocs && nextEntry < charLocs->size() && (*charLocs)[nextEntry].index == static_cast<uint64_t>(i))
            entry = &(*charLocs)[nextEntry++].place;
        // A recorded place on another line starts a new line here without a break, so breakLength
        // stays 0.
        if (entry != nullptr && entry->getLine() != line0) {
            pos = i;
            if (nextLine != nullptr)
                *nextLine = entry->getLine();
            return true;
        }
    }
    // No further line: the cursor goes to the end and the call still returns true, with -1 as the
    // line.
    pos = length;
    if (nextLine != nullptr)
        *nextLine = -1;
    return true;
}

const wchar_t *StrStoreEx::getQuoteText() const
{
    if (!(userFlags & sourceTokenString))
        return L"";
    return (userFlags & sourceTokenDoubleQuoted) ? L"\"" : L"'";
}

void StrStoreEx::seek(uint64_t position)
{
    if (position > stringLength)
        return;
    // Moving to another position drops the sourceTokenLast mark; seeking to the current one keeps
    // it.
    if (static_cast<int64_t>(position) != pos)
        userFlags &= ~uint32_t{sourceTokenLast};
    pos = static_cast<int64_t>(position);
}

void StrStoreEx::movePos(int64_t delta)
{
    // The move is made whole or not at all: with length 5 and pos 3, a delta of 3 leaves pos at 3.
    const int64_t target = pos + delta;
    if (target >= 0 && static_cast<uint64_t>(target) <= stringLength)
        pos = target;
}
