// The animation, flexbox, filter, cursor, display, content, counter and float grammars through
// qmcheck: the cursor probe, the notes counted per document, the old IE filter syntax, and the
// ids that standards-compliant mode chooses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Adds -s to each run in this file, ahead of the options a test passes, so the two tests differ
// just in what they hand over.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), {"-s"});
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_anim_display", files, args).out;
}

const char kSheet[] = "a { cursor: url('a.cur') pointer; }\n"
                      "a { cursor: hand; } b { cursor: hand; }\n"
                      "a { display: -moz-box; } b { display: box; }\n"
                      "a { filter: alpha(opacity = 50); }\n"
                      "a { filter: progid:DXImageTransform.Microsoft.gradient(enabled=false); }\n"
                      "a { animation: 1s linear linear; }\n"
                      "a { content: \"x\" /; counter-increment: c 1.5; }\n"
                      "a { float: inline-end; fill-opacity: 50%; direction: rtl; }\n"
                      "a::before { content: \"\"; display: block flow; flex: 1 0 auto; }\n";

}  // namespace

TEST(CssAnimationDisplayGrammarsEndToEnd, ProbesAndCountedNotesHoldInAStyleSheet)
{
    const std::string out = listed({{"a.css", kSheet}}, {"--css", "a.css"});
    // The url() is followed by "pointer" with neither coordinates nor a comma between them. The
    // error points at the url() in column 13, the last part that could be read before something
    // was missing.
    EXPECT_TRUE(hasLine(out, "1:13|-1|error|Expected valid hotspot coordinates or a comma after here, followed by a "
                             "valid cursor keyword value."))
        << out;
    EXPECT_EQ(countOf(out, "|2002072403|warning|The \"hand\" generic cursor value"), 1u) << out;
    EXPECT_TRUE(hasLine(out, "3:14|2016110400|warning|The \"-moz-box\" value for the \"display\" property is from an "
                             "obsolete 2009 flexbox syntax. This message is displayed only once."))
        << out;
    EXPECT_EQ(countOf(out, "|2016110400|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2014070801|warning|This \"filter\" CSS property looks like"), 2u) << out;
    // The first "linear" is used up as the timing function, so the second, at column 26, can only
    // be read as the animation's name. That is valid, hence a warning and not an error.
    EXPECT_TRUE(hasLine(out, "6:26|2022081800|warning|Accepting \"linear\" as a <keyframes-name>/<custom-ident>. "
                             "This name/identifier is unusual (because it matches a keyword) and may indicate a "
                             "syntax error in the value. If this is an actual name/identifier then we recommend "
                             "changing it."))
        << out;
    EXPECT_TRUE(hasLine(out, "7:18|2020072400|error|Expected alt text after the '/' in the following syntax: "
                             "\"[ <string> | <counter> | <attr()> ]+\"."))
        << out;
    // Column 42 is the 1.5 after the counter name. The faulty content value earlier on the line
    // does not stop the next declaration from being checked.
    EXPECT_TRUE(hasLine(out, "7:42|-1|error|Expected an <integer> here but found a <number>.")) << out;
    // Every engine takes float: inline-end, so its note waits for the compatibility notes.
    EXPECT_EQ(countOf(out, "|2020091800|warning|"), 0u) << out;
    EXPECT_EQ(countOf(out, "|2021052703|warning|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2024042300|warning|"), 1u) << out;
    // The last rule is clean: an empty string, two display keywords (no feature notes asked) and flex.
    EXPECT_EQ(countOf(out, "\n9:"), 0u) << out;
}

TEST(CssAnimationDisplayGrammarsEndToEnd, StandardsModeTakesTheFirstIdsAndShowsEveryTime)
{
    const std::string out = listed({{"a.css", kSheet}}, {"--std", "--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "3:14|2016110414|error|The \"-moz-box\" value for the \"display\" property is from an "
                             "obsolete 2009 flexbox syntax."))
        << out;
    // Both -moz-box and box are reported here, where the default run gave one note for the pair.
    // The strict message also lacks the sentence about being displayed only once.
    EXPECT_EQ(countOf(out, "|2016110414|"), 2u) << out;
    EXPECT_EQ(countOf(out, "|2016110400|"), 0u) << out;
    // The two filter lines again, now under another id. The zero for 2014070801 below shows that
    // the new id replaces the old one and is not added to it.
    EXPECT_EQ(countOf(out, "|2021092902|"), 2u) << out;
    EXPECT_EQ(countOf(out, "|2014070801|"), 0u) << out;
}
