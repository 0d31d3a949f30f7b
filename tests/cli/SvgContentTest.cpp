// SVG inside HTML pages, checked with the default configuration: what SVG content may hold.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/ProcessRun.h"

namespace {

const std::string kBinaryDir = QM_BINARY_DIR;

struct SvgCase {
    const char *content;  // inside <body>
    bool error;
};

void PrintTo(const SvgCase &c, std::ostream *out) { *out << c.content; }

class SvgContent : public ::testing::TestWithParam<SvgCase> {
protected:
    ScratchFolder scratch{"qm_svg"};
};

TEST_P(SvgContent, SvgContentIsJudgedByWhatSvgAllows)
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
    Cases, SvgContent,
    ::testing::Values(
        // An svg may nest in SVG content at any depth.
        SvgCase{"<svg><g><svg><rect width=\"1\" height=\"1\"/></svg></g></svg>", false},
        SvgCase{"<svg><defs><svg></svg></defs><a href=\"#x\"><svg></svg></a></svg>", false},
        // The SVG 1.1 font elements are still SVG.
        SvgCase{"<svg><defs><font horiz-adv-x=\"500\"><font-face font-family=\"F\"><font-face-src>"
                "<font-face-uri href=\"f.svg#a\"/></font-face-src></font-face><missing-glyph/>"
                "<glyph unicode=\"a\"/><hkern u1=\"a\" u2=\"b\" k=\"1\"/></font></defs>"
                "<text><tref href=\"#t\"/></text></svg>",
                false},
        // The attributes of <svg> itself, and the xlink namespace declared on it.
        SvgCase{"<svg version=\"1.1\" baseProfile=\"full\" width=\"10\" height=\"10\" viewBox=\"0 0 10 10\" "
                "xmlns:xlink=\"http://www.w3.org/1999/xlink\"><use xlink:href=\"#a\"/></svg>",
                false},
        // An element of SVG Tiny alone is not.
        SvgCase{"<svg><textArea></textArea></svg>", true},
        // An svg stays out of a list.
        SvgCase{"<ul><svg></svg></ul>", true}));

}  // namespace
