// The grammars from backdrop-filter to clip-rule, anchor positioning, appearance and corner
// shapes through qmcheck --css, and the SVG attribute programs that check points, coordinate
// lists and lengths as CSS.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    return qmcheckOnFiles("qm_css_misc", files, args).out;
}

std::string svgPage(const std::string &inside)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n"
           "<svg width=\"10\" height=\"10\">" +
           inside + "</svg>\n</body></html>\n";
}

}  // namespace

TEST(CssMiscGrammarsEndToEnd, ValidValuesPassAndInvalidOnesAreReported)
{
    const FileList files = {{"a.css", "p { caption-side: top; clear: both; box-sizing: border-box;\n"
                                      "  clip-path: circle(5px) border-box; anchor-name: --a, --b;\n"
                                      "  corner-shape: squircle superellipse(2); aspect-ratio: 16 / 9 auto;\n"
                                      "  appearance: none; top: anchor(--a top, 10px); caret: bar red manual }\n"
                                      "q { clear: all; appearance: foo; anchor-name: a }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // clear (with its keyword hint), appearance and anchor-name (with the missing item) only.
    EXPECT_EQ(countOf(out, "|error|"), 5u) << out;
    EXPECT_NE(out.find("5:12|-1|error|The value of the \"clear\" property is invalid."), std::string::npos) << out;
    EXPECT_NE(out.find("5:29|-1|error|The value of the \"appearance\" property is invalid."), std::string::npos) << out;
    EXPECT_NE(out.find("5:47|-1|error|Expected a valid <dashed-ident> here."), std::string::npos) << out;
}

TEST(CssMiscGrammarsEndToEnd, TheSingleNumberRatioIsNotedInAQueryButNotInTheProperty)
{
    const std::string note = "|2021090700|warning|A <ratio> value with a single <number>";
    const std::string property =
        listed({{"a.css", "p { aspect-ratio: 1 }\nq { aspect-ratio: auto 2 }\n"}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(property, note), 0u) << property;
    EXPECT_EQ(countOf(property, "|error|"), 0u) << property;
    const std::string query =
        listed({{"a.css", "@media (min-aspect-ratio: 2) { p { aspect-ratio: 2 } }\n"}}, {"--css", "a.css"});
    EXPECT_NE(query.find("1:27" + note), std::string::npos) << query;
    EXPECT_EQ(countOf(query, note), 1u) << query;
}

TEST(CssMiscGrammarsEndToEnd, TheClipPropertysRectGetsTheDeprecationButNotTheShapesSupportNote)
{
    const std::string rectNote =
        "|2024040302|warning|The rect() function is gaining support but may not yet be widely supported.";
    const std::string clip = listed({{"a.css", "p { position: absolute; clip: rect(0 0 0 0) }\n"}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(clip, rectNote), 0u) << clip;
    EXPECT_EQ(countOf(clip, "|2016051910|warning|The \"clip\" property is deprecated."), 1u) << clip;
    // Every engine ships the rect() shape now: its note is for older browsers.
    const std::string shape = listed({{"a.css", "p { clip-path: rect(0 0 0 0) }\n"}}, {"--css", "a.css"});
    EXPECT_EQ(countOf(shape, rectNote), 0u) << shape;
    const std::string noted =
        listed({{"a.css", "p { clip-path: rect(0 0 0 0) }\n"}, {"compat.veo", kCompatibilityNotes}},
               {"--veo", "compat.veo", "--css", "a.css"});
    EXPECT_EQ(countOf(noted, "1:16" + rectNote), 1u) << noted;
}

TEST(CssMiscGrammarsEndToEnd, TheClipPropertysRectTakesLengthsOnlyAndItsErrorQuotesItsOwnSyntax)
{
    struct Case {
        const char *value;
        bool valid;
    };
    const Case cases[] = {
        {"rect(0 10px 0 0)", true},
        {"rect(0, auto, 1em, 0)", true},
        {"rect(0 calc(10px + 1em) 0 0)", true},
        {"rect(0 calc(1px + 0 * 1px) 0 0)", true},
        {"rect(0 10% 0 0)", false},
        {"rect(0 calc(10% + 1px) 0 0)", false},
        {"rect(0 calc(1px + min(10%, 2px)) 0 0)", false},
        {"rect(0 calc(10%) 0 0)", false},
    };
    const std::string shapeSyntax = "<length-percentage> | auto ]{4} [ round";
    const std::string clipSyntax = "The syntax for rect() in the \"clip\" property is rect( [ <length> | auto ]{4} )";
    for (const Case &c : cases) {
        const std::string out =
            listed({{"a.css", std::string("p { position: absolute; clip: ") + c.value + " }\n"}}, {"--css", "a.css"});
        EXPECT_EQ(countOf(out, "|error|") == 0, c.valid) << c.value << "\n" << out;
        EXPECT_EQ(countOf(out, shapeSyntax), 0u) << c.value << "\n" << out;
        EXPECT_EQ(countOf(out, clipSyntax), c.valid ? 0u : 1u) << c.value << "\n" << out;
    }
    // The basic shape keeps its percentages, inside calc() too, and its own syntax.
    const std::string shape = listed({{"a.css", "p { clip-path: rect(0 calc(10% + 1px) 0 0) }\n"
                                                "q { clip-path: rect(0 1px) }\n"}},
                                     {"--css", "a.css"});
    EXPECT_EQ(countOf(shape, "|error|1:"), 0u) << shape;
    EXPECT_EQ(countOf(shape, shapeSyntax), 1u) << shape;
}

TEST(CssMiscGrammarsEndToEnd, SvgAttributeValuesAreCheckedAsCss)
{
    const std::string good =
        listed({{"a.html",
                 svgPage("<polygon points=\"0,0 10,0 5 8\" fill=\"url(#g) red\" stroke=\"none\"/>"
                         "<circle r=\"4\" cx=\"5\" cy=\"5\"/><rect x=\"1\" y=\"10%\" width=\"2\" height=\"2\"/>"
                         "<text x=\"1 2 3\" dx=\"1,2\">t</text><set attributeName=\"x\" to=\"2\" fill=\"freeze\"/>")}},
               {"a.html"});
    EXPECT_EQ(good.find("attribute is invalid"), std::string::npos) << good;

    const std::string bad = listed({{"a.html", svgPage("<polyline points=\"0,0 10,x\"/><circle r=\"red\"/>"
                                                       "<rect x=\"1 2\"/><polygon points=\"179-185,218-203\"/>")}},
                                   {"a.html"});
    EXPECT_TRUE(anyLineHas(messageLines(bad), "The value of the \"points\" attribute is invalid. The expected syntax "
                                              "is \"[ <number>+ ]#\", which is a list of <number>s separated by "
                                              "spaces and/or commas."))
        << bad;
    EXPECT_TRUE(anyLineHas(messageLines(bad), "The value of the \"r\" attribute is invalid. The expected syntax is "
                                              "\"<length-percentage>\"."))
        << bad;
    EXPECT_TRUE(anyLineHas(messageLines(bad), "The value of the \"x\" attribute is invalid.")) << bad;
}

TEST(CssMiscGrammarsEndToEnd, AnSvgStrokeWidthIsALengthPercentageOrNumber)
{
    for (const char *value : {"2", "1.5px", "10%", " 3 ", "0.5e1", "10PX", "calc(1px + 2%)", "var(--w)", "inherit"}) {
        const std::string out =
            listed({{"a.html", svgPage(std::string("<circle r=\"2\" stroke-width=\"") + value + "\"/>")}}, {"a.html"});
        EXPECT_EQ(out.find("\"stroke-width\" attribute is invalid"), std::string::npos) << value << "\n" << out;
    }
    for (const char *value : {"2pxx", "none", "1 2", "thick"}) {
        const std::string out =
            listed({{"a.html", svgPage(std::string("<circle r=\"2\" stroke-width=\"") + value + "\"/>")}}, {"a.html"});
        EXPECT_TRUE(anyLineHas(messageLines(out), "The value of the \"stroke-width\" attribute is invalid."))
            << value << "\n"
            << out;
    }
}

TEST(CssMiscGrammarsEndToEnd, SvgPaintAttributesAreCheckedAsPaints)
{
    // fill and stroke take a paint; the animation elements' fill is no paint, and a paint
    // written with "!important" (which conforming documents carry) is left alone.
    const std::string good =
        listed({{"a.html", svgPage("<rect fill=\"url(#g) none\" stroke=\"currentColor\" width=\"1\" height=\"1\"/>"
                                   "<rect fill=\"context-stroke\" stroke=\"#0f0\" width=\"1\" height=\"1\"/>"
                                   "<rect fill=\"red !important\" stroke=\"blue !IMPORTANT\" width=\"1\" height=\"1\"/>"
                                   "<animate attributeName=\"x\" to=\"2\" dur=\"1s\" fill=\"remove\"/>"
                                   "<animateTransform attributeName=\"transform\" dur=\"1s\" fill=\"freeze\"/>"
                                   "<linearGradient id=\"g\"/>")}},
               {"a.html"});
    EXPECT_EQ(good.find("attribute is invalid"), std::string::npos) << good;

    const std::string bad = listed(
        {{"a.html", svgPage("<rect fill=\"dotted\" width=\"1\" height=\"1\"/><circle r=\"1\" stroke=\"1px\"/>")}},
        {"a.html"});
    for (const char *name : {"fill", "stroke"})
        EXPECT_TRUE(anyLineHas(messageLines(bad), "The value of the \"" + std::string(name) +
                                                      "\" attribute is invalid. The expected syntax is \"none | "
                                                      "<color> | <url> [none | <color>]? | context-fill | "
                                                      "context-stroke\"."))
            << name << "\n"
            << bad;
}

// The properties whose values are only a value type: a length (the scroll margins share
// outline-offset's), non-negative ones, and a colour for the old scrollbar colour names.
TEST(CssMiscGrammarsEndToEnd, ValueTypePropertiesCheckTheirValues)
{
    const FileList files = {{"a.css", "b { outline-offset: -2px; scroll-margin-top: 3px; line-height-step: 4px;\n"
                                      "  shape-padding: 10%; scrollbar-3dlight-color: red }\n"
                                      "a { outline-offset: red; scroll-margin-left: auto; line-height-step: -1px;\n"
                                      "  shape-padding: -3px; scrollbar-3dlight-color: 5px }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(out, "|error|"), 5u) << out;
    for (const char *at : {"3:21|", "3:46|", "3:70|", "4:18|", "4:49|"})
        EXPECT_NE(out.find(std::string(at) + "-1|error|"), std::string::npos) << at << "\n" << out;
}

// Support notes name as lacking only the browsers that lack the feature: Safari took Q, isolate,
// the i modifier and unprefixed backdrop-filter long ago, and Edge 79+ takes everything Chrome
// does; conic gradients, rect(), alpha percentages and container queries are in every current
// engine. A feature one engine still lacks keeps the engine's name.
TEST(CssMiscGrammarsEndToEnd, SupportNotesDoNotNameBrowsersThatShipTheFeature)
{
    struct Case {
        const char *sheet;
        const char *note;  // the note's text up to its links and shown-times sentence
    };
    const Case cases[] = {
        {"p { width: 1Q }",
         "The CSS absolute length unit (\"Q\") is not supported by Safari 13.0- but is supported by current versions "
         "of all major browsers."},
        {"p { unicode-bidi: isolate }",
         "The \"isolate\" value for the \"unicode-bidi\" property is not supported by Edge 18-, Internet Explorer and "
         "Safari 10.1- (unless -webkit-isolate is used"},
        {"p { text-orientation: sideways }",
         "for the \"text-orientation\" property is supported by current versions of all major browsers but not by "
         "Edge 18- and Internet Explorer."},
        {"p { shape-outside: circle(50%) }",
         "The shape-* properties (like shape-outside, shape-margin, and shape-image-threshold) are not supported by "
         "some older browsers."},
        {"p { all: unset }",
         "For example, IE (including IE11) and Edge 18- do not support this property. However, it is supported by "
         "Chrome 37+, Edge 79+, Firefox 27+, Opera 24+, and Safari 9.1+."},
        {"p { backdrop-filter: blur(2px) }",
         "and Safari 17- (without the -webkit- prefix), but is supported by Chrome 76+, Edge 79+, Firefox 103+, Opera "
         "64+, and Safari 18+."},
        {"a[href$=\".pdf\" i] { margin: 0 }",
         "The case-insensitive modifier is supported by current versions of all major browsers but not by Edge 18- "
         "and Internet Explorer (including IE11)."},
        {"input:indeterminate { margin: 0 }",
         "For example, Edge 18-, Internet Explorer, and Safari 9.1- do not support this pseudo-class with "
         "type=\"radio\"."},
        {"p { background: conic-gradient(red, blue) }",
         "The conic-gradient() function is supported by current versions of all major browsers but not by some "
         "older browsers."},
        {"p { clip-path: rect(0 0 0 0) }",
         "The rect() function is gaining support but may not yet be widely supported."},
        {"p { opacity: 50% }",
         "Percentages for opacity/<alpha-value> values are not supported by some older browsers. Use a <number> value "
         "for better backward compatibility."},
        {"div { container-type: inline-size }",
         "The \"container-type\" property is a relatively new property. Some browsers (especially older ones) may "
         "not support (or fully support) this property."},
        // Chrome alone takes these: Firefox and Safari are still named.
        {"p { touch-action: pan-up }",
         "The \"pan-up\", \"pan-down\", \"pan-left\", and \"pan-right\" values are not supported by Firefox nor "
         "Safari, but are supported by Chrome 55+, Edge 79+, and Opera 42+."},
    };
    for (const Case &c : cases) {
        const std::string out = listed({{"a.css", std::string(c.sheet) + "\n"}, {"compat.veo", kCompatibilityNotes}},
                                       {"--veo", "compat.veo", "--css", "a.css"});
        EXPECT_NE(out.find(c.note), std::string::npos) << c.sheet << "\n" << out;
        EXPECT_EQ(out.find("Edge (including Edge 16)"), std::string::npos) << out;
        EXPECT_EQ(out.find("by some major browsers"), std::string::npos) << out;
        EXPECT_EQ(out.find("is not widely supported"), std::string::npos) << out;
        EXPECT_EQ(out.find("experimental function"), std::string::npos) << out;
    }
}

// Support notes shown by default say "limited" only of what a current engine lacks: every engine
// now takes overflow-block and overflow-inline, the side-relative background-position-x and -y,
// and Mark, MarkText and ButtonBorder are in two engines and no longer experimental; properties two
// engines ship are not widely supported rather than of limited or no support. The near misses
// still lack an engine (or two) and keep their notes.
TEST(CssMiscGrammarsEndToEnd, DefaultSupportNotesDoNotUnderstateShippedFeatures)
{
    struct Case {
        const char *sheet;
        const char *note;  // the note's text up to its links and shown-times sentence
        const char *gone;  // what the old note said, or null
    };
    const Case cases[] = {
        {"p { overflow-block: auto }",
         "|2020041402|warning|The \"overflow-block\" and \"overflow-inline\" properties are relatively new. Older "
         "browsers may not support them.",
         "very limited support"},
        {"p { overflow-inline: hidden }", "|2020041402|warning|The \"overflow-block\" and \"overflow-inline\"",
         "very limited support"},
        {"p { background-position-x: right 10px }",
         "|2020093002|warning|The two-value side-relative syntax for the \"background-position-x\" and "
         "\"background-position-y\" properties that supports offsets from any edge is relatively new. Older browsers "
         "may not support it.",
         "has limited support"},
        {"p { background-position-y: bottom 1em }", "any edge is relatively new.", "has limited support"},
        {"p { border: 1px solid ButtonBorder }",
         "|2025011600|warning|The color \"ButtonBorder\" is not supported by every current browser.", "experimental"},
        {"p { background: Mark; color: MarkText }", "|2025011600|warning|The color \"MarkText\" is not supported",
         "experimental"},
        // In two of the three engines: not widely supported, but not "limited or no support".
        {"p { font-variant-emoji: emoji }",
         "|2023032800|warning|The \"font-variant-emoji\" property is not widely supported.", "limited or no support"},
        {"p { font-language-override: \"TRK\" }",
         "|2020070809|warning|The \"font-language-override\" property is not widely supported.",
         "limited or no support"},
        {"p { text-justify: inter-word }", "|2017101912|warning|The \"text-justify\" property is not widely supported.",
         "limited or no support"},
        {"p { font-width: 75% }",
         "|2025051500|warning|The \"font-width\" experimental property is not widely supported.",
         "limited or no support"},
        {"ruby { ruby-overhang: none }",
         "|2017101910|warning|The \"ruby-overhang\" experimental property is not widely supported.",
         "limited or no support"},
        {"a { text-decoration-inset: 1px }",
         "|2025122306|warning|The \"text-decoration-inset\" experimental property is not widely supported.",
         "limited or no support"},
        // Firefox 159 was the last engine to take auto.
        {"p { animation-duration: auto }",
         "|2023072300|warning|The \"auto\" value is gaining support but may not yet be widely supported.",
         "limited or no support"},
        // Near misses: still short of an engine, so their notes stay.
        {"p { hanging-punctuation: first }",
         "|2017101806|warning|The \"hanging-punctuation\" property has limited or no support.", nullptr},
        {"p { overflow-clip-margin: 2px }",
         "|2021082201|warning|The \"overflow-clip-margin\" property is not widely supported.", nullptr},
    };
    for (const Case &c : cases) {
        const std::string out = listed({{"a.css", std::string(c.sheet) + "\n"}}, {"--css", "a.css"});
        EXPECT_NE(out.find(c.note), std::string::npos) << c.sheet << "\n" << out;
        if (c.gone != nullptr) {
            EXPECT_EQ(out.find(c.gone), std::string::npos) << c.sheet << "\n" << out;
        }
    }
    // AccentColor and AccentColorText are in every engine (Chrome 149, Firefox 103, Safari 16.5):
    // no support note, in a sheet or a page; ButtonBorder beside them keeps its own.
    const std::string sheet = listed({{"a.css", "p { color: AccentColorText; background: accentcolor; "
                                                "border: 1px solid ButtonBorder }\n"}},
                                     {"--css", "a.css"});
    EXPECT_EQ(sheet.find("AccentColor"), std::string::npos) << sheet;
    EXPECT_EQ(sheet.find("accentcolor"), std::string::npos) << sheet;
    EXPECT_NE(sheet.find("|2025011600|warning|The color \"ButtonBorder\" is not supported"), std::string::npos)
        << sheet;
    const std::string page = listed({{"page.html", "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head>"
                                                   "<body>\n<p style=\"color: AccentColor\">x</p>\n</body></html>\n"}},
                                    {"page.html"});
    EXPECT_EQ(page.find("has limited support"), std::string::npos) << page;
}

// The compatibility notes likewise: xxx-large, the two-value font-size-adjust, safe and unsafe
// alignment, the sideways writing modes, xywh() and seven properties (animation-composition, the
// font-synthesis longhands, font-variant-position, text-wrap-mode and -style) are in every current
// engine. The near misses still lack one (hyphenate-limit-chars outside a Safari beta, last
// baseline in align-content, full-size-kana in Chrome).
TEST(CssMiscGrammarsEndToEnd, CompatibilityNotesDoNotUnderstateShippedFeatures)
{
    struct Case {
        const char *sheet;
        const char *note;
        const char *gone;
    };
    const Case cases[] = {
        {"p { font-size: xxx-large }",
         "The \"xxx-large\" font-size is relatively new. Older browsers may not support it.", "not yet widely"},
        {"p { font-size-adjust: ex-height 0.5 }",
         "The two-value syntax for the \"font-size-adjust\" property is relatively new. Older browsers may not "
         "support it.",
         "very limited"},
        {"p { align-content: safe center }",
         "The \"safe\" and \"unsafe\" values for the \"align-content\" property are relatively new. Older browsers "
         "may not support them.",
         "have limited support"},
        {"p { align-items: unsafe end }", "values for the \"align-items\" property are relatively new.",
         "have limited support"},
        {"p { justify-content: safe center }", "values for the \"justify-content\" property are relatively new.",
         "have limited support"},
        {"p { writing-mode: sideways-lr }",
         "The \"sideways-lr\" and \"sideways-rl\" values for the \"writing-mode\" property are relatively new. Older "
         "browsers may not support them.",
         "have limited support"},
        {"p { clip-path: xywh(0 0 10px 10px) }",
         "The xywh() function is relatively new. Older browsers may not support it.", "has limited support"},
        // Properties every engine ships: a relatively new property, a message.
        {"p { animation-composition: add }",
         "|2022061401|message|The \"animation-composition\" property is a relatively new property.",
         "not widely supported"},
        {"p { font-synthesis-small-caps: none }",
         "|2022053100|message|The \"font-synthesis-small-caps\" property is a relatively new property.",
         "not widely supported"},
        {"p { font-synthesis-style: none }",
         "|2022053102|message|The \"font-synthesis-style\" property is a relatively new property.",
         "not widely supported"},
        {"p { font-synthesis-weight: none }",
         "|2022053101|message|The \"font-synthesis-weight\" property is a relatively new property.",
         "not widely supported"},
        {"p { font-variant-position: super }",
         "|2020070805|message|The \"font-variant-position\" property is a relatively new property.",
         "not widely supported"},
        {"p { text-wrap-mode: nowrap }",
         "|2023121803|message|The \"text-wrap-mode\" property is a relatively new property.", "not widely supported"},
        {"p { text-wrap-style: balance }",
         "|2023121805|message|The \"text-wrap-style\" property is a relatively new property.", "not widely supported"},
        // Chrome 101, Firefox 107, Safari 15.4.
        {"@font-palette-values --p { font-family: X }",
         "|2022071800|warning|The @font-palette-values at-rule is gaining support but may not yet be widely supported.",
         "has limited support"},
        // Chrome 92, Firefox 92, Safari 17: a relatively new descriptor, a message.
        {"@font-face { font-family: X; src: url(x.woff2); size-adjust: 90% }",
         "|2021082001|message|The \"size-adjust\" descriptor is a relatively new descriptor.", "not widely supported"},
        // Near misses.
        {"@font-face { font-family: X; src: url(x.woff2); font-width: 75% }",
         "|2025051500|warning|The \"font-width\" descriptor has limited or no support.", nullptr},
        {"@function --f() { result: 1px }", "|2025051402|warning|The @function at-rule has limited or no support.",
         nullptr},
        {"p { hyphenate-limit-chars: 6 3 2 }",
         "|2023031600|warning|The \"hyphenate-limit-chars\" property is not widely supported.", nullptr},
        {"p { align-content: last baseline }",
         "The \"last baseline\" value for the \"align-content\" property has limited support.", nullptr},
        {"p { text-transform: full-size-kana }",
         "The \"full-size-kana\" value for the \"text-transform\" property has very limited support.", nullptr},
    };
    for (const Case &c : cases) {
        const std::string out = listed({{"a.css", std::string(c.sheet) + "\n"}, {"compat.veo", kCompatibilityNotes}},
                                       {"--veo", "compat.veo", "--css", "a.css"});
        EXPECT_NE(out.find(c.note), std::string::npos) << c.sheet << "\n" << out;
        if (c.gone != nullptr) {
            EXPECT_EQ(out.find(c.gone), std::string::npos) << c.sheet << "\n" << out;
        }
    }
}

// The s modifier of an attribute selector is standard and in two engines (Firefox 66, Safari
// 27), not experimental; Chrome still lacks it, so the note stays, in either case of the letter.
TEST(CssMiscGrammarsEndToEnd, TheCaseSensitiveModifierIsNotCalledExperimental)
{
    struct Case {
        const char *sheet;
        const char *note;
    };
    const Case cases[] = {
        {"[type=\"a\" s] { margin: 0 }",
         "|2021081003|warning|The case-sensitive modifier is not supported by every current browser."},
        {"ol[type='A' S] { margin: 0 }", "|2021081003|warning|The case-sensitive modifier is not supported"},
        {"a[data-x=\"1\" s], b { margin: 0 }", "|2021081003|warning|The case-sensitive modifier is not supported"},
    };
    for (const Case &c : cases) {
        const std::string out = listed({{"a.css", std::string(c.sheet) + "\n"}}, {"--css", "a.css"});
        EXPECT_NE(out.find(c.note), std::string::npos) << c.sheet << "\n" << out;
        EXPECT_EQ(out.find("experimental"), std::string::npos) << c.sheet << "\n" << out;
    }
}

// A nested rule's '&' after a class, ID, attribute or pseudo-class selector is the nesting
// selector: no error and no warning on the name before it. After a pseudo-element it stays an
// error.
TEST(CssMiscGrammarsEndToEnd, TheNestingSelectorMayFollowAnySimpleSelector)
{
    struct Case {
        const char *selector;
        bool error;
    };
    const Case cases[] = {
        {".l&", false},       {"#i&", false},
        {"[data-a]&", false}, {":hover&", false},
        {".a&:focus", false}, {":is(.a, .b)&", false},
        {"p .a& > i", false}, {"&.l", false},
        {"::before&", true},  {"::before:hover&", true},
    };
    for (const Case &c : cases) {
        const std::string sheet = std::string(".k { ") + c.selector + " { margin: 0 } }\n";
        const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
        EXPECT_EQ(out.find("|error|") != std::string::npos, c.error) << sheet << out;
        for (const char *id : {"|115|", "|116|", "|2013122500|"})
            EXPECT_EQ(out.find(id), std::string::npos) << sheet << out;
    }
}
