// Lists of items: comma lists and space lists of a grammar or a value type, their bounds, the
// "Expected ..." message, separators of the wrong kind and the leniency of SVG values.
#include <gtest/gtest.h>

#include <string>

#include "StyleValueTestSupport.h"
#include "core/Exception.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleValueTypes.h"

namespace {

// An item: one identifier token.
bool identifier(StyleObject &style)
{
    // nextToken moves the cursor and can give null. acceptOrRestore goes back to the saved
    // position on false, so a failed try costs the list nothing: "a 1" ends with the cursor at 1.
    const uint64_t saved = style.getPos();
    const StyleValueToken *token = style.nextToken();
    return style.acceptOrRestore(token != nullptr && token->kind == StyleTokenKind::ident, saved);
}

// An item: one dimension or number token.
bool dimension(StyleObject &style)
{
    const uint64_t saved = style.getPos();
    const StyleValueToken *token = style.nextToken();
    return style.acceptOrRestore(
        token != nullptr && (token->kind == StyleTokenKind::dimension || token->kind == StyleTokenKind::number), saved);
}

}  // namespace

TEST(StyleListMatcher, CommaListsGiveBackATrailingCommaAndMarkAMissingOne)
{
    struct Case {
        const wchar_t *value;
        bool matched;
        // count is in items and pos in tokens, commas being tokens too: "a , b ," has four tokens,
        // and pos 3 leaves the last comma unread.
        uint64_t count, pos;
        bool missingComma;
    };
    // clang-format off
    const Case cases[] = {
        {L"a , b ,", true, 2, 3, false},
        {L"a b", true, 1, 1, true},
        {L"a 1", true, 1, 1, false},
        {L"a", true, 1, 1, false},
        {L", a", false, 0, 0, false},
    };
    // clang-format on
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        // 99 is a count that none of the rows expects, so the failing row also proves that 0 is
        // written on failure.
        uint64_t count = 99;
        EXPECT_EQ(matchCommaList(r.style, identifier, 1, 0, &count, 0), c.matched);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(r.style.getPos(), c.pos);
        // The mark needs a following item that would have matched: "a b" sets it, "a 1" doesn't,
        // as 1 is no identifier. It is read from the style object and comes without a message.
        EXPECT_EQ(hasMissingComma(r.style), c.missingComma);
        EXPECT_TRUE(r.reporter.messages.empty());
    }
}

TEST(StyleListMatcher, SvgValuesMaySeparateCommaListsBySpacesAndSpaceListsByCommas)
{
    for (const bool svg : {false, true}) {
        ValueRecord r(L"a b");
        r.reporter.svg = svg;
        uint64_t count = 0;
        // 0x2 permits spaces between the items, but it takes effect when the reporter says the
        // value is SVG; otherwise the list stops after a and still succeeds with one item.
        EXPECT_TRUE(matchCommaList(r.style, identifier, 1, 0, &count, 0x2));
        EXPECT_EQ(count, svg ? 2u : 1u);

        ValueRecord s(L"a , b");
        s.reporter.svg = svg;
        StyleListMatcher list(&s.style, StyleListMatcher::spaceItems, identifier, 1, 0, &count);
        // The counterpart for space lists: in SVG the comma is stepped over without a message,
        // otherwise the list ends before it.
        list.setSvgCommas();
        EXPECT_TRUE(list.run());
        EXPECT_EQ(count, svg ? 2u : 1u);
        EXPECT_TRUE(s.reporter.messages.empty());
    }
}

TEST(StyleListMatcher, ACommaInASpaceListIsReportedWhenAnItemFollows)
{
    ValueRecord r(L"a , b c ,");
    uint64_t count = 0;
    // With 0x1 the comma is reported and then stepped over, so all three items count. The tokens
    // are a at 0, the comma at 1, b at 2, c at 3 and the last comma at 4, where no item follows
    // and no message is made.
    EXPECT_TRUE(matchSpaceList(r.style, identifier, 1, 0, &count, 0x1));
    EXPECT_EQ(count, 3u);
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text, L"Use space characters to separate values here, not commas.");
    EXPECT_EQ(r.reporter.messages[0].column, 3);
    EXPECT_EQ(r.style.getPos(), 4u);  // the trailing comma is left for the caller
}

TEST(StyleListMatcher, AMissingItemIsNamedWithItsArticleAndTheCommaThatStandsThere)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *expected;
        const wchar_t *text;
        int64_t column;
    };
    // The name decides the lead-in: <length> gets "a valid", while a quoted name gets "a" or "an"
    // by the word inside it, with url taking "a" despite its vowel.
    const Case cases[] = {
        {L"red", L"<length>", L"Expected a valid <length> here.", 1},
        {L", 1px", L"<length>",
         L"Expected a valid <length> here but instead found an unexpected comma. Is this an extra or misplaced "
         L"comma?",
         1},
        {L"red", L"\"<integer> | <number>\" value", L"Expected an \"<integer> | <number>\" value here.", 1},
        {L"red", L"\"<offset-path>\" value", L"Expected an \"<offset-path>\" value here.", 1},
        {L"red", L"\"<url>\" value", L"Expected a \"<url>\" value here.", 1},
        {L"1px red", L"<length>", L"Expected a valid <length> here.", 5},  // below the minimum of 2
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        StyleListMatcher list(&r.style, StyleListMatcher::spaceItems, dimension, 2, 0, nullptr);
        list.setExpected(c.expected);
        EXPECT_FALSE(list.run());
        // A failed list gives back the items it did take: "1px red" matches one of the two
        // required, reports red at column 5 and still ends with the cursor at 0.
        EXPECT_EQ(r.style.getPos(), 0u);
        ASSERT_EQ(r.reporter.messages.size(), 1u);
        EXPECT_EQ(r.reporter.messages[0].text, c.text);
        EXPECT_EQ(r.reporter.messages[0].column, c.column);
    }
}

TEST(StyleListMatcher, NoItemMessageAtTheEndInQuietModeAtVarOrOnceTheMinimumIsReached)
{
    const wchar_t *const values[] = {L"", L"var(--x)", L"ENV(a)", L"1px red"};
    for (const wchar_t *value : values) {
        ValueRecord r(value);
        StyleListMatcher list(&r.style, StyleListMatcher::spaceItems, dimension, 1, 0, nullptr);
        list.setExpected(L"<length>");
        // The result is ignored because it differs between the values: "1px red" reaches the
        // minimum of 1 and matches. ENV( in capitals silences the message just as var( does.
        list.run();
        EXPECT_TRUE(r.reporter.messages.empty());
    }
    ValueRecord quiet(L"red");
    quiet.style.makeQuiet();
    StyleListMatcher list(&quiet.style, StyleListMatcher::spaceItems, dimension, 1, 0, nullptr);
    list.setExpected(L"<length>");
    EXPECT_FALSE(list.run());
    EXPECT_TRUE(quiet.reporter.messages.empty());
}

TEST(StyleListMatcher, ListMessagesAreFiledByWhereTheValueCameFrom)
{
    struct Case {
        bool attribute, svg, svgSpaces;
        CheckMessage item, comma;
    };
    // Being an attribute value comes first: without it the plain CSS messages are used even when
    // svg and svgSpaces are set, as in the second row. For attributes, svg and then svgSpaces pick
    // the narrower message.
    const Case cases[] = {
        {false, false, false, CheckMessage::cssListItemExpected, CheckMessage::cssListCommaNotSpace},
        {false, true, true, CheckMessage::cssListItemExpected, CheckMessage::cssListCommaNotSpace},
        {true, false, false, CheckMessage::cssListItemExpectedAttribute, CheckMessage::cssListCommaNotSpaceAttribute},
        {true, true, false, CheckMessage::cssListItemExpectedSvg, CheckMessage::cssListCommaNotSpaceSvg},
        {true, true, true, CheckMessage::cssListItemExpectedSvgSpaced, CheckMessage::cssListCommaNotSpaceSvgSpaced},
    };
    for (const Case &c : cases) {
        // Each row needs two values: red fails as a first item and gives the item message, while
        // "a , b" succeeds and gives the comma message.
        ValueRecord r(L"red");
        r.reporter.svg = c.svg;
        if (c.attribute)
            r.style.setAttributeValue();
        StyleListMatcher items(&r.style, StyleListMatcher::commaItems, dimension, 1, 0, nullptr);
        items.setExpected(L"<length>");
        if (c.svgSpaces)
            items.setSvgSpaces();
        EXPECT_FALSE(items.run());

        ValueRecord s(L"a , b");
        s.reporter.svg = c.svg;
        if (c.attribute)
            s.style.setAttributeValue();
        StyleListMatcher spaced(&s.style, StyleListMatcher::spaceItems, identifier, 1, 0, nullptr);
        spaced.setReportCommas();
        if (c.svgSpaces)
            spaced.setSvgSpaces();
        EXPECT_TRUE(spaced.run());
        ASSERT_EQ(r.reporter.messages.size(), 1u);
        ASSERT_EQ(s.reporter.messages.size(), 1u);
        EXPECT_EQ(r.reporter.messages[0].message, c.item);
        EXPECT_EQ(s.reporter.messages[0].message, c.comma);
    }
}

TEST(StyleListMatcher, BoundsLimitTheItemsAndAnEmptyListNeedsAMinimumOfZero)
{
    struct Case {
        const wchar_t *value;
        // A maximum of 0 means no upper bound. With 1 and 2, "a b c" stops after b and succeeds;
        // with 3 and 0, "a b" falls short, so count and cursor both end at 0.
        uint64_t minimum, maximum;
        bool matched;
        uint64_t count, pos;
    };
    const Case cases[] = {
        {L"a b c", 1, 2, true, 2, 2}, {L"", 0, 0, true, 0, 0},      {L"", 1, 0, false, 0, 0},
        {L"a b", 3, 0, false, 0, 0},  {L"a b c", 3, 3, true, 3, 3},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        uint64_t count = 99;
        EXPECT_EQ(matchSpaceList(r.style, identifier, c.minimum, c.maximum, &count, 0), c.matched);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(r.style.getPos(), c.pos);
        EXPECT_TRUE(r.reporter.messages.empty());
    }
}

TEST(StyleListMatcher, AMissingCommaIsReportedBelowTheMinimumWhenAsked)
{
    ValueRecord r(L"a b");
    uint64_t count = 0;
    StyleListMatcher list(&r.style, StyleListMatcher::commaItems, identifier, 2, 0, &count);
    list.setReportMissingComma();
    EXPECT_FALSE(list.run());
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    // Column 2 is the space between a and b, where the comma is missing. The message takes the
    // place of the mark that hasMissingComma reads, which stays unset.
    EXPECT_EQ(r.reporter.messages[0].message, CheckMessage::cssValueCommaAround);
    EXPECT_EQ(r.reporter.messages[0].column, 2);
    EXPECT_FALSE(hasMissingComma(r.style));
}

TEST(StyleListMatcher, AnItemThatTakesNothingEndsTheList)
{
    ValueRecord r(L"a b");
    uint64_t tries = 0;
    // Succeeds without moving the cursor. With no maximum, a list that kept going on such an item
    // would run forever, so it has to count the one success and stop after a single try.
    auto nothing = [&tries](StyleObject &) {
        ++tries;
        return true;
    };
    uint64_t count = 0;
    EXPECT_TRUE(matchSpaceList(r.style, nothing, 1, 0, &count, 0));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(tries, 1u);
    EXPECT_EQ(r.style.getPos(), 0u);
}

TEST(StyleListMatcher, ValueTypeListsAndBadModes)
{
    ValueRecord r(L"1px, 2px , 3px");
    StyleListMatcher types(&r.style, StyleListMatcher::commaTypes);
    types.setValueType(nullptr, StyleValueMask::length, 0);
    types.setRange(1, 0);
    EXPECT_TRUE(types.run());
    EXPECT_TRUE(r.style.atEnd());
    for (const uint32_t mode : {0u, 5u}) {
        ValueRecord bad(L"a");
        // Construction accepts a bad mode and run() refuses it, which is why the constructor can
        // stay outside the try block.
        StyleListMatcher list(&bad.style, mode, identifier, 1, 0, nullptr);
        try {
            list.run();
            ADD_FAILURE() << "mode " << mode << " was accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(std::wstring(e.getText()), L"2016051203: bad mode");
        }
    }
}

TEST(StyleListMatcher, AValueTypeListBoundsEveryItemByItsRange)
{
    // Numbers outside the range are reported and still accepted; the range keeps the last
    // percentage matched.
    ValueRecord numbers(L"0.5 1.5 2");
    StyleValueRange unit;
    unit.setMinimum(0);
    unit.setMaximum(1);
    StyleListMatcher list(&numbers.style, StyleListMatcher::spaceTypes);
    // The range is passed by address, so it has to stay alive until run() is done. 0.5 passes; 1.5
    // and 2 (at column 9) are each reported, yet the list reaches the end.
    list.setValueType(nullptr, StyleValueMask::number, 0, &unit);
    EXPECT_TRUE(list.run());
    EXPECT_TRUE(numbers.style.atEnd());
    ASSERT_EQ(numbers.reporter.messages.size(), 2u);
    EXPECT_EQ(numbers.reporter.messages[0].text,
              L"The value \"1.5\" is invalid. This value must be a number between 0 and 1.");
    EXPECT_EQ(numbers.reporter.messages[1].column, 9);

    ValueRecord percentages(L"10%, 20%");
    StyleValueRange kept;
    StyleListMatcher percents(&percentages.style, StyleListMatcher::commaTypes);
    percents.setValueType(nullptr, StyleValueMask::percentage, 0, &kept);
    EXPECT_TRUE(percents.run());
    // Written back through the pointer: the 10 of the first item is replaced by 20 when the second
    // matches.
    EXPECT_EQ(kept.value, 20);
    EXPECT_TRUE(kept.matchedPercentage());

    // Without a range nothing bounds them.
    ValueRecord free(L"0.5 1.5");
    StyleListMatcher unbounded(&free.style, StyleListMatcher::spaceTypes);
    unbounded.setValueType(nullptr, StyleValueMask::number, 0);
    EXPECT_TRUE(unbounded.run());
    EXPECT_TRUE(free.reporter.messages.empty());
}

TEST(StyleListMatcher, EachItemIsTriedAtMostTwicePerSeparator)
{
    const int items = 20000;
    struct Case {
        const wchar_t *separator;
        uint32_t mode;
        uint32_t flags;
    };
    const Case cases[] = {
        {L", ", StyleListMatcher::commaItems, 0},
        {L" ", StyleListMatcher::spaceItems, 0},
        {L" , ", StyleListMatcher::spaceItems, StyleListMatcher::reportCommas},
        {L" ", StyleListMatcher::commaItems, 0},  // stops at once: one probe
    };
    for (const Case &c : cases) {
        std::wstring value;
        for (int k = 0; k < items; ++k)
            value += k == 0 ? L"a" : std::wstring(c.separator) + L"a";
        ValueRecord r(value.c_str());
        StyleListMatcher list(&r.style, c.mode, identifier, 1, 0, nullptr);
        if (c.flags & StyleListMatcher::reportCommas)
            list.setReportCommas();
        EXPECT_TRUE(list.run());
        // Counting tries instead of time keeps the test independent of the machine. For 20000
        // items the limit is 40001, which rescanning the list for each item would far exceed.
        EXPECT_LE(list.itemTries(), 2u * items + 1);
    }
}
