// The value runner with test grammars: the CSS-wide keywords (unquoted, quoted, refused by
// option 4), text left over, var() and env(), custom properties, a grammar that throws, the hex
// colour hint, the vendor rule and the notes with their counters; the declaration-check record.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/StrStoreEx.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleCheckArgs.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueRunner.h"
#include "engine/CheckReport.h"

namespace {

// Runs single declarations through the value runner with small test grammars and checks the
// verdict, the marks left on the value and what was said about it. A Declaration joins a style
// object to a recording reporter, which keeps messages and counters, and to a recording host,
// which keeps leftover text, invalid-value reports and error lines; a test runs the check and then
// reads these records. Grammars that return count their calls in the global grammarRuns, so a test
// that reads it must set it to 0 first. Tests of limited messages keep one reporter over several
// style objects, because the counters live there.
std::string narrow(const std::wstring &text)
{
    return std::string(text.begin(), text.end());
}

// Every message with its composed text; counters as the document keeps them.
class RecordingReporter : public StyleReporter {
public:
    // The text is composed at once with the present setting of links, so a test that switches
    // links changes only the messages that come later. The id is ignored.
    int32_t report(CheckMessage message, int32_t /*id*/, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const LocStore *where = place.where;
        const StrStore text = composeCheckMessage(message, args, parts, links);
        messages.push_back({message, narrow(text.getString()), where != nullptr && where->isValid()});
        return 0;
    }
    // A name not seen before starts at 0 in the map, so a first bump by 1 returns 1, the new
    // total.
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override { return counters[name] += delta; }
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        if (question == StyleRunQuestion::compatibilityNotes)
            return compat;
        return false;
    }

    struct Message {
        CheckMessage name;
        std::string text;
        bool located;
    };
    std::vector<Message> messages;
    std::map<std::wstring, int64_t> counters;
    bool links = false;
    // Off by default, so the verdict tests see no keyword or var() notes beside the messages they
    // expect.
    bool compat = false;

    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (const Message &m : messages)
            out.push_back(m.text);
        return out;
    }
};

class RecordingHost : public StyleRunnerHost {
public:
    void reportLeftover(Leftover wording, StyleObject *, const StrStore &text, const LocStore *) override
    {
        leftovers.push_back({wording, narrow(text.getString())});
    }
    void reportInvalidValue(StyleObject &) override { invalidReports++; }
    // Text is added for mode 2 alone; with other modes the caller's text stays as it was, so a
    // message with the database's wording shows that the runner asked with mode 2.
    void appendInvalidValueText(StyleObject &, StrStore &text, int mode) override
    {
        if (mode == 2)
            text.append(databaseText);
    }
    void writeErrorLine(const wchar_t *line) override { errorLines.push_back(line); }
    bool isStandardsMode() const override { return standards; }

    std::vector<std::pair<Leftover, std::string>> leftovers;
    int invalidReports = 0;
    std::vector<std::wstring> errorLines;
    const wchar_t *databaseText = L"";
    bool standards = false;
};

// A located text, one column per character on line 1.
StrStoreEx located(const wchar_t *text)
{
    StrStoreEx out;
    out.append(text);
    // The text must be in place first, as the loop takes its length from it. For "ab" the indexes
    // 0 and 1 get columns 1 and 2; an empty text gets no place.
    for (size_t i = 0; i < out.length(); i++)
        out.setLocation(1, static_cast<int64_t>(i) + 1, static_cast<int64_t>(i));
    return out;
}

// The reporter must be declared before the object, since members are built in declaration order
// and the object is given the reporter's address. Each Declaration has records of its own, so
// nothing recorded carries over from one case to the next.
struct Declaration {
    RecordingReporter reporter;
    RecordingHost host;
    StyleObject object{&reporter};
    Declaration(const wchar_t *name, const wchar_t *value)
    {
        setPropertyNameSpan(object, located(name));
        object.setValue(located(value));
    }
};

// Test grammars.
int grammarRuns = 0;
// Refuses without reading a token. When a run with this grammar still ends valid, the runner
// itself has accepted the value.
bool refuseAll(StyleObject &)
{
    return ++grammarRuns, false;
}
// Takes any first token and leaves the rest, so "auto red" ends with "red" left over for the
// runner to find.
bool takeOneToken(StyleObject &object)
{
    ++grammarRuns;
    return object.nextToken() != nullptr && object.accept();
}
// Accepts a quoted first token, which shows that a quoted "unset" reaches the grammar as a plain
// string instead of being taken as the keyword.
bool takeQuotedString(StyleObject &object)
{
    ++grammarRuns;
    // Saved before the token is read, so that a misfit can put the cursor back; the result of
    // restorePos is then the grammar's answer.
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    return token != nullptr && object.isQuoted(*token) ? object.accept() : object.restorePos(saved);
}
// Does not count itself in grammarRuns. It gives no verdict, so the runner has to turn the
// exception into one.
bool throwProjectException(StyleObject &)
{
    throw Exception(L"grammar broke");
}
bool throwStandardException(StyleObject &)
{
    throw std::runtime_error("grammar broke");
}

using Leftover = StyleRunnerHost::Leftover;

TEST(StyleValueRunner, KeywordsGrammarAndLeftoverDecideTheValue)
{
    struct Case {
        const wchar_t *name;
        const wchar_t *value;
        bool (*grammar)(StyleObject &);
        bool valid;
        int runs;              // grammar runs
        const char *leftover;  // reported as an invalid part; null: none
        // Stays 0 for the refused var() rows, where only the leftover part is reported, and is 1
        // for the other refused rows.
        int invalidReports;
        const char *message;  // the runner's own message; null: none
    };
    // The runs column shows who decided. "inherit" is settled before the grammar (0 runs), and
    // "inherit 10px" is refused there with "10px" left over. A quoted 'inherit' does reach the
    // grammar, and the hint about the quotes comes only after the refusal. The '#' hint needs a
    // colour property and fitting digits: "fff" and "0a0B" get it, while "fffff", "ggg" and "fff"
    // for width do not.
    const Case cases[] = {
        {L"width", L"inherit", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"width", L"INHERIT", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"width", L"UNSET", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"width", L"Revert-Layer", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"width", L"inherit 10px", refuseAll, false, 0, "10px", 1, nullptr},
        {L"width", L"'inherit'", refuseAll, false, 1, nullptr, 1,
         "Should this value be \"inherit\" without the quotes?"},
        {L"width", L"\"unset\"", takeQuotedString, true, 1, nullptr, 0, nullptr},
        {L"width", L"auto", takeOneToken, true, 1, nullptr, 0, nullptr},
        {L"width", L"auto /* a comment */  ", takeOneToken, true, 1, nullptr, 0, nullptr},
        {L"width", L"auto red", takeOneToken, false, 1, "red", 1, nullptr},
        {L"width", L"inheritance", refuseAll, false, 1, nullptr, 1, nullptr},
        // var() anywhere: accepted without running the grammar, and never reported.
        {L"width", L"var(--w)", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"width", L"10px var(--w)", takeOneToken, true, 0, nullptr, 0, nullptr},
        {L"width", L"var(--w, a: b)", refuseAll, true, 0, nullptr, 0, nullptr},
        // But a ':' of its own stays in every substitution: the declaration before lost its ';'.
        {L"width", L"var(--w) color: red", refuseAll, false, 0, "color: red", 0, nullptr},
        {L"width", L"1px var(--w) -webkit-box-flex : 1", takeOneToken, false, 0, "-webkit-box-flex : 1", 0, nullptr},
        {L"width", L"1px color: red", takeOneToken, false, 1, "color: red", 1, nullptr},
        // So does a hash that is no hex colour, in a fallback too; strings and url()s hold any.
        {L"color", L"var(--c, #fffff)", refuseAll, false, 0, "#fffff", 0, nullptr},
        {L"border", L"var(--w) solid #abx", refuseAll, false, 0, "#abx", 0, nullptr},
        {L"color", L"var(--c, #1234567)", refuseAll, false, 0, "#1234567", 0, nullptr},
        {L"color", L"var(--c, #ABCDEF80)", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"color", L"var(--c, #fA0)", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"content", L"var(--x, '#zz')", refuseAll, true, 0, nullptr, 0, nullptr},
        {L"color", L"var(--c, /* #zz */ red)", refuseAll, true, 0, nullptr, 0, nullptr},
        // An empty value: the grammar does not run.
        {L"width", L"", refuseAll, false, 0, nullptr, 1, nullptr},
        {L"color", L"fff", refuseAll, false, 1, nullptr, 1,
         "Should this value be \"#fff\" (with '#' and without the quotes)?"},
        {L"background-COLOR", L"'0a0B'", refuseAll, false, 1, nullptr, 1,
         "Should this value be \"#0a0B\" (with '#' and without the quotes)?"},
        {L"color", L"fffff", refuseAll, false, 1, nullptr, 1, nullptr},
        {L"color", L"ggg", refuseAll, false, 1, nullptr, 1, nullptr},
        {L"width", L"fff", refuseAll, false, 1, nullptr, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.value));
        Declaration d(c.name, c.value);
        grammarRuns = 0;
        EXPECT_EQ(runCheckFunc(d.host, d.object, c.grammar, 0), c.valid);
        EXPECT_EQ(isValid(d.object), c.valid);
        EXPECT_EQ(grammarRuns, c.runs);
        EXPECT_EQ(d.host.invalidReports, c.invalidReports);
        if (c.leftover == nullptr) {
            EXPECT_TRUE(d.host.leftovers.empty());
        } else {
            // A fatal check, because the lines below read element 0, which an empty list does not
            // have.
            ASSERT_EQ(d.host.leftovers.size(), 1u);
            EXPECT_EQ(d.host.leftovers[0].first, Leftover::invalidPart);
            EXPECT_EQ(d.host.leftovers[0].second, c.leftover);
        }
        if (c.message == nullptr)
            EXPECT_TRUE(d.reporter.messages.empty());
        else
            EXPECT_EQ(d.reporter.texts(), std::vector<std::string>{c.message});
    }
}

TEST(StyleValueRunner, VarValuesAreMarkedAndAnEmptyValuePassesOnlyForACustomProperty)
{
    // The word "bogus" after var() is not judged, because the final text is not known until
    // substitution; the mark read below records that.
    Declaration var(L"width", L"var(--w) bogus");
    EXPECT_TRUE(runCheckFunc(var.host, var.object, refuseAll, 0));
    EXPECT_TRUE(isVarUsed(var.object));

    Declaration custom(L"--gap", L"");
    // This mark is what lets the empty value pass: for width, without the mark, the table above
    // expects an empty value to be refused and reported.
    setCustomPropertyValue(custom.object);
    EXPECT_TRUE(runCheckFunc(custom.host, custom.object, refuseAll, 0));
    EXPECT_EQ(custom.host.invalidReports, 0);

    // An unquoted url() may hold a fragment.
    Declaration url(L"background", L"var(--b) url(a.svg#frag)");
    EXPECT_TRUE(runCheckFunc(url.host, url.object, refuseAll, 0));
    EXPECT_TRUE(url.host.leftovers.empty());

    // A custom property's value may hold any ':' or hash.
    for (const wchar_t *value : {L"var(--a) b: c", L"var(--a) #zz"}) {
        // Without the custom property mark both values would be refused: "b: c" has a ':' of its
        // own and "#zz" is no hex colour.
        Declaration any(L"--pair", value);
        setCustomPropertyValue(any.object);
        EXPECT_TRUE(runCheckFunc(any.host, any.object, refuseAll, 0));
        EXPECT_TRUE(any.host.leftovers.empty());
    }
}

TEST(StyleValueRunner, OptionFourRefusesTheKeywordsBeforeTheGrammar)
{
    Declaration d(L"scroll-snap-type", L"initial");
    grammarRuns = 0;
    // The refusal has its own message, so the invalid-value report checked below stays at 0 and
    // the user is not told twice.
    EXPECT_FALSE(runCheckFunc(d.host, d.object, takeOneToken, StyleRunOption::noCssWideKeywords));
    EXPECT_EQ(grammarRuns, 0);
    EXPECT_EQ(d.host.invalidReports, 0);
    EXPECT_EQ(d.reporter.texts(), std::vector<std::string>{"The value of this property must not be \"initial\"."});
    EXPECT_TRUE(d.reporter.messages[0].located);

    // The database's text follows, without a trailing space.
    Declaration worded(L"scroll-snap-type", L"Revert");
    worded.host.databaseText = L"This value can be none. ";
    runCheckFunc(worded.host, worded.object, takeOneToken, StyleRunOption::noCssWideKeywords);
    EXPECT_EQ(worded.reporter.texts(),
              std::vector<std::string>{"The value of this property must not be \"Revert\". This value can be none."});

    // Quiet: no message; other values go to the grammar as usual.
    Declaration quiet(L"scroll-snap-type", L"unset");
    quiet.object.makeQuiet();
    EXPECT_FALSE(runCheckFunc(quiet.host, quiet.object, takeOneToken, StyleRunOption::noCssWideKeywords));
    EXPECT_TRUE(quiet.reporter.messages.empty());
    Declaration other(L"scroll-snap-type", L"none");
    EXPECT_TRUE(runCheckFunc(other.host, other.object, takeOneToken, StyleRunOption::noCssWideKeywords));
}

TEST(StyleValueRunner, AThrowingGrammarGivesOneInternalErrorAndOneCleanErrorLine)
{
    for (bool (*grammar)(StyleObject &) : {throwProjectException, throwStandardException}) {
        // The name holds an escape character, which a terminal could act on. The hex escape ends
        // before '[', as that is no hex digit.
        Declaration d(L"wid\x1b[2Jth", L"10px");
        EXPECT_FALSE(runCheckFunc(d.host, d.object, grammar, 0));
        EXPECT_FALSE(isValid(d.object));
        ASSERT_EQ(d.reporter.messages.size(), 1u);
        EXPECT_EQ(d.reporter.messages[0].name, CheckMessage::cssGrammarFailed);
        // rfind with position 0 can match only at the start, so this asks whether the text begins
        // with these words; what follows them is left open. The message keeps the escape
        // character.
        EXPECT_EQ(d.reporter.messages[0].text.rfind("2023021400: Exception: looks like check_func() failed for "
                                                    "\"wid\x1b[2Jth\". Please contact us at ",
                                                    0),
                  0u);
        EXPECT_EQ(d.host.invalidReports, 1);
        ASSERT_EQ(d.host.errorLines.size(), 1u);
        // In the host's line the escape character has become '?', and the contact sentence is left
        // out.
        EXPECT_EQ(d.host.errorLines[0], L"2023021400: Exception: looks like check_func() failed for \"wid?[2Jth\".");
    }
    // The line is cut; the message keeps the whole name.
    const std::wstring longName(300, L'x');
    Declaration d(longName.c_str(), L"1");
    runCheckFunc(d.host, d.object, throwProjectException, 0);
    ASSERT_EQ(d.host.errorLines.size(), 1u);
    // The limit covers the complete line, prefix included, not just the name.
    EXPECT_EQ(d.host.errorLines[0].size(), 200u);
}

TEST(StyleValueRunner, AQuietFailureSaysNothing)
{
    Declaration d(L"color", L"'inherit' fff");
    d.object.makeQuiet();
    EXPECT_FALSE(runCheckFunc(d.host, d.object, refuseAll, 0));
    EXPECT_TRUE(d.reporter.messages.empty());
    EXPECT_EQ(d.host.invalidReports, 0);
    // Without quiet the same value gives one leftover, "red", and one invalid-value report in the
    // first table; the verdict is the same either way.
    Declaration leftover(L"width", L"auto red");
    leftover.object.makeQuiet();
    EXPECT_FALSE(runCheckFunc(leftover.host, leftover.object, takeOneToken, 0));
    EXPECT_TRUE(leftover.host.leftovers.empty());
}

TEST(StyleValueRunner, VendorValuesAreWarnedAboutOutsideStandardsModeOnly)
{
    // One reporter for the whole series, as the limit of three is counted in it; a new one per run
    // would show the message four times.
    RecordingReporter reporter;
    RecordingHost host;
    for (int i = 0; i < 4; i++) {
        StyleObject object(&reporter);
        setPropertyNameSpan(object, located(L"text-align"));
        object.setValue(located(L"-webkit-match-parent"));
        // The grammar refuses everything, so the acceptance comes from the vendor rule.
        EXPECT_TRUE(runCheckFunc(host, object, refuseAll, 0));
        EXPECT_TRUE(isProprietaryValue(object));
    }
    EXPECT_EQ(host.invalidReports, 0);
    // The fourth run was accepted and marked like the others but added no message.
    ASSERT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(reporter.messages[0].name, CheckMessage::cssVendorExtension);
    EXPECT_EQ(reporter.messages[0].text,
              "Found the vendor-prefixed value \"-webkit-match-parent\" for the \"text-align\" property. Vendor "
              "extensions are not checked. This message is displayed up to 3 times.");
    // Another prefix counts on its own; a function names itself with "()".
    StyleObject moz(&reporter);
    setPropertyNameSpan(moz, located(L"background-image"));
    moz.setValue(located(L"-moz-linear-gradient(red, blue)"));
    EXPECT_TRUE(runCheckFunc(host, moz, refuseAll, 0));
    ASSERT_EQ(reporter.messages.size(), 4u);
    EXPECT_EQ(reporter.messages[3].text.rfind("Found the vendor-prefixed value \"-moz-linear-gradient()\" for the "
                                              "\"background-image\" property.",
                                              0),
              0u);

    // Unknown prefixes, custom names and quoted texts are no vendor extensions.
    for (const wchar_t *value : {L"-foo-bar", L"--webkit-x", L"'-webkit-box'"}) {
        Declaration d(L"text-align", value);
        EXPECT_FALSE(runCheckFunc(d.host, d.object, refuseAll, 0));
        EXPECT_EQ(d.host.invalidReports, 1);
    }

    // Standards-compliant mode: marked and not accepted, without the invalid-value report (the
    // mark's proprietary-value error is the one message); in a function's arguments the report
    // stays, as nothing else reports the mark there.
    Declaration strict(L"text-align", L"-webkit-match-parent");
    strict.host.standards = true;
    EXPECT_FALSE(runCheckFunc(strict.host, strict.object, refuseAll, 0));
    EXPECT_TRUE(isProprietaryValue(strict.object));
    EXPECT_EQ(strict.host.invalidReports, 0);
    EXPECT_TRUE(strict.reporter.messages.empty());
    Declaration inner(L"text-align", L"-webkit-match-parent");
    inner.host.standards = true;
    // The only difference from the case above is this mark, and it alone brings the report back.
    setFunctionArgs(inner.object);
    EXPECT_FALSE(runCheckFunc(inner.host, inner.object, refuseAll, 0));
    EXPECT_EQ(inner.host.invalidReports, 1);
}

TEST(StyleValueRunner, KeywordNotesAreCountedPerDocument)
{
    RecordingReporter reporter;
    RecordingHost host;
    // A new object for each run over the shared reporter, like several declarations of one
    // document. The verdict is dropped, as only the notes matter here.
    auto run = [&](const wchar_t *value) {
        StyleObject object(&reporter);
        setPropertyNameSpan(object, located(L"accent-color"));
        object.setValue(located(value));
        runCheckFunc(host, object, refuseAll, 0);
    };
    run(L"initial");  // notes off
    EXPECT_TRUE(reporter.messages.empty());
    // With notes off the uses are not even counted, so the runs below start from 0.
    EXPECT_TRUE(reporter.counters.empty());

    reporter.compat = true;
    for (int i = 0; i < 2; i++)
        run(L"initial");
    for (int i = 0; i < 4; i++)
        run(L"revert");
    run(L"inherit");
    ASSERT_EQ(reporter.messages.size(), 4u);
    EXPECT_EQ(reporter.messages[0].name, CheckMessage::cssInitialKeywordNote);
    // The sentence has 36 characters, so this compares the end of the text. A changed sentence
    // needs a new number here, and a text shorter than 36 would make substr throw.
    EXPECT_EQ(reporter.messages[0].text.substr(reporter.messages[0].text.size() - 36),
              "This message is displayed only once.");
    for (int i = 1; i < 4; i++)
        EXPECT_EQ(reporter.messages[i].name, CheckMessage::cssRevertKeywordNote);
    // The counters go on after the limit: 2 uses against 1 note, and below 4 uses against 3.
    EXPECT_EQ(reporter.counters[L"csswide_initial_keyword_used_msgcount"], 2);
    EXPECT_EQ(reporter.counters[L"csswide_revert_keyword_used_msgcount"], 4);

    // With reference links, the support reference comes before the shown-times sentence.
    reporter.links = true;
    // Emptied, like the messages below, so that a limit reached above cannot hold the note back
    // and the new message is at index 0.
    reporter.counters.clear();
    reporter.messages.clear();
    run(L"revert-layer");
    ASSERT_EQ(reporter.messages.size(), 1u);
    const std::string &text = reporter.messages[0].text;
    EXPECT_EQ(text.rfind("The \"revert-layer\" keyword may not yet be widely supported. Visit ", 0), 0u) << text;
    EXPECT_NE(text.find(" for more information. This message is displayed up to 3 times."), std::string::npos) << text;
}

TEST(StyleValueRunner, VarAndEnvNotesAreGivenOnceAndNameTheKindOfValue)
{
    RecordingReporter reporter;
    reporter.compat = true;
    RecordingHost host;
    auto run = [&](const wchar_t *value, bool arguments) {
        StyleObject object(&reporter);
        setPropertyNameSpan(object, located(L"width"));
        object.setValue(located(value));
        if (arguments)
            setFunctionArgs(object);
        return matchVarFunction(object);
    };
    // (A known environment variable: an unknown one has a warning of its own.)
    EXPECT_TRUE(run(L"var(--a) env(safe-area-inset-top)", true));
    // The name matches in capitals too. This use is counted, but the note was given already.
    EXPECT_TRUE(run(L"VAR(--a)", false));
    EXPECT_FALSE(run(L"10px", false));
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].name, CheckMessage::cssVarFunctionNote);
    EXPECT_EQ(reporter.messages[0].text.rfind("This function uses the var() function. CSS custom properties", 0), 0u);
    EXPECT_EQ(reporter.messages[1].name, CheckMessage::cssEnvFunctionNote);
    EXPECT_EQ(reporter.messages[1].text.rfind("This function uses the env() function.", 0), 0u);
    EXPECT_EQ(reporter.counters[L"css_var_notationinvalueused_msgcount"], 2);

    // The notes come with the first question only.
    StyleObject object(&reporter);
    setPropertyNameSpan(object, located(L"width"));
    object.setValue(located(L"env(x)"));
    EXPECT_TRUE(matchVarFunction(object));
    // Asked again on the same object, the answer is the same but nothing is counted, so the env()
    // counter goes from 1 to 2 and not to 3.
    EXPECT_TRUE(matchVarFunction(object));
    EXPECT_EQ(reporter.counters[L"css_env_functioninvalueused_msgcount"], 2);

    // A function's argument text is asked as function arguments.
    EXPECT_TRUE(textUsesVarFunction(object, located(L"1 env(a) 3")));
    // The text is judged apart from the object's own value "env(x)", which is why "1 2 3" gives
    // false on the same object.
    EXPECT_FALSE(textUsesVarFunction(object, located(L"1 2 3")));
    EXPECT_EQ(reporter.messages.back().text.rfind("This function uses the env() function.", 0), 0u);
    EXPECT_EQ(reporter.counters[L"css_env_functioninvalueused_msgcount"], 3);
}

TEST(StyleValueRunner, AVarTokenIsTakenOnlyWhenItIsVarOrEnv)
{
    RecordingReporter reporter;
    StyleObject object(&reporter);
    setPropertyNameSpan(object, located(L"color"));
    object.setValue(located(L"env(a) rgb(1 2 3) var(--b)"));
    EXPECT_TRUE(matchVarToken(object));
    EXPECT_EQ(object.getPos(), 1u);
    EXPECT_FALSE(matchVarToken(object));
    // A refusal leaves the cursor on "rgb(1 2 3)", so the caller can try something else or step
    // over it.
    EXPECT_EQ(object.getPos(), 1u);
    object.skipToken();
    EXPECT_TRUE(matchVarToken(object));
    EXPECT_FALSE(matchVarToken(object));  // at the end
}

TEST(StyleDeclarationCheck, CarriesTheDeclarationToTheRunnerAndBack)
{
    Declaration d(L"scroll-snap-type", L"initial");
    // Keeps a pointer to d's object, as the comparison below shows, so d must outlive the check.
    StyleDeclarationCheck check(d.host, &d.object);
    EXPECT_TRUE(check.hasStyleObject());
    EXPECT_EQ(check.getStyleObject(), &d.object);
    EXPECT_EQ(check.propertyName(), L"scroll-snap-type");
    EXPECT_EQ(check.valueText(), L"initial");
    EXPECT_TRUE(check.isValidHere());
    // Without options the keyword is accepted, as with options 0.
    EXPECT_TRUE(check.checkValue(refuseAll));
    EXPECT_TRUE(check.checkValue(refuseAll, 0));
    EXPECT_FALSE(check.checkValue(refuseAll, StyleRunOption::noCssWideKeywords));
    check.setNotValidHere();
    EXPECT_FALSE(check.isValidHere());

    // Without an object there is nothing to check: even a grammar that takes any token gives
    // false, and the value text is empty.
    StyleDeclarationCheck none(d.host, nullptr);
    EXPECT_FALSE(none.hasStyleObject());
    EXPECT_FALSE(none.checkValue(takeOneToken));
    EXPECT_TRUE(none.valueText().empty());
}

}  // namespace
