// The contrast advice of -a on colours with an alpha: a translucent colour depends on what is
// behind it, so its pair gets no ratio, in a sheet, in <style> and in style=""; an alpha of 1 is
// opaque; the scrollbar pair is held to the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_contrast_alpha", files, args).out;
}

struct ColourCase {
    const char *colour;
    bool opaque;
};

// Black on #1c1e21 and back is 1.26:1, far below every level: opaque, it always gets the advice.
const ColourCase kColours[] = {
    {"rgba(0,0,0,.05)", false},
    {"rgba(0, 0, 0, 0)", false},
    {"hsla(0,0%,0%,.05)", false},
    {"hsl(0 0% 0% / .05)", false},
    {"rgb(0 0 0 / 5%)", false},
    {"rgb(0 0 0 / 99.9%)", false},
    {"rgb(0 0 0 / none)", false},
    {"rgb(0 0 0 / calc(0.5))", false},
    {"#0000000d", false},
    {"#000000fe", false},
    {"#0008", false},
    {"transparent", false},
    {"#000", true},
    {"#000000", true},
    {"#000f", true},
    {"#000000FF", true},
    {"rgb(0,0,0)", true},
    {"rgba(0,0,0,1)", true},
    {"rgb(0 0 0 / 100%)", true},
    {"hsl(0 0% 0% / 1)", true},
    // Above 1 is clamped to 1 (with its own warning).
    {"rgba(0,0,0,2)", true},
};

}  // namespace

TEST(CssContrastAlphaEndToEnd, ATranslucentBackgroundOrForegroundGetsNoContrastRatio)
{
    for (const ColourCase &c : kColours) {
        const std::string colour = c.colour;
        const std::string sheet = "a { color: #1c1e21; background-color: " + colour + " }\n" + "b { color: " + colour +
                                  "; background-color: #1c1e21 }\n";
        const std::string out = listed({{"a.css", sheet}}, {"-a", "--css", "a.css"});
        const size_t expected = c.opaque ? 1u : 0u;
        EXPECT_EQ(countOf(out, "Low contrast"), expected * 2) << colour << "\n" << out;
        EXPECT_EQ(countOf(out, "the foreground color (#1C1E21) and the background color (#000000) is 1.26:1"), expected)
            << colour << "\n"
            << out;
        EXPECT_EQ(countOf(out, "the foreground color (#000000) and the background color (#1C1E21) is 1.26:1"), expected)
            << colour << "\n"
            << out;
    }
}

TEST(CssContrastAlphaEndToEnd, TheLastDeclarationsAlphaDecides)
{
    // An opaque colour after a translucent one is judged, and the other way round.
    const struct {
        const char *rule;
        size_t ratios;
    } cases[] = {
        {"a { background-color: rgba(0,0,0,.5); color: #1c1e21; background-color: #000 }\n", 1},
        {"a { background-color: #000; color: #1c1e21; background-color: rgba(0,0,0,.5) }\n", 0},
        {"a { color: #1c1e2180; background-color: #000; color: #1c1e21 }\n", 1},
    };
    for (const auto &c : cases) {
        const std::string out = listed({{"a.css", c.rule}}, {"-a", "--css", "a.css"});
        EXPECT_EQ(countOf(out, "is 1.26:1"), c.ratios) << c.rule << out;
    }
}

TEST(CssContrastAlphaEndToEnd, StyleElementsAndAttributesAreHeldToTheSame)
{
    for (const ColourCase &c : {ColourCase{"rgba(0,0,0,.05)", false}, ColourCase{"#000", true}}) {
        const std::string colour = c.colour;
        const std::string page = "<!DOCTYPE html><html lang=\"en\"><head><title>t</title>\n"
                                 "<style>a { color: #1c1e21; background-color: " +
                                 colour +
                                 " }</style></head><body>\n"
                                 "<p style=\"color: #1c1e21; background-color: " +
                                 colour + "\">x</p></body></html>\n";
        const std::string out = listed({{"a.html", page}}, {"-a", "a.html"});
        EXPECT_EQ(countOf(out, "is 1.26:1"), c.opaque ? 2u : 0u) << colour << "\n" << out;
    }
}

TEST(CssContrastAlphaEndToEnd, ATranslucentScrollbarColourGetsNoContrastRatio)
{
    const FileList files = {{"a.css", "p{scrollbar-color:rgba(255,255,255,.1) #fff}\n"
                                      "q{scrollbar-color:#eee #ffffff80}\n"
                                      "r{scrollbar-color:#eee #fff}\n"}};
    const std::string out = listed(files, {"-a", "--css", "a.css"});
    EXPECT_EQ(countOf(out, "scrollbar thumb color"), 1u) << out;
    EXPECT_EQ(countOf(out, "scrollbar thumb color (#EEEEEE) and the scrollbar track color (#FFFFFF)"), 1u) << out;
}
