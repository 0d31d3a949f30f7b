// Math functions and numbers through qmcheck --css: a failed operand's hint names the type the
// declaration wants, the arguments of min(), max() and their kin must resolve to one type, a
// token is hinted once however often the value is scanned, and a number read by a grammar of its
// own gets the notes on its writing that the recognisers give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

std::string listed(const std::string &sheet)
{
    std::vector<std::string> args = listEverything("%linenum%:%colnum%|%msgid%|%type%|%msgtext%");
    args.insert(args.end(), {"--css", "a.css"});
    return "\n" + qmcheckOnFiles("qm_css_math_types", {{"a.css", sheet}}, args).out;
}

// The place of the piece of a declaration written as "p { " + declaration + " }".
std::string placeOf(const std::string &declaration, const std::string &piece)
{
    return "\n1:" + std::to_string(5 + declaration.find(piece)) + "|";
}

struct Case {
    const char *declaration;
    const char *at;       // where the message stands: the first occurrence of this piece
    const char *message;  // after "id|type|"
};

}  // namespace

TEST(CssMathTypesEndToEnd, AFailedOperandIsHintedWithTheTypeTheDeclarationWants)
{
    const std::string hint = "-1|error|Should this be (or resolve to) a ";
    const Case cases[] = {
        {"width: min(1px,,2px)", ",2px", "<length-percentage> value?"},
        {"width: calc(1px + )", "+", "<length-percentage> value?"},
        {"margin: calc(1px + foo)", "foo", "<length-percentage> value?"},
        {"max-height: clamp(1px, bar, 3px)", "bar", "<length-percentage> value?"},
        {"border-width: min(1px, red)", "red", "<length> value?"},
        {"transition-duration: max(1s, 2ss)", "2ss", "<time> value?"},
        {"width: min(1px, calc(2px * ))", "*", "<length-percentage> value?"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.declaration);
        const std::string out = listed("p { " + std::string(c.declaration) + " }\n");
        EXPECT_EQ(countOf(out, placeOf(c.declaration, c.at) + hint + c.message), 1u) << out;
        EXPECT_EQ(countOf(out, "Should this be (or resolve to)"), 1u) << out;
    }
    // Inside a function of another kind the type is not known: no hint rather than a wrong one.
    const std::string out = listed("p { transform: translateX(calc(1px + foo)) }\n");
    EXPECT_EQ(out.find("Should this be (or resolve to)"), std::string::npos) << out;
}

TEST(CssMathTypesEndToEnd, TheArgumentsOfAMathFunctionMustResolveToOneType)
{
    const Case errors[] = {
        {"height: max(1px, 2s)", "2s", "-1|error|Incompatible mixing of units in max() function: <length> and <time>"},
        {"width: MIN(1px, 2)", "2)", "-1|error|Incompatible operand types in MIN() function: <length> and <number>"},
        {"width: clamp(1px, 2s, 3px)", "2s",
         "-1|error|Incompatible mixing of units in clamp() function: <length> and <time>"},
        {"width: clamp(none, 1px, 2deg)", "2deg",
         "-1|error|Incompatible mixing of units in clamp() function: <length> and <angle>"},
        {"width: hypot(3px, 4)", "4)",
         "-1|error|Incompatible operand types in hypot() function: <length> and <number>"},
        {"margin: mod(10px, 3deg)", "3deg",
         "-1|error|Incompatible mixing of units in mod() function: <length> and <angle>"},
        {"margin: rem(10px, 3s)", "3s", "-1|error|Incompatible mixing of units in rem() function: <length> and <time>"},
        {"margin: round(up, 10px, 1s)", "1s",
         "-1|error|Incompatible mixing of units in round() function: <length> and <time>"},
        {"rotate: atan2(1px, 2s)", "2s",
         "-1|error|Incompatible mixing of units in atan2() function: <length> and <time>"},
        // The type it computes is the value's: a time where a length is wanted.
        {"width: max(1s, 2s)", "max",
         "-1|error|Should this function resolve to a <length-percentage> instead of a <time>?"},
    };
    for (const Case &c : errors) {
        SCOPED_TRACE(c.declaration);
        const std::string out = listed("p { " + std::string(c.declaration) + " }\n");
        EXPECT_EQ(countOf(out, placeOf(c.declaration, c.at) + c.message), 1u) << out;
    }
    // Arguments of one type, or of a type that goes with it, and the inverse trigonometric
    // functions, which compute an <angle>.
    const std::string out = listed("p { width: min(10%, 5px); height: max(1px, var(--x)); line-height: max(1, 1.5) }\n"
                                   "p { width: clamp(none, 50%, 10em); margin: mod(10px, 3px); gap: hypot(3px, 4px) }\n"
                                   "p { width: calc(max(1px, 2em) + 1px); padding: round(nearest, 10.5px, 1px) }\n"
                                   "p { rotate: atan2(1, 2); transform: rotate(asin(1)) rotate(acos(0.5)) }\n"
                                   "p { rotate: atan(1); rotate: atan2(1px, 2px); z-index: max(1, 2) }\n");
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
}

TEST(CssMathTypesEndToEnd, ATokenOfAShorthandIsHintedOnceAndOnlyWhereTheValueFailed)
{
    const std::string declaration = "animation: spin 2ss infinite";
    const std::string out = listed("p { " + declaration + " }\n");
    EXPECT_EQ(countOf(out, "Should this be (or resolve to) a <time> value?"), 1u) << out;
    EXPECT_EQ(countOf(out, placeOf(declaration, "2ss") + "-1|error|Should this be (or resolve to) a <time> value?"), 1u)
        << out;
    // A value scanned once already gets one hint too.
    const std::string single = listed("p { animation-duration: 2ss }\n");
    EXPECT_EQ(countOf(single, "Should this be (or resolve to) a <time> value?"), 1u) << single;
}

TEST(CssMathTypesEndToEnd, NumbersThatGrammarsReadThemselvesGetTheNotesOnTheirWriting)
{
    const std::string point = "-1|error|Found an incorrectly formatted number. If a decimal point is used in a number, "
                              "then one or more digits (0-9) must follow it.";
    const std::string digits = "2022122100|warning|Possibly too many digits (11). Ensure";
    const std::string fraction = "2022122700|warning|Possibly too many digits (11) after the decimal point.";
    struct NumberCase {
        const char *declaration;
        const char *at;
        const std::string &message;
    };
    const NumberCase cases[] = {
        {"opacity: 1.", ".", point},
        {"fill-opacity: 0.12345678901", "12345678901", fraction},
        {"opacity: 12345678901", "12345678901", digits},
        {"font-weight: 4.", ".", point},
        {"initial-letter: 2. 2", ".", point},
        {"voice-pitch: 1.st", ".", point},
        // The recognisers' own numbers as before.
        {"margin: 1.px", ".", point},
        {"z-index: 12345678901", "12345678901", digits},
    };
    for (const NumberCase &c : cases) {
        SCOPED_TRACE(c.declaration);
        const std::string out = listed("p { " + std::string(c.declaration) + " }\n");
        EXPECT_EQ(countOf(out, placeOf(c.declaration, c.at) + c.message), 1u) << out;
    }
    const std::string plain = listed("p { opacity: 0.5; font-weight: 400; initial-letter: 2 3; voice-pitch: 2st }\n");
    EXPECT_EQ(plain.find("Possibly too many digits"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("incorrectly formatted number"), std::string::npos) << plain;
}

TEST(CssMathTypesEndToEnd, ASheetWithBytesThatAreNoUtf8IsCheckedWithReplacementCharacters)
{
    // Latin-1 without a byte order mark or @charset: UTF-8 with U+FFFD, as browsers read it.
    const std::string latin1 = "b { content: \"texte \xE0 la gomme\" }\np { colr: red }\n";
    const std::string out = listed(latin1);
    EXPECT_EQ(out.find("error loading the job source document"), std::string::npos) << out;
    EXPECT_EQ(countOf(out,
                      "\n1:21|2017092100|warning|Found a Unicode replacement character (U+FFFD / #65533) in line 1 "
                      "at character 21."),
              1u)
        << out;
    // The rest of the sheet is checked.
    EXPECT_NE(out.find("\n2:5|"), std::string::npos) << out;
    // A declared charset is read as declared: nothing was replaced.
    const std::string declared = listed("@charset \"iso-8859-1\";\nb { content: \"texte \xE0 la gomme\" }\n");
    EXPECT_EQ(declared.find("2017092100"), std::string::npos) << declared;
    EXPECT_NE(declared.find("2022121400|warning|@charset specifies the non-UTF-8 encoding"), std::string::npos)
        << declared;
    // A sheet in UTF-8 has no replacement note.
    const std::string utf8 = listed("b { content: \"texte \xC3\xA0 la gomme\" }\n");
    EXPECT_EQ(utf8.find("2017092100"), std::string::npos) << utf8;
}

TEST(CssMathTypesEndToEnd, ASumOrProductOfPercentagesIsAPercentageWhereverItStands)
{
    // Where a percentage is refused, a sum of two or a number times one is refused as one is.
    for (const char *declaration :
         {"z-index: calc(10% + 20%)", "flex-grow: calc(10% - 2%)", "transition-duration: calc(10% + 20%)",
          "flex-grow: calc(2 * 50%)", "border-width: calc(1% + 2%)"}) {
        SCOPED_TRACE(declaration);
        const std::string out = listed("p { " + std::string(declaration) + " }\n");
        EXPECT_NE(out.find("|error|"), std::string::npos) << out;
    }
    // Where one is taken, so is the sum.
    const std::string out = listed("p { width: calc(10% + 20%); margin: calc(2 * 5%) calc(5% * 2) }\n"
                                   "p { opacity: calc(10% + 20%); line-height: calc(100% + 20%) }\n"
                                   "p { width: calc(10% + 20% + 1px); height: calc((10% + 5%) * 2) }\n");
    EXPECT_EQ(countOf(out, "|error|"), 0u) << out;
}
