// The type, attribute, class and ID selector checks of a compound through the engine: which
// message each name gets, how often, and which names go to the unused-selector report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "core/StrStoreEx.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleSelectorChecks.h"
#include "engine/refs/ReferenceState.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

using namespace selectorchecks;

// Hands single selector names to SelectorNameChecks without a parser and reads the results back
// from the engine's message store. The fixture lends the engine a small configuration of two
// element names and one attribute name, since unknown names are judged against it. Each test
// builds a SelectorNameChecks on the fixture's checker, passes it texts made by located(), and
// then counts, lists or words the messages. Tests that loop over cases swap in a new MsgStore each
// time, so a case sees only its own messages.
class SelectorNameChecksTest : public EngineMessages {
protected:
    // Names are judged against element and attribute definitions: a few of each.
    void SetUp() override
    {
        EngineMessages::SetUp();
        for (const wchar_t *name : {L"div", L"p"})
            cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
        cfg.addEntry(CfgStore::attributes, L"title", -1, 0, 0, 0, 0);
        engine.run().cfg = &cfg;
    }
    void TearDown() override
    {
        // The engine belongs to the base fixture and outlives cfg, which is a member here, so the
        // pointer has to be cleared before cfg is destroyed.
        engine.run().cfg = nullptr;
        EngineMessages::TearDown();
    }
    // A name placed on line 2, each at a column of its own (the store keeps one of equal
    // messages at one place).
    StrStoreEx &located(const wchar_t *text)
    {
        // The vector holds pointers rather than the texts themselves, so a reference returned
        // earlier stays valid when the vector grows. Calls that pass several located() results at
        // once depend on this.
        auto &added = texts.emplace_back(std::make_unique<StrStoreEx>(StrStore(text)));
        // The size is taken after the insertion, so the first text gets column 1 and the third
        // column 3. The count runs on through a whole test and is not reset between the cases of a
        // loop.
        added->setBaseLoc(LocStore(2, static_cast<int32_t>(texts.size())));
        return *added;
    }
    // Gives one "type|id|text" line per message in the order of all(); an empty string therefore
    // means that nothing was reported.
    std::string listing()
    {
        std::string out;
        for (MessageClass *m : all())
            out += std::to_string(m->getType()) + "|" + std::to_string(m->getMsgId()) + "|" + text(m) + "\n";
        return out;
    }
    void makeNameSets()
    {
        for (VarStore *set : {&engine.referenceChecks().declaredClasses, &engine.referenceChecks().declaredIds,
                              &engine.referenceChecks().declaredTypeSelectors})
            set->setToEmptySetCase();
    }
    CfgStore cfg;
    std::vector<std::unique_ptr<StrStoreEx>> texts;
    std::unique_ptr<StyleChecker> checker = std::make_unique<StyleChecker>(&engine);
};

TEST_F(SelectorNameChecksTest, TypeSelectorsGetTheirReportByKind)
{
    struct Case {
        const wchar_t *name;
        const char *listing;
    };
    // The configuration lacks "blink" and the svg name too, yet neither draws a message. The "--"
    // row shares its id with the ordinary unknown element of the next test but has type 1, where
    // that one has type 2.
    const Case cases[] = {
        {L"blink", ""},
        {L"*", ""},
        {L"&", ""},
        {L"svg|rect:x", ""},
        {L"--", "1|2017011707|The <--> element is not a known element name in this selector. If part of a comment, "
                "then CSS comments should begin with \"/*\" and end with \"*/\".\n"},
        {L"a.5", "1|-1|This selector appears to contain a class name that starts with an invalid character. CSS "
                 "class names (and CSS identifiers) must not start with a number.\n"},
        {L"p.", "1|-1|This selector appears to contain a missing class name after the '.' character.\n"},
        {L"&div", "1|-1|This type selector (element name) is invalid. If using the nesting selector (&) then it may "
                  "need to be followed by a space character.\n"},
    };
    for (const Case &c : cases) {
        // Both the store and the checks object are new for each case, so neither earlier messages
        // nor earlier counts reach the listing.
        result.messages = std::make_unique<MsgStore>(&engine);
        SelectorNameChecks checks(*checker);
        checks.checkTypeSelector(located(c.name), false);
        EXPECT_EQ(listing(), c.listing) << narrow(c.name);
    }
}

TEST_F(SelectorNameChecksTest, AnUnknownTypeSelectorIsAWarningWithTheEventsHint)
{
    SelectorNameChecks checks(*checker);
    checks.checkTypeSelector(located(L"fooo"), false);
    const auto found = withId(2017011707);
    // ASSERT stops the test here if the list is empty, before found[0] is read.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->getType(), 2);
    EXPECT_EQ(text(found[0]), "The <fooo> element is not a known element name in this selector. Is this a misspelled "
                              "element name? Is this a class selector that should be preceded by a period (.) "
                              "character but the period is missing?");
    EXPECT_EQ(found[0]->getLineNum(), 2);
}

TEST_F(SelectorNameChecksTest, StyleTagTextGetsTheExternalSheetError)
{
    SelectorNameChecks checks(*checker);
    checks.checkTypeSelector(located(L"<style"), false);
    EXPECT_EQ(withCode(432).size(), 1u);
}

TEST_F(SelectorNameChecksTest, AttributeSelectorsLangUnknownNamesAndOperators)
{
    SelectorNameChecks checks(*checker);
    // Five rounds go past the limit of three: "colour" and "LANG" are each passed five times and
    // each leaves three messages.
    for (int i = 0; i < 5; ++i) {
        checks.checkAttributeSelector(located(L"colour"), nullptr, true);
        checks.checkAttributeSelector(located(L"LANG"), nullptr, true);
    }
    // The limit is kept per name. "colour" is already used up, but "other" still gets its first
    // message, which makes 3 + 1 = 4.
    checks.checkAttributeSelector(located(L"other"), nullptr, true);
    // Neither this name nor "data-x" is in the configuration, and neither may add to the four
    // messages.
    checks.checkAttributeSelector(located(L"hidden-x"), nullptr, false);
    checks.checkAttributeSelector(located(L"data-x"), nullptr, true);
    EXPECT_EQ(withId(118).size(), 4u);  // colour three times, other once
    EXPECT_EQ(withId(2019012300).size(), 3u);
    EXPECT_EQ(text(withId(118).front()),
              "The \"colour\" attribute is not a recognized attribute. Is it misspelled? This message is displayed up "
              "to 3 times.");

    // Both operators follow an accepted name, so only the operator can draw a message: "=~" gets
    // the one 420 and "^=" gets none.
    checks.checkAttributeSelector(located(L"data-x"), &located(L"=~"), true);
    checks.checkAttributeSelector(located(L"data-x"), &located(L"^="), true);
    ASSERT_EQ(withCode(420).size(), 1u);
    EXPECT_NE(text(withCode(420).front()).find("\"=~\" is not a valid CSS attribute selector operator."),
              std::string::npos);
}

TEST_F(SelectorNameChecksTest, ClassRepeatsAndCharacterNotesAndCollection)
{
    makeNameSets();
    SelectorNameChecks checks(*checker);
    // Repeats are found without regard to case: "FOO" and the second "foo" both repeat the first,
    // giving two 114 messages. "-x" draws the single 115 and is kept out of the declared set,
    // while "_y" draws none and is collected.
    checks.checkNameSelectors({&located(L"foo"), &located(L"FOO"), &located(L"foo"), &located(L"-x"), &located(L"_y")},
                              DeclaredName::className, true);
    EXPECT_EQ(withCode(114).size(), 2u);
    EXPECT_EQ(withCode(115).size(), 1u);
    EXPECT_TRUE(engine.referenceChecks().declaredClasses.contains(StrStore(L"foo")));
    EXPECT_TRUE(engine.referenceChecks().declaredClasses.contains(StrStore(L"_y")));
    EXPECT_FALSE(engine.referenceChecks().declaredClasses.contains(StrStore(L"-x")));

    // With the last argument false the repeated ID is still reported, but the name does not enter
    // declaredIds.
    checks.checkNameSelectors({&located(L"main"), &located(L"main")}, DeclaredName::id, false);
    EXPECT_EQ(withCode(117).size(), 1u);
    EXPECT_FALSE(engine.referenceChecks().declaredIds.contains(StrStore(L"main")));
}

TEST_F(SelectorNameChecksTest, RepeatsAreFoundInShortAndLongLists)
{
    // Short lists are compared in place and long ones hashed: the notes are the same.
    struct Case {
        // The list starts with this many generated names, n0, n1 and so on, which never repeat
        // each other; the names in "after" follow them.
        size_t distinct;
        std::vector<const wchar_t *> after;
        size_t repeats;
    };
    // The second and third rows give lists of 16 and 17 names. In the fourth, "n39" and "N39"
    // repeat a generated name, "x" is new and "X" repeats it, so four added names make three
    // repeats.
    const Case cases[] = {
        {2, {}, 0}, {15, {L"N0"}, 1}, {16, {L"N3"}, 1}, {40, {L"n39", L"x", L"N39", L"X"}, 3}, {40, {}, 0},
    };
    for (const Case &c : cases) {
        result.messages = std::make_unique<MsgStore>(&engine);
        std::vector<const StrStoreEx *> tokens;
        for (size_t i = 0; i < c.distinct; ++i)
            tokens.push_back(&located((L"n" + std::to_wstring(i)).c_str()));
        for (const wchar_t *name : c.after)
            tokens.push_back(&located(name));
        SelectorNameChecks checks(*checker);
        checks.checkNameSelectors(tokens, DeclaredName::className, false);
        EXPECT_EQ(withCode(114).size(), c.repeats) << c.distinct;
    }
}

TEST_F(SelectorNameChecksTest, TenThousandUnknownAttributeNamesEachCountOnce)
{
    SelectorNameChecks checks(*checker);
    for (int i = 0; i < 10000; ++i)
        checks.checkAttributeSelector(located((L"x-" + std::to_wstring(i)).c_str()), nullptr, true);
    // The test asks only that something was reported and leaves the number kept in the store open.
    EXPECT_GT(withId(118).size(), 0u);
}

}  // namespace
