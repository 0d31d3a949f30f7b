// The first property grammars through qmcheck, in a style sheet and a style attribute: the
// hex-colour hint of accent-color, the left/right error of the align properties, the notes of
// <baseline-position> and alignment-baseline, the parts of vertical-align, and the CSS-wide
// keywords of "all".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The file stem is fixed here, so a test passes just its files and options. The file name has to
// be among the options as well as in the list, since the list supplies contents and the options
// say what to check.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_align", files, args).out;
}

// Holds everything after the position, because the same text is expected at one place in the sheet
// and at another in the style attribute.
const char kHexHint[] = "|2010052000|error|Should this value be \"#fff\" (with '#' and without the quotes)?";
const char kLeftRight[] = "|2022121101|error|The \"align-items\" property does not take \"left\" and \"right\" "
                          "values. Visit https://developer.mozilla.org/en-US/docs/Web/CSS/align-items for more "
                          "information.";

}  // namespace

// The same two declarations are checked in both places, so the messages must match and the
// positions alone may differ. In the sheet the declarations start at column 5, in the attribute at
// column 11 after <p style=". That moves 19 to 25 and 37 to 43.
TEST(CssAlignmentGrammarsEndToEnd, AccentColorAndAlignItemsProbesHoldInASheetAndAStyleAttribute)
{
    const std::string sheet = listed({{"a.css", "p { accent-color: fff; align-items: left }\n"}}, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(sheet, std::string("1:19") + kHexHint)) << sheet;
    EXPECT_TRUE(hasLine(sheet, std::string("1:37") + kLeftRight)) << sheet;
    // Each bad value is expected to give two errors, its specific hint and a general report, which
    // makes four for two declarations. A duplicate or an extra error would change the total.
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
    // Searched as a fragment with its position in front, which ties the single error counted above
    // to the value of "all".
    EXPECT_NE(plain.find("3:79|-1|error|The value of the \"all\" shorthand property is invalid."), std::string::npos)
        << plain;

    const std::string std = listed(files, {"--std", "--css", "a.css"});
    // The same value at the same place, but --std turns the warning 2023021503 into an error with
    // its own id, 2023021502.
    EXPECT_EQ(countOf(std, "3:25|2023021502|error|The \"text-before-edge\" value"), 1u) << std;
    // hanging is a <baseline-metric> of today's grammar: no message, in standards mode either.
    EXPECT_EQ(countOf(std, "\n4:"), 0u) << std;
}

TEST(CssAlignmentGrammarsEndToEnd, VerticalAlignTakesTheLevel3PartsInAnyOrderWithASupportNote)
{
    struct Case {
        const char *value;
        bool error;
        bool note;  // the limited-support warning (the first three only)
    };
    // Order matters here. A case's index gives its line in the sheet, and the support note is
    // capped at three, so the first three multi-part values use it up. "Last CENTER" and the
    // calc() case after them are multi-part too, yet expect no note for that reason. A new value
    // that draws the note, placed above them, would take one of the three.
    const Case cases[] = {
        {"first", false, true},
        {"150% alphabetic", false, true},
        {"text-top first bottom", false, true},
        {"Last CENTER", false, false},
        {"calc(1px + 2%) mathematical", false, false},
        {"hanging", false, false},
        // CSS 2's one value: no note.
        {"middle", false, false},
        {"-1cm", false, false},
        {"text-bottom", false, false},
        // Two of one part, two sources, a value of no part, a CSS-wide keyword beside a part.
        {"12ex 3%", true, false},
        {"sub super", true, false},
        {"first last", true, false},
        {"baseline middle", true, false},
        {"auto", true, false},
        {"10", true, false},
        {"inherit first", true, false},
        {"text-before-edge", true, false},
    };
    std::string sheet;
    // One rule per case with the same text before the value, so all values start at column 22: ".a
    // { " takes 5 columns, "vertical-align:" runs from 6 to 20, and a space follows.
    for (const Case &c : cases)
        sheet += std::string(".a { vertical-align: ") + c.value + " }\n";
    const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
    int line = 0;
    for (const Case &c : cases) {
        const std::string at = "\n" + std::to_string(++line) + ":";
        // Asks whether there is an error at the value, not how many, while the note on the next
        // line must appear exactly once or not at all.
        EXPECT_EQ(countOf("\n" + out, at + "22|-1|error|") > 0, c.error) << c.value << "\n" << out;
        EXPECT_EQ(countOf("\n" + out, at + "22|2026122067|warning|"), c.note ? 1u : 0u) << c.value << "\n" << out;
    }
    EXPECT_TRUE(hasLine(out, "1:22|2026122067|warning|The \"first\" value of the \"vertical-align\" property has "
                             "limited support: browsers that take only its CSS 2 values (one keyword, length or "
                             "percentage) invalidate the entire declaration. This message is displayed up to 3 "
                             "times."))
        << out;
}
