#pragma once
// The payload of the two set kinds: distinct non-empty strings in sorted order, compared by
// code unit (case-sensitive sets) or by the wide lower-case mapping of the process locale.
#include <array>
#include <cstdint>
#include <memory>
#include <set>
#include <string_view>
#include <unordered_set>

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
    using Members = std::set<StrStore *, Less>;

    explicit VarSet(bool caseSensitive) : members(Less{!caseSensitive}) {}
    VarSet(const VarSet &) = delete;
    VarSet &operator=(const VarSet &) = delete;
    ~VarSet();

    bool isCaseSensitive() const { return !members.key_comp().noCase; }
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
    const Members &getMembers() const { return members; }

    static std::wstring_view view(const StrStoreBase *text)
    {
        return text != nullptr ? std::wstring_view(text->getString(), text->size()) : std::wstring_view();
    }

private:
    // Hashing and equality that agree with Less: a case-blind set hashes folded characters.
    struct FoldHash {
        bool noCase;
        size_t operator()(std::wstring_view text) const;
    };
    struct FoldEqual {
        bool noCase;
        bool operator()(std::wstring_view a, std::wstring_view b) const;
    };
    using Index = std::unordered_set<std::wstring_view, FoldHash, FoldEqual>;
    // Below this size a search along the tree is as cheap as hashing the text.
    static constexpr size_t indexFrom = 16;
    static constexpr size_t recentSlots = 64;
    // The index, and the members found lately by a key of a few characters: a repeat of one of
    // them is answered by comparing the texts, without hashing the whole text. A slot holds a
    // view of a member, which lives and stays unchanged until the set is cleared.
    struct Lookup {
        Lookup(size_t buckets, bool noCase) : members(buckets, FoldHash{noCase}, FoldEqual{noCase}) {}
        Index members;
        std::array<std::wstring_view, recentSlots> recent{};
    };
    static size_t recentSlot(std::wstring_view text)
    {
        const size_t n = text.size();
        const size_t key = n * 31 + static_cast<size_t>(text[0]) * 7 + static_cast<size_t>(text[n - 1]) * 3 +
                           static_cast<size_t>(text[n / 2]);
        return key % recentSlots;
    }

    void addNew(StrStore *text);

    Members members;
    // Views of the members' texts, made once the set has grown: most additions repeat a member,
    // and a repeat is then answered by one hashed look-up instead of comparisons along the tree.
    std::unique_ptr<Lookup> index;
};
