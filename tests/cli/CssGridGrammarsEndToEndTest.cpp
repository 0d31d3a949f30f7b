// The grid, justify, place, padding and paint-order grammars through qmcheck --css: the errors and
// same-line warnings with their places and texts, the notes behind the compatibility option and
// their counters per document, valid values of every family, and deeply nested or long values.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Lists one run on the files plus the options file, which takes effect only when the test also
// passes --veo compat.veo. The options come after the listing arguments.
std::string listed(const FileList &files, std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    FileList all = files;
    all.push_back({"compat.veo", kCompatibilityNotes});
    return qmcheckOnFiles("qm_css_grid", all, args).out;
}

}  // namespace

TEST(CssGridGrammarsEndToEnd, ErrorsAndWarningsStandAtTheirPlacesWithTheirTexts)
{
    // The order in grid-area is row start, column start, row end, column end. "a / b / a / b"
    // therefore starts and ends its rows at a and its columns at b, which calls for two warnings
    // from one value.
    const FileList files = {{"a.css", "div { grid-area: a / b / a / b }\n"
                                      "p { grid-area: auto / auto / auto; grid-row-start: span 0 }\n"
                                      "q { justify-items: auto; grid-row: 1 / }\n"
                                      "b { grid-template: \"a\" / red; place-content: first }\n"
                                      "i { justify-self: center unsafe; grid-column: x / X }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    EXPECT_TRUE(hasLine(out, "1:18|2021031801|warning|The value for the \"grid-area\" property appears to specify the "
                             "same value for 'grid-row-start' and 'grid-row-end'. If the start line is equal to the "
                             "end line then the end line is removed."))
        << out;
    EXPECT_NE(out.find("1:18|2021031802|warning|The value for the \"grid-area\" property appears to specify the same "
                       "value for 'grid-column-start' and 'grid-column-end'."),
              std::string::npos)
        << out;
    EXPECT_EQ(countOf(out, "\n2:"), 1u) << out;
    EXPECT_NE(out.find("|2018091700|error|A positive integer is required here."), std::string::npos) << out;
    EXPECT_TRUE(hasLine(out, "3:20|2019021800|error|Use \"legacy\" instead of \"auto\"; \"justify-items: auto\" has "
                             "been renamed to \"justify-items: legacy\"."))
        << out;
    // Column 38 is the slash. Nothing follows it that an error could be placed on, so the slash
    // itself carries the error.
    EXPECT_NE(out.find("3:38|2018091711|error|Expected a valid <grid-line> value after '/', where <grid-line> = "
                       "\"auto | <custom-ident> |"),
              std::string::npos)
        << out;
    // Here something does follow the slash, the word "red", yet the error again stands at the
    // slash, in column 24.
    EXPECT_TRUE(hasLine(out, "4:24|2018091401|error|Expected a valid <explicit-track-list> value after '/'.")) << out;
    // A single place-content value is used for both axes, so it has to be valid for align-content
    // and for justify-content.
    EXPECT_NE(out.find("|2019021303|error|When only one value is provided for the \"place-content\" property, it "
                       "must be a valid value for both \"align-content\" and \"justify-content\"."),
              std::string::npos)
        << out;
    // Column 26 is "unsafe", the word in the wrong position, and not the start of the value at
    // column 19.
    EXPECT_NE(out.find("5:26|2023030701|error|The optional <overflow-position> value (\"unsafe\") must come before"),
              std::string::npos)
        << out;
    // "x / X" names two lines that differ only in letter case. CSS keeps such names apart, so this
    // warning has an id of its own and not that of the equal lines above.
    EXPECT_NE(out.find("|2021031803|warning|"), std::string::npos) << out;
}

TEST(CssGridGrammarsEndToEnd, NotesFollowTheirOptionsAndCountPerDocument)
{
    // The repeats test the limits. "masonry" and "safe center" stand in four rules each,
    // paint-order in two and space-evenly in one, so the totals below show which notes stop at
    // three a document and which at one.
    const char *const sheet =
        "p { grid-template-columns: subgrid; paint-order: stroke; justify-content: space-evenly }\n"
        "q { grid-template-rows: subgrid [a]; paint-order: markers }\n"
        "r { grid-template-rows: masonry; justify-content: safe center }\n"
        "s { grid-template-rows: masonry; justify-content: safe center }\n"
        "t { grid-template-rows: masonry; justify-content: safe center }\n"
        "u { grid-template-rows: masonry; justify-content: safe center }\n";
    // The same text under two names: totals of 6 and 2 can only be reached when the counters start
    // again for the second file.
    const FileList files = {{"a.css", sheet}, {"b.css", sheet}};

    // This run names neither the options file nor -a, so the notes that depend on them must be
    // missing, while the one on "masonry" is given all the same.
    const std::string plain = listed(files, {"--css", "a.css", "b.css"});
    for (const char *id : {"|2019061100|", "|2016051209|", "|2018122100|"})
        EXPECT_EQ(countOf(plain, id), 0u) << id << plain;
    // Given whatever the option: three a document.
    EXPECT_EQ(countOf(plain, "|2021082101|warning|The experimental \"masonry\" value for the \"grid-template-rows\" "
                             "property has limited or no support."),
              6u)
        << plain;
    // safe and unsafe, which every engine takes now, are noted only for older browsers.
    EXPECT_EQ(countOf(plain, "|2018122102|"), 0u) << plain;

    const std::string noted = listed(files, {"--veo", "compat.veo", "-a", "--css", "a.css", "b.css"});
    // Every engine has shipped subgrid since 2023: no note.
    EXPECT_EQ(countOf(noted, "|2019061100|"), 0u) << noted;
    // Each sheet uses paint-order twice but gets one note, so two sheets give 2 and not 4.
    EXPECT_EQ(countOf(noted, "|2016051209|message|The \"paint-order\" property is an SVG 2 property"), 2u) << noted;
    EXPECT_EQ(countOf(noted, "|2018122100|message|The \"space-evenly\" value for the \"justify-content\" property"), 2u)
        << noted;
    EXPECT_NE(noted.find("This message is displayed only once."), std::string::npos) << noted;
    // Four uses of "safe" in each sheet are cut to three, which makes 6 for the two. Without the
    // options the same id had to be absent.
    EXPECT_EQ(countOf(noted, "|2018122102|warning|"), 6u) << noted;
}

TEST(CssGridGrammarsEndToEnd, ValidValuesOfEveryFamilyPass)
{
    // The values cover each family in its less common forms, such as several names in one pair of
    // brackets, negative line numbers, areas with line names between the rows, and auto-flow on
    // either side of the slash.
    const FileList files = {
        {"a.css",
         "p { grid-template-columns: [full-start] minmax(1em, 1fr) [main-start] repeat(2, [a] 10px)"
         " fit-content(40%) [main-end full-end];\n"
         "  grid-template-rows: repeat(auto-fill, minmax(100px, 1fr)); grid-auto-rows: min-content 1fr;\n"
         "  grid-template: [header-top] \"a a a\" [header-bottom] [main-top] \"b b b\" 1fr [main-bottom]"
         " / auto 1fr auto;\n"
         "  grid-template-areas: \"head head\" \"nav main\"; grid-auto-flow: column dense;\n"
         "  grid-area: 2 / 1 / 2 / 4; grid-column: 1 / -1; grid-row: span 2 / 7; gap: 1em 2%;\n"
         "  grid: auto-flow dense / 40px 40px; column-gap: normal; row-gap: 3px; grid-gap: 1px;\n"
         "  justify-content: space-between; justify-items: legacy center; justify-self: safe end;\n"
         "  place-content: center start; place-items: end; place-self: auto stretch;\n"
         "  padding: 1px 2px 3px 4px; padding-inline: 1em 2em; page: toc; paint-order: fill markers;\n"
         "  pause: 10ms strong; rest-after: x-weak; perspective: 500px; perspective-origin: left 10% }\n"
         "q { grid: repeat(3, 1fr) / auto-flow 50px; grid-template-columns: subgrid [a] repeat(auto-fill, [b]) }\n"}};
    const std::string out = listed(files, {"--css", "a.css"});
    // Only errors are counted, so a warning or a support note on one of these values does not fail
    // the test.
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
}

// Guards against input that would exhaust the stack or stop the run: the checker has to give up on
// a value that is nested too deeply and then carry on with the rest of the sheet.
TEST(CssGridGrammarsEndToEnd, DeepAndLongValuesEndWithOneErrorAndTheRunGoesOn)
{
    // calc() 10,000 deep inside minmax() inside repeat(); repeat() 10,000 deep; 100,000 line names.
    std::string sheet = "p { grid-template-columns: repeat(2, minmax(1px, ";
    for (int i = 0; i < 10000; ++i)
        sheet += "calc(";
    sheet += "1px";
    sheet += std::string(10000, ')');
    // The two brackets close minmax() and repeat(), so the value is balanced and its depth is the
    // only thing wrong with it. The negative padding after it is a known fault that shows whether
    // the next declaration is reached.
    sheet += ")); padding: -1px }\nb { grid-template-columns: ";
    // CSS does not allow repeat() inside repeat(), so this nest is invalid as well as deep and is
    // expected to end in a syntax error, not in the one about complexity.
    for (int i = 0; i < 10000; ++i)
        sheet += "repeat(2, ";
    sheet += "1px" + std::string(10000, ')') + " }\nq { grid-template-columns: ";
    // A value that is long but flat: 100,000 tracks, each with a different line name from a0 to
    // a99999, and no nesting.
    for (int i = 0; i < 100000; ++i)
        sheet += "[a" + std::to_string(i) + "] 10px ";
    sheet += "}\n";
    const std::string out = listed({{"a.css", sheet}}, {"--css", "a.css"});
    // Exactly one row for 10,000 levels, so the message is not repeated for each level that is
    // left.
    EXPECT_EQ(countOf(out, "|2026121725|error|This value is too complex to be checked completely."), 1u) << out;
    // The declaration after it is still checked, and so is the next rule.
    EXPECT_NE(out.find("|The \"padding\" property has a value that is negative (-1px)"), std::string::npos) << out;
    EXPECT_NE(out.find("|2018091702|error|The repeat() syntax is invalid."), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "\n3:"), 0u) << out;
}
