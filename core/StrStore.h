#pragma once
// The wide string of the whole system. StrStoreBase holds the two fields that StrStore and
// StrStoreInline share and every member that only reads the text; StrStore adds the owned,
// growable C-heap buffer and the editing members.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "core/Exception.h"
#include "core/Utf8.h"
#include "core/WideText.h"

class StrStore;
class ErrorStore;
class LocStore;

class StrStoreBase {
public:
    // Access. A missing buffer reads as the empty text.
    const wchar_t *getString() const { return string ? string : emptyText(); }
    size_t size() const { return stringLength; }
    size_t length() const { return stringLength; }
    bool isEmpty() const { return stringLength == 0; }
    bool isNotEmpty() const { return stringLength != 0; }
    static const wchar_t *emptyText();
    // The raw buffer, null when a StrStore has none.
    const wchar_t *getStringPtr() const { return string; }

    // Equality.
    bool equals(const wchar_t *text) const;
    bool equals(const wchar_t *text, int64_t len) const;
    bool equals(const StrStoreBase *other) const;
    static bool equals(const StrStoreBase &a, const StrStoreBase &b);
    bool equalsNoCase(const wchar_t *text) const;
    bool equalsNoCase(const wchar_t *text, int64_t len) const;
    bool equalsNoCase(const StrStoreBase *other) const;
    static bool equalsNoCase(const StrStoreBase &a, const StrStoreBase &b);
    static bool isEqualNoCase(const StrStoreBase &a, const StrStoreBase &b);
    bool isEqualNoCase(const wchar_t *text) const;  // null counts as the empty text
    bool isNotEqualNoCase(const wchar_t *text) const;
    static bool isNotEqualNoCase(const StrStoreBase &a, const StrStoreBase &b);
    bool equalsN(const wchar_t *text, size_t n) const;
    bool equalsNNoCase(const wchar_t *text, size_t n) const;
    bool equalsChar(wchar_t c) const;
    bool isSingleChar(wchar_t c) const;
    // Sorting comparators; the context is not used, a null string sorts as the empty text.
    static bool lessThan(const void *context, const StrStoreBase *a, const StrStoreBase *b);
    static bool lessThanNoCase(const void *context, const StrStoreBase *a, const StrStoreBase *b);

    // Prefixes, suffixes and lists (lists end with an empty entry).
    bool beginsWith(const wchar_t *text) const;
    bool beginsWith(const StrStoreBase &other) const;
    bool beginsWithNoCase(const wchar_t *text) const;
    bool beginsWithNoCase(const StrStoreBase &other) const;
    bool beginsWithChar(wchar_t c) const;  // needs a buffer; 0 matches an empty buffer
    bool startsWithChar(wchar_t c) const;  // needs a non-empty text
    bool endsWithChar(wchar_t c) const;
    bool endsWith(const wchar_t *text, int64_t len = -1) const;
    bool endsWith(const StrStoreBase &other) const;
    bool endsWithNoCase(const wchar_t *text, int64_t len = -1) const;
    bool endsWithNoCase(const StrStoreBase &other) const;
    bool isHttpUrl() const;
    // After leading HTML white space, "http:" or "ftp:" (any case): content a secure page should
    // not fetch.
    bool isInsecureUrl() const;
    static bool beginsWithUrlScheme(const StrStoreBase *text);
    bool isInList(const wchar_t *const *list) const;
    bool isInListNoCase(const wchar_t *const *list) const;
    bool isInListNoCase(const wchar_t *const *list, NullEndedList) const;
    bool isOneOfNoCase(const wchar_t *const *list) const;
    int64_t findInListNoCase(const wchar_t *const *list) const;
    bool indexInListNoCase(int64_t *count, const wchar_t *const *list) const;
    bool beginsWithOneOf(const wchar_t *const *list, int64_t *index = nullptr) const;
    bool beginsWithOneOfNoCase(const wchar_t *const *list, int64_t *index = nullptr) const;

    // Search; indexes in characters, -1 when absent.
    int64_t indexOf(const wchar_t *text, int flags) const;  // 2: only at the end, 4: no case
    bool contains(const wchar_t *text) const;
    bool containsNoCase(const wchar_t *text) const;
    bool containsNoCase(const StrStoreBase &other) const;
    int64_t find(const wchar_t *text, int64_t start = 0) const;
    int64_t find(const StrStoreBase &other, int64_t start = 0) const;
    int64_t findNoCase(const wchar_t *text) const;
    int64_t findNoCaseFrom(const wchar_t *text, int64_t start) const;
    int64_t findNoCaseFrom(const StrStoreBase &other, int64_t start) const;
    int64_t findChar(wchar_t c, int64_t start = 0) const;
    int64_t indexOfChar(wchar_t c, int64_t start = 0) const;
    int64_t countChar(wchar_t c) const;
    bool hasChar(wchar_t c) const;
    bool containsCharNoCase(wchar_t c) const;

    // Characters.
    wchar_t firstChar() const;
    wchar_t lastChar() const;
    const wchar_t *lastCharPtr() const;
    wchar_t firstCharLower() const;

    // White space: plain means that of texts (isWhitespaceChar), Html the five HTML characters.
    bool isAllWhitespace() const;
    bool isAllHtmlWhitespace() const;
    bool isAllWhitespaceOrNbsp() const;
    bool hasNonWhitespace() const;
    bool hasNonHtmlWhitespace() const;
    bool hasNonWhitespaceOrNbsp() const;
    bool hasNonHtmlWhitespaceOrNbsp() const;
    bool beginsWithWhitespace() const;
    bool endsWithWhitespace() const;
    bool beginsWithHtmlWhitespace() const;
    bool endsWithHtmlWhitespace() const;
    bool hasHtmlWhitespaceAtEnds() const;
    bool isAllDigits() const;

    // Numbers, independent of the process's numeric locale.
    long toLong() const;
    long toLongHex() const;
    double toDouble() const;
    long toLongWithEnd(const wchar_t **end) const;
    bool isPositiveInt(int64_t *value) const;

    // Parts of the text; the output may be the string itself.
    // Line-end mode 1 removes CR and LF, mode 2 turns each line end into one space.
    void getSubstring(StrStore &out, int64_t start, int64_t count, int lineEndMode = 0) const;
    void getSubstringRange(StrStore &out, int64_t start, int64_t end) const;  // end inclusive, -1 = last
    void debugContext(StrStore &out, int64_t position, int64_t count) const;
    void getPrintableRange(StrStore &out, int64_t start, int64_t end) const;

    // UTF-8 output. The holder keeps the returned array alive.
    const char *getStringA(std::unique_ptr<char[]> &holder) const;
    void getStdStringA(std::string &out) const;

    // Text utilities: trimmed ranges, white-space tests, quotes and character tests.
    // "Html" white space is the five HTML characters, plain white space that of texts.
    bool getTrimmedRange(int64_t &first, int64_t &last) const;
    bool getHtmlTrimmedRange(int64_t &first, int64_t &last) const;
    wchar_t firstNonSpaceChar() const;
    bool containsHtmlWhitespace() const;
    bool hasWhitespace(uint32_t flags) const;  // 1 first, 2 last, 4 a space, 8 plain anywhere
    bool hasWhitespaceOfKind(int kind) const;
    bool isDoubleQuoted() const;
    bool isQuoted() const;
    bool isPrintableAscii() const;
    bool containsAsciiUpper() const;
    bool containsChar(wchar_t c) const;
    bool containsEitherChar(wchar_t c1, wchar_t c2) const;

    // Escapes: the number of '%' not followed by two hexadecimal digits.
    int64_t countBadPercentEscapes() const;

    // The whole text is an HTTP date in the IMF-fixdate form ("Sun, 06 Nov 1994 08:49:37 GMT").
    bool isHttpDate() const;

    // URLs. After leading HTML white space, "http:" or "ftp:" ignoring case.
    bool startsWithHttpOrFtp() const;
    // 0 past the length or without a buffer.
    wchar_t charAtOrZero(size_t index) const;

    // For a string without a buffer: NUL-ended characters that someone else (a pool) keeps.
    // The string is then read only, and must give them back before it is destroyed.
    void useLentChars(const wchar_t *chars, uint64_t n)
    {
        string = const_cast<wchar_t *>(chars);  // never written: the string is read only
        stringLength = n;
    }
    void giveBackLentChars()
    {
        string = nullptr;
        stringLength = 0;
    }

protected:
    StrStoreBase() = default;
    StrStoreBase(const StrStoreBase &) = default;
    StrStoreBase &operator=(const StrStoreBase &) = default;
    ~StrStoreBase() = default;

    uint64_t stringLength = 0;
    wchar_t *string = nullptr;
};

// A text buffer a thread keeps for its next message is let go past this many characters, so
// that one long message does not stay held.
constexpr size_t kMostKeptTextRoom = 1024;

class StrStore : public StrStoreBase {
public:
    // Bit 0 asks for an exact allocation (length + 1) instead of the 32-character minimum.
    enum flags_t : uint32_t { allocDefault = 0, allocExact = 1 };
    static constexpr size_t defaultCapacity = 32;

    StrStore();
    StrStore(int, int, int);  // empty without a buffer
    explicit StrStore(int, size_t capacity);
    explicit StrStore(size_t capacity, const wchar_t *text);
    explicit StrStore(const wchar_t *text);
    StrStore(const wchar_t *text, flags_t flags);
    StrStore(const wchar_t *start, const wchar_t *end, flags_t flags);  // end inclusive
    explicit StrStore(const char *utf8);
    explicit StrStore(double value);
    explicit StrStore(int32_t value);
    explicit StrStore(int64_t value);
    StrStore(const StrStore *source, flags_t flags);
    StrStore(const StrStore *source, unsigned flags);
    StrStore(const StrStore &other);
    // Fitted copies: exactly length + 1.
    StrStore(const StrStoreBase &source);
    StrStore(const StrStoreBase &source, int);
    explicit StrStore(const StrStore *source);
    StrStore(StrStore &&other) noexcept;
    ~StrStore();
    void init();
    static StrStore *clone(const StrStore *source);

    // Access.
    wchar_t *data() { return string; }
    const wchar_t *data() const { return string; }
    size_t capacity() const { return allocated; }
    // After n characters were written into data() (n below the capacity): they are the text.
    void setWrittenLength(size_t n)
    {
        stringLength = n;
        string[n] = 0;
    }

    // Setting the whole text.
    StrStore &setString(const wchar_t *text);
    StrStore &setStringAndStringLength(const wchar_t *text, int64_t len);
    StrStore &setStringN(const wchar_t *text, size_t n);
    StrStore &operator=(const wchar_t *text);
    StrStore &operator=(const StrStore &other);
    StrStore &assign(const StrStore &other);
    StrStore &assign(const StrStore *other);
    StrStore &operator=(StrStore &&other) noexcept;
    StrStore &move(StrStore &other) noexcept;
    // Exchanges the buffers: each keeps the other's capacity, and nothing is copied or freed.
    void swap(StrStore &other) noexcept
    {
        std::swap(string, other.string);
        std::swap(stringLength, other.stringLength);
        std::swap(allocated, other.allocated);
    }
    StrStore &setChar(wchar_t c);
    StrStore &setInt(int value);
    StrStore &setLong(long value);
    void setStringLength(size_t size, const wchar_t *fill);
    void recomputeLength();
    // Inline, as texts are cleared at every token; nothing is written without a buffer of its
    // own (none, or the shared empty text).
    void clear()
    {
        if (allocated != 0)
            string[0] = 0;
        stringLength = 0;
    }
    void freeBuffer();
    // Hands the buffer (from std::malloc, null when there is none) to the caller, who frees it
    // with std::free; the string is left empty without a buffer.
    wchar_t *releaseBuffer();

    // Appending.
    StrStore &append(const wchar_t *text, int64_t len, bool dropTrailingZeros);
    StrStore &append(const wchar_t *text);
    StrStore &append(const wchar_t *text, int64_t n);
    StrStore &append(const StrStoreBase &other);
    StrStore &append(const StrStoreBase *other);
    StrStore &operator+=(const StrStoreBase &other) { return append(other); }
    StrStore &appendRange(const wchar_t *start, const wchar_t *end);  // end inclusive
    StrStore &appendChar(wchar_t c);
    StrStore &appendCharRepeated(wchar_t c, int64_t count);
    StrStore &prependText(const wchar_t *text, int64_t len = -1);
    StrStore &appendInt(int value);
    StrStore &appendUInt(unsigned value);
    StrStore &appendLong(long value);
    StrStore &appendULong(unsigned long value);
    StrStore &appendLongLong(int64_t value);
    StrStore &appendDouble(double value);
    StrStore &appendHex4(int value);
    StrStore &appendPercentHex(int c);
    StrStore &appendFormat(unsigned long value, const wchar_t *format);
    StrStore &appendFormatDouble(const wchar_t *format, double value);
    StrStore &appendA(const char *utf8, int64_t len = -1);

    // UTF-8 and standard strings. setStringA returns the new length, or -1 for bytes that
    // are not strict UTF-8 (the string is then empty without a buffer).
    int64_t setStringA(const char *utf8, int64_t len = -1);
    StrStore &operator=(const char *utf8);
    int64_t setStdStringA(const std::string &utf8);
    StrStore &setStdWString(const std::wstring &text);

    // Capacity.
    void reserve(size_t capacity);
    void clearAndReserve(size_t capacity);
    void ensureBuffer();
    void shrinkToFit();
    void unAllocate(size_t n);

    // One binary string record; false on a short read, a bad kind word or a count over 500000.
    bool load(FILE *file, bool limit, bool kind);

    // Diagnostics.
    StrStore &appendException(const Exception &e);
    StrStore &appendError(const ErrorStore &error);
    StrStore &appendError(const ErrorStore *error);
    StrStore &truncateWithEllipsis(int64_t limit);

    // Message endings. appendDisplayLimitNote appends as a word "This message is displayed only
    // once." (1) or "... up to N times."; the shown-times form appends it for a limit of 0 or more
    // and nothing for a negative one.
    StrStore &appendDisplayLimitNote(int64_t limit);
    StrStore &appendShownTimesNote(int64_t limit);
    // Lower-cases the text and writes every "dppx" as "x" ("2DPPX" reads "2x").
    StrStore &normalizeResolutionUnit();

    // Case.
    StrStore &toLowerCase();
    StrStore &toUpperCase();
    StrStore &upperCaseFirstLetter(int flags);

    // Editing.
    void trim();
    StrStore &trimRight();
    StrStore &collapseWhitespace(int flags);  // 1 keeps quoted sections, 2 removes white space
    StrStore &normalizeWhitespace();
    StrStore &removeWhitespace();
    StrStore &normalizeAndTruncate(int64_t limit);
    int64_t chopCharacters(int64_t count, int flags);
    int64_t chopLeft(int64_t count);
    int64_t chopRight(int64_t count);
    void removeLast(int64_t count);
    StrStore &truncateTo(size_t n);
    int removeTrailingChar(wchar_t c);
    StrStore &setStringFromRange(const wchar_t *start, const wchar_t *end);  // end inclusive
    StrStore &setStringFromCount(const wchar_t *text, int64_t count);
    StrStore &appendSpaceIfNeeded();
    StrStore &appendWord(const wchar_t *word);
    StrStore &appendWord(const StrStoreBase &word);
    StrStore &appendWithComma(const StrStoreBase &other);
    // appendWithComma of the item; a null item leaves the text as it is.
    StrStore &appendListItem(const StrStoreBase *item);
    StrStore &appendUnquoted(const StrStoreBase &other);
    StrStore &quote();

    // Not empty and every character between 1 and 127.
    bool isAscii() const;
    // A null or empty text is ignored.
    StrStore &appendWithComma(const wchar_t *text);
    // This text becomes the run of letters, digits and '-' after "charset=" of an HTTP
    // Content-Type value (empty when there is none).
    StrStore &setCharsetFromContentType(const wchar_t *value);
    // Searches and file names.
    int64_t lastIndexOfChar(wchar_t c) const;
    // out = the text between the first startMark and the next endMark (both excluded); empty
    // when either is missing. Option 0x1 ignores case.
    StrStore &getStringBetween(StrStore &out, const wchar_t *startMark, const wchar_t *endMark, uint32_t options) const;
    // The text cut before its last '#'; null clears.
    StrStore &setWithoutFragment(const wchar_t *text);
    StrStore &setWithoutFragment(const StrStoreBase &text);

    // Paths. The part after the last '\' or ':' (urlStyle: '/' or ':'); the whole path and false
    // without a separator; null clears and gives false.
    bool setToFileName(const wchar_t *path, bool urlStyle);
    // The text cut before its first '?'; null clears.
    StrStore &setWithoutQuery(const wchar_t *text);

    // Text utilities: HTML white space, quotes, filters and replacing.
    StrStore &collapseHtmlWhitespace();
    StrStore &replaceWhitespaceRuns();
    bool trimHtmlWhitespace();
    bool trimTrailingHtmlWhitespace();
    void trimSpacesAndTabs();
    void trimTrailingSpacesAndTabs();
    void trimLeft();
    bool trimLeftEx();
    bool unquote();
    bool stripQuotes();
    void keepPrintable();
    void keepLetters();                  // also U+00C0-U+017F
    void keepLettersOrDigits();          // also U+00C0-U+017F
    void keepLettersEx(uint32_t flags);  // 1: also U+00C0-U+017F
    void keepDigits();
    int64_t replaceChar(wchar_t from, wchar_t to);
    int64_t replaceAll(const wchar_t *find, const wchar_t *replacement);
    // Flags: 1 stop after the first replacement, 2 after the second, 4 keep the old capacity.
    int64_t replaceAllEx(const wchar_t *find, const wchar_t *replacement, bool caseSensitive, uint32_t flags);
    int64_t replaceAllEx(const StrStoreBase &find, const StrStoreBase &replacement, bool caseSensitive, uint32_t flags);
    int64_t replaceAllNoCase(const wchar_t *find, const wchar_t *replacement, uint32_t flags = 0);
    void insertAt(const wchar_t *text, int64_t index);
    void insertAfterNoCase(const wchar_t *text, const wchar_t *anchor);
    StrStore &prepend(const wchar_t *text);
    StrStore &prependWithSpace(const wchar_t *text);
    bool removePrefixNoCase(const wchar_t *prefix, int64_t n = -1);
    int64_t truncateAtChar(wchar_t c);
    int64_t truncateAtCharEx(wchar_t c, uint32_t flags);  // 1 skip leading c, 2 keep c
    int64_t removeFragment(StrStore *fragment);
    int64_t removeSuffixNoCase(const wchar_t *suffix, int64_t len);
    int64_t removeSuffixNoCase(const wchar_t *suffix);
    int64_t removeSuffixNoCase(const StrStoreBase &suffix);
    bool eraseRange(int64_t start, int64_t end);                        // end exclusive, < 0 = to the end
    StrStore &setFromNarrowRange(const char *first, const char *last);  // last inclusive
    void shrinkToFitBuffer();

    // Locations: the line, ':' and the column.
    StrStore &appendLineColumn(const LocStore &location);

    // HTML escaping and numeric character references.
    // Options: 2 leave '<' and '>', 4 leave quotes, 8 escape '<' even with 2, 0x10 escape the apostrophe,
    // 0x20 as "&apos;" instead of "&#39;", 0x40 line feed, carriage return and tab as "&#xA;", "&#xD;", "&#x9;".
    StrStore &setHtmlEscaped(const StrStore &source, size_t *count, uint32_t options);
    StrStore &htmlEscape(uint32_t options);
    // Options: 1 keep characters below 128, 2 hexadecimal. Returns the number written.
    int64_t setNumericReferences(const StrStore &source, size_t *count, uint32_t options);

    // Escapes.
    StrStore &appendJsonQuoted(const wchar_t *text);

private:
    bool ownsPointer(const wchar_t *p) const;
    void appendInPlace(const wchar_t *text, size_t n);
    void initCopy(const wchar_t *text, size_t n, size_t capacity, const wchar_t *oomText);
    void initNumber(const wchar_t *oomText, const wchar_t *format, ...);
    StrStore &setText(const wchar_t *text, int64_t len, const wchar_t *oomText);
    void setFormatted(const wchar_t *format, ...);
    StrStore &appendFormatted(const wchar_t *format, ...);

    uint64_t allocated = 0;
};

// A text and a signed 64-bit value, as the rule language's function table and array keys use.
struct StrIntPair {
    explicit StrIntPair(const StrStore &source) : text(static_cast<const StrStoreBase &>(source)) {}
    StrStore text;
    int64_t value = 0;
};
