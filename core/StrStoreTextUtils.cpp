// StrStore members that need nothing above core: tests of the text, white space, quotes, filters,
// replacing, inserting and cutting.
#include <cwchar>
#include <cwctype>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"

namespace {

bool isSpaceOrTab(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

// The range is taken whole, so the multiplication and division signs at 0xD7 and 0xF7 pass as
// well.
bool isLatinExtraLetter(wchar_t c)
{
    return c >= 0xC0 && c <= 0x17F;
}

// Copies the characters that keep accepts, in their order, into a second string and then moves it
// into s.
template <typename Keep>
void keepOnly(StrStore &s, Keep keep)
{
    if (s.isEmpty())
        return;
    StrStore result(0, s.length() + 1);
    const wchar_t *p = s.getString();
    for (size_t i = 0; i < s.length(); ++i) {
        if (keep(p[i]))
            result.appendChar(p[i]);
    }
    s.move(result);
}

}  // namespace

// ---- read-only tests ---------------------------------------------------------------------

bool StrStoreBase::getTrimmedRange(int64_t &first, int64_t &last) const
{
    // Both bounds are inclusive, and the result tells whether there is anything to trim. Two
    // spaces, "ab" and one space give 2, 3 and true; an empty string gives 0, -1 and false.
    first = 0;
    last = static_cast<int64_t>(stringLength) - 1;
    if (stringLength == 0)
        return false;
    while (first <= last && isWhitespaceChar(string[first]))
        ++first;
    while (last > first && isWhitespaceChar(string[last]))
        --last;
    // For a text of white space only, first has run to stringLength. Raising last to match lets a
    // caller recognise the case by first == stringLength.
    if (last < first)
        last = first;
    return first != 0 || last != static_cast<int64_t>(stringLength) - 1;
}

// Same contract as getTrimmedRange, but with the HTML set of white space; trimHtmlWhitespace
// relies on the all-white result.
bool StrStoreBase::getHtmlTrimmedRange(int64_t &first, int64_t &last) const
{
    first = 0;
    last = static_cast<int64_t>(stringLength) - 1;
    if (stringLength == 0)
        return false;
    while (first <= last && isHtmlWhitespace(string[first]))
        ++first;
    while (last > first && isHtmlWhitespace(string[last]))
        --last;
    if (last < first)
        last = first;
    return first != 0 || last != static_cast<int64_t>(stringLength) - 1;
}

wchar_t StrStoreBase::firstNonSpaceChar() const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (!isWhitespaceChar(string[i]))
            return string[i];
    }
    // Zero stands for both an empty text and one of white space only.
    return 0;
}

bool StrStoreBase::containsHtmlWhitespace() const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (isHtmlWhitespace(string[i]))
            return true;
    }
    return false;
}

bool StrStoreBase::hasWhitespace(uint32_t flags) const
{
    if (stringLength == 0)
        return false;
    // Bits 1 and 2 look at the first and last character, and bits 4 and 8 at the whole text. Any
    // one match is enough.
    if ((flags & 1) && isHtmlWhitespace(string[0]))
        return true;
    if ((flags & 2) && isHtmlWhitespace(string[stringLength - 1]))
        return true;
    // The flag test in the condition skips the scan when neither bit 4 nor bit 8 is set.
    for (uint64_t i = 0; i < stringLength && (flags & 0xC); ++i) {
        if ((flags & 4) && string[i] == L' ')
            return true;
        if ((flags & 8) && isWhitespaceChar(string[i]))
            return true;
    }
    return false;
}

bool StrStoreBase::hasWhitespaceOfKind(int kind) const
{
    if (stringLength == 0)
        return false;
    switch (kind) {
    case 1: return isHtmlWhitespace(string[0]);
    case 2: return isHtmlWhitespace(string[stringLength - 1]);
    case 3: return hasChar(L' ');
    case 4: return containsHtmlWhitespace();
    // True when white space separates at least two words: "a b" passes, while "a" followed by a
    // space fails because nothing comes after the gap.
    case 5: {
        uint64_t i = 0;
        while (i < stringLength && isHtmlWhitespace(string[i]))
            ++i;
        uint64_t word = i;
        while (i < stringLength && !isHtmlWhitespace(string[i]))
            ++i;
        if (i == word || i == stringLength)
            return false;
        while (i < stringLength && isHtmlWhitespace(string[i]))
            ++i;
        return i < stringLength;
    }
    default: return false;
    }
}

bool StrStoreBase::isDoubleQuoted() const
{
    // The length test keeps a single quotation mark from serving as both the opening and the
    // closing one.
    return stringLength > 1 && string[0] == L'"' && string[stringLength - 1] == L'"';
}

bool StrStoreBase::isQuoted() const
{
    // Both ends must carry the same mark, so a text opened by one kind and closed by another is
    // not quoted.
    return stringLength > 1 && isQuoteChar(string[0]) && string[stringLength - 1] == string[0];
}

bool StrStoreBase::isPrintableAscii() const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (string[i] < 0x20 || string[i] > 0x7E)
            return false;
    }
    // An empty text passes here, whereas isAscii rejects it.
    return true;
}

bool StrStoreBase::containsAsciiUpper() const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (isUpperAsciiChar(string[i]))
            return true;
    }
    return false;
}

bool StrStoreBase::containsChar(wchar_t c) const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (string[i] == c)
            return true;
    }
    return false;
}

bool StrStoreBase::containsEitherChar(wchar_t c1, wchar_t c2) const
{
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (string[i] == c1 || string[i] == c2)
            return true;
    }
    return false;
}

int64_t StrStoreBase::countBadPercentEscapes() const
{
    int64_t bad = 0;
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (string[i] == L'%' && !isPercentEscapeAt(string + i))
            ++bad;
    }
    return bad;
}

bool StrStore::isAscii() const
{
    if (stringLength == 0)
        return false;
    for (size_t i = 0; i < stringLength; ++i) {
        // Zero is outside the accepted range, so a null character inside the text makes the result
        // false.
        if (string[i] < 1 || string[i] > 127)
            return false;
    }
    return true;
}

int64_t StrStore::lastIndexOfChar(wchar_t c) const
{
    // The test comes before the decrement takes effect, so the unsigned index stops after 0 and
    // does not wrap.
    for (size_t i = stringLength; i-- > 0;) {
        if (string[i] == c)
            return static_cast<int64_t>(i);
    }
    return -1;
}

wchar_t StrStoreBase::charAtOrZero(size_t index) const
{
    // An index equal to the length is let through and reads the terminator, which is also 0.
    if (string == nullptr || index > stringLength)
        return 0;
    return string[index];
}

bool StrStoreBase::startsWithHttpOrFtp() const
{
    const wchar_t *text = getString();
    while (isHtmlWhitespace(*text))
        ++text;
    // The colon belongs to the prefix, so a text that starts with https: does not match.
    return beginsWithAsciiNoCase(text, L"http:") || beginsWithAsciiNoCase(text, L"ftp:");
}

// ---- white space -------------------------------------------------------------------------

StrStore &StrStore::collapseHtmlWhitespace()
{
    if (stringLength == 0)
        return *this;
    if (isHtmlWhitespace(string[0]) || isHtmlWhitespace(string[stringLength - 1]))
        trimHtmlWhitespace();
    // Single separators are left alone unless a longer run makes the text worth rebuilding.
    for (uint64_t i = 1; i < stringLength; ++i) {
        // The rebuild affects the whole text: a lone tab between two words stays if there is no
        // longer run, but becomes a space once any run triggers it.
        if (isHtmlWhitespace(string[i]) && isHtmlWhitespace(string[i - 1]))
            return replaceWhitespaceRuns();
    }
    return *this;
}

StrStore &StrStore::replaceWhitespaceRuns()
{
    if (stringLength == 0)
        return *this;
    StrStore result(0, static_cast<size_t>(stringLength + 1));
    uint64_t i = 0;
    while (i < stringLength) {
        if (isHtmlWhitespace(string[i])) {
            // The whole run is consumed for one space. Runs at the ends also become a space, which
            // is why collapseHtmlWhitespace trims first.
            while (i < stringLength && isHtmlWhitespace(string[i]))
                ++i;
            result.appendChar(L' ');
        } else {
            result.appendChar(string[i++]);
        }
    }
    return move(result);
}

bool StrStore::trimHtmlWhitespace()
{
    int64_t first, last;
    if (!getHtmlTrimmedRange(first, last))
        return false;
    if (static_cast<uint64_t>(first) == stringLength) {
        clear();
        return true;
    }
    // With nothing to drop in front, shortening in place avoids a copy.
    if (first == 0) {
        truncateTo(static_cast<size_t>(last + 1));
        return true;
    }
    // The kept range lies in this string's own buffer, so it is copied out before move replaces
    // that buffer.
    StrStore kept(string + first, string + last, allocDefault);
    move(kept);
    return true;
}

bool StrStore::trimTrailingHtmlWhitespace()
{
    uint64_t n = stringLength;
    while (n > 0 && isHtmlWhitespace(string[n - 1]))
        --n;
    if (n == stringLength)
        return false;
    truncateTo(n);
    return true;
}

void StrStore::trimSpacesAndTabs()
{
    // Trimming the end first empties a text of blanks only, so the scan from the front then finds
    // nothing to erase.
    trimTrailingSpacesAndTabs();
    uint64_t first = 0;
    while (first < stringLength && isSpaceOrTab(string[first]))
        ++first;
    if (first > 0)
        eraseRange(0, static_cast<int64_t>(first));
}

void StrStore::trimTrailingSpacesAndTabs()
{
    uint64_t n = stringLength;
    while (n > 0 && isSpaceOrTab(string[n - 1]))
        --n;
    truncateTo(n);
}

// ---- quotes ------------------------------------------------------------------------------

bool StrStore::unquote()
{
    // Only a matching pair is removed, and a lone mark is left alone; stripQuotes treats each end
    // by itself.
    if (!isQuoted())
        return false;
    eraseRange(static_cast<int64_t>(stringLength) - 1, -1);
    eraseRange(0, 1);
    return true;
}

bool StrStore::stripQuotes()
{
    bool removed = false;
    if (stringLength > 0 && isQuoteChar(string[stringLength - 1])) {
        truncateTo(stringLength - 1);
        removed = true;
    }
    // The length is tested again because a text of one quotation mark is already empty after the
    // first step.
    if (stringLength > 0 && isQuoteChar(string[0])) {
        eraseRange(0, 1);
        removed = true;
    }
    return removed;
}

// ---- filters -----------------------------------------------------------------------------

void StrStore::keepPrintable()
{
    // iswprint follows the C locale in force, so the characters kept can differ with that setting.
    keepOnly(*this, [](wchar_t c) { return std::iswprint(static_cast<wint_t>(c)) != 0; });
}

void StrStore::keepLetters()
{
    keepOnly(*this, [](wchar_t c) { return isAlphaChar(c) || isLatinExtraLetter(c); });
}

void StrStore::keepLettersOrDigits()
{
    keepOnly(*this, [](wchar_t c) { return isAlphaChar(c) || isDigitChar(c) || isLatinExtraLetter(c); });
}

void StrStore::keepLettersEx(uint32_t flags)
{
    bool latin = (flags & 1) != 0;
    keepOnly(*this, [latin](wchar_t c) { return isAlphaChar(c) || (latin && isLatinExtraLetter(c)); });
}

void StrStore::keepDigits()
{
    // A text of digits only would be rebuilt unchanged, so the copy is skipped.
    if (isAllDigits())
        return;
    keepOnly(*this, isDigitChar);
}

// ---- replacing ---------------------------------------------------------------------------

int64_t StrStore::replaceChar(wchar_t from, wchar_t to)
{
    // Works in place and never changes the length. The count includes matches even when from and
    // to are equal.
    int64_t n = 0;
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (string[i] == from) {
            string[i] = to;
            ++n;
        }
    }
    return n;
}

// ---- inserting and cutting ---------------------------------------------------------------

void StrStore::insertAt(const wchar_t *text, int64_t index)
{
    // An index equal to the length is valid and adds the text at the end; a negative or larger one
    // changes nothing.
    if (text == nullptr || text[0] == 0 || index < 0 || static_cast<uint64_t>(index) > stringLength)
        return;
    if (index == 0) {
        prependText(text);
        return;
    }
    // Assembled aside, so text may point into this string. Inserting "X" at 2 in "abcd" joins
    // "ab", "X" and "cd".
    StrStore result(0, static_cast<size_t>(stringLength + std::wcslen(text) + 1));
    result.append(string, index);
    result.append(text);
    result.append(string + index, static_cast<int64_t>(stringLength) - index);
    move(result);
}

void StrStore::insertAfterNoCase(const wchar_t *text, const wchar_t *anchor)
{
    if (anchor == nullptr || anchor[0] == 0)
        return;
    int64_t at = findNoCase(anchor);
    // The insertion point is just past the match: with anchor "B" found at 1 in "abc", the text
    // goes in at 2.
    if (at >= 0)
        insertAt(text, at + static_cast<int64_t>(std::wcslen(anchor)));
}

StrStore &StrStore::prepend(const wchar_t *text)
{
    return prependText(text);
}

StrStore &StrStore::prependWithSpace(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    if (stringLength == 0)
        return setString(text);
    size_t n = std::wcslen(text);
    // A space is needed only when neither side of the joint has white space. It goes in before the
    // text does, because each prepend lands in front of the last.
    if (!isHtmlWhitespace(string[0]) && !isHtmlWhitespace(text[n - 1]))
        prependText(L" ", 1);
    return prependText(text, static_cast<int64_t>(n));
}

bool StrStore::removePrefixNoCase(const wchar_t *prefix, int64_t n)
{
    if (prefix == nullptr || prefix[0] == 0)
        return false;
    size_t len = std::wcslen(prefix);
    if (n >= 0 && static_cast<size_t>(n) < len)
        len = static_cast<size_t>(n);
    if (len == 0 || len > stringLength || compareNNoCase(string, prefix, len) != 0)
        return false;
    eraseRange(0, static_cast<int64_t>(len));
    return true;
}

int64_t StrStore::truncateAtChar(wchar_t c)
{
    return truncateAtCharEx(c, 0);
}

int64_t StrStore::truncateAtCharEx(wchar_t c, uint32_t flags)
{
    if (c == 0)
        return -1;
    uint64_t i = 0;
    // Bit 1 passes over a leading run of c, and bit 2 keeps the character found. For '/' in
    // "//a/b", bit 1 leaves "//a", both bits leave "//a/", and either way 3 is returned.
    if (flags & 1) {
        while (i < stringLength && string[i] == c)
            ++i;
    }
    for (; i < stringLength; ++i) {
        if (string[i] == c) {
            truncateTo((flags & 2) ? i + 1 : i);
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

int64_t StrStore::removeFragment(StrStore *fragment)
{
    // Searching from the end finds the last '#'. In "a#b#cd" it is at 3, so "a#b" stays and 3 is
    // returned, the '#' included.
    for (uint64_t i = stringLength; i > 0; --i) {
        if (string[i - 1] == L'#') {
            int64_t removed = static_cast<int64_t>(stringLength - (i - 1));
            // The fragment, with its '#', must be copied before the cut below puts a terminator in
            // its place.
            if (fragment != nullptr)
                fragment->setStringFromRange(string + i - 1, string + stringLength - 1);
            truncateTo(i - 1);
            return removed;
        }
    }
    return 0;
}

int64_t StrStore::removeSuffixNoCase(const wchar_t *suffix, int64_t len)
{
    // suffix must hold at least len characters. The length test also keeps the unsigned
    // subtraction below from wrapping.
    if (suffix == nullptr || len <= 0 || static_cast<uint64_t>(len) > stringLength)
        return 0;
    uint64_t at = stringLength - static_cast<uint64_t>(len);
    if (compareNNoCase(string + at, suffix, static_cast<size_t>(len)) != 0)
        return 0;
    truncateTo(at);
    return len;
}

int64_t StrStore::removeSuffixNoCase(const wchar_t *suffix)
{
    return suffix == nullptr ? 0 : removeSuffixNoCase(suffix, static_cast<int64_t>(std::wcslen(suffix)));
}

int64_t StrStore::removeSuffixNoCase(const StrStoreBase &suffix)
{
    StrStore copy(suffix);
    return removeSuffixNoCase(copy.getString(), static_cast<int64_t>(copy.length()));
}

StrStore &StrStore::setFromNarrowRange(const char *first, const char *last)
{
    // Clearing first means that a null first, or a last before first, leaves an empty string.
    clear();
    if (first == nullptr)
        return *this;
    // Without a last the text runs to its terminator; otherwise last is itself included, hence the
    // + 1 below.
    if (last == nullptr) {
        appendA(first);
        return *this;
    }
    if (last < first)
        return *this;
    appendA(first, last - first + 1);
    return *this;
}

void StrStore::shrinkToFitBuffer()
{
    shrinkToFit();
}

StrStore &StrStore::appendWithComma(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    return appendWithComma(StrStore(text));
}

// ---- texts of other layers' values that need nothing above core ------------------------

StrStore &StrStore::setCharsetFromContentType(const wchar_t *value)
{
    clear();
    if (value == nullptr)
        return *this;
    for (const wchar_t *p = value; *p; ++p) {
        // The name is tried at each position, so it is found after a media type as well as at the
        // start. The first match decides.
        if (beginsWithAsciiNoCase(p, L"charset=")) {
            const wchar_t *start = p + 8;
            const wchar_t *end = start;
            // The value ends at the first character that is not a letter, digit or hyphen:
            // "charset=utf-8; x" gives "utf-8". If none qualifies, the result is empty.
            while (isAlphaChar(*end) || isDigitChar(*end) || *end == L'-')
                ++end;
            setStringN(start, static_cast<size_t>(end - start));
            break;
        }
    }
    return *this;
}

StrStore &StrStore::setWithoutFragment(const wchar_t *text)
{
    if (text == nullptr) {
        clear();
        return *this;
    }
    StrStore copy(text);
    // The cut is at the last '#', whereas setWithoutQuery cuts at the first '?'. Working on a copy
    // lets text be this string's own buffer.
    int64_t hash = copy.lastIndexOfChar(L'#');
    if (hash >= 0)
        copy.truncateTo(static_cast<size_t>(hash));
    return move(copy);
}

StrStore &StrStore::setWithoutFragment(const StrStoreBase &text)
{
    return setWithoutFragment(text.getString());
}

StrStore &StrStore::setWithoutQuery(const wchar_t *text)
{
    if (text == nullptr) {
        clear();
        return *this;
    }
    StrStore copy(text);
    copy.truncateAtChar(L'?');
    return move(copy);
}

bool StrStore::setToFileName(const wchar_t *path, bool urlStyle)
{
    if (path == nullptr) {
        clear();
        return false;
    }
    StrStore copy(path);
    const wchar_t separator = urlStyle ? L'/' : L'\\';
    int64_t cut = -1;
    for (int64_t i = static_cast<int64_t>(copy.length()) - 1; i >= 0; --i) {
        wchar_t c = copy.getString()[i];
        // A colon also ends the search in both styles, so "C:name" gives "name".
        if (c == separator || c == L':') {
            cut = i;
            break;
        }
    }
    // With no separator the whole path is the name, and false reports that nothing was cut off.
    if (cut < 0) {
        move(copy);
        return false;
    }
    // In "C:\dir\a.txt" the cut is at 6 and "a.txt" remains. A path that ends in a separator gives
    // an empty name but still returns true.
    setString(copy.getString() + cut + 1);
    return true;
}

StrStore &StrStore::getStringBetween(StrStore &out, const wchar_t *startMark, const wchar_t *endMark,
                                     uint32_t options) const
{
    // out may be this string: find both marks before out changes.
    StrStore part;
    // A null or empty mark, or one that is not found, leaves part empty, so out is emptied too.
    if (startMark != nullptr && endMark != nullptr && startMark[0] != 0 && endMark[0] != 0) {
        bool ignoreCase = (options & 0x1) != 0;
        const wchar_t *text = getString();
        int64_t start = ignoreCase ? findStringNoCase(text, startMark) : findString(text, startMark);
        int64_t end = -1;
        if (start >= 0) {
            // Moving start past its mark keeps the end search from matching inside it. In "a[b]c"
            // start goes from 1 to 2, the end is found at 3, and "b" results.
            start += static_cast<int64_t>(std::wcslen(startMark));
            end = ignoreCase ? findStringNoCase(text, endMark, start) : findString(text, endMark, start);
        }
        if (end >= 0)
            part.setStringN(text + start, static_cast<size_t>(end - start));
    }
    return out.move(part);
}

StrStore &StrStore::appendJsonQuoted(const wchar_t *text)
{
    appendChar(L'"');
    // A null text skips the loop and gives just the pair of quotation marks.
    for (const wchar_t *p = text; p != nullptr && *p != 0; ++p) {
        switch (*p) {
        case 0x09: append(L"\\t"); break;
        case 0x0A: append(L"\\n"); break;
        case 0x0D: append(L"\\r"); break;
        case L'"': append(L"\\\""); break;
        case L'\\': append(L"\\\\"); break;
        default: appendChar(*p); break;
        }
    }
    return appendChar(L'"');
}

// ---- message endings --------------------------------------------------------------------

StrStore &StrStore::appendDisplayLimitNote(int64_t limit)
{
    // Limits 1 and 3 have complete sentences of their own; other values put the number between a
    // stored beginning and " times."
    if (limit == 1)
        return appendWord(textRow(TextRow::supportMessageDisplayedOnlyOnce));
    if (limit == 3)
        return appendWord(textRow(TextRow::supportMessageDisplayedUp3Times));
    StrStore sentence(textRow(TextRow::supportMessageDisplayedUp));
    sentence.appendLong(static_cast<long>(limit));
    sentence.append(L" times.");
    return appendWord(sentence);
}

StrStore &StrStore::appendShownTimesNote(int64_t limit)
{
    // A negative limit adds no note at all.
    if (limit >= 0)
        appendDisplayLimitNote(limit);
    return *this;
}

StrStore &StrStore::normalizeResolutionUnit()
{
    // Lower case comes first so that the replacement also catches capitals: "2DPPX" becomes
    // "2dppx" and then "2x".
    for (uint64_t i = 0; i < stringLength; ++i)
        string[i] = asciiToLower(string[i]);
    replaceAll(L"dppx", L"x");
    return *this;
}
