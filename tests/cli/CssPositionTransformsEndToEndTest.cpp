// The position and transform grammars through qmcheck --css: valid values of every property pass,
// values the grammars refuse are errors, and the notes on positioned content and link underlines
// follow the compatibility option of a --veo file, -a and --wcag2=3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Runs qmcheck over the given files and returns its output, with messages laid out as
// line:column|id|type|text. The compatibility file is added to every run, but it takes effect only
// when the options name it after --veo, so runs with and without it can share one set of files.
// The options must also name the sheet to check, because nothing is appended after them.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    FileList all = files;
    all.push_back({"compat.veo", kCompatibilityNotes});
    return qmcheckOnFiles("qm_css_position", all, args).out;
}

// One declaration to a line, so the line number in a message tells which value drew it. "sticky"
// stands twice to tell a note given once a document from one given at each use.
const char kPositioned[] = "p { position: sticky }\n"
                           "q { position: sticky }\n"
                           "b { position: fixed }\n"
                           "i { position: absolute }\n"
                           "a { text-decoration-line: none }\n";

}  // namespace

TEST(CssPositionTransformsEndToEnd, ValidValuesPassAndRefusedOnesAreErrors)
{
    // a.css is one rule of valid values; b.css has one refused value on each line. Some pairs
    // differ by little: transform-origin takes "left top 10px", where the length comes third, but
    // not "top 10px", and translate takes 30px as its third value but not 30%.
    const FileList files = {
        {"a.css", "p { position: -webkit-sticky; position-anchor: --a; position-area: block-start inline-end;\n"
                  "  position-try: most-width --a, flip-block; position-try-order: most-height;\n"
                  "  position-try-fallbacks: top left, --b flip-inline; position-visibility: anchors-visible;\n"
                  "  transform: rotate(45deg) translateX(10px); transform-origin: left top 10px;\n"
                  "  transform-style: preserve-3d; translate: 10px 20px 30px; position: running(header) }\n"},
        {"b.css", "p { position: center }\n"
                  "p { position-area: left right }\n"
                  "p { transform: rotate(45deg), scale(2) }\n"
                  "p { transform-origin: top 10px }\n"
                  "p { translate: 10px 20px 30% }\n"
                  "p { transform-style: 3d }\n"
                  "p { position-visibility: always no-overflow }\n"}};
    const std::string good = listed(files, {"--css", "a.css"});
    // Only errors count as a refusal here; a warning or a note on a valid value does not fail the
    // test.
    EXPECT_EQ(countOf(good, "|error|"), 0u) << good;
    const std::string bad = "\n" + listed(files, {"--css", "b.css"});
    for (const char *line : {"\n1:", "\n2:", "\n3:", "\n4:", "\n5:", "\n6:", "\n7:"})
        EXPECT_NE(bad.find(line), std::string::npos) << line << bad;
    // The loop above takes a message of any type, so errors are counted apart. It is a lower bound
    // because one refused value may draw more than one error.
    EXPECT_GE(countOf(bad, "|error|"), 7u) << bad;
}

TEST(CssPositionTransformsEndToEnd, NotesFollowTheOptions)
{
    const FileList files = {{"a.css", kPositioned}};
    // The baseline: each of the six ids below is brought out by one of the later runs over the
    // same sheet, so it is the option that makes the difference.
    const std::string plain = listed(files, {"--css", "a.css"});
    for (const char *id :
         {"|2014092206|", "|2012030702|", "|2018042500|", "|2018042501|", "|2024050201|", "|2012030804|"})
        EXPECT_EQ(countOf(plain, id), 0u) << id << plain;

    const std::string compat = listed(files, {"--veo", "compat.veo", "--css", "a.css"});
    EXPECT_EQ(countOf(compat, "|2014092206|message|The \"sticky\" value for the \"position\" property is not "
                              "supported by Internet Explorer and Safari 12.4- (without the -webkit- prefix)"),
              1u)
        << compat;

    const std::string access = listed(files, {"-a", "--css", "a.css"});
    EXPECT_TRUE(hasLine(access, "1:15|2024050201|message|Scrolling elements containing fixed or sticky content can "
                                "cause performance and accessibility issues due to frequent repainting. Visit "
                                "https://developer.mozilla.org/en-US/docs/Web/CSS/position#performance_accessibility "
                                "for more information. This message is displayed up to 3 times."))
        << access;
    // The two sticky rules and the fixed one; "absolute" does not draw this note. Three is also
    // the limit that the message states.
    EXPECT_EQ(countOf(access, "|2024050201|"), 3u) << access;
    EXPECT_EQ(countOf(access, "|2018042500|message|"), 2u) << access;
    EXPECT_EQ(countOf(access, "|2012030702|message|"), 1u) << access;
    EXPECT_EQ(countOf(access, "5:27|2012030804|warning|Removing the underline from link text"), 1u) << access;

    // At this level the zoom note for the same two values comes under 2018042501 and takes the
    // place of 2018042500, so a value never gets both.
    const std::string aaa = listed(files, {"--wcag2=3", "--css", "a.css"});
    EXPECT_EQ(countOf(aaa, "|2018042501|message|Ensure that elements positioned with \"absolute\" or \"fixed\" do "
                           "not obsure other content when the page is zoomed to increase text size. [AAA, 1.4.8]."),
              2u)
        << aaa;
    EXPECT_EQ(countOf(aaa, "|2018042500|"), 0u) << aaa;
}

// The pseudo-class checks hand :focus, :focus-visible and the validity pseudo-classes to their
// notes, at the pseudo-class; an @supports selector() test says nothing.
TEST(CssPositionTransformsEndToEnd, FocusAndValidityPseudoClassesReachTheirNotes)
{
    const FileList files = {{"a.css", "a:focus { color: red }\n"
                                      "b:focus-visible { color: red }\n"
                                      "input:valid, input:invalid { color: red }\n"
                                      "input:user-valid, input:user-invalid { color: red }\n"
                                      "@supports selector(:focus-visible) { i { color: red } }\n"}};
    const std::string out = listed(files, {"-a", "--css", "a.css"});
    // Column 2 is the colon of the pseudo-class, not the start of the selector.
    EXPECT_EQ(countOf(out, "1:2|2012030703|"), 1u) << out;
    EXPECT_EQ(countOf(out, "2:2|2012030703|"), 1u) << out;
    EXPECT_EQ(countOf(out, "3:6|2020110200|"), 1u) << out;
    EXPECT_EQ(countOf(out, "|2020110200|"), 3u) << out;  // up to three a document
    // Line 5 draws only the block checks' note on a colour without a background.
    EXPECT_EQ(countOf(out, "\n5:"), 1u) << out;
    EXPECT_NE(out.find("When a foreground color is defined", out.find("\n5:")), std::string::npos) << out;
}
