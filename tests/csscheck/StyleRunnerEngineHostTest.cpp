// The value runner's host in a run: the option tests forward to the engine, leftovers become the
// engine's worded CSS errors, and a refused value reaches the invalid-value report.
#include "../engine/EngineMessagesFixture.h"

#include "core/OptionWords.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StyleRunnerEngineHost.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNumbers.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Sends one declaration value at a time through the value runner, with a host and a reporter bound
// to a live engine, and then reads what landed in the message store. run() builds the placed name
// and value and hands runCheckFunc a grammar, which is keywordNone unless the case passes its own.
// Steps that need a clean slate put a new MsgStore into the result first, so their expectations
// see their own messages alone. A test that needs a script event calls defineFunctions before
// run(), and TearDown detaches that program again.
bool keywordNone(StyleObject &style)
{
    return matchKeywordText(style, L"none");
}

class StyleRunnerEngineHostTest : public EngineMessages {
protected:
    static constexpr uint32_t kCompatibilityNotes = 0x800;  // outputflags
    void TearDown() override
    {
        // The interpreter was given a raw pointer to a program this fixture owns. Clearing it here
        // keeps the base TearDown and the later destruction of the members from running with a
        // pointer to a dead program.
        engine.getInterpreter()->setFunctionsProgram(nullptr);
        EngineMessages::TearDown();
    }

    // Runs "name: value" (placed on line 2) through the runner with a grammar that accepts the
    // keyword "none"; answers whether the value was accepted.
    bool run(const wchar_t *name, const wchar_t *value, int options = 0, StyleGrammarRef grammar = keywordNone)
    {
        StrStoreEx n;
        n.setText(name, false);
        n.setBaseLoc(LocStore(2, 1));
        StrStoreEx v;
        v.setText(value, false);
        for (size_t i = 0; i < v.length(); i++)
            v.setLocation(2, 20 + static_cast<int64_t>(i), static_cast<int64_t>(i));
        StyleObject style(&reporter);
        setPropertyNameSpan(style, n);
        style.setValue(v);
        style.setContextId(StyleDeclContext::styleRule);
        return runCheckFunc(host, style, grammar, options);
    }
    std::vector<std::string> texts()
    {
        // Keeps the order all() gives, so a comparison with this list checks the number and order
        // of messages as well as their wording.
        std::vector<std::string> out;
        for (const MessageClass *m : all())
            out.push_back(text(m));
        return out;
    }
    void defineFunctions(const wchar_t *source)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(source)), ZrProgramStore::buildFunctionTable);
        // A failed ASSERT returns from this helper only, so a program with errors is never
        // attached, but the calling test goes on.
        ASSERT_FALSE(program->hasError());
        engine.getInterpreter()->setFunctionsProgram(program.get());
    }

    // Both are built from the engine of the base fixture, which is constructed before these
    // members.
    StyleRunnerEngineHost host{engine};
    StyleEngineReporter reporter{engine};
    std::unique_ptr<ZrProgramStore> program;
};

TEST_F(StyleRunnerEngineHostTest, OptionTestsForwardToTheEngine)
{
    // Clears both bits first, so the false answers do not depend on the defaults of the fixture;
    // the same bits are then set to see each answer turn.
    option(kFlagOutput, kCompatibilityNotes, false);
    option(kFlagOutput, kLinks, false);
    for (int family = 1; family <= 10; family++)
        EXPECT_FALSE(host.isCompatNoteOn(family)) << family;
    EXPECT_FALSE(host.isRefLinksOn());
    option(kFlagOutput, kCompatibilityNotes, true);
    option(kFlagOutput, kLinks, true);
    for (int family = 1; family <= 10; family++)
        EXPECT_TRUE(host.isCompatNoteOn(family)) << family;
    EXPECT_TRUE(host.isCompatNoteOn1() && host.isCompatNoteOn10());
    // The output flag is still on here, so the refusal comes from the number: the families run
    // from 1 to 10.
    EXPECT_FALSE(host.isCompatNoteOn(11));
    EXPECT_TRUE(host.isRefLinksOn());

    EXPECT_TRUE(host.isAlwaysOn());
    EXPECT_FALSE(host.isStandardsMode());
    engine.run().flags |= ValEngine::runMessagesSuppressed;  // run-state bit 0x1: standards mode
    // From here the host is compared with the engine's own tests instead of fixed values, which
    // shows the forwarding whatever state the run is in.
    EXPECT_EQ(host.isStandardsMode(), isRunFlag1(engine));
    EXPECT_EQ(host.isMobileChecking(), isMobileChecking(engine));
    EXPECT_EQ(host.isAmpDocument(), isDocTypeFlag0x1000000(engine));
    EXPECT_EQ(host.isProgramFlagSet(612), isProgramFlag(*engine.getInterpreter(), 612));
}

TEST_F(StyleRunnerEngineHostTest, LeftoversBecomeTheEnginesWordedErrors)
{
    struct Case {
        StyleRunnerHost::Leftover wording;
        int32_t code;
        const char *text;
    };
    // invalidPart and extraText share the code cssInvalidPart and differ only in their text, so
    // the loop has to compare both code and text.
    const Case cases[] = {
        {StyleRunnerHost::Leftover::misplaced, EngineError::cssMisplacedToken,
         "Found the text (or token) \"red\" where it should not be. This text (or token) may be incorrect or "
         "misplaced. It should be removed or corrected."},
        {StyleRunnerHost::Leftover::invalidPart, EngineError::cssInvalidPart,
         "This part of the value is invalid: \"red\"."},
        {StyleRunnerHost::Leftover::extraText, EngineError::cssInvalidPart,
         "This part of the value appears to be extra text that should be removed: \"red\"."},
        {StyleRunnerHost::Leftover::parseStopped, EngineError::cssParseStopped,
         "The problem with this value may be located around here (where parsing stopped): \"red\"."},
    };
    for (const Case &c : cases) {
        // Without a new store the messages would pile up, and the count of one and all()[0] would
        // no longer speak for this wording.
        result.messages = std::make_unique<MsgStore>(&engine);
        const LocStore where(4, 9);
        host.reportLeftover(c.wording, nullptr, StrStore(L"red"), &where);
        ASSERT_EQ(all().size(), 1u) << c.text;
        EXPECT_EQ(all()[0]->getEngineCode(), c.code);
        EXPECT_EQ(text(all()[0]), c.text);
        EXPECT_EQ(all()[0]->getLineNum(), 4);
    }
    // Server code in the document: a leftover holding a PHP tag is left alone.
    EXPECT_TRUE(host.containsPhpTag(L"a <?php x ?>"));
    // A bare "<?" does not count as a PHP tag; the "<?php" form above does.
    EXPECT_FALSE(host.containsPhpTag(L"a <? x ?>"));
}

TEST_F(StyleRunnerEngineHostTest, ValuesReachTheRunsMessages)
{
    EXPECT_FALSE(run(L"accent-color", L"inherit red"));
    // In the order of their places: the value, then the leftover in it.
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "The value of the \"accent-color\" property is invalid.",
                           "This part of the property value is invalid (or contains an error): \"red\"."}));
    for (const MessageClass *m : all()) {
        EXPECT_TRUE(m->isError());
        EXPECT_EQ(narrow(m->getCategoryText()), "Bad Property Value");
        EXPECT_EQ(m->getLineNum(), 2);
    }

    result.messages = std::make_unique<MsgStore>(&engine);
    // The hint is looked up by its id, so other messages about the same value do not disturb this
    // check.
    EXPECT_FALSE(run(L"accent-color", L"fff"));
    ASSERT_EQ(withId(2010052000).size(), 1u);
    EXPECT_EQ(text(withId(2010052000)[0]), "Should this value be \"#fff\" (with '#' and without the quotes)?");

    // Option 4: the gated id shows as none in this program.
    result.messages = std::make_unique<MsgStore>(&engine);
    // With this option the CSS-wide keyword is refused, and its own message is the only one: the
    // general invalid-value message does not join it.
    EXPECT_FALSE(run(L"scroll-snap-type", L"initial", StyleRunOption::noCssWideKeywords));
    EXPECT_EQ(texts(), std::vector<std::string>{"The value of this property must not be \"initial\"."});
    EXPECT_EQ(all()[0]->getMsgId(), -1);

    result.messages = std::make_unique<MsgStore>(&engine);
    // The grammar names only "none", yet a value with var() is accepted and stays silent. The
    // store is not renewed before the next run, so the count of zero covers both.
    EXPECT_TRUE(run(L"accent-color", L"var(--c)"));
    EXPECT_TRUE(run(L"accent-color", L"none"));
    EXPECT_EQ(store().count(), 0u);
}

TEST_F(StyleRunnerEngineHostTest, TheValueTypeCheckersErrorsAreWordedByTheEngine)
{
    struct Case {
        const wchar_t *name;
        const wchar_t *value;
        uint32_t mask;
        uint32_t options;
        int32_t code;
        const char *text;
    };
    // The last two cases give the same code with different text. A zero under noZero alone "cannot
    // have a zero (0) value", while "orphans", whose options also bar negative values, "must have
    // a positive value".
    const Case cases[] = {
        {L"width", L"-1px", StyleValueMask::length, StyleValueOption::nonNegative, EngineError::cssNegativeValue,
         "The \"width\" property has a value that is negative (-1px) but this value cannot be negative."},
        {L"width", L"0px", StyleValueMask::length, StyleValueOption::noZero, EngineError::cssZeroValue,
         "The \"width\" property cannot have a zero (0) value."},
        {L"orphans", L"0", StyleValueMask::integer,
         StyleValueOption::notNegative | StyleValueOption::nonNegative | StyleValueOption::noZero,
         EngineError::cssZeroValue, "The \"orphans\" property must have a positive value and cannot be zero (0)."},
    };
    for (const Case &c : cases) {
        result.messages = std::make_unique<MsgStore>(&engine);
        const auto grammar = [&c](StyleObject &style) { return style.matchValueType(nullptr, c.mask, c.options); };
        // The value is of the right type, so the run accepts it even though its range is wrong;
        // the range error arrives as a message, not as a refusal.
        EXPECT_TRUE(run(c.name, c.value, 0, grammar)) << c.text;
        ASSERT_FALSE(all().empty()) << c.text;
        EXPECT_EQ(all()[0]->getEngineCode(), c.code);
        EXPECT_EQ(text(all()[0]), c.text);
        EXPECT_EQ(all()[0]->getLineNum(), 2);
    }
}

TEST_F(StyleRunnerEngineHostTest, TheEventCancelsOrRewritesTheInvalidValueMessage)
{
    // The script takes two paths. For "width" it sets the flags to 0 and returns, which cancels
    // the message; for other properties it replaces the text, so "height" with "auto" reads "Bad
    // height: auto".
    defineFunctions(L"function onCSSInvalidValueMessage() {\n"
                    L"  if ($oicvm_property == 'width') { $oicvm_msgflags = 0; return; }\n"
                    L"  $oicvm_msgtext = 'Bad ' + $oicvm_property + ': ' + $oicvm_value;\n"
                    L"}");
    EXPECT_FALSE(run(L"width", L"auto"));
    // The store is not renewed between the two runs, so this zero also shows that the one text
    // found below belongs to "height".
    EXPECT_EQ(store().count(), 0u);
    EXPECT_FALSE(run(L"height", L"auto"));
    EXPECT_EQ(texts(), std::vector<std::string>{"Bad height: auto"});
}

TEST_F(StyleRunnerEngineHostTest, VendorValuesWarnOutsideStandardsModeAndFailInIt)
{
    // keywordNone does not name this value, but outside standards mode the vendor prefix gets it
    // accepted with a warning in place of an error.
    EXPECT_TRUE(run(L"text-align", L"-webkit-match-parent"));
    ASSERT_EQ(all().size(), 1u);
    const MessageClass *m = all()[0];
    EXPECT_TRUE(m->isWarning());
    EXPECT_EQ(m->getMsgId(), 2026121724);
    EXPECT_EQ(narrow(m->getCategoryText()), "Not Standards-compliant");
    EXPECT_EQ(text(m), "Found the vendor-prefixed value \"-webkit-match-parent\" for the \"text-align\" property. "
                       "Vendor extensions are not checked. This message is displayed up to 3 times.");

    result.messages = std::make_unique<MsgStore>(&engine);
    // Has to follow the first half, because the same engine serves both and the flag stays set for
    // the rest of the test.
    engine.run().flags |= ValEngine::runMessagesSuppressed;  // standards-compliant mode
    // Not accepted, and no invalid-value message: the declaration checks give the
    // proprietary-value error for the mark, the one message of such a value.
    EXPECT_FALSE(run(L"text-align", L"-webkit-match-parent"));
    EXPECT_EQ(texts(), std::vector<std::string>{});
    result.messages = std::make_unique<MsgStore>(&engine);
    // The counter-check: an unknown value without a vendor prefix still gets the general error in
    // this mode, so the silence above is particular to vendor values.
    EXPECT_FALSE(run(L"text-align", L"wibble"));
    EXPECT_EQ(texts(), std::vector<std::string>{"The value of the \"text-align\" property is invalid."});
}

}  // namespace
