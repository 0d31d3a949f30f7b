// Through qmcheck and the default configuration: the attributes an AMP page writes on <html> and
// <style> are known, and IDs of MathML elements count for the references of the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

using Lines = std::vector<std::string>;

// Each test builds a whole page as a string and hands it to check(), which writes it to the
// scratch folder, runs qmcheck on it and returns the message lines. The tests then compare how
// many lines hold a given piece of text with an exact number, so an extra message fails a test
// just as a missing one does. On failure all the lines are printed.
class AmpMarkupAndMathIds : public ::testing::Test {
protected:
    // The "id|text" lines of every message.
    Lines check(const std::string &document)
    {
        writeWholeFile(scratch.path / "page.html", document);
        // The bar between id and text lets a test anchor its search: "2014060400|" matches the end
        // of an id, "|Bad attribute" the start of a text. The last argument must stay the file
        // name written above.
        const ProcessRun run = qmcheckRun(scratch.path, {"-l", "-f", "--format", "%msgid%|%msgtext%", "page.html"});
        return messageLines(run.run().out);
    }

    static size_t countOf(const Lines &lines, const std::string &piece)
    {
        // Counts lines, not occurrences: a line that holds the piece twice still adds one.
        return static_cast<size_t>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string &l) { return l.find(piece) != std::string::npos; }));
    }

    ScratchFolder scratch{"qm_amp_math"};
};

// The attributes go in unescaped, so a bare name works as well as a name with a value: "amp" gives
// <html amp lang="en">.
std::string ampPage(const std::string &htmlAttributes, const std::string &head, const std::string &body)
{
    return "<!doctype html>\n<html " + htmlAttributes +
           " lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
           "<script async src=\"https://cdn.ampproject.org/v0.js\"></script>\n<title>A</title>\n"
           "<link rel=\"canonical\" href=\"https://example.com/a.html\">\n"
           "<meta name=\"viewport\" content=\"width=device-width\">\n" +
           head + "\n</head>\n<body>\n" + body + "\n</body>\n</html>\n";
}

TEST_F(AmpMarkupAndMathIds, TheAttributesOfAnAmpPageAreKnown)
{
    const std::string head =
        "<style amp-boilerplate>body{visibility:hidden}</style><noscript><style amp-boilerplate>"
        "body{visibility:visible}</style></noscript>\n<style amp-custom>h1 { color: red; }</style>";
    const std::string body = "<h1>A</h1><amp-img src=\"a.jpg\" width=\"100\" height=\"50\" layout=\"responsive\" "
                             "alt=\"a\"></amp-img>\n<p>x</p><style amp-keyframes>@keyframes a { from { opacity: 0; } "
                             "to { opacity: 1; } }</style>";
    struct Case {
        const char *name;
        std::string document;
        // Expected total for the whole page, so 0 also requires that the attributes of amp-img in
        // the body raise no such message.
        size_t badAttributes;
    };
    // In the third case amp stands on both html and p. The expected 1 rather than 2 shows that
    // only the one on p is reported.
    const Case cases[] = {
        {"amp on html, the AMP style blocks", ampPage("amp", head, body), 0},
        {"amp with an empty value", ampPage("amp=\"\"", head, body), 0},
        {"amp belongs to html only", ampPage("amp", head, "<p amp>x</p>"), 1},
        {"other amp- names on style are unknown", ampPage("amp", "<style amp-other>p{}</style>", "<p>x</p>"), 1},
    };
    for (const Case &c : cases) {
        const Lines lines = check(c.document);
        EXPECT_EQ(countOf(lines, "|Bad attribute"), c.badAttributes) << c.name << "\n"
                                                                     << ::testing::PrintToString(lines);
    }
    // The marker makes the page an AMP page: the AMP checks follow.
    const Lines lines = check(ampPage("amp", head, "<img src=\"a.png\" alt=\"a\">"));
    EXPECT_EQ(countOf(lines, "2016072702|The <img> tag is prohibited in AMP HTML documents."), 1u)
        << ::testing::PrintToString(lines);
}

TEST_F(AmpMarkupAndMathIds, IdsInsideMathCountForReferences)
{
    const std::string document =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><title>M</title></head><body>\n"
        "<p><math id=\"m\"><mrow id=\"r\"><mi id=\"x\">x</mi><mo>+</mo><mfrac><mn id=\"one\">1</mn><mn>2</mn></mfrac>"
        "</mrow></math></p>\n"
        "<p><a href=\"#x\">x</a> <a href=\"#one\">1</a> <a href=\"#r\">r</a> <a href=\"#m\">m</a> "
        "<span aria-labelledby=\"x one\">s</span></p>\n"
        "<p><a href=\"#nothere\">n</a> <a href=\"#X\">X</a></p>\n</body></html>\n";
    const Lines lines = check(document);
    // The links to x, one, r and m find their MathML elements at different depths, which leaves
    // two messages: for #nothere and for #X.
    EXPECT_EQ(countOf(lines, "2014060400|"), 2u) << ::testing::PrintToString(lines);
    EXPECT_EQ(countOf(lines, "ID of \"nothere\"?"), 1u) << ::testing::PrintToString(lines);
    // The page has id "x" only, so "X" counts as missing, but the message adds the hint about the
    // near match.
    EXPECT_EQ(countOf(lines,
                      "ID of \"X\"? This link should be removed or it should link to a location in the document "
                      "that is specified by the attribute id=\"X\". Note: A case-insensitive match with \"x\" was "
                      "found, but IDs should match case-sensitively."),
              1u)
        << ::testing::PrintToString(lines);
}

}  // namespace
