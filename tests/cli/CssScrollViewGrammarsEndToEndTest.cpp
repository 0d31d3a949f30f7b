// The scroll, scrollbar, view-timeline, will-change and size grammars through qmcheck --css: the
// strictness written first, the scrollbar pair reaching the contrast check with accessibility
// checking, the notes with their counters per document, and the hints of refused sizes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Works on a copy of the files so that compat.veo can be added to each run. Adding the file
// changes nothing by itself: it takes effect only when the test's options name it with --veo.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    FileList all = files;
    all.push_back({"compat.veo", kCompatibilityNotes});
    return qmcheckOnFiles("qm_css_scroll", all, args).out;
}

}  // namespace

TEST(CssScrollViewGrammarsEndToEnd, ValuesTakenAndRefused)
{
    // Each rule stands on its own line, so the line number in a message tells which rule it
    // belongs to. Changing the text within a line shifts the columns expected below.
    const FileList files = {{"a.css", "p { scroll-snap-type: mandatory x }\n"
                                      "q { scroll-snap-type: y proximity; scroll-padding: auto 10%; "
                                      "scrollbar-gutter: both-edges stable }\n"
                                      "r { view-timeline: --a block, --b 10px auto; will-change: auto, transform }\n"
                                      "s { width: 5 lvmax; height: -10px; scroll-chaining: whatever }\n"
                                      "t { view-transition-name: a b; scrollbar-color: red }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:23|2023030100|error|Expected a \"x | y | block | inline | both\" value before "
                             "\"mandatory\"."))
        << out;
    // Line 2 is taken; scrollbar-gutter, which every engine ships (Chrome 94, Firefox 97, Safari 18.2),
    // has no note.
    EXPECT_EQ(countOf(out, "\n2:"), 0u) << out;
    // auto is valid for will-change only on its own. In the list "auto, transform" it is read as a
    // list item, so the error stands on auto at column 59, and the message offers only what an
    // item may be.
    EXPECT_TRUE(hasLine(out, "3:59|-1|error|Expected a \"scroll-position | contents | <custom-ident>\" value here."))
        << out;
    EXPECT_EQ(countOf(out, "|2017101914|"), 1u) << out;
    // The hint is placed on the number, column 12, and not on the detached unit at column 14,
    // though its text names the unit.
    EXPECT_NE(out.find("4:12|-1|error|If this value should be a length, then a number should immediately precede "
                       "\"lvmax\", with no whitespace between the number and the unit."),
              std::string::npos)
        << out;
    EXPECT_TRUE(hasLine(out,
                        "4:29|-1|error|The \"height\" property has a value that is negative (-10px) but this value "
                        "cannot be negative."))
        << out;
    // Unprefixed, the -ms- scrolling property's value is not checked: only the property note.
    EXPECT_EQ(countOf(out, "\n4:36|-1|"), 0u) << out;
    // The property takes a single name, so a is accepted and the error points at the surplus b in
    // column 29.
    EXPECT_TRUE(hasLine(out, "5:29|-1|error|This part of the property value is invalid (or contains an error): \"b\". "
                             "It should be removed or corrected."))
        << out;
    // scrollbar-color needs two colors, thumb and then track, so red alone makes the whole value
    // invalid and the error stands where the value starts.
    EXPECT_NE(out.find("5:49|-1|error|The value of the \"scrollbar-color\" property is invalid."), std::string::npos)
        << out;
}

TEST(CssScrollViewGrammarsEndToEnd, ScrollbarPairReachesTheContrastCheckWithAccessibilityChecking)
{
    // The first pair is nearly the same gray, about 1.3:1 by the WCAG contrast formula, while
    // black on white is 21:1. Only the first rule should therefore be reported.
    const FileList files = {{"a.css", "div{scrollbar-color:#777 #888}\n"
                                      "p{scrollbar-color:black white}\n"}};
    const std::string plain = listed(files, {"--css", "a.css"});
    EXPECT_EQ(countOf(plain, "scrollbar thumb color"), 0u) << plain;
    const std::string checked = listed(files, {"-a", "--css", "a.css"});
    EXPECT_NE(checked.find("1:"), std::string::npos) << checked;
    // The message writes the short form #777 out as #777777, so a search for the color as the
    // sheet spells it, followed by the closing parenthesis, would find nothing.
    EXPECT_EQ(countOf(checked, "scrollbar thumb color (#777777)"), 1u) << checked;
    EXPECT_EQ(countOf(checked, "\n2:"), 0u) << checked;
}

TEST(CssScrollViewGrammarsEndToEnd, NotesCountPerDocument)
{
    // Each sheet repeats its triggers: dark and light for scrollbar-color, intrinsic for width and
    // height, and two will-change declarations. The repeats are what let the totals below tell one
    // note per document from one note per use.
    const char *const sheet = "p { scrollbar-width: thin; scrollbar-color: dark; width: intrinsic }\n"
                              "q { scrollbar-width: none; scrollbar-color: light; height: intrinsic }\n"
                              "r { width: stretch; will-change: transform; will-change: opacity }\n";
    const FileList files = {{"a.css", sheet}, {"b.css", sheet}};
    const std::string plain = listed(files, {"--css", "a.css", "b.css"});
    EXPECT_EQ(countOf(plain, "|2023022802|"), 0u) << plain;
    // dark and light share one message. The two sheets use them four times in all, so a total of 2
    // means one note in each document. A counter kept for the whole run would give 1, and a note
    // for each use would give 4.
    EXPECT_EQ(countOf(plain, "|2022101900|warning|The \"dark\" and \"light\" values for the \"scrollbar-color\" "
                             "property were removed from the specification and should not be used."),
              2u)
        << plain;
    EXPECT_EQ(countOf(plain, "|2014092600|"), 2u) << plain;
    EXPECT_EQ(countOf(plain, "|2014092602|"), 2u) << plain;
    EXPECT_EQ(countOf(plain, "|2021030900|"), 2u) << plain;
    EXPECT_EQ(countOf(plain, "|2017101914|"), 2u) << plain;
    // The scrollbar-width note appears only with -a. thin and none in one sheet again give a
    // single note, hence 2 for the two documents.
    const std::string access = listed(files, {"-a", "--css", "a.css", "b.css"});
    EXPECT_EQ(countOf(access, "|2023022802|warning|Use caution when setting \"scrollbar-width\""), 2u) << access;
}

// Properties every engine now ships: anchor positioning, scroll-driven animations, view transitions,
// text-box, field-sizing and the MathML ones get the note that they are new, not that they are
// experimental or unsupported; those some engine still lacks keep their warning.
TEST(CssScrollViewGrammarsEndToEnd, PropertiesEveryEngineShipsAreNewNotUnsupported)
{
    struct Case {
        const char *declaration;
        const char *note;  // the note's text up to its shown-times sentence; "" for none
        // Every engine has shipped it for a while: its note is for older browsers.
        bool olderBrowsers = false;
    };
    // Starts with the quotation mark that closes the property name. The loop puts 'The "' and the
    // name in front, so "text-box" gives 'The "text-box" property is a relatively new property.'
    // and so on.
    const char *const kNew = "\" property is a relatively new property. Some browsers (especially older ones) may "
                             "not support (or fully support) this property.";
    // Rows with two values leave olderBrowsers false and expect the note from a default run. Rows
    // ending in true expect it only when compat.veo is loaded.
    const Case cases[] = {
        {"anchor-name: --a", "anchor-name", true},
        {"anchor-scope: all", "anchor-scope", true},
        {"position-anchor: --a", "position-anchor"},
        {"position-area: top", "position-area", true},
        {"position-try-fallbacks: flip-block", "position-try-fallbacks", true},
        {"animation-timeline: scroll()", "animation-timeline"},
        {"animation-range: entry 10% exit 90%", "animation-range"},
        {"scroll-timeline: --t block", "scroll-timeline"},
        {"view-timeline-name: --v", "view-timeline-name"},
        {"timeline-scope: --t", "timeline-scope"},
        {"view-transition-name: hero", "view-transition-name", true},
        {"view-transition-class: card", "view-transition-class", true},
        {"scrollbar-color: red blue", "scrollbar-color", true},
        {"text-box: trim-both cap alphabetic", "text-box"},
        {"field-sizing: content", "field-sizing"},
        {"math-shift: compact", "math-shift"},
    };
    for (const Case &c : cases) {
        const std::string sheet = std::string("p { ") + c.declaration + "; }\n";
        // Both quotation marks belong to the search, so it matches a message about exactly this
        // property and not one whose name merely starts the same way.
        const std::string named = std::string("The \"") + c.note + "\"";
        std::vector<std::string> options = {"--css", "a.css"};
        // A row for older browsers is run twice: first with default flags, where no message may
        // name the property, then with the compatibility notes on, where the note must appear.
        // Without the first run, a note that leaked into default output would go unnoticed.
        if (c.olderBrowsers) {
            const std::string plain = listed({{"a.css", sheet}}, options);
            EXPECT_EQ(plain.find(named), std::string::npos) << c.declaration << "\n" << plain;
            // Both strings go in as separate arguments at the front, giving --veo compat.veo --css
            // a.css, so the option stays next to its file name.
            options.insert(options.begin(), {"--veo", "compat.veo"});
        }
        const std::string out = listed({{"a.css", sheet}}, options);
        EXPECT_NE(out.find(std::string("The \"") + c.note + kNew), std::string::npos) << c.declaration << "\n" << out;
        // These three words come from the warnings for features that some engine lacks, such as
        // the two checked after the loop. Any one of them here would mean that the property got
        // the wrong kind of note.
        EXPECT_EQ(out.find("experimental"), std::string::npos) << out;
        EXPECT_EQ(out.find("widely"), std::string::npos) << out;
        EXPECT_EQ(out.find("limited"), std::string::npos) << out;
    }
    // Not in every engine yet: the warnings stay.
    const std::string later =
        listed({{"a.css", "p { interpolate-size: allow-keywords; reading-flow: grid-rows; }\n"}}, {"--css", "a.css"});
    // These two also show that the words the loop forbids do occur in real output, so their
    // absence there means something.
    EXPECT_NE(later.find("The \"interpolate-size\" experimental property is not widely supported."), std::string::npos)
        << later;
    EXPECT_NE(later.find("The \"reading-flow\" and \"reading-order\" properties are experimental and have limited "
                         "support."),
              std::string::npos)
        << later;
}

// view-transition-group, which one engine ships: its keywords and a group name are taken with the
// note that it is not widely supported; anything else is an invalid value.
TEST(CssScrollViewGrammarsEndToEnd, ViewTransitionGroupTakesItsKeywordsAndAName)
{
    struct Case {
        const char *value;
        bool error;
    };
    // The refused values each break the single-name form in another way: a length, two names, the
    // word default, which CSS reserves and so cannot be a custom name, and a quoted string.
    const Case cases[] = {
        {"normal", false}, {"contain", false}, {"nearest", false}, {"my-group", false}, {"inherit", false},
        {"10px", true},    {"a b", true},      {"default", true},  {"\"a\"", true},
    };
    for (const Case &c : cases) {
        const std::string sheet = std::string("p { view-transition-group: ") + c.value + "; }\n";
        const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
        // Comparing the two booleans checks both directions at once: an error must be present for
        // a refused value and absent for an accepted one. The bars limit the match to the type
        // field.
        EXPECT_EQ(out.find("|error|") != std::string::npos, c.error) << c.value << "\n" << out;
        EXPECT_EQ(out.find("not a recognized property"), std::string::npos) << out;
        // The support note is about the property, so it is expected at the property name, column
        // 5, whether or not the value is valid.
        EXPECT_NE(out.find("1:5|2026122081|warning|The \"view-transition-group\" property is not widely supported."),
                  std::string::npos)
            << out;
    }
}

TEST(CssScrollViewGrammarsEndToEnd, ObjectViewBoxTakesNoneOrARectangle)
{
    struct Case {
        const char *value;
        bool error;
    };
    // The accepted functions all describe a rectangle, and xywh may carry rounded corners.
    // circle() is a basic shape too but no rectangle, and two valid inset() calls in a row are
    // still one too many.
    const Case cases[] = {
        {"none", false},
        {"inset(10% 20%)", false},
        {"xywh(0 0 50% 50% round 4px)", false},
        {"rect(0 100px 100px 0)", false},
        {"initial", false},
        {"circle(50%)", true},
        {"auto", true},
        {"inset(10%) inset(5%)", true},
        {"10px", true},
    };
    for (const Case &c : cases) {
        const std::string sheet = std::string("img { object-view-box: ") + c.value + "; }\n";
        const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
        EXPECT_EQ(out.find("|error|") != std::string::npos, c.error) << c.value << "\n" << out;
        EXPECT_EQ(out.find("not a recognized property"), std::string::npos) << out;
        // Column 7 is where the property name starts after "img { ". As with the error check, each
        // value is tried, so a refused one must not suppress this note.
        EXPECT_NE(out.find("1:7|2026122068|warning|The \"object-view-box\" property is not widely supported."),
                  std::string::npos)
            << out;
    }
    // A near-miss of the name is still unknown.
    const std::string typo = listed({{"a.css", "img { object-view-bx: none; }\n"}}, {"--css", "a.css"});
    // This also proves that the phrase whose absence the loop checks is the one printed for an
    // unknown name.
    EXPECT_NE(typo.find("not a recognized property"), std::string::npos) << typo;
}

// text-indent's hanging and each-line, which every engine now takes: the note says they are gaining
// support, not that they have limited support; a plain length gets no note.
TEST(CssScrollViewGrammarsEndToEnd, TextIndentKeywordsAreGainingSupport)
{
    const std::string out =
        listed({{"a.css", "p { text-indent: 2em hanging each-line; }\nq { text-indent: 2em; }\n"}}, {"--css", "a.css"});
    // The value starts at column 18 and hanging at 22, but the note stands at column 30, on
    // each-line, the last of the two keywords. Its wording covers both.
    EXPECT_NE(out.find("1:30|2014092407|warning|The value for the \"text-indent\" property contains the \"hanging\" "
                       "and/or \"each-line\" keyword. These standards-compliant values are gaining support but may "
                       "not yet be widely supported, and older browsers invalidate the entire declaration that uses "
                       "them."),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("\n2:"), std::string::npos) << out;
    EXPECT_EQ(out.find("limited support"), std::string::npos) << out;
}

// Decoration values every engine now takes: each note says it is gaining support, not that it has
// limited support; the values every engine took long ago get no note.
TEST(CssScrollViewGrammarsEndToEnd, DecorationValuesEveryEngineTakesAreGainingSupport)
{
    // A note here includes its position, so the expected column follows from the declaration: "p {
    // text-decoration-line: " is 26 characters and its value starts at 27.
    const struct {
        const char *value;
        const char *note;  // nullptr: no note
    } cases[] = {
        {"text-decoration-skip-ink: all",
         "1:31|2021031703|warning|The \"all\" value for the \"text-decoration-skip-ink\" property is gaining support "
         "but may not yet be widely supported."},
        {"text-decoration-line: spelling-error",
         "1:27|2021031704|warning|The \"spelling-error\" and \"grammar-error\" values for the "
         "\"text-decoration-line\" property are gaining support but may not yet be widely supported."},
        {"text-decoration-line: grammar-error",
         "1:27|2021031704|warning|The \"spelling-error\" and \"grammar-error\" values for the "
         "\"text-decoration-line\" property are gaining support but may not yet be widely supported."},
        {"text-decoration-skip-ink: none", nullptr},
        {"text-decoration-line: underline overline", nullptr},
    };
    for (const auto &c : cases) {
        const std::string sheet = std::string("p { ") + c.value + "; }\n";
        const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
        // A row without a note is held to more than the absence of one text: no warning of any
        // kind may appear. GoogleTest's macros are built to act as a single statement, so the else
        // still pairs with this if without braces.
        if (c.note != nullptr)
            EXPECT_NE(out.find(c.note), std::string::npos) << c.value << "\n" << out;
        else
            EXPECT_EQ(out.find("|warning|"), std::string::npos) << c.value << "\n" << out;
        EXPECT_EQ(out.find("limited support"), std::string::npos) << c.value << "\n" << out;
    }
}

TEST(CssScrollViewGrammarsEndToEnd, FeaturesEveryEngineShipsAreGainingSupportNotUnsupported)
{
    struct Case {
        // A whole sheet and not a declaration, because @position-try is a rule of its own and
        // could not stand inside "p { }".
        const char *sheet;
        const char *note;  // the note's text up to its shown-times sentence
        // Every engine has shipped it for a while (anchor positioning and contrast-color() since 2026): its
        // notes are for older browsers.
        bool olderBrowsers = false;
    };
    // The shared ending of the anchor positioning notes. It starts with a space because it is
    // joined directly to the subject given in a row.
    const char *const kAnchor = " (and other anchor positioning properties and features) are gaining support but may "
                                "not yet be widely supported.";
    const Case cases[] = {
        {"p { position: absolute; top: anchor(bottom) }", "The \"anchor()\" function", true},
        {"p { position: absolute; width: anchor-size(width) }", "The \"anchor-size()\" function", true},
        {"@position-try --f { top: 0 }", "The @position-try at-rule", true},
        {"p { align-self: anchor-center }", "The \"anchor-center\" value", true},
        {"p { color: contrast-color(red) }",
         "The contrast-color() function is gaining support but may not yet be widely supported.", true},
        {"p { text-decoration: underline solid 2px }",
         "A <'text-decoration-thickness'> value was used but a thickness value here is gaining support and may not "
         "yet be widely supported.",
         true},
    };
    for (const Case &c : cases) {
        // The final character decides how a note is completed. 'The "anchor()" function' has no
        // period and gets the shared ending, while the contrast-color() text ends in one and is
        // used as it stands. A note must not be empty, since back() needs a character.
        const std::string note = std::string(c.note) + (std::string(c.note).back() == '.' ? "" : kAnchor);
        if (c.olderBrowsers) {
            const std::string plain = listed({{"a.css", std::string(c.sheet) + "\n"}}, {"--css", "a.css"});
            // Searches for the row's own text and not the completed note, so a message with the
            // same opening but another ending would also fail the default run.
            EXPECT_EQ(plain.find(c.note), std::string::npos) << c.sheet << "\n" << plain;
        }
        std::vector<std::string> options = {"--css", "a.css"};
        if (c.olderBrowsers)
            options.insert(options.begin(), {"--veo", "compat.veo"});
        const std::string out = listed({{"a.css", std::string(c.sheet) + "\n"}}, options);
        EXPECT_NE(out.find(note), std::string::npos) << c.sheet << "\n" << out;
        // The expected notes say "not yet be widely supported", so this phrase, without "be", does
        // not match them. It matches only the harsher wording.
        EXPECT_EQ(out.find("not yet widely supported"), std::string::npos) << out;
        EXPECT_EQ(out.find("limited or no support"), std::string::npos) << out;
        EXPECT_EQ(out.find("(like Safari)"), std::string::npos) << out;
    }
    // One engine ships it: the warning stays.
    const std::string later = listed({{"a.css", "p { height: calc-size(auto, size) }\n"}}, {"--css", "a.css"});
    // No --veo is given here, so the warning has to appear with the default flags, unlike the
    // notes in the loop.
    EXPECT_NE(later.find("The \"calc-size()\" function is experimental and has limited support."), std::string::npos)
        << later;
}
