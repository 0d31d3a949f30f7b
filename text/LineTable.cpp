#include "text/LineTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <functional>
#include <limits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "core/Exception.h"
#include "core/StrStore.h"
#include "text/LineEnds.h"

namespace {

template <class T>
T *reallocArray(T *p, uint64_t n, const wchar_t *what)
{
    if (n == 0 || n > static_cast<uint64_t>(std::numeric_limits<ptrdiff_t>::max()) / sizeof(T))
        throw EOutOfMemoryError(what);
    void *grown = std::realloc(p, n * sizeof(T));
    if (grown == nullptr)
        throw EOutOfMemoryError(what);
    return static_cast<T *>(grown);
}

// Twice as much while small, half as much again after, at least what is needed and at least a
// small start: a report of a kilobyte took nine blocks at half as much again from the start.
uint64_t grownSize(uint64_t current, uint64_t needed)
{
    uint64_t size = current < 4096 ? current * 2 : current + current / 2;
    if (size < 32)
        size = 32;
    return size < needed ? needed : size;
}

}  // namespace

const wchar_t *findLineEnd(const wchar_t *p, const wchar_t *end)
{
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    // Sixteen characters narrowed to bytes (below 0 to 0, above 255 to 255) per test: only CR
    // and LF themselves narrow to CR and LF.
    const __m128i lf8 = _mm_set1_epi8('\n');
    const __m128i cr8 = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i *v = reinterpret_cast<const __m128i *>(p);
        const __m128i low = _mm_packs_epi32(_mm_loadu_si128(v), _mm_loadu_si128(v + 1));
        const __m128i high = _mm_packs_epi32(_mm_loadu_si128(v + 2), _mm_loadu_si128(v + 3));
        const __m128i bytes = _mm_packus_epi16(low, high);
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf8), _mm_cmpeq_epi8(bytes, cr8)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
    const __m128i lf = _mm_set1_epi32(L'\n');
    const __m128i cr = _mm_set1_epi32(L'\r');
    while (end - p >= 4) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi32(chars, lf), _mm_cmpeq_epi32(chars, cr));
        int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask)) / 4;
        p += 4;
    }
#endif
    while (p < end && *p != L'\n' && *p != L'\r')
        ++p;
    return p;
}

LineTable::LineTable(const LineTable &other)
{
    *this = other;
}

LineTable &LineTable::operator=(const LineTable &other)
{
    if (&other == this)
        return *this;
    clear();
    if (other.lineCount == 0)
        return *this;
    if (other.wideStarts != nullptr && wideStarts == nullptr)
        widenStarts();
    reserve(other.lineCount, other.used);
    if (other.used > 0)
        std::wmemcpy(chars, other.chars, other.used);
    for (uint64_t i = 0; i <= other.lineCount; ++i)
        setStart(i, other.start(i));
    used = other.used;
    lineCount = other.lineCount;
    return *this;
}

LineTable::LineTable(LineTable &&other) noexcept
{
    *this = std::move(other);
}

LineTable &LineTable::operator=(LineTable &&other) noexcept
{
    if (&other == this)
        return *this;
    release();
    chars = other.chars;
    used = other.used;
    charCapacity = other.charCapacity;
    narrowStarts = other.narrowStarts;
    wideStarts = other.wideStarts;
    lineCount = other.lineCount;
    startCapacity = other.startCapacity;
    other.chars = nullptr;
    other.narrowStarts = nullptr;
    other.wideStarts = nullptr;
    other.used = other.charCapacity = other.lineCount = other.startCapacity = 0;
    return *this;
}

LineTable::~LineTable()
{
    release();
}

const wchar_t *LineTable::emptyLine()
{
    return StrStoreBase::emptyText();
}

void LineTable::setStart(uint64_t i, uint64_t value)
{
    if (wideStarts == nullptr && value > narrowLimit)
        widenStarts();
    if (wideStarts != nullptr)
        wideStarts[i] = value;
    else
        narrowStarts[i] = static_cast<uint32_t>(value);
}

void LineTable::widenStarts()
{
    const uint64_t capacity = startCapacity > 0 ? startCapacity : 1;
    uint64_t *wide = reallocArray<uint64_t>(nullptr, capacity, L"LineTable::widenStarts()");
    // Entry 0 is written with the first line; before it there is nothing to carry over.
    const uint64_t entries = lineCount > 0 ? lineCount + 1 : 0;
    for (uint64_t i = 0; i < entries && i < startCapacity; ++i)
        wide[i] = narrowStarts[i];
    std::free(narrowStarts);
    narrowStarts = nullptr;
    wideStarts = wide;
    startCapacity = capacity;
}

void LineTable::growStarts(uint64_t entries)
{
    if (entries <= startCapacity)
        return;
    const uint64_t capacity = grownSize(startCapacity, entries);
    if (wideStarts != nullptr) {
        wideStarts = reallocArray(wideStarts, capacity, L"LineTable::growStarts()");
    } else {
        narrowStarts = reallocArray(narrowStarts, capacity, L"LineTable::growStarts()");
    }
    startCapacity = capacity;
}

void LineTable::growChars(uint64_t needed)
{
    if (needed <= charCapacity)
        return;
    const uint64_t capacity = grownSize(charCapacity, needed);
    chars = reallocArray(chars, capacity, L"LineTable::growChars()");
    charCapacity = capacity;
}

void LineTable::push(const wchar_t *text, uint64_t n)
{
    // Characters of this very table move when it grows: keep their offset instead.
    const std::less<const wchar_t *> before;
    const bool inside = chars != nullptr && !before(text, chars) && before(text, chars + charCapacity);
    const uint64_t offset = inside ? static_cast<uint64_t>(text - chars) : 0;
    growStarts(lineCount + 2);
    const uint64_t size = n > 0 ? n + 1 : 0;
    growChars(used + size);
    if (inside)
        text = chars + offset;
    if (lineCount == 0)
        setStart(0, 0);
    if (n > 0) {
        std::wmemmove(chars + used, text, n);
        chars[used + n] = 0;
        used += size;
    }
    setStart(lineCount + 1, used);
    ++lineCount;
}

void LineTable::appendToLast(const wchar_t *text, uint64_t n)
{
    if (lineCount == 0) {
        push(text, n);
        return;
    }
    if (n == 0)
        return;
    const std::less<const wchar_t *> before;
    const bool inside = chars != nullptr && !before(text, chars) && before(text, chars + charCapacity);
    const uint64_t offset = inside ? static_cast<uint64_t>(text - chars) : 0;
    // The last line's characters end the buffer.
    const uint64_t from = start(lineCount - 1);
    const uint64_t end = from + length(lineCount - 1) + n + 1;
    growChars(end);
    if (inside)
        text = chars + offset;
    std::wmemmove(chars + end - 1 - n, text, n);
    chars[end - 1] = 0;
    used = end;
    setStart(lineCount, used);
}

void LineTable::replace(uint64_t i, const wchar_t *text, uint64_t n)
{
    if (i >= lineCount)
        return;
    const uint64_t from = start(i);
    const uint64_t oldSize = start(i + 1) - from;
    const uint64_t newSize = n > 0 ? n + 1 : 0;
    if (newSize > oldSize)
        growChars(used + newSize - oldSize);
    const uint64_t tail = used - (from + oldSize);
    if (tail > 0 && newSize != oldSize)
        std::wmemmove(chars + from + newSize, chars + from + oldSize, tail);
    if (n > 0) {
        std::wmemcpy(chars + from, text, n);
        chars[from + n] = 0;
    }
    used = used - oldSize + newSize;
    for (uint64_t k = i + 1; k <= lineCount; ++k)
        setStart(k, start(k) - oldSize + newSize);
}

void LineTable::removeLast()
{
    if (lineCount == 0)
        return;
    used = start(lineCount - 1);
    --lineCount;
}

void LineTable::clear()
{
    used = 0;
    lineCount = 0;
}

void LineTable::release()
{
    std::free(chars);
    std::free(narrowStarts);
    std::free(wideStarts);
    chars = nullptr;
    narrowStarts = nullptr;
    wideStarts = nullptr;
    used = charCapacity = lineCount = startCapacity = 0;
}

void LineTable::reserve(uint64_t lines, uint64_t characters)
{
    if (lines + 1 > startCapacity) {
        const uint64_t capacity = lines + 1;
        if (wideStarts != nullptr)
            wideStarts = reallocArray(wideStarts, capacity, L"LineTable::reserve()");
        else
            narrowStarts = reallocArray(narrowStarts, capacity, L"LineTable::reserve()");
        startCapacity = capacity;
    }
    if (characters > charCapacity) {
        chars = reallocArray(chars, characters, L"LineTable::reserve()");
        charCapacity = characters;
    }
}

void LineTable::shrinkChars()
{
    // A failed shrink keeps the larger block, which is still correct.
    if (used == 0) {
        std::free(chars);
        chars = nullptr;
        charCapacity = 0;
    } else if (used < charCapacity) {
        if (void *smaller = std::realloc(chars, used * sizeof(wchar_t))) {
            chars = static_cast<wchar_t *>(smaller);
            charCapacity = used;
        }
    }
}

void LineTable::shrinkToFit()
{
    if (lineCount == 0) {
        release();
        return;
    }
    shrinkChars();
    const uint64_t entries = lineCount + 1;
    if (entries < startCapacity) {
        void *smaller = wideStarts ? std::realloc(wideStarts, entries * sizeof(uint64_t))
                                   : std::realloc(narrowStarts, entries * sizeof(uint32_t));
        if (smaller != nullptr) {
            if (wideStarts)
                wideStarts = static_cast<uint64_t *>(smaller);
            else
                narrowStarts = static_cast<uint32_t *>(smaller);
            startCapacity = entries;
        }
    }
}

const wchar_t *LineTable::joinInPlace(uint64_t &length)
{
    length = 0;
    if (lineCount == 0)
        return StrStoreBase::emptyText();
    uint64_t empty = 0;
    for (uint64_t i = 0; i < lineCount; ++i)
        empty += start(i + 1) == start(i) ? 1 : 0;
    if (empty > 0) {
        // Grown once to the exact size: the lines move up from the last, each by the number of
        // empty lines before it.
        if (used + empty > charCapacity) {
            chars = reallocArray(chars, used + empty, L"LineTable::joinInPlace()");
            charCapacity = used + empty;
        }
        uint64_t shift = empty;
        uint64_t next = used;
        setStart(lineCount, used + shift);
        for (uint64_t i = lineCount; i-- > 0;) {
            const uint64_t from = start(i);
            if (next == from) {
                --shift;
                chars[from + shift] = 0;
            } else if (shift > 0) {
                std::wmemmove(chars + from + shift, chars + from, next - from);
            }
            setStart(i, from + shift);
            next = from;
        }
        used += empty;
    }
    for (uint64_t i = 1; i < lineCount; ++i)
        chars[start(i) - 1] = L' ';
    chars[used - 1] = 0;
    length = used - 1;
    return chars;
}

void LineTable::endJoinedText()
{
    for (uint64_t i = 1; i <= lineCount; ++i)
        if (start(i) > start(i - 1))
            chars[start(i) - 1] = 0;
}

uint32_t LineTable::adoptAndSplit(wchar_t *buffer, uint64_t length, uint64_t capacity)
{
    release();
    chars = buffer;
    charCapacity = capacity;
    if (length == 0) {
        release();
        return 0;
    }
    const wchar_t *const end = buffer + length;
    uint32_t firstStyle = 0;
    uint64_t write = 0;
    uint64_t line = 0;
    // An empty line keeps its line end's place, as its NUL, while text follows it: the lines
    // after it then need not move, neither here nor when they are joined again. The empty lines
    // that end the text take no character.
    uint64_t textEnd = 0;    // write, after the last line with characters
    uint64_t textLines = 0;  // the lines up to that one
    // One pass: the table of starts grows as lines are found and is cut to its size at the end,
    // so no line end is searched for twice.
    try {
        if (length + 1 > narrowLimit)
            widenStarts();
        growStarts(2);
        setStart(0, 0);
        for (uint64_t read = 0; read < length;) {
            const uint64_t stop = static_cast<uint64_t>(findLineEnd(buffer + read, end) - buffer);
            const uint64_t n = stop - read;
            // The kind of line end is read before its place may be overwritten.
            uint64_t next = length;
            uint32_t style = 0;
            if (stop < length) {
                const bool crlf = buffer[stop] == L'\r' && stop + 1 < length && buffer[stop + 1] == L'\n';
                style = crlf ? 3 : buffer[stop] == L'\r' ? 1 : 2;
                next = stop + (crlf ? 2 : 1);
            }
            if (write != read && n > 0)
                std::wmemmove(buffer + write, buffer + read, n);
            buffer[write + n] = 0;
            write += n + 1;
            growStarts(line + 2);
            setStart(++line, write);
            if (n > 0) {
                textEnd = write;
                textLines = line;
            }
            if (firstStyle == 0)
                firstStyle = style;
            read = next;
        }
    } catch (...) {
        release();
        throw;
    }
    for (uint64_t i = textLines + 1; i <= line; ++i)
        setStart(i, textEnd);
    lineCount = line;
    used = textEnd;
    shrinkToFit();
    return firstStyle;
}
