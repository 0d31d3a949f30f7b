// The colour functions through qmcheck, in a style sheet and a style attribute: an out-of-range
// channel clamped with a warning, the space-separator note, a relative colour without a note, a syntax
// error, and a colour function whose arguments use var() left without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_colours", files, args).out;
}

}  // namespace

TEST(CssColorFunctionsEndToEnd, ProbesHoldInASheetAndAStyleAttribute)
{
    const FileList sheet = {{"a.css", "p { accent-color: rgb(1e3,0,0) }\n"
                                      "q { accent-color: rgb(1 2 3) }\n"
                                      "r { accent-color: hsl(120, 100, 50) }\n"
                                      "s { accent-color: rgb(var(--x)) }\n"
                                      "t { accent-color: rgb(from red r g b) }\n"}};
    const std::string out = listed(sheet, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:23|2026121922|warning|The value 1e3 is out of range here and is clamped to 255."))
        << out;
    EXPECT_NE(out.find("2:23|2021072301|"), std::string::npos) << out;
    EXPECT_NE(out.find("3:23|-1|error|The legacy syntax for hsl() is"), std::string::npos) << out;
    // Every engine takes the relative form: no support note without the browser-support notes.
    EXPECT_EQ(out.find("5:23|"), std::string::npos) << out;
    // The out-of-range channel is clamped, and var() silences the syntax message. (The errors'
    // ids are shown only while the engine-wide id switch is on.)
    EXPECT_EQ(countOf(out, "|error|"), 1u) << out;

    const char *const page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
                             "<p style=\"caret-color: rgb(1 2 3)\">x</p>\n"
                             "<p style=\"accent-color: rgb(1 2 3)\">x</p>\n</body></html>\n";
    const std::string html = listed({{"page.html", page}}, {"page.html"});
    EXPECT_TRUE(hasLine(html, "3:28|2021072301|message|Space-separated values are supported in rgb() and hsl() "
                              "color functions by modern web browsers but are not supported by some older and "
                              "obsolete web browsers. Instead, consider using comma-separated values for improved "
                              "backward compatibility. This message is displayed only once."))
        << html;
    EXPECT_EQ(countOf(html, "|error|"), 0u) << html;
}

TEST(CssColorFunctionsEndToEnd, TheArgumentsOfAColourMixAreCheckedWhereAColourIsExpected)
{
    const FileList sheet = {{"mix.css", ".a { color: color-mix(in srgb, red 40%, bleu) }\n"
                                        ".b { background-color: light-dark(white, 12px) }\n"
                                        ".c { border-color: color-mix(in oklab, currentcolor 50%, transparent) }\n"
                                        ".d { color: color-mix(red, blue, green) }\n"}};
    const std::string out = listed(sheet, {"--css", "mix.css"});
    const auto errorsOn = [&out](const std::string &line) {
        size_t count = 0;
        for (size_t at = out.find("\n" + line + ":"); at != std::string::npos; at = out.find("\n" + line + ":", at + 1))
            count += out.compare(out.find('|', out.find('|', at) + 1), 7, "|error|") == 0 ? 1 : 0;
        return count;
    };
    EXPECT_NE(out.find("1:13|2022041500|error|The color-mix() syntax is invalid."), std::string::npos) << out;
    EXPECT_GT(errorsOn("2"), 0u) << out;
    EXPECT_EQ(errorsOn("3"), 0u) << out;
    EXPECT_EQ(errorsOn("4"), 0u) << out;
}
