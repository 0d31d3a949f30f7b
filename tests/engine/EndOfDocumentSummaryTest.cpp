/*
 * Prepares an engine state by hand, runs endOfDocumentSummary on it and checks which closing
 * messages reach the store and how they are worded. The inputs are stored findings, counters,
 * options, rule variables and flags, and the messages are looked up afterwards by id or code. The
 * summary works once per run, so a test that calls it again for a fresh result first resets the
 * store and clears engine.run().flags. Other state, such as options and recorded elements, carries
 * over between the two calls. The last test writes the report instead and searches its lines.
 */
#include <gtest/gtest.h>

#include "engine/DocumentSummary.h"
#include "engine/EngineEvents.h"
#include "rules/interp/InterpreterMessages.h"
#include "tests/engine/EngineMessagesFixture.h"

namespace {

// Puts findings and counters directly where the summary reads them, so that no document has to be
// parsed for a test.
class Summary : public EngineMessages {
protected:
    // Adds a message of the type as a checker would before the summary.
    void addFinding(int32_t kind, const wchar_t *text)
    {
        addMessage(*engine.getInterpreter(), 0x1, -1, kind, 0, StrStore(text), nullptr);
    }
    void setCounter(uint64_t index, int32_t value) { result.counters.setAt(index, value, 0); }
    // Returns the text of the one message with this id. EXPECT_EQ records a wrong count but lets
    // the test go on, so the empty case needs its own branch before found[0] is read.
    std::string only(int32_t id)
    {
        std::vector<MessageClass *> found = withId(id);
        EXPECT_EQ(found.size(), 1u) << id;
        return found.empty() ? "" : text(found[0]);
    }
};

TEST_F(Summary, CongratulationsCountTheWarnings)
{
    endOfDocumentSummary(engine, 0x3);
    ASSERT_EQ(withId(2007111220).size(), 1u);
    const MessageClass *m = withId(2007111220)[0];
    EXPECT_EQ(text(m), "[Info] Congratulations! No errors or warnings were found.");
    EXPECT_TRUE(m->isComment());
    EXPECT_EQ(m->getFlags(), 0x4001u);
    EXPECT_FALSE(m->hasLocation());

    // Once per run: a second call adds nothing.
    const uint64_t before = store().count();
    // The run flags are left as the first call set them, which is what makes this call do nothing.
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(store().count(), before);
}

// One warning must read "there is 1 warning" and two "there are 2 warnings", while a single error
// suppresses the congratulation altogether.
TEST_F(Summary, CongratulationsWithWarningsOrNoneWithErrors)
{
    struct Case {
        int warnings, errors;
        const char *text;
    };
    for (const Case &c :
         {Case{1, 0, "[Info] Congratulations! No errors were found (but there is 1 warning)."},
          Case{2, 0, "[Info] Congratulations! No errors were found (but there are 2 warnings)."}, Case{0, 1, ""}}) {
        store().reset();
        // Without this the once-per-run rule would carry over from the previous case and the
        // summary would add nothing.
        engine.run().flags = 0;
        // The two warnings have different texts, so the expected count of 2 does not depend on how
        // identical messages are treated.
        for (int i = 0; i < c.warnings; i++)
            addFinding(InterpreterW::msgWarning, i == 0 ? L"first" : L"second");
        for (int i = 0; i < c.errors; i++)
            addFinding(InterpreterW::msgError, L"broken");
        endOfDocumentSummary(engine, 0x3);
        std::vector<MessageClass *> found = withId(2017111800);
        // An empty text marks the case without congratulation. Both ids are checked because the
        // wording with warnings and the wording without them are separate messages.
        if (*c.text == 0) {
            EXPECT_TRUE(found.empty());
            EXPECT_TRUE(withId(2007111220).empty());
        } else {
            ASSERT_EQ(found.size(), 1u) << c.warnings;
            EXPECT_EQ(text(found[0]), c.text);
        }
    }
}

TEST_F(Summary, PartialDocumentsAndOptionsShapeTheEnd)
{
    // This bit puts [PARTIAL] in front of the message text, ahead of the [Info] label.
    job.settings.formatFlags |= 0x200;
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2007111220), "[PARTIAL] [Info] Congratulations! No errors or warnings were found.");

    store().reset();
    engine.run().flags = 0;
    // The store holds no errors here either, so it is the 0x4 argument, in place of 0x3, that
    // keeps the congratulation away.
    endOfDocumentSummary(engine, 0x4);
    EXPECT_TRUE(withId(2007111220).empty());
}

TEST_F(Summary, LimitsEndTheCheckWithTheirErrorAndAPartialTree)
{
    store().errorLimitReached = 1;
    store().warningLimitReached = 1;
    // With the argument 0x2 the notice takes its line from this current place, hence the 7
    // expected below.
    engine.places().current = LocStore(7, 3);
    endOfDocumentSummary(engine, 0x2);
    ASSERT_EQ(withCode(50).size(), 1u);
    EXPECT_EQ(text(withCode(50)[0]), "Terminating validation due to too many errors.");
    EXPECT_EQ(withCode(50)[0]->getLineNum(), 7);
    ASSERT_EQ(withCode(90).size(), 1u);
    EXPECT_EQ(text(withCode(90)[0]), "Terminating validation due to too many warnings.");
    // Stopping early also leaves marks outside the store, one bit in the run and one in the
    // result.
    EXPECT_NE(engine.run().summaryFlags & 0x20, 0u);
    EXPECT_NE(result.flags & 0x8, 0);
    // The notices are counted apart: the page has no error, and a page stopped early is not
    // congratulated.
    EXPECT_EQ(store().counts.errors, 0u);
    EXPECT_EQ(store().limitNotices, 2u);
    EXPECT_EQ(store().firstErrorLine, 0);
    EXPECT_TRUE(withId(2007111220).empty());

    store().reset();
    store().errorLimitReached = 1;
    engine.run().flags = 0;
    // With 0x1 the notice has no location, even though this test does not clear the current place
    // set earlier.
    endOfDocumentSummary(engine, 0x1);
    ASSERT_EQ(withCode(50).size(), 1u);
    EXPECT_FALSE(withCode(50)[0]->hasLocation());
}

TEST_F(Summary, CustomElementsAreListedWithTheirUses)
{
    option(ValidatorFlag2::customElements, true);
    StrStoreEx name(L"my-widget");
    // The same name is added three times. The summary counts distinct names in its sentence and
    // uses in the brackets, giving "1 unknown custom element" and "(3x)".
    for (int i = 0; i < 3; i++)
        result.structure->addCustomElement(&name);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2018050800), "Found 1 unknown custom element in this document: my-widget (3x).");

    store().reset();
    engine.run().flags = 0;
    StrStoreEx other(L"x-b");
    // Resetting the store does not empty result.structure, so my-widget keeps its three uses and
    // x-b joins it as a second name with one use.
    result.structure->addCustomElement(&other);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2018050800), "Found 2 unknown custom elements in this document: my-widget (3x), x-b (1x).");
}

TEST_F(Summary, SkipLinksAreCountedOrMissed)
{
    wcagOn(true);
    openElement(L"html");
    openElement(L"head");
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2018083101), "No \"skip to\" links were detected in this document. [A, 2.4.1]. Visit "
                                "https://www.w3.org/TR/UNDERSTANDING-WCAG20/navigation-mechanisms-skip.html for more "
                                "information.");

    store().reset();
    engine.run().flags = 0;
    // The count is read from this rule variable. Left unset in the first half, it gives the "No"
    // message; set to 2, it gives "Detected 2" and the other message must be absent.
    ruleVariables(engine).setVariableInt(L"accwcag20_241_skiptolink_count", 2);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2018083103), "Detected 2 \"skip to\" links. [A, 2.4.1]. Visit "
                                "https://www.w3.org/TR/UNDERSTANDING-WCAG20/navigation-mechanisms-skip.html for more "
                                "information.");
    EXPECT_TRUE(withId(2018083101).empty());
}

TEST_F(Summary, PartialDocumentsAreNotMissingSkipLinks)
{
    wcagOn(true);
    openElement(L"html");
    openElement(L"head");
    // The setup otherwise equals the one that reported missing skip links, so this bit alone
    // accounts for the silence: a fragment may simply not contain the links.
    job.settings.formatFlags |= 0x200;
    endOfDocumentSummary(engine, 0x3);
    EXPECT_TRUE(withId(2018083101).empty());
}

TEST_F(Summary, ConditionalCommentsAndUnendedOnes)
{
    // Slot 1 supplies the number of detected comments, and a nonzero slot 0 brings the message
    // about an unended one.
    engine.findings().conditionalCommentCounts[1] = 2;
    engine.findings().conditionalCommentCounts[0] = 1;
    engine.findings().conditionalCommentLoc = std::make_unique<LocStore>(4, 1);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2015082400), "2 IE conditional comments were detected. The use of obsolete IE conditional comments "
                                "is strongly discouraged.");
    EXPECT_EQ(only(2014013103), "There appears to be an unended IE conditional comment. Make sure that the IE "
                                "conditional comment started on line 4 is properly ended (like with <![endif]--> or "
                                "<!--<![endif]-->). Or better yet, completely remove the obsolete IE conditional "
                                "comment.");
    EXPECT_EQ(withId(2014013103)[0]->getLineNum(), 4);

    store().reset();
    engine.run().flags = 0;
    engine.findings().conditionalCommentCounts[0] = 0;
    // This document type bit switches to the AMP wording under a different id. Slot 1 still holds
    // 2 from above, so the number stays the same.
    engine.docType().flags |= 0x1000000;
    endOfDocumentSummary(engine, 0x3);
    // rfind with position 0 tests whether the text starts with the given words, so the remainder
    // of the message is left unchecked.
    EXPECT_EQ(only(2016072811)
                  .rfind("2 IE conditional comments were detected. Conditional comments are not allowed "
                         "in AMP documents.",
                         0),
              0u);
}

TEST_F(Summary, CountedNotesOfAttributesAndCssHacks)
{
    // The single entry in this set yields both the "1 attribute" and the quoted name in the
    // message.
    result.addToSet(StrStore(L"xml:lang"));
    // Slot 10 feeds the note on property names and slot 16 the one on property values. The values
    // 2 and 1 also exercise the plural "names" and the singular "value".
    setCounter(10, 2);
    setCounter(16, 1);
    endOfDocumentSummary(engine, 0x3);
    std::vector<MessageClass *> colons = withId(2007100100);
    ASSERT_EQ(colons.size(), 1u);
    EXPECT_NE(text(colons[0]).find("Attribute names with colons: 1 attribute was ignored because of a colon in the "
                                   "name and because the Validator Engine Option to ignore attributes with colons was "
                                   "enabled. Ignored attribute(s): \"xml:lang\"."),
              std::string::npos)
        << text(colons[0]);
    EXPECT_EQ(only(2010060800)
                  .rfind("\"IE hacks\" for CSS property names (like names beginning with '_', '*', or "
                         "'#') detected in 2 CSS property names. Due to",
                         0),
              0u);
    EXPECT_EQ(only(2014011501)
                  .rfind("\"IE hacks\" for CSS property values (like values ending with \"\\9\", \"\\0\", "
                         "or \"!important!\") detected in 1 CSS property value. Due to",
                         0),
              0u);
}

TEST_F(Summary, SectionWithoutAaAndLegacyNotes)
{
    option(ValidatorFlag2::section508, true);
    option(OutputFlag::featureNotes, true);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_EQ(only(2017121800), "Section 508 checking is on but WCAG 2.0 AA checking is off. Section 508 compliant "
                                "sites should also be WCAG 2.0 AA compliant (per the 2017 update).");
    EXPECT_EQ(withId(2023072002).size(), 1u);

    // With WCAG 2 AA on, the Section 508 note has nothing to say.
    store().reset();
    engine.run().flags = 0;
    wcagOn(true);
    // The Section 508 option is still on from the first half, so its note disappears because of
    // the WCAG settings and not because its own condition went away.
    option(ValidatorFlag3::wcag2LevelAA, true);
    endOfDocumentSummary(engine, 0x3);
    EXPECT_TRUE(withId(2017121800).empty());
}

}  // namespace

namespace {

// The statistics of the report count what the summary and the scanner left behind.
class ReportStatistics : public EngineMessages {};

// The amounts taken away exceed what was counted, 5 tags against a single opened p and 3 lines
// against none. The report has to print 0 in both places, not a negative or a huge wrapped number.
TEST_F(ReportStatistics, CountsNeverWrapBelowZero)
{
    job.settings.jobFlags = 0x18;
    openElement(L"p");
    result.counters.setAt(6, 5, 0);  // more tags set aside than were started
    result.counters.setAt(2, 3, 0);  // more lines ignored than were reached
    engine.writeReport();
    std::string report;
    // Joining the lines with newlines lets the searches below begin with one, which ties a label
    // and its indentation to the start of a line.
    for (int64_t i = 0; i < result.outputText.getLineCount(); i++)
        report += narrow(result.outputText.getLine(i)->getString()) + "\n";
    // The newline after the 0 makes it the whole value, so a longer number beginning with 0 would
    // not match.
    EXPECT_NE(report.find("\n        Number of start tags: 0\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\n     Number of lines checked: 0 in "), std::string::npos) << report;
}

}  // namespace
