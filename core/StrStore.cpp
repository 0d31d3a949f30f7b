/*
 * Keeps a wide text in a C-heap buffer and builds, replaces, grows, shrinks and loads it. The
 * state is string, stringLength (without the NUL) and allocated (with the NUL, 0 when the string
 * has no buffer of its own). Null and the shared empty text both read as empty, but the first
 * write after the shared one gets at least 32 characters. Setters and appenders copy in place when
 * the room suffices and otherwise go through growthFrom() and reallocChars(). Wide text taken from
 * the string's own buffer is copied before that buffer can move. A failed growth throws
 * EOutOfMemoryError.
 */
#include "core/StrStore.h"

#include <algorithm>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <utility>

#include "core/BinaryRecord.h"
#include "core/ErrorStore.h"
#include "core/NumberFormat.h"

namespace {

// realloc for characters; null on failure or when the byte count would overflow.
wchar_t *reallocChars(wchar_t *p, size_t n)
{
    // A count of 0 is refused because realloc with size 0 may free the block. The upper bound also
    // keeps the multiplication below from wrapping. After a null result p is still valid, so
    // callers hold the result in a second variable until it is tested.
    if (n == 0 || n > static_cast<size_t>(std::numeric_limits<ptrdiff_t>::max()) / sizeof(wchar_t))
        return nullptr;
    return static_cast<wchar_t *>(std::realloc(p, n * sizeof(wchar_t)));
}

void copyChars(wchar_t *to, const wchar_t *from, size_t n)
{
    // wmemmove allows overlapping ranges. The test lets callers pass a null pointer together with
    // n 0.
    if (n)
        std::wmemmove(to, from, n);
}

// Extra room for later appends, in steps that grow with the text, so that building a long text
// piece by piece does not reallocate each time. At length 500, appending 20 characters asks for
// 521 + 200 = 721.
size_t growthSpare(uint64_t length)
{
    if (length <= 100)
        return 64;
    if (length <= 1000)
        return 200;
    if (length <= 10000)
        return 1000;
    if (length <= 100000)
        return 10000;
    return 100000;
}

// An empty string that was never written points here instead of at a buffer of its own (with
// allocated 0): it reads as an empty buffer, and most such strings are assigned whole or never
// written, so the buffer waits for the first write. Nothing writes, reallocates or frees it.
const wchar_t sharedEmptyChars[1] = {};
wchar_t *const sharedEmpty = const_cast<wchar_t *>(sharedEmptyChars);

// Turns the shared empty text into null, so that the static array never reaches free() or
// realloc(); realloc of null then allocates afresh.
wchar_t *heapBuffer(wchar_t *string)
{
    return string == sharedEmpty ? nullptr : string;
}

// The first write of a string that never had a buffer gets the room construction used to give.
size_t growthFrom(const wchar_t *string, size_t capacity)
{
    // Null and the shared text differ here: for a capacity of 6 a shared string gets 32 and a null
    // one exactly 6. The fitted copies rely on starting from null.
    return string == sharedEmpty ? std::max(capacity, StrStore::defaultCapacity) : capacity;
}

// A buffer of that capacity (at least 1) holding the empty text; throws when none can be had.
wchar_t *emptyBuffer(size_t capacity, const wchar_t *oomText)
{
    wchar_t *buffer = reallocChars(nullptr, capacity);
    if (!buffer)
        throw EOutOfMemoryError(oomText);
    buffer[0] = 0;
    return buffer;
}

}  // namespace

// ---- construction ------------------------------------------------------------------------

void StrStore::initCopy(const wchar_t *text, size_t n, size_t capacity, const wchar_t *oomText)
{
    // Only constructors come here, so there is no old buffer to free. The capacity counts the NUL
    // and must be at least n + 1; an empty text takes no memory whatever capacity was asked for.
    if (n == 0) {
        string = sharedEmpty;
        return;
    }
    string = reallocChars(nullptr, capacity);
    if (!string) {
        stringLength = 0;
        allocated = 0;
        throw EOutOfMemoryError(oomText);
    }
    allocated = capacity;
    copyChars(string, text, n);
    string[n] = 0;
    stringLength = n;
}

// Formats into a local buffer and copies from there, with at least 32 characters of room. A
// negative result of the formatter gives an empty text.
void StrStore::initNumber(const wchar_t *oomText, const wchar_t *format, ...)
{
    wchar_t buf[512];
    va_list args;
    va_start(args, format);
    int n = vformatWideC(buf, 512, format, args);
    va_end(args);
    size_t len = n < 0 ? 0 : static_cast<size_t>(n);
    initCopy(buf, len, std::max(len + 1, defaultCapacity), oomText);
}

StrStore::StrStore() : StrStore(0, 0, 0)
{
    // The delegated constructor leaves string null; the shared text makes the first write allocate
    // at least 32 characters.
    string = sharedEmpty;
}

StrStore::StrStore(int, int, int) {}

StrStore::StrStore(int, size_t capacity)
{
    // With capacity 0 string stays null, and so does data(). Otherwise the capacity includes the
    // NUL: 10 holds up to 9 characters.
    if (capacity == 0)
        return;
    string = emptyBuffer(capacity, L"StrStore::StrStore(int, size_t)");
    allocated = capacity;
}

StrStore::StrStore(size_t capacity, const wchar_t *text)
{
    if (capacity == 0)
        capacity = 1;
    string = emptyBuffer(capacity, L"StrStore::StrStore(size_t, const wchar_t *)");
    allocated = capacity;
    if (text == nullptr)
        return;
    size_t n = std::wcslen(text);
    // Copying n + 1 takes the NUL along. A text that does not fit gets a buffer of exactly n + 1,
    // since string is not the shared text here.
    if (n < capacity) {
        copyChars(string, text, n + 1);
        stringLength = n;
    } else {
        setStringAndStringLength(text, static_cast<int64_t>(n));
    }
}

StrStore::StrStore(const wchar_t *text)
{
    size_t n = text ? std::wcslen(text) : 0;
    initCopy(text, n, std::max(n + 1, defaultCapacity), L"StrStore::StrStore(const wchar_t *)");
}

StrStore::StrStore(const wchar_t *text, flags_t flags)
{
    size_t n = text ? std::wcslen(text) : 0;
    // A text of 5 characters takes 6 with allocExact and 32 without; from 31 characters on both
    // give n + 1.
    size_t capacity = (flags & allocExact) ? n + 1 : std::max(n + 1, defaultCapacity);
    initCopy(text, n, capacity, L"StrStore::StrStore(const wchar_t *, flags_t)");
}

StrStore::StrStore(const wchar_t *start, const wchar_t *end, flags_t flags)
{
    if (start == nullptr)
        return;
    // The end is inclusive, so start == end is one character; an end before the start gives an
    // empty text.
    size_t n = end < start ? 0 : static_cast<size_t>(end - start) + 1;
    size_t capacity = (flags & allocExact) ? n + 1 : std::max(n + 1, defaultCapacity);
    initCopy(start, n, capacity, L"StrStore::StrStore(const wchar_t *start, const wchar_t *end, flags_t)");
    // The range may contain a NUL, and the length then stops at the first one: "ab", NUL, "cd"
    // copies five characters but has length 2.
    recomputeLength();
}

StrStore::StrStore(const char *utf8)
{
    setStringA(utf8, -1);
}

StrStore::StrStore(double value)
{
    initNumber(L"StrStore::StrStore(double)", L"%lf", value);
}

StrStore::StrStore(int32_t value)
{
    initNumber(L"StrStore::StrStore(int32_t)", L"%d", value);
}

StrStore::StrStore(int64_t value)
{
    initNumber(L"StrStore::StrStore(int64_t)", L"%ld", static_cast<long>(value));
}

StrStore::StrStore(const StrStore *source, flags_t flags)
{
    const wchar_t *oomText = L"StrStore::StrStore(const StrStore *, flags_t)";
    if (source == nullptr) {
        string = sharedEmpty;
        return;
    }
    // Here string stays null instead of shared, so the copy's next write also takes just the room
    // it asks for.
    if (source->string == nullptr || ((flags & allocExact) && source->stringLength == 0))
        return;
    size_t n = source->stringLength;
    // A string lent its characters (allocated 0) gets an exact copy.
    initCopy(source->string, n, (flags & allocExact) || source->allocated <= n ? n + 1 : source->allocated, oomText);
}

StrStore::StrStore(const StrStore *source, unsigned flags) : StrStore(source, static_cast<flags_t>(flags & allocExact))
{}

StrStore::StrStore(const StrStore &other) : StrStoreBase()
{
    if (other.stringLength == 0)
        return;
    size_t n = other.stringLength;
    // Keeps the source's capacity unless that is more than twice the text, or the characters are
    // lent. With 32 allocated, 20 characters are copied into 32, but 5 characters into 6.
    size_t capacity = other.allocated > 2 * n || other.allocated <= n ? n + 1 : other.allocated;
    // Copies are frequent: the failure text is only formatted when the allocation fails.
    string = reallocChars(nullptr, capacity);
    if (!string) {
        wchar_t text[96];
        formatWideC(text, 96, L"StrStore::StrStore(const StrStore &) for %lu bytes",
                    static_cast<unsigned long>(capacity * sizeof(wchar_t)));
        stringLength = 0;
        allocated = 0;
        throw EOutOfMemoryError(text);
    }
    allocated = capacity;
    copyChars(string, other.string, n);
    string[n] = 0;
    stringLength = n;
}

StrStore::StrStore(const StrStoreBase &source) : StrStoreBase()
{
    // As string is still null, growthFrom() adds nothing and the buffer is exactly length + 1.
    setStringAndStringLength(source.getStringPtr(), static_cast<int64_t>(source.length()));
}

StrStore::StrStore(const StrStoreBase &source, int) : StrStore(source) {}

StrStore::StrStore(const StrStore *source)
{
    if (source)
        setStringAndStringLength(source->getString(), static_cast<int64_t>(source->length()));
}

StrStore::StrStore(StrStore &&other) noexcept
{
    // The source is left with null and zeros, so its destructor does not free the buffer that
    // moved, and it can be written again.
    string = std::exchange(other.string, nullptr);
    stringLength = std::exchange(other.stringLength, 0);
    allocated = std::exchange(other.allocated, 0);
}

StrStore::~StrStore()
{
    std::free(heapBuffer(string));
}

void StrStore::init()
{
    // Frees before it resets, so this needs a constructed object and not raw memory.
    std::free(heapBuffer(string));
    string = nullptr;
    stringLength = 0;
    allocated = 0;
}

StrStore *StrStore::clone(const StrStore *source)
{
    // The caller owns the new object.
    return source ? new StrStore(source, allocExact) : nullptr;
}

// ---- setting -----------------------------------------------------------------------------

bool StrStore::ownsPointer(const wchar_t *p) const
{
    // The upper end is included, so a pointer to the terminating NUL counts as the string's own
    // too.
    return string != nullptr && p >= string && p <= string + stringLength;
}

StrStore &StrStore::setStringAndStringLength(const wchar_t *text, int64_t len)
{
    return setText(text, len, L"StrStore::setStringAndStringLength()");
}

StrStore &StrStore::setText(const wchar_t *text, int64_t len, const wchar_t *oomText)
{
    if (text == nullptr) {
        clear();
        return *this;
    }
    if (ownsPointer(text)) {
        // Setting the whole string to itself changes nothing. A part of it, such as the text from
        // character 3 on, goes through a temporary, because realloc could move the buffer away
        // from under text.
        if (text == string && (len < 0 || static_cast<uint64_t>(len) == stringLength))
            return *this;
        StrStore copy(0, 0, 0);
        copy.setText(text, len, oomText);
        return move(copy);
    }
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    if (n == 0 && allocated == 0) {
        string = sharedEmpty;
        stringLength = 0;
        return *this;
    }
    if (allocated < n + 1 || n + 1 == 0) {
        // If n + 1 wrapped to 0, the capacity 0 makes reallocChars() return null and the throw
        // follows. string is replaced only after success, so a failed growth keeps the old text.
        const size_t capacity = n + 1 == 0 ? 0 : growthFrom(string, n + 1);
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(oomText);
        string = grown;
        allocated = capacity;
    } else if (allocated > 1024 && n <= 126) {
        // A short text gives back a large buffer. The call may drop the old text, which is
        // overwritten next anyway.
        unAllocate(n + 1);
    }
    copyChars(string, text, n);
    string[n] = 0;
    stringLength = n;
    return *this;
}

StrStore &StrStore::setString(const wchar_t *text)
{
    if (text == nullptr)
        text = emptyText();
    if (text == string)
        return *this;
    return setText(text, -1, L"StrStore::setString()");
}

// Copies exactly n characters, NULs included, without looking for an end, so text must have that
// many. Unlike setText() it keeps a large buffer even for a short text.
StrStore &StrStore::setStringN(const wchar_t *text, size_t n)
{
    if (text == nullptr) {
        clear();
        return *this;
    }
    if (ownsPointer(text)) {
        StrStore copy(0, 0, 0);
        copy.setStringN(text, n);
        return move(copy);
    }
    if (n == 0 && allocated == 0) {
        string = sharedEmpty;
        stringLength = 0;
        return *this;
    }
    if (n >= allocated) {
        const size_t capacity = n + 1 == 0 ? 0 : growthFrom(string, n + 1);
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(L"StrStore::reserve()");
        string = grown;
        allocated = capacity;
    }
    copyChars(string, text, n);
    string[n] = 0;
    stringLength = n;
    return *this;
}

StrStore &StrStore::operator=(const wchar_t *text)
{
    return setStringAndStringLength(text, -1);
}

StrStore &StrStore::operator=(const StrStore &other)
{
    return assign(other);
}

StrStore &StrStore::assign(const StrStore &other)
{
    if (&other == this)
        return *this;
    // The strict comparison leaves a place for the NUL. It also fails when allocated is 0, so the
    // shared empty text is not written. The capacity stays as it is on this path.
    if (other.stringLength < allocated) {
        copyChars(string, other.getString(), other.stringLength);
        string[other.stringLength] = 0;
        stringLength = other.stringLength;
        return *this;
    }
    return setStringAndStringLength(other.getString(), static_cast<int64_t>(other.stringLength));
}

StrStore &StrStore::assign(const StrStore *other)
{
    if (other == nullptr || other->isEmpty()) {
        clear();
        return *this;
    }
    return assign(*other);
}

StrStore &StrStore::operator=(StrStore &&other) noexcept
{
    return move(other);
}

StrStore &StrStore::move(StrStore &other) noexcept
{
    // Without this return a move onto itself would free the buffer and keep the dangling pointer.
    if (&other == this)
        return *this;
    std::free(heapBuffer(string));
    string = std::exchange(other.string, nullptr);
    stringLength = std::exchange(other.stringLength, 0);
    allocated = std::exchange(other.allocated, 0);
    return *this;
}

StrStore &StrStore::setChar(wchar_t c)
{
    if (c == 0) {
        clear();
        return *this;
    }
    // Two places hold the character and its NUL; with less room the assignment below allocates.
    if (allocated >= 2) {
        string[0] = c;
        string[1] = 0;
        stringLength = 1;
        return *this;
    }
    const wchar_t text[2] = {c, 0};
    return *this = text;
}

void StrStore::setFormatted(const wchar_t *format, ...)
{
    wchar_t buf[512];
    va_list args;
    va_start(args, format);
    int n = vformatWideC(buf, 512, format, args);
    va_end(args);
    setText(buf, n < 0 ? 0 : n, L"StrStore::setString()");
}

StrStore &StrStore::setInt(int value)
{
    setFormatted(L"%d", value);
    return *this;
}

StrStore &StrStore::setLong(long value)
{
    setFormatted(L"%ld", value);
    return *this;
}

// The size counts the NUL: size 10 gives length 9, and size 0 changes nothing. With fill the whole
// text becomes that character; without it the old text is cut, or lengthened with NULs.
void StrStore::setStringLength(size_t size, const wchar_t *fill)
{
    if (size == 0)
        return;
    if (allocated < size) {
        const size_t capacity = growthFrom(string, size);
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(L"StrStore::setStringLength()");
        // Fresh room is zeroed so that no indeterminate value is ever read as text.
        size_t from = string ? std::min<size_t>(stringLength, allocated) : 0;
        std::wmemset(grown + from, 0, capacity - from);
        string = grown;
        allocated = capacity;
    }
    if (fill) {
        std::wmemset(string, *fill, size - 1);
    } else if (size - 1 > stringLength) {
        std::wmemset(string + stringLength, 0, size - 1 - stringLength);
    }
    stringLength = size - 1;
    string[size - 1] = 0;
}

void StrStore::recomputeLength()
{
    // Takes the first NUL as the end, so the buffer must hold one.
    stringLength = string ? std::wcslen(string) : 0;
}

// Unlike clear(), which keeps the buffer for the next text, this leaves string null, and the next
// write takes just the room it asks for.
void StrStore::freeBuffer()
{
    std::free(heapBuffer(string));
    string = nullptr;
    stringLength = 0;
    allocated = 0;
}

wchar_t *StrStore::releaseBuffer()
{
    // The caller passes the result to free(), so the shared empty text must become null.
    wchar_t *buffer = heapBuffer(string);
    string = nullptr;
    stringLength = 0;
    allocated = 0;
    return buffer;
}

// ---- appending ---------------------------------------------------------------------------

StrStore &StrStore::append(const wchar_t *text, int64_t len, bool dropTrailingZeros)
{
    // A text of a given length that keeps its NUL characters may begin with one (another
    // string's whole length, which the in-place append copies too).
    if (text == nullptr || (text[0] == 0 && (len < 0 || dropTrailingZeros)))
        return *this;
    // Growing may move the buffer and leave text dangling, so the append runs on a copy, whose
    // buffer then replaces this one.
    if (ownsPointer(text)) {
        StrStore copy(this, allocDefault);
        copy.append(text, len, dropTrailingZeros);
        return move(copy);
    }
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    if (len >= 0 && dropTrailingZeros) {
        // appendRange() needs this: its inclusive end may point at the terminating NUL, which must
        // not become part of the text.
        while (n > 0 && text[n - 1] == 0)
            --n;
    }
    if (n == 0)
        return *this;
    size_t needed = stringLength + n + 1;
    // The sum wrapped around; going on would allocate too little for the copy.
    if (needed <= stringLength)
        throw EOutOfMemoryError(L"StrStore::append()");
    if (allocated < needed) {
        // The first append gets no spare room: 5 characters take 6 after null and 32 after the
        // shared text. If adding the spare would wrap, the bare need is used.
        size_t spare = allocated == 0 ? 0 : growthSpare(stringLength);
        size_t capacity = growthFrom(string, needed + spare < needed ? needed : needed + spare);
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(L"StrStore::append()");
        string = grown;
        allocated = capacity;
    }
    appendInPlace(text, n);
    return *this;
}

// Does not check the room: callers make sure that stringLength + n + 1 fits in allocated.
void StrStore::appendInPlace(const wchar_t *text, size_t n)
{
    copyChars(string + stringLength, text, n);
    stringLength += n;
    string[stringLength] = 0;
}

StrStore &StrStore::append(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return *this;
    size_t n = std::wcslen(text);
    // No ownership test is needed on this path, because the buffer stays where it is even when
    // text lies inside it.
    if (stringLength + n < allocated) {
        appendInPlace(text, n);
        return *this;
    }
    return append(text, static_cast<int64_t>(n), false);
}

StrStore &StrStore::append(const wchar_t *text, int64_t n)
{
    if (text == nullptr || text[0] == 0 || n == 0)
        return *this;
    if (n > 0 && stringLength + static_cast<uint64_t>(n) + 1 <= allocated) {
        appendInPlace(text, static_cast<size_t>(n));
        return *this;
    }
    return append(text, n, false);
}

StrStore &StrStore::append(const StrStoreBase &other)
{
    // The length decides, not the first character, so a text that begins with a NUL is appended
    // whole, unlike in the pointer overloads above.
    if (other.isEmpty())
        return *this;
    if (stringLength + other.length() < allocated) {
        appendInPlace(other.getString(), other.length());
        return *this;
    }
    return append(other.getString(), static_cast<int64_t>(other.length()), false);
}

StrStore &StrStore::append(const StrStoreBase *other)
{
    if (other == nullptr)
        return *this;
    return append(*other);
}

StrStore &StrStore::appendRange(const wchar_t *start, const wchar_t *end)
{
    if (start == nullptr || end < start)
        return *this;
    return append(start, end - start + 1, true);
}

StrStore &StrStore::appendChar(wchar_t c)
{
    // A NUL would end the text for every reader that goes by the terminator.
    if (c == 0)
        return *this;
    if (stringLength + 1 < allocated) {
        string[stringLength++] = c;
        string[stringLength] = 0;
        return *this;
    }
    return append(&c, 1, false);
}

StrStore &StrStore::appendCharRepeated(wchar_t c, int64_t count)
{
    for (int64_t i = 0; i < count; ++i)
        appendChar(c);
    return *this;
}

StrStore &StrStore::prependText(const wchar_t *text, int64_t len)
{
    if (text == nullptr || text[0] == 0 || len == 0)
        return *this;
    size_t n = len < 0 ? std::wcslen(text) : static_cast<size_t>(len);
    // The result is put together in a second buffer before the old one is freed, so text may lie
    // in this string, and a failed allocation leaves it unchanged. Beyond the NUL, 31 characters
    // stay free for appends.
    size_t capacity = stringLength + n + 32;
    wchar_t *buffer = reallocChars(nullptr, capacity);
    if (!buffer)
        throw EOutOfMemoryError(L"StrStore::prependText()");
    copyChars(buffer, text, n);
    copyChars(buffer + n, getString(), stringLength);
    buffer[n + stringLength] = 0;
    std::free(heapBuffer(string));
    string = buffer;
    stringLength += n;
    allocated = capacity;
    return *this;
}

StrStore &StrStore::appendFormatted(const wchar_t *format, ...)
{
    // One room wide enough for every number text, so that a huge double is produced whole.
    wchar_t buf[512];
    va_list args;
    va_start(args, format);
    int n = vformatWideC(buf, 512, format, args);
    va_end(args);
    if (n > 0)
        append(buf, static_cast<int64_t>(n), false);
    return *this;
}

StrStore &StrStore::appendInt(int value)
{
    return appendFormatted(L"%d", value);
}

StrStore &StrStore::appendUInt(unsigned value)
{
    return appendFormatted(L"%u", value);
}

StrStore &StrStore::appendLong(long value)
{
    return appendFormatted(L"%ld", value);
}

StrStore &StrStore::appendULong(unsigned long value)
{
    return appendFormatted(L"%lu", value);
}

StrStore &StrStore::appendDouble(double value)
{
    return appendFormatted(L"%.2f", value);
}

StrStore &StrStore::appendHex4(int value)
{
    // Pads to four digits but does not cut: 10 gives "000A" and 0x12345 gives "12345".
    return appendFormatted(L"%04X", value);
}

StrStore &StrStore::appendPercentHex(int c)
{
    // The mask keeps a negative char value to two digits: -61 becomes 195 and gives "%C3".
    return appendFormatted(L"%%%02X", c & 0xFF);
}

StrStore &StrStore::appendFormat(unsigned long value, const wchar_t *format)
{
    if (format == nullptr)
        return *this;
    // The format must take exactly one unsigned long, such as %lu; nothing here checks it.
    return appendFormatted(format, value);
}

StrStore &StrStore::appendFormatDouble(const wchar_t *format, double value)
{
    if (format == nullptr)
        return *this;
    return appendFormatted(format, value);
}

// ---- UTF-8 -------------------------------------------------------------------------------

StrStore &StrStore::appendA(const char *utf8, int64_t len)
{
    if (utf8 == nullptr || len == 0)
        return *this;
    size_t bytes = len < 0 ? std::strlen(utf8) : static_cast<size_t>(len);
    // This pass only counts, so that the room can be made before the second pass writes. Invalid
    // UTF-8 drops the whole string, including the text that was there before the call.
    int64_t n = decodeUtf8(utf8, bytes, nullptr);
    if (n < 0) {
        freeBuffer();
        return *this;
    }
    if (n == 0)
        return *this;
    size_t needed = stringLength + static_cast<size_t>(n) + 1;
    if (allocated < needed) {
        size_t capacity = growthFrom(string, allocated == 0 ? needed : needed + growthSpare(stringLength));
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(L"StrStore::append()");
        string = grown;
        allocated = capacity;
    }
    decodeUtf8(utf8, bytes, string + stringLength);
    stringLength += static_cast<size_t>(n);
    string[stringLength] = 0;
    return *this;
}

int64_t StrStore::setStringA(const char *utf8, int64_t len)
{
    if (utf8 == nullptr || len == 0) {
        freeBuffer();
        return 0;
    }
    size_t bytes = len < 0 ? std::strlen(utf8) : static_cast<size_t>(len);
    int64_t n = decodeUtf8(utf8, bytes, nullptr);
    // The result tells the two cases apart: 0 when nothing was decoded, negative for invalid
    // bytes. Both leave the string without a buffer.
    if (n <= 0) {
        freeBuffer();
        return n;
    }
    size_t count = static_cast<size_t>(n);
    if (allocated < count + 1) {
        const size_t capacity = growthFrom(string, count + 1);
        wchar_t *grown = reallocChars(heapBuffer(string), capacity);
        if (!grown)
            throw EOutOfMemoryError(L"StrStore::setString()");
        string = grown;
        allocated = capacity;
    } else if (allocated > 1024 && count <= 126) {
        unAllocate(count + 1);
    }
    decodeUtf8(utf8, bytes, string);
    string[count] = 0;
    stringLength = count;
    return n;
}

StrStore &StrStore::operator=(const char *utf8)
{
    setStringA(utf8, -1);
    return *this;
}

int64_t StrStore::setStdStringA(const std::string &utf8)
{
    // The size is passed along, so NUL bytes inside are not taken for the end. An empty source
    // frees the buffer.
    return setStringA(utf8.data(), static_cast<int64_t>(utf8.size()));
}

StrStore &StrStore::setStdWString(const std::wstring &text)
{
    if (text.size() < allocated) {
        copyChars(string, text.data(), text.size());
        string[text.size()] = 0;
        stringLength = text.size();
        return *this;
    }
    return setStringAndStringLength(text.data(), static_cast<int64_t>(text.size()));
}

// ---- capacity ----------------------------------------------------------------------------

void StrStore::reserve(size_t capacity)
{
    if (allocated >= capacity)
        return;
    // The capacity counts the NUL. A request for 10 gives 32 on a default-constructed string, but
    // exactly 10 on one whose string is null.
    capacity = growthFrom(string, capacity);
    wchar_t *grown = reallocChars(heapBuffer(string), capacity);
    if (!grown) {
        // A failed reserve() loses the text, whereas a failed append() keeps it.
        freeBuffer();
        throw EOutOfMemoryError(L"StrStore::reserve()");
    }
    // A fresh block holds indeterminate characters and needs its NUL; a reallocated one brings its
    // text along.
    if (heapBuffer(string) == nullptr)
        grown[0] = 0;
    string = grown;
    allocated = capacity;
}

void StrStore::clearAndReserve(size_t capacity)
{
    clear();
    reserve(capacity);
}

void StrStore::ensureBuffer()
{
    // Afterwards data() points to writable room. A buffer the string already owns is left alone,
    // even one smaller than the default.
    if (string != nullptr && string != sharedEmpty)
        return;
    string = reallocChars(nullptr, defaultCapacity);
    if (!string)
        throw EOutOfMemoryError(L"StrStore::reserve()");
    string[0] = 0;
    stringLength = 0;
    allocated = defaultCapacity;
}

void StrStore::shrinkToFit()
{
    if (string == nullptr)
        return;
    if (stringLength == 0) {
        freeBuffer();
        return;
    }
    if (allocated > stringLength + 1) {
        wchar_t *shrunk = reallocChars(string, stringLength + 1);
        // When shrinking fails the old block is still valid, so it is kept and nothing is thrown.
        if (shrunk) {
            string = shrunk;
            allocated = stringLength + 1;
        }
    }
}

void StrStore::unAllocate(size_t n)
{
    // Both limits must be met, so a buffer of 1500 stays while one of 5000 goes down to 1024 for a
    // short text. The text is lost, so callers write the new one afterwards; n counts the NUL.
    if (allocated <= 2048 || n > 127)
        return;
    wchar_t *shrunk = reallocChars(string, 1024);
    if (!shrunk) {
        freeBuffer();
        throw EOutOfMemoryError(L"StrStore::unAllocate()");
    }
    string = shrunk;
    allocated = 1024;
    stringLength = 0;
    string[0] = 0;
}

// ---- binary record -----------------------------------------------------------------------

bool StrStore::load(FILE *file, bool limit, bool kind)
{
    uint32_t kindWord = 2, count = 0;
    if (!readTextRecordHead(file, limit, kind, kindWord, count))
        return false;

    // Kind 2 holds UTF-16 and is read straight into the buffer; other kinds are read as bytes and
    // decoded as UTF-8.
    if (kindWord == 2) {
        if (count == 0) {
            freeBuffer();
            return true;
        }
        if (allocated < static_cast<size_t>(count) + 1) {
            const size_t capacity = growthFrom(string, static_cast<size_t>(count) + 1);
            wchar_t *grown = reallocChars(heapBuffer(string), capacity);
            if (!grown) {
                freeBuffer();
                throw EOutOfMemoryError(L"StrStore::load(): string is nullptr");
            }
            string = grown;
            allocated = capacity;
        }
        int64_t read;
        try {
            read = readRecordUtf16(file, count, string);
        } catch (const EOutOfMemoryError &) {
            freeBuffer();
            throw EOutOfMemoryError(L"StrStore::load(): string is nullptr");
        }
        // The buffer may be partly written by now, so it is emptied but kept for the next use.
        if (read < 0) {
            clear();
            return false;
        }
        stringLength = static_cast<uint64_t>(read);
        return true;
    }

    clear();
    if (count == 0) {
        // An empty byte record leaves a real buffer behind, while an empty UTF-16 record frees it.
        ensureBuffer();
        return true;
    }
    // The extra byte is for the NUL; adding it as size_t keeps the 32-bit count from wrapping.
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[count + size_t{1}]);
    if (!bytes)
        throw EOutOfMemoryError(L"StrStore::load(): string is nullptr");
    if (std::fread(bytes.get(), 1, count, file) != count)
        return false;
    bytes[count] = 0;
    setStringA(bytes.get(), count);
    return true;
}

// ---- diagnostics -------------------------------------------------------------------------

StrStore &StrStore::appendException(const Exception &e)
{
    append(L"*** ");
    append(e.getName());
    append(L" ***: ");
    return append(e.getText());
}

StrStore &StrStore::appendError(const ErrorStore &error)
{
    return error.appendTo(*this);
}

StrStore &StrStore::appendError(const ErrorStore *error)
{
    if (error == nullptr)
        return append(L"(no error)");
    return error->appendTo(*this);
}

StrStore &StrStore::truncateWithEllipsis(int64_t limit)
{
    // Adding 1 before the negation lets even the smallest int64_t be negated without overflow: -6
    // becomes 5 + 1 = 6.
    uint64_t m = limit < 0 ? static_cast<uint64_t>(-(limit + 1)) + 1 : static_cast<uint64_t>(limit);
    if (m >= stringLength)
        return *this;
    // Three dots and at least one character need a limit of 4, so smaller limits cut without dots.
    if (m < 4) {
        truncateTo(m);
        return *this;
    }
    // A positive limit keeps the start and a negative one the end: "abcdefghij" becomes "abc..."
    // for 6 and "...hij" for -6.
    if (limit >= 0) {
        truncateTo(m - 3);
        return append(L"...");
    }
    // Room for exactly m characters and the NUL, as appendInPlace() relies on it: 3 dots and the
    // last m - 3 characters.
    StrStore result(0, static_cast<size_t>(m + 1));
    result.appendInPlace(L"...", 3);
    result.appendInPlace(string + stringLength - (m - 3), m - 3);
    return move(result);
}
