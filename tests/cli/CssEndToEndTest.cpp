// Style text through qmcheck and the default configuration: a whole style sheet, <style>
// elements and style attributes reach the parser, and its faults are placed in the document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The list lines "line:column|id|type" of a run on the files.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    // The message text is left out of the format, so a row such as "5:13|2022100401|error" is
    // complete and hasLine() can compare it whole.
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_e2e", files, args).out;
}

const char *const kPage = "<!DOCTYPE html>\n"
                          "<html lang=\"en\"><head><title>t</title>\n"
                          "<style>\n"
                          "  h1 {\n"
                          "    margin 0;\n"
                          "  }\n"
                          "  p { color: red } }\n"
                          "</style>\n"
                          "</head><body>\n"
                          "<p style=\"color red\">x</p><p style=\"width: 1px;; color: blue\">y</p>\n"
                          "</body></html>\n";

}  // namespace

TEST(CssEndToEnd, AStyleSheetsFaultsArePlacedAcrossItsLines)
{
    const std::string out =
        listed({{"a.css", "h1 {}\np { color: red !important;\n  margin 0; }\n/* open\n"}}, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:4|2014102701|warning")) << out;
    EXPECT_TRUE(hasLine(out, "2:16|2016072804|message")) << out;
    // The missing colon of "margin 0;" is reported at the semicolon in column 11, where the
    // declaration ends, not at the property name.
    EXPECT_TRUE(hasLine(out, "3:11|2022100401|error")) << out;
    EXPECT_TRUE(hasLine(out, "4:1|-1|error")) << out;  // 346: the comment is not closed
    EXPECT_TRUE(hasLine(out, "-1:-1|2002072600|comment")) << out;
}

TEST(CssEndToEnd, StyleElementsAndAttributesAreParsedUnlessCssIsOff)
{
    const std::string out = listed({{"page.html", kPage}}, {"page.html"});
    EXPECT_TRUE(hasLine(out, "5:13|2022100401|error")) << out;
    EXPECT_TRUE(hasLine(out, "7:20|-1|error")) << out;  // the extra '}' (id only with the id switch)
    EXPECT_TRUE(hasLine(out, "10:11|2022100402|error")) << out;
    // The second attribute's text starts at column 37 and "width: 1px;" fills 11 columns, so the
    // stray semicolon is at column 48.
    EXPECT_TRUE(hasLine(out, "10:48|2014011000|warning")) << out;  // the empty declaration: a warning

    // With --nocss neither the style element's missing colon nor the attribute's may be listed.
    const std::string off = listed({{"page.html", kPage}}, {"--nocss", "page.html"});
    EXPECT_EQ(off.find("|2022100402|"), std::string::npos) << off;
    EXPECT_EQ(off.find("|2022100401|"), std::string::npos) << off;
}

TEST(CssEndToEnd, RuleProgramsReadTheDeclarationsOfTheStyleAttribute)
{
    // The function runs for each p start tag. It asks for 'Color' with a capital although the page
    // writes "color", so the name must be matched without regard to case.
    const char *const functions =
        "function onStartTag_p()\n"
        "{\n"
        "    if (hasCSSProperty('Color')) { MessageEx(13, 2099010101, MSG_ERROR, 'color', getLocation(5)); }\n"
        "    if (checkStringEx(0, 28, 'width')) { MessageEx(13, 2099010102, MSG_ERROR, 'width', getLocation(5)); }\n"
        "}\n";
    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"color: red\">a</p>\n"
                             "<p style=\"width: 1px\">b</p>\n"
                             "<p>c</p>\n"
                             "</body></html>\n";
    const std::string out = listed({{"page.html", page}, {"uf.txt", functions}}, {"--uf", "uf.txt", "page.html"});
    EXPECT_TRUE(hasLine(out, "3:21|2099010101|error")) << out;
    EXPECT_TRUE(hasLine(out, "4:21|2099010102|error")) << out;
    // Exactly one row each: the first two paragraphs set off only their own check, and the third,
    // which has no style attribute, sets off neither.
    EXPECT_EQ(countOf(out, "|2099010101|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2099010102|"), 1u) << out;
}
