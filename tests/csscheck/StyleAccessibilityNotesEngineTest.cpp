// The accessibility notes on CSS through the run's reporter: the options it reads from the run,
// and a viewport note that the message-id filter drops, which does not use up one of the three.
#include "../engine/EngineMessagesFixture.h"

#include "api/ConfigurationEntryValues.h"
#include "core/OptionWords.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleIssuedMarks.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleEngineReporter.h"
#include "engine/MessageTable.h"

namespace {

class StyleAccessibilityNotesEngine : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        option(ValidatorFlag2::accessibility, true);
        option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelAA, true);
    }

    // A font size in viewport units, placed on its own line (the store drops a repeat).
    void viewportNote(StyleEngineReporter &reporter, int64_t line)
    {
        StyleObject style(&reporter);
        style.setPropertyNameText(L"font-size");
        StrStoreEx value;
        value.setText(L"5vw", false);
        value.setBaseLoc(LocStore(line, 12));
        style.setValue(value);
        addViewportFontSizeNote(style);
    }

    int64_t viewportCount()
    {
        const SymbolValueEntry *entry =
            engine.getInterpreter()->getVariables().find(L"css_viewportunit_font_size_access_msgcount");
        return entry != nullptr ? entry->value.getInt() : 0;
    }
};

}  // namespace

TEST_F(StyleAccessibilityNotesEngine, TheRunsOptionsReachTheNotes)
{
    option(ValidatorFlag3::wcag2LevelAAA, true);
    option(MobileFlag::mobileChecking, false);
    StyleAccessibilityOptions o = accessibilityOptionsOf(engine);
    EXPECT_TRUE(o.accessibility && o.wcag2 && o.levelAA && o.levelAAA);
    EXPECT_FALSE(o.mobile);
    option(ValidatorFlag3::wcag21, true);
    EXPECT_TRUE(accessibilityOptionsOf(engine).wcag2Option512);
    option(ValidatorFlag3::wcag2, false);
    o = accessibilityOptionsOf(engine);
    EXPECT_FALSE(o.wcag2 || o.wcag2Option512);
}

TEST_F(StyleAccessibilityNotesEngine, TheViewportNoteIsShownThreeTimesAndCountsEachTime)
{
    EXPECT_EQ(MessageTable::check(CheckMessage::cssViewportFontSize).msgId, kViewportFontSizeNoteId);
    StyleEngineReporter reporter(engine);
    for (int i = 0; i < 4; ++i)
        viewportNote(reporter, i + 2);
    const auto shown = withId(kViewportFontSizeNoteId);
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(viewportCount(), 4);
    EXPECT_EQ(text(shown[0]), "Ensure that font sizes specified using viewport units can scale effectively (in many "
                              "cases up to 200%) because browsers do not scale viewport-based units when zooming the "
                              "page. [AA, 1.4.4]. This message is displayed up to 3 times.");
}

TEST_F(StyleAccessibilityNotesEngine, AFilteredViewportNoteDoesNotUseUpOneOfTheThree)
{
    StyleEngineReporter reporter(engine);
    ASSERT_EQ(engine.run().config->loadMsgIdCfg(nullptr), 0);
    disableMessageIds(*engine.run().config, {kViewportFontSizeNoteId});
    option(OutputFlag::messageIdFilters, true);
    store().msgIdConfig = engine.run().config->getMsgIdCfgSet();
    ASSERT_NE(store().msgIdConfig, nullptr);
    for (int i = 0; i < 4; ++i)
        viewportNote(reporter, i + 2);
    EXPECT_TRUE(withId(kViewportFontSizeNoteId).empty());
    EXPECT_EQ(viewportCount(), 0);
}

// The declaration's marks that name message rows carry those rows' ids: a mark that drifted
// from its row would let the note repeat within one declaration.
TEST(StyleIssuedMarks, TheMarksOfMessageRowsAreTheRowsIds)
{
    const struct {
        CheckMessage row;
        int32_t mark;
    } cases[] = {
        {CheckMessage::cssBackgroundClipTextPrefix, StyleIssuedMark::clipTextPrefixSearched},
        {CheckMessage::cssViewportFontSize, StyleIssuedMark::viewportFontSize},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageTable::check(c.row).msgId, c.mark) << static_cast<int32_t>(c.row);
}
