// The basic value-type matchers: identifiers with the words each property reserves, dashed
// idents, the colour interpolation method, the colour's var() rule, decibels, declarations in a
// condition, <declaration-value> with its reasons, and the matcher that takes the rest.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "StyleValueTestSupport.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObjectQueries.h"
#include "vocab/StyleContexts.h"

namespace {

using Matcher = bool (*)(StyleObject &);

// Binds the option so that the two-argument matcher fits the Matcher pointer in the table. With it
// "not" is refused in any case, while "only" is still a custom identifier.
bool customIdentQueryWords(StyleObject &o)
{
    return matchCustomIdentEx(o, StyleMatchOption::refuseQueryWords);
}
// The same option on the plain identifier matcher refuses "only" as well. CSS-wide keywords such
// as "inherit" pass here, since those are kept out by the custom identifier matcher.
bool identMediaWords(StyleObject &o)
{
    return matchIdentEx(o, StyleMatchOption::refuseQueryWords);
}

// The defaults let most rows end after matches; a row names a context or function arguments only
// where the reserved words depend on them.
struct IdentCase {
    const wchar_t *property;
    const wchar_t *value;
    Matcher matcher;
    bool matches;
    StyleDeclContext context = StyleDeclContext::styleRule;
    bool functionArgs = false;
};

}  // namespace

TEST(StyleBasicMatchers, IdentifiersAreRefusedByTheWordsTheirPropertyReservesWithItsOwnCaseRule)
{
    // Case handling belongs to each word list. animation-name refuses "None", while
    // view-transition-name lets "NONE" through. transition refuses "EASE-IN" but takes "Normal",
    // and refuses "normal". In the last rows "-1a" fails because a digit after one hyphen starts
    // no identifier, and "a\31 b" is a single one: the space ends the escape and does not split
    // the token.
    const IdentCase cases[] = {
        {L"animation-name", L"None", matchCustomIdent, false},
        {L"animation-name", L"slide", matchCustomIdent, true},
        {L"grid-row", L"Span", matchCustomIdent, false},  // the span keyword in any case
        {L"grid-row", L"span", matchCustomIdent, false},
        {L"grid-column-start", L"auto", matchCustomIdent, false},
        {L"container-name", L"OR", matchCustomIdent, false},
        {L"list-style-type", L"None", matchCustomIdent, true},
        {L"list-style-type", L"inline", matchCustomIdent, false},
        {L"transition", L"EASE-IN", matchCustomIdent, false},
        {L"transition", L"Normal", matchCustomIdent, true},
        {L"transition", L"normal", matchCustomIdent, false},
        {L"will-change", L"scroll-position", matchCustomIdent, false},
        {L"view-transition-name", L"NONE", matchCustomIdent, true},
        {L"system", L"none", matchCustomIdent, false, StyleDeclContext::counterStyle},
        {L"system", L"none", matchCustomIdent, true},  // only @counter-style reserves it
        {L"reversed", L"None", matchCustomIdent, false, StyleDeclContext::styleRule, true},
        {L"color", L"none", matchCustomIdent, true},
        // Every property refuses the CSS-wide keywords and "default", in any case.
        {L"color", L"inherit", matchCustomIdent, false},
        {L"animation-name", L"DEFAULT", matchCustomIdent, false},
        {L"color", L"\"name\"", matchCustomIdent, false},
        {L"color", L"1abc", matchCustomIdent, false},
        {L"color", L"ident(foo)", matchCustomIdent, true},
        {L"color", L"-x", matchDashedIdent, false},
        {L"color", L"--", matchDashedIdent, true},
        {L"color", L"--x", matchDashedIdent, true},
        {L"color", L"ident(--x)", matchDashedIdent, true},
        {L"color", L"--", matchCustomPropertyName, false},
        {L"color", L"--x", matchCustomPropertyName, true},
        {L"color", L"-x", matchCustomPropertyName, false},
        {L"color", L"Not", customIdentQueryWords, false},
        {L"color", L"only", customIdentQueryWords, true},
        {L"color", L"only", identMediaWords, false},
        {L"color", L"inherit", identMediaWords, true},  // a plain identifier
        {L"color", L"-1a", matchIdent, false},
        {L"color", L"a\\31 b", matchIdent, true},
        {L"color", L"caf\u00e9", matchIdent, true},
    };
    for (const IdentCase &c : cases) {
        ValueRecord r(c.value);
        // The property name, the context and the function flag choose the reserved words, so they
        // are all set before the matcher runs.
        r.style.setPropertyNameText(c.property);
        r.style.setContextId(c.context);
        if (c.functionArgs)
            setFunctionArgs(r.style);
        EXPECT_EQ(c.matcher(r.style), c.matches) << c.property << L": " << c.value;
        // The position counts tokens. A match takes exactly one, even when that is a whole ident()
        // function, and a refusal takes none, so the caller can try another matcher at the same
        // place.
        EXPECT_EQ(r.style.getPos(), c.matches ? 1u : 0u) << c.value;
        // ident() notes its limited support; nothing else is said.
        for (const RecordedValueMessage &m : r.reporter.messages)
            EXPECT_EQ(m.message, CheckMessage::cssIdentFunctionNote) << c.value;
    }
}

TEST(StyleBasicMatchers, ABadIdentifierTokenIsReportedYetAcceptedOnlyWhenItHasAPlaceAndReports)
{
    ValueRecord r(L"ok 1abc");
    EXPECT_TRUE(checkIdentToken(r.style, *r.style.tokenAt(0)));
    EXPECT_TRUE(r.reporter.messages.empty());
    // True despite the error: once the bad token has been reported, the caller may go on as if it
    // were an identifier, which avoids a second message about the same token.
    EXPECT_TRUE(checkIdentToken(r.style, *r.style.tokenAt(1)));
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text, L"Bad CSS identifier (1abc).");
    EXPECT_EQ(r.reporter.messages[0].column, 4);

    ValueRecord quiet(L"1abc");
    // A quiet check can't report, so it has to return false; otherwise the bad token would pass
    // without anyone hearing of it. The same holds for the value without a place below.
    quiet.style.makeQuiet();
    EXPECT_FALSE(checkIdentToken(quiet.style, *quiet.style.firstToken()));
    ValueRecord unplaced(L"1abc", false);
    EXPECT_FALSE(checkIdentToken(unplaced.style, *unplaced.style.firstToken()));
    EXPECT_TRUE(quiet.reporter.messages.empty());
    EXPECT_TRUE(unplaced.reporter.messages.empty());
}

TEST(StyleBasicMatchers, AVariableStandsForAColourOnlyInPlainColourDeclarationsAndOverrideColors)
{
    // The property must be a plain colour declaration or override-colors, so the background
    // shorthand, the arguments of rgb() and an attribute value all refuse. Among the values var(),
    // env() and a dashed custom function count, in any case, but not a prefixed var().
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        bool functionArgs;
        bool attribute;
        bool matches;
    } const cases[] = {
        {L"border-top-color", L"var(--c)", false, false, true},
        {L"lighting-COLOR", L"ENV(x)", false, false, true},
        {L"override-colors", L"var(--c)", false, false, true},
        {L"color", L"--brand(1)", false, false, true},
        {L"color", L"--1x(1)", false, false, false},  // a digit after "--" makes no custom function
        {L"color", L"-webkit-var(--c)", false, false, false},
        {L"background", L"var(--c)", false, false, false},
        {L"rgb", L"var(--c)", true, false, false},
        {L"color", L"var(--c)", false, true, false},
        {L"color", L"red", false, false, false},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        r.style.setPropertyNameText(c.property);
        if (c.functionArgs)
            setFunctionArgs(r.style);
        if (c.attribute)
            r.style.setAttributeValue();
        EXPECT_EQ(matchColorVariable(r.style), c.matches) << c.property << L": " << c.value;
        // After a match the whole function is one token taken; after a refusal the variable is
        // still there for other matchers.
        EXPECT_EQ(r.style.getPos(), c.matches ? 1u : 0u) << c.value;
    }
}

TEST(StyleBasicMatchers, TheColourInterpolationMethodKeepsHueMethodsForPolarSpaces)
{
    // pos counts tokens: "in hsl longer hue" takes four, and "in OKLab, red" stops before the
    // comma after two. The hue words are taken as a pair, so "in srgb shorter" leaves "shorter"
    // unread and gives no message.
    struct Case {
        const wchar_t *value;
        bool quiet;
        bool matches;
        uint64_t pos;
        const wchar_t *message;  // null: none
        int64_t column;
    } const cases[] = {
        {L"in hsl longer hue", false, true, 4, nullptr, 0},
        {L"in oklch", false, true, 2, nullptr, 0},
        {L"in OKLab, red", false, true, 2, nullptr, 0},
        {L"in srgb shorter hue", false, true, 4,
         L"Found a <hue-interpolation-method> value. A <hue-interpolation-method> value must only be used with a "
         L"<polar-color-space> value (like \"hsl\", \"hwb\", \"lch\", or \"oklch\"), but a "
         L"<rectangular-color-space> value (\"srgb\") was used instead.",
         17},
        // Quiet, the hue words are left for the caller.
        {L"in srgb shorter hue", true, true, 2, nullptr, 0},
        {L"in srgb shorter", false, true, 2, nullptr, 0},
        {L"in foo", false, false, 0,
         L"Expected a valid \"[ <rectangular-color-space> | <polar-color-space> <hue-interpolation-method>? ]\" "
         L"value after \"in\".",
         4},
        {L"in", false, false, 0,
         L"Expected a valid \"[ <rectangular-color-space> | <polar-color-space> <hue-interpolation-method>? ]\" "
         L"value after \"in\".",
         1},
        {L"srgb", false, false, 0, nullptr, 0},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        r.style.setPropertyNameText(L"linear-gradient");
        setFunctionArgs(r.style);
        // With srgb the loud run takes the hue words and reports them at "hue", column 17, and
        // still matches. The quiet run stops after two tokens, so position and message both depend
        // on this flag.
        r.style.setQuiet(c.quiet);
        EXPECT_EQ(matchColorInterpolationMethod(r.style), c.matches) << c.value;
        EXPECT_EQ(r.style.getPos(), c.pos) << c.value;
        if (c.message == nullptr) {
            EXPECT_TRUE(r.reporter.messages.empty()) << c.value;
        } else {
            ASSERT_EQ(r.reporter.messages.size(), 1u) << c.value;
            EXPECT_EQ(r.reporter.messages[0].text, c.message);
            // The place is the token after "in" when there is one, column 4 for "in foo". A lone
            // "in" is reported at itself, column 1.
            EXPECT_EQ(r.reporter.messages[0].column, c.column) << c.value;
        }
    }
}

namespace {

// Turns the compatibility notes on and keeps queued declarations. With the plain recorder the
// interpolation cases above give no such note.
class NotingReporter : public RecordingValueReporter {
public:
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::compatibilityNotes)
            return true;
        // Other questions go to the base class, so these tests differ from the rest in this one
        // answer.
        return RecordingValueReporter::holds(question);
    }
    bool queueDeclaration(std::unique_ptr<StyleObject> &declaration) override
    {
        // Takes the declaration over from the matcher, whose pointer is null afterwards; true
        // tells it that the declaration was accepted.
        queued.push_back(std::move(declaration));
        return true;
    }
    std::vector<std::unique_ptr<StyleObject>> queued;
};

}  // namespace

TEST(StyleBasicMatchers, TheInterpolationNoteIsGivenOncePerDocumentAndNeverInsideColorMix)
{
    NotingReporter reporter;
    for (const wchar_t *function : {L"color-mix", L"Palette-Mix", L"linear-gradient", L"conic-gradient"}) {
        // A new object for each function, all on one reporter. That a note has been given must
        // therefore be remembered beyond the single object, or both gradients would bring one.
        StyleObject style(&reporter);
        style.setValue(placedText(L"in lab"));
        style.setPropertyNameText(function);
        setFunctionArgs(style);
        EXPECT_TRUE(matchColorInterpolationMethod(style)) << function;
    }
    ASSERT_EQ(reporter.messages.size(), 1u);
    EXPECT_EQ(reporter.messages[0].message, CheckMessage::cssColorInterpolationMethodNote);
    // The note stands at "in", the first token of the method.
    EXPECT_EQ(reporter.messages[0].column, 1);
}

TEST(StyleBasicMatchers, DecibelsAreOneTokenWithTheUnitInItsOwnCase)
{
    // A sign and a fraction without a leading digit are fine. An exponent is not, nor is anything
    // after the unit, and "6 dB" fails because the space makes two tokens of it.
    struct Case {
        const wchar_t *value;
        bool matches;
    } const cases[] = {
        {L"-6dB", true}, {L"0.5dB", true}, {L".5dB", true},   {L"6db", false},  {L"6 dB", false},
        {L"+6dB", true}, {L"dB", false},   {L"1e2dB", false}, {L"6dBx", false}, {L"\"6dB\"", false},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        EXPECT_EQ(matchDecibel(r.style), c.matches) << c.value;
        EXPECT_EQ(r.style.getPos(), c.matches ? 1u : 0u) << c.value;
        EXPECT_EQ(r.style.getTextPos(), 0u) << c.value;  // the text's read position stays
    }
}

TEST(StyleBasicMatchers, ADeclarationInAConditionNeedsAValueAndBalancedParentheses)
{
    // Positions include the "(" skipped first. In "(color: red;)" the tokens are "(", "color",
    // ":", "red", ";" and ")", so taking the semicolon ends at 5 and leaving it ends at 4.
    // "calc(1px)" is one token, which puts the outer ")" of its row at 7. A failed match goes back
    // to 1, where it began.
    struct Case {
        const wchar_t *value;
        int options;
        bool matches;
        uint64_t pos;  // with "(" skipped first
    } const cases[] = {
        {L"(color: red;)", StyleMatchOption::takeSemicolon, true, 5},
        {L"(color: red;)", 0, true, 4},
        {L"(color: red)", 0, true, 4},
        {L"(width: calc(1px) (a))", 0, true, 7},
        {L"(color:)", 0, false, 1},
        {L"(color)", 0, false, 1},
        {L"(a: (b", 0, false, 1},
        {L"(1a: b)", 0, false, 1},
        {L"(\"a\": b)", 0, false, 1},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        r.style.skipToken();
        EXPECT_EQ(matchDeclaration(r.style, c.options), c.matches) << c.value;
        EXPECT_EQ(r.style.getPos(), c.pos) << c.value;
    }
}

TEST(StyleBasicMatchers, AQueuedDeclarationKeepsTheNameAndValueSpansWithTheirPlaces)
{
    NotingReporter reporter;
    StyleObject style(&reporter);
    // The declaration ends at the ")" that closes its own parenthesis, so "and (x: y)" stays out
    // of the value, while "!important" is kept as part of it.
    style.setValue(placedText(L"(display: grid !important) and (x: y)"));
    style.skipToken();
    ASSERT_TRUE(matchDeclaration(style, StyleMatchOption::queueDeclaration));
    ASSERT_EQ(reporter.queued.size(), 1u);
    const StyleObject &queued = *reporter.queued[0];
    EXPECT_EQ(queued.asPropertyName(), L"display");
    EXPECT_EQ(queued.getValueText(), L"grid !important");
    // "(" is column 1, "display" takes 2 to 8, the colon 9 and a space 10, so the value begins at
    // 11. The queued object keeps the places of the original text, so later messages about it
    // point there.
    EXPECT_EQ(queued.getValueLocation().getColumn(), 11);

    // The quiet match still succeeds, but the queue keeps its one entry. Otherwise a trial run
    // followed by a real one would queue the declaration twice.
    StyleObject probe(&reporter);  // a quiet probe queues nothing
    probe.setValue(placedText(L"x: y"));
    probe.makeQuiet();
    EXPECT_TRUE(matchDeclaration(probe, StyleMatchOption::queueDeclaration));
    EXPECT_EQ(reporter.queued.size(), 1u);
}

TEST(StyleBasicMatchers, ADeclarationValueNamesItsReasonAtTheTokenThatBrokeIt)
{
    // After a failure the position is not set back. For a token that isn't allowed it stands just
    // past it: "a ; b" ends at 2. For an opening bracket left unmatched the whole value has been
    // read, as in "{ a", while the message points at the bracket. With stopAtSemicolon the same "a
    // ; b" matches and stops before the semicolon, at 1.
    struct Case {
        const wchar_t *value;
        int options;
        const wchar_t *function;  // the arguments of that function; null: a plain value
        bool matches;
        uint64_t pos;
        const wchar_t *message;
        int64_t column;
    } const cases[] = {
        {L"a ( b ; c )", 0, nullptr, true, 6, nullptr, 0},
        // Inside a block of any kind ';' and '!' are tokens of the value; only at the top level
        // do they end it.
        {L"a [ ; ] { ; }", 0, nullptr, true, 7, nullptr, 0},
        {L"{ a : b ; c ! d } ( ! )", 0, nullptr, true, 12, nullptr, 0},
        {L"[ a ] ; { b }", 0, nullptr, false, 4,
         L"Error found in <declaration-value>: found an unallowed semicolon (';') token.", 7},
        {L"{ a } ! b", 0, nullptr, false, 4, L"Error found in <declaration-value>: found an unallowed '!' token.", 7},
        {L"a ; b", StyleMatchOption::stopAtSemicolon, nullptr, true, 1, nullptr, 0},
        {L"a ; b", 0, nullptr, false, 2,
         L"Error found in <declaration-value>: found an unallowed semicolon (';') token.", 3},
        {L"( [ )", 0, nullptr, false, 3, L"Error found in <declaration-value>: unmatched '[' found.", 3},
        {L"( ( )", 0, nullptr, false, 3, L"Error found in <declaration-value>: unmatched '(' found.", 3},
        {L"{ a", 0, nullptr, false, 2, L"Error found in <declaration-value>: unmatched '{' found.", 1},
        {L"a )", 0, nullptr, false, 2, L"Error found in <declaration-value>: unmatched ')' found.", 3},
        {L"a ] b", 0, nullptr, false, 2, L"Error found in <declaration-value>: unmatched ']' found.", 3},
        {L"}", 0, nullptr, false, 1, L"Error found in <declaration-value>: unmatched '}' found.", 1},
        {L"a ! b", 0, L"var", false, 2, L"Error found in var() function: found an unallowed '!' token.", 3},
        {L"a ! b", 0, L"VAR", false, 2, L"Error found in <declaration-value>: found an unallowed '!' token.", 3},
        {L"\"!;)\" f(;) b", 0, nullptr, true, 3, nullptr, 0},
    };
    for (const Case &c : cases) {
        ValueRecord r(c.value);
        // The function name changes the message and not the verdict: "var" brings the var()
        // wording, and "VAR", which is compared with its case, the general one. A string and a
        // function are single tokens, so a "!" or ";" inside them does not count.
        if (c.function != nullptr) {
            r.style.setPropertyNameText(c.function);
            setFunctionArgs(r.style);
        }
        EXPECT_EQ(matchDeclarationValue(r.style, c.options), c.matches) << c.value;
        EXPECT_EQ(r.style.getPos(), c.pos) << c.value;
        if (c.message == nullptr) {
            EXPECT_TRUE(r.reporter.messages.empty()) << c.value;
        } else {
            ASSERT_EQ(r.reporter.messages.size(), 1u) << c.value;
            EXPECT_EQ(r.reporter.messages[0].text, c.message);
            EXPECT_EQ(r.reporter.messages[0].column, c.column) << c.value;
        }
    }
}

TEST(StyleBasicMatchers, TheVarArgumentsErrorCarriesItsIdAndQuietScansSayNothing)
{
    ValueRecord var(L"a ! b");
    var.style.setPropertyNameText(L"var");
    setFunctionArgs(var.style);
    EXPECT_FALSE(matchDeclarationValue(var.style, 0));
    ASSERT_EQ(var.reporter.messages.size(), 1u);
    // Inside var() the error has its own message id and not just other words, so it can be told
    // apart from the general one.
    EXPECT_EQ(var.reporter.messages[0].message, CheckMessage::cssVarDeclarationValueError);

    ValueRecord quiet(L"a ! b");
    quiet.style.makeQuiet();
    // Quiet changes what is said and not what is decided: the answer is still false.
    EXPECT_FALSE(matchDeclarationValue(quiet.style, 0));
    EXPECT_TRUE(quiet.reporter.messages.empty());
}

TEST(StyleBasicMatchers, AKnownFunctionNameApartFromItsParenthesisIsReported)
{
    // The space makes "CALC" and "(1px)" separate tokens, which is still a valid declaration
    // value, so the match succeeds and the message is a hint. It writes the name in lower case,
    // and "foo" brings none because it is no known function.
    ValueRecord r(L"a CALC (1px) foo (2)");
    EXPECT_TRUE(matchDeclarationValue(r.style, 0));
    ASSERT_EQ(r.reporter.messages.size(), 1u);
    EXPECT_EQ(r.reporter.messages[0].text,
              L"If using the calc() function, there must not be any whitespace between the function name and the "
              L"left parenthesis.");
    EXPECT_EQ(r.reporter.messages[0].column, 3);

    ValueRecord ident(L"ident (x)");
    // Without its parenthesis "ident" is a plain word and not dashed, so the match fails and takes
    // nothing, but the space before the "(" is still reported.
    EXPECT_FALSE(matchDashedIdent(ident.style));
    EXPECT_EQ(ident.style.getPos(), 0u);
    ASSERT_EQ(ident.reporter.messages.size(), 1u);
    EXPECT_EQ(ident.reporter.messages[0].message, CheckMessage::cssFunctionNameSpace);
}

TEST(StyleBasicMatchers, LineStylesWidthsAndTheRestOfAValue)
{
    ValueRecord style(L"Groove thick 2px");
    EXPECT_TRUE(matchLineStyle(style.style));
    // The first call took "Groove", so this one sees "thick", which is a width and no style. It
    // fails without moving, and the width matcher finds the same token.
    EXPECT_FALSE(matchLineStyle(style.style));
    EXPECT_TRUE(matchLineWidth(style.style));
    EXPECT_EQ(style.style.getPos(), 2u);
    EXPECT_TRUE(skipValue(style.style));
    EXPECT_TRUE(style.style.atEnd());
    // skipValue moves the read position in the text along with the tokens: 6 + 1 + 5 + 1 + 3
    // characters make 16, the end of the text.
    EXPECT_EQ(style.style.getTextPos(), 16u);

    ValueRecord tech(L"color-colrv1 color-svg2");
    EXPECT_TRUE(matchFontTechColor(tech.style));
    // The first call has moved on to "color-svg2", which is not a known technology although it
    // begins like one.
    EXPECT_FALSE(matchFontTechColor(tech.style));

    ValueRecord empty(L"");
    // With nothing left to take, skipValue still succeeds.
    EXPECT_TRUE(skipValue(empty.style));
}

TEST(StyleBasicMatchers, ATableWordMatchesTheWholeTextFoldingAsciiCaseOnly)
{
    using namespace std::string_view_literals;
    const std::wstring_view buffer = L"SOLIDity\u0130nset"sv;
    const struct {
        // The text carries its length while the word ends at its NUL, so a match needs both to end
        // together: "SOLI" is too short for "solid" and "SOLIDi" too long. The sv suffix keeps the
        // characters after the NUL in the row that has one.
        std::wstring_view text;
        const wchar_t *word;
        bool equal;
    } cases[] = {
        {buffer.substr(0, 5), L"solid", true},  // a view into longer text: its length decides
        {buffer.substr(0, 4), L"solid", false},
        {buffer.substr(0, 6), L"solid", false},
        {buffer.substr(0, 8), L"solidity", true},
        {buffer.substr(8, 5), L"inset", false},  // no folding beyond ASCII
        {L"in\0et"sv, L"in", false},             // a NUL in the text ends no word early
        {L""sv, L"", false},
        {L"x"sv, L"", false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(equalsTableWord(cases[i].text, cases[i].word), cases[i].equal) << "case " << i;
}
