// Hostile documents run to their end: unterminated constructs, floods of markup, deep nesting,
// huge values and bytes that are not text. Each must finish with a result and without a crash.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/MessageNumbers.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

class HtmlRobustnessTest : public HtmlRunFixture {
protected:
    // Every message as one line, for comparing two runs.
    static std::string messageList(const ResultClass *result)
    {
        std::string out;
        for (const Seen &s : seen(result))
            out += std::to_string(s.type) + " " + std::to_string(s.code) + " " + std::to_string(s.id) + " " +
                   std::to_string(s.line) + ":" + std::to_string(s.column) + " " + s.text + "\n";
        return out;
    }

    static std::string repeat(const std::string &piece, size_t times)
    {
        std::string out;
        out.reserve(piece.size() * times);
        for (size_t i = 0; i < times; i++)
            out += piece;
        return out;
    }
};

TEST_F(HtmlRobustnessTest, UnterminatedConstructsAtTheEndOfTheFile)
{
    for (const char *doc : {"<!-- never closed", "<p title=\"never closed", "<a href=x", "<![CDATA[x", "<?php x",
                            "<% x", "<## x", "<", "<!", "<script>x", "<!--zeqignore-->x", "&", "\"", ">"}) {
        ResultClass *result = html(doc);
        ASSERT_NE(result, nullptr) << doc;
    }
    EXPECT_EQ(withCode(html("<!-- never closed"), 53).size(), 1u);
}

TEST_F(HtmlRobustnessTest, AMillionLessThanSigns)
{
    maximumErrors(10);
    // Each is text, before another '<'; the last one ends the document.
    ResultClass *result = html(std::string(1000000, '<') + "\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(withCode(result, 2026122031).size(), 10u);
    // Every one kept, without a report (which shows the line once per message).
    maximumErrors(1000000);
    result = html(std::string(100000, '<'), 1024, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(withCode(result, 2026122031).size(), 99999u);
    EXPECT_EQ(withCode(result, 53).size(), 1u);
}

TEST_F(HtmlRobustnessTest, ATagWithMoreAttributesThanItsRecordHoldsSaysSoAndTheRestOfThePageIsChecked)
{
    // The count of attributes, and whether the tag says its attributes were cut short.
    const struct {
        int attributes;
        bool cut;
    } cases[] = {{999, false}, {1000, false}, {1001, true}, {5000, true}};
    for (const auto &c : cases) {
        std::string tag = "<p";
        for (int i = 0; i < c.attributes; i++)
            tag += " a" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
        ResultClass *result = html("<b>\n" + tag + ">x</p>\n<nosuch>y</nosuch>\n");
        ASSERT_NE(result, nullptr);
        EXPECT_FALSE(result->engine->isAborted()) << c.attributes;
        const std::vector<Seen> cut = withCode(result, EngineError::tooManyAttributes);
        ASSERT_EQ(cut.size(), c.cut ? 1u : 0u) << c.attributes;
        if (c.cut) {
            EXPECT_EQ(cut[0].line, 2);
            EXPECT_EQ(cut[0].text, "The <p> tag has more than 1000 attributes. Only the first 1000 attributes "
                                   "were checked; the rest of this tag was not.");
        }
        // The element after the tag and the one left open are still reported.
        EXPECT_EQ(withText(result, "<nosuch>").size(), 1u) << c.attributes;
        EXPECT_EQ(withCode(result, EngineError::missingEndTag).size(), 1u) << c.attributes;
    }
}

TEST_F(HtmlRobustnessTest, DeepNestingWithoutEndTags)
{
    maximumErrors(100000);
    ResultClass *result = html(repeat("<div>", 100000) + "x\n", 1024, 0);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(withCode(result, 69).size(), 100000u);
    // End tags of elements that are not open, under a deep outline.
    maximumErrors(10);
    result = html(repeat("<span>", 50000) + repeat("</div></b>", 50000) + repeat("</span>", 50000));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(withCode(result, 69).empty());
}

TEST_F(HtmlRobustnessTest, MegabyteAttributeValueAndText)
{
    const std::string big(1 << 20, 'v');
    ResultClass *result = html("<p title=\"" + big + "\">" + big + "</p>\n");
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(findings(result).empty());
    // Spread over many lines, with the lines' places kept.
    result = html("<p title=\"" + repeat(std::string(99, 'v') + "\n", 2000) + "\">x</p>\n");
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(withCode(result, 2011061600).size(), 1u);
}

// The loader refuses such files; the run still ends with a result. NUL characters that reach
// the scanner are tested with the scanner.
TEST_F(HtmlRobustnessTest, NulBytesAndInvalidUtf8)
{
    std::string doc = "<p a=\"\0\">x\0y<\0b>\xff\xfe\xc3(<i \x80>\xed\xa0\x80</i></p>\n";
    doc += std::string("\0\0\0<\0", 5);
    ResultClass *result = html(doc);
    ASSERT_NE(result, nullptr);
}

TEST_F(HtmlRobustnessTest, RandomBytesFinishAndGiveTheSameResultTwice)
{
    std::mt19937 random(20261214);
    const char alphabet[] = "<>!-?%#[]/=\"' \t\r\nabcdefgSCRIPTscript&;\0\x80\xff";
    for (int round = 0; round < 40; round++) {
        std::string doc;
        const size_t length = 1 + random() % 4000;
        for (size_t i = 0; i < length; i++)
            doc += round % 2 == 0 ? alphabet[random() % (sizeof alphabet - 1)] : static_cast<char>(random() % 256);
        ResultClass *first = html(doc);
        ASSERT_NE(first, nullptr) << round;
        const std::string messages = messageList(first);
        ResultClass *second = html(doc);
        ASSERT_NE(second, nullptr) << round;
        EXPECT_EQ(messageList(second), messages) << round;
    }
}

TEST_F(HtmlRobustnessTest, LineEndsDoNotChangeTheMessages)
{
    option(OutputFlag::commentNotes, true);
    const std::string doc = "<html>\n<p title=\"a\nb\">x > y \"q\"\n<!-- c > d -->\n<a b=\"x\"\"\n>\n<p <b>\n<img "
                            "alt=\"x\n";
    std::string crlf;
    for (char c : doc)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::string lf = messageList(html(doc));
    EXPECT_FALSE(lf.empty());
    EXPECT_EQ(messageList(html(crlf)), lf);
}

}  // namespace
