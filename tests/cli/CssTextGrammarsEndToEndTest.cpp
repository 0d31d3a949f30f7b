// The text, writing-mode and zoom grammars through qmcheck --css: the "centre" and "digits"
// errors, the tb-lr error on every use, the vendor rule for a vendor keyword the tables lack,
// standards-compliant mode, the compatibility notes of a --veo file and the accessibility notes
// with -a and --wcag2=3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

// Holds one sheet of eight lines that most tests here share, each run with different options, so
// that a difference in output comes from the options alone. Expected places refer to its lines and
// columns, and inserting a rule or changing a space moves the ones after it. The seventh rule is
// split over two literals but is a single line. The tb-lr rule is repeated on purpose, as the
// error is wanted on both uses.
const char kSheet[] = "p { text-align: centre }\n"
                      "p { text-combine-upright: digits 5 }\n"
                      "p { writing-mode: tb-lr }\n"
                      "p { writing-mode: tb-lr }\n"
                      "p { text-align: -webkit-match-parent; text-align: -webkit-center }\n"
                      "p { line-height: 20px; text-transform: uppercase; word-spacing: 2px }\n"
                      "p { text-decoration: underline wavy red 2px; text-decoration-thickness: 10%; "
                      "text-orientation: sideways }\n"
                      "p { word-break: auto-phrase; zoom: normal; text-shadow: 1px 1px red, none }\n";

// The notes file is written for every run but takes effect only when a test passes --veo with its
// name. The test's options go in before --css.
std::string listed(std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_text", {{"a.css", kSheet}, {"compat.veo", kCompatibilityNotes}}, args).out;
}

// Starts at the bar after the column so that the same text can be checked at both 3:19 and 4:19.
const char kTbLr[] = "|2020073001|error|The \"tb-lr\" value for the \"writing-mode\" property is obsolete. Use the "
                     "\"vertical-rl\" value instead of \"tb-lr\".";

}  // namespace

TEST(CssTextGrammarsEndToEnd, TheErrorsOfTheGrammarsStandAtTheirTokens)
{
    const std::string out = listed({});
    EXPECT_TRUE(hasLine(out, "1:17|2012111400|error|Should this be \"center\" instead of \"centre\"?")) << out;
    // One value gets two errors at the same place, the spelling hint and the general one for an
    // invalid value. The count makes sure that the general one is not repeated.
    EXPECT_EQ(countOf(out, "1:17|-1|error|The value of the \"text-align\" property is invalid."), 1u) << out;
    // The error stands on the number: "digits" fills columns 27 to 32 and the "5" is at 34. The
    // warning about limited support stays on the keyword at 27.
    EXPECT_TRUE(hasLine(out, "2:34|2020072904|error|Expected an integer >=2 and <=4 (greater than or equal to 2 and "
                             "less than or equal to 4) after \"digits\"."))
        << out;
    // The leading line end ties the place to the start of a line, so that "2:27" cannot match the
    // tail of a place such as "12:27". It also means the very first line of the output could never
    // match.
    EXPECT_EQ(countOf(out, "\n2:27|2020072903|warning|The \"digits\" value for the \"text-combine-upright\" property "
                           "has limited or no support."),
              1u)
        << out;
    EXPECT_TRUE(hasLine(out, std::string("3:19") + kTbLr)) << out;
    EXPECT_TRUE(hasLine(out, std::string("4:19") + kTbLr)) << out;
    // A vendor keyword: the vendor rule's warning, no error; -webkit-center is in the table.
    EXPECT_EQ(countOf(out, "\n5:17|2026121724|warning|Found the vendor-prefixed value \"-webkit-match-parent\""), 1u)
        << out;
    EXPECT_EQ(countOf(out, "\n5:"), 1u) << out;
    // "none" among several shadows.
    EXPECT_EQ(countOf(out, "\n8:57|-1|error|The value of the \"text-shadow\" property is invalid."), 1u) << out;
    // The checks above name six of these errors, two of them at 1:17. The total fixes the whole
    // number, so any further error on any line would fail here.
    EXPECT_EQ(countOf(out, "|error|"), 7u) << out;
}

TEST(CssTextGrammarsEndToEnd, StandardsModeRefusesTheProprietaryAndExperimentalValues)
{
    const std::string out = listed({"--std"});
    // With --std both vendor keywords become errors under one id, even -webkit-center at column
    // 51, which draws nothing in the default run.
    EXPECT_EQ(countOf(out, "\n5:17|2013020511|error|"), 1u) << out;
    EXPECT_EQ(countOf(out, "\n5:51|2013020511|error|"), 1u) << out;
    // Only the thickness is blamed, not the whole shorthand: "underline wavy red " puts "2px" at
    // column 41. The same token gets a compatibility warning in the next test, under another id.
    EXPECT_TRUE(hasLine(out,
                        "7:41|2023022002|error|The \"2px\" part of this value is non-standard (standards-compliant "
                        "mode is on)."))
        << out;
    EXPECT_EQ(countOf(out, "\n8:17|-1|error|The value of the \"word-break\" property is invalid."), 1u) << out;
    EXPECT_EQ(countOf(out, "\n8:36|2025012803|error|The \"normal\" value for the \"zoom\" property is obsolete"), 1u)
        << out;
}

TEST(CssTextGrammarsEndToEnd, CompatibilityNotesNeedTheirOutputFlag)
{
    // Two runs of the same sheet that differ only in the notes file. The three gated ids must be
    // absent from the first and present once in the second.
    const std::string plain = listed({});
    const std::string notes = listed({"--veo", "compat.veo"});
    EXPECT_EQ(countOf(plain, "|2021031701|"), 0u) << plain;
    EXPECT_EQ(countOf(plain, "|2020072905|"), 0u) << plain;
    // Every engine takes a thickness in the text-decoration shorthand now.
    EXPECT_EQ(countOf(plain, "|2020051503|"), 0u) << plain;
    EXPECT_EQ(countOf(notes, "\n7:41|2020051503|warning|"), 1u) << notes;
    EXPECT_EQ(countOf(notes, "\n7:73|2021031701|warning|The <percentage> value for thickness for the "
                             "\"text-decoration-thickness\" property is gaining support"),
              1u)
        << notes;
    EXPECT_EQ(countOf(notes, "\n7:96|2020072905|warning|The \"sideways\" value (and its alias \"sideways-right\")"), 1u)
        << notes;
    // Given either way.
    for (const std::string *out : {&plain, &notes}) {
        // The control for the gate: the line-height advice is no compatibility note, so the flag
        // must neither add nor remove it.
        EXPECT_EQ(countOf(*out, "\n6:18|2016100302|warning|Consider using a unitless <number> value"), 1u) << *out;
    }
}

TEST(CssTextGrammarsEndToEnd, TheLevelAaaNotesOfUppercaseAndWordSpacingNeedLevelAaa)
{
    // The first run turns the accessibility notes on without asking for level 3, the second asks
    // for it. The first must give neither id, which shows that the level decides and not the notes
    // being on.
    const std::string aa = listed({"-a"});
    const std::string aaa = listed({"--wcag2=3"});
    for (const char *id : {"|2022110405|", "|2024081900|"})
        EXPECT_EQ(countOf(aa, id), 0u) << id << aa;
    // The full text is compared, including the limit on how often it is shown, which differs: up
    // to 3 times for uppercase, only once for word-spacing, whose message also quotes the value
    // "2px".
    EXPECT_TRUE(hasLine(aaa, "6:40|2022110405|warning|Avoid large sections of text set with a text-transform value of "
                             "\"uppercase\", which may be difficult for people with cognitive concerns such as "
                             "dyslexia to read. [AAA, 1.4.8]. Visit https://www.quillmark.example/?r=wcag148 for more "
                             "information. This message is displayed up to 3 times."))
        << aaa;
    EXPECT_TRUE(hasLine(aaa, "6:65|2024081900|warning|Avoid large positive or negative values for \"word-spacing\", "
                             "which can make text unreadable. Ensure that this value \"2px\" (and any other "
                             "\"word-spacing\" value) does not make text difficult to read for all of the applicable "
                             "font families (each font family is different). [AAA, 1.4.8]. Visit "
                             "https://www.quillmark.example/?r=wcag148 for more information. This message is "
                             "displayed only once."))
        << aaa;
}

TEST(CssTextGrammarsEndToEnd, TextAutospaceIsAStandardPropertyThatRefusesTheOldKeywords)
{
    const FileList files = {{"a.css", "p { text-autospace: normal }\n"
                                      "p { text-autospace: ideograph-alpha ideograph-numeric punctuation insert }\n"
                                      "p { text-autospace: no-autospace }\n"
                                      "p { text-autospace: replace }\n"
                                      "p { text-autospace: none }\n"
                                      "p { text-autospace: ideograph-space }\n"
                                      "p { text-autospace: insert replace }\n"}};
    // The expectations are the same with and without --std, since a standard property must not be
    // judged differently in the strict mode. The arguments are built here because the shared
    // helper always writes the common sheet.
    for (const bool standards : {false, true}) {
        std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
        if (standards)
            args.push_back("--std");
        args.insert(args.end(), {"--css", "a.css"});
        const std::string out = qmcheckOnFiles("qm_css_text_autospace", files, args).out;
        // Neither sentence may appear for any line, not even for the refused keywords: those are
        // plain invalid values, not vendor features.
        EXPECT_EQ(out.find("Internet Explorer"), std::string::npos) << out;
        EXPECT_EQ(out.find("property is non-standard"), std::string::npos) << out;
        for (const char *at : {"5:21", "6:21", "7:21"})
            EXPECT_EQ(countOf(out, std::string(at) + "|-1|error|The value of the \"text-autospace\" property "
                                                     "is invalid. This value can be \"normal | <autospace> | "
                                                     "auto\", where <autospace> = \"no-autospace | [ "
                                                     "ideograph-alpha || ideograph-numeric || punctuation ] "
                                                     "|| [ insert | replace ]\"."),
                      1u)
                << at << "\n"
                << out;
        // One more than the three checked in the loop, so the count covers an error that the loop
        // does not name, and anything beyond it fails in either mode.
        EXPECT_EQ(countOf(out, "|error|"), 4u) << out;
    }
}
