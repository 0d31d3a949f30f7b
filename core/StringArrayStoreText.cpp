// Joining a string list into prose and splitting texts into lists.
#include <cwchar>

#include "core/StringArrayStore.h"
#include "core/WideText.h"

// Flags: 1 writes entries bare, 2 leaves out the first entry, 4 puts "and" before the last, 0x10
// puts "or" there, 8 appends to out instead of clearing it, 0x20 leaves entries containing a space
// bare, and 0x40 uses angle brackets instead of quotation marks.
StrStore &StringArrayStore::join(StrStore &out, uint32_t flags) const
{
    if (!(flags & 8))
        out.clear();
    uint64_t first = (flags & 2) ? 1 : 0;
    uint64_t total = items.getCount();
    if (total <= first)
        return out;
    uint64_t n = total - first;
    bool conjunction = (flags & (4 | 0x10)) != 0;
    for (uint64_t i = first; i < total; i++) {
        const StrStore &text = items.getAt(i)->text;
        // n counts only the entries being joined, so a single one gets no conjunction. If both 4
        // and 0x10 are set, "and" wins.
        if (i + 1 == total && conjunction && n > 1)
            out.append((flags & 4) ? L"and " : L"or ");
        bool bare = (flags & 1) || ((flags & 0x20) && text.hasChar(L' '));
        if (bare) {
            out.append(text);
        } else {
            out.appendChar((flags & 0x40) ? L'<' : L'"');
            out.append(text);
            out.appendChar((flags & 0x40) ? L'>' : L'"');
        }
        // Two entries with a conjunction are parted by a space alone, giving "a and b" with flags
        // 1 and 4; three give "a, b, and c".
        if (i + 1 < total)
            out.append(n == 2 && conjunction ? L" " : L", ");
    }
    return out;
}

StrStore StringArrayStore::joinToString(uint32_t flags) const
{
    StrStore out(0, StrStore::defaultCapacity);
    join(out, flags);
    return out;
}

uint64_t countListEntries(const wchar_t *const *list)
{
    uint64_t n = 0;
    if (list != nullptr)
        while (list[n] != nullptr && list[n][0] != 0)
            n++;
    return n;
}

StrStore &joinList(StrStore &out, const wchar_t *const *list, uint32_t flags, int64_t *outCount)
{
    StringArrayStore items(-1);
    items.appendStrings(list);
    if (outCount != nullptr)
        *outCount = static_cast<int64_t>(items.getCount());
    return items.join(out, flags);
}

StrStore joinList(const wchar_t *const *list, uint32_t flags)
{
    StrStore out(0, size_t(1024));
    joinList(out, list, flags);
    return out;
}

void StringArrayStore::addPiece(const wchar_t *start, uint64_t length, bool trim, bool dropEmpty)
{
    StrStore piece(0, static_cast<size_t>(length + 1));
    piece.setStringN(start, static_cast<size_t>(length));
    if (trim)
        piece.trim();
    if (dropEmpty && piece.isEmpty())
        return;
    // The caller's dropEmpty has already decided about empty pieces, after trimming, so those that
    // get here are allowed. The list's maximum is ignored, so splitting can't lose pieces, and the
    // local buffer is moved rather than copied.
    addStringEx2(&piece, kindStrStore, nullptr, addAtEnd | addIgnoreMax | addAllowEmpty | addTakeBuffer);
}

void StringArrayStore::split(const wchar_t *text, wchar_t separator, uint32_t flags)
{
    if (flags & 0x10)
        clear();
    if (text == nullptr)
        return;
    splitRange(text, std::wcslen(text), separator, flags);
}

void StringArrayStore::split(const StrStoreBase &text, wchar_t separator, uint32_t flags)
{
    if (flags & 0x10)
        clear();
    if (text.getStringPtr() == nullptr)
        return;
    splitRange(text.getString(), text.size(), separator, flags);
}

// Flags: 1 drops empty pieces, 2 skips runs of separators, 4 trims pieces, 8 cuts at HTML
// white space instead of the separator.
void StringArrayStore::splitRange(const wchar_t *text, uint64_t length, wchar_t separator, uint32_t flags)
{
    auto isSeparator = [&](wchar_t c) {
        if (flags & 8)
            return isHtmlWhitespace(c);
        // A separator of 0 never matches, so the whole text becomes one piece.
        return separator != 0 && c == separator;
    };
    uint64_t p = 0;
    for (;;) {
        if (flags & 2)
            while (p < length && isSeparator(text[p]))
                p++;
        uint64_t end = p;
        while (end < length && !isSeparator(text[end]))
            end++;
        // Runs once even for an empty text, and once more after a final separator: "a," gives "a"
        // and "" unless flag 1 drops the empty piece.
        addPiece(text + p, end - p, (flags & 4) != 0, (flags & 1) != 0);
        if (end >= length)
            return;
        p = end + 1;
    }
}

void StringArrayStore::splitWords(const wchar_t *text)
{
    // Flag 1 is needed besides 2: white space at the end of the text is skipped, but still leaves
    // an empty last piece.
    split(text, 0, 8 | 2 | 1);
}

void StringArrayStore::splitWords(const StrStoreBase &text)
{
    split(text, 0, 8 | 2 | 1);
}

void StringArrayStore::splitQuoted(const wchar_t *text, wchar_t separator, uint32_t flags)
{
    if (text == nullptr)
        return;
    splitQuotedRange(text, std::wcslen(text), separator, flags);
}

void StringArrayStore::splitQuoted(const StrStoreBase &text, wchar_t separator, uint32_t flags)
{
    splitQuotedRange(text.getString(), text.size(), separator, flags);
}

// Flags: 2 apostrophes do not quote, 4 keeps enclosing quotation marks.
void StringArrayStore::splitQuotedRange(const wchar_t *text, uint64_t length, wchar_t separator, uint32_t flags)
{
    auto isQuote = [&](wchar_t c) { return c == L'"' || (c == L'\'' && !(flags & 2)); };
    uint64_t p = 0;
    while (p < length) {
        while (p < length && isWhitespaceChar(text[p]))
            p++;
        uint64_t start = p;
        wchar_t quote = 0;
        // Inside quotation marks the separator and the other kind of mark are plain characters. A
        // mark that is never closed runs to the end of the text.
        for (; p < length; p++) {
            wchar_t c = text[p];
            if (quote != 0) {
                if (c == quote)
                    quote = 0;
            } else if (isQuote(c)) {
                quote = c;
            } else if (c == separator) {
                break;
            }
        }
        uint64_t end = p;
        while (end > start && isWhitespaceChar(text[end - 1]))
            end--;
        // Outer white space is already gone, so only marks enclosing the whole piece are removed
        // and blanks within them survive. With a comma as separator, "a,b" in quotation marks
        // followed by , c gives a,b and c. The length test keeps a lone mark from counting as both
        // opening and closing.
        if (!(flags & 4) && end - start >= 2 && isQuote(text[start]) && text[end - 1] == text[start]) {
            start++;
            end--;
        }
        addPiece(text + start, end - start, false, true);
        // Steps over the separator that ended the piece; at the end of the text there is none.
        if (p < length)
            p++;
    }
}
