/*
 * Keeps a string in one of two states: string points either at store.chars inside the object or at
 * a new[] block whose unused room is counted in store.spare. The two share a union, so a change of
 * state must finish reading one side before it writes the other. Constructors call makeInline
 * first, since the setters test the current state. takeBlock installs a new block and frees the
 * old one, and cutTo shortens the text while keeping the heap capacity, stringLength +
 * store.spare, unchanged.
 */
#include "core/StrStoreInline.h"
#include "core/BinaryRecord.h"

#include <cwchar>
#include <cwctype>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

void copyChars(wchar_t *to, const wchar_t *from, size_t n)
{
    // copyToNewBuffer may pass a null source with a count of 0, and that pointer must not reach
    // wmemmove.
    if (n)
        std::wmemmove(to, from, n);
}

}  // namespace

wchar_t *copyToNewBuffer(const wchar_t *text, size_t n)
{
    // The bound keeps the byte size of n + 1 units below 2^63 even when wchar_t takes 4 bytes.
    if (n > (size_t{1} << 61) - 2)
        throw std::length_error("copyToNewBuffer");
    wchar_t *block = new wchar_t[n + 1];
    copyChars(block, text, n);
    block[n] = 0;
    return block;
}

// A null text yields a block holding an empty string, not a null pointer.
wchar_t *copyToNewBuffer(const wchar_t *text)
{
    return copyToNewBuffer(text, text ? std::wcslen(text) : 0);
}

// ---- construction ------------------------------------------------------------------------

StrStoreInline::StrStoreInline()
{
    makeInline();
}

StrStoreInline::StrStoreInline(wchar_t c)
{
    makeInline();
    store.chars[0] = c;
    store.chars[1] = 0;
    stringLength = 1;
}

StrStoreInline::StrStoreInline(const wchar_t *text)
{
    makeInline();
    setString(text, -1);
}

StrStoreInline::StrStoreInline(const StrStore &other)
{
    makeInline();
    // Passing the length instead of -1 copies the whole text, even past a null character inside
    // it.
    setString(other.getString(), static_cast<int64_t>(other.length()));
}

StrStoreInline::StrStoreInline(const StrStore *other)
{
    makeInline();
    if (other)
        setString(other->getString(), static_cast<int64_t>(other->length()));
}

StrStoreInline::StrStoreInline(const wchar_t *start, const wchar_t *end)
{
    makeInline();
    setStringFromRange(start, end);
}

StrStoreInline::StrStoreInline(int value)
{
    makeInline();
    // The longest 32-bit value, -2147483648, takes 11 characters, so it fits the 15 inline ones. A
    // failed conversion leaves the string empty.
    int n = std::swprintf(store.chars, inlineCapacity + 1, L"%d", value);
    stringLength = n < 0 ? 0 : static_cast<size_t>(n);
    store.chars[stringLength] = 0;
}

StrStoreInline::StrStoreInline(unsigned value)
{
    makeInline();
    int n = std::swprintf(store.chars, inlineCapacity + 1, L"%u", value);
    stringLength = n < 0 ? 0 : static_cast<size_t>(n);
    store.chars[stringLength] = 0;
}

StrStoreInline::StrStoreInline(const StrStoreInline &other) : StrStoreBase()
{
    makeInline();
    copyFrom(other);
}

StrStoreInline::StrStoreInline(StrStoreInline &&other) noexcept : StrStoreBase()
{
    // move starts with releaseBuffer, which reads string, so the object must be in a valid state
    // before the call.
    makeInline();
    move(other);
}

StrStoreInline::~StrStoreInline()
{
    releaseBuffer();
}

// Frees the heap block and falls back to the empty inline state. A text that is already inline
// keeps its content.
void StrStoreInline::releaseBuffer()
{
    if (!isInline()) {
        delete[] string;
        makeInline();
    }
}

// Does not free anything: a heap block must already be deleted or handed to another owner. Writing
// chars[0] also destroys the spare count.
void StrStoreInline::makeInline()
{
    string = store.chars;
    store.chars[0] = 0;
    stringLength = 0;
}

// Takes ownership of block, which must have room for len + spare + 1 units. Callers copy the old
// text out first, because the old block is deleted here and writing spare overwrites the inline
// characters.
void StrStoreInline::takeBlock(wchar_t *block, size_t len, size_t spare)
{
    if (!isInline())
        delete[] string;
    string = block;
    stringLength = len;
    store.spare = spare;
}

void StrStoreInline::copyFrom(const StrStoreInline &other)
{
    if (other.isInline()) {
        wchar_t *old = isInline() ? nullptr : string;
        store = other.store;
        // The pointer must name this object's own buffer; other's address would dangle once other
        // is gone.
        string = store.chars;
        stringLength = other.stringLength;
        delete[] old;
        return;
    }
    // The copy is finished before takeBlock frees the old block, so a failed allocation leaves the
    // present text intact.
    takeBlock(copyToNewBuffer(other.string, other.stringLength), other.stringLength, 0);
}

// len must not exceed stringLength. A heap text of 20 with 4 spare, cut to 5, gets 19 spare, so
// its capacity stays 24.
void StrStoreInline::cutTo(size_t len)
{
    if (!isInline())
        store.spare += stringLength - len;
    stringLength = len;
    string[len] = 0;
}

// ---- setting -----------------------------------------------------------------------------

StrStoreInline &StrStoreInline::setString(const wchar_t *text, int64_t len)
{
    if (text == nullptr) {
        clear();
        return *this;
    }
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    // The new block is filled before the old one is freed, so text may point into this string.
    if (getCapacity() < n) {
        takeBlock(copyToNewBuffer(text, n), n, 0);
        return *this;
    }
    // On the heap the capacity is computed from stringLength, so it has to be read before the
    // length changes.
    size_t capacity = getCapacity();
    copyChars(string, text, n);
    string[n] = 0;
    stringLength = n;
    if (!isInline())
        store.spare = capacity - n;
    return *this;
}

StrStoreInline &StrStoreInline::operator=(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0) {
        clear();
        return *this;
    }
    return setString(text, -1);
}

StrStoreInline &StrStoreInline::assign(const StrStore &other)
{
    return setString(other.getString(), static_cast<int64_t>(other.length()));
}

StrStoreInline &StrStoreInline::assign(const StrStore *other)
{
    if (other == nullptr) {
        clear();
        return *this;
    }
    return assign(*other);
}

StrStoreInline &StrStoreInline::operator=(const StrStoreInline &other)
{
    return assign(other);
}

StrStoreInline &StrStoreInline::assign(const StrStoreInline &other)
{
    if (&other != this)
        copyFrom(other);
    return *this;
}

StrStoreInline &StrStoreInline::operator=(StrStoreInline &&other) noexcept
{
    return move(other);
}

StrStoreInline &StrStoreInline::move(StrStoreInline &other) noexcept
{
    // Without this test a self-move would release the very text it is meant to keep.
    if (&other == this)
        return *this;
    releaseBuffer();
    if (other.isInline()) {
        store = other.store;
        string = store.chars;
        stringLength = other.stringLength;
    } else {
        string = other.string;
        stringLength = other.stringLength;
        store.spare = other.store.spare;
        // The block now belongs to this object, so other drops its pointer without deleting. The
        // spare count had to be read first, as makeInline overwrites it.
        other.makeInline();
    }
    other.makeInline();
    return *this;
}

StrStoreInline &StrStoreInline::setStringFromRange(const wchar_t *start, const wchar_t *end)
{
    if (start == nullptr || end < start) {
        clear();
        return *this;
    }
    // end is the last character itself, so start == end gives a length of 1.
    return setString(start, end - start + 1);
}

// A heap block is kept with all its room for the next text.
void StrStoreInline::clear()
{
    if (stringLength == 0)
        return;
    cutTo(0);
}

void StrStoreInline::clearAndReserve(size_t capacity)
{
    if (capacity <= inlineCapacity) {
        releaseBuffer();
        return;
    }
    // The old text is not wanted, so the larger block starts empty and nothing is copied into it.
    if (capacity > getCapacity()) {
        wchar_t *block = new wchar_t[capacity + 1];
        block[0] = 0;
        takeBlock(block, 0, capacity);
        return;
    }
    clear();
}

void StrStoreInline::shrinkToFit()
{
    if (isInline() || store.spare == 0)
        return;
    if (stringLength <= inlineCapacity) {
        // Copying into chars overwrites spare, and string is redirected first, so the old block is
        // remembered here for the delete.
        wchar_t *old = string;
        size_t n = stringLength;
        string = store.chars;
        copyChars(store.chars, old, n);
        store.chars[n] = 0;
        delete[] old;
        return;
    }
    // Shrinking is optional: when no memory is available the text simply stays in its larger
    // block.
    wchar_t *block = new (std::nothrow) wchar_t[stringLength + 1];
    if (block == nullptr)
        return;
    copyChars(block, string, stringLength + 1);
    takeBlock(block, stringLength, 0);
}

// ---- appending and editing ---------------------------------------------------------------

StrStoreInline &StrStoreInline::appendChar(wchar_t c)
{
    if (isInline() && stringLength < inlineCapacity) {
        // stored below
    } else if (isInline()) {
        // The full inline buffer moves to a block with room for 30. Spare starts at 15 and drops
        // to 14 below, matching a length of 16.
        wchar_t *block = new wchar_t[2 * inlineCapacity + 1];
        copyChars(block, store.chars, stringLength);
        size_t len = stringLength;
        string = block;
        store.spare = inlineCapacity;
        stringLength = len;
    } else if (store.spare == 0) {
        // Room more than doubles, so repeated single appends seldom reallocate: a full block of 30
        // is replaced by one with room for 61.
        size_t capacity = 2 * stringLength + 1;
        wchar_t *block = new wchar_t[capacity + 1];
        copyChars(block, string, stringLength);
        takeBlock(block, stringLength, capacity - stringLength);
    }
    if (!isInline())
        --store.spare;
    string[stringLength++] = c;
    string[stringLength] = 0;
    return *this;
}

StrStoreInline &StrStoreInline::append(const wchar_t *text, size_t n)
{
    if (text == nullptr || n == 0)
        return *this;
    size_t total = stringLength + n;
    if (getCapacity() < total) {
        // Growth here is exact and leaves no spare. The old block lives until takeBlock, so text
        // may be part of this string.
        wchar_t *block = new wchar_t[total + 1];
        copyChars(block, string, stringLength);
        copyChars(block + stringLength, text, n);
        block[total] = 0;
        takeBlock(block, total, 0);
        return *this;
    }
    copyChars(string + stringLength, text, n);
    if (!isInline())
        store.spare -= n;
    stringLength = total;
    string[total] = 0;
    return *this;
}

StrStoreInline &StrStoreInline::append(const wchar_t *text)
{
    return text ? append(text, std::wcslen(text)) : *this;
}

StrStoreInline &StrStoreInline::append(const StrStoreBase &other)
{
    return append(other.getString(), other.length());
}

StrStoreInline &StrStoreInline::append(const StrStoreBase *other)
{
    return other ? append(*other) : *this;
}

StrStoreInline &StrStoreInline::appendCharRepeated(wchar_t c, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        appendChar(c);
    return *this;
}

// Only a plain space counts as a separator already present; after a tab a space is still added. An
// empty string gets none.
StrStoreInline &StrStoreInline::appendSpaceIfNeeded()
{
    if (stringLength > 0 && string[stringLength - 1] != L' ')
        appendChar(L' ');
    return *this;
}

StrStoreInline &StrStoreInline::appendWord(const wchar_t *word)
{
    if (word == nullptr || word[0] == 0)
        return *this;
    appendSpaceIfNeeded();
    return append(word);
}

StrStoreInline &StrStoreInline::appendWord(const StrStoreBase &word)
{
    if (word.isEmpty())
        return *this;
    appendSpaceIfNeeded();
    return append(word);
}

StrStoreInline &StrStoreInline::appendWithComma(const StrStoreBase &other)
{
    if (other.isEmpty())
        return *this;
    if (stringLength > 0 && !endsWith(L", ", 2))
        append(L", ", 2);
    return append(other);
}

void StrStoreInline::removeLast(int64_t count)
{
    if (count <= 0)
        return;
    // count is positive here, so the unsigned comparison is exact. Removing as many characters as
    // there are, or more, empties the string.
    if (static_cast<uint64_t>(count) < stringLength)
        cutTo(stringLength - static_cast<size_t>(count));
    else
        clear();
}

// Takes off at most one character and returns how many went, 0 or 1.
int StrStoreInline::removeTrailingChar(wchar_t c)
{
    if (stringLength == 0 || string[stringLength - 1] != c)
        return 0;
    cutTo(stringLength - 1);
    return 1;
}

int64_t StrStoreInline::truncateAtChar(wchar_t c)
{
    int64_t at = findChar(c, 0);
    if (at >= 0)
        cutTo(static_cast<size_t>(at));
    return at;
}

void StrStoreInline::trimRight()
{
    size_t n = stringLength;
    while (n > 0 && isWhitespaceChar(string[n - 1]))
        --n;
    if (n < stringLength)
        cutTo(n);
}

void StrStoreInline::trim()
{
    if (stringLength == 0)
        return;
    size_t first = 0;
    while (first < stringLength && isWhitespaceChar(string[first]))
        ++first;
    if (first == stringLength) {
        clear();
        return;
    }
    // At least one character is not white space here, so the backward scan stops at first or
    // later.
    size_t last = stringLength - 1;
    while (isWhitespaceChar(string[last]))
        --last;
    if (first == 0) {
        if (last + 1 < stringLength)
            cutTo(last + 1);
        return;
    }
    // The kept part is copied aside before move releases the source. For two spaces, "ab" and one
    // space, first is 2 and last is 3.
    StrStoreInline kept(string + first, string + last);
    move(kept);
}

// ---- binary record -----------------------------------------------------------------------

bool StrStoreInline::load(FILE *file, bool limit, bool kind)
{
    uint32_t kindWord = 2, count = 0;
    // A head that cannot be read, or one of another kind, leaves the present text untouched.
    if (!readTextRecordHead(file, limit, kind, kindWord, count) || kindWord != 2)
        return false;
    if (count == 0) {
        clear();
        return true;
    }
    clearAndReserve(count);
    // Taken before stringLength is set, because the heap capacity depends on it; the spare count
    // below is what the characters read leave over.
    size_t capacity = getCapacity();
    const int64_t read = readRecordUtf16(file, count, string);
    if (read < 0) {
        clear();
        return false;
    }
    const size_t out = static_cast<size_t>(read);
    stringLength = out;
    if (!isInline())
        store.spare = capacity - out;
    return true;
}

StrStoreInline &StrStoreInline::appendListItem(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    if (stringLength > 0 && !endsWith(L", ", 2))
        append(L", ", 2);
    return append(text);
}
