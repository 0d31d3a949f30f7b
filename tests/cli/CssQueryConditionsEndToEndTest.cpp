// The query conditions through qmcheck: @container, @supports and @media preludes of a style sheet
// and the media attribute of a page, each fault at its place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// Runs qmcheck with the given options over the given files. The options say both how to check and
// what to check: a style sheet is passed after --css, a page by its name alone.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_queries", files, args).out;
}

}  // namespace

TEST(CssQueryConditionsEndToEnd, ContainerSupportsAndMediaPreludesReportAtTheirPlaces)
{
    const FileList files = {{"a.css", "@container none (width > 400px) { p { margin: 0 } }\n"
                                      "@container (width > 1px) and (height > 1px) or (color) { p { margin: 0 } }\n"
                                      "@container size(x) { p { margin: 0 } }\n"
                                      "@supports (display: flex;) { p { margin: 0 } }\n"
                                      "@supports foo(bar) { p { margin: 0 } }\n"
                                      "@supports 1px { p { margin: 0 } }\n"
                                      "@media (device-width: 800px) { p { margin: 0 } }\n"
                                      "@supports (display: grid) and (not (gap: 1px)) { p { margin: 0 } }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:12|-1|error|Invalid <container-condition> / <container-query>. Visit "
                             "https://developer.mozilla.org/en-US/docs/Web/CSS/@container for more information."))
        << out;
    EXPECT_TRUE(hasLine(out,
                        "2:45|2022120602|error|Expected \"and\" instead of \"or\" here. Note: When using both \"and\" "
                        "and \"or\" operators, parentheses must be used to define the order in which they apply "
                        "(otherwise the condition is invalid and the whole rule is ignored)."))
        << out;
    EXPECT_TRUE(hasLine(out, "2:49|2022120701|error|Bad or unknown size feature \"color\".")) << out;
    EXPECT_TRUE(hasLine(out, "3:12|-1|error|Invalid or unknown CSS function size() for @container.")) << out;
    EXPECT_TRUE(hasLine(out, "4:25|-1|error|Unexpected semicolon (';') after <declaration> and before right "
                             "parenthesis."))
        << out;
    EXPECT_TRUE(hasLine(out, "5:11|2024031207|warning|Invalid or unknown @supports function foo().")) << out;
    EXPECT_NE(out.find("6:11|-1|error|Invalid <supports-condition>."), std::string::npos) << out;
    EXPECT_NE(out.find("7:9|2016101002|warning|The \"device-width\" media feature is deprecated in Media Queries "
                       "Level 4 and should not be used."),
              std::string::npos)
        << out;
    EXPECT_EQ(countOf(out, "|error|"), 6u) << out;
}

TEST(CssQueryConditionsEndToEnd, AContainerNameAloneIsAQuery)
{
    // A single name is a whole prelude, even with the brace right behind it as in "--panel{".
    // "none" is not accepted as a name, and two names in a row are not a query.
    const FileList files = {{"a.css", "@container sidebar { p { margin: 0 } }\n"
                                      "@container --panel{ p { margin: 0 } }\n"
                                      "@container none { p { margin: 0 } }\n"
                                      "@container sidebar main { p { margin: 0 } }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "3:12|-1|error|Invalid <container-condition> / <container-query>. Visit "
                             "https://developer.mozilla.org/en-US/docs/Web/CSS/@container for more information."))
        << out;
    EXPECT_TRUE(hasLine(out, "4:12|-1|error|Invalid <container-condition> / <container-query>. Visit "
                             "https://developer.mozilla.org/en-US/docs/Web/CSS/@container for more information."))
        << out;
    EXPECT_EQ(countOf(out, "|error|"), 2u) << out;
}

TEST(CssQueryConditionsEndToEnd, MediaAttributesGetTheFeatureChecksOfStyleSheets)
{
    // The link carries two features with valid values and the style element two faulty ones, so
    // both elements that take a media attribute are covered.
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n"
                             "<link rel=\"stylesheet\" href=\"a.css\" media=\"screen and (update: slow) and "
                             "(prefers-reduced-transparency: reduce)\">\n"
                             "<style media=\"(grid: 2) and (min-hover)\">p { margin: 0 }</style>\n"
                             "</head><body><p>x</p></body></html>\n";
    // Without --css the file is checked as a page. The searches below start at the bar before the
    // id, so they do not depend on where in the page a message is placed.
    const std::string out = listed({{"page.html", page}}, {"page.html"});
    EXPECT_NE(out.find("|2024021904|warning|The experimental \"prefers-reduced-transparency\" media feature is "
                       "gaining support but may not yet be widely supported."),
              std::string::npos)
        << out;
    // Every engine ships "update": no support warning.
    EXPECT_EQ(out.find("\"update\" media feature is gaining support"), std::string::npos) << out;
    EXPECT_NE(out.find("|-1|error|The \"grid\" media feature has an invalid value \"2\". Only integers 0 and 1 are "
                       "valid values."),
              std::string::npos)
        << out;
    // "min-hover" draws two errors: the feature is unknown, and a name with a min or max prefix
    // needs a value.
    EXPECT_NE(out.find("|2010020202|error|Bad or unknown media feature \"min-hover\"."), std::string::npos) << out;
    EXPECT_NE(out.find("|2010020303|error|Media features that are prefixed with min/max must have a value"),
              std::string::npos)
        << out;
}

TEST(CssQueryConditionsEndToEnd, TheSupportsConditionOfAnImportIsChecked)
{
    const FileList files = {{"a.css", "@import url(b.css) supports(foo(bar)) screen;\n"
                                      "@import url(c.css) supports(display: grid) screen;\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // Column 29 is "foo" inside supports(), so the place is counted from the start of the @import
    // and not from the start of the condition.
    EXPECT_NE(out.find("1:29|2024031207|warning|Invalid or unknown @supports function foo()."), std::string::npos)
        << out;
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
}

// A declaration in a style() condition is checked like a block's; a declaration tested by
// @supports is not (the test exists to probe what a browser lacks).
TEST(CssQueryConditionsEndToEnd, StyleConditionDeclarationsAreChecked)
{
    const FileList files = {{"a.css", "@container style(color: bluex) { p { margin: 0 } }\n"
                                      "@container card style((--x: 1) and (colr: red)) { p { margin: 0 } }\n"
                                      "@supports (display: gird) { p { margin: 0 } }\n"
                                      "@container style(color: blue) { p { margin: 0 } }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // Column 25 is the value "bluex", not the property name before it.
    EXPECT_NE(out.find("1:25|"), std::string::npos) << out;
    EXPECT_NE(out.find("The value of the \"color\" property is invalid."), std::string::npos) << out;
    // Beside it, what the colour recogniser saw: a colour with text after it.
    EXPECT_NE(out.find("1:25|-1|error|This part of the property value is invalid: \"x\"."), std::string::npos) << out;
    // Column 37 is "colr", the second operand of the "and": declarations nested in parentheses are
    // reached too, and the custom property --x before it is accepted.
    EXPECT_NE(out.find("2:37|"), std::string::npos) << out;
    EXPECT_EQ(out.find("\n3:"), std::string::npos) << out;
    EXPECT_EQ(out.find("\n4:"), std::string::npos) << out;
    // Two for "bluex", namely the invalid value and its leftover "x", and one for "colr".
    EXPECT_EQ(countOf(out, "|error|"), 3u) << out;
}

TEST(CssQueryConditionsEndToEnd, ScrollStateQueriesTakeTheirFeaturesAndReportWrongOnes)
{
    const FileList files = {{"a.css",
                             "@container scroll-state(stuck: top) { p { margin: 0 } }\n"
                             "@container bar scroll-state((snapped: inline) and (scrollable)) { p { margin: 0 } }\n"
                             "@container not scroll-state(scrolled: block-end) { p { margin: 0 } }\n"
                             "@container scroll-state(stuck: both) { p { margin: 0 } }\n"
                             "@container scroll-state(stuk) { p { margin: 0 } }\n"
                             "@container scroll-state(stuck: top top) { p { margin: 0 } }\n"
                             "@container scroll-stat(stuck: top) { p { margin: 0 } }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(out, "\n1:"), 0u) << out;
    EXPECT_EQ(countOf(out, "\n2:"), 0u) << out;
    EXPECT_EQ(countOf(out, "\n3:"), 0u) << out;
    // The place follows the fault. A wrong value is reported at the value in column 32 and a wrong
    // feature at its name in column 25.
    EXPECT_TRUE(hasLine(out, "4:32|2026122006|error|The \"stuck\" scroll-state feature has an invalid value \"both\"."))
        << out;
    EXPECT_TRUE(hasLine(out, "5:25|2026122005|error|Bad or unknown scroll-state feature \"stuk\".")) << out;
    // "top top" is reported as a fault of the whole function, at its name in column 12, and not as
    // a wrong value of "stuck".
    EXPECT_TRUE(hasLine(out, "6:12|2026122000|error|The scroll-state() syntax is invalid.")) << out;
    EXPECT_TRUE(hasLine(out, "7:12|-1|error|Invalid or unknown CSS function scroll-stat() for @container.")) << out;
    EXPECT_EQ(countOf(out, "|error|"), 4u) << out;
}
