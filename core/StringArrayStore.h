#pragma once
// The ordered list of wide strings: names, words, split values, categories, file lists. One
// adding routine with flag bits does front or back insertion, skipping empties, refusing or
// replacing duplicates, trimming and keeping the list to its maximum.
#include <cstdint>
#include <utility>

#include "core/IntStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

class StringArrayStore {
public:
    struct Item {
        explicit Item(StrStore &&text) : text(std::move(text)) {}
        Item(const Item &other);
        Item &operator=(const Item &) = delete;
        ~Item();

        StrStore text;
        IntStore *values = nullptr;  // optional, owned
    };

    // Flag bits of addStringEx2.
    enum : uint32_t {
        addReplaceEqual = 0x2,
        addExact = 0x4,
        addCompareBeforeParen = 0x8,
        addKeepOlderText = 0x10,
        addAtEnd = 0x20,
        addIgnoreMax = 0x40,
        addUnique = 0x80,
        addSkippedIsSuccess = 0x100,
        addAllowEmpty = 0x200,
        addTakeBuffer = 0x800,
        addTrim = 0x400,
        addCollapseWhitespace = 0x1000,
    };
    // Pointer kinds of addStringEx2.
    enum : int { kindWcs = 1, kindStrStore = 2 };

    explicit StringArrayStore(int64_t maxCount = -1) : maxCount(maxCount) {}
    // The entries of a list ended by an empty entry, in order, without a maximum.
    explicit StringArrayStore(const wchar_t *const *list) : maxCount(-1) { appendStrings(list); }
    StringArrayStore(const StringArrayStore &other);
    StringArrayStore &operator=(const StringArrayStore &other);
    ~StringArrayStore() = default;
    void copyFrom(const StringArrayStore &other);

    // Access.
    uint64_t getCount() const { return items.getCount(); }
    int64_t getMaxCount() const { return maxCount; }
    StrStore *get(uint64_t index) const;
    const wchar_t *getString(uint64_t index) const;
    // The item's text; the index must be below the count.
    const wchar_t *getItemText(uint64_t index) const { return items.get(index)->text.getString(); }
    const StrStore &getStrStoreOrEmpty(uint64_t index) const;
    const wchar_t *getStringChecked(int64_t index) const;
    StrStore *getStrStoreChecked(int64_t index) const;
    Item *getItem(uint64_t index) const { return items.get(index); }

    // Adding. True when the list took the text, or skipped an empty one under flag 0x100.
    // With flag 0x800 a StrStore item (kind 2) is emptied: its buffer moves into the list.
    bool addStringEx2(const void *item, int kind, int64_t *outIndex, uint32_t flags);
    bool addString(const StrStore *text, uint32_t flags = 0, int64_t *outIndex = nullptr);
    bool addString(const wchar_t *text, uint32_t flags = 0, int64_t *outIndex = nullptr);
    bool appendString(const StrStore *text, uint32_t flags = 0);
    bool appendString(const wchar_t *text, uint32_t flags = 0);
    bool appendStringA(const char *utf8, uint32_t flags = 0);
    StrStore *appendAndGet(const StrStore *text);
    StrStore *appendAndGet(const wchar_t *text);
    void appendStrings(const wchar_t *const *list);
    // Indexes end at -1; flag 1 counts them from 1.
    void appendStringsByIndex(const wchar_t *const *strings, const int32_t *indexes, uint32_t flags);
    // Flag 1: up to a null pointer (flag 2 also skips empty entries); else up to an empty entry.
    void appendStringsFrom(const wchar_t *const *strings, uint64_t start, uint32_t flags);
    void appendAll(const StringArrayStore &other);
    void addWithPrefix(const StringArrayStore &other, const StrStore &prefix);

    // Finding. Flags: 1 exact (else ignoring case), 2 the item occurs inside the searched text,
    // 4 answer the index (-1 when absent) instead of 1 or 0.
    int64_t findString(const wchar_t *text, uint32_t flags) const;
    int64_t find(const StrStoreBase &text, uint32_t flags) const;
    int64_t find(const StrStoreBase *text, uint32_t flags) const;
    bool contains(const StrStoreBase &text) const { return find(text, 1) != 0; }
    bool containsNoCase(const StrStoreBase &text) const { return find(text, 0) != 0; }
    bool containsStringNoCase(const wchar_t *text) const { return findString(text, 0) != 0; }
    bool containsAnyNoCase(const wchar_t *const *texts) const;  // list ends at a null pointer
    uint64_t countNoCase(const wchar_t *text) const;
    StrStore *findStrStore(const StrStoreBase &text) const;
    StrStore *findText(const wchar_t *text) const;

    // Joining as prose and splitting.
    StrStore &join(StrStore &out, uint32_t flags) const;
    StrStore joinToString(uint32_t flags) const;
    void split(const wchar_t *text, wchar_t separator, uint32_t flags);
    void split(const StrStoreBase &text, wchar_t separator, uint32_t flags);
    void splitWords(const wchar_t *text);
    void splitWords(const StrStoreBase &text);
    void splitQuoted(const wchar_t *text, wchar_t separator, uint32_t flags);
    void splitQuoted(const StrStoreBase &text, wchar_t separator, uint32_t flags);

    // Editing the whole list.
    void trimAll();
    void quoteAll();
    uint64_t removeDuplicates(bool caseSensitive);
    void findDuplicates(StringArrayStore &out, bool caseSensitive) const;
    int64_t truncateTo(int64_t maximum);
    bool removeItemChecked(int64_t index);
    void clear() { items.clear(); }

private:
    static Item *cloneItem(const Item *item);
    bool textsEqual(const StrStoreBase &a, const StrStoreBase &b, bool exact) const;
    void replaceEqualEntries(Item *added, uint32_t flags);
    void splitRange(const wchar_t *text, uint64_t length, wchar_t separator, uint32_t flags);
    void splitQuotedRange(const wchar_t *text, uint64_t length, wchar_t separator, uint32_t flags);
    void addPiece(const wchar_t *start, uint64_t length, bool trim, bool dropEmpty);

    PointerArrayManagerT<Item> items;
    int64_t maxCount = -1;
};

// Number of entries before the first null pointer or empty entry; 0 for a null list.
uint64_t countListEntries(const wchar_t *const *list);

// Joins a list ended by an empty entry as prose (StringArrayStore::join flags).
StrStore &joinList(StrStore &out, const wchar_t *const *list, uint32_t flags, int64_t *outCount = nullptr);
StrStore joinList(const wchar_t *const *list, uint32_t flags);
