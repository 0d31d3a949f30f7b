// The engine's option, document and run-state tests, each against the bit that answers it,
// and the rule language's keywords that read them.
#include "EngineMessagesFixture.h"

#include <cwchar>
#include <set>

#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/RuleKeywords.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"

namespace {

// Runs on the engine that EngineMessages wires by hand. Each test writes option words, DOCTYPE
// flags, run flags or job settings directly, then asks the C++ test function and, where there is
// one, the rule keyword, so that both are held to the same bit. No document is parsed.
class EngineOptionTests : public EngineMessages {
protected:
    // Every option word the tests read, all bits off.
    void allOptionsOff()
    {
        // SetUp clears only a few bits, so whatever else the new configuration has switched on
        // would blur the answers. With these ten words at zero, a bit set afterwards is the only
        // option that can turn an answer true.
        for (int32_t id : {kFlagValidator, kFlagOutput, kFlagEntity, kFlagValidator2, kFlagStyleChecker,
                           kFlagSearchEngine, kFlagValidator3, kFlagMobile, kFlagJsonChecker, kFlagSecurity})
            option(id, 0xFFFFFFFFu, false);
    }
    // Asks for a keyword's integer answer the way a rule program would, with programType as the
    // kind of program asking. A null engine means the fixture's own here, so the answers given
    // without an engine have to be fetched through answerKeyword directly.
    int64_t keyword(int32_t kind, uint32_t programType = 0, ValEngine *on = nullptr)
    {
        VarStore result;
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and this
        // method has to return one. After a failure the result is still read.
        EXPECT_TRUE(answerKeyword(on != nullptr ? on : &engine, kind, programType, result)) << kind;
        return result.getInt();
    }
};

using EngineTest = bool (*)(const ValEngine &);

// One row ties a C++ test function and its keyword to the single bit, mask, of the option word,
// id, that both have to read.
struct OptionCase {
    EngineTest test;
    int32_t keywordKind;  // 0: no keyword
    int32_t id;
    uint32_t mask;
};

TEST_F(EngineOptionTests, EachSingleBitOptionTestAndItsKeywordReadTheirBit)
{
    // Two keywords may share one test function and one bit, as the two rows for isOutputFlag0x800
    // do. A new single-bit option test belongs here as a row; one that needs several bits belongs
    // in the next test.
    const OptionCase cases[] = {
        {&isAccessibilityChecking, tkIsAccEnabled, kFlagValidator2, 0x100000},
        {&isValidatorFlags2Bit21, tkIsWCAG10Enabled, kFlagValidator2, 0x200000},
        {&isWcag1Priority1, tkIsWCAG10P1Enabled, kFlagValidator2, 0x800000},
        {&isWcag1Priority2, tkIsWCAG10P2Enabled, kFlagValidator2, 0x1000000},
        {&isWcag1Priority3, tkIsWCAG10P3Enabled, kFlagValidator2, 0x2000000},
        {&isValidatorFlags2Bit22, tkIsSection508Enabled, kFlagValidator2, 0x400000},
        {&isClfChecking, tkIsCLF20Enabled, kFlagValidator2, 0x20},
        {&isCustomElementsChecking, tkIsCustomElementsEnabled, kFlagValidator2, 0x40000},
        {&isWcag2Checking, tkIsWCAG20Enabled, kFlagValidator3, 0x1},
        {&isWcag2LevelA, tkIsWCAG20AEnabled, kFlagValidator3, 0x2},
        {&isWcag2LevelAA, tkIsWCAG20AAEnabled, kFlagValidator3, 0x4},
        {&isWcag2LevelAAA, tkIsWCAG20AAAEnabled, kFlagValidator3, 0x8},
        {&isAngularJsChecking, tkIsAngularJSEnabled, kFlagValidator3, 0x100},
        {&isCssChecking, tkIsCSSEnabled, kFlagStyleChecker, 0x1},
        {&isSearchEngineChecking, tkIsSearchEngineEnabled, kFlagSearchEngine, 0x20000},
        {&isMobileChecking, tkIsMobileEnabled, kFlagMobile, 0x10000},
        {&isSecurityChecking, tkIsSecurityEnabled, kFlagSecurity, 0x10000},
        {&showMoreInfoLinks, tkIsExtendedMessagesEnabled, kFlagOutput, 0x200},
        {&isCommentOutput, tkIsMessageCommentTypeEnabled, kFlagOutput, 0x2},
        {&isWarningOutput, tkIsMessageWarningTypeEnabled, kFlagOutput, 0x8},
        {&isMessageOutput, tkIsMessageMessageTypeEnabled, kFlagOutput, 0x400},
        {&isOutputFlag0x800, tkIsLegacyEnabled21, kFlagOutput, 0x800},
        {&isOutputFlag0x800, tkIsLegacyEnabled26, kFlagOutput, 0x800},
        {&isJsonCheckerFlag1, 0, kFlagJsonChecker, 0x1},
        {&isServerSideCodeOption, tkIsCFMLTypeDocument, kFlagValidator, 0x200000},
        {&isValidatorFlag0x80000, 0, kFlagValidator, 0x80000},
    };
    for (const OptionCase &c : cases) {
        // The previous row leaves all bits but its own set in its word, so every row has to start
        // from zero again.
        allOptionsOff();
        EXPECT_FALSE(c.test(engine)) << c.id << " " << c.mask;
        if (c.keywordKind != 0) {
            EXPECT_EQ(keyword(c.keywordKind), 0) << c.keywordKind;
        }
        option(c.id, c.mask, true);
        EXPECT_TRUE(c.test(engine)) << c.id << " " << c.mask;
        if (c.keywordKind != 0) {
            EXPECT_EQ(keyword(c.keywordKind), 1) << c.keywordKind;
        }
        // Every other bit of the word leaves the answer alone.
        option(c.id, c.mask, false);
        // For the mask 0x1 this sets 0xFFFFFFFE. A test function that looked at a neighbouring
        // bit, or took any non-zero word as a yes, would answer true here and fail.
        option(c.id, ~c.mask, true);
        EXPECT_FALSE(c.test(engine)) << c.id << " " << c.mask;
    }
}

TEST_F(EngineOptionTests, CombinedOptionTestsNeedEachOfTheirBits)
{
    // The bits each test needs, split by option word; 0 means it needs nothing from that word.
    // These tests combine bits with "and", so every bit named in a row has to be on.
    struct Case {
        EngineTest test;
        int32_t keywordKind;
        uint32_t validator2;
        uint32_t validator3;
    } cases[] = {
        {&isAccessibilityWcag1Checking, tkIsAccAndWCAG10Enabled, 0x100000 | 0x200000, 0},
        {&isWcag2AccessibilityChecking, tkIsAccAndWCAG20Enabled, 0x100000, 0x1},
        {&isWcag2Option512, tkIsWCAG21Enabled, 0, 0x200 | 0x1},
        {&isWcag22Checking, tkIsWCAG22Enabled, 0, 0x400 | 0x1},
        {&isAccessibilityWcag2Option512, tkIsAccAndWCAG21Enabled, 0x100000, 0x200 | 0x1},
        {&isAccessibilityWcag22Checking, tkIsAccAndWCAG22Enabled, 0x100000, 0x400 | 0x1},
        {&isWcag2TextNotesAA, 0, 0, 0x200 | 0x1 | 0x4},
    };
    for (const Case &c : cases) {
        // The shift pushes the bit out of the unsigned 32-bit value after the highest position,
        // which makes it 0 and ends the loop.
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            // Each required bit is needed: with it missing the answer is false.
            for (int32_t word : {kFlagValidator2, kFlagValidator3}) {
                const uint32_t required = word == kFlagValidator2 ? c.validator2 : c.validator3;
                if ((required & bit) == 0)
                    continue;
                allOptionsOff();
                option(kFlagValidator2, c.validator2, true);
                option(kFlagValidator3, c.validator3, true);
                // Takes one needed bit away from an otherwise complete set. For
                // isWcag2TextNotesAA, which needs 0x205, the third word is tried as 0x204, 0x201
                // and 0x5, and each has to give false.
                option(word, bit, false);
                EXPECT_FALSE(c.test(engine)) << word << " " << bit;
            }
        }
        // The other half of the proof: the needed bits alone, with all others off, are enough for
        // a yes.
        allOptionsOff();
        option(kFlagValidator2, c.validator2, true);
        option(kFlagValidator3, c.validator3, true);
        EXPECT_TRUE(c.test(engine));
        if (c.keywordKind != 0) {
            EXPECT_EQ(keyword(c.keywordKind), 1);
        }
    }
    allOptionsOff();
    option(kFlagValidator2, 0x100000, true);
    // Unlike the other keywords here this one does not answer 1 for yes: it gives the number 16
    // while bit 0x100000 is on and 0 while it is off.
    EXPECT_EQ(accessibilityMessageFlag(engine), 16);
    EXPECT_EQ(keyword(tkIsAccEnabledMessageFlag), 16);
    option(kFlagValidator2, 0x100000, false);
    EXPECT_EQ(keyword(tkIsAccEnabledMessageFlag), 0);

    // The style option needs an HTML DOCTYPE as well.
    option(kFlagStyleChecker, 0x20000, true);
    // The style option stays on for both questions, so only the DOCTYPE flags decide: 0x400 is the
    // bit hasNoDocType reads, 0x100 the one isHtmlDocType reads.
    engine.docType().flags = 0x400;
    EXPECT_FALSE(isHtmlStyleOption0x20000(engine));
    engine.docType().flags = 0x100;
    EXPECT_TRUE(isHtmlStyleOption0x20000(engine));
}

TEST_F(EngineOptionTests, AnOptionChangedDuringTheRunIsSeenAtOnce)
{
    // The engine is not set up again between the two questions, so an answer kept from the first
    // one would show as a failure of the second.
    option(kFlagValidator2, 0x100000, false);
    EXPECT_FALSE(isAccessibilityChecking(engine));
    option(kFlagValidator2, 0x100000, true);
    EXPECT_TRUE(isAccessibilityChecking(engine));
}

TEST_F(EngineOptionTests, DocumentTestsReadTheirDocTypeBitsAndForeignDocumentsAreGated)
{
    struct Case {
        EngineTest test;
        int32_t keywordKind;
        uint32_t bits;  // all of them needed
        // True if the answer must turn false once standaloneRoot says that the document is SVG
        // (0x1) or MathML (0x2), even with all the bits in place. False if the test looks at the
        // flags alone.
        bool gated;
    } cases[] = {
        {&isHtmlDocType, tkIsHTMLOrXHTMLTypeDoc, 0x100, true},
        {&isHtml40DoctypeVariant, tkIsHTML4TypeDoc, 0x10, true},
        {&isStrictHtml4, 0, 0x2 | 0x10, true},
        {&isHtml5DocTypeDecl, tkIsHTML5TypeDoc, 0x40000, true},
        {&isHtml52DocTypeDecl, tkIsHTML52TypeDoc, 0x40000, true},
        {&isHtml5DocType, tkIsHTML5OrHigherTypeDoc, 0x100000, true},
        {&isHtml53DocType, tkIsHTML53OrHigherTypeDoc, 0x800000, true},
        {&isXhtml10DocType, tkIsXHTML10TypeDoc, 0x80, false},
        {&isXhtml11DocType, tkIsXHTML11TypeDoc, 0x40, false},
        {&isStrictXhtml10, 0, 0x80 | 0x2, false},
        {&isDocTypeFlag0x1000000, tkIsAMPHTMLTypeDoc, 0x1000000, true},
        {&isEpubDocType, tkIsEPUBTypeDoc, 0x10000000, true},
        {&isDocTypeFlag0x800, 0, 0x800, true},
        {&isDocTypeFlags0x10014, 0, 0x10014, true},
        {&isDocTypeFlag0x2, 0, 0x2, false},
        {&isDocTypeFlag0x200, 0, 0x200, false},
        {&isDocTypeFlag0x200000, 0, 0x200000, false},
        {&isDocTypeFlag0x400000, 0, 0x400000, false},
        {&isAriaUsed, 0, 0x2000000, false},
        {&isAria11Used, 0, 0x4000000, false},
        {&isAria12Used, 0, 0x20000000, false},
        {&hasDocType, tkHasDocType, 0, false},
        {&hasNoDocType, tkHasNoDocType, 0x400, false},
    };
    for (const Case &c : cases) {
        // The last step of the previous row leaves standaloneRoot at 0x2, which would make every
        // gated test answer false.
        engine.docType().standaloneRoot = 0;
        engine.docType().flags = c.bits;
        EXPECT_TRUE(c.test(engine)) << c.bits;
        if (c.keywordKind != 0) {
            EXPECT_EQ(keyword(c.keywordKind), 1) << c.keywordKind;
        }
        // Drops the needed bits one at a time: 0x10014 is tried as 0x10010, 0x10004 and 0x14. The
        // hasDocType row needs no bits, so nothing is tried for it here; its negative case is in
        // the next test.
        for (uint32_t bit = 1; bit != 0; bit <<= 1) {
            if ((c.bits & bit) == 0)
                continue;
            engine.docType().flags = c.bits & ~bit;
            EXPECT_FALSE(c.test(engine)) << c.bits << " without " << bit;
        }
        engine.docType().flags = c.bits;
        for (uint32_t root : {0x1u, 0x2u}) {
            engine.docType().standaloneRoot = root;
            EXPECT_EQ(c.test(engine), !c.gated) << c.bits;
        }
    }
    engine.docType().standaloneRoot = 0;
    engine.docType().flags = 0x12345678;
    EXPECT_EQ(keyword(tkDocTypeFlags), 0x12345678);
    // The highest bit guards against sign extension: read as a signed 32-bit value, the flags
    // would come out as -2147483648 and not as 2147483648.
    engine.docType().flags = 0x80000000u;
    EXPECT_EQ(keyword(tkDocTypeFlags), int64_t{0x80000000});  // unsigned
}

TEST_F(EngineOptionTests, WithoutADocTypeTheDocumentIsAssumedHtml5)
{
    // With only the no-DOCTYPE bit set, the tests that allow for a missing DOCTYPE say yes while
    // isHtml5DocType still says no. Asking them records nothing in the flags.
    engine.docType().flags = 0x400;
    EXPECT_FALSE(hasDocType(engine));
    EXPECT_TRUE(isHtml5OrNoDocType(engine));
    EXPECT_TRUE(isHtml4OrHigherAssumed(engine));
    EXPECT_FALSE(isHtml5DocType(engine));
    EXPECT_EQ(keyword(tkIsHTML5OrHigherTypeDocWithAssume), 1);

    EXPECT_EQ(assumeHtml5DocType(engine), 0);
    // The assumption adds 0x40000 and keeps 0x400, so the document still counts as one without a
    // DOCTYPE after it has been taken for HTML5.
    EXPECT_EQ(engine.docType().flags, 0x40400u);
    // The table above gives 0x100000 for this test, yet 0x40000 satisfies it too. A single-bit row
    // there shows that its bit is enough, not that no other bit will do.
    EXPECT_TRUE(isHtml5DocType(engine));
    // Already HTML5: nothing changes.
    engine.docType().flags = 0x40400;
    // The return value is 0 whether or not the flags were changed, so a caller has to look at the
    // flags to know.
    EXPECT_EQ(assumeHtml5DocType(engine), 0);
    EXPECT_EQ(engine.docType().flags, 0x40400u);
    // An SVG document is never taken for HTML5.
    engine.docType().flags = 0x400;
    engine.docType().standaloneRoot = 0x1;
    assumeHtml5DocType(engine);
    EXPECT_EQ(engine.docType().flags, 0x400u);

    // An older DOCTYPE is no HTML5, also not with the assumption.
    engine.docType().standaloneRoot = 0;
    // Gives 0x110, a DOCTYPE that is present and is HTML 4. The HTML5 question then has nothing to
    // assume, while "HTML 4 or higher" holds by the DOCTYPE itself.
    engine.docType().flags = 0x100 | 0x10;
    EXPECT_FALSE(isHtml5OrNoDocType(engine));
    EXPECT_TRUE(isHtml4OrHigherAssumed(engine));
}

TEST_F(EngineOptionTests, ForeignDocumentWordAndModes)
{
    // These flags would make the document HTML5 if it were not for standaloneRoot, which takes
    // precedence in the keyword's answer.
    engine.docType().flags = 0x40000 | 0x100;
    engine.docType().standaloneRoot = 0x1;
    EXPECT_EQ(keyword(tkIsHTML5TypeDoc), 0);
    EXPECT_EQ(keyword(tkIsForeignTypeDoc), 1);
    EXPECT_EQ(keyword(tkIsSVGTypeDoc), 1);
    EXPECT_EQ(keyword(tkIsMathMLTypeDoc), 0);
    engine.docType().standaloneRoot = 0x2;
    EXPECT_EQ(keyword(tkIsMathMLTypeDoc), 1);
    engine.docType().standaloneRoot = 0;

    EXPECT_EQ(keyword(tkIsXMLTypeDoc), 0);
    engine.docType().xmlMode = 1;
    EXPECT_EQ(keyword(tkIsXHTMLTypeDoc), 1);
    EXPECT_EQ(keyword(tkIsXMLTypeDoc), 1);
    // Cleared so that the next yes to the XML question can come only from the XML declaration
    // counted in the result.
    engine.docType().xmlMode = 0;
    // An XML declaration makes XML syntax without XHTML mode.
    result.counters.setAt(17, 1, 0);
    EXPECT_TRUE(hasXmlDeclaration(engine));
    EXPECT_EQ(keyword(tkIsXMLTypeDoc), 1);
    EXPECT_EQ(keyword(tkIsXHTMLTypeDoc), 0);
    engine.docType().polyglotMode = 1;
    EXPECT_EQ(keyword(tkIsPolyglotTypeDoc), 1);
}

TEST_F(EngineOptionTests, AriaMarkersAddTheirBits)
{
    engine.docType().flags = 0x400;
    // The markers only add bits: 0x400 becomes 0x2000400, then 0x6000400, then 0x26000400.
    // Comparing the whole word also shows that no marker touches a bit besides its own.
    markAriaUsed(engine);
    EXPECT_EQ(engine.docType().flags, 0x2000400u);
    markAria11Used(engine);
    EXPECT_EQ(engine.docType().flags, 0x6000400u);
    markAria12Used(engine);
    EXPECT_EQ(engine.docType().flags, 0x26000400u);
    engine.docType().flags = 0x400;
    // Sets two bits at once, 0x2000000 for ARIA and 0x10000000, which is the bit isEpubDocType
    // reads. That is why the document passes for EPUB afterwards.
    markDpubAriaUsed(engine);
    EXPECT_EQ(engine.docType().flags, 0x12000400u);
    EXPECT_TRUE(isEpubDocType(engine));
}

TEST_F(EngineOptionTests, TheHttpsAnswerIsComputedOnceUntilItIsReset)
{
    // The first question works out the answer from the job's source file name and stores it. Code
    // that changes the name later has to reset the answer, or the old one stays in force.
    job.settings.setSourceFileName(L"https://example.org/a.html");
    EXPECT_TRUE(isHttpsPage(engine));
    EXPECT_EQ(keyword(tkIsHTTPSRequested), 1);
    job.settings.setSourceFileName(L"a.html");
    EXPECT_TRUE(isHttpsPage(engine));  // the stored answer
    setHttpsPage(engine, 2);           // ignored
    EXPECT_TRUE(isHttpsPage(engine));
    setHttpsPage(engine, -1);  // computed again
    EXPECT_FALSE(isHttpsPage(engine));
    // A 1 is stored as the answer itself: the file name is still a.html, which just gave false.
    setHttpsPage(engine, 1);
    EXPECT_TRUE(isHttpsPage(engine));
}

TEST_F(EngineOptionTests, RunStateAndJobTests)
{
    EXPECT_TRUE(canContinue(engine));
    EXPECT_EQ(keyword(tkIsValidationAborted), 0);
    // Two independent causes stop a run, the message store's warning limit and the abort flag.
    // Each is tried alone, so the first is taken back before the second is set.
    store().warningLimitReached = 1;
    EXPECT_FALSE(canContinue(engine));
    EXPECT_EQ(keyword(tkIsValidationAborted), 1);
    store().warningLimitReached = 0;
    engine.setAbortFlag();
    EXPECT_FALSE(canContinue(engine));
    // isAborted reads bit 0x10000 of this word, as the table below shows, so clearing the word
    // leaves no abort behind for the checks that follow.
    engine.run().flags = 0;

    // Each runBit is set as the whole word. isAborted is a member function and does not fit the
    // plain function pointer type, so a lambda without captures stands in for it.
    const struct {
        EngineTest test;
        int32_t kind;
        uint32_t runBit;
    } runCases[] = {
        {&isRunFlag1, tkIsStandardsCompliantMode, 0x1},
        {&isRunFlag0x400, tkHasPHPScript, 0x400},
        {&isWebApp, tkIsWebApp, 0x400000},
        {[](const ValEngine &e) { return e.isAborted(); }, 0, 0x10000},
    };
    for (const auto &c : runCases) {
        engine.run().flags = 0;
        EXPECT_FALSE(c.test(engine));
        engine.run().flags = c.runBit;
        EXPECT_TRUE(c.test(engine));
        if (c.kind != 0) {
            EXPECT_EQ(keyword(c.kind), 1);
        }
    }
    engine.run().flags = 0;
    setRunFlag0x80000(engine);
    EXPECT_EQ(engine.run().flags, 0x80000u);
    engine.run().flags = 0;

    EXPECT_TRUE(isFullDocument(engine));
    EXPECT_EQ(keyword(tkIsPartialDoc), 0);
    job.settings.formatFlags = 0x200 | 0x400 | 0x40;
    EXPECT_FALSE(isFullDocument(engine));
    EXPECT_EQ(keyword(tkIsFullDoc), 0);
    EXPECT_EQ(keyword(tkIsPartialDoc), 1);
    EXPECT_EQ(keyword(tkIsDocFromDOM), 1);
    EXPECT_TRUE(isJobFlag0x40(engine));
    job.settings.formatFlags = 0;

    EXPECT_TRUE(isRootJob(engine));
    EXPECT_EQ(keyword(tkIsRootJob), 1);
    EXPECT_FALSE(isMessageCombining(engine));
    store().flags |= MsgStore::flagMergeRepeats;
    EXPECT_EQ(keyword(tkIsMessageCombineEnabled), 1);
}

TEST_F(EngineOptionTests, FixedAnswers)
{
    EXPECT_EQ(keyword(tkIsHtmxEnabled), 1);
    EXPECT_EQ(keyword(tkIsLegacyEnabled27), 1);
    EXPECT_EQ(keyword(tkIsBatchWizardJob), 0);
    EXPECT_EQ(keyword(tkIsSpellCheckingEnabled), 0);
    EXPECT_EQ(keyword(tkIsInQORMainEditor), 0);
    EXPECT_TRUE(alwaysTrue(engine));
    EXPECT_TRUE(returnTrue());
    EXPECT_FALSE(returnFalse());
}

TEST_F(EngineOptionTests, MessageIdsAreGivenOnlyWithTheEngineWideBit)
{
    // This flag belongs to the engine as a whole and not to the fixture's private configuration,
    // so TearDown does not bring it back. The value is kept here and restored at the end, or later
    // tests would inherit the change.
    const int32_t before = ZEQGetFlag2(kFlagEngine, 0x2000);
    ZEQSetFlag2(kFlagEngine, 0x2000, 0);
    EXPECT_EQ(messageIdIfEnabled(2019070538), -1);
    ZEQSetFlag2(kFlagEngine, 0x2000, 1);
    EXPECT_EQ(messageIdIfEnabled(2019070538), 2019070538);
    ZEQSetFlag2(kFlagEngine, 0x2000, before > 0 ? 1 : 0);
}

TEST_F(EngineOptionTests, ServerCodeMarkerTestsNeedCollapsedCodeAndTheirKind)
{
    option(kFlagValidator, 0x100 | 0x4000 | 0x200000, true);
    option(kFlagValidator3, 0x100, false);
    EXPECT_FALSE(hasServerCodeMarkerWcs(engine, L"!PHP!", 8));  // nothing collapsed yet
    engine.findings().serverCodeCount = 1;
    struct Case {
        const wchar_t *text;
        // The rows show the modes: 1 finds a marker anywhere, 2 only at the start, 4 only at the
        // end, and 8 only if it is the whole text, so the trailing space in "!SSI! " fails. Mode 3
        // is no mix of 1 and 2 and finds nothing. Markers are matched with their case, so "!php!"
        // is none.
        int mode;
        bool answer;
    } cases[] = {
        {L"!PHP!", 8, true},  {L"!SSI! ", 8, false}, {L"!SSI! ", 1, true},   {L"x!ASP!y", 1, true},
        {L"!CF!x", 2, true},  {L"x!CF!", 2, false},  {L"x!MIVA!", 4, false}, {L"x!PHP!", 4, true},
        {L"!php!", 1, false}, {L"!PHP!", 3, false},  {L"{{a}}", 1, false},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(hasServerCodeMarkerWcs(engine, c.text, c.mode), c.answer) << narrow(c.text) << " " << c.mode;
    }
    // Kinds that are off are not markers; SSI always is.
    option(kFlagValidator, 0x4000, false);
    EXPECT_FALSE(hasServerCodeMarkerWcs(engine, L"!PHP!", 8));
    EXPECT_TRUE(hasServerCodeMarkerWcs(engine, L"!SSI!", 8));
    // Template expressions count under the template option, in mode 1 only.
    option(kFlagValidator3, 0x100, true);
    EXPECT_TRUE(hasServerCodeMarkerWcs(engine, L"a {{b}} c", 1));
    // Both braces are there but in the wrong order; an expression counts only if "{{" comes before
    // "}}".
    EXPECT_FALSE(hasServerCodeMarkerWcs(engine, L"a }} {{ c", 1));
    EXPECT_FALSE(hasServerCodeMarkerWcs(engine, L"{{b}}", 2));

    StrStore text(L"a!PHP!b!SSI!c!ASP!");
    // PHP was switched off above and has to be on again for !PHP! to count as a marker that can be
    // removed.
    option(kFlagValidator, 0x4000, true);
    removeServerCodeMarkers(engine, text);
    EXPECT_STREQ(text.getString(), L"abc");
}

TEST_F(EngineOptionTests, CurrentTagKeywords)
{
    // The tag is built by hand in place of a parse. Entry 0 holds the tag's name and the
    // attributes start at entry 1, an offset that the index and count checks below rely on.
    TagClass &tag = *engine.getCurrentTag();
    TagDis &dis = tag.tagDis;
    dis.setEngine(&engine);
    StrStoreEx name(L"img");
    dis.getOrCreateAtt(0)->setName(name);
    TagDisAtt *alt = dis.getOrCreateAtt(1);
    alt->setName(StrStoreEx(L"alt"));
    StrStoreEx value(L" a&amp;b ");
    alt->setValue(value);
    // No parser has run, so the sign that an equals sign and a value were there must be set along
    // with the value; tkCurrentAttHasEqual is checked against it.
    alt->hasValue = 1;
    alt->quoteKind = TagDisAtt::quoteDouble;
    dis.getOrCreateAtt(2)->setName(StrStoreEx(L"src"));
    dis.count = 3;
    tag.marks = TagClass::markImplied | TagClass::markHasLang;

    VarStore out;
    ASSERT_TRUE(answerKeyword(&engine, tkCurrentTagName, 0, out));
    EXPECT_STREQ(out.getText(), L"img");
    EXPECT_EQ(keyword(tkCurrentTagFlags), TagClass::markImplied | TagClass::markHasLang);
    // Three entries less the one for the tag's name.
    EXPECT_EQ(keyword(tkNumAttributes), 2);
    EXPECT_EQ(keyword(tkIsTagExplicit), 0);
    EXPECT_EQ(keyword(tkCurrentTagCategory), -1);  // no definition

    // No current attribute outside an attribute program.
    answerKeyword(&engine, tkCurrentAttValue, 32, out);
    EXPECT_TRUE(out.isUndefined());
    EXPECT_EQ(keyword(tkCurrentAttHasEqual, 32), 0);

    // Makes alt the current attribute; the same keywords that just gave undefined and 0 now have
    // something to read.
    engine.tagCursor().entryIndex = 1;
    EXPECT_EQ(keyword(tkCurrentAttIndex), 1);
    answerKeyword(&engine, tkCurrentAttName, 32, out);
    EXPECT_STREQ(out.getText(), L"alt");
    answerKeyword(&engine, tkCurrentAttValue, 32, out);
    EXPECT_STREQ(out.getText(), L" a&b ");  // resolved
    answerKeyword(&engine, tkCurrentAttValue2, 32, out);
    EXPECT_STREQ(out.getText(), L"a&b");  // and trimmed
    EXPECT_EQ(keyword(tkCurrentAttHasEqual, 32), 1);
    EXPECT_EQ(keyword(tkIsAttributeValueQuoted, 32), 1);
    EXPECT_EQ(keyword(tkIsAttributeValueQuoted, 1024), 1);
    // Type 1 gives 0 although the current attribute is quoted, while 32 and 1024 give 1: the
    // program type is checked before the attribute is looked at.
    EXPECT_EQ(keyword(tkIsAttributeValueQuoted, 1), 0);  // only in attribute programs
    alt->quoteKind = TagDisAtt::quoteNone;
    EXPECT_EQ(keyword(tkIsAttributeValueQuoted, 32), 0);

    // The element node: the open element, or under type 16 its last child.
    openElement(L"div");
    openElement(L"p");
    answerKeyword(&engine, tkCurrentElementNode, 1, out);
    ASSERT_TRUE(out.isNodePtr());
    EXPECT_STREQ(out.getNodePtr()->getTagName()->getString(), L"p");
    answerKeyword(&engine, tkCurrentElementNode, 16, out);
    EXPECT_EQ(out.getNodePtr(), nullptr);  // p has no children
    // The cursor goes back to "no current attribute".
    engine.tagCursor().entryIndex = -1;
}

TEST_F(EngineOptionTests, WithoutAnEngineKeywordsGiveTheirNoEngineAnswers)
{
    VarStore out;
    struct Case {
        int32_t kind;
        // Most of these fall back to 0. The attribute count and the source flags use -1, which
        // can't be taken for a real count of none, and the htmx keyword keeps its fixed 1.
        int64_t answer;
    } integers[] = {
        {tkIsAccEnabled, 0},       {tkDocTypeFlags, 0},           {tkIsAccEnabledMessageFlag, 0},
        {tkCurrentAttIndex, 0},    {tkNumAttributes, -1},         {tkDocSourceFlags, -1},
        {tkIsTagExplicit, 0},      {tkCurrentTagFlags, 0},        {tkQORJOBSUBTYPE, 0},
        {tkIsHtmxEnabled, 1},      {tkIsValidationAborted, 0},    {tkHasHTTPHeaders, 0},
        {tkCurrentAttHasEqual, 0}, {tkIsAttributeValueQuoted, 0},
    };
    for (const Case &c : integers) {
        // Called directly because keyword() would put the fixture's engine in place of the null
        // pointer.
        ASSERT_TRUE(answerKeyword(nullptr, c.kind, 32, out)) << c.kind;
        EXPECT_TRUE(out.isInt()) << c.kind;
        EXPECT_EQ(out.getInt(), c.answer) << c.kind;
    }
    for (int32_t kind : {tkCurrentTagName, tkCurrentAttName, tkCurrentAttValue, tkCurrentAttValue2,
                         tkCurrentElementNode, tkQORJOBSUBTYPESTRING}) {
        // The variable starts with a 5 in it, so an answer that merely left it alone would not
        // pass for undefined.
        out.setInt(int64_t{5});
        ASSERT_TRUE(answerKeyword(nullptr, kind, 0, out)) << kind;
        EXPECT_TRUE(out.isUndefined()) << kind;
    }
    // The return value tells whether the kind belongs to this family at all, which is a different
    // matter from an undefined answer: the keywords above return true with nothing to give.
    EXPECT_FALSE(answerKeyword(nullptr, tkMessage, 0, out));
    EXPECT_FALSE(isEngineKeyword(tkRunProgram));
    EXPECT_TRUE(isEngineKeyword(tkIsXMLTypeDoc));
}

TEST_F(EngineOptionTests, JobValuesAndLinkCheckTagList)
{
    VarStore out;
    EXPECT_EQ(keyword(tkIsLinkCheckProgramTagsNotDefined), 1);
    // The keyword asks whether the list exists, not whether it has entries: an empty one is enough
    // to turn the answer to 0.
    engine.run().linkCheckTagNames = std::make_unique<PointerArrayManagerT<StrStore>>(true);
    EXPECT_EQ(keyword(tkIsLinkCheckProgramTagsNotDefined), 0);
    engine.run().hasResponseHeaders = 1;
    EXPECT_EQ(keyword(tkHasHTTPHeaders), 1);
    // The test's job has no handle: the interface answers its error value.
    EXPECT_EQ(keyword(tkDocSourceFlags), -1);
}

TEST_F(EngineOptionTests, EveryKeywordIsOneRowOfTheEngineFamily)
{
    registerKeywordFamily();
    const BuiltinFamily *family = nullptr;
    for (const BuiltinFamily &f : builtinFamilies())
        if (std::wcscmp(f.name, L"engine keywords") == 0)
            family = &f;
    ASSERT_NE(family, nullptr);
    const BuiltinEntry *previous = nullptr;
    for (const BuiltinEntry &row : family->entries) {
        EXPECT_TRUE(isEngineKeyword(row.kind)) << narrow(row.name);
        // Compares addresses, so the look-up must lead back to this very row. Two rows with the
        // same kind would fail, since the look-up can return only one of them.
        EXPECT_EQ(findBuiltin(row.kind), &row) << narrow(row.name);
        if (previous != nullptr) {
            // Names must rise strictly in wcscmp order, which also rules out the same name twice.
            // A new keyword has to be put in at its sorted place.
            EXPECT_LT(std::wcscmp(previous->name, row.name), 0) << narrow(row.name);
        }
        previous = &row;
    }
    // Every spelling of a keyword (twins included) reaches a row.
    size_t count = 0;
    const TokenSpelling *spellings = tokenSpellings(count);
    // A set, because twin spellings share one kind and must count once.
    std::set<int32_t> kinds;
    for (size_t i = 0; i < count; i++) {
        if (!isEngineKeyword(spellings[i].kind))
            continue;
        EXPECT_NE(findBuiltin(spellings[i].kind), nullptr) << narrow(spellings[i].text);
        kinds.insert(spellings[i].kind);
    }
    // Closes the circle: a row whose kind no spelling uses would make the table larger than the
    // set of kinds found.
    EXPECT_EQ(kinds.size(), family->entries.size());
}

}  // namespace
