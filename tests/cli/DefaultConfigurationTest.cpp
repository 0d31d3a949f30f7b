// Pages checked with the default configuration: what SVG content may hold and which attributes
// elements take.
#include <gtest/gtest.h>

#include <string>

#include "tests/cli/QmcheckRun.h"

namespace {

struct PageCase {
    const char *content;  // inside <body>
    bool error;
};

void PrintTo(const PageCase &c, std::ostream *out)
{
    *out << c.content;
}

class DefaultConfiguration : public ::testing::TestWithParam<PageCase> {
protected:
    ScratchFolder scratch{"qm_cfgpage"};
};

TEST_P(DefaultConfiguration, PageIsJudgedByWhatItsElementsAllow)
{
    const std::string page = std::string("<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n") +
                             GetParam().content + "\n</body></html>\n";
    writeWholeFile(scratch.path / "a.html", page);
    const ProcessResult r = qmcheckRun(scratch.path, {"--json", "a.html"}).run();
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
        PageCase{"<svg><g onbegin=\"f()\"></g></svg>", true},
        // Path data is checked; an SVG 1.1 font needs its advance and a missing-glyph.
        PageCase{"<svg><path d=\"M 20 100 H 40 V 90 a25,25 0 1 0 -25,25 z\"/></svg>", false},
        PageCase{"<svg><path d=\"M 20 100 H 40#90\"/></svg>", true},
        PageCase{"<svg><path d=\"M280,120 h25 a25,25 0 6 0 -25,25 z\"/></svg>", true},
        PageCase{"<svg><defs><font horiz-adv-x=\"1\"><glyph unicode=\"a\"/></font></defs></svg>", true},
        PageCase{"<svg><defs><font><missing-glyph/></font></defs></svg>", true}));

INSTANTIATE_TEST_SUITE_P(
    Attributes, DefaultConfiguration,
    ::testing::Values(
        // <embed> needs no src and takes any attribute without a namespace, but not an undeclared prefix.
        PageCase{"<embed type=\"video/webm\" quality=\"high\">", false},
        PageCase{"<embed src=\"a.webm\" x:quality=\"high\">", true},
        // An empty content is a value.
        PageCase{"<p><meta itemprop=\"a\" content></p>", false}));

INSTANTIATE_TEST_SUITE_P(
    ResponsiveImages, DefaultConfiguration,
    ::testing::Values(
        // A picture holds its sources, then exactly one img; script-supporting elements may stand between.
        PageCase{"<picture><source srcset=\"a\" media=\"(min-width:5px)\"><source srcset=\"b\"><script></script>"
                 "<template></template><img src=\"x\" alt=\"\"></picture>",
                 false},
        PageCase{"<span><picture>\n<source type=\"image/webp\" srcset=\"a\">\n</picture></span>", true},
        PageCase{"<picture><img src=\"x\" alt=\"\"> <img src=\"y\" alt=\"\"></picture>", true},
        PageCase{"<picture><img src=\"x\" alt=\"\"><source type=\"image/webp\" srcset=\"a\"></picture>", true},
        // In a picture a source is an image candidate list; in audio and video it is a media file.
        PageCase{"<picture><source type=\"image/webp\"><img src=\"x\" alt=\"\"></picture>", true},
        PageCase{"<picture><source srcset=\"a\" src=\"a\"><img src=\"x\" alt=\"\"></picture>", true},
        PageCase{
            "<audio controls><source src=\"a.ogg\" type=\"audio/ogg\"><source src=\"a.mp3\" media=\"all\"></audio>",
            false},
        PageCase{"<audio><source type=\"audio/ogg\"></audio>", true},
        PageCase{"<video><source src=\"a.webm\" srcset=\"b.webm\"></video>", true},
        PageCase{"<video><source src=\"a.webm\" sizes=\"50vw\"></video>", true},
        // sizes means nothing without srcset.
        PageCase{"<img sizes=\"50vw\" srcset=\"a 100w\" src=\"x\" alt=\"\">", false},
        PageCase{"<img sizes=\"50vw\" src=\"x\" alt=\"\">", true}));

INSTANTIATE_TEST_SUITE_P(
    AttributesThatNeedOthers, DefaultConfiguration,
    ::testing::Values(
        // Without href a link's attributes mean nothing.
        PageCase{"<a>placeholder</a><a href=\"x\" download target=\"_blank\">x</a>", false},
        PageCase{"<a download>x</a>", true}, PageCase{"<a rel=\"next\">x</a>", true},
        PageCase{"<img src=\"m\" alt=\"m\" usemap=\"#m\"><map name=\"m\"><area ping=\"http://x/\"></map>", true},
        // A form's action and a button's formaction are URLs that are not empty.
        PageCase{"<form action=\"\"></form>", true},
        PageCase{"<form action=\"s\"><button formaction=\" \">b</button></form>", true},
        // itemtype holds at least one URL.
        PageCase{"<div itemscope itemtype=\" \">x</div>", true},
        // An option is labelled by its text or its label attribute; in a datalist it may stay empty.
        PageCase{"<select><option>a<option label=\"b\"></option></select><datalist id=\"d\"><option "
                 "value=\"v\"></option></datalist>",
                 false},
        PageCase{"<select><option value=\"v\">  </option></select>", true},
        // A link points somewhere, and imagesizes goes with imagesrcset.
        PageCase{"<link rel=\"preload\" as=\"image\" imagesrcset=\"a 1x\">", false},
        PageCase{"<link rel=\"stylesheet\">", true},
        PageCase{"<link rel=\"preload\" as=\"image\" href=\"a\" imagesizes=\"50vw\">", true}));

INSTANTIATE_TEST_SUITE_P(
    AriaOnNativeElements, DefaultConfiguration,
    ::testing::Values(
        // A decorative image takes no aria-* attribute but aria-hidden="true", with or without a role.
        PageCase{"<img src=\"x\" alt=\"\" aria-hidden=\"true\"><img src=\"y\" alt=\"\" role=\"presentation\">", false},
        PageCase{"<img src=\"x\" alt=\"\" aria-live=\"polite\">", true},
        PageCase{"<p><IMG ALT=\" \" SRC=\"x\" Aria-Label=\"Logo\"></p>", true},
        PageCase{"<img src=\"x\" alt=\"\" aria-hidden=\"false\">", true},
        PageCase{"<img src=\"x\" alt=\"Logo\" aria-describedby=\"d\"><p id=\"d\">d</p>", false},
        // A native checkbox or radio button has its own checked state.
        PageCase{"<input type=\"checkbox\" aria-checked=\"true\">", true},
        PageCase{"<form><input name=\"r\" type=\" RADIO \" checked aria-checked=\"false\"></form>", true},
        PageCase{"<div role=\"checkbox\" aria-checked=\"mixed\" tabindex=\"0\">x</div>", false}));

INSTANTIATE_TEST_SUITE_P(
    SvgIds, DefaultConfiguration,
    ::testing::Values(
        // An id inside SVG is one of the document's ids, recorded once even where an element (script,
        // style, title, a) is both an HTML and an SVG element.
        PageCase{"<svg><script id=\"s\"></script><style id=\"t\"></style><title id=\"u\">u</title>"
                 "<a id=\"v\" href=\"#s\">v</a></svg>",
                 false},
        PageCase{"<svg><defs><linearGradient id=\"g\"></linearGradient></defs><g><circle id=\"g\" r=\"1\"/></g></svg>",
                 true},
        PageCase{"<p id=\"k\">k</p><svg><text id=\"k\">k</text></svg>", true},
        // SVG 2 dropped the content types of <svg>.
        PageCase{"<svg contentStyleType=\"text/css\"></svg>", true}));

INSTANTIATE_TEST_SUITE_P(
    LanguageAndRuby, DefaultConfiguration,
    ::testing::Values(
        // In HTML syntax xml:lang only repeats lang (letter case aside); in SVG it is the XML attribute.
        PageCase{"<p lang=\"en-GB\" xml:lang=\"EN-gb\">x</p><svg xml:lang=\"fr\"><text xml:lang=\"de\">y</text></svg>",
                 false},
        PageCase{"<div><span xml:lang=\"fr\">x</span></div>", true},
        PageCase{"<p lang=\"en\" xml:lang=\"fr\">x</p>", true},
        // A ruby annotates its base text with at least one rt.
        PageCase{"<ruby>\xE6\xBC\xA2<rp>(</rp><rt>kan</rt><rp>)</rp>\xE5\xAD\x97<rt>ji</rt></ruby>", false},
        PageCase{"<p><ruby>\xE6\xBC\xA2<rp>(</rp></ruby></p>", true},
        // No candidate URL of a srcset begins or ends with a comma.
        PageCase{"<img src=\"x\" alt=\"\" srcset=\"a.png,\">", true},
        PageCase{"<img src=\"x\" alt=\"\" srcset=\"a,b.png 2x\">", false}));

}  // namespace
