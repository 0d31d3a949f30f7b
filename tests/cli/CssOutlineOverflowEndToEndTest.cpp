// The blending, offset, order, outline, overflow and overlay grammars through qmcheck --css: the
// notes behind the compatibility option, accessibility checking and standards-compliant mode,
// the focus-outline note, and values nested too deep for the checks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

// The default output flags with browser-compatibility notes (0x800) added.
const char *const kCompatibilityNotes = "<zeqvalengineoptionsexport><validator outputflags=\"1038094187\"/>"
                                        "</zeqvalengineoptionsexport>\n";

const char *const kSheet = "a:focus { outline: none }\n"
                           "p { outline: red 2px; mix-blend-mode: plus-darker; order: 2 }\n"
                           "q { outline-style: none; outline-width: 0; outline-color: invert }\n"
                           "i { overflow: -moz-scrollbars-none; -ms-overflow-x: hidden; overflow-x: clip }\n"
                           "b { overlay: auto; overflow-wrap: anywhere; mix-blend-mode: plus-lighter }\n"
                           "u { box-ordinal-group: 2; order: 3; overscroll-behavior: auto auto auto }\n"
                           "s { outline-style: auto }\n";

std::string listed(std::vector<std::string> options)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("a.css");
    return qmcheckOnFiles("qm_css_outline", {{"a.css", kSheet}, {"compat.veo", kCompatibilityNotes}}, args).out;
}

}  // namespace

TEST(CssOutlineOverflowEndToEnd, PlainRun)
{
    const std::string out = listed({"--css"});
    EXPECT_NE(out.find("2:39|2022050204|warning|The \"plus-darker\" value for the \"mix-blend-mode\" property may "
                       "not yet be widely supported. Visit "),
              std::string::npos)
        << out;
    // Without accessibility checking the outline notes are one note on style.
    EXPECT_EQ(countOf(out, "|2014022000|message|"), 1u) << out;
    EXPECT_TRUE(hasLine(out, "4:15|2014092204|warning|The \"-moz-scrollbars-none\" value is obsolete and not "
                             "guaranteed to work. Use \"overflow: hidden\" instead. This message is displayed up to 3 "
                             "times."))
        << out;
    EXPECT_EQ(countOf(out, "|2017101904|warning|IE8 introduced the \"-ms-overflow-x\""), 1u) << out;
    EXPECT_EQ(countOf(out, "|2024042501|warning|Note that the \"overlay\" property can only be set by the browser"), 1u)
        << out;
    // The extra third value of overscroll-behavior is the runner's to report.
    EXPECT_EQ(countOf(out, "\n6:68|-1|error|"), 1u) << out;
    for (const char *id :
         {"|2022050203|", "|2023041300|", "|2021030902|", "|2020041304|", "|2022042100|", "|2022121009|"})
        EXPECT_EQ(countOf(out, id), 0u) << id << out;
}

TEST(CssOutlineOverflowEndToEnd, OptionsChangeTheNotes)
{
    const std::string compat = listed({"--veo", "compat.veo", "--css"});
    for (const char *id : {"|2020041304|", "|2022042100|", "|2021030902|"})
        EXPECT_EQ(countOf(compat, id), 1u) << id << compat;
    EXPECT_NE(compat.find("4:73|2020041304|warning|The \"clip\" value is gaining support but may not yet be widely "
                          "supported. Visit https://caniuse.com/mdn-css_properties_overflow-x_clip for more "
                          "information."),
              std::string::npos)
        << compat;
    // plus-lighter is noted with the option, but mix-blend-mode has had its one note.
    EXPECT_EQ(countOf(compat, "|2022050204|"), 1u) << compat;

    const std::string standards = listed({"--std", "--css"});
    EXPECT_EQ(countOf(standards, "|2022121009|"), 1u) << standards;
    EXPECT_EQ(countOf(standards, "|2017101904|"), 0u) << standards;
    EXPECT_EQ(countOf(standards, "|2023031009|"), 0u) << standards;

    EXPECT_EQ(countOf(standards, "3:59|-1|error|The value of the \"outline-color\" property is invalid."), 1u)
        << standards;

    // With accessibility checking: the :focus outline note alone for a:focus (beside the notes
    // of the :focus pseudo-class itself), the removal note for an outline without a style,
    // outline-style none and a zero width, and the order note once.
    const std::string access = listed({"-a", "--css"});
    size_t firstLine = 0;
    for (const std::string &line : messageLines(access))
        firstLine += line.rfind("1:", 0) == 0 && line.rfind("1:2|", 0) != 0 ? 1 : 0;
    EXPECT_EQ(firstLine, 1u) << access;
    EXPECT_EQ(countOf(access, "1:2|2012030703|"), 1u) << access;
    EXPECT_EQ(countOf(access, "1:24|2019043001|"), 1u) << access;
    for (const char *place : {"2:14|2014022001|", "3:20|2014022001|", "3:41|2014022001|", "2:52|2023041300|"})
        EXPECT_EQ(countOf(access, place), 1u) << place << access;
    EXPECT_EQ(countOf(access, "|2023041300|"), 1u) << access;
}

// Math functions nested far too deep, in an offset and inside a path shape, and a long list of
// blend modes: one error for each deep value, and the run goes on.
TEST(CssOutlineOverflowEndToEnd, DeepValuesStopAtTheValueLimit)
{
    const int depth = 10000;
    std::string calc;
    for (int i = 0; i < depth; ++i)
        calc += "calc(";
    calc += "1px";
    calc += std::string(depth, ')');
    std::string modes = "multiply";
    for (int i = 0; i < 100000; ++i)
        modes += ", screen";
    const std::string sheet = "p { offset: url(#a) " + calc + " }\nq { offset-path: circle(" + calc +
                              ") }\nb { background-blend-mode: " + modes + " }\nem { opacity: 2 }\n";
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), {"--css", "a.css"});
    const std::string out = qmcheckOnFiles("qm_css_outline_deep", {{"a.css", sheet}}, args).out;
    EXPECT_EQ(countOf(out, "|error|This value is too complex to be checked completely."), 2u) << out;
    EXPECT_EQ(countOf(out, "\n3:"), 0u) << out;
    EXPECT_EQ(countOf(out, "\n4:"), 1u) << out;
}
