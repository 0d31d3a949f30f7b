/*
 * Checks how StrStoreEx keeps source places with its text: a base place for the first character
 * and a table of entries by character index, from which the place of a character without an entry
 * is derived. The helpers build a text with a base place, turn a lookup into a comparable line,
 * column and length, and catch exception texts. The tests then look up, cut, trim, append, copy,
 * move and swap texts and compare the places afterwards. A lookup takes a mode that decides
 * whether and how the length of the run is measured.
 */
#include "core/StrStoreEx.h"
#include "text/CharacterReferences.h"

#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A string whose first character stands at line/column.
StrStoreEx located(const wchar_t *text, int64_t line, int64_t column)
{
    StrStoreEx s;
    s.setText(text, false);
    s.setBaseLoc(LocStore(line, column));
    return s;
}

// Comparable and printable form of a LocStore. An unknown line or column is -1, and so is the
// length when the lookup measured no run.
struct Place {
    int64_t line;
    int64_t column;
    int64_t length;
    bool operator==(const Place &) const = default;
};

// Stands in the same namespace as Place, so that GoogleTest finds it and prints readable places
// when a comparison fails.
std::ostream &operator<<(std::ostream &os, const Place &p)
{
    return os << "line " << p.line << " column " << p.column << " length " << p.length;
}

// Mode 0 asks for the place alone, so the length comes back as -1. An index out of range throws
// from locationAt(), which some tests catch through exceptionText().
Place placeOf(const StrStoreEx &s, int64_t index, int mode = 0)
{
    LocStore loc = s.locationAt(index, mode);
    return {loc.getLine(), loc.getColumn(), loc.getLength()};
}

// Failure messages go to a narrow stream, which cannot take wide text as such. Characters of 128
// and above become '?'; the text must end with NUL.
std::string narrowForTest(const wchar_t *text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += *text < 128 ? static_cast<char>(*text) : '?';
    return out;
}

// Runs f and gives the text of the Exception it throws. When nothing is thrown, the fixed text
// returned makes the caller's comparison fail visibly; exceptions not derived from Exception pass
// through.
std::wstring exceptionText(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Exception &e) {
        return e.getText();
    }
    return L"(nothing thrown)";
}

}  // namespace

TEST(StrStoreExTest, DerivesPlacesFromTheNearestEntry)
{
    // The base place belongs to index 0, so index 2 is at column 5 + 2 = 7. Index 3, the length
    // itself, is still a valid lookup and gives column 8; index 4 is the first one refused.
    StrStoreEx s = located(L"abc", 3, 5);
    EXPECT_EQ(placeOf(s, 2), (Place{3, 7, -1}));
    EXPECT_EQ(placeOf(s, 3), (Place{3, 8, -1}));
    std::wstring text = exceptionText([&] { placeOf(s, 4); });
    // Finding the text at position 0 makes this a test of how the message begins; whatever follows
    // is not compared.
    EXPECT_EQ(text.rfind(L"20110411116: *** Exception ***: 9806043: StrStoreEx::getLocation(): "
                         L"(index<0) || (index>=size()), string is abc, index is 4",
                         0),
              0u)
        << text;
    // The message prints the index as an unsigned 64-bit number, so -1 shows as 2^64 - 1.
    EXPECT_NE(exceptionText([&] { placeOf(s, -1); }).find(L"index is 18446744073709551615"), std::wstring::npos);

    // The arguments are line, column, index. The entry at index 2 takes over from there, while
    // index 1 still counts from the base: 5 + 1 = 6.
    s.setLocation(4, 1, 2);
    EXPECT_EQ(placeOf(s, 1), (Place{3, 6, -1}));
    EXPECT_EQ(placeOf(s, 2), (Place{4, 1, -1}));
    // In mode 2 the run ends where the next entry begins: from index 0 to the entry at 2 makes
    // length 2.
    EXPECT_EQ(placeOf(s, 0, 2), (Place{3, 5, 2}));

    StrStoreEx plain;
    plain.setText(L"abc", false);
    EXPECT_EQ(placeOf(plain, 1), (Place{-1, -1, -1}));
    EXPECT_EQ(placeOf(plain, 9), (Place{-1, -1, -1}));  // no data: nothing to check
}

TEST(StrStoreExTest, FarLookupsDeriveFromTheNearestEntryAndRecordNothing)
{
    StrStoreEx s = located(std::wstring(600, L'x').c_str(), 1, 1);
    EXPECT_EQ(placeOf(s, 255), (Place{1, 256, -1}));
    EXPECT_EQ(placeOf(s, 256), (Place{1, 257, -1}));
    EXPECT_EQ(placeOf(s, 599), (Place{1, 600, -1}));
    EXPECT_EQ(placeOf(s, 300), (Place{1, 301, -1}));
    // getCharLoc() gives null where an index has no entry of its own. The lookups above must leave
    // the table as it was, or reading a text would change it.
    EXPECT_EQ(s.getCharLoc(256), nullptr);
    EXPECT_TRUE(s.charLocEntries().empty());

    // An unknown column is never advanced nor recorded.
    StrStoreEx unknown = located(std::wstring(600, L'x').c_str(), 2, -1);
    // Counting on from -1 would give the false column 499, so an unknown column stays -1 at each
    // distance.
    EXPECT_EQ(placeOf(unknown, 500), (Place{2, -1, -1}));
    EXPECT_EQ(unknown.getCharLoc(500), nullptr);
    // The entry at 550 has a known column, so lookups from there on count again: 10 + 2 = 12 at
    // index 552. Index 549 still depends on the base and stays unknown.
    unknown.setLocation(5, 10, 550);
    EXPECT_EQ(placeOf(unknown, 549), (Place{2, -1, -1}));
    EXPECT_EQ(placeOf(unknown, 552), (Place{5, 12, -1}));
}

TEST(StrStoreExTest, PlacesSetInAnyOrderAreFoundByIndex)
{
    StrStoreEx s = located(std::wstring(50, L'x').c_str(), 1, 1);
    // Index 10 is set twice, and the second call must replace the first entry: five calls leave
    // four entries, ordered by index.
    for (int64_t i : {40, 10, 30, 20, 10})
        s.setLocation(i / 10 + 1, 1, i);
    const CharPlaces &entries = s.charLocEntries();
    ASSERT_EQ(entries.size(), 4u);
    for (uint64_t k = 0; k < entries.size(); ++k)
        EXPECT_EQ(entries[k].index, 10 * (k + 1));
    EXPECT_EQ(placeOf(s, 9), (Place{1, 10, -1}));
    EXPECT_EQ(placeOf(s, 25), (Place{3, 6, -1}));
    EXPECT_EQ(placeOf(s, 49), (Place{5, 10, -1}));
    // Of 50 characters 35 remain, so the entry at 40 goes and those at 10, 20 and 30 stay. In the
    // copy, index 34 counts from the entry at 30: 1 + 4 = 5.
    s.removeLast(15);
    EXPECT_EQ(s.charLocEntries().size(), 3u);
    StrStoreEx copy(s);
    EXPECT_EQ(placeOf(copy, 34), (Place{4, 5, -1}));
}

// A dropped table of places may be handed to the next text that records places: whatever the
// dropping text did with it, the next text holds its own places alone.
TEST(StrStoreExTest, TextsRecordingPlacesAfterAnotherDroppedItsTableHoldTheirOwnAlone)
{
    // Each edit puts the table into a different state before it is dropped. The first does nothing
    // more than keep the three entries; the cut leaves 15 characters and with them only the entry
    // at 10.
    const std::vector<std::pair<const char *, std::function<void(StrStoreEx &)>>> drops = {
        {"grown", [](StrStoreEx &) {}},
        {"cut", [](StrStoreEx &t) { t.removeLast(25); }},
        {"reserved", [](StrStoreEx &t) { t.reserveCharLocs(500); }},
        {"thinned", [](StrStoreEx &t) { t.adoptLocation(nullptr, 10); }},
        {"moved", [](StrStoreEx &t) { t = StrStoreEx(std::move(t)); }},
    };
    for (const auto &[name, edit] : drops) {
        SCOPED_TRACE(name);
        // In the second round the table that next dropped at the end of the first may be reused as
        // well, so leftovers from either text would show.
        for (int round = 0; round < 2; ++round) {
            StrStoreEx first = located(std::wstring(40, L'x').c_str(), 1, 1);
            for (int64_t i : {10, 20, 30})
                first.setLocation(i / 10 + 1, 1, i);
            edit(first);
            first.clearLocData();
            EXPECT_FALSE(first.hasLocData());
            StrStoreEx next = located(std::wstring(12, L'y').c_str(), 7, 3);
            next.setLocation(8, 1, 5);
            next.setLocation(9, 2, 9);
            const CharPlaces &entries = next.charLocEntries();
            ASSERT_EQ(entries.size(), 2u);
            EXPECT_EQ(entries[0].index, 5u);
            EXPECT_EQ(entries[1].index, 9u);
            // Index 4 counts from the base, 3 + 4 = 7. Index 7 counts from the entry at 5, 1 + 2 =
            // 3, and index 11 from the entry at 9, 2 + 2 = 4. Entries left at 10, 20 or 30 would
            // change these results or the run length below.
            EXPECT_EQ(placeOf(next, 4), (Place{7, 7, -1}));
            EXPECT_EQ(placeOf(next, 7), (Place{8, 3, -1}));
            EXPECT_EQ(placeOf(next, 11), (Place{9, 4, -1}));
            EXPECT_EQ(placeOf(next, 0, 1), (Place{7, 3, 5}));
            // The text that dropped its table can record places again. next still holds its own
            // two entries here, so first must start with a table of its own and count one.
            first.setLocation(4, 4, 2);
            EXPECT_EQ(first.charLocEntries().size(), 1u);
            next.clearLocData();
        }
    }
}

TEST(StrStoreExTest, RunLengthsAndOtherModes)
{
    // Seven characters, the last two of them spaces: mode 2 measures all 7, mode 1 stops at 5, and
    // mode 3 from index 2 gives 7 - 2 = 5.
    StrStoreEx s = located(L"ab cd  ", 1, 1);
    EXPECT_EQ(placeOf(s, 0, 2), (Place{1, 1, 7}));
    EXPECT_EQ(placeOf(s, 0, 1), (Place{1, 1, 5}));  // without the trailing spaces
    EXPECT_EQ(placeOf(s, 2, 3), (Place{1, 3, 5}));  // to the end on one line
    s.setLocation(2, 1, 3);
    EXPECT_EQ(placeOf(s, 0, 3), (Place{1, 1, 3}));  // ends on another line: the run
    EXPECT_EQ(placeOf(s, 3, 3), (Place{2, 1, 4}));

    // Mode 4 moves the start past leading spaces: index 0 becomes index 2, so the column is 1 + 2
    // = 3 and the length 2.
    StrStoreEx spaced = located(L"  ab", 4, 1);
    EXPECT_EQ(placeOf(spaced, 0, 4), (Place{4, 3, 2}));
    // With nothing but spaces there is no character to move to, so the place stays at index 1:
    // column 2, and 3 - 1 = 2 characters to the end.
    StrStoreEx blank = located(L"   ", 4, 1);
    EXPECT_EQ(placeOf(blank, 1, 4), (Place{4, 2, 2}));
    EXPECT_EQ(placeOf(located(L"a", 1, 1), 0, 2), (Place{1, 1, 1}));

    // Mode 3 skips to the next entry with a line when the start has none.
    StrStoreEx gap;
    gap.setText(L"abcd", false);
    gap.setLocation(6, 2, 2);
    EXPECT_EQ(placeOf(gap, 0, 3), (Place{6, 2, 2}));
    // A start with an unknown entry of its own does not look ahead.
    gap.setBaseLoc(LocStore());
    EXPECT_EQ(placeOf(gap, 0, 3), (Place{-1, -1, 2}));
}

// A text with no table of places is looked up without the table search; an empty table takes
// the general search, which must give the same place and run at every index and mode.
TEST(StrStoreExTest, TextsPlacedByTheirFirstCharacterAloneGiveTheGeneralSearchsPlaces)
{
    for (const wchar_t *text : {L"", L"a", L" ", L"ab cd  ", L"  x \t", L"abc"}) {
        for (const int64_t column : {int64_t{1}, int64_t{7}, int64_t{-1}}) {
            for (const bool placed : {true, false}) {
                StrStoreEx alone;
                alone.setText(text, false);
                if (placed)
                    alone.setBaseLoc(LocStore(4, column));
                // Copied before the table is reserved, so both texts have the same characters and
                // base place and differ only in the empty table.
                StrStoreEx searched(alone);
                searched.reserveCharLocs(1);
                ASSERT_TRUE(searched.hasCharLocTable());
                ASSERT_FALSE(alone.hasCharLocTable());
                // Goes up to the length itself, because the position after the last character can
                // be looked up too. For the empty text that is the only index.
                for (int64_t index = 0; index <= static_cast<int64_t>(alone.length()); ++index)
                    for (const int mode : {0, 1, 2})
                        EXPECT_EQ(placeOf(alone, index, mode), placeOf(searched, index, mode))
                            << "text \"" << narrowForTest(text) << "\" column " << column << " placed " << placed
                            << " index " << index << " mode " << mode;
            }
        }
    }
}

TEST(StrStoreExTest, PointerLookupsNeverThrow)
{
    StrStoreEx s = located(L"abc", 3, 5);
    const wchar_t *p = s.getString();
    // The pointer to the terminating NUL counts as index 3 and gives 5 + 3 = 8. Pointers further
    // on, before the text or null give an invalid place instead of an exception.
    EXPECT_EQ(s.locationAtPtr(p + 3, 0).getColumn(), 8);
    EXPECT_FALSE(s.locationAtPtr(p + 5, 0).isValid());
    EXPECT_FALSE(s.locationAtPtr(nullptr, 0).isValid());
    EXPECT_FALSE(s.locationAtPtr(p - 1, 0).isValid());
    EXPECT_EQ(s.runLocationAtPtr(p + 1).getLength(), 2);
    LocStore viaSize;
    s.getLocation(viaSize, size_t{1}, 0);
    EXPECT_EQ(viaSize.getColumn(), 6);
    // The literal 0 has to count as the first index, which has the base column 5.
    s.getLocation(viaSize, 0, 0);
    EXPECT_EQ(viaSize.getColumn(), 5);
    // An index out of range must leave the caller's LocStore as it was, so the 9 set here has to
    // survive.
    LocStore untouched(9, 9);
    s.getLocationChecked(untouched, -1, 0);
    EXPECT_EQ(untouched.getLine(), 9);
}

TEST(StrStoreExTest, ExtractionKeepsEveryPlace)
{
    StrStoreEx s = located(L"abcdef", 2, 10);
    s.setLocation(5, 1, 3);
    s.setLocation(5, 7, 4);
    StrStoreEx out;
    // The end pointer names the last character taken, so 2 to 4 gives three characters. The first
    // has no entry of its own in the source and gets a derived place, 10 + 2 = 12.
    s.getStringWithLoc(out, s.getString() + 2, s.getString() + 4, 0);
    EXPECT_STREQ(out.getString(), L"cde");
    EXPECT_EQ(placeOf(out, 0), (Place{2, 12, -1}));
    EXPECT_EQ(placeOf(out, 1), (Place{5, 1, -1}));
    EXPECT_EQ(placeOf(out, 2), (Place{5, 7, -1}));

    // An end on the terminating NUL is accepted and adds no character. The last place counts from
    // the entry at 4: 7 + 1 = 8.
    s.getStringWithLoc(out, s.getString() + 2, s.getString() + 6, 0);
    EXPECT_STREQ(out.getString(), L"cdef");
    EXPECT_EQ(placeOf(out, 3), (Place{5, 8, -1}));

    // An end of 1 lies more than one before the start of 4 and is refused; exactly one before is
    // an empty range, which is allowed.
    std::wstring text = exceptionText([&] { s.getStringWithLoc(out, s.getString() + 4, s.getString() + 1, 0); });
    EXPECT_EQ(text, L"20110411119: *** Exception ***: 9806047: StrStoreEx::getStringWithLoc(): end<(start-1)");
    text = exceptionText([&] { s.getStringWithLoc(out, s.getString() + 1, s.getString() + 9, 0); });
    EXPECT_EQ(text, L"20110411119: *** Exception ***: 2006112701: StrStoreEx::getStringWithLoc(): end (position "
                    L"9) not in string, start is bcdef, string is \"abcdef\", stringlength is 6");
    text = exceptionText([&] { s.getStringWithLoc(out, s.getString() - 1, s.getString() + 2, 0); });
    EXPECT_EQ(text, L"20110411119: *** Exception ***: 2006112700: StrStoreEx::getStringWithLoc(): start not "
                    L"in string, start is (position -1), string is abcdef, stringlength is 6");

    StrStoreEx plain;
    plain.setText(L"xyz", false);
    // The end is null as well, yet the message names the missing places: that check comes before
    // the ones on the range.
    text = exceptionText([&] { plain.getStringWithLoc(out, plain.getString() + 1, nullptr, 0); });
    EXPECT_EQ(text, L"20110411119: *** Exception ***: 9806048: StrStoreEx::getStringWithLoc(): no loc "
                    L"data, start is yz, string is xyz, stringlength is 3");

    // An empty range keeps the place where it stands.
    s.getStringWithLoc(out, s.getString() + 3, s.getString() + 2, 0);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(placeOf(out, 0), (Place{2, 12, -1}));

    StrStoreEx from;
    s.getStringFrom(from, 4);
    EXPECT_STREQ(from.getString(), L"ef");
    EXPECT_EQ(placeOf(from, 0), (Place{5, 7, -1}));
}

// A located copy holds every character of its span, NUL characters at either end included: its
// callers cut it again with offsets measured over the source. Each span is taken into an empty
// string (in place), into one with text (appended), and through getStringWithLoc.
TEST(StrStoreExTest, LocatedCopiesKeepNulCharactersAtEitherEndOfTheirSpan)
{
    StrStore text;
    // The length is given because the text holds NUL characters, at which a plain copy would stop.
    text.setStringN(L"a\0\0b\0\0", 6);
    StrStoreEx source{text};
    source.setBaseLoc(LocStore(2, 3));
    struct Case {
        int64_t start, end;
        const wchar_t *chars;
    };
    for (const Case &c : {Case{0, 2, L"a\0\0"}, Case{1, 2, L"\0\0"}, Case{3, 5, L"b\0\0"}, Case{4, 5, L"\0\0"},
                          Case{0, 5, L"a\0\0b\0\0"}}) {
        // The end is included, hence the + 1: 3..5 is three characters. Strings of explicit length
        // are compared here, since EXPECT_STREQ would stop at the first NUL and miss lost ones at
        // the end.
        const std::wstring span(c.chars, static_cast<size_t>(c.end - c.start + 1));
        const std::wstring label = std::to_wstring(c.start) + L".." + std::to_wstring(c.end);
        StrStoreEx alone;
        alone.appendRange(source, c.start, c.end, 0);
        EXPECT_EQ(std::wstring(alone.getString(), alone.length()), span) << label;
        EXPECT_EQ(placeOf(alone, alone.length() - 1), (Place{2, 3 + c.end, -1})) << label;

        StrStoreEx after = located(L"x", 1, 1);
        after.shrinkToFit();
        after.appendRange(source, c.start, c.end, 0);
        EXPECT_EQ(std::wstring(after.getString(), after.length()), L"x" + span) << label;
        EXPECT_EQ(placeOf(after, 1), (Place{2, 3 + c.start, -1})) << label;

        StrStoreEx part;
        source.getStringWithLoc(part, source.getString() + c.start, source.getString() + c.end, 0);
        EXPECT_EQ(std::wstring(part.getString(), part.length()), span) << label;
    }
}

// A located copy of a text with a place per line: every copied character keeps the place it
// has in the source, whether the span crosses line ends or starts on, before or after an entry;
// an empty span keeps the place where it stands.
TEST(StrStoreExTest, LocatedCopiesAcrossLinesKeepTheSourcesPlaces)
{
    StrStoreEx source = located(L"ab\ncd\nef", 4, 2);
    source.setLocation(5, 1, 3);
    source.setLocation(6, 1, 6);
    struct Case {
        int64_t start, end;
        const wchar_t *chars;
        Place first, last;
    };
    for (const Case &c : {
             Case{0, 0, L"a", {4, 2, -1}, {4, 2, -1}},
             Case{0, 7, L"ab\ncd\nef", {4, 2, -1}, {6, 2, -1}},
             Case{7, 7, L"f", {6, 2, -1}, {6, 2, -1}},
             Case{2, 3, L"\nc", {4, 4, -1}, {5, 1, -1}},
             Case{1, 6, L"b\ncd\ne", {4, 3, -1}, {6, 1, -1}},
             Case{3, 5, L"cd\n", {5, 1, -1}, {5, 3, -1}},
             Case{4, 4, L"d", {5, 2, -1}, {5, 2, -1}},
             Case{5, 7, L"\nef", {5, 3, -1}, {6, 2, -1}},
         }) {
        const std::wstring label = std::to_wstring(c.start) + L".." + std::to_wstring(c.end);
        StrStoreEx alone;
        alone.appendRange(source, c.start, c.end, 0);
        StrStoreEx part;
        source.getStringWithLoc(part, source.getString() + c.start, source.getString() + c.end, 0);
        for (const StrStoreEx *copy : {&alone, &part}) {
            EXPECT_STREQ(copy->getString(), c.chars) << label;
            const int64_t n = static_cast<int64_t>(copy->length());
            EXPECT_EQ(placeOf(*copy, 0), c.first) << label;
            EXPECT_EQ(placeOf(*copy, n - 1), c.last) << label;
            // Compares each position with the source, so that an entry lost or shifted in the
            // middle shows even when both ends are right.
            for (int64_t i = 0; i < n; ++i)
                EXPECT_EQ(placeOf(*copy, i), placeOf(source, c.start + i)) << label << L" at " << i;
        }
    }

    struct Empty {
        int64_t start, end;
        Place place;
    };
    for (const Empty &c :
         {Empty{0, -1, {4, 2, -1}}, Empty{3, 2, {4, 4, -1}}, Empty{4, 3, {5, 1, -1}}, Empty{8, 7, {6, 2, -1}}}) {
        StrStoreEx part;
        source.getStringWithLoc(part, source.getString() + c.start, source.getString() + c.end, 0);
        EXPECT_TRUE(part.isEmpty()) << c.start;
        EXPECT_EQ(placeOf(part, 0), c.place) << c.start;
    }
}

TEST(StrStoreExTest, TrimKeepsThePlaceOfTheFirstKeptCharacter)
{
    // Two spaces go from the front, so the base column must move with them, 3 + 2 = 5.
    StrStoreEx s = located(L"  ab  ", 4, 3);
    s.trim();
    EXPECT_STREQ(s.getString(), L"ab");
    EXPECT_EQ(placeOf(s, 0), (Place{4, 5, -1}));
    EXPECT_EQ(placeOf(s, 1), (Place{4, 6, -1}));

    // The vertical tab is not HTML white space, so trimLeft() stops at once and the space behind
    // it stays too.
    StrStoreEx html = located(L"\x0B a", 1, 1);
    html.trimLeft();  // HTML white space only
    EXPECT_STREQ(html.getString(), L"\x0B a");

    // trim() does remove the vertical tab at the end of this text, so it does not share the set of
    // characters of trimLeft().
    StrStoreEx plain;
    plain.setText(L"  ab \x0B", false);
    plain.trim();
    EXPECT_STREQ(plain.getString(), L"ab");
    EXPECT_FALSE(plain.hasLocData());

    // trimmedLocation() only measures: it gives column 3 + 2 = 5 and length 2, and
    // stringLocation() afterwards still counts all 6 characters.
    StrStoreEx spaced = located(L"  ab  ", 4, 3);
    EXPECT_EQ(spaced.trimmedLocation().getColumn(), 5);
    EXPECT_EQ(spaced.trimmedLocation().getLength(), 2);
    EXPECT_EQ(spaced.stringLocation().getLength(), 6);
    EXPECT_EQ(located(L"   ", 2, 2).trimmedLocation().getLine(), 2);
}

TEST(StrStoreExTest, AppendsKeepOrDropPlaces)
{
    StrStoreEx target;
    target.setText(L"ab", false);
    StrStoreEx other = located(L"cd", 9, 4);
    other.setLocation(10, 1, 1);
    // The target had no places, so its first two characters stay unknown and must not borrow those
    // of the appended text. The entries of the other text move up by 2.
    target.append(other);
    EXPECT_STREQ(target.getString(), L"abcd");
    EXPECT_EQ(placeOf(target, 0), (Place{-1, -1, -1}));
    EXPECT_EQ(placeOf(target, 2), (Place{9, 4, -1}));
    EXPECT_EQ(placeOf(target, 3), (Place{10, 1, -1}));

    // Source and target are one object, so the length and entries to copy must be those from
    // before the append. Index 6 is the copy of index 2.
    target.append(target);
    EXPECT_STREQ(target.getString(), L"abcdabcd");
    EXPECT_EQ(placeOf(target, 6), (Place{9, 4, -1}));

    StrStoreEx plain;
    plain.setText(L"x", false);
    // Appending a text without places drops the places of the whole target, not just those of the
    // new part.
    target.append(plain);
    EXPECT_FALSE(target.hasLocData());

    StrStoreEx lines;
    lines.appendRangeWithLoc(L"one", LocStore(1, 1));
    lines.appendRangeWithLoc(L"two", LocStore(2, 1));
    const wchar_t *three = L"three";
    // The given place is that of the last character: column 9 at the fifth letter puts the first
    // at 9 - 4 = 5.
    lines.appendRangeWithEndLoc(three, three + 4, LocStore(3, 9));
    EXPECT_STREQ(lines.getString(), L"onetwothree");
    EXPECT_EQ(placeOf(lines, 2), (Place{1, 3, -1}));
    EXPECT_EQ(placeOf(lines, 3), (Place{2, 1, -1}));
    EXPECT_EQ(placeOf(lines, 6), (Place{3, 5, -1}));
    EXPECT_EQ(placeOf(lines, 10), (Place{3, 9, -1}));
    EXPECT_EQ(placeOf(lines, 0, 2), (Place{1, 1, 3}));

    StrStoreEx copy;
    copy.appendRange(lines, 2, 4, 0);
    EXPECT_STREQ(copy.getString(), L"etw");
    EXPECT_EQ(placeOf(copy, 0), (Place{1, 3, -1}));
    EXPECT_EQ(placeOf(copy, 1), (Place{2, 1, -1}));
    // With 1 as last argument the end of 0 does not bound the span, which runs from index 9 to the
    // end and adds two characters.
    copy.appendRange(lines, 9, 0, 1);
    EXPECT_STREQ(copy.getString(), L"etwee");
    EXPECT_EQ(placeOf(copy, 4), (Place{3, 9, -1}));
    // A start below 0 makes the checked form leave the target unchanged, without an exception.
    copy.appendRangeChecked(lines, -1, 3, 0);
    EXPECT_STREQ(copy.getString(), L"etwee");

    StrStoreEx dropped = located(L"ab", 1, 1);
    dropped.appendChar(L'c');
    EXPECT_FALSE(dropped.hasLocData());
}

TEST(StrStoreExTest, PrependMovesTheBaseColumn)
{
    // The new character stands before the old first one, so the base column goes down by one, from
    // 5 to 4. Columns start at 1: a base column of 1 stays, and an unknown one becomes 1.
    StrStoreEx s = located(L"b>", 3, 5);
    s.prepend(L"<");
    EXPECT_STREQ(s.getString(), L"<b>");
    EXPECT_EQ(s.locationAt(0, 0).getColumn(), 4);
    StrStoreEx first = located(L"b", 3, 1);
    first.prepend(L"<");
    EXPECT_EQ(first.locationAt(0, 0).getColumn(), 1);
    StrStoreEx unknown = located(L"b", 3, -1);
    unknown.prepend(L"<");
    EXPECT_EQ(unknown.locationAt(0, 0).getColumn(), 1);
}

TEST(StrStoreExTest, CopiesMovesAndPieces)
{
    StrStoreEx s = located(L"abc", 2, 2);
    s.setLocation(7, 7, 2);
    s.setLocation(8, 8, 3);  // at the length: copied
    s.setLocation(9, 9, 4);  // beyond the length: not copied
    s.setPiece(1, StrStore(L"name"));
    s.setUserFlags(5);
    StrStoreEx copy(s);
    EXPECT_EQ(placeOf(copy, 2), (Place{7, 7, -1}));
    EXPECT_EQ(placeOf(copy, 3), (Place{8, 8, -1}));
    EXPECT_EQ(copy.getCharLoc(4), nullptr);
    ASSERT_NE(copy.getPiece(1), nullptr);
    EXPECT_STREQ(copy.getPiece(1)->getString(), L"name");
    EXPECT_EQ(copy.getPiece(0), nullptr);
    EXPECT_EQ(copy.getUserFlags(), 5u);
    // The copy must own its pieces, so replacing one in the source leaves the copy's text alone.
    s.setPiece(1, StrStore(L"other"));
    EXPECT_STREQ(copy.getPiece(1)->getString(), L"name");

    StrStoreEx assigned;
    assigned = copy;
    EXPECT_EQ(placeOf(assigned, 2), (Place{7, 7, -1}));
    StrStoreEx moved;
    moved = std::move(assigned);
    EXPECT_STREQ(moved.getString(), L"abc");
    EXPECT_EQ(placeOf(moved, 2), (Place{7, 7, -1}));
    EXPECT_STREQ(moved.getPiece(1)->getString(), L"name");

    StrStoreEx exact(&copy, 1u);
    EXPECT_EQ(exact.capacity(), 4u);
    EXPECT_EQ(placeOf(exact, 2), (Place{7, 7, -1}));

    // A swap exchanges every part, the buffers too; a side without places or pieces gives none.
    StrStoreEx other = located(L"wxyz", 5, 1);
    other.setPos(3);
    // Kept to show that the swap hands over the buffer itself: the same address must turn up in
    // the other object.
    const wchar_t *otherBuffer = other.getString();
    moved.setPos(1);
    moved.swap(other);
    EXPECT_STREQ(moved.getString(), L"wxyz");
    EXPECT_EQ(moved.getString(), otherBuffer);
    EXPECT_EQ(moved.getPos(), 3);
    EXPECT_EQ(placeOf(moved, 0), (Place{5, 1, -1}));
    EXPECT_FALSE(moved.hasCharLocTable());
    EXPECT_EQ(moved.getPiece(1), nullptr);
    EXPECT_EQ(moved.getUserFlags(), 0u);
    EXPECT_STREQ(other.getString(), L"abc");
    EXPECT_EQ(other.getPos(), 1);
    EXPECT_EQ(placeOf(other, 2), (Place{7, 7, -1}));
    EXPECT_STREQ(other.getPiece(1)->getString(), L"name");
    EXPECT_EQ(other.getUserFlags(), 5u);
    StrStoreEx unplaced;
    unplaced.setText(L"q", false);
    other.swap(unplaced);
    EXPECT_FALSE(other.hasLocData());
    EXPECT_TRUE(unplaced.hasBaseLoc());
    // Swaps back, so that other has its places, piece and flags again for the next step.
    other.swap(unplaced);

    // Gives moved a text with places, a piece and flags, so that clear(true) has something of each
    // kind to drop.
    moved.swap(other);
    moved.clear(true);
    EXPECT_TRUE(moved.isEmpty());
    EXPECT_FALSE(moved.hasLocData());
    EXPECT_EQ(moved.getPiece(1), nullptr);
    EXPECT_EQ(moved.getUserFlags(), 0u);

    StrStoreEx removed = located(L"abcdef", 1, 1);
    removed.setLocation(2, 2, 4);
    removed.removeLast(3);
    EXPECT_STREQ(removed.getString(), L"abc");
    // The entry at index 4 must go with its character, or text appended later would pick up an old
    // place.
    EXPECT_EQ(removed.getCharLoc(4), nullptr);
    removed.appendRangeWithLoc(L"x", LocStore(6, 6));
    EXPECT_EQ(placeOf(removed, 3), (Place{6, 6, -1}));
}

// Character references are decoded in a text whose places are dropped first: the decoded
// characters no longer stand where the places say.
TEST(StrStoreExTest, ConvertDecodesAndDropsPlaces)
{
    StrStoreEx s = located(L"a&amp;b", 1, 1);
    // Must come before decoding: the b moves from index 6 to index 2, so places kept by index
    // would no longer match.
    s.clearLocData();
    decodeCharacterReferences(s, 0);
    EXPECT_STREQ(s.getString(), L"a&b");
    EXPECT_FALSE(s.hasLocData());
}
