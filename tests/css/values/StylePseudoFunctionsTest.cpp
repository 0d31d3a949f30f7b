// The argument grammars of the functional pseudo-classes and pseudo-elements, of layer() and of
// counter(), counters() and leader(), run through the function dispatcher; and the language
// codes of :lang() with their notes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObjectQueries.h"
#include "tests/css/values/StyleValueTestSupport.h"

namespace {

// For failure output only. Characters outside ASCII become "?", so different texts can come out
// equal and the result must not be used for comparisons.
std::string narrow(std::wstring_view text)
{
    std::string out;
    for (const wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Knows a few language codes; a rejected one gets a hint, as the run's check gives.
class LanguageReporter : public NotesReporter {
public:
    bool checkText(TextCheck check, std::wstring_view code, std::wstring *hint) override
    {
        // Other checks go to the base class and are not logged, so the list of codes asked about
        // holds language codes alone.
        if (check != TextCheck::languageCodeHolds)
            return NotesReporter::checkText(check, code, hint);
        // Logged before the verdict, so that accepted codes appear too and an empty list proves
        // that the check was never called.
        asked.emplace_back(code);
        // An exact comparison: "en-us" would be refused where "en-US" is known.
        for (const wchar_t *known : {L"en", L"fr", L"de-CH", L"en-US"})
            if (code == known)
                return true;
        // The caller may pass no place for a hint.
        if (hint != nullptr)
            *hint = L"Should this be \"ja\"?";
        return false;
    }
    std::vector<std::wstring> asked;
};

// One notation as the first token of a value; run() dispatches it as often as a test asks (the
// document's counters stay with the reporter).
struct Notation {
    // Has to be declared before the caller object, which is built with its address; members are
    // constructed in the order of their declaration.
    LanguageReporter reporter;
    StyleObject caller{&reporter};

    // The value is given to a caller of the property "content". With supports set, the caller is
    // marked as a condition test, which changes what is said about language codes.
    explicit Notation(const wchar_t *value, bool supports = false)
    {
        caller.setPropertyNameText(L"content");
        caller.updatePropertyId();
        caller.setValue(placedText(value));
        if (supports)
            setFlagsA(caller, StyleFlagA::supportsCondition);
    }
    // Valid: the arguments matched and no syntax report was given.
    bool run(bool quiet = false)
    {
        // Back to the start, so that the same value can be dispatched again while the reporter
        // keeps its messages and counters.
        caller.setPos(0);
        caller.setQuiet(quiet);
        setTokenFunctionState(caller, *caller.firstToken(), 0);
        // The messages of earlier runs stay in the list; just those added from here on may decide
        // this run's result.
        const size_t before = reporter.messages.size();
        StyleFunctionObject function(caller, *caller.firstToken(), nullptr);
        function.dispatch();
        // The marks are set on the function object, which ends with this call, so they are copied
        // out for the test.
        flags = getFlagsA(function);
        // The object's own state is not enough: a run that produced a syntax report or the report
        // of missing arguments counts as invalid as well. In a quiet run no message is added and
        // this state decides alone.
        bool valid = function.isValid();
        for (size_t i = before; i < reporter.messages.size(); ++i)
            if (reporter.messages[i].text.find(L"syntax is invalid") != std::wstring::npos ||
                reporter.messages[i].text.find(L"has no arguments") != std::wstring::npos)
                valid = false;
        return valid;
    }
    // Covers all runs since construction, in the order given, unlike the result of run(), which
    // looks at one run.
    std::vector<CheckMessage> said() const
    {
        std::vector<CheckMessage> out;
        for (const RecordedValueMessage &m : reporter.messages)
            out.push_back(m.message);
        return out;
    }
    std::string all() const
    {
        std::string out;
        for (const RecordedValueMessage &m : reporter.messages)
            out += narrow(m.text) + "\n";
        return out;
    }
    // The marks of the latest run; 0 before the first.
    uint32_t flags = 0;
};

using M = CheckMessage;

// Validity and messages are independent: heading(1.5) is valid with a message, while has() is
// invalid with one. A row without a message list demands silence.
struct Case {
    const wchar_t *value;
    bool valid;
    std::vector<CheckMessage> said = {};  // every message, the dispatcher's syntax report too
};

// Each row gets a new Notation with its own reporter, so limits per document never carry over from
// row to row and the order of the rows doesn't matter.
void expectCases(const std::vector<Case> &cases)
{
    for (const Case &c : cases) {
        Notation n(c.value);
        EXPECT_EQ(n.run(), c.valid) << narrow(c.value) << "\n" << n.all();
        EXPECT_EQ(n.said(), c.said) << narrow(c.value) << "\n" << n.all();
    }
}

}  // namespace

// dir() takes exactly one of its two keywords in either case, heading() a comma-separated list of
// integers, highlight() a single identifier. An item that fails can report for itself before the
// dispatcher adds its syntax report: heading(a) gives two messages in that order, heading(1 2)
// just the second.
TEST(StylePseudoFunctions, PseudoClassAndElementArguments)
{
    expectCases({
        {L"dir(ltr)", true},
        {L"dir(RTL)", true},
        {L"dir(auto)", false, {M::cssFunctionSyntax2020051806}},
        {L"dir(ltr rtl)", false, {M::cssFunctionSyntax2020051806}},
        {L"dir()", false, {M::cssFunctionSyntax2020051806}},
        // Selector arguments are the selector checks' to judge: any text but none.
        {L"has(> img)", true},
        {L"has()", false, {M::cssFunctionSyntax2024100801}},
        {L"host(.a:hover)", true},
        {L"host-context(body.dark)", true},
        {L"host-context()", false, {M::cssFunctionSyntax2020051802}},
        {L"cue(v[voice=\"Esme\"])", true},
        {L"cue()", false, {M::cssFunctionSyntax2020051403}},
        {L"heading(1)", true},
        {L"heading(1, 2, 3)", true},
        {L"heading(1 2)", false, {M::cssFunctionSyntax2025111201}},
        {L"heading(a)", false, {M::cssListItemExpected, M::cssFunctionSyntax2025111201}},
        // The integer recogniser reports a fraction and takes it.
        {L"heading(1.5)", true, {M::cssValueNotInteger}},
        {L"heading()", false, {M::cssFunctionSyntax2025111201}},
        {L"highlight(mine)", true},
        {L"highlight(1)", false, {M::cssFunctionSyntax2023100201}},
        {L"highlight(a b)", false, {M::cssFunctionSyntax2023100201}},
        {L"highlight()", false, {M::cssFunctionSyntax2023100201}},
    });
}

// The marks decide the words of later messages about the arguments.
TEST(StylePseudoFunctions, ArgumentsAreMarkedByKind)
{
    for (const wchar_t *value : {L"dir(ltr)", L"has(a)", L"heading(1)", L"host(a)", L"host-context(a)", L"lang(en)"}) {
        Notation n(value);
        n.run();
        // The mask is compared as a whole, since a test for non-zero would also pass with part of
        // it set.
        EXPECT_EQ(n.flags & StyleFlagA::pseudoClassArgs, StyleFlagA::pseudoClassArgs) << narrow(value);
    }
    for (const wchar_t *value : {L"cue(b)", L"highlight(a)"}) {
        Notation n(value);
        n.run();
        EXPECT_EQ(n.flags & StyleFlagA::pseudoElementArgs, StyleFlagA::pseudoElementArgs) << narrow(value);
        // The two kinds exclude each other: arguments of a pseudo-element must not carry the class
        // bit, or later messages would use the wrong words.
        EXPECT_EQ(n.flags & StyleFlagA::pseudoClassBit, 0u) << narrow(value);
    }
    Notation counter(L"counter(a)");
    counter.run();
    // An ordinary function gets neither mark.
    EXPECT_EQ(counter.flags & (StyleFlagA::pseudoClassBit | StyleFlagA::pseudoElementBit), 0u);
}

// The word none is refused as a counter's name but accepted as its style, so counter(none) fails
// where counter(item, none) passes. A missing comma is reported by the punctuation matcher first
// and by the dispatcher second. The leader() note is given before the arguments are judged, so it
// precedes the syntax report in the failing rows.
TEST(StylePseudoFunctions, LayerAndGeneratedContent)
{
    expectCases({
        {L"layer()", true},
        {L"layer(base)", true},
        {L"layer(base.theme)", true},
        {L"layer(base.)", false, {M::cssFunctionSyntax2022071504}},
        {L"layer(a b)", false, {M::cssFunctionSyntax2022071504}},
        {L"layer(\"a\")", false, {M::cssFunctionSyntax2022071504}},
        {L"counter(item)", true},
        {L"counter(item, upper-roman)", true},
        {L"counter(item, symbols(cyclic \"*\"))", true, {M::cssSymbolsNote}},
        {L"counter(none)", false, {M::cssFunctionSyntax2016100304}},
        {L"counter(item, none)", true},
        {L"counter(item, NONE)", true},
        {L"counter(item, none none)", false, {M::cssFunctionSyntax2016100304}},
        {L"counter(item upper-roman)", false, {M::cssValueCommaAround, M::cssFunctionSyntax2016100304}},
        {L"counter(3)", false, {M::cssFunctionSyntax2016100304}},
        {L"counters(item, '.')", true},
        {L"counters(item, \".\", lower-alpha)", true},
        {L"counters(item, '.', none)", true},
        {L"counters(none, '.')", false, {M::cssFunctionSyntax2016100306}},
        {L"counters(item)", false, {M::cssValueCommaAfter, M::cssFunctionSyntax2016100306}},
        {L"counters(item, 3)", false, {M::cssStringExpected, M::cssFunctionSyntax2016100306}},
        {L"counters(item, '.' lower-alpha)", false, {M::cssValueCommaAround, M::cssFunctionSyntax2016100306}},
        {L"leader(dotted)", true, {M::cssLeaderFunctionNote}},
        {L"leader(SPACE)", true, {M::cssLeaderFunctionNote}},
        {L"leader('.')", true, {M::cssLeaderFunctionNote}},
        {L"leader(dashed)", false, {M::cssLeaderFunctionNote, M::cssFunctionSyntax2016100300}},
        {L"leader('.' '.')", false, {M::cssLeaderFunctionNote, M::cssFunctionSyntax2016100300}},
    });
}

TEST(StylePseudoFunctions, LeaderNoteThreeTimesPerDocumentAtTheName)
{
    Notation n(L"leader('.')");
    // One reporter serves all five runs, as one document would; the note stops after three, the
    // result stays valid.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(n.run());
    EXPECT_EQ(n.said(), std::vector<M>(3, M::cssLeaderFunctionNote)) << n.all();
    // Column 1 is the function's name, not its argument.
    EXPECT_EQ(n.reporter.messages[0].column, 1);
    // A new Notation is needed: the one above has used up its three notes, so its silence would
    // prove nothing.
    Notation quiet(L"leader('.')");
    EXPECT_TRUE(quiet.run(true));
    EXPECT_TRUE(quiet.said().empty());
}

// Codes are judged one by one as they are read and the note on lists follows only when the whole
// list matched: lang(xx, yy, en) gives two errors and then the list note, lang(en,) gives the
// syntax report alone. The note on quotes is for a code that holds; a quoted 'xx' gets the error
// instead. An unknown code leaves the notation valid.
TEST(StylePseudoFunctions, LanguageCodes)
{
    expectCases({
        {L"lang(en)", true},
        {L"lang(en-US)", true},
        {L"lang(en, fr)", true, {M::cssLangListNote}},
        {L"lang(en,de-CH, fr)", true, {M::cssLangListNote}},
        {L"lang(xx)", true, {M::cssLangInvalidCode}},
        // A rejected code is still an item: the rest of the list is checked.
        {L"lang(xx, yy, en)", true, {M::cssLangInvalidCode, M::cssLangInvalidCode, M::cssLangListNote}},
        {L"lang(*-CH)", true, {M::cssLangWildcardCode}},
        {L"lang(\"en\")", true, {M::cssLangQuotedCode}},
        {L"lang('xx')", true, {M::cssLangInvalidCode}},
        {L"lang(en fr)", false, {M::cssFunctionSyntax2024080500}},
        {L"lang(en-*)", true, {M::cssLangWildcardCode}},
        {L"lang(* -CH)", false, {M::cssLangWildcardCode, M::cssFunctionSyntax2024080500}},
        {L"lang(en,)", false, {M::cssFunctionSyntax2024080500}},
        {L"lang()", false, {M::cssFunctionNoArguments2024080501}},
    });
}

TEST(StylePseudoFunctions, LanguageCodeMessagesAndTheirLimits)
{
    // The hint of the check follows the error; the unquoted text is what the check is given, and
    // what the message quotes.
    Notation invalid(L"lang('xx')");
    invalid.run();
    ASSERT_EQ(invalid.reporter.messages.size(), 1u);
    EXPECT_EQ(invalid.reporter.messages[0].text,
              L"The \":lang()\" pseudo-class appears to specify an invalid or unrecognized language code \"xx\". "
              L"Should this be \"ja\"?");
    // "lang(" fills columns 1 to 5, so the argument with its opening quote starts at 6.
    EXPECT_EQ(invalid.reporter.messages[0].column, 6);
    EXPECT_EQ(invalid.reporter.asked, std::vector<std::wstring>{L"xx"});

    // Errors every time; the wildcard and quoted notes once per document.
    for (const wchar_t *value : {L"lang(xx)", L"lang(*-CH)", L"lang(\"en\")"}) {
        Notation n(value);
        for (int i = 0; i < 3; ++i)
            n.run();
        // Three runs of one document: the error comes three times, each of the two notes once.
        const size_t expected = std::wstring_view(value) == L"lang(xx)" ? 3u : 1u;
        EXPECT_EQ(n.said().size(), expected) << narrow(value) << "\n" << n.all();
    }
    // Three list notes per document.
    Notation list(L"lang(en, fr)");
    for (int i = 0; i < 5; ++i)
        list.run();
    EXPECT_EQ(list.said(), std::vector<M>(3, M::cssLangListNote));

    // The sentence on lists and quotes follows only with reference links.
    Notation quoted(L"lang(\"en\")");
    // Links are off by default in these tests; the longer wording appears only after this switch.
    quoted.reporter.links = true;
    quoted.run();
    ASSERT_EQ(quoted.reporter.messages.size(), 1u);
    EXPECT_NE(quoted.reporter.messages[0].text.find(L"don't quote the language code."), std::wstring::npos);
    Notation wildcard(L"lang(*-CH)");
    wildcard.reporter.links = true;
    wildcard.run();
    ASSERT_EQ(wildcard.reporter.messages.size(), 1u);
    EXPECT_NE(wildcard.reporter.messages[0].text.find(L"/mdn-css_selectors_lang_wildcards for more information."),
              std::wstring::npos)
        << narrow(wildcard.reporter.messages[0].text);
}

// In a condition test the unknown code gets a message of its own and the wildcard note is dropped.
TEST(StylePseudoFunctions, LanguageCodesInSupportsTestsAndQuietRuns)
{
    Notation invalid(L"lang(xx)", true);
    EXPECT_TRUE(invalid.run());
    EXPECT_EQ(invalid.said(), std::vector<M>{M::cssLangInvalidCodeSupports});
    Notation wildcard(L"lang(*-CH)", true);
    EXPECT_TRUE(wildcard.run());
    EXPECT_TRUE(wildcard.said().empty()) << wildcard.all();

    // The list holds an unknown, a quoted and a wildcard code, each of which gives a message when
    // the run isn't quiet.
    Notation quiet(L"lang(xx, \"en\", *-CH)");
    EXPECT_TRUE(quiet.run(true));
    EXPECT_TRUE(quiet.said().empty());
    // Quiet mode skips the language check itself, not just its message.
    EXPECT_TRUE(quiet.reporter.asked.empty());
}
