#include "rules/checks/NameSet.h"

#include <cwchar>

#include "core/WideText.h"

namespace checks {

namespace {

constexpr size_t kKeyChars = 16;  // 8 bits each in two words

uint64_t hashOf(uint64_t low, uint64_t high)
{
    return (low ^ (high * 0x9E3779B97F4A7C15ull)) * 0xD6E8FEB86659FD93ull;
}

}  // namespace

NameSet::Packed NameSet::pack(const wchar_t *name, Key &key, bool &hasUpper)
{
    key = Key{};
    hasUpper = false;
    size_t length = 0;
    for (const wchar_t *p = name; *p != 0; p++, length++) {
        if (length == kKeyChars) return Packed::tooLong;
        const uint32_t c = static_cast<uint32_t>(*p);
        if (c >= 0x80) return Packed::other;
        uint64_t folded = c;
        if (c >= 'A' && c <= 'Z') {
            folded = c + 32;
            hasUpper = true;
        }
        if (length < 8)
            key.low |= folded << (8 * length);
        else
            key.high |= folded << (8 * (length - 8));
    }
    return Packed::key;
}

NameSet::NameSet(const wchar_t *const *entries) : list(entries)
{
    size_t count = 0;
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) count++;
    unsigned bits = 2;
    while ((size_t{1} << bits) < 2 * count) bits++;
    slots.assign(size_t{1} << bits, Key{});
    shift = 64 - bits;
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++) {
        Key key;
        bool upper = false;
        if ((*entry)[0] == 0 || pack(*entry, key, upper) != Packed::key) {
            byEntry = true;
            return;
        }
        allLower = allLower && !upper;
        if (find(key)) continue;
        size_t at = hashOf(key.low, key.high) >> shift;
        while (!(slots[at] == Key{})) at = (at + 1) & (slots.size() - 1);
        slots[at] = key;
    }
}

bool NameSet::find(const Key &key) const
{
    for (size_t at = hashOf(key.low, key.high) >> shift;; at = (at + 1) & (slots.size() - 1)) {
        if (slots[at] == key) return true;
        if (slots[at] == Key{}) return false;
    }
}

bool NameSet::scan(const wchar_t *name, bool exact) const
{
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++)
        if (exact ? std::wcscmp(name, *entry) == 0 : equalsNoCase(name, *entry)) return true;
    return false;
}

bool NameSet::contains(const wchar_t *name) const
{
    if (name == nullptr) return false;
    if (byEntry) return scan(name, false);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    case Packed::key: return name[0] != 0 && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, false);
}

bool NameSet::containsExact(const wchar_t *name) const
{
    if (byEntry || !allLower) return scan(name, true);
    Key key;
    bool upper = false;
    switch (pack(name, key, upper)) {
    case Packed::key: return name[0] != 0 && !upper && find(key);
    case Packed::tooLong: return false;
    case Packed::other: break;
    }
    return scan(name, true);
}

}  // namespace checks
