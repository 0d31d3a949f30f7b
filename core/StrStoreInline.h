#pragma once
// A wide string that keeps up to 15 characters inside the object and moves to an exact heap
// block (from new[]) when it grows; the read-only members come from StrStoreBase.
#include <cstdint>
#include <cstdio>

#include "core/StrStore.h"

// A new[] block of n + 1 units holding the first n characters and a terminator.
wchar_t *copyToNewBuffer(const wchar_t *text, size_t n);
wchar_t *copyToNewBuffer(const wchar_t *text);

class StrStoreInline : public StrStoreBase {
public:
    static constexpr size_t inlineCapacity = 15;

    StrStoreInline();
    explicit StrStoreInline(wchar_t c);
    StrStoreInline(const wchar_t *text);
    StrStoreInline(const StrStore &other);
    explicit StrStoreInline(const StrStore *other);
    StrStoreInline(const wchar_t *start, const wchar_t *end);  // end inclusive
    explicit StrStoreInline(int value);
    explicit StrStoreInline(unsigned value);
    StrStoreInline(const StrStoreInline &other);
    StrStoreInline(StrStoreInline &&other) noexcept;
    ~StrStoreInline();
    void releaseBuffer();

    const wchar_t *getString() const { return string; }
    size_t getCapacity() const { return isInline() ? inlineCapacity : stringLength + store.spare; }
    bool isInline() const { return string == store.chars; }

    StrStoreInline &setString(const wchar_t *text, int64_t len = -1);
    StrStoreInline &operator=(const wchar_t *text);
    StrStoreInline &assign(const StrStore &other);
    StrStoreInline &assign(const StrStore *other);
    StrStoreInline &operator=(const StrStoreInline &other);
    StrStoreInline &assign(const StrStoreInline &other);
    StrStoreInline &operator=(StrStoreInline &&other) noexcept;
    StrStoreInline &move(StrStoreInline &other) noexcept;
    StrStoreInline &setStringFromRange(const wchar_t *start, const wchar_t *end);
    void clear();
    void clearAndReserve(size_t capacity);
    void shrinkToFit();

    StrStoreInline &appendChar(wchar_t c);
    StrStoreInline &append(const wchar_t *text, size_t n);
    StrStoreInline &append(const wchar_t *text);
    StrStoreInline &append(const StrStoreBase &other);
    StrStoreInline &append(const StrStoreBase *other);
    StrStoreInline &appendCharRepeated(wchar_t c, int64_t count);
    StrStoreInline &appendSpaceIfNeeded();
    StrStoreInline &appendWord(const wchar_t *word);
    StrStoreInline &appendWord(const StrStoreBase &word);
    StrStoreInline &appendWithComma(const StrStoreBase &other);
    // appendWithComma of the text; a null or empty text appends nothing.
    StrStoreInline &appendListItem(const wchar_t *text);
    void removeLast(int64_t count);
    int removeTrailingChar(wchar_t c);
    int64_t truncateAtChar(wchar_t c);
    void trimRight();
    void trim();

    // One binary string record, UTF-16 form only.
    bool load(FILE *file, bool limit, bool kind);

private:
    void makeInline();
    void copyFrom(const StrStoreInline &other);
    void takeBlock(wchar_t *block, size_t len, size_t spare);
    void cutTo(size_t len);

    // The inline text, or, once the text lives on the heap, the spare count.
    union Store {
        wchar_t chars[inlineCapacity + 1];
        uint64_t spare;
    } store;
};
