// The checker's focus and validity notes through the run: the run's options (Level A included)
// reach them, and their messages carry the ids, flag words and place the run stores.
#include "../engine/EngineMessagesFixture.h"

#include "core/OptionWords.h"
#include "csscheck/StyleChecker.h"

namespace {

// Calls the checker's note methods directly inside an engine run and reads the stored messages
// back by id. SetUp adds the accessibility and WCAG 2 options after the base SetUp, since both
// notes are expected under them, and checker() hands out the run's own checker.
class StylePseudoClassNotesEngine : public EngineMessages {
protected:
    void SetUp() override
    {
        EngineMessages::SetUp();
        option(ValidatorFlag2::accessibility, true);
        option(ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelAA, true);
    }
    StyleChecker &checker()
    {
        StyleChecker *run = engine.getStyleChecker();
        EXPECT_NE(run, nullptr);
        return *run;
    }
};

}  // namespace

TEST_F(StylePseudoClassNotesEngine, FocusAndValidityNotesReachTheRun)
{
    checker().addFocusPseudoClassNotes(L"focus", LocStore(4, 9), false);
    checker().addValidityPseudoClassNote(LocStore(5, 2), false);
    checker().addValidityPseudoClassNote(LocStore(6, 2), true);
    const auto focus = withId(2012030703);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0]->getFlags(), 65553u);
    EXPECT_EQ(text(focus[0]), "Ensure that the focus indicator is visible (especially to people with low vision) and "
                              "that the user can visually identify it by relying on user agent support [AA, 2.4.7; "
                              "G149]. This message is displayed up to 3 times.");
    const auto validity = withId(2020110200);
    ASSERT_EQ(validity.size(), 1u);
    EXPECT_EQ(validity[0]->getFlags(), 32785u);
    EXPECT_EQ(validity[0]->getLineNum(), 5);
}

TEST_F(StylePseudoClassNotesEngine, TheValidityNoteWaitsForLevelA)
{
    // Only the Level A bit is cleared. Level AA and the accessibility option stay on from SetUp,
    // so the empty result hangs on that one bit.
    option(ValidatorFlag3::wcag2LevelA, false);
    checker().addValidityPseudoClassNote(LocStore(5, 2), false);
    EXPECT_TRUE(withId(2020110200).empty());
}
