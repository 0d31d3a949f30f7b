/*
 * Answers questions about a wide string held as a pointer and a length, and copies parts of it
 * into other stores or into UTF-8 buffers. A store may have a null pointer, so methods either test
 * the pointer or the length before touching the characters, or go through getString(). Comparisons
 * come in two kinds: those that take a length use it as the limit, while those on plain text stop
 * at the first zero character. Searches report an offset or -1, and the contains and has tests are
 * thin wrappers over them. Extraction methods write to a caller's store, which getSubstring allows
 * to be this same object.
 */
#include "core/StrStore.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/NumberFormat.h"
#include "core/WideText.h"

namespace {

// The C library's single-byte mapping, defined for -128..255 only.
wchar_t singleByteLower(wchar_t c)
{
    // Passing std::tolower a value that is neither EOF nor an unsigned char is undefined, so wider
    // characters come back unchanged. The mapping follows the current C locale.
    if (c < -128 || c > 255)
        return c;
    return static_cast<wchar_t>(std::tolower(static_cast<int>(c)));
}

}  // namespace

// One shared, static zero-length string that stands in for a null pointer, so comparison code
// needs no separate null branch. Callers must not free it.
const wchar_t *StrStoreBase::emptyText()
{
    static const wchar_t empty[1] = {0};
    return empty;
}

// ---- equality ----------------------------------------------------------------------------

bool StrStoreBase::equals(const wchar_t *text) const
{
    return text != nullptr && std::wcscmp(getString(), text) == 0;
}

// Requires the exact length, then compares that many characters, so embedded zeros count as
// content. A null text matches only when len is 0 and the store is empty; a negative len never
// matches.
bool StrStoreBase::equals(const wchar_t *text, int64_t len) const
{
    if (len < 0 || static_cast<uint64_t>(len) != stringLength)
        return false;
    return stringLength == 0 || (text != nullptr && std::wmemcmp(string, text, stringLength) == 0);
}

bool StrStoreBase::equals(const StrStoreBase *other) const
{
    return other != nullptr && equals(*this, *other);
}

bool StrStoreBase::equals(const StrStoreBase &a, const StrStoreBase &b)
{
    if (a.stringLength != b.stringLength)
        return false;
    // The length test comes first because an empty store may have a null pointer, which must not
    // reach wmemcmp.
    return a.stringLength == 0 || std::wmemcmp(a.string, b.string, a.stringLength) == 0;
}

bool StrStoreBase::equalsNoCase(const wchar_t *text) const
{
    return text != nullptr && caseCompare(getString(), text) == 0;
}

bool StrStoreBase::equalsNoCase(const wchar_t *text, int64_t len) const
{
    if (len < 0 || static_cast<uint64_t>(len) != stringLength)
        return false;
    return stringLength == 0 || (text != nullptr && caseCompareN(string, text, stringLength) == 0);
}

bool StrStoreBase::equalsNoCase(const StrStoreBase *other) const
{
    return other != nullptr && equalsNoCase(*this, *other);
}

bool StrStoreBase::equalsNoCase(const StrStoreBase &a, const StrStoreBase &b)
{
    if (a.stringLength != b.stringLength)
        return false;
    return a.stringLength == 0 || caseCompare(a.string, b.string) == 0;
}

bool StrStoreBase::isEqualNoCase(const StrStoreBase &a, const StrStoreBase &b)
{
    return equalsNoCase(a, b);
}

// Null text counts as empty here, whereas equalsNoCase(text) is false for null. Swapping one for
// the other changes the result for an empty store compared with null.
bool StrStoreBase::isEqualNoCase(const wchar_t *text) const
{
    return caseCompare(getString(), text ? text : emptyText()) == 0;
}

bool StrStoreBase::isNotEqualNoCase(const wchar_t *text) const
{
    return !isEqualNoCase(text);
}

bool StrStoreBase::isNotEqualNoCase(const StrStoreBase &a, const StrStoreBase &b)
{
    return !equalsNoCase(a, b);
}

// Compares at most n characters, stopping early at a terminator. With n of 0, any non-null text is
// equal.
bool StrStoreBase::equalsN(const wchar_t *text, size_t n) const
{
    return text != nullptr && std::wcsncmp(getString(), text, n) == 0;
}

bool StrStoreBase::equalsNNoCase(const wchar_t *text, size_t n) const
{
    return text != nullptr && caseCompareN(getString(), text, n) == 0;
}

bool StrStoreBase::equalsChar(wchar_t c) const
{
    return stringLength == 1 && string[0] == c;
}

bool StrStoreBase::isSingleChar(wchar_t c) const
{
    return equalsChar(c);
}

// Ordering callback whose first argument is ignored. A null store sorts as an empty one, so the
// two are equivalent and the order stays consistent for sorting.
bool StrStoreBase::lessThan(const void *, const StrStoreBase *a, const StrStoreBase *b)
{
    return std::wcscmp(a ? a->getString() : emptyText(), b ? b->getString() : emptyText()) < 0;
}

bool StrStoreBase::lessThanNoCase(const void *, const StrStoreBase *a, const StrStoreBase *b)
{
    return caseCompare(a ? a->getString() : emptyText(), b ? b->getString() : emptyText()) < 0;
}

// ---- prefixes, suffixes, lists -----------------------------------------------------------

bool StrStoreBase::beginsWith(const wchar_t *text) const
{
    // The leading :: is needed because the member functions of the same name hide the free
    // function inside this class.
    return ::beginsWith(getString(), text);
}

// Works on lengths, so an empty prefix matches every store, including one with a null pointer.
bool StrStoreBase::beginsWith(const StrStoreBase &other) const
{
    return other.stringLength <= stringLength &&
           (other.stringLength == 0 || std::wmemcmp(string, other.string, other.stringLength) == 0);
}

bool StrStoreBase::beginsWithNoCase(const wchar_t *text) const
{
    return ::beginsWithNoCase(getString(), text);
}

bool StrStoreBase::beginsWithNoCase(const StrStoreBase &other) const
{
    return other.stringLength <= stringLength &&
           (other.stringLength == 0 || caseCompareN(string, other.string, other.stringLength) == 0);
}

// Looks at the first buffer element without checking the length, so a zero c matches an empty
// store that has a terminated buffer. startsWithChar demands at least one character and is false
// there.
bool StrStoreBase::beginsWithChar(wchar_t c) const
{
    return string != nullptr && string[0] == c;
}

bool StrStoreBase::startsWithChar(wchar_t c) const
{
    return stringLength > 0 && string[0] == c;
}

bool StrStoreBase::endsWithChar(wchar_t c) const
{
    return stringLength > 0 && string[stringLength - 1] == c;
}

// A negative len means text is zero-terminated and gets measured. For a store of 8 characters and
// a 3-character suffix, the comparison starts at offset 5. An empty suffix matches, a null one
// does not.
bool StrStoreBase::endsWith(const wchar_t *text, int64_t len) const
{
    if (text == nullptr)
        return false;
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    return n <= stringLength && (n == 0 || std::wmemcmp(string + stringLength - n, text, n) == 0);
}

bool StrStoreBase::endsWith(const StrStoreBase &other) const
{
    return endsWith(other.getString(), static_cast<int64_t>(other.stringLength));
}

bool StrStoreBase::endsWithNoCase(const wchar_t *text, int64_t len) const
{
    if (text == nullptr)
        return false;
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    return n <= stringLength && (n == 0 || caseCompareN(string + stringLength - n, text, n) == 0);
}

bool StrStoreBase::endsWithNoCase(const StrStoreBase &other) const
{
    return endsWithNoCase(other.getString(), static_cast<int64_t>(other.stringLength));
}

// Tests the very first characters, so leading white space makes this false, unlike isInsecureUrl,
// which skips HTML white space first.
bool StrStoreBase::isHttpUrl() const
{
    return string != nullptr && (::beginsWithNoCase(string, L"http:") || ::beginsWithNoCase(string, L"https:"));
}

bool StrStoreBase::isInsecureUrl() const
{
    if (string == nullptr)
        return false;
    const wchar_t *s = string;
    while (*s != 0 && isHtmlWhitespace(*s))
        s++;
    return beginsWithAsciiNoCase(s, L"http:") || beginsWithAsciiNoCase(s, L"ftp:");
}

bool StrStoreBase::beginsWithUrlScheme(const StrStoreBase *text)
{
    return text != nullptr && ::beginsWithUrlScheme(text->getString());
}

// The list ends at a null pointer or at an empty string, whichever comes first. An empty store
// therefore never matches, and entries placed after an empty string are not seen.
bool StrStoreBase::isInList(const wchar_t *const *list) const
{
    if (list == nullptr || string == nullptr)
        return false;
    for (; *list != nullptr && (*list)[0] != 0; ++list) {
        if (std::wcscmp(string, *list) == 0)
            return true;
    }
    return false;
}

bool StrStoreBase::isInListNoCase(const wchar_t *const *list) const
{
    // Failures are passed on with a message id of their own, and the overload below uses a
    // different id, so the two can be told apart. Nothing is returned after the handler, so
    // rethrowWithCode must not return.
    try {
        return isOneOfNoCase(list);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isInListNoCaseFault, e);
    }
}

// Here only a null pointer ends the list, so an empty string is an ordinary entry and can match an
// empty store whose pointer is not null.
bool StrStoreBase::isInListNoCase(const wchar_t *const *list, NullEndedList) const
{
    try {
        if (list == nullptr || string == nullptr)
            return false;
        for (; *list != nullptr; ++list) {
            if (caseCompare(string, *list) == 0)
                return true;
        }
        return false;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::isInListNoCaseFault2, e);
    }
}

bool StrStoreBase::isOneOfNoCase(const wchar_t *const *list) const
{
    return string != nullptr && ::isInListNoCase(string, list);
}

int64_t StrStoreBase::findInListNoCase(const wchar_t *const *list) const
{
    if (list == nullptr)
        return -1;
    const wchar_t *text = getString();
    for (int64_t i = 0; list[i] != nullptr && list[i][0] != 0; ++i) {
        if (caseCompare(text, list[i]) == 0)
            return i;
    }
    return -1;
}

// count receives the position of the match, or the number of entries when there is none. With the
// list "a", "b", "" a store holding "B" gives true and 1, while "z" gives false and 2. A null list
// gives false and 0.
bool StrStoreBase::indexInListNoCase(int64_t *count, const wchar_t *const *list) const
{
    int64_t i = 0;
    bool found = false;
    if (list != nullptr) {
        const wchar_t *text = getString();
        for (; list[i] != nullptr && list[i][0] != 0; ++i) {
            if (caseCompare(text, list[i]) == 0) {
                found = true;
                break;
            }
        }
    }
    if (count)
        *count = i;
    return found;
}

// The first matching entry wins, not the longest. With the list "ab", "abc" the text "abcd"
// reports index 0, so longer prefixes must be listed before their shorter forms.
bool StrStoreBase::beginsWithOneOf(const wchar_t *const *list, int64_t *index) const
{
    // Set before any return, so the caller reads -1 whenever the result is false.
    if (index)
        *index = -1;
    if (list == nullptr)
        return false;
    for (int64_t i = 0; list[i] != nullptr && list[i][0] != 0; ++i) {
        if (::beginsWith(getString(), list[i])) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

bool StrStoreBase::beginsWithOneOfNoCase(const wchar_t *const *list, int64_t *index) const
{
    if (index)
        *index = -1;
    if (list == nullptr)
        return false;
    for (int64_t i = 0; list[i] != nullptr && list[i][0] != 0; ++i) {
        if (::beginsWithNoCase(getString(), list[i])) {
            if (index)
                *index = i;
            return true;
        }
    }
    return false;
}

// ---- search ------------------------------------------------------------------------------

int64_t StrStoreBase::indexOf(const wchar_t *text, int flags) const
{
    if (text == nullptr || string == nullptr)
        return -1;
    size_t n = std::wcslen(text);
    bool noCase = (flags & 4) != 0;
    if (flags & 2) {
        if (n > stringLength)
            return -1;
        // Only the tail can match in this mode, so one comparison is enough: 10 characters and a
        // text of 3 compare from offset 7. An empty text matches at stringLength.
        const wchar_t *at = string + stringLength - n;
        bool equal = noCase ? caseCompare(at, text) == 0 : std::wcscmp(at, text) == 0;
        return equal ? static_cast<int64_t>(stringLength - n) : -1;
    }
    // Outside end mode an empty text is never found, so contains(L"") is false.
    if (n == 0 || n > stringLength)
        return -1;
    // Cheap filter that avoids a full comparison at most offsets. In the case-blind search
    // singleByteLower leaves characters above 255 alone, so such a first character must match
    // exactly even though case is ignored.
    wchar_t first = noCase ? singleByteLower(text[0]) : text[0];
    for (size_t i = 0; i + n <= stringLength; ++i) {
        if (noCase) {
            if (singleByteLower(string[i]) == first && caseCompareN(string + i, text, n) == 0)
                return static_cast<int64_t>(i);
        } else if (string[i] == first && std::wmemcmp(string + i, text, n) == 0) {
            return static_cast<int64_t>(i);
        }
    }
    return -1;
}

// The 1 sets neither bit that indexOf tests, which gives a plain case-sensitive search over the
// whole store.
bool StrStoreBase::contains(const wchar_t *text) const
{
    return indexOf(text, 1) >= 0;
}

bool StrStoreBase::containsNoCase(const wchar_t *text) const
{
    return indexOf(text, 4) >= 0;
}

bool StrStoreBase::containsNoCase(const StrStoreBase &other) const
{
    return other.stringLength <= stringLength && indexOf(other.getString(), 4) >= 0;
}

int64_t StrStoreBase::find(const wchar_t *text, int64_t start) const
{
    return findString(getString(), text, start, 0);
}

int64_t StrStoreBase::find(const StrStoreBase &other, int64_t start) const
{
    return findString(getString(), other.getString(), start, other.stringLength);
}

int64_t StrStoreBase::findNoCase(const wchar_t *text) const
{
    return findStringNoCase(getString(), text, 0);
}

int64_t StrStoreBase::findNoCaseFrom(const wchar_t *text, int64_t start) const
{
    return findStringNoCase(getString(), text, start);
}

int64_t StrStoreBase::findNoCaseFrom(const StrStoreBase &other, int64_t start) const
{
    return findStringNoCase(getString(), other.getString(), start);
}

int64_t StrStoreBase::findChar(wchar_t c, int64_t start) const
{
    // Zero is treated as the terminator and never found, even if the store has embedded zeros;
    // hasChar follows this rule too. countChar has no such test and does count them.
    if (c == 0)
        return -1;
    // A negative start is taken as 0, and a start at or past the end skips the loop and gives -1.
    for (uint64_t i = start < 0 ? 0 : static_cast<uint64_t>(start); i < stringLength; ++i) {
        if (string[i] == c)
            return static_cast<int64_t>(i);
    }
    return -1;
}

int64_t StrStoreBase::indexOfChar(wchar_t c, int64_t start) const
{
    return findChar(c, start);
}

int64_t StrStoreBase::countChar(wchar_t c) const
{
    int64_t count = 0;
    for (uint64_t i = 0; i < stringLength; ++i)
        count += string[i] == c;
    return count;
}

bool StrStoreBase::hasChar(wchar_t c) const
{
    return findChar(c, 0) >= 0;
}

bool StrStoreBase::containsCharNoCase(wchar_t c) const
{
    return ::containsCharNoCase(getString(), c);
}

// ---- characters --------------------------------------------------------------------------

wchar_t StrStoreBase::firstChar() const
{
    return stringLength ? string[0] : 0;
}

wchar_t StrStoreBase::lastChar() const
{
    return stringLength ? string[stringLength - 1] : 0;
}

// Points into the store's own buffer, so it is usable only while that buffer stays in place. Null
// for an empty store.
const wchar_t *StrStoreBase::lastCharPtr() const
{
    return stringLength ? string + stringLength - 1 : nullptr;
}

wchar_t StrStoreBase::firstCharLower() const
{
    return stringLength ? singleByteLower(string[0]) : 0;
}

// ---- white space -------------------------------------------------------------------------

namespace {

// False for an empty range, so an empty store is not "all white space". Together with anyNot,
// which is also false there, this means isAllWhitespace and hasNonWhitespace are not opposites:
// both are false on an empty store.
template <typename Pred>
bool allOf(const wchar_t *s, uint64_t n, Pred pred)
{
    if (n == 0)
        return false;
    for (uint64_t i = 0; i < n; ++i) {
        if (!pred(s[i]))
            return false;
    }
    return true;
}

template <typename Pred>
bool anyNot(const wchar_t *s, uint64_t n, Pred pred)
{
    for (uint64_t i = 0; i < n; ++i) {
        if (!pred(s[i]))
            return true;
    }
    return false;
}

// 0xA0 is the no-break space, added here on top of what isWhitespaceChar accepts.
bool isSpaceOrNbsp(wchar_t c)
{
    return c == 0xA0 || isWhitespaceChar(c);
}

bool isHtmlSpaceOrNbsp(wchar_t c)
{
    return c == 0xA0 || isHtmlWhitespace(c);
}

}  // namespace

bool StrStoreBase::isAllWhitespace() const
{
    return allOf(string, stringLength, isWhitespaceChar);
}

bool StrStoreBase::isAllHtmlWhitespace() const
{
    return allOf(string, stringLength, isHtmlWhitespace);
}

bool StrStoreBase::isAllWhitespaceOrNbsp() const
{
    return allOf(string, stringLength, isSpaceOrNbsp);
}

bool StrStoreBase::hasNonWhitespace() const
{
    return anyNot(string, stringLength, isWhitespaceChar);
}

bool StrStoreBase::hasNonHtmlWhitespace() const
{
    return anyNot(string, stringLength, isHtmlWhitespace);
}

bool StrStoreBase::hasNonWhitespaceOrNbsp() const
{
    return anyNot(string, stringLength, isSpaceOrNbsp);
}

bool StrStoreBase::hasNonHtmlWhitespaceOrNbsp() const
{
    return anyNot(string, stringLength, isHtmlSpaceOrNbsp);
}

bool StrStoreBase::beginsWithWhitespace() const
{
    return stringLength && isWhitespaceChar(string[0]);
}

bool StrStoreBase::endsWithWhitespace() const
{
    return stringLength && isWhitespaceChar(string[stringLength - 1]);
}

bool StrStoreBase::beginsWithHtmlWhitespace() const
{
    return stringLength && isHtmlWhitespace(string[0]);
}

bool StrStoreBase::endsWithHtmlWhitespace() const
{
    return stringLength && isHtmlWhitespace(string[stringLength - 1]);
}

bool StrStoreBase::hasHtmlWhitespaceAtEnds() const
{
    return beginsWithHtmlWhitespace() || endsWithHtmlWhitespace();
}

// Does not go through allOf, and differs on empty input: an empty store with a non-null pointer
// gives true, a null pointer gives false.
bool StrStoreBase::isAllDigits() const
{
    if (string == nullptr)
        return false;
    for (uint64_t i = 0; i < stringLength; ++i) {
        if (!std::iswdigit(static_cast<wint_t>(string[i])))
            return false;
    }
    return true;
}

// ---- numbers -----------------------------------------------------------------------------

long StrStoreBase::toLong() const
{
    return string ? std::wcstol(string, nullptr, 10) : 0;
}

// Base 16 lets wcstol accept an optional 0x prefix, so "0x1F" and "1F" both give 31.
long StrStoreBase::toLongHex() const
{
    return string ? std::wcstol(string, nullptr, 16) : 0;
}

double StrStoreBase::toDouble() const
{
    return string ? wcstodC(string, nullptr) : 0.0;
}

// Parses a leading decimal number and reports where it stopped. For "  -42px" the result is -42
// and end points at the p. Without digits the result is 0 and end lies past the white space and
// any sign, so "+x" leaves it at the x. The end pointer refers to the text from getString(), not
// to a copy.
long StrStoreBase::toLongWithEnd(const wchar_t **end) const
{
    const wchar_t *p = getString();
    while (isWhitespaceChar(*p))
        ++p;
    const wchar_t *digits = p;
    if (*digits == L'+' || *digits == L'-')
        ++digits;
    const wchar_t *after = digits;
    while (isDigitChar(*after))
        ++after;
    if (end)
        *end = after;
    // Conversion starts at p rather than digits so that the sign is included.
    return after == digits ? 0 : std::wcstol(p, nullptr, 10);
}

// Accepts leading HTML white space and then digits up to the terminator; a sign or any trailing
// character fails. " 12" gives 12, "12 " fails.
bool StrStoreBase::isPositiveInt(int64_t *value) const
{
    const wchar_t *p = getString();
    while (isHtmlWhitespace(*p))
        ++p;
    if (!isDigitChar(*p))
        return false;
    const wchar_t *digits = p;
    while (isDigitChar(*p))
        ++p;
    if (*p != 0)
        return false;
    long number = std::wcstol(digits, nullptr, 10);
    // Written for any well-formed number, so "0" stores 0 and still returns false. A badly formed
    // text leaves value untouched.
    if (value)
        *value = number;
    return number > 0;
}

// ---- parts -------------------------------------------------------------------------------

void StrStoreBase::getSubstring(StrStore &out, int64_t start, int64_t count, int lineEndMode) const
{
    // out.clear() would destroy the source when both are the same object, so the work is redone
    // from a temporary copy.
    if (static_cast<const StrStoreBase *>(&out) == this) {
        StrStore source(static_cast<const StrStoreBase &>(*this), 0);
        source.getSubstring(out, start, count, lineEndMode);
        return;
    }
    out.clear();
    if (start < 0) {
        if (count >= 0) {
            // The part of the range before the text is cut off: start -3 with count 5 becomes
            // start 0 with count 2. A count that drops below 0 must return here, because further
            // down a negative count means everything up to the end.
            count += start;
            if (count < 0)
                return;
        }
        start = 0;
    }
    if (static_cast<uint64_t>(start) >= stringLength)
        return;
    uint64_t available = stringLength - static_cast<uint64_t>(start);
    uint64_t n = (count < 0 || static_cast<uint64_t>(count) > available) ? available : static_cast<uint64_t>(count);
    if (lineEndMode != 1 && lineEndMode != 2) {
        out.append(string + start, static_cast<int64_t>(n), true);
        return;
    }
    StrStore piece(0, static_cast<size_t>(n + 1));
    const wchar_t *p = string + start;
    for (uint64_t i = 0; i < n; ++i) {
        wchar_t c = p[i];
        if (c == L'\r' || c == L'\n') {
            if (lineEndMode == 2) {
                piece.appendChar(L' ');
                // A carriage return and line feed pair yields a single space. The bound on i keeps
                // the look-ahead inside the requested part.
                if (c == L'\r' && i + 1 < n && p[i + 1] == L'\n')
                    ++i;
            }
            continue;
        }
        piece.appendChar(c);
    }
    out.append(piece);
}

// Both ends are inclusive, so 2 to 4 copies three characters. A negative or too large end means
// the last character.
void StrStoreBase::getSubstringRange(StrStore &out, int64_t start, int64_t end) const
{
    if (end < 0 || static_cast<uint64_t>(end) >= stringLength)
        end = static_cast<int64_t>(stringLength) - 1;
    if (start < 0)
        start = 0;
    // Also catches the empty store, where end has become -1. Without this, an end further below
    // start would give a negative count, which getSubstring reads as "to the end".
    if (end < start) {
        out.clear();
        return;
    }
    getSubstring(out, start, end - start + 1, 0);
}

namespace {

void keepPrintable(StrStore &out)
{
    wchar_t *p = out.data();
    if (p == nullptr)
        return;
    size_t kept = 0;
    // Compacts in place. kept never exceeds i, so no character is overwritten before it has been
    // read. What counts as printable depends on the C locale.
    for (size_t i = 0; i < out.length(); ++i) {
        if (std::iswprint(static_cast<wint_t>(p[i])))
            p[kept++] = p[i];
    }
    out.truncateTo(kept);
}

}  // namespace

// Builds a one-line excerpt with the range in [[[ ]]] and up to 40 characters on either side.
// Everything is read before out is written, so out may be this store.
void StrStoreBase::debugContext(StrStore &out, int64_t position, int64_t count) const
{
    StrStore piece(0, 0, 0);
    StrStore result;
    // Near the beginning the offset goes negative and getSubstring shortens the piece: position 10
    // asks for -30 with count 40 and gets characters 0 to 9.
    getSubstring(piece, position - 40, 40, 2);
    result.append(piece);
    result.append(L" [[[ ");
    getSubstring(piece, position, count, 2);
    result.append(piece);
    result.append(L" ]]] ");
    getSubstring(piece, position + (count < 0 ? 0 : count), 40, 2);
    result.append(piece);
    keepPrintable(result);
    out.move(result);
}

// Filtering comes after the range is taken, so the result can be shorter than the range.
void StrStoreBase::getPrintableRange(StrStore &out, int64_t start, int64_t end) const
{
    getSubstringRange(out, start, end);
    keepPrintable(out);
}

// ---- UTF-8 out ---------------------------------------------------------------------------

const char *StrStoreBase::getStringA(std::unique_ptr<char[]> &holder) const
{
    static const char emptyNarrow[1] = {0};
    std::string bytes;
    if (stringLength != 0)
        appendUtf8(bytes, string, stringLength);
    if (bytes.empty()) {
        // An empty result returns the static string, but holder is still set to an empty string so
        // it does not keep text from an earlier call.
        if (holder) {
            holder[0] = 0;
        } else {
            holder.reset(new (std::nothrow) char[1]);
            if (!holder)
                throw EOutOfMemoryError(L"StrStore::getStringA(): can't allocate memory");
            holder[0] = 0;
        }
        return emptyNarrow;
    }
    // When the text has not changed the existing buffer is kept, which saves an allocation and
    // leaves pointers from earlier calls usable.
    if (holder && std::strcmp(holder.get(), bytes.c_str()) == 0)
        return holder.get();
    char *copy = new (std::nothrow) char[bytes.size() + 1];
    if (copy == nullptr)
        throw EOutOfMemoryError(L"StrStore::getStringA(): can't allocate memory");
    // The extra byte copies the terminator that c_str() guarantees.
    std::memcpy(copy, bytes.c_str(), bytes.size() + 1);
    holder.reset(copy);
    return copy;
}

void StrStoreBase::getStdStringA(std::string &out) const
{
    // appendUtf8 adds to what is there, so old content has to go first; an empty store then leaves
    // out empty.
    out.clear();
    if (stringLength != 0)
        appendUtf8(out, string, stringLength);
}
