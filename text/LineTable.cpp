#include "text/LineTable.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <functional>
#include <limits>
#include <unordered_map>
#include <vector>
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

// Bytes become wide characters, sixteen per step; a short rest as one or two steps of eight or
// four that may overlap what was written.
void widenBytes(wchar_t *out, const unsigned char *in, uint64_t n)
{
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const auto widen8 = [&zero](wchar_t *to, const unsigned char *from) {
        const __m128i low = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(from)), zero);
        __m128i *o = reinterpret_cast<__m128i *>(to);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(low, zero));
    };
    for (; n >= 16; n -= 16, in += 16, out += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in));
        const __m128i low = _mm_unpacklo_epi8(b, zero);
        const __m128i high = _mm_unpackhi_epi8(b, zero);
        __m128i *o = reinterpret_cast<__m128i *>(out);
        _mm_storeu_si128(o, _mm_unpacklo_epi16(low, zero));
        _mm_storeu_si128(o + 1, _mm_unpackhi_epi16(low, zero));
        _mm_storeu_si128(o + 2, _mm_unpacklo_epi16(high, zero));
        _mm_storeu_si128(o + 3, _mm_unpackhi_epi16(high, zero));
    }
    if (n >= 8) {
        widen8(out, in);
        widen8(out + n - 8, in + n - 8);
        return;
    }
    if (n >= 4) {
        const auto widen4 = [&zero](wchar_t *to, const unsigned char *from) {
            uint32_t four;
            std::memcpy(&four, from, 4);
            const __m128i low = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(four)), zero);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi16(low, zero));
        };
        widen4(out, in);
        widen4(out + n - 4, in + n - 4);
        return;
    }
#endif
    for (; n > 0; --n)
        *out++ = static_cast<wchar_t>(*in++);
}

// The characters from p become bytes at out up to the first CR or LF, or end, or the first
// character above U+00FF (above is then set): answers where it stopped. The bytes may lie in the
// characters' own block (base is its start), at or below p: each is written below the
// characters not yet read, and from eight characters into the block a step of sixteen writes
// its bytes before it looks for the line end, which then still lies above them. Bytes after the
// line end may be written too.
const wchar_t *narrowToLineEnd(unsigned char *out, const wchar_t *p, const wchar_t *base, const wchar_t *end,
                               bool &above)
{
    const wchar_t *const from = p;
    above = false;
    const auto one = [&](const wchar_t *at) {
        const uint32_t c = static_cast<uint32_t>(*at);
        if (c > 0xFF) {
            above = true;
            return false;
        }
        if (c == L'\n' || c == L'\r')
            return false;
        out[at - from] = static_cast<unsigned char>(c);
        return true;
    };
    while (p < end && p - base < 8) {
        if (!one(p))
            return p;
        ++p;
    }
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const __m128i high = _mm_set1_epi32(~0xFF);
    const __m128i zero = _mm_setzero_si128();
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    while (end - p >= 16) {
        const __m128i *v = reinterpret_cast<const __m128i *>(p);
        const __m128i a = _mm_loadu_si128(v);
        const __m128i b = _mm_loadu_si128(v + 1);
        const __m128i c = _mm_loadu_si128(v + 2);
        const __m128i d = _mm_loadu_si128(v + 3);
        const __m128i any = _mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), high);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(any, zero)) != 0xFFFF)
            break;
        const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + (p - from)), bytes);
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask));
        p += 16;
    }
#endif
    while (p < end && one(p))
        ++p;
    return p;
}

}  // namespace

WideLineRoom::WideLineRoom(WideLineRoom &&other) noexcept
{
    *this = std::move(other);
}

WideLineRoom &WideLineRoom::operator=(WideLineRoom &&other) noexcept
{
    if (&other != this) {
        release();
        chars = other.chars;
        capacity = other.capacity;
        other.chars = nullptr;
        other.capacity = 0;
    }
    return *this;
}

WideLineRoom::~WideLineRoom()
{
    release();
}

wchar_t *WideLineRoom::take(uint64_t n)
{
    if (n > capacity) {
        const uint64_t grown = grownSize(capacity, n);
        release();
        chars = reallocArray<wchar_t>(nullptr, grown, L"WideLineRoom::take()");
        capacity = grown;
    }
    return chars;
}

void WideLineRoom::release()
{
    std::free(chars);
    chars = nullptr;
    capacity = 0;
}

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
    if (other.narrow) {
        reserve(other.lineCount, 0);
        std::free(chars);
        chars = nullptr;
        charCapacity = 0;
        if (other.used > 0) {
            bytes = reallocArray<unsigned char>(nullptr, other.used, L"LineTable::operator=()");
            std::memcpy(bytes, other.bytes, other.used);
            charCapacity = other.used;
        }
        narrow = true;
        if (other.wideBits != nullptr) {
            const uint64_t words = (other.lineCount + 63) / 64;
            wideBits = reallocArray<uint64_t>(nullptr, words, L"LineTable::operator=()");
            std::memcpy(wideBits, other.wideBits, words * sizeof(uint64_t));
            for (uint64_t i = 0; i < other.lineCount; ++i) {
                if (other.isWideLine(i)) {
                    const uint64_t n = other.length(i);
                    wchar_t *copy = reallocArray<wchar_t>(nullptr, n + 1, L"LineTable::operator=()");
                    std::wmemcpy(copy, other.wideCopies.at(i), n + 1);
                    wideCopies.emplace(i, copy);
                }
            }
        }
    } else {
        reserve(other.lineCount, other.used);
        if (other.used > 0)
            std::wmemcpy(chars, other.chars, other.used);
    }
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
    bytes = other.bytes;
    narrow = other.narrow;
    wideCopies = std::move(other.wideCopies);
    other.wideCopies.clear();
    wideBits = other.wideBits;
    ownRoom = std::move(other.ownRoom);
    used = other.used;
    charCapacity = other.charCapacity;
    offsets = other.offsets;
    bases = other.bases;
    apart = other.apart;
    apartCount = other.apartCount;
    apartCapacity = other.apartCapacity;
    written = other.written;
    spanLimit = other.spanLimit;
    lineCount = other.lineCount;
    startCapacity = other.startCapacity;
    other.chars = nullptr;
    other.bytes = nullptr;
    other.narrow = false;
    other.wideBits = nullptr;
    other.offsets = nullptr;
    other.bases = nullptr;
    other.apart = nullptr;
    other.used = other.charCapacity = other.lineCount = other.startCapacity = 0;
    other.apartCount = other.apartCapacity = other.written = 0;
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

const wchar_t *LineTable::keptWideLine(uint64_t i) const
{
    if (const auto found = wideCopies.find(i); found != wideCopies.end())
        return found->second;
    const uint64_t n = length(i);
    if ((n + 1) * 4 >= used) {
        widenChars();
        return chars + start(i);
    }
    wchar_t *copy = reallocArray<wchar_t>(nullptr, n + 1, L"LineTable::keptWideLine()");
    widenBytes(copy, bytes + start(i), n);
    copy[n] = 0;
    try {
        wideCopies.emplace(i, copy);
    } catch (...) {
        std::free(copy);
        throw;
    }
    return copy;
}

const wchar_t *LineTable::widenedLine(uint64_t i, uint64_t from, uint64_t n, WideLineRoom &room) const
{
    if (isWideLine(i))
        return wideCopies.at(i);
    if ((n + 1) * 4 >= used) {
        widenChars();
        return chars + from;
    }
    wchar_t *to = room.take(n + 1);
    widenBytes(to, bytes + from, n);
    to[n] = 0;
    return to;
}

void LineTable::widenChars() const
{
    if (!narrow)
        return;
    wchar_t *wide = nullptr;
    if (used > 0) {
        wide = reallocArray<wchar_t>(nullptr, used, L"LineTable::widenChars()");
        widenBytes(wide, bytes, used);
        for (uint64_t i = 0; wideBits != nullptr && i < lineCount; ++i)
            if (isWideLine(i))
                std::wmemcpy(wide + start(i), wideCopies.at(i), length(i));
    }
    std::free(wideBits);
    wideBits = nullptr;
    std::free(bytes);
    bytes = nullptr;
    std::free(chars);
    chars = wide;
    charCapacity = used;
    narrow = false;
}

void LineTable::freeWideCopies() const
{
    for (const auto &entry : wideCopies)
        std::free(entry.second);
    wideCopies.clear();
    ownRoom.release();
}

void LineTable::makeWide()
{
    widenChars();
    freeWideCopies();
}

void LineTable::boundsApart(uint64_t i, uint64_t &from, uint64_t &to) const
{
    from = start(i);
    to = start(i + 1);
}

void LineTable::setStartApart(uint64_t i, uint64_t value)
{
    const uint64_t block = i / kBlockLines;
    if (block * kBlockLines >= written) {
        // The block's first entry: nothing of it is written yet.
        bases[block] = value;
        offsets[i] = 0;
        written = i + 1;
        return;
    }
    const uint64_t base = bases[block];
    if (base & kApart) {
        apart[(base & ~kApart) * kBlockLines + i % kBlockLines] = value;
    } else if (value >= base && value - base <= spanLimit) {
        offsets[i] = static_cast<uint16_t>(value - base);
    } else {
        rewriteStarts(i, i, [value](uint64_t, uint64_t) { return value; });
        return;
    }
    if (i >= written)
        written = i + 1;
}

template <class Value>
void LineTable::rewriteStarts(uint64_t from, uint64_t to, Value value)
{
    const uint64_t live = written > to + 1 ? written : to + 1;
    uint64_t values[kBlockLines];
    for (uint64_t block = from / kBlockLines; block <= to / kBlockLines; ++block) {
        const uint64_t first = block * kBlockLines;
        const uint64_t n = live - first < kBlockLines ? live - first : kBlockLines;
        for (uint64_t k = 0; k < n; ++k)
            values[k] = first + k < written ? start(first + k) : 0;
        const uint64_t low = from > first ? from : first;
        const uint64_t high = to < first + n - 1 ? to : first + n - 1;
        for (uint64_t i = low; i <= high; ++i)
            values[i - first] = value(i, values[i - first]);
        storeBlock(block, values, n, first >= written);
    }
    written = live;
}

void LineTable::storeBlock(uint64_t block, const uint64_t *values, uint64_t n, bool fresh)
{
    uint64_t low = values[0];
    uint64_t high = values[0];
    for (uint64_t k = 1; k < n; ++k) {
        low = values[k] < low ? values[k] : low;
        high = values[k] > high ? values[k] : high;
    }
    const uint64_t first = block * kBlockLines;
    // A block once kept apart stays so: the apart entries are never moved or reused.
    if (fresh || !(bases[block] & kApart)) {
        if (high - low <= spanLimit) {
            bases[block] = low;
            for (uint64_t k = 0; k < n; ++k)
                offsets[first + k] = static_cast<uint16_t>(values[k] - low);
            return;
        }
        if (apartCount == apartCapacity) {
            const uint64_t capacity = apartCapacity < 4 ? 4 : apartCapacity * 2;
            apart = reallocArray(apart, capacity * kBlockLines, L"LineTable::storeBlock()");
            apartCapacity = capacity;
        }
        bases[block] = kApart | apartCount++;
    }
    std::memcpy(apart + (bases[block] & ~kApart) * kBlockLines, values, n * sizeof(uint64_t));
}

void LineTable::resizeStarts(uint64_t capacity, const wchar_t *what)
{
    offsets = reallocArray(offsets, capacity, what);
    bases = reallocArray(bases, (capacity + kBlockLines - 1) / kBlockLines, what);
    startCapacity = capacity;
}

void LineTable::growStarts(uint64_t entries)
{
    if (entries <= startCapacity)
        return;
    resizeStarts(grownSize(startCapacity, entries), L"LineTable::growStarts()");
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
    if (narrow) {
        // The characters may be a kept copy of this table's own: freed once they are in.
        widenChars();
        push(text, n);
        freeWideCopies();
        return;
    }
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
    if (narrow) {
        widenChars();
        appendToLast(text, n);
        freeWideCopies();
        return;
    }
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
    makeWide();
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
    rewriteStarts(i + 1, lineCount, [oldSize, newSize](uint64_t, uint64_t old) { return old - oldSize + newSize; });
}

void LineTable::removeLast()
{
    if (lineCount == 0)
        return;
    used = start(lineCount - 1);
    --lineCount;
    written = lineCount + 1;
    // The other lines and their copies stay where they are.
    if (const auto found = wideCopies.find(lineCount); found != wideCopies.end()) {
        std::free(found->second);
        wideCopies.erase(found);
    }
    if (wideBits != nullptr)
        wideBits[lineCount / 64] &= ~(uint64_t{1} << (lineCount % 64));
}

void LineTable::clear()
{
    if (narrow) {
        std::free(bytes);
        bytes = nullptr;
        std::free(wideBits);
        wideBits = nullptr;
        narrow = false;
        charCapacity = 0;
    }
    freeWideCopies();
    used = 0;
    lineCount = 0;
    written = 0;
    apartCount = 0;
}

void LineTable::release()
{
    freeWideCopies();
    std::free(wideBits);
    wideBits = nullptr;
    std::free(chars);
    std::free(bytes);
    std::free(offsets);
    std::free(bases);
    std::free(apart);
    chars = nullptr;
    bytes = nullptr;
    narrow = false;
    offsets = nullptr;
    bases = nullptr;
    apart = nullptr;
    used = charCapacity = lineCount = startCapacity = 0;
    apartCount = apartCapacity = written = 0;
}

void LineTable::reserve(uint64_t lines, uint64_t characters)
{
    if (characters > 0)
        makeWide();
    if (lines + 1 > startCapacity)
        resizeStarts(lines + 1, L"LineTable::reserve()");
    if (characters > charCapacity) {
        chars = reallocArray(chars, characters, L"LineTable::reserve()");
        charCapacity = characters;
    }
}

void LineTable::shrinkChars()
{
    // A failed shrink keeps the larger block, which is still correct.
    if (narrow) {
        if (used == 0) {
            std::free(bytes);
            bytes = nullptr;
            charCapacity = 0;
        } else if (used < charCapacity) {
            if (void *smaller = std::realloc(bytes, used)) {
                bytes = static_cast<unsigned char *>(smaller);
                charCapacity = used;
            }
        }
        return;
    }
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
        // A failed shrink keeps the larger blocks, which is still correct.
        if (void *smaller = std::realloc(offsets, entries * sizeof(uint16_t))) {
            offsets = static_cast<uint16_t *>(smaller);
            const uint64_t blocks = (entries + kBlockLines - 1) / kBlockLines;
            if (void *fewer = std::realloc(bases, blocks * sizeof(uint64_t)))
                bases = static_cast<uint64_t *>(fewer);
            startCapacity = entries;
        }
    }
    if (apartCount < apartCapacity) {
        if (apartCount == 0) {
            std::free(apart);
            apart = nullptr;
            apartCapacity = 0;
        } else if (void *smaller = std::realloc(apart, apartCount * kBlockLines * sizeof(uint64_t))) {
            apart = static_cast<uint64_t *>(smaller);
            apartCapacity = apartCount;
        }
    }
}

const wchar_t *LineTable::joinInPlace(uint64_t &length)
{
    length = 0;
    if (lineCount == 0)
        return StrStoreBase::emptyText();
    makeWide();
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
        for (uint64_t i = lineCount; i-- > 0;) {
            const uint64_t from = start(i);
            if (next == from) {
                --shift;
                chars[from + shift] = 0;
            } else if (shift > 0) {
                std::wmemmove(chars + from + shift, chars + from, next - from);
            }
            next = from;
        }
        // Start i moves by the number of empty lines before line i.
        uint64_t before = 0;
        uint64_t previous = 0;
        rewriteStarts(0, lineCount, [&before, &previous](uint64_t i, uint64_t old) {
            if (i > 0 && old == previous)
                ++before;
            previous = old;
            return old + before;
        });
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
    if (length == 0) {
        std::free(buffer);
        return 0;
    }
    chars = buffer;
    charCapacity = capacity;
    const wchar_t *const end = buffer + length;
    uint32_t firstStyle = 0;
    uint64_t write = 0;
    uint64_t line = 0;
    // An empty line keeps its line end's place, as its NUL, while text follows it: the lines
    // after it then need not move, neither here nor when they are joined again. The empty lines
    // that end the text take no character.
    uint64_t textEnd = 0;    // write, after the last line with characters
    uint64_t textLines = 0;  // the lines up to that one
    // Lines of characters below U+0100 are narrowed to bytes at the start of the same block as
    // they are split (each byte lies below the characters not yet read). A line with one above
    // keeps a wide copy of its own and its room in the bytes; once such lines hold more than an
    // eighth of what was read, the bytes are widened back in place and the split goes on wide.
    unsigned char *const out = reinterpret_cast<unsigned char *>(buffer);
    bool narrowing = true;
    struct WideLine {
        uint64_t line, from, n;
        wchar_t *copy;
    };
    std::vector<WideLine> wideLines;
    uint64_t wideChars = 0;
    auto freeCopies = [&wideLines] {
        for (const auto &entry : wideLines)
            std::free(entry.copy);
        wideLines.clear();
    };
    // One pass: the table of starts grows as lines are found and is cut to its size at the end,
    // so no line end is searched for twice.
    try {
        growStarts(2);
        setStart(0, 0);
        uint64_t blockBase = 0;
        for (uint64_t read = 0; read < length;) {
            // A narrow line is narrowed as its end is looked for; a line with a character above
            // U+00FF is narrowed up to that character only, and its end found from there.
            bool above = false;
            uint64_t stop =
                narrowing
                    ? static_cast<uint64_t>(narrowToLineEnd(out + write, buffer + read, buffer, end, above) - buffer)
                    : static_cast<uint64_t>(findLineEnd(buffer + read, end) - buffer);
            const uint64_t k = stop - read;  // characters narrowed
            if (above)
                stop = static_cast<uint64_t>(findLineEnd(buffer + stop, end) - buffer);
            const uint64_t n = stop - read;
            // The kind of line end is read before its place may be overwritten.
            uint64_t next = length;
            uint32_t style = 0;
            if (stop < length) {
                const bool crlf = buffer[stop] == L'\r' && stop + 1 < length && buffer[stop + 1] == L'\n';
                style = crlf ? 3 : buffer[stop] == L'\r' ? 1 : 2;
                next = stop + (crlf ? 2 : 1);
            }
            if (narrowing) {
                if (above) {
                    wchar_t *copy = reallocArray<wchar_t>(nullptr, n + 1, L"LineTable::adoptAndSplit()");
                    widenBytes(copy, out + write, k);
                    std::wmemcpy(copy + k, buffer + read + k, n - k);
                    copy[n] = 0;
                    wideLines.push_back(WideLine{line, write, n, copy});
                    std::memset(out + write + k, 0, n - k);
                    wideChars += n;
                }
                out[write + n] = 0;
                if (wideChars > next / 8 + 4096) {
                    // Back to wide in place, from the last character: character j's four bytes
                    // lie at or above byte j.
                    for (uint64_t j = write + n + 1; j-- > 0;) {
                        const unsigned char c = out[j];
                        buffer[j] = static_cast<wchar_t>(c);
                    }
                    for (const auto &entry : wideLines)
                        std::wmemcpy(buffer + entry.from, entry.copy, entry.n);
                    freeCopies();
                    narrowing = false;
                }
            } else {
                if (write != read && n > 0)
                    std::wmemmove(buffer + write, buffer + read, n);
                buffer[write + n] = 0;
            }
            write += n + 1;
            growStarts(line + 2);
            appendStart(++line, write, blockBase);
            if (n > 0) {
                textEnd = write;
                textLines = line;
            }
            if (firstStyle == 0)
                firstStyle = style;
            read = next;
        }
        if (narrowing) {
            chars = nullptr;
            bytes = out;
            charCapacity = capacity * sizeof(wchar_t);
            narrow = true;
            if (!wideLines.empty()) {
                wideBits = static_cast<uint64_t *>(std::calloc((line + 63) / 64, sizeof(uint64_t)));
                if (wideBits == nullptr)
                    throw EOutOfMemoryError(L"LineTable::adoptAndSplit()");
                wideCopies.reserve(wideLines.size());
                for (auto &entry : wideLines) {
                    wideCopies.emplace(entry.line, entry.copy);
                    entry.copy = nullptr;
                    wideBits[entry.line / 64] |= uint64_t{1} << (entry.line % 64);
                }
                wideLines.clear();
            }
        }
    } catch (...) {
        freeCopies();
        release();
        throw;
    }
    if (textLines < line)
        rewriteStarts(textLines + 1, line, [textEnd](uint64_t, uint64_t) { return textEnd; });
    lineCount = line;
    used = textEnd;
    shrinkToFit();
    return firstStyle;
}
