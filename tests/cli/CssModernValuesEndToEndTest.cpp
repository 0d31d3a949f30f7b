// Today's CSS through qmcheck: a value that uses var(), env() or a typed attr() is taken whatever it
// substitutes while what no substitution mends is still reported; a custom property's own value; colour
// channels out of range are clamped; @custom-media; the UTF-8 labels of a data: URL; an
// @font-face src with an SVG font; the current grammars of cursor hotspots and voice-pitch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// A case's place in its list gives its line number in the sheet, so the text must hold no line
// break, and it must close its own braces or the next case would be read as part of it.
struct Case {
    const char *css;  // one line of the sheet
    bool error;       // whether the line gets an error
};

// Writes the text to a.css, runs qmcheck on that one file and returns what it printed. Each
// message comes out as line, type and text joined by bars, the shape that lineHas and the literal
// searches in the tests rely on.
std::string checkSheet(const std::string &sheet)
{
    // The order of these fields is fixed by the searches: "1|error|" is found only while the line
    // number comes first and the type second.
    std::vector<std::string> args = listEverything("%linenum%|%type%|%msgtext%");
    // Many cases share one sheet, so the limits are set far above what it can yield; a cap reached
    // early would drop the messages of later lines.
    args.insert(args.end(), {"--css", "--maxerr=1000000", "--maxwarn=1000000", "a.css"});
    return qmcheckOnFiles("qm_css_modern", {{"a.css", sheet}}, args).out;
}

// Tells whether a message of the given type was reported for the given line, counted from 1.
bool lineHas(const std::string &out, size_t line, const std::string &type)
{
    const std::string head = std::to_string(line) + "|" + type + "|";
    // Searching backwards from position 0 can match only at the start of a message, so the same
    // characters quoted inside a message text do not count.
    for (const std::string &message : messageLines(out))
        if (message.rfind(head, 0) == 0)
            return true;
    return false;
}

// All cases in one sheet, one per line.
void expectErrorLines(const std::vector<Case> &cases)
{
    // Case i lands on line i + 1, because each rule is followed by one line break and nothing
    // stands before the first.
    std::string sheet;
    for (const Case &c : cases)
        sheet += std::string(c.css) + "\n";
    // One run serves all the cases; the loop below only reads its output.
    const std::string out = checkSheet(sheet);
    // An expectation that fails does not stop the loop, so one run shows every wrong case with its
    // rule. Only errors are compared: a line marked false may still draw a warning.
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lineHas(out, i + 1, "error"), cases[i].error) << cases[i].css << "\n" << out;
}

}  // namespace

TEST(CssModernValuesEndToEnd, AValueThatUsesVarIsTakenWhateverItsComponentsAndSeparators)
{
    // Each line could be valid after substitution. In translate(var(--x) 0) the variable may hold
    // "5px," with its comma, and five var() in border-width may still give four widths, since a
    // custom property can be empty. A line with several declarations passes only if none of them
    // gets an error.
    expectErrorLines({
        {"a { color: oklch(var(--l)/1); }", false},
        {"a { outline: var(--c) dotted 2px; }", false},
        {"a { box-shadow: var(--a) 0 0 0 3px inset; }", false},
        {"a { background: linear-gradient(45deg, red 49%, var(--t) 51%); }", false},
        {"a { transform: translate(var(--x) 0); }", false},
        {"a { transform: translate(var(--x)) rotate(var(--r)) scale(var(--s), 1); }", false},
        {"a { color: rgb(var(--rgb) / var(--alpha)); }", false},
        {"a { color: hsl(var(--h) var(--s) var(--l) / .5); }", false},
        {"a { margin: var(--y) var(--x) 0; padding: var(--p); }", false},
        {"a { width: calc(var(--w) * 2 + 1px); height: calc(100% - var(--h)); }", false},
        {"a { border: var(--bw) solid var(--bc); border-width: var(--a) var(--b) var(--c) var(--d) var(--e); }", false},
        {"a { font: var(--size)/var(--lh) var(--family); }", false},
        {"a { transition: opacity var(--d) var(--e), transform var(--d); }", false},
        {"a { grid-template-columns: repeat(var(--n), minmax(0, 1fr)); }", false},
        {"a { padding: env(safe-area-inset-top) var(--p, 4px 8px); }", false},
        {"a { background-image: linear-gradient(var(--angle), var(--from), var(--to)); }", false},
        {"a { filter: drop-shadow(var(--shadow)) blur(var(--b)); }", false},
        {"a { color: var(--a, var(--b, #fff)); }", false},
        {"a { inset: var(--x) auto; z-index: var(--z); }", false},
    });
}

TEST(CssModernValuesEndToEnd, WhatNoSubstitutionMendsIsStillAnErrorBesideAVar)
{
    // A var() excuses only what its own substitution could change. In the calc() and hsl() lines
    // the broken function stands beside the var() and does not contain it, so it is still held to
    // its own grammar. The plain red at the end shows that the errors above do not spill onto a
    // sound line.
    expectErrorLines({
        {"a { color: var(x); }", true},                             // the name wants two dashes
        {"a { color: var(--); }", true},                            // dashes alone
        {"a { color: var(); }", true},                              // no name
        {"a { color: var(--a --b); }", true},                       // a missing comma in var() itself
        {"a { margin: var(--a) bogus(1px); }", true},               // an unknown function
        {"a { width: calc(var(--a) + 1px) calc(1px + ); }", true},  // a function that holds no var()
        {"a { color: var(--a) #12345; }", true},                    // no hex colour
        {"a { color: rgb(var(--a)) hsl(1 2% 3% 4% 5%); }", true},
        {"a { transform: translate(var(--x) 0) rotat(1deg); }", true},
        {"a { color: red; }", false},
    });
}

// An attr() that names a type or unit is substituted like var(): any property takes it. A bare
// attr() stands for a string, which colour and display do not take; a bad type is still an error.
TEST(CssModernValuesEndToEnd, ATypedAttrIsTakenByAnyProperty)
{
    // The pairs differ by the type alone: attr(data-color) is an error for color, while
    // attr(data-color type(<color>)) is not. A fallback such as red does not stand in for a type,
    // and a typed attr() does not excuse the unknown function next to it.
    expectErrorLines({
        {"a { color: attr(data-color type(<color>)); }", false},
        {"a { background-color: attr(data-bg type(<color>), red); }", false},
        {"a { border: 1px solid attr(data-c type(<color>)); }", false},
        {"a { display: attr(data-d type(<custom-ident>)); }", false},
        {"a { view-transition-name: attr(id type(<custom-ident>)); }", false},
        {"a { color: rgb(attr(data-r type(<number>)) 0 0); }", false},
        {"a { color: attr( svg|fill type(*) ); }", false},
        {"a { width: attr(data-w px); }", false},
        {"a { color: attr(data-color); }", true},
        {"a { color: attr(data-color, red); }", true},
        {"a { display: attr(data-d); }", true},
        // A comment is no type.
        {"a { color: attr(data-color /* no type */); }", true},
        {"a { color: attr(/* a */ data-color /* b */ type(<color>)); }", false},
        {"a { color: attr(data-color type(<colour>)); }", true},
        {"a { color: attr(data-color type(<color>)) bogus(1px); }", true},
    });
}

TEST(CssModernValuesEndToEnd, ACustomPropertysOwnValueIsMatchedAgainstNoGrammar)
{
    // Text that is an error in an ordinary property passes here: #12345 is refused in color by an
    // earlier test but accepted as the value of --u. The last three lines fail for reasons below
    // any property grammar: a space inside an unquoted url(), a var() whose name lacks its dashes,
    // and a closing bracket that was never opened.
    expectErrorLines({
        {"a { --x: 1px solid; --y: foo(1, 2) bar; --z: { a: b }; }", false},
        {"a { --w: oklch(var(--l)/1) 0 0 0 3px inset; --v: 300%; --u: #12345; }", false},
        {"a { --t: rgb(300 0 0); --s: [a] 1; --r: rgb(1 2) translate(1px 2px) calc(1px + ); }", false},
        // What makes it unparseable, or a substitution malformed, is still an error.
        {"a { --q: url(a b); }", true},
        {"a { --p: var(x); }", true},
        {"a { --o: 1px ) 2px; }", true},
    });
}

TEST(CssModernValuesEndToEnd, ColourChannelsOutOfRangeAreClampedWithAWarning)
{
    struct Clamp {
        const char *css;
        const char *text;  // the warning's text
    };
    // The limit depends on the channel and on how the value is written: 0 to 255 for an rgb()
    // number, 0% to 100% for a percentage, 0 to 1 for a plain alpha. The warning keeps the unit,
    // so 120% is clamped to 100% and not to 255.
    const Clamp cases[] = {
        {"a { color: rgb(300 0 0); }", "The value 300 is out of range here and is clamped to 255."},
        {"a { color: rgb(-5, 0, 0); }", "The value -5 is out of range here and is clamped to 0."},
        {"a { color: rgb(120% 0% 0%); }", "The value 120% is out of range here and is clamped to 100%."},
        {"a { color: hsl(0 150% 50%); }", "The value 150% is out of range here and is clamped to 100%."},
        {"a { color: hsl(0, 50%, -10%); }", "The value -10% is out of range here and is clamped to 0%."},
        {"a { color: rgb(0 0 0 / 2); }", "The value 2 is out of range here and is clamped to 1."},
        {"a { color: rgba(0, 0, 0, 150%); }", "The value 150% is out of range here and is clamped to 100%."},
        {"a { color: hwb(0 120% 0%); }", "The value 120% is out of range here and is clamped to 100%."},
    };
    std::string sheet;
    for (const Clamp &c : cases)
        sheet += std::string(c.css) + "\n";
    const std::string out = checkSheet(sheet);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Being out of range must not make the value invalid, so the warning has to come without
        // an error on the same line.
        EXPECT_FALSE(lineHas(out, i + 1, "error")) << cases[i].css << "\n" << out;
        // For the first case the text sought is "1|warning|The value 300 is out of range here and
        // is clamped to 255.", which ties the wording to its line and type.
        EXPECT_TRUE(anyLineHas(messageLines(out), std::to_string(i + 1) + "|warning|" + cases[i].text))
            << cases[i].css << "\n"
            << out;
    }
    // In range and after a var() (whose place among the channels is unknown) nothing is said.
    const std::string quiet = checkSheet("a { color: rgb(255 0 0 / 1); }\nb { color: rgba(var(--rgb), 300); }\n");
    // If --rgb holds "1, 2, 3", the 300 is an alpha with limit 1; if it holds "1", it is the green
    // channel with limit 255. The words sought are common to the clamp warnings above, so one on
    // either line fails the test.
    EXPECT_EQ(countOf(quiet, "is clamped"), 0u) << quiet;
}

TEST(CssModernValuesEndToEnd, CustomMediaIsAWarningThatBrowsersDoNotSupportIt)
{
    // The line breaks inside the literals number the rules 1 to 3 for the checks below.
    const std::string out = checkSheet("@custom-media --narrow (max-width: 30em);\n"
                                       "@media (--narrow) { a { color: red } }\n"
                                       "@custom-medya --x (width > 1px);\n");
    EXPECT_TRUE(lineHas(out, 1, "warning")) << out;
    EXPECT_FALSE(lineHas(out, 1, "error")) << out;
    EXPECT_NE(out.find("1|warning|The @custom-media at-rule is a draft that browsers do not support."),
              std::string::npos)
        << out;
    EXPECT_TRUE(lineHas(out, 3, "error")) << out;  // a misspelt name is still unknown
}

TEST(CssModernValuesEndToEnd, EveryUtf8LabelNamesTheCharsetOfADataUrl)
{
    // The three accepted spellings are labels of UTF-8 in the Encoding Standard, where case does
    // not matter. The unknown label shows that the charset parameter is really looked at.
    expectErrorLines({
        {"a { background: url(\"data:image/svg+xml;charset=utf8,%3Csvg%3E%3C/svg%3E\"); }", false},
        {"a { background: url(\"data:image/svg+xml;charset=UTF-8,%3Csvg%3E%3C/svg%3E\"); }", false},
        {"a { background: url(\"data:image/svg+xml;charset=unicode-1-1-utf-8,x\"); }", false},
        {"a { background: url(\"data:image/svg+xml;charset=klingon,x\"); }", true},
    });
}

TEST(CssModernValuesEndToEnd, AFontFaceSrcWithAnSvgFontIsCheckedWithoutAnInternalError)
{
    // The SVG font comes last in a list, alone, and with a format(). Each sheet has its own run,
    // so a failure points to a single form.
    for (const char *sheet :
         {"@font-face { font-family: F; src: url(a.ttf), url(a.svg); }", "@font-face{font-family:F;src:url(a.svg)}",
          "@font-face { font-family: F; src: url(a.svg) format(\"svg\") }\n"}) {
        const std::string out = checkSheet(sheet);
        EXPECT_EQ(out.find("2023021400"), std::string::npos) << sheet << "\n" << out;
        // The bars on both sides match the type field and not the word in a message text; without
        // a line number, an error anywhere in the sheet fails.
        EXPECT_EQ(out.find("|error|"), std::string::npos) << sheet << "\n" << out;
    }
}

TEST(CssModernValuesEndToEnd, CursorHotspotsAndVoicePitchFollowTheirCurrentGrammars)
{
    // A hotspot is two numbers or none, and they may be negative or fractional. For voice-pitch, a
    // keyword and a signed offset may come in either order but not twice, and "absolute" may stand
    // on either side of its frequency.
    expectErrorLines({
        {"a { cursor: url(a.cur) 10.2 -25.4, auto; }", false},
        {"a { cursor: url(a.cur) 4 4, pointer; }", false},
        {"a { cursor: url(a.cur) 4, pointer; }", true},  // one coordinate
        {"a { voice-pitch: -20Hz; }", false},
        {"a { voice-pitch: low -10Hz; }", false},
        {"a { voice-pitch: +1.2st medium; }", false},
        {"a { voice-pitch: 120Hz absolute; }", false},
        {"a { voice-pitch: absolute 0.5kHz; }", false},
        {"a { voice-pitch: absolute -20Hz; }", true},  // an absolute pitch is not negative
        {"a { voice-pitch: low high; }", true},
        {"a { voice-pitch: 2st 3st; }", true},
        {"a { voice-pitch: 10px; }", true},
    });
}

TEST(CssModernValuesEndToEnd, AMessageQuotesTheGrammarItsCheckApplies)
{
    const std::string out = checkSheet("a { text-decoration-skip: objects; }\n"
                                       "b { transition-duration: -1s; }\n"
                                       "c { -webkit-text-decoration-skip: objects; }\n"
                                       "d { -webkit-text-decoration-skip: edges leading-spaces trailing-spaces; }\n"
                                       "e { -webkit-text-decoration-skip: spaces leading-spaces; }\n"
                                       "f { text-decoration-skip: auto; transition-duration: 0s, 2s; }\n");
    EXPECT_NE(out.find("1|error|The value of the \"text-decoration-skip\" experimental property is invalid. This "
                       "value can be \"none | auto\"."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("2|error|The value of the \"transition-duration\" property is invalid. This value can be "
                       "\"<time [0s,∞]>#\"."),
              std::string::npos)
        << out;
    // The prefixed property keeps its browser's own keywords.
    EXPECT_FALSE(lineHas(out, 3, "error")) << out;
    EXPECT_FALSE(lineHas(out, 4, "error")) << out;
    EXPECT_TRUE(lineHas(out, 5, "error")) << out;
    EXPECT_FALSE(lineHas(out, 6, "error")) << out;
}
