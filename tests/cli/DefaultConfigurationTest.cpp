// Pages checked with the default configuration: what SVG content may hold and which attributes
// elements take.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/ProcessRun.h"

namespace {

const std::string kBinaryDir = QM_BINARY_DIR;

struct PageCase {
    const char *content;  // inside <body>
    bool error;
};

void PrintTo(const PageCase &c, std::ostream *out) { *out << c.content; }

class DefaultConfiguration : public ::testing::TestWithParam<PageCase> {
protected:
    ScratchFolder scratch{"qm_cfgpage"};
};

TEST_P(DefaultConfiguration, PageIsJudgedByWhatItsElementsAllow)
{
    const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n") +
                             GetParam().content + "\n</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    ProcessRun run;
    run.program = kBinaryDir + "/qmcheck";
    run.args = {"--cfg", kBinaryDir + "/qmcheckV260.cfg", "--json", "a.html"};
    run.folder = scratch.path;
    run.environment = {{"HOME", scratch.path.string()}, {"LC_ALL", "C.UTF-8"}};
    const ProcessResult r = run.run();
    EXPECT_EQ(r.out.find("\"messagetype\":\"ERROR\"") != std::string::npos, GetParam().error) << r.out;
}

INSTANTIATE_TEST_SUITE_P(
    Svg, DefaultConfiguration,
    ::testing::Values(
        // An svg may nest in SVG content at any depth.
        PageCase{"<svg><g><svg><rect width=\"1\" height=\"1\"/></svg></g></svg>", false},
        PageCase{"<svg><defs><svg></svg></defs><a href=\"#x\"><svg></svg></a></svg>", false},
        // The SVG 1.1 font elements are still SVG.
        PageCase{"<svg><defs><font horiz-adv-x=\"500\"><font-face font-family=\"F\"><font-face-src>"
                "<font-face-uri href=\"f.svg#a\"/></font-face-src></font-face><missing-glyph/>"
                "<glyph unicode=\"a\"/><hkern u1=\"a\" u2=\"b\" k=\"1\"/></font></defs>"
                "<text><tref href=\"#t\"/></text></svg>",
                false},
        // The attributes of <svg> itself, and the xlink namespace declared on it.
        PageCase{"<svg version=\"1.1\" baseProfile=\"full\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/></svg>",
                false},
        // An element of SVG Tiny alone is not.
        PageCase{"<svg><textArea></textArea></svg>", true},
        // An svg stays out of a list.
        PageCase{"<ul><svg></svg></ul>", true},
        // SVG elements may be closed by an end tag, <image> too.
        PageCase{"<svg><image href=\"a.png\" width=\"1\" height=\"1\"></image></svg>", false},
        // The event attributes of SVG 1.1: animation events on animation elements only.
        PageCase{"<svg><rect width=\"1\" height=\"1\"><set attributeName=\"x\" to=\"1\" onbegin=\"f()\" "
                 "onend=\"g()\"/></rect><g onfocusin=\"f()\" onactivate=\"g()\"></g></svg>",
                 false},
        PageCase{"<svg><g onbegin=\"f()\"></g></svg>", true}));

INSTANTIATE_TEST_SUITE_P(
    Attributes, DefaultConfiguration,
    ::testing::Values(
        // <embed> needs no src and takes any attribute without a namespace, but not an undeclared prefix.
        PageCase{"<embed type=\"video/webm\" quality=\"high\">", false},
        PageCase{"<embed src=\"a.webm\" x:quality=\"high\">", true},
        // An empty content is a value.
        PageCase{"<p><meta itemprop=\"a\" content></p>", false}));

}  // namespace
