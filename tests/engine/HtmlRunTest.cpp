// Whole HTML runs: the token loop and its stop conditions, tags and text in the outline,
// ignored content, the implied tags and the elements left open at the end.
#include <gtest/gtest.h>

#include "tests/engine/HtmlRunFixture.h"

namespace {

// Feeds whole pages to the fixture's html() call and checks the result object it returns: the
// outline of elements, the findings with their places, and the counters. A page's DOCTYPE comes
// either as flags in the second argument or as text on the page's first line, and it decides which
// tags are implied and which findings appear. Settings made with option(), maximumErrors() or
// config() have to come before the html() call they are meant for, and they still hold for later
// calls in the same test. Findings are picked out by engine code, by message id or by a piece of
// their text.
class HtmlRunTest : public HtmlRunFixture {};

constexpr uint32_t kHtml5DocType = 0x100 | 0x40000;  // an HTML DOCTYPE of HTML5
constexpr uint32_t kHtml4DocType = 0x100;            // an HTML DOCTYPE of an older HTML

TEST_F(HtmlRunTest, TagsAndTextBuildTheOutline)
{
    // The script holds both a '<' between two names and a quoted end tag for p. Neither may open
    // or close anything, so the outline has one p, already closed before the script.
    ResultClass *result = html("<html><head><title>x</title></head><body><p>a<br/>b</p>\n<script>if (a<b) "
                               "x='</p>';</script></body></html>\n");
    // The outline shows elements and no text: each "| " is one level of depth, an element with no
    // element inside has its start and end tag on one line, and br has no end tag.
    EXPECT_EQ(outline(result), "<html>\n"
                               "| <head>\n"
                               "| | <title> </title>\n"
                               "| </head>\n"
                               "| <body>\n"
                               "| | <p>\n"
                               "| | | <br />\n"
                               "| | </p>\n"
                               "| | <script> </script>\n"
                               "| </body>\n"
                               "</html>\n");
    EXPECT_TRUE(findings(result).empty());
}

TEST_F(HtmlRunTest, EmptyBlockIsDroppedAndSpaceAfterLessThanIsText)
{
    // Two different faults: nothing at all between the brackets, which is dropped with code 304,
    // and white space after '<', which turns the rest into text with code 416.
    ResultClass *result = html("<>\n< p>x\n");
    ASSERT_EQ(withCode(result, 304).size(), 1u);
    // rfind with position 0 can match only at the start, so a result of 0 means "begins with".
    // Whatever follows this sentence in the message is left unchecked.
    EXPECT_EQ(withCode(result, 304)[0].text.rfind("An empty < > block was found where a tag should probably be.", 0),
              0u);
    ASSERT_EQ(withCode(result, 416).size(), 1u);
    EXPECT_EQ(withCode(result, 416)[0].line, 2);
    EXPECT_EQ(withCode(result, 416)[0].column, 1);
    EXPECT_EQ(outline(result).find("<p>"), std::string::npos) << outline(result);  // "< p>" is text
}

TEST_F(HtmlRunTest, ErrorLimitEndsTheTokenLoop)
{
    maximumErrors(1);
    ResultClass *result = html("<>\n<>\n<>\n<p>\n");
    EXPECT_EQ(withCode(result, 304).size(), 1u);
    EXPECT_EQ(result->messages->errorLimitReached, 1);
    // The second block was rejected, the third never read, and nothing after it.
    EXPECT_EQ(result->messages->rejectedCount(), 1u);
    EXPECT_EQ(outline(result), "");
    // The run ends by saying so, where it stopped.
    std::vector<Seen> stop = withCode(result, 50);
    // The closing message is stored although the limit is already used up; it does not count among
    // the rejected ones, which stay at 1.
    ASSERT_EQ(stop.size(), 1u);
    EXPECT_EQ(stop[0].text, "Terminating validation due to too many errors.");
    EXPECT_EQ(stop[0].line, 2);
}

TEST_F(HtmlRunTest, TextAfterTheHtmlEndTag)
{
    // The b tags cut the tail into three text tokens, "late ", "x" and " text", and each of them
    // is reported, which gives 3.
    ResultClass *result = html("<html><body></body></html>\nlate <b>x</b> text\n");
    EXPECT_EQ(withCode(result, 449).size(), 3u);  // once per text token
    EXPECT_EQ(withCode(result, 449)[0].id, 2004012600);

    // The option stays on for the next run. The loop now ends at the html end tag, so the same
    // tail yields neither findings nor a b element.
    option(ValidatorFlag2::stopAfterHtmlEndTag, true);  // stop after </html>
    result = html("<html><body></body></html>\nlate <b>x</b> text\n");
    EXPECT_TRUE(withCode(result, 449).empty());
    EXPECT_EQ(outline(result).find("<b>"), std::string::npos);
}

TEST_F(HtmlRunTest, TheHtmlEndTagsNameEndsAtHtmlWhiteSpaceAlone)
{
    // Code 449 appears only if the end tag was taken for that of html. Upper case, a tab and a
    // line break after the name must all still match; the tail has no tags, so it is one token and
    // one finding.
    for (const char *tag : {"</html>", "</HTML\t>", "</html\n>"})
        EXPECT_EQ(withCode(html(std::string("<html><body></body>") + tag + "\nlate text\n"), 449).size(), 1u) << tag;
    // An em space and a no-break space are not white space to HTML. They become part of the name,
    // the tag is no longer that of html, and the text after it is not reported as late.
    for (const char *tag : {"</html\u2003>", "</html\u00A0>"})
        EXPECT_TRUE(withCode(html(std::string("<html><body></body>") + tag + "\nlate text\n"), 449).empty()) << tag;
}

TEST_F(HtmlRunTest, IgnoreCommentsMakeARegionOfIgnoredContent)
{
    for (const char *pair : {"zeq", "qor"}) {
        // The ignored part holds an element never closed, a lone quotation mark, a bare '>' and an
        // end tag without its start tag. An empty list of findings shows that none of it was
        // examined.
        std::string doc = "<p>a<!--" + std::string(pair) + "ignore--><b>bad\" > </i><!--/" + pair + "ignore-->c</p>\n";
        ResultClass *result = html(doc);
        EXPECT_TRUE(findings(result).empty()) << pair;
        // Both spellings of the comment pair give the same zeqignore item in the outline, so the
        // name shown does not tell which one the page used.
        EXPECT_EQ(outline(result), "<p>\n| <zeqignore> </zeqignore>\n</p>\n") << pair;
    }
}

TEST_F(HtmlRunTest, RegionNeverClosedIsReportedWithTheLineItStarted)
{
    // The third line has a lone quotation mark and a '>', which must not add to the single finding
    // about the open region.
    ResultClass *result = html("<p>\n<!--zeqignore-->\nx \" >\n");
    std::vector<Seen> found = withCode(result, 91);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Reached the end of the document before finding the end tag for <zeqignore> which "
                             "started in line 2. All text after this tag was ignored.");
    EXPECT_EQ(counter(result, 2), 1);  // lines ignored
}

TEST_F(HtmlRunTest, NestedTemplatesKeepTheRegionOpenToTheMatchingEndTag)
{
    // The first end tag closes the inner template only, so "y" is still ignored. If the region
    // ended there, "y" would be read as text and the second end tag would have nothing to close.
    ResultClass *result = html("<template><template><b>x</b></template>y</template><p>z</p>\n");
    EXPECT_TRUE(findings(result).empty());
    // The template implies html and head; without a DOCTYPE no body is implied for the paragraph.
    EXPECT_EQ(outline(result), "<html> (i)\n| <head> (i)\n| | <template> </template>\n| | <p> </p>\n| </head> (i)\n"
                               "</html> (i)\n");
}

TEST_F(HtmlRunTest, ElementsLeftOpen)
{
    // Three elements are left open, but only div and span must have an end tag, so code 69 comes
    // twice, in document order. The li may omit its end tag and stays unreported until the option
    // below asks for it.
    ResultClass *result = html("<div>\n  <span>x\n  <li>y\n");
    std::vector<Seen> missing = withCode(result, 69);
    ASSERT_EQ(missing.size(), 2u);
    EXPECT_EQ(missing[0].text.rfind("The <div> element must have an end tag (</div>) but the end tag was not found", 0),
              0u);
    EXPECT_EQ(missing[0].line, 1);
    // A finding about an element points at the first letter of its name, one column after the '<'.
    EXPECT_EQ(missing[0].column, 2);
    EXPECT_EQ(missing[1].line, 2);
    EXPECT_TRUE(withCode(result, 312).empty());

    option(ValidatorFlag::optionalEndTagErrors, true);  // optional end tags too
    result = html("<div>\n  <span>x\n  <li>y\n");
    EXPECT_EQ(withCode(result, 312).size(), 1u);
}

TEST_F(HtmlRunTest, OmittedBodyBeforeText)
{
    ResultClass *result = html("<html><head><title>t</title></head>text</html>\n");
    std::vector<Seen> found = withId(result, 2022042476);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text.rfind("Assuming an omitted <body> start tag before this text.", 0), 0u);
    EXPECT_EQ(found[0].type, MessageClass::typeMessage);
    // The html, head and title tags with the title's one letter take 6 + 6 + 7 + 1 + 8 + 7 = 35
    // characters, so the text begins in column 36.
    EXPECT_EQ(found[0].column, 36);
    // The category is read from the stored message. The loop would pass without a check if the id
    // were absent; the size test above rules that out.
    for (uint64_t i = 0; i < result->messages->count(); i++) {
        if (result->messages->at(i)->getMsgId() == 2022042476) {
            EXPECT_EQ(narrow(result->messages->at(i)->getCategoryText()), "Omitted Start Tags");
        }
    }
    // The mark "(i)" stands after a tag that was implied and not written in the page. Here both
    // body tags are, because the text forced the start tag and the html end tag closed the
    // element.
    EXPECT_EQ(outline(result),
              "<html>\n| <head>\n| | <title> </title>\n| </head>\n| <body> (i) </body> (i)\n</html>\n");
    // The path gives child indexes from the root: 0 is html, then 1 is its second child, body,
    // after head.
    EXPECT_TRUE(node(result, {0, 1})->isFlag80());

    // Only blank text: no message, but a text item all the same.
    result = html("<html><head>\n  \n</head></html>\n");
    EXPECT_TRUE(findings(result).empty());
}

TEST_F(HtmlRunTest, TextWhereNoneMayStandUnderAnOlderDoctype)
{
    // The DOCTYPE is passed as flags and adds no text, so "x" is the very first character. Under
    // the older HTML it gets a plain error in place of the message about an assumed body.
    ResultClass *result = html("x<p>y</p>\n", kHtml4DocType);
    std::vector<Seen> found = withId(result, 2017022102);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Text is not valid here.");
    EXPECT_TRUE(withId(result, 2022042476).empty());
}

TEST_F(HtmlRunTest, HtmlDoctypeClosesParagraphBodyAndHtmlAtTheEnd)
{
    // The value 1024 stands for a page without a DOCTYPE. The same unfinished page is run under
    // all three, so any difference in the implied end tags comes from the flags alone.
    for (uint32_t flags : {kHtml5DocType, kHtml4DocType, 1024u}) {
        ResultClass *result = html("<html><body><p>x\n", flags);
        // Without a DOCTYPE nothing is implied.
        const bool implied = flags != 1024u;
        const ZrNodeClass *root = node(result, {0});
        // This must stop the test when it fails, because the next line calls a method through the
        // pointer. The checks on body and p are fatal for the same reason.
        ASSERT_NE(root, nullptr);
        const ZrNodeClass *body = root->findChildElement(L"body");
        ASSERT_NE(body, nullptr) << outline(result);
        const ZrNodeClass *p = body->findChildElement(L"p");
        ASSERT_NE(p, nullptr) << outline(result);
        EXPECT_EQ(root->isFlag100(), implied) << flags;
        EXPECT_EQ(body->isFlag100(), implied) << flags;
        EXPECT_EQ(p->isFlag100(), implied) << flags;
    }
    // An HTML5 document without "body" gets one at its end.
    ResultClass *result = html("<html><head></head>\n", kHtml5DocType);
    EXPECT_NE(outline(result).find("| <body> (i)"), std::string::npos) << outline(result);
    result = html("<html><head></head>\n", kHtml4DocType);
    // The search text leaves out the '>' so that a body start tag in any form would be found.
    EXPECT_EQ(outline(result).find("<body"), std::string::npos);
}

TEST_F(HtmlRunTest, CdataSectionsAreCounted)
{
    // One section stands in ordinary HTML content and one inside svg, where HTML allows CDATA.
    // Counter 7 takes both, and counters 11 and 12 divide them, 1 + 1 = 2.
    ResultClass *result = html("<p><![CDATA[x]]></p><svg><![CDATA[y]]></svg>\n");
    EXPECT_EQ(counter(result, 7), 2);
    EXPECT_EQ(counter(result, 11), 1);
    EXPECT_EQ(counter(result, 12), 1);
}

TEST_F(HtmlRunTest, QuoteRecoveryClosesAStringMissingItsMark)
{
    option(ValidatorFlag2::quoteRecovery, true);
    ResultClass *result = html("<img alt=\"photo width=\"100\">\n<p>x</p>\n");
    std::vector<Seen> found = withCode(result, 463);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text.rfind("Missing quotation mark detected here or near here.", 0), 0u);
    // Column 10 is the opening mark of the alt value: "<img " fills columns 1 to 5 and "alt="
    // columns 6 to 9. The string is blamed where it began, not where its end was guessed.
    EXPECT_EQ(found[0].column, 10);
    EXPECT_TRUE(withCode(result, 56).empty());
    EXPECT_TRUE(withCode(result, 57).empty());
    // The p on the next line is in the outline, so the open string ended in time and did not take
    // the following markup with it.
    EXPECT_NE(outline(result).find("<p> </p>"), std::string::npos);
    // Any HTML blank before the next attribute ends the string.
    for (const char *blank : {"\t", "\f"}) {
        result = html(std::string("<img alt=\"photo") + blank + "width=\"100\">\n");
        ASSERT_EQ(withCode(result, 463).size(), 1u) << static_cast<int>(blank[0]);
        EXPECT_EQ(withCode(result, 463)[0].column, 10);
    }

    // Event handlers are script: no guessing there.
    result = html("<a href=\"x\" onclick=\"f(1) title=\"y\">z</a>\n");
    EXPECT_TRUE(withCode(result, 463).empty());
}

TEST_F(HtmlRunTest, ConfiguredAttributeBeforeAQuotationMarkLacksItsEqualsSign)
{
    ResultClass *result = html("<a title\"x\">y</a>\n");
    std::vector<Seen> found = withCode(result, 2012020700);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Missing equals sign (=) after the \"title\" attribute name.");
    // The place is the quotation mark, where the equals sign was expected: '<', "a", a space and
    // "title" fill columns 1 to 8.
    EXPECT_EQ(found[0].column, 9);
    // One fault gives one message: the specific one replaces code 63.
    EXPECT_TRUE(withCode(result, 63).empty());
}

TEST_F(HtmlRunTest, SelfClosingSyntaxOnElementsThatAreNotVoid)
{
    option(ValidatorFlag::selfClosingSyntax, true);
    option(OutputFlag::moreInfo, false);
    ResultClass *result = html("<html><div/><br/></html>\n", kHtml5DocType);
    std::vector<Seen> found = withId(result, 2012021401);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text, "Self-closing syntax (\"/>\") is valid only for void elements that can't contain "
                             "anything, like <br>, <hr>, <img>, <input>, <link>, <meta>, etc. Instead, use a "
                             "separate </div> end tag.");
    // With empty-element tags allowed the <div/> is closed at once, but still needs its end tag;
    // the <br/> gets the trailing-slash note.
    ASSERT_EQ(withCode(result, 314).size(), 1u);
    // A message can have two numbers, the engine's short code, here 314, and its own id. Picking
    // by one and then checking the other ties them together.
    EXPECT_EQ(withCode(result, 314)[0].id, 2003031705);
    EXPECT_EQ(withCode(result, 314)[0].text, "The <div> tag must have an end tag (like </div>). It must not be "
                                             "self-closing by using a slash at the end of the tag (<div ... /> is "
                                             "incorrect).");
    EXPECT_EQ(withId(result, 2024090900).size(), 1u);
    // The three checked above are all there is, 1 + 1 + 1, so the div gets two notes, the br one,
    // and nothing else in the page is reported.
    EXPECT_EQ(findings(result).size(), 3u);
}

TEST_F(HtmlRunTest, OnlyXmlSyntaxWithoutPolyglotLetsAnyElementCloseItself)
{
    option(ValidatorFlag::selfClosingSyntax, true);
    option(OutputFlag::moreInfo, false);
    const std::string html5 = "<!DOCTYPE html>\n<html><div/><br/></html>\n";
    struct Case {
        const char *what;
        const std::string page;
        int32_t html5Option;  // 0 by the media type, 2 XHTML5, 3 polyglot
        size_t selfClosingNotes;
        size_t endTagNotes;
    } cases[] = {
        {"HTML syntax", html5, 0, 1, 1},
        {"XHTML5 in XML syntax", html5, 2, 0, 0},
        {"polyglot markup", html5, 3, 1, 1},
        {"XHTML 1.0, whose elements not declared empty need their end tag",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
         "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><div/><br/></html>\n",
         0, 0, 1},
    };
    for (const Case &c : cases) {
        // The setting lives in the configuration and outlasts a run, so every row writes its own
        // value before the page is read, and 0 is put back after the loop.
        config()->validator.html5Doctype = c.html5Option;
        ResultClass *result = html(c.page);
        EXPECT_EQ(withText(result, "is valid only for void elements").size(), c.selfClosingNotes) << c.what;
        ASSERT_EQ(withCode(result, 314).size(), c.endTagNotes) << c.what;
        // The rows that expect no note have an empty list, so the first item may be read only
        // here. The name proves that the note is about the div and not the br.
        if (c.endTagNotes != 0) {
            EXPECT_NE(withCode(result, 314)[0].text.find("<div>"), std::string::npos) << c.what;
        }
    }
    config()->validator.html5Doctype = 0;
}

TEST_F(HtmlRunTest, ALessThanBeforeADigitIsTextNotATag)
{
    const std::string html5 = "<!DOCTYPE html>\n";
    const std::string html401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n";
    const std::string xhtml10 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    struct Case {
        const char *what;
        std::string page;
        size_t errors;  // of the '<' before a digit
    } cases[] = {
        {"HTML5 text up to a later '>'", html5 + "<p>where b<10;\nand not b>10</p>\n", 1},
        {"each one in HTML5", html5 + "<p>0<1 and 1<2</p>\n", 2},
        {"XHTML 1.0, whose XML forbids it", xhtml10 + "<p>b<10</p>\n", 1},
        {"HTML 4.01, whose SGML takes it as data", html401 + "<p>b<10</p>\n", 0},
        {"a letter starts a tag", html5 + "<p>a<b>1</b></p>\n", 0},
        {"script text", html5 + "<script>if (a<1) b();</script>\n", 0},
        {"a comment", html5 + "<!-- a<1 -->\n", 0},
        {"an attribute value", html5 + "<p title=\"a<1\">x</p>\n", 0},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(c.page);
        // Counting by this one id keeps other findings out, such as any about the bare '>' in the
        // first row.
        EXPECT_EQ(withId(result, 2026121924).size(), c.errors) << c.what;
        // Nothing reads the digit as an element's name.
        for (const Seen &s : findings(result))
            EXPECT_EQ(s.text.find("<1"), std::string::npos) << c.what << ": " << s.text;
    }
    std::vector<Seen> found = withId(html(html5 + "<p>b<10</p>\n"), 2026121924);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].line, 2);
    // The p tag fills columns 1 to 3 and "b" column 4, so the '<' is in column 5.
    EXPECT_EQ(found[0].column, 5);
    EXPECT_EQ(found[0].type, MessageClass::typeError);
}

TEST_F(HtmlRunTest, ALessThanThatEndsAnUnendedTagGetsOneErrorNotASecondAsText)
{
    const std::string html5 = "<!DOCTYPE html>\n";
    struct Case {
        const char *text;
        // The columns include the three characters of the p tag put in front. In the first row "x
        // <y and 3" then fills columns 4 to 13, and the second '<' is in column 14.
        int column;  // of the one '<' error
    } cases[] = {
        {"x <y and 3<4", 14},
        {"x <y and 3 < 4", 15},
        {"x <y and a<=b", 14},
        {"x <y title=\"a\" 3<4", 20},
    };
    for (const Case &c : cases) {
        ResultClass *result = html(html5 + "<p>" + c.text + "</p>\n");
        SCOPED_TRACE(c.text);
        // Findings of every code at that place are gathered, so a second error fails the test
        // whatever its kind. Without this rule the '<' would be reported both for cutting off the
        // tag and for being text.
        std::vector<Seen> atPlace;
        for (const Seen &s : findings(result))
            if (s.line == 2 && s.column == c.column)
                atPlace.push_back(s);
        ASSERT_EQ(atPlace.size(), 1u);
        EXPECT_EQ(atPlace[0].text.rfind("Found a '<' character while looking for '>' to end a tag.", 0), 0u)
            << atPlace[0].text;
    }
    // A later '<' of the same text is a fault of its own.
    ResultClass *result = html(html5 + "<p>x <y and 3<4 and 5<6</p>\n");
    // The '<' after 3 is already covered by the error on the unended tag. The one after 5 stands
    // in plain text, so it alone has this id.
    EXPECT_EQ(withId(result, 2026121924).size(), 1u);
}

TEST_F(HtmlRunTest, ALessThanThatCannotStartATagIsTextWithOneErrorAtItsPlace)
{
    const std::string html5 = "<!DOCTYPE html>\n";
    const std::string html401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n";
    const std::string xhtml10 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    // The errors of a '<' read as text: white space after it, a digit, any other character.
    const auto lessThanErrors = [](ResultClass *result) {
        // A '<' read as text has one of three codes depending on the character after it, so they
        // are counted together. "a << b" gives 2, because the first is followed by another '<' and
        // the second by a space.
        std::vector<Seen> list;
        for (const Seen &s : findings(result))
            if (s.code == 416 || s.code == 2026121924 || s.code == 2026122031)
                list.push_back(s);
        return list;
    };
    struct Case {
        const char *text;
        // These counts have the same names as the DOCTYPE strings above; the loop below pairs each
        // string with its count. HTML 4.01 stays at 0 throughout because SGML takes such a '<' as
        // data.
        size_t html5, xhtml10, html401;  // errors of a '<' read as text
    } cases[] = {
        {"a < b", 1, 1, 0},
        {"a\t<\tb", 1, 1, 0},
        {"a <\nb", 1, 1, 0},  // a line break is white space too
        {"x <= y", 1, 1, 0},
        {"x <- y", 1, 1, 0},
        {"f<(x)", 1, 1, 0},
        {"a<.5", 1, 1, 0},
        {"a<3", 1, 1, 0},
        {"a << b", 2, 2, 0},
        {"if (a < b && c > d)", 1, 1, 0},
        {"<#if x>", 1, 1, 0},
        {"<@x>", 1, 1, 0},
        // XML names may start with these; HTML tag names only with an ASCII letter.
        {"a<_b>", 1, 0, 0},
        {"a<\xC3\xA9>", 1, 0, 0},
        // What still starts markup.
        {"a<i>c</i>", 0, 0, 0},
        {"</i>", 0, 0, 0},
        {"<!-- a < b -->", 0, 0, 0},
        {"<!DOCTYPE html>", 0, 0, 0},
        {"<?xml version=\"1.0\"?>", 0, 0, 0},
        {"<?php echo 1 ?>", 0, 0, 0},
        {"<>", 0, 0, 0},
        {"<span title=\"a < b\">c</span>", 0, 0, 0},
        {"<script>if (a < b) x();</script>", 0, 0, 0},
    };
    for (const Case &c : cases) {
        // The two elements differ in the length of their start tag, 3 and 5 characters, so the
        // expected column has to be worked out for each.
        for (const std::string element : {"p", "pre"}) {
            for (const auto &[docType, errors] :
                 {std::pair{html5, c.html5}, std::pair{xhtml10, c.xhtml10}, std::pair{html401, c.html401}}) {
                const std::string open = "<" + element + ">";
                ResultClass *result = html(docType + open + c.text + " <b>z</b></" + element + ">\n");
                SCOPED_TRACE(docType + open + c.text);
                const std::vector<Seen> found = lessThanErrors(result);
                EXPECT_EQ(found.size(), errors);
                if (!found.empty()) {
                    EXPECT_EQ(found[0].type, MessageClass::typeError);
                    EXPECT_EQ(found[0].line, 2);
                    // The index of '<' counts from 0 and columns from 1. For "a < b" in p that is
                    // 3 + 2 + 1 = 6, and in pre 5 + 2 + 1 = 8. This holds because the first '<' of
                    // each row with errors is the faulty one, with only single-byte characters
                    // before it.
                    EXPECT_EQ(static_cast<size_t>(found[0].column), open.size() + std::string(c.text).find('<') + 1);
                }
                // The text after it is text again: the later tag is seen, and no tag swallowed it.
                EXPECT_NE(outline(result).find("<b>"), std::string::npos) << outline(result);
                // Code 52 reports a '<' met inside an open tag and 53 a tag still open at the end
                // of the page. Either would mean that the '<' had started a tag after all.
                EXPECT_TRUE(withCode(result, 52).empty());
                EXPECT_TRUE(withCode(result, 53).empty());
            }
        }
    }
    const std::vector<Seen> equals = withCode(html(html5 + "<p>x <= y</p>\n"), 2026122031);
    ASSERT_EQ(equals.size(), 1u);
    // This message has no short code of its own: code and id are the same number, unlike 449 with
    // its separate id.
    EXPECT_EQ(equals[0].id, 2026122031);
    EXPECT_EQ(equals[0].text, "A '<' character followed by '=' is not the start of a tag: HTML reads it as text, and "
                              "XML does not allow it. Use the character reference \"&lt;\" instead of the literal "
                              "character '<'.");
}

TEST_F(HtmlRunTest, ATagThatLacksItsGreaterThanEndsBeforeTheNextTag)
{
    const std::string html5 = "<!DOCTYPE html>\n";
    const std::string html401 = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\">\n";
    const std::string xhtml10 = "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n";
    struct Case {
        const char *body;
        int line, column;     // of the one '<' error
        const char *outline;  // the part of the outline the author meant
    } cases[] = {
        {"<p><span class=\"a\"<b>x</b></span></p>", 2, 19, "| | | <span>\n| | | | <b> </b>\n| | | </span>\n"},
        {"<div id=\"q\"\n<p>y</p></div>", 3, 1, "| | <div>\n| | | <p> </p>\n| | </div>\n"},
        {"<p><a href=x<b>y</b></a></p>", 2, 13, "| | | <a>\n| | | | <b> </b>\n| | | </a>\n"},
        {"<p><span<b>y</b></span></p>", 2, 9, "| | | <span>\n| | | | <b> </b>\n| | | </span>\n"},
        {"<p><span title=\"z\" <b>y</b></span></p>", 2, 20, "| | | <span>\n| | | | <b> </b>\n| | | </span>\n"},
        {"<p><b>x</b</p>", 2, 11, "| | <p>\n| | | <b> </b>\n| | </p>\n"},
    };
    for (const Case &c : cases) {
        // XHTML is left out of this loop because it gives another outline for the same fault; it
        // is checked on its own below.
        for (const std::string &docType : {html5, html401}) {
            ResultClass *result = html(docType + c.body + "\n");
            SCOPED_TRACE(docType + c.body);
            const std::vector<Seen> errors = withCode(result, 52);
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_EQ(errors[0].line, c.line);
            EXPECT_EQ(errors[0].column, c.column);
            // No second error: the end tag closes the element the unended tag opened.
            for (const Seen &s : findings(result))
                EXPECT_EQ(s.type == MessageClass::typeError ? s.code : 52, 52) << s.text;
            // Only a part is compared, since the html and body lines around it are implied. The b
            // must lie inside the span, which shows that the unended tag was kept as a start tag.
            EXPECT_NE(outline(result).find(c.outline), std::string::npos) << outline(result);
        }
    }
    // '<' inside a quoted value is the value's text, and XML has no unended tag to recover.
    EXPECT_TRUE(withCode(html(html5 + "<p><span title=\"a<b\">x</span></p>\n"), 52).empty());
    ResultClass *result = html(xhtml10 + "<p><span class=\"a\"<b>x</b></span></p>\n");
    // The error is the same as in HTML, but the unended span is given up and does not reach the
    // outline.
    EXPECT_EQ(withCode(result, 52).size(), 1u);
    EXPECT_EQ(outline(result).find("<span>"), std::string::npos) << outline(result);
    // Ignored content ends only at a whole end tag.
    EXPECT_EQ(outline(html(html5 + "<script>x</script\n<p>y</p>\n")).find("<p>"), std::string::npos);
    // At the end of the document the tag is still unended.
    EXPECT_EQ(withCode(html(html5 + "<p><span class=\"a\"\n"), 53).size(), 1u);
}

TEST_F(HtmlRunTest, ProcessingInstructionsAndServerCodeAreOutlineItems)
{
    ResultClass *result = html("<p><?php echo 1; ?><% x %><!-- c --></p>\n");
    EXPECT_EQ(counter(result, 1), 1);  // server-code blocks
    EXPECT_EQ(counter(result, 4), 1);  // comments
    // Without a DOCTYPE nothing is implied around the p, so it is the root's first child. Its
    // three children are the processing instruction, the server block and the comment, each an
    // item though none is an element.
    EXPECT_EQ(result->structure->getRoot()->getChild(0)->getChildCount(), 3u);
}

}  // namespace
