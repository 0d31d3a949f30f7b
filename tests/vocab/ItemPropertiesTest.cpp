/*
 * Checks the item property vocabulary at two levels: the static tables themselves, then lookups
 * that fill a result record from them. The table tests pin the grouping by first character, the
 * sort order and the totals, so an added or removed entry means updating the numbers here. The
 * lookup tests go through a small helper that binds a name to a record and searches at once. They
 * cover case handling, the link fallback, the type questions, the notes, and the defaults a miss
 * or a reset must leave.
 */
#include "vocab/ItemPropInfoClass.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <map>
#include <set>
#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "vocab/ItemPropertyTable.h"

namespace {

// Bundles a name with its result record. The record keeps a pointer to the name member, so a
// copied Lookup would still refer to the name of the original; name is also declared first so that
// it outlives info.
struct Lookup {
    explicit Lookup(const wchar_t *text, unsigned flags = 0) : name(text)
    {
        // The name has to be set before the search, since a record without one finds nothing.
        info.setName(&name);
        lookupItemPropType(info, flags);
    }
    StrStore name;
    ItemPropInfoClass info;
};

std::wstring lowerCased(const wchar_t *text)
{
    std::wstring lower(text);
    for (wchar_t &c : lower)
        c = asciiToLower(c);
    return lower;
}

TEST(ItemPropertyVocabulary, GroupsHoldTheEntriesOfTheirFirstCharacterInOrder)
{
    // The counts add up to 1094. Letters absent from the map, such as x and z, are expected to
    // have empty groups.
    const std::map<wchar_t, int> expected = {
        {L'@', 1},  {L'a', 96}, {L'b', 53}, {L'c', 112}, {L'd', 61}, {L'e', 61}, {L'f', 32}, {L'g', 31},  {L'h', 35},
        {L'i', 64}, {L'j', 7},  {L'k', 5},  {L'l', 35},  {L'm', 54}, {L'n', 37}, {L'o', 29}, {L'p', 101}, {L'q', 4},
        {L'r', 58}, {L's', 97}, {L't', 55}, {L'u', 12},  {L'v', 32}, {L'w', 18}, {L'y', 4}};
    size_t next = 0;
    for (size_t g = 0; g < itemPropGroupCount; ++g) {
        // Group 0 belongs to '@' and the letters follow, so group 1 is 'a' and group 2 is 'b'.
        wchar_t key = g == 0 ? L'@' : static_cast<wchar_t>(L'a' + g - 1);
        auto found = expected.find(key);
        const ItemPropGroup &group = itemPropGroups[g];
        EXPECT_EQ(group.count, found == expected.end() ? 0 : found->second) << std::wstring(1, key);
        // Groups must adjoin without gaps: '@' has one entry at 0, so 'a' starts at 1 and, with 96
        // entries, 'b' starts at 97. An empty group still has to carry the running position.
        EXPECT_EQ(group.first, next) << std::wstring(1, key);
        for (size_t i = group.first; i < size_t(group.first) + group.count; ++i) {
            EXPECT_EQ(itemPropNames[i][0], key) << itemPropNames[i];
            if (i > group.first) {
                // The comparison is strict and case-sensitive, so a duplicate name fails as well
                // as a misplaced one. A new entry must go where wcscmp puts it, with upper case
                // letters before lower case ones.
                EXPECT_LT(std::wcscmp(itemPropNames[i - 1], itemPropNames[i]), 0) << itemPropNames[i];
            }
        }
        next += group.count;
    }
    EXPECT_EQ(next, 1094u);
}

TEST(ItemPropertyVocabulary, CountsOfTypeWordsMarksAndNotes)
{
    std::set<uint64_t> typeWords;
    std::set<std::wstring> folded;
    int urlAllowed = 0, prose = 0, email = 0, image = 0, notes = 0;
    std::set<int> noteIndexes;
    EXPECT_EQ(itemPropNames.size(), itemPropCount);
    for (size_t i = 0; i < itemPropCount; ++i) {
        const ItemPropEntry &entry = itemPropTable[i];
        typeWords.insert(entry.types);
        folded.insert(lowerCased(itemPropNames[i]));
        // Each comparison adds 1 or 0, which makes the sum the number of entries carrying the
        // mark.
        urlAllowed += (entry.marks & markUrlAllowed) != 0;
        prose += (entry.marks & markProse) != 0;
        email += (entry.marks & markEmail) != 0;
        image += (entry.marks & markImageLink) != 0;
        if (entry.note != 0) {
            ++notes;
            noteIndexes.insert(entry.note);
        }
    }
    EXPECT_EQ(typeWords.size(), 116u);
    EXPECT_EQ(folded.size(), 1094u);  // no two names equal even ignoring case
    EXPECT_EQ(urlAllowed, 23);
    EXPECT_EQ(prose, 111);
    EXPECT_EQ(email, 1);
    EXPECT_EQ(image, 4);
    EXPECT_EQ(notes, 22);
    // As many distinct note numbers as entries with notes means that no two entries share a note.
    EXPECT_EQ(noteIndexes.size(), 22u);
}

TEST(ItemPropertyVocabulary, EveryEntryIsFoundAsWrittenAndIgnoringCase)
{
    for (size_t i = 0; i < itemPropCount; ++i) {
        const wchar_t *name = itemPropNames[i];
        Lookup exact(name);
        ASSERT_TRUE(exact.info.isFound()) << name;
        // This compares addresses, not characters: the canonical name must be the table's own
        // string, even when the search text was spelled differently.
        EXPECT_EQ(exact.info.canonicalName, name);
        EXPECT_EQ(exact.info.types, itemPropTable[i].types) << name;
        // The lower-cased text can lead back to only one entry because no two names are equal
        // ignoring case, which the previous test checks.
        Lookup folded(lowerCased(name).c_str(), ITEMPROP_LOOKUP_IGNORE_CASE);
        EXPECT_EQ(folded.info.canonicalName, name);
        EXPECT_FALSE(folded.info.caseSensitive);
    }
}

TEST(ItemPropertyLookup, EmptyAndUnknownNamesFindNothing)
{
    // The values 0 to 3 are every combination of the two lowest flag bits. A miss must leave the
    // defaults in place under each of them: no types, link kind 32 and the all-ones message id.
    for (unsigned flags : {0u, 1u, 2u, 3u}) {
        Lookup empty(L"", flags);
        EXPECT_FALSE(empty.info.isFound()) << flags;
        EXPECT_EQ(empty.info.types, 0u);
        EXPECT_EQ(empty.info.linkKind, 32u);
        EXPECT_EQ(empty.info.noteMessageId, 0xFFFFFFFFu);
    }
    // The '@' group exists but holds a single entry, so this is a miss inside a group, whereas
    // "xyz" and "zone" belong to groups with no entries at all.
    EXPECT_FALSE(Lookup(L"@context").info.isFound());
    EXPECT_FALSE(Lookup(L"xyz", 3).info.isFound());
    EXPECT_FALSE(Lookup(L"zone", 3).info.isFound());
    EXPECT_FALSE(Lookup(L" name").info.isFound());  // nothing is trimmed
    EXPECT_FALSE(Lookup(L"schema:name").info.isFound());
    EXPECT_FALSE(Lookup(L"\u00e9t\u00e9", 3).info.isFound());

    // A name without a buffer reads as empty; a record without a name finds nothing.
    StrStore noBuffer(0, 0, 0);
    ItemPropInfoClass info;
    lookupItemPropType(info, 3);
    EXPECT_FALSE(info.isFound());
    info.setName(&noBuffer);
    lookupItemPropType(info, 3);
    EXPECT_FALSE(info.isFound());
    EXPECT_FALSE(info.matchName(nullptr));
}

TEST(ItemPropertyLookup, CaseIsSignificantUnlessAsked)
{
    Lookup exact(L"Name");
    EXPECT_FALSE(exact.info.isFound());
    // The record reports the mode of the search even when nothing was found.
    EXPECT_TRUE(exact.info.caseSensitive);
    Lookup folded(L"Name", ITEMPROP_LOOKUP_IGNORE_CASE);
    ASSERT_TRUE(folded.info.isFound());
    EXPECT_STREQ(folded.info.canonicalName, L"name");
    EXPECT_TRUE(folded.info.isTextOnly());
    EXPECT_STREQ(Lookup(L"DATEPUBLISHED", 2).info.canonicalName, L"datePublished");
    EXPECT_FALSE(Lookup(L"datepublished").info.isFound());
}

TEST(ItemPropertyLookup, LinkFallbackNames)
{
    Lookup item(L"item");
    EXPECT_EQ(item.info.types, ITEMPROP_THING);
    EXPECT_FALSE(item.info.urlAllowed);

    // The capital letter keeps "Item" from matching the table entry, so the fallback answers
    // instead. It gives the canonical name and permits a URL but sets no types, unlike the exact
    // match above, which gives ITEMPROP_THING.
    Lookup fallback(L"Item", ITEMPROP_LOOKUP_LINK_FALLBACK);
    EXPECT_STREQ(fallback.info.canonicalName, L"item");
    EXPECT_TRUE(fallback.info.urlAllowed);
    EXPECT_EQ(fallback.info.types, 0u);
    EXPECT_TRUE(fallback.info.isUrlAllowed());

    // This name is missing from the table in any case, so only the fallback can find it. The
    // fallback ignores case but compares the whole name, which is why "homepages" fails.
    EXPECT_FALSE(Lookup(L"homepage").info.isFound());
    EXPECT_FALSE(Lookup(L"homepage", ITEMPROP_LOOKUP_IGNORE_CASE).info.isFound());
    Lookup homepage(L"HomePage", ITEMPROP_LOOKUP_LINK_FALLBACK);
    EXPECT_STREQ(homepage.info.canonicalName, L"homepage");
    EXPECT_TRUE(homepage.info.urlAllowed);
    EXPECT_FALSE(Lookup(L"homepages", 1).info.isFound());
}

TEST(ItemPropertyLookup, MarksAndLinkKinds)
{
    struct Case {
        const wchar_t *name;
        uint64_t types;
        bool urlAllowed, prose, email;
        uint32_t linkKind;
    };
    // An entry can be found and still have a types word of 0, as "@id" shows, so zero types must
    // not be read as a miss. Link kind 0x220 is the default 32 with 0x200 added; "layoutImage"
    // keeps the plain default despite its name. Both "clincalPharmacology" and
    // "clinicalPharmacology" are entries, and each must be found exactly as spelled.
    const Case cases[] = {
        {L"@id", 0, true, false, false, 32},
        {L"image", 0, true, false, false, 0x220},
        {L"logo", 0, true, false, false, 0x220},
        {L"layoutImage", 0, true, false, false, 32},
        {L"screenshot", ITEMPROP_IMAGEOBJECT | ITEMPROP_URL, false, false, false, 0x220},
        {L"thumbnailUrl", ITEMPROP_URL, false, false, false, 0x220},
        {L"outcome", 0, false, true, false, 32},
        {L"overview", 0, false, true, false, 32},
        {L"email", ITEMPROP_TEXT, false, false, true, 32},
        {L"telephone", ITEMPROP_TEXT, false, false, false, 32},
        {L"faxNumber", ITEMPROP_TEXT, false, false, false, 32},
        {L"clincalPharmacology", ITEMPROP_TEXT, false, true, false, 32},
        {L"clinicalPharmacology", ITEMPROP_TEXT, false, true, false, 32},
        {L"biomechnicalClass", ITEMPROP_TEXT, false, false, false, 32},
        {L"identifier", ITEMPROP_OTHER | ITEMPROP_TEXT | ITEMPROP_URL, true, false, false, 32},
        {L"address", ITEMPROP_TEXT | ITEMPROP_POSTALADDRESS, false, false, false, 32},
        {L"location", ITEMPROP_OTHER | ITEMPROP_PLACE | ITEMPROP_TEXT | ITEMPROP_POSTALADDRESS, false, false, false,
         32},
        {L"valueReference", 0x6e40040, false, false, false, 32},
        {L"itemOffered", 0xe000040008, false, false, false, 32},
    };
    for (const Case &c : cases) {
        Lookup lookup(c.name);
        ASSERT_TRUE(lookup.info.isFound()) << c.name;
        EXPECT_EQ(lookup.info.types, c.types) << c.name;
        EXPECT_EQ(lookup.info.urlAllowed, c.urlAllowed) << c.name;
        EXPECT_EQ(lookup.info.prose, c.prose) << c.name;
        EXPECT_EQ(lookup.info.expectsEmail, c.email) << c.name;
        EXPECT_EQ(lookup.info.linkKind, c.linkKind) << c.name;
        // The flag stays false even for rows whose types include ITEMPROP_TEXT, so it is separate
        // from the types word.
        EXPECT_FALSE(lookup.info.textAllowed) << c.name;
    }
}

TEST(ItemPropertyLookup, TypeQuestions)
{
    // The "allowed" questions mean one choice among others, and the "only" questions mean the sole
    // choice. A property that takes nothing but URLs therefore answers false to isUrlAllowed, and
    // a caller asking whether a URL may appear at all has to ask both.
    Lookup warning(L"warning");
    EXPECT_TRUE(warning.info.isTextAllowed());
    EXPECT_TRUE(warning.info.isUrlAllowed());
    EXPECT_FALSE(warning.info.isTextOnly());
    EXPECT_FALSE(warning.info.isUrlOnly());

    EXPECT_TRUE(Lookup(L"url").info.isUrlOnly());
    EXPECT_TRUE(Lookup(L"sameAs").info.isUrlOnly());
    EXPECT_FALSE(Lookup(L"url").info.isUrlAllowed());  // only: not "also"
    EXPECT_TRUE(Lookup(L"description").info.isTextOnly());
    EXPECT_FALSE(Lookup(L"description").info.isTextAllowed());
    EXPECT_TRUE(Lookup(L"isGift").info.isBooleanOnly());
    EXPECT_TRUE(Lookup(L"wordCount").info.isIntegerOnly());
    EXPECT_TRUE(Lookup(L"maxPrice").info.isNumberOnly());
    EXPECT_FALSE(Lookup(L"cashBack").info.isBooleanOnly());
    EXPECT_FALSE(Lookup(L"cashBack").info.isNumberOnly());
    EXPECT_TRUE(Lookup(L"image").info.isUrlAllowed());
    EXPECT_FALSE(Lookup(L"image").info.isTextAllowed());

    // The flag alone is enough for a yes, without a name, a lookup or any types.
    ItemPropInfoClass info;
    info.textAllowed = true;
    EXPECT_TRUE(info.isTextAllowed());
}

TEST(ItemPropertyLookup, NotesOfSupersededAndRetiredTerms)
{
    Lookup actors(L"actors");
    // A superseded term keeps its types and gains a note, so it can still be checked like a
    // current one.
    EXPECT_EQ(actors.info.types, ITEMPROP_PERSON);
    ASSERT_TRUE(actors.info.hasNote());
    EXPECT_STREQ(actors.info.noteText, L"The term \"actors\" has been superseded by \"actor\".");
    EXPECT_EQ(actors.info.noteMessageId, 2022032903u);

    Lookup retired(L"stupidProperty");
    EXPECT_EQ(retired.info.types, ITEMPROP_QUANTITATIVEVALUE);
    EXPECT_STREQ(retired.info.noteText, L"The \"stupidProperty\" term has been retired from the vocabulary.");
    EXPECT_EQ(retired.info.noteMessageId, 2022032900u);

    Lookup days(L"productReturnDays");
    EXPECT_EQ(days.info.noteMessageId, 2022032915u);
    EXPECT_STREQ(days.info.noteText, L"The term \"productReturnDays\" has been retired from the vocabulary and "
                                     L"superseded by \"merchantReturnDays\".");
    EXPECT_EQ(Lookup(L"subEvents").info.noteMessageId, 2022033005u);
    // The replacement term itself must carry no note.
    EXPECT_FALSE(Lookup(L"actor").info.hasNote());
}

TEST(ItemPropertyLookup, ResetKeepsTheNameAndClearsAnEarlierResult)
{
    Lookup lookup(L"logo");
    ASSERT_TRUE(lookup.info.isFound());
    // The lookup leaves this flag false, so it is set by hand to give reset something to clear.
    lookup.info.textAllowed = true;
    lookup.info.reset();
    EXPECT_FALSE(lookup.info.isFound());
    // The record must still point at the same name object, which allows another search without
    // calling setName again.
    EXPECT_EQ(lookup.info.name, &lookup.name);
    EXPECT_EQ(lookup.info.linkKind, 32u);
    EXPECT_FALSE(lookup.info.urlAllowed);
    EXPECT_FALSE(lookup.info.textAllowed);

    // A second lookup in the same record starts from scratch.
    lookup.name = L"actors";
    // Assigning to name is enough, because the record reads the text through its pointer. "actors"
    // brings a note and "url" has none, so a note surviving the second search would show that old
    // results leak through.
    lookupItemPropType(lookup.info, 0);
    lookup.name = L"url";
    lookupItemPropType(lookup.info, 0);
    EXPECT_FALSE(lookup.info.hasNote());
    EXPECT_EQ(lookup.info.noteMessageId, 0xFFFFFFFFu);
    EXPECT_EQ(lookup.info.linkKind, 32u);
}

}  // namespace
