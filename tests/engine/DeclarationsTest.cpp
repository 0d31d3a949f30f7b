// Comments and declarations: their counts, the special comments that steer the checker, IE
// conditional comments, CLF markers, processing instructions, PHP and server code in tags.
#include <gtest/gtest.h>

#include "api/StringValues.h"
#include "engine/EngineEvents.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/ServerCode.h"
#include "engine/html/HtmlRun.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// Tests hand html() a small document and read the outcome from the result: messages picked by id,
// code or text, the run's counters, and the findings kept by the engine. Options set on the way
// stay in force for later html() calls in the same test, so a test switches one off before it
// checks the quiet case.
class Declarations : public HtmlRunFixture {
protected:
    void SetUp() override
    {
        HtmlRunFixture::SetUp();
        // Documents with an XML declaration stay with this engine.
        config()->getCfgStore()->setStringValue(15, L"<?xml");
    }
    // Reads a variable the rule programs can see, after the run has ended. A name that was never
    // set gives -99, so that it cannot be taken for a real 0, 1 or 2.
    static int64_t integer(ResultClass *result, const wchar_t *name)
    {
        SymbolValueEntry *entry = ruleVariables(*result->engine).find(name);
        return entry != nullptr ? entry->value.getInt() : -99;
    }
};

TEST_F(Declarations, IgnoredocumentLeavesOnlyItsMessage)
{
    for (const char *comment : {"<!--qorignoredoc-->", "<!--zeqignoredoc-->"}) {
        ResultClass *result = html(std::string("< >\n<p x\n") + comment + "\n< >\n<b>\n");
        std::vector<Seen> all = seen(result);
        ASSERT_EQ(all.size(), 1u) << comment;
        EXPECT_EQ(all[0].id, 2017071200);
        EXPECT_EQ(all[0].type, MessageClass::typeMessage);
        EXPECT_EQ(all[0].text, "Ignoring document because <!--qorignoredoc--> comment (or equivalent) found.");
        EXPECT_EQ(all[0].line, 3);
    }
}

TEST_F(Declarations, IgnoreSpellingCommentsMustBalance)
{
    ResultClass *result =
        html("<!--qorignorespelling--><p>x</p><!--/qorignorespelling-->\n<!--/zeqignorespelling-->\n");
    std::vector<Seen> found = withId(result, 2016062300);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].text, "No matching <!--qorignorespelling--> start comment was found for this "
                             "<!--/qorignorespelling--> end comment.");
    EXPECT_EQ(counter(result, 4), 3);  // still comments
    // The comment listing words to ignore opens nothing, so it needs no end comment.
    EXPECT_TRUE(withId(html("<!--qorignorewords a b--><p>x</p>\n"), 2016062300).empty());
}

TEST_F(Declarations, ConditionalComments)
{
    // Before any conditional comment a lone endif is nothing; after one it is a stray end.
    EXPECT_TRUE(withId(html("<!--<![endif]-->\n"), 2014020300).empty());
    ResultClass *result = html("<!--[if IE]><p>x</p><![endif]-->\n<!--<![endif]-->\n");
    std::vector<Seen> stray = withId(result, 2014020300);
    ASSERT_EQ(stray.size(), 1u);
    EXPECT_EQ(stray[0].line, 2);
    // The place is that of the inner "<![endif]", not of the comment around it: four characters of
    // "<!--" come first, which makes it column 5.
    EXPECT_EQ(stray[0].column, 5);
    EXPECT_EQ(withText(result, "1 IE conditional comment was detected.").size(), 1u);
    // Entry 1 counts the openings seen and entry 0 those still open. Here the one opening was
    // closed, so they are 1 and 0. In the next document two openings meet a single endif, which
    // leaves 2 and 1.
    EXPECT_EQ(result->engine->findings().conditionalCommentCounts[1], 1);
    EXPECT_EQ(result->engine->findings().conditionalCommentCounts[0], 0);

    // Nested openings in one comment; the outermost open one is kept for the summary.
    result = html("<!--[if IE]><![if !IE]><![endif]-->\n");
    EXPECT_EQ(result->engine->findings().conditionalCommentCounts[1], 2);
    EXPECT_EQ(result->engine->findings().conditionalCommentCounts[0], 1);
    ASSERT_NE(result->engine->findings().conditionalCommentLoc, nullptr);
    EXPECT_EQ(result->engine->findings().conditionalCommentLoc->getLine(), 1);
    EXPECT_EQ(withId(result, 2014013103).size(), 1u);  // left open

    // A hundred thousand openings in one comment stay linear.
    std::string many = "<!--[if IE]>";
    for (int i = 0; i < 100000; i++)
        many += "<![if x]>";
    result = html(many + "-->\n");
    // The 100000 openings from the loop plus the "[if IE]" that starts the comment.
    EXPECT_EQ(result->engine->findings().conditionalCommentCounts[1], 100001);
}

TEST_F(Declarations, ConditionalCommentsInAmpDocuments)
{
    ResultClass *result = html("<!--[if IE]>x<![endif]-->\n", 0x1000000 | 0x40000 | 0x100);
    std::vector<Seen> found = withId(result, 2016072812);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Conditional comments are not allowed in AMP documents.");
}

TEST_F(Declarations, ClfMarkers)
{
    option(ValidatorFlag2::clfChecking, true);
    // Two page type markers, one language marker and one with an unknown name. The first page type
    // gives a plain message, the second an error with another id, because a page can have one type
    // only.
    ResultClass *result = html("<!--ZEQCLF20_CONTENTPAGE-->\n<!--ZEQCLF20_WELCOMEPAGE-->\n<!--ZEQCLF_FRENCHLANG-->\n"
                               "<!--ZEQCLF_other-->\n");
    std::vector<Seen> page = withId(result, 2009081000);
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0].text, "A special comment was found to indicate that this is a content page. [Part 3, R2]");
    EXPECT_EQ(page[0].type, MessageClass::typeMessage);
    std::vector<Seen> second = withId(result, 2009081002);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].type, MessageClass::typeError);
    EXPECT_EQ(withId(result, 2009081001).size(), 1u);
    EXPECT_EQ(integer(result, L"clfcontentpage"), 1);
    EXPECT_EQ(integer(result, L"clflangfrench"), 1);
    // Stands at 2 after the two page type markers, so a rule can see from the variable that the
    // type was set more than once.
    EXPECT_EQ(integer(result, L"clfpagetypeset"), 2);
    // A second language marker is an error.
    result = html("<!--ZEQCLF_ENGLISHLANG-->\n<!--ZEQCLF_FRENCHLANG-->\n");
    std::vector<Seen> languages = withId(result, 2009081003);
    ASSERT_EQ(languages.size(), 1u);
    EXPECT_EQ(languages[0].type, MessageClass::typeError);
    EXPECT_EQ(languages[0].line, 2);
    // The first language marker keeps its ordinary message; the error is added for the second one
    // and does not replace it.
    EXPECT_EQ(withId(result, 2009081001).size(), 1u);
    // Off: nothing.
    option(ValidatorFlag2::clfChecking, false);
    EXPECT_TRUE(withId(html("<!--ZEQCLF20_CONTENTPAGE-->\n"), 2009081000).empty());
}

TEST_F(Declarations, FailingDocTypeAndCommentProgramsAreReported)
{
    CfgStore *cfg = config()->getCfgStore();
    // Both programs read a variable that was never defined, so they compile but fail when run.
    // Slot 0 runs for the DOCTYPE and slot 2 for a comment, and each failure is reported under its
    // own code, 431 and 435.
    cfg->setProgramSource(0, L"$a = $nosuch + 1;", 0);
    cfg->setProgramSource(2, L"$b = $nothere + 1;", 2);
    ResultClass *result = html("<!DOCTYPE html>\n<!-- c -->\n<p>x</p>\n");
    std::vector<Seen> docType = withCode(result, 431);
    ASSERT_EQ(docType.size(), 1u);
    EXPECT_EQ(docType[0].line, 1);
    EXPECT_EQ(docType[0].text.rfind("The DOCTYPE tag name program generated an error while executing: 2012051705: "
                                    "undefined variable '$nosuch'",
                                    0),
              0u)
        << docType[0].text;
    std::vector<Seen> comment = withCode(result, 435);
    ASSERT_EQ(comment.size(), 1u);
    EXPECT_NE(comment[0].text.find("undefined variable '$nothere'"), std::string::npos) << comment[0].text;
    // Programs that run cleanly say nothing.
    cfg->setProgramSource(0, L"$a = $doctypestring;", 0);
    cfg->setProgramSource(2, L"$b = $commentstring;", 2);
    result = html("<!DOCTYPE html>\n<!-- c -->\n<p>x</p>\n");
    // Looping with ADD_FAILURE prints the text of each unwanted message, where a check on the
    // count would only give a number.
    for (const Seen &m : withCode(result, 431))
        ADD_FAILURE() << m.text;
    for (const Seen &m : withCode(result, 435))
        ADD_FAILURE() << m.text;
    // The programs were set on the configuration and not on a single run, so they are emptied here
    // to keep them from running for later documents.
    cfg->setProgramSource(0, L"", 0);
    cfg->setProgramSource(2, L"", 2);
}

TEST_F(Declarations, StrictCommentsAndCounters)
{
    option(ValidatorFlag::strictComments, true);
    ResultClass *result = html("<!ELEMENT x>\n<!-- fine -->\n");
    EXPECT_EQ(withCode(result, 87).size(), 1u);
    // The declaration is counted as a comment along with the real one, which makes 2. With the
    // strict option off, the same declaration gives no message.
    EXPECT_EQ(counter(result, 4), 2);
    option(ValidatorFlag::strictComments, false);
    EXPECT_TRUE(withCode(html("<!ELEMENT x>\n"), 87).empty());
}

TEST_F(Declarations, XmlDeclarations)
{
    ResultClass *result = html("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE html>\n<p>x</p>\n");
    EXPECT_TRUE(withCode(result, 316).empty());
    EXPECT_EQ(counter(result, 5), 1);
    EXPECT_EQ(counter(result, 17), 1);
    EXPECT_TRUE(isXmlSyntax(*result->engine));  // an XML declaration makes XML syntax

    // Neither declaration stands at the start. The first is reported as misplaced and the second
    // as one too many, both under code 316, and counter 17 stays 0 where a proper declaration made
    // it 1.
    result = html("<!DOCTYPE html>\n<?xml version=\"1.0\"?>\n<?xml version=\"1.0\"?>\n");
    std::vector<Seen> found = withCode(result, 316);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text.rfind("Found a misplaced XML declaration", 0), 0u);
    EXPECT_EQ(found[1].text.rfind("Found multiple XML declarations", 0), 0u);
    EXPECT_EQ(counter(result, 17), 0);

    // An encoding that differs from the served charset.
    int64_t job = newJob(6, writeFile("x.html", "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<p>x</p>\n"), kNormalJob,
                         kNormalFormat);
    // The header line takes the part of the web server's answer for a local file. It has to be set
    // before the job runs, and its charset must differ from the utf-8 in the document for the
    // conflict to arise.
    ZEQSetString(job, kStrAddHeaderLines, L"Content-Type: text/html; charset=ISO-8859-1");
    result = resultOf(run(job));
    found = withId(result, 2011021501);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text.rfind("Encoding conflict: The value of the \"encoding\" attribute specifies a \"utf-8\" "
                                  "encoding which is different than the \"ISO-8859-1\" charset specified in the HTTP "
                                  "header from the web server. Note: The HTTP header typically has precedence.",
                                  0),
              0u);
    // Points at the value itself: "<?xml " takes 6 columns, the version attribute 13, a space 1,
    // "encoding=" 9 and the quote 1, which is 30, so "utf-8" begins at 31.
    EXPECT_EQ(found[0].column, 31);

    // The decoder knows more names than the list of recommended ones.
    result = html("<?xml version=\"1.0\" encoding=\"latin1\"?>\n<p>x</p>\n");
    found = withId(result, 2011021500);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "The value of the \"encoding\" attribute specifies an unrecognized encoding named "
                             "\"latin1\".");
    EXPECT_EQ(found[0].type, MessageClass::typeError);
    EXPECT_EQ(docTypeFlagsOfText(StrStore(L"")), 0x1u);
}

TEST_F(Declarations, ProcessingInstructionsAndPhp)
{
    // The "<?php" and "<?=" forms appear twice each, so that a message given once per document can
    // be told from one given at each use.
    ResultClass *result =
        html("<?xml-stylesheet href=\"a.css\"?>\n<?php echo 1; ?>\n<?php ?>\n<? x ?>\n<?=$a?>\n<?=$b?>\n");
    EXPECT_EQ(counter(result, 13), 1);
    ASSERT_NE(result->engine->places().tokenSlots[3], nullptr);
    EXPECT_EQ(result->engine->places().tokenSlots[3]->getLine(), 1);
    EXPECT_EQ(withId(result, 2008092401).size(), 1u);  // once per document
    EXPECT_EQ(withId(result, 2012070600).size(), 1u);  // "<?" once
    EXPECT_EQ(withId(result, 2012102500).size(), 1u);  // "<?=" once
    EXPECT_NE(result->engine->run().flags & ValEngine::runPhpCodeSeen, 0u);
}

TEST_F(Declarations, ServerCodeInTagsIsCollapsed)
{
    option(ValidatorFlag::serverCode | ValidatorFlag::aspMarkers | ValidatorFlag::phpMarkers, true);
    // Three kinds of server code, one in each attribute value: the general count is 3, while
    // counter 1 takes in only the "<% %>" one. No findings are left, so the quotes and angle
    // brackets inside the code do not upset the parsing of the tag.
    ResultClass *result = html("<p class=\"<% x %>\" title=\"<?php y ?>\" id=\"<!--#echo var=z -->\">t</p>\n");
    EXPECT_EQ(counter(result, 1), 1);  // one <% %> section
    EXPECT_EQ(result->engine->findings().serverCodeCount, 3);
    EXPECT_EQ(withCode(result, 220).size(), 1u);
    EXPECT_EQ(withId(result, 2014013100).size(), 1u);
    EXPECT_TRUE(findings(result).empty());
}

TEST_F(Declarations, CollapsingKeepsThePlacesAroundTheMarkers)
{
    // A row gives the tag text, the options in force, the text expected after collapsing and the
    // number of sections. The first two rows share their text: with 0x100 a marker is left in
    // place of the code, without it the value becomes empty. The rows answering 0 must come back
    // unchanged.
    struct Case {
        const wchar_t *text;
        uint32_t validatorFlags;
        const wchar_t *collapsed;
        int64_t sections;
    } cases[] = {
        {L"a x=\"<% b %>\" y", 0x10 | 0x100, L"a x=\"!ASP!\" y", 1},
        {L"a x=\"<% b %>\" y", 0x10, L"a x=\"\" y", 1},  // not marked: removed
        {L"a x=\"<?php b ?>\" <?xml z?>", 0x4000, L"a x=\"!PHP!\" <?xml z?>", 1},
        {L"a x=\"<? b\"", 0x4000, L"a x=\"<? b\"", 0},  // no end: nothing
        {L"a x=\"#name#\" y=\"#f(1)#\" z=\"#1#\" w=\"##\"", 0x200000, L"a x=\"!CF!\" y=\"!CF!\" z=\"#1#\" w=\"##\"", 2},
        {L"a x=\"#name;#\"", 0x200000, L"a x=\"#name;#\"", 0},
    };
    for (const Case &c : cases) {
        // All of these options are cleared first and then just the row's bits are set, so that no
        // row inherits the options of the one before.
        option(ValidatorFlag::serverCode | ValidatorFlag::aspMarkers | ValidatorFlag::phpMarkers |
                   ValidatorFlag::serverCodeInDocument,
               false);
        option(kFlagValidator, c.validatorFlags, true);
        std::string bytes = "<" + narrow(c.text) + ">\n";
        ResultClass *result = html(bytes);
        ASSERT_NE(result, nullptr);
        StrStoreEx text;
        // The end pointer names the last character, not the one after it. The place starts at
        // column 2 because in the document the "<" stands before this text.
        text.appendRangeWithLoc(c.text, c.text + std::wcslen(c.text) - 1, LocStore(1, 2));
        ValEngine &engine = *result->engine;
        // The run takes ColdFusion expressions for .cfm pages only; here the test decides.
        engine.setRunOption(ValidatorFlag::serverCodeInDocument, (c.validatorFlags & 0x200000) != 0);
        // The document run above has already been through the same text and may have counted its
        // sections, so only a rise from this value says anything about the direct call.
        const int64_t before = engine.findings().serverCodeCount;
        EXPECT_EQ(collapseServerCodeIn(engine, text, true, true), c.sections) << narrow(c.text);
        EXPECT_STREQ(text.getString(), c.collapsed) << narrow(c.text);
        EXPECT_EQ(engine.findings().serverCodeCount > before, c.sections > 0) << narrow(c.text);
        // The characters after a marker keep their places.
        LocStore place;
        text.getLocation(place, static_cast<int64_t>(text.length()) - 1, 0);
        // The last character must keep its column from the source. In the first row the text has
        // 15 characters and starts at column 2, so "y" stays at 16 even though the collapsed text
        // is only 13 long.
        EXPECT_EQ(place.getColumn(), static_cast<int64_t>(std::wcslen(c.text)) + 1) << narrow(c.text);
    }
}

TEST_F(Declarations, AHundredThousandSectionsCollapseInOnePass)
{
    option(ValidatorFlag::phpMarkers, true);
    std::string value;
    for (int i = 0; i < 100000; i++)
        value += "<?x?>";
    ResultClass *result = html("<p title=\"" + value + "\">t</p>\n");
    // The sections follow each other with nothing between them, and the whole run of them adds
    // just 1 to the count.
    EXPECT_EQ(result->engine->findings().serverCodeCount, 1);
    EXPECT_TRUE(findings(result).empty());
}

TEST_F(Declarations, UpperCaseOutsideServerCode)
{
    ResultClass *result = html("<p>x</p>\n");
    ValEngine &engine = *result->engine;
    EXPECT_TRUE(hasUpperCaseOutsideServerCode(engine, StrStore(L"onClick")));
    EXPECT_TRUE(hasUpperCaseOutsideServerCode(engine, StrStore(L"<?php X ?>")));  // no code seen: a plain test
    option(ValidatorFlag::phpMarkers, true);
    // The answer depends on what the engine met in its document, so this one has to contain PHP
    // before upper case inside "<?php ?>" is overlooked.
    result = html("<p title=\"<?php Y ?>\">x</p>\n");
    EXPECT_FALSE(hasUpperCaseOutsideServerCode(*result->engine, StrStore(L"a<?php X ?>b")));
    EXPECT_TRUE(hasUpperCaseOutsideServerCode(*result->engine, StrStore(L"A<?php x ?>")));
    // The search is case-sensitive, so "<?PHP" is not found, while "<?php" is found anywhere in
    // the text.
    EXPECT_FALSE(containsPhpInSource(*result->engine, StrStore(L"<?PHP")));
    EXPECT_TRUE(containsPhpInSource(*result->engine, StrStore(L"x <?php")));
}

TEST_F(Declarations, JavaScriptDocuments)
{
    int64_t job = newJob(14, writeFile("a.js", "var x = 1;\n"), kNormalJob, kNormalFormat);
    ResultClass *result = resultOf(run(job));
    ASSERT_NE(result, nullptr);
    std::vector<Seen> found = withId(result, 2007080901);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "[Info] JavaScript document detected.");
    EXPECT_NE(result->engine->run().flags & 0x200000, 0u);

    // The same kind of document with one more format flag. The partial message takes the place of
    // the ordinary one and is not added to it.
    job = newJob(14, writeFile("b.js", "var x = 1;\n"), kNormalJob, kNormalFormat | 0x200);
    result = resultOf(run(job));
    ASSERT_NE(result, nullptr);
    found = withId(result, 2022081102);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "[Info] [PARTIAL] JavaScript document detected.");
    EXPECT_TRUE(withId(result, 2007080901).empty());
}

}  // namespace

namespace {

// Shared by the observer and the test, because the observer is a plain function that gets no
// object of the test to write to. It must be cleared before a run.
std::vector<std::string> raised;

// Notes an event with the comment text that the rule programs would see at that moment, or the
// name alone if there is no such string. Events other than those for comments and XML instructions
// are dropped, so the expected list need not mention them.
void recordEvent(ValEngine &engine, const wchar_t *name, int64_t, int)
{
    std::string entry = HtmlRunFixture::narrowText(name);
    if (SymbolValueEntry *comment = ruleVariables(engine).find(L"commentstring"))
        if (const StrStore *text = comment->value.getStringIfString())
            entry += "=" + HtmlRunFixture::narrowText(text->getString());
    if (entry.rfind("onComment", 0) == 0 || entry.rfind("onXMLPI", 0) == 0)
        raised.push_back(entry);
}

TEST_F(Declarations, CommentEventsInTheirOrder)
{
    // The handlers are empty: they only have to exist for their events, and the observer does the
    // recording.
    config()->getCfgStore()->setGlobalProgram(
        5, L"function onCommentHTML() {}\nfunction onCommentHTML_QOR() {}\nfunction onCommentHTML_ZEQ() {}\n"
           L"function onXMLPI_HTML() {}");
    raised.clear();
    ValEngine::EventObserver previous = setEventObserver(recordEvent);
    html("<!-- a -->\n<!--QORx-->\n<!--ZEQy-->\n<?xml-stylesheet href=\"a.css\"?>\n");
    // The former observer is put back before the check, so a failed comparison cannot leave this
    // one installed.
    setEventObserver(previous);
    // The special handlers come before the general one: a QOR comment raises two events, and a ZEQ
    // comment three, as it goes through the QOR handler as well. The XML instruction still shows
    // the text of the last comment, because it does not set that variable itself.
    EXPECT_EQ(raised, (std::vector<std::string>{"onCommentHTML=!-- a --", "onCommentHTML_QOR=!--QORx--",
                                                "onCommentHTML=!--QORx--", "onCommentHTML_QOR=!--ZEQy--",
                                                "onCommentHTML_ZEQ=!--ZEQy--", "onCommentHTML=!--ZEQy--",
                                                "onXMLPI_HTML=!--ZEQy--"}));
}

}  // namespace
