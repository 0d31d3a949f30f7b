// The first property grammars through qmcheck, in a style sheet and a style attribute: the
// hex-colour hint of accent-color, the left/right error of the align properties, the notes of
// <baseline-position> and alignment-baseline, and the CSS-wide keywords of "all".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_align", files, args).out;
}

const char kHexHint[] = "|2010052000|error|Should this value be \"#fff\" (with '#' and without the quotes)?";
const char kLeftRight[] = "|2022121101|error|The \"align-items\" property does not take \"left\" and \"right\" "
                          "values. Visit https://developer.mozilla.org/en-US/docs/Web/CSS/align-items for more "
                          "information.";

}  // namespace

TEST(CssAlignmentGrammarsEndToEnd, AccentColorAndAlignItemsProbesHoldInASheetAndAStyleAttribute)
{
    const std::string sheet = listed({{"a.css", "p { accent-color: fff; align-items: left }\n"}}, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(sheet, std::string("1:19") + kHexHint)) << sheet;
    EXPECT_TRUE(hasLine(sheet, std::string("1:37") + kLeftRight)) << sheet;
    EXPECT_EQ(countOf(sheet, "|error|"), 4u) << sheet;  // and the two invalid-value reports

    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"accent-color: fff; align-items: left\">x</p>\n</body></html>\n";
    const std::string html = listed({{"page.html", page}}, {"page.html"});
    EXPECT_TRUE(hasLine(html, std::string("3:25") + kHexHint)) << html;
    EXPECT_TRUE(hasLine(html, std::string("3:43") + kLeftRight)) << html;
}

TEST(CssAlignmentGrammarsEndToEnd, ValidAlignmentValuesPassAndDeprecatedOnesWarnOrFailUnderStd)
{
    const FileList files = {{"a.css",
                             "p { align-content: space-evenly; align-self: unsafe end; accelerator: TRUE;\n"
                             "  align-items: first baseline; accent-color: auto; all: revert-layer }\n"
                             "q { alignment-baseline: text-before-edge; align-content: baseline first; all: none }\n"
                             "b { alignment-baseline: hanging }\n"}};
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(plain, "3:25|2023021503|warning|The \"text-before-edge\" value for the \"alignment-baseline\" "
                               "property is deprecated and/or non-standard. This message is displayed for these "
                               "values: \"auto\", \"after-edge\", \"before-edge\", \"text-after-edge\", "
                               "\"text-before-edge\", \"top\", \"center\", and \"bottom\". Visit "
                               "https://developer.mozilla.org/en-US/docs/Web/CSS/alignment-baseline for more "
                               "information. This message is displayed up to 3 times."))
        << plain;
    EXPECT_EQ(countOf(plain, "|2023021500|warning|"), 1u) << plain;
    // "all: none" is the one error.
    EXPECT_EQ(countOf(plain, "|error|"), 1u) << plain;
    EXPECT_NE(plain.find("3:79|-1|error|The value of the \"all\" shorthand property is invalid."), std::string::npos)
        << plain;

    const std::string std = listed(files, {"--std", "--css", "a.css"});
    EXPECT_EQ(countOf(std, "3:25|2023021502|error|The \"text-before-edge\" value"), 1u) << std;
    // hanging is a <baseline-metric> of today's grammar: no message, in standards mode either.
    EXPECT_EQ(countOf(std, "\n4:"), 0u) << std;
}
