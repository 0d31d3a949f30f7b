// Value messages through qmcheck --css. What the number, unit and colour recognisers saw in a value
// that failed: the note of the first try that decided the token, at the value, beside the
// invalid-value message; none for a value that matched, and none left by a try that another try
// took over. Then the words: the type hints after a failed value, the limited-support note's
// reference, and the category of a CSS note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const std::string &sheet, const std::string &format = "%linenum%:%colnum%|%msgid%|%type%|%msgtext%")
{
    std::vector<std::string> args = listEverything(format);
    args.insert(args.end(), {"--css", "a.css"});
    return qmcheckOnFiles("qm_css_value_type_notes", {{"a.css", sheet}}, args).out;
}

}  // namespace

TEST(CssValueTypeNotesEndToEnd, AFailedValueGetsTheNoteOfWhatItsTokenWas)
{
    struct Case {
        const char *declaration;
        const char *note;  // the note's line after "1:col|-1|error|"
    };
    const Case cases[] = {
        {"width: 10pxx", "This part of the property value is invalid: \"x\". It should be removed or corrected."},
        {"width: 5", "The \"5\" value contains a number but has no label to specify the unit of length"},
        {"margin: 10foo", "The \"10foo\" value contains an invalid length label \"foo\"."},
        {"border: 1pxx solid red", "This part of the property value is invalid: \"x\"."},
        {"color: #abcde", "The \"#abcde\" value contains an invalid <hex-color> (hexadecimal color)."},
        {"color: #0O0", "The \"#0O0\" hexadecimal property value contains the letter 'O' which has been used instead"},
        {"color: redx", "This part of the property value is invalid: \"x\"."},
        {"transition-duration: -1s", "Time values cannot be negative."},
        {"transition: opacity 1x ease",
         "The \"opacity 1x ease\" value contains an invalid time unit identifier \"x\"."},
        {"background-position: 10pxx 0", "This part of the property value is invalid: \"x\"."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declaration);
        const std::string declaration = c.declaration;
        const std::string out = "\n" + listed("p { " + declaration + " }\n");
        const std::string place = "1:" + std::to_string(5 + declaration.find(':') + 2) + "|-1|error|";
        EXPECT_EQ(countOf(out, "\n" + place + c.note), 1u) << out;
        // One note beside the value's own message.
        EXPECT_NE(out.find("|The value of the \""), std::string::npos) << out;
    }
}

TEST(CssValueTypeNotesEndToEnd, MatchedValuesAndTokensAnotherTryTookGetNoNote)
{
    const std::string out = listed("p { width: 10px; margin: 1em 2px; line-height: 1.5 }\n"
                                   "p { grid-template-columns: 1fr 2fr; transition-duration: 1s, 250ms }\n"
                                   "p { background: #abc url(\"a.png\"); color: #aabbccdd }\n"
                                   "p { grid-template-columns: 1fr bogus }\n");
    EXPECT_EQ(countOf(out, "|error|"), 2u) << out;  // the last line's value: its message and its part
    EXPECT_EQ(countOf(out, "4:32|-1|error|This part of the property value is invalid (or contains an error): "
                           "\"bogus\"."),
              1u)
        << out;
    EXPECT_EQ(out.find("length label"), std::string::npos) << out;
}

TEST(CssValueTypeNotesEndToEnd, HintsNameNoTypeTheValueAlreadyHasOrWasNeverMeantToHave)
{
    const std::string out = listed("p { transition-duration: -1s }\n"
                                   "p { width: min(1px,,2px) }\n"
                                   "p { animation-duration: auto, 2s }\n");
    EXPECT_EQ(out.find("Should this be (or resolve to) a <time> value?"), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "2:12|2020081303|error|The min() syntax is invalid."), 1u) << out;
    // The support note of auto (in every engine, Firefox since 159) sends the reader to one page, once.
    EXPECT_EQ(countOf(out, "3:25|2023072300|warning|The \"auto\" value is gaining support but may not yet be widely "
                           "supported."),
              1u)
        << out;
    EXPECT_EQ(out.find("limited or no support"), std::string::npos) << out;
    EXPECT_EQ(countOf(out, "for more information."), 1u) << out;
}

TEST(CssValueTypeNotesEndToEnd, ACustomElementTypeSelectorIsFiledAsCss)
{
    const std::string out = listed("x-foo { margin: 0 }\n", "%msgid%|%category2%|%msgtext%");
    EXPECT_EQ(countOf(out, "2018050901|(CSS > General Compatibility) |The \"x-foo\" CSS type selector"), 1u) << out;
}
