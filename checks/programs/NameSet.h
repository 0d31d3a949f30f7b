#pragma once
// A fixed list of ASCII names, asked about once per element of a document: one hash probe
// instead of a case-insensitive compare against every entry. The answers are exactly those of
// comparing against each entry (equalsNoCase, or wcscmp for the exact form): a name with a
// character beyond ASCII, which the locale may fold onto an ASCII letter, is compared entry by
// entry as before.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace checks {

// The first characters of a list's entries, both ASCII cases: a name whose first character is
// ASCII and not among them equals no entry, and is answered before it is packed (most names a
// walk asks about are none of the set's). An entry beginning beyond ASCII, which a locale's
// folding might match from an ASCII letter, lets every name through.
class FirstChars {
public:
    void add(const wchar_t *entry);
    void addAll(const FirstChars &other)
    {
        bits[0] |= other.bits[0];
        bits[1] |= other.bits[1];
    }
    bool mayMatch(const wchar_t *name) const
    {
        const uint32_t c = static_cast<uint32_t>(name[0]);
        return c >= 0x80 || ((bits[c >> 6] >> (c & 63)) & 1) != 0;
    }

private:
    uint64_t bits[2] = {0, 0};
};

class NameSet {
public:
    // The entries end at a null pointer; each is ASCII. An entry that is empty or longer than
    // the packed key makes the set compare entry by entry.
    explicit NameSet(const wchar_t *const *list);

    // Whether an entry equals the name, letter case ignored.
    bool contains(const wchar_t *name) const;
    // Whether an entry equals the name as written.
    bool containsExact(const wchar_t *name) const;

    enum class Packed { key, tooLong, other };

private:
    friend class NameClasses;
    struct Key {
        uint64_t low = 0, high = 0;
        bool operator==(const Key &other) const = default;
    };
    // The name folded to lower case and packed; tooLong when no entry can be that long.
    static Packed pack(const wchar_t *name, Key &key, bool &hasUpper);
    bool find(const Key &key) const;
    bool scan(const wchar_t *name, bool exact) const;

    const wchar_t *const *list;
    std::vector<Key> slots;  // open addressing; an empty slot is all zero
    unsigned shift = 0;
    bool byEntry = false;  // an entry the packed keys cannot hold
    bool allLower = true;  // no entry has an upper-case letter
    FirstChars firsts;
};

// Which of a few name sets hold a name (bit i for the i-th set, at most 32), by one probe for
// all of them: the whole-document walks ask several sets about every element. Each bit is
// exactly the set's contains().
class NameClasses {
public:
    NameClasses(std::initializer_list<const NameSet *> sets);
    uint32_t of(const wchar_t *name) const;

private:
    struct Slot {
        uint64_t low = 0, high = 0;  // a packed name; all zero: empty
        uint32_t classes = 0;
    };
    std::vector<const NameSet *> sets;
    std::vector<Slot> slots;  // open addressing
    unsigned shift = 0;
    uint32_t askedOneByOne = 0;  // the sets whose entries the packed keys cannot hold
    FirstChars firsts;
};

// The position of the first of a fixed list of names that equals a name with ASCII letter case
// ignored (equalsAsciiNoCase), for tables asked about at every tag: one hash probe instead of a
// compare with every entry. Entries may be null (they match nothing).
class NameIndex {
public:
    NameIndex(const wchar_t *const *names, size_t count);
    // The first matching entry's position, -1 for none or a null name.
    int64_t find(const wchar_t *name) const;

private:
    struct Slot {
        uint64_t low = 0, high = 0;  // the folded name packed as in NameSet; all zero: empty
        int64_t position = -1;
    };
    std::vector<const wchar_t *> names;  // as given, for a list the packed keys cannot hold
    std::vector<Slot> slots;             // open addressing
    unsigned shift = 0;
    bool byEntry = false;
    FirstChars firsts;
};

// What answer(name) gives, kept by the name's address for one walk over an outline: the outline
// holds one copy of each distinct tag name, so a page's few dozen names are each worked out once
// rather than at every element. The names may not change while the cache lives; a name at
// another address is only worked out again.
template <typename Answer>
class NameAnswerCache {
public:
    explicit NameAnswerCache(Answer answer) : answer(std::move(answer)) {}
    uint32_t operator()(const wchar_t *name)
    {
        const uint64_t hash = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(name)) * 0x9E3779B97F4A7C15u;
        Entry &entry = entries[hash >> (64 - kBits)];
        if (entry.name != name || name == nullptr) {
            entry.name = name;
            entry.value = answer(name);
        }
        return entry.value;
    }

private:
    static constexpr unsigned kBits = 6;
    struct Entry {
        const wchar_t *name = nullptr;
        uint32_t value = 0;
    };
    std::array<Entry, size_t{1} << kBits> entries{};
    Answer answer;
};

}  // namespace checks
