// The name sets of the whole-document checks against comparing with every entry, which they
// replace.
#include <gtest/gtest.h>

#include <cwchar>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "checks/programs/NameSet.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "vocab/ElementNames.h"

namespace {

bool slowContains(const wchar_t *const *list, const wchar_t *name, bool exact)
{
    for (const wchar_t *const *entry = list; *entry != nullptr; entry++)
        if (exact ? std::wcscmp(name, *entry) == 0 : equalsNoCase(name, *entry))
            return true;
    return false;
}

const wchar_t *const kShort[] = {L"p", L"h1", L"blockquote", L"textarea", L"a", L"kbd", L"s", nullptr};
const wchar_t *const kSixteen[] = {L"abcdefghijklmnop", L"abcdefgh", L"abcdefghi", nullptr};
const wchar_t *const kMixedCase[] = {L"foreignObject", L"svg", nullptr};
const wchar_t *const kLongEntry[] = {L"b", L"averyveryverylongname", nullptr};
const wchar_t *const kEmpty[] = {nullptr};
// An entry beginning beyond ASCII, which the locale may fold onto an ASCII letter: no name is
// answered by its first character alone.
const wchar_t *const kBeyondAscii[] = {L"\u212Abd", L"p", nullptr};

const wchar_t *const kNames[] = {L"",
                                 L"p",
                                 L"P",
                                 L"pp",
                                 L"h1",
                                 L"H1",
                                 L"h2",
                                 L"blockquote",
                                 L"BlockQuote",
                                 L"blockquot",
                                 L"blockquotes",
                                 L"textarea",
                                 L"TEXTAREA",
                                 L"a",
                                 L"A",
                                 L"b",
                                 L"kbd",
                                 L"KBD",
                                 L"\u212Abd",  // KELVIN SIGN, which the locale folds to 'k'
                                 L"\u017F",
                                 L"\u0130",
                                 L"p\u00E9",
                                 L"s",
                                 L"S",
                                 L"abcdefghijklmnop",
                                 L"ABCDEFGHIJKLMNOP",
                                 L"abcdefghijklmnopq",
                                 L"abcdefgh",
                                 L"ABCDEFGHI",
                                 L"abcdefghij",
                                 L"foreignObject",
                                 L"foreignobject",
                                 L"FOREIGNOBJECT",
                                 L"svg",
                                 L"SVG",
                                 L"averyveryverylongname",
                                 L"AVERYVERYVERYLONGNAME",
                                 L"averyveryverylongnam\u00E9",
                                 L"a-b"};

TEST(NameSet, AgreesWithComparingEveryEntry)
{
    for (const wchar_t *const *list : {kShort, kSixteen, kMixedCase, kLongEntry, kEmpty, kBeyondAscii}) {
        const checks::NameSet set(list);
        for (const wchar_t *name : kNames) {
            EXPECT_EQ(set.contains(name), slowContains(list, name, false)) << "list " << list[0] << ", name " << name;
            EXPECT_EQ(set.containsExact(name), slowContains(list, name, true))
                << "list " << list[0] << ", name " << name;
        }
        // Every entry finds itself, in any letter case.
        for (const wchar_t *const *entry = list; *entry != nullptr; entry++) {
            std::wstring upper(*entry);
            for (wchar_t &c : upper)
                c = c >= L'a' && c <= L'z' ? c - 32 : c;
            EXPECT_TRUE(set.contains(*entry));
            EXPECT_TRUE(set.contains(upper.c_str()));
            EXPECT_TRUE(set.containsExact(*entry));
        }
    }
}

TEST(NameSet, KnowsNoNullName)
{
    const checks::NameSet set(kShort);
    EXPECT_FALSE(set.contains(nullptr));
}

// One probe answers for every set at once: shared names, entries beyond a packed key (a set
// then asked entry by entry), names beyond ASCII and an empty set among the others.
TEST(NameClasses, AnswerEachSetAsItsOwnContains)
{
    const wchar_t *const kOverlap[] = {L"p", L"S", L"svg", L"kbd", nullptr};
    const checks::NameSet sets[] = {checks::NameSet(kShort),     checks::NameSet(kSixteen), checks::NameSet(kMixedCase),
                                    checks::NameSet(kLongEntry), checks::NameSet(kEmpty),   checks::NameSet(kOverlap)};
    const checks::NameClasses classes{&sets[0], &sets[1], &sets[2], &sets[3], &sets[4], &sets[5]};
    const checks::NameClasses packedOnly{&sets[5], &sets[0], &sets[2]};
    for (const wchar_t *name : kNames) {
        uint32_t expected = 0;
        for (size_t i = 0; i < std::size(sets); i++)
            expected |= sets[i].contains(name) ? uint32_t{1} << i : 0;
        EXPECT_EQ(classes.of(name), expected) << name;
        const uint32_t reordered = (expected >> 5 & 1) | (expected & 1) << 1 | (expected >> 2 & 1) << 2;
        EXPECT_EQ(packedOnly.of(name), reordered) << name;
    }
    EXPECT_EQ(classes.of(nullptr), 0u);
    EXPECT_EQ(packedOnly.of(L"P"), 0x3u);
    EXPECT_EQ(packedOnly.of(L"SVG"), 0x5u);
}

int64_t slowFirst(const wchar_t *const *list, size_t count, const wchar_t *name)
{
    for (size_t i = 0; i < count; i++)
        if (list[i] != nullptr && equalsAsciiNoCase(list[i], name))
            return static_cast<int64_t>(i);
    return -1;
}

// The index answers the first entry a scan with ASCII folding finds: repeated names, null
// entries, letters beyond ASCII (never folded) and names longer than its folding buffer.
TEST(NameIndex, AgreesWithTheFirstEntryAScanFinds)
{
    const std::wstring longName(70, L'x');
    const std::wstring longUpper(70, L'X');
    const std::wstring longer(71, L'X');
    const wchar_t *const table[] = {L"a", L"area",    nullptr, L"H1", L"h1",         L"body",
                                    L"A", L"p\u00E9", L"kbd",  L"",   L"blockquote", longName.c_str(),
                                    L"h2"};
    // The first table has entries no key holds (empty, beyond ASCII, too long); the second has none.
    const wchar_t *const packed[] = {L"a",    L"area", nullptr, L"H1",         L"h1",
                                     L"body", L"A",    L"kbd",  L"blockquote", L"abcdefghijklmnop",
                                     L"h2",   L"Body"};
    std::vector<const wchar_t *> names(std::begin(kNames), std::end(kNames));
    for (const wchar_t *extra : {L"AREA", L"h1", L"Body", L"P\u00E9", L"P\u00C9", L"H2", L"h3", L"\u212Abd",
                                 L"ABCDEFGHIJKLMNOP", L"abcdefghijklmnopq", L"blockquotE"})
        names.push_back(extra);
    names.push_back(longName.c_str());
    names.push_back(longUpper.c_str());
    names.push_back(longer.c_str());
    for (const auto &[list, count] :
         {std::pair{&table[0], std::size(table)}, std::pair{&packed[0], std::size(packed)}}) {
        const checks::NameIndex index(list, count);
        for (const wchar_t *name : names)
            EXPECT_EQ(index.find(name), slowFirst(list, count, name)) << name;
        EXPECT_EQ(index.find(nullptr), -1);
        EXPECT_EQ(index.find(L"H1"), 3);
        EXPECT_EQ(index.find(L"a"), 0);
        EXPECT_EQ(index.find(L"BODY"), 5);
    }
}

// The labelable names as a set (the list up to its empty end) answer as the list's own
// comparison does, which isLabelableElement makes unless told the name is checked: a walk that
// asks the set first then skips that comparison.
TEST(NameSet, LabelableNamesAnswerAsTheListComparison)
{
    std::vector<const wchar_t *> entries;
    for (const wchar_t *const *name = labelableElementList; *name != nullptr && (*name)[0] != 0; name++)
        entries.push_back(*name);
    entries.push_back(nullptr);
    const checks::NameSet set(entries.data());
    std::vector<const wchar_t *> names(std::begin(kNames), std::end(kNames));
    // Beyond ASCII: dotted capital I, dotless i and the long s, which a locale may fold onto
    // the letters of "input", "button" or "select".
    for (const wchar_t *name : {L"input", L"INPUT", L"İnput", L"ınput", L"İNPUT", L"Button", L"ſelect", L"textArea",
                                L"meter", L"progres", L"outputs", L"keygen", L"label"})
        names.push_back(name);
    for (const wchar_t *name : names)
        EXPECT_EQ(set.contains(name), isInListNoCase(name, labelableElementList)) << name;
}

// The cache answers a name at an address it knows without asking again, a name at another
// address (the same text or another) by asking, and keeps answering right when many addresses
// share its slots.
TEST(NameAnswerCache, AsksOncePerAddressAndAnswersAsAsked)
{
    int asked = 0;
    checks::NameAnswerCache cache([&asked](const wchar_t *name) {
        asked++;
        return static_cast<uint32_t>(std::wcslen(name));
    });
    const wchar_t *div = L"div";
    const std::wstring copy = L"div";
    EXPECT_EQ(cache(div), 3u);
    EXPECT_EQ(cache(div), 3u);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(cache(copy.c_str()), 3u);
    EXPECT_EQ(asked, 2);
    std::vector<std::wstring> names;
    for (int i = 0; i < 500; i++)
        names.push_back(std::wstring(static_cast<size_t>(i % 37), L'x'));
    for (int round = 0; round < 2; round++)
        for (const std::wstring &name : names)
            EXPECT_EQ(cache(name.c_str()), name.size());
    EXPECT_EQ(cache(div), 3u);
}

}  // namespace
