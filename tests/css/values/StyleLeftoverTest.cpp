// Text left over after a value: results and wordings by mode, var() leftovers, PHP, the identifier
// test of the selector checks and skipping a balanced run of tokens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleLeftover.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"

namespace {

std::string narrow(std::wstring_view text)
{
    return std::string(text.begin(), text.end());
}

// Keeps the reports in call order with their text copied, so a test can read them after the check
// has returned. A report without a location gets column -1, which located() texts can't produce,
// as their columns start at 1.
class RecordingHost : public StyleRunnerHost {
public:
    void reportLeftover(Leftover wording, StyleObject *, const StrStore &text, const LocStore *where) override
    {
        reports.push_back({wording, narrow(text.getString()), where != nullptr ? where->getColumn() : -1});
    }
    struct Report {
        Leftover wording;
        std::string text;
        int64_t column;
    };
    std::vector<Report> reports;
};

StrStoreEx located(const wchar_t *text)
{
    StrStoreEx out;
    out.append(text);
    for (size_t i = 0; i < out.length(); i++)
        out.setLocation(1, static_cast<int64_t>(i) + 1, static_cast<int64_t>(i));
    return out;
}

using Leftover = StyleRunnerHost::Leftover;

TEST(StyleLeftover, ResultsAndWordingsFollowTheMode)
{
    struct Case {
        const wchar_t *text;
        int64_t readPosition;
        // A sum of bits. In the rows below, 0x4 turns misplaced into invalidPart, adding 0x20 (47
        // is 15 + 0x20) gives parseStopped and adding 0x100 gives extraText, while 0x80 keeps the
        // result but drops the report.
        int mode;
        // For leftover text the rows give 1 when the mode has 0x2 and 3 when it lacks it; 0 means
        // that just blanks and comments remained. The PHP row gives 1 with no report.
        int result;
        const char *reported;  // null: nothing
        Leftover wording;
        int64_t column;
    };
    const Case cases[] = {
        {L"10px /* c */  ", 4, 15, 0, nullptr, Leftover::misplaced, 0},
        {L"10px /* a */ /* b */", 4, 0x1, 0, nullptr, Leftover::misplaced, 0},
        {L"10px red", 4, 15, 1, "red", Leftover::invalidPart, 6},
        {L"10px /* c */ red", 4, 15, 1, "red", Leftover::invalidPart, 14},
        {L"10px red", 4, 0x1 | 0x8, 3, "red", Leftover::misplaced, 6},
        {L"10px red", 4, 0x1 | 0x4 | 0x8 | 0x100, 3, "red", Leftover::extraText, 6},
        {L"10px red", 4, 47, 1, "red", Leftover::parseStopped, 6},
        {L"10px red", 4, 0x3 | 0x80, 1, nullptr, Leftover::misplaced, 0},
        {L"10px  <?php echo 1 ?>", 4, 15, 1, nullptr, Leftover::misplaced, 0},
        // Without 0x8 the spaces in front stay part of the reported text.
        {L"10px red", 4, 0x1 | 0x4, 3, " red", Leftover::invalidPart, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.text) + " mode " + std::to_string(c.mode));
        RecordingHost host;
        StrStoreEx text = located(c.text);
        // Position 4 is just behind "10px". The two -1 arguments below name no stretch of their
        // own, so the check starts from this read position.
        text.setPos(c.readPosition);
        EXPECT_EQ(checkRemainingText(host, nullptr, &text, -1, -1, c.mode), c.result);
        if (c.reported == nullptr) {
            EXPECT_TRUE(host.reports.empty());
        } else {
            ASSERT_EQ(host.reports.size(), 1u);
            EXPECT_EQ(host.reports[0].text, c.reported);
            EXPECT_EQ(host.reports[0].wording, c.wording);
            EXPECT_EQ(host.reports[0].column, c.column);
        }
    }
}

TEST(StyleLeftover, ExplicitStretchesAndMissingTexts)
{
    RecordingHost host;
    const StrStoreEx text = located(L"a b c");
    // Start and end are both inclusive indexes: 1 to 1 is the single space, 1 to 2 is the space
    // and b, and 3 to 2 ends before it starts, so that stretch is empty.
    EXPECT_EQ(checkRemainingText(host, nullptr, &text, 1, 1, 0), StyleLeftoverResult::nothing);
    EXPECT_EQ(checkRemainingText(host, nullptr, &text, 1, 2, 0), StyleLeftoverResult::found);
    EXPECT_EQ(checkRemainingText(host, nullptr, &text, 3, 2, 0), StyleLeftoverResult::emptyText);
    // A start of -1 with an explicit end gives noText, unlike the pair -1, -1, which falls back on
    // the read position.
    EXPECT_EQ(checkRemainingText(host, nullptr, &text, -1, 2, 0), StyleLeftoverResult::noText);
    EXPECT_EQ(checkRemainingText(host, nullptr, nullptr, 0, 2, 0), StyleLeftoverResult::noText);
    // Mode 0 still yields results, found among them, but sends nothing to the host.
    EXPECT_TRUE(host.reports.empty());
}

// The exemption depends on what the leftover starts with: once 1px is read, "var(--a)" is
// recognised, but "5px var(--a)" starts with plain text and is reported although a var() follows.
TEST(StyleLeftover, AValueUsingVarLeavesVarCallsAlone)
{
    struct Case {
        const wchar_t *value;
        int result;
        bool reported;
    };
    const Case cases[] = {
        {L"1px var(--a)", StyleLeftoverResult::varCall, false},
        {L"1px --spacing(2)", StyleLeftoverResult::customFunction, false},
        {L"1px 5px var(--a)", StyleLeftoverResult::found, true},
        {L"1px VAR(--a)", StyleLeftoverResult::found, true},  // only "var(" as written
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.value));
        RecordingHost host;
        SilentStyleReporter reporter;
        StyleObject object(&reporter);
        setPropertyNameSpan(object, located(L"margin"));
        object.setValue(located(c.value));
        object.nextToken();
        // nextToken moves the token cursor; this brings the text position up to it, so that
        // getTextPos below gives the index where the leftover starts.
        object.syncTextPos();
        const StrStoreEx text = [&] {
            StrStoreEx t = located(c.value);
            t.setPos(static_cast<int64_t>(object.getTextPos()));
            return t;
        }();
        EXPECT_EQ(checkRemainingText(host, &object, &text, -1, -1, 0x1 | 0x4 | 0x8), c.result);
        EXPECT_EQ(host.reports.size(), c.reported ? 1u : 0u);
        // With 0x40 a var() leftover is leftover text like any other.
        RecordingHost plain;
        EXPECT_EQ(checkRemainingText(plain, &object, &text, -1, -1, 0x1 | 0x40 | 0x80), StyleLeftoverResult::found);
    }
}

TEST(StyleLeftover, CheckAsValueReadsFromTheCursorAndIsQuietWhenTheObjectIs)
{
    RecordingHost host;
    SilentStyleReporter reporter;
    StyleObject object(&reporter);
    setPropertyNameSpan(object, located(L"width"));
    object.setValue(located(L"10px  20px"));
    object.nextToken();
    // The reported text starts at 20px, without the two spaces. An argument of 0 does report here,
    // unlike mode 0 passed to checkRemainingText.
    EXPECT_TRUE(checkAsValue(host, object, 0));
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0].text, "20px");
    EXPECT_EQ(host.reports[0].wording, Leftover::invalidPart);

    object.makeQuiet();
    // Quiet suppresses the report, not the verdict: the call still returns true and the count
    // stays at 1. Once 20px is read too, nothing is left and it returns false.
    EXPECT_TRUE(checkAsValue(host, object, 0));
    EXPECT_EQ(host.reports.size(), 1u);
    object.nextToken();
    EXPECT_FALSE(checkAsValue(host, object, 0));

    RecordingHost other;
    StrStoreEx text = located(L"a b");
    text.setPos(1);
    EXPECT_TRUE(checkValueText(other, text, 0));
    ASSERT_EQ(other.reports.size(), 1u);
    EXPECT_EQ(other.reports[0].text, "b");
}

TEST(StyleLeftover, IdentifierTextTakesNonAsciiNamesAndALeadingHyphen)
{
    struct Case {
        const wchar_t *text;
        // 8 lets a name end in an opening parenthesis; it doesn't admit a space, so "a b" fails
        // with it as well.
        int flags;
        bool identifier;
    };
    const Case cases[] = {
        {L"foo-bar_1", 0, true},
        {L"_x", 0, true},
        {L"a\\:b", 0, true},
        {L"\\31a", 0, true},
        {L"name(", 8, true},
        // Any code point from U+0080 up is a name code point, first or later.
        {L"\u00e9dition", 0, true},
        {L"gr\u00f6\u00dfe", 0, true},
        {L"\u65e5\u672c", 0, true},
        {L"-\u00f1", 0, true},
        // One hyphen before a name-start code point or an escape, or two before anything.
        {L"-foo", 0, true},
        {L"-\\31", 0, true},
        {L"--", 0, true},
        {L"--1", 0, true},
        // Near-misses.
        {L"-", 0, false},
        {L"-1a", 0, false},
        {L"1a", 0, false},
        {L"caf\u00e9.x", 0, false},
        {L"name(", 0, false},
        {L"", 0, false},
        {L"a b", 8, false},
        {L"a\\", 0, false},
        {L"\\\nx", 0, false},
        {L"-\\\nx", 0, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isCssIdentifierText(c.text, c.flags), c.identifier) << narrow(c.text) << " flags " << c.flags;
}

TEST(StyleLeftover, SkipBalancedStopsBeforeAnUnmatchedClosingBracket)
{
    SilentStyleReporter reporter;
    StyleObject object(&reporter);
    setPropertyNameSpan(object, located(L"x"));
    // The run takes the bracketed group, whose inner [ b ] closes inside it, then c at the outer
    // level, and stops at the ] that nothing opened.
    object.setValue(located(L"( a [ b ] ) c ] d"));
    EXPECT_TRUE(skipBalanced(object));
    const StyleValueToken *next = object.peekToken();
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(object.isDelimiter(*next, L']'));
    // At the "]" nothing is taken and the cursor stays.
    const uint64_t at = object.getPos();
    // False means that nothing was skipped, so a caller looping on skipBalanced has to step over
    // the bracket itself, as skipToken does below; the next run then takes d.
    EXPECT_FALSE(skipBalanced(object));
    EXPECT_EQ(object.getPos(), at);
    // A run to the end of the value.
    object.skipToken();
    EXPECT_TRUE(skipBalanced(object));
    EXPECT_TRUE(object.atEnd());
}

}  // namespace
