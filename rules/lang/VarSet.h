#pragma once
// The payload of the two set kinds: distinct non-empty strings in sorted order, compared by
// code unit (case-sensitive sets) or by the wide lower-case mapping of the process locale.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/StrStore.h"

class VarSet {
public:
    struct Less {
        using is_transparent = void;
        bool noCase;
        bool operator()(std::wstring_view a, std::wstring_view b) const;
        bool operator()(const StrStore *a, const StrStore *b) const { return (*this)(view(a), view(b)); }
        bool operator()(const StrStore *a, std::wstring_view b) const { return (*this)(view(a), b); }
        bool operator()(std::wstring_view a, const StrStore *b) const { return (*this)(a, view(b)); }
    };
    using Members = std::vector<StrStore *>;

    explicit VarSet(bool caseSensitive) : noCase(!caseSensitive) {}
    VarSet(const VarSet &) = delete;
    VarSet &operator=(const VarSet &) = delete;
    ~VarSet();

    bool isCaseSensitive() const { return !noCase; }
    uint64_t size() const { return members.size(); }
    bool contains(std::wstring_view text) const;
    // A copy of a non-empty text that is not yet a member; false when nothing was added.
    bool addCopy(const StrStoreBase &text);
    bool addCopy(std::wstring_view text);
    // Takes the string itself when it is a new non-empty member; false leaves it to the caller.
    bool take(StrStore *text);
    // The members become copies of the other set's members.
    void copyFrom(const VarSet &other);
    void clear();
    // In the set's order (Less).
    const Members &getMembers() const;

    static std::wstring_view view(const StrStoreBase *text)
    {
        return text != nullptr ? std::wstring_view(text->getString(), text->size()) : std::wstring_view();
    }

private:
    // Hashing and equality that agree with Less: a case-blind set hashes folded characters.
    size_t hashOf(std::wstring_view text) const;
    bool same(std::wstring_view a, std::wstring_view b) const;
    // Where the text is in the index, or the empty slot it would take; with no index, its
    // position among the members or none.
    struct Found {
        bool present;
        size_t at;
    };
    Found find(std::wstring_view text) const;
    // A text that find did not find, at what find answered. On a failure the set is as it was
    // and the caller still owns the text.
    void addNew(StrStore *text, size_t at);
    void rebuildIndex(size_t slots);

    // Below this size a look along the members is as cheap as hashing the text.
    static constexpr size_t indexFrom = 8;
    // The members found lately, by a key of a few characters: a repeat of one of them is
    // answered by comparing the texts, without hashing the whole text.
    static constexpr size_t recentSlots = 64;
    static size_t recentSlot(std::wstring_view text)
    {
        const size_t n = text.size();
        const size_t key = n * 31 + static_cast<size_t>(text[0]) * 7 + static_cast<size_t>(text[n - 1]) * 3 +
                           static_cast<size_t>(text[n / 2]);
        return key % recentSlots;
    }

    bool noCase;
    // Sorted up to sortedCount; the rest in the order added, sorted in when the members are read:
    // most sets are only added to and asked, and keeping a tree in order cost more than the rest.
    mutable Members members;
    mutable size_t sortedCount = 0;
    // Open addressing over the members (a power of two, at most half full), made once the set
    // has grown: most additions repeat a member, and a repeat is then one hashed look-up.
    std::vector<StrStore *> index;
    // Made with the index: views of members, which live and stay unchanged until the set is
    // cleared.
    mutable std::unique_ptr<std::array<std::wstring_view, recentSlots>> recent;
};
