// Passes that only collect links: text lists of links, URLs in plain text and the link-check
// pass that hands each tag to the configuration's link-check program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "engine/LinksTable.h"
#include "engine/MessageNumbers.h"
#include "engine/ValEngine.h"
#include "rules/lang/VarStore.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// Each test writes a small file, runs it as a job of a given type and looks at two outcomes: the
// rows of the links table in the result's engine, and the messages found by their id or code.
class LinkPasses : public HtmlRunFixture {
protected:
    ResultClass *runFile(int32_t type, const std::string &name, const std::string &bytes)
    {
        // The job runs with the normal settings; a test that has to change them makes its job
        // itself. A negative result is recorded as a failure and returned as null, so callers
        // check the pointer before they use it.
        const int64_t job = newJob(type, writeFile(name, bytes), kNormalJob, kNormalFormat);
        const int64_t result = run(job);
        EXPECT_GE(result, 0);
        return result >= 0 ? resultOf(result) : nullptr;
    }
    static std::vector<std::string> links(ResultClass *result, LinksTable::Column which = LinksTable::links)
    {
        std::vector<std::string> list;
        // Reads the table from the engine that the result holds, so the result must still exist.
        // Any column can be asked for, and a null one gives an empty list.
        const VarStore *column = result->engine->rules().linksTable.variable(which);
        for (uint64_t i = 0; column != nullptr && i < column->arraySize(); i++)
            list.push_back(narrow(column->getArrayElement(i)->getString().getString()));
        return list;
    }
};

TEST_F(LinkPasses, TextListsOfLinksAreCountedAndMailAddressesPrefixed)
{
    // The file carries no marker line: its lines alone make the pass treat it as a list. The
    // scheme in capitals is accepted and the URL is kept as written.
    ResultClass *result = runFile(6, "links.txt", "http://a.example/\nmailto:x@y.example\nHTTPS://b.example/\n");
    ASSERT_NE(result, nullptr);
    std::vector<Seen> summary = withId(result, 2008010700);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].text, "This document appears to be a text list of links to check. 3 links added; 0 lines not "
                               "added.");
    EXPECT_EQ(summary[0].type, MessageClass::typeComment);
    EXPECT_EQ(links(result),
              (std::vector<std::string>{"http://a.example/", "mailto:x@y.example", "HTTPS://b.example/"}));
    // The pass ends with its comment: no summary of its own.
    EXPECT_TRUE(withId(result, 2007111220).empty());

    // Four lines: the URL and the mail address are added, the plain words and the blank line are
    // not. The clause on "mailto:" appears only when a line was prefixed, so the first summary
    // lacks it.
    result = runFile(15, "list.txt", "http://a.example/\nuser@example.com\nplain words\n\n");
    ASSERT_NE(result, nullptr);
    summary = withId(result, 2008010700);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].text, "This document appears to be a text list of links to check. 2 links added; 2 lines not "
                               "added; 1 line prepended with \"mailto:\".");
    EXPECT_EQ(links(result), (std::vector<std::string>{"http://a.example/", "mailto:user@example.com"}));

    // After this first line even "word" is taken as a link, unlike "plain words" above. The marker
    // line itself counts neither as added nor as not added.
    result = runFile(15, "marked.txt", "ZEQJOBTYPELINKCHECKTEXTLIST\nword\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(links(result), (std::vector<std::string>{"word"}));
    EXPECT_EQ(withId(result, 2008010700)[0].text,
              "This document appears to be a text list of links to check. 1 link added; 0 lines not added.");
}

TEST_F(LinkPasses, UrlsInTextAreFoundOneAfterAnother)
{
    // The job type is 6, as for links.txt above, yet this file gets the message on detectable
    // links instead of the one on a text list.
    ResultClass *result =
        runFile(6, "notes.txt",
                "QORJOBTYPELINKCHECKTEXTRANDOM\n"
                "See https://a.example/x. And (http://b.example/y) or http://c.example/z, then http:// alone.\n"
                "no links here\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(links(result),
              (std::vector<std::string>{"https://a.example/x", "http://b.example/y", "http://c.example/z"}));
    const std::vector<Seen> summary = withId(result, 2013081201);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(summary[0].text, "Checking detectable links in this document. 3 links detected.");
}

TEST_F(LinkPasses, TheLinkCheckPassHandsTagsToTheLinkCheckProgram)
{
    // A program that fails reports error 317 once for every tag it ran for.
    config()->getCfgStore()->setGlobalProgram(6, L"noSuchFunction();");
    // The program has to be set before the run. The two failures expected match the start tags <a>
    // and <p>; the end tag, the comment and the PHP block add none.
    ResultClass *result = runFile(8, "page.html", "<a href=x>\n<p>t</p>\n<!-- c -->\n<?php x ?>\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(withCode(result, EngineError::linkCheckProgramFailed).size(), 2u);
}

TEST_F(LinkPasses, StyleAttributesGiveTheirUrlLinksWithInsecureNotes)
{
    // Bare and quoted URLs, "URL(" in capitals; a keyword that only begins with url, url without
    // "(" and url() with nothing in it give none; an unterminated string ends the attribute's
    // links, keeping those before it.
    const std::string page = "<p STYLE=\"background: url(a.png), URL( 'b.png' ); x: urlx(c) url d url()\">\n"
                             "<div style=\"background:url(http://h.example/1) url(https://s.example/)\">\n"
                             "<div style='a:url(ftp://f.example/) url(http://h.example/2) url(http://h.example/3) "
                             "url(http://h.example/4) url(http://h.example/5)'>\n"
                             "<span style='a:url(z.png) url(\"open)'><p class=url(q.png)>\n";
    // runFile() can't be used here, as the document flag has to be set after the job is made and
    // before it runs.
    const int64_t job = newJob(8, writeFile("style.html", page), kNormalJob, kNormalFormat);
    jobOf(job)->settings.documentFlags |= 0x100;  // presumed served with HTTPS
    const int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    ResultClass *result = resultOf(handle);
    // Ten links in page order: two from the <p>, two and five from the <div> tags, and z.png from
    // the <span>. The url(q.png) in a class attribute is not read.
    EXPECT_EQ(links(result), (std::vector<std::string>{"a.png", "b.png", "http://h.example/1", "https://s.example/",
                                                       "ftp://f.example/", "http://h.example/2", "http://h.example/3",
                                                       "http://h.example/4", "http://h.example/5", "z.png"}));
    for (const std::string &type : links(result, LinksTable::types))
        EXPECT_EQ(type, "CSS url()");
    // Six of the links are insecure, as ftp counts along with http, but the notes stop at five:
    // /1, the ftp link, /2, /3 and /4. So the fifth note names /4 and says it is the last, while
    // /5 is listed as a link without a note.
    const std::vector<Seen> notes = withId(result, 2014091000);
    ASSERT_EQ(notes.size(), 5u);
    // 37 characters reach just past the closing quote, so the whole URL is compared and the rest
    // of the wording is left open.
    EXPECT_EQ(notes[0].text.substr(0, 37), "The content link \"http://h.example/1\"");
    EXPECT_EQ(notes[0].line, 2);
    EXPECT_NE(notes[4].text.find("http://h.example/4\""), std::string::npos);
    EXPECT_NE(notes[4].text.find("This is the last time this message will be displayed."), std::string::npos);
}

}  // namespace
