// The notes the value grammars share: their texts, ids and endings, the once-per-document
// counters, the once-per-declaration marks, quiet declarations, the first var() and env() of a
// document through the function dispatcher, the separators, and function notations nested past
// the value counter's limit.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueContext.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "tests/css/values/StyleValueTestSupport.h"
#include "vocab/SupportNotes.h"

namespace {

// Answers the question about reference links from a field, so a test can turn links on for one
// reporter. Other questions go on to the recording base class.
class LinkingReporter : public RecordingValueReporter {
public:
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        return RecordingValueReporter::holds(question);
    }
    bool links = false;
};

// A declaration of the property with the value; the tokens are those of the value.
struct Note {
    // Must stay declared before style: members are initialized in declaration order, and the
    // initializer of style takes the address through this reference. The reporter has to outlive
    // the Note.
    LinkingReporter &reporter;
    StyleObject style{&reporter};
    Note(LinkingReporter &reporter, const wchar_t *property, const wchar_t *value) : reporter(reporter)
    {
        style.setPropertyNameText(property);
        // The columns the tests expect count from 1 at the start of this text.
        style.setValue(placedText(value));
    }
    // White space is not counted as a token: in "5 , ," index 0 is the number, and indexes 1 and 2
    // are the two commas.
    const StyleValueToken *token(uint64_t index = 0) { return style.tokenAt(index); }
};

// A counter that was not raised reads as 0, so an expected 0 means that nothing was counted under
// that name.
int64_t counter(const RecordingValueReporter &reporter, const wchar_t *name)
{
    for (const auto &[key, value] : reporter.counters)
        if (key == name)
            return value;
    return 0;
}

// Takes the expected words from the same function the notes draw on. The tests therefore check
// which key is looked up and where the note is placed, and keep passing when the wording of a
// support note is edited.
std::wstring supportNote(const wchar_t *key)
{
    StrStore note;
    appendBrowserSupportNote(note, key, 0);
    return note.getString();
}

}  // namespace

TEST(StyleValueNotes, LimitedSupportNoteWordsTheTokenTheOptionsAndThePropertyEndings)
{
    struct Case {
        const wchar_t *property;
        const wchar_t *value;
        const wchar_t *key;
        const wchar_t *word;
        uint32_t options;
        bool links;
        std::wstring expected;
    };
    using O = decltype(StyleSupportNote::partOfValue);
    // Both endings begin with their own space, so they can be joined directly to the sentence
    // before them.
    const std::wstring up3 = L" This message is displayed up to 3 times.";
    const std::wstring visit = L" Visit " + std::wstring(webReferenceBaseAddress()) +
                               L"/en-US/docs/Web/CSS/text-decoration-style for more information.";
    // With a null key and links on, the support note is found by property and value, the value in
    // lower case: INVERT on outline-color uses "outline-color invert". Without links that note is
    // left out. When gaining and limited are both set, the gaining wording wins, and onceOnly
    // replaces the "up to 3 times" ending. The value wavy gets the address of the property's
    // reference page, while -moz-none gets a replacement to use.
    const Case cases[] = {
        {L"width", L"stretch", nullptr, nullptr, 0, false, L"The \"stretch\" value has limited or no support." + up3},
        {L"width", L"stretch", nullptr, L"keyword", StyleSupportNote::partOfValue | StyleSupportNote::limited, false,
         L"The \"stretch\" part of this value keyword has limited support." + up3},
        {L"width", L"stretch", nullptr, nullptr,
         static_cast<O>(StyleSupportNote::gaining | StyleSupportNote::limited | StyleSupportNote::onceOnly), false,
         L"The \"stretch\" value is gaining support but may not yet be widely supported. This message is "
         L"displayed only once."},
        {L"width", L"stretch", L"stretch keyword", nullptr, 0, true,
         L"The \"stretch\" value has limited or no support. " + supportNote(L"stretch keyword") + up3},
        {L"outline-color", L"INVERT", nullptr, nullptr, 0, true,
         L"The \"INVERT\" value has limited or no support. " + supportNote(L"outline-color invert") + up3},
        {L"outline", L"invert", nullptr, nullptr, 0, false, L"The \"invert\" value has limited or no support." + up3},
        {L"animation-duration", L"auto", nullptr, nullptr, 0, true,
         L"The \"auto\" value has limited or no support. " + supportNote(L"animation-duration auto") + up3},
        {L"user-select", L"contain", nullptr, nullptr, 0, true,
         L"The \"contain\" value has limited or no support. " + supportNote(L"user-select contain") + up3},
        {L"text-decoration-style", L"-moz-none", nullptr, nullptr, 0, true,
         L"The \"-moz-none\" value has limited or no support. Use \"text-decoration-line: none\" instead." + up3},
        {L"text-decoration-style", L"wavy", nullptr, nullptr, 0, true,
         L"The \"wavy\" value has limited or no support." + visit + up3},
        {L"text-decoration-style", L"wavy", nullptr, nullptr, 0, false,
         L"The \"wavy\" value has limited or no support." + up3},
    };
    // Raised before each call, so every row has an id of its own and the check of m.id cannot pass
    // on a value left from the row before.
    int32_t id = 2030010100;
    for (const Case &c : cases) {
        // A new reporter per row starts the document counters at zero. With a shared one, the
        // display limits could swallow the note of a later row.
        LinkingReporter reporter;
        reporter.links = c.links;
        Note note(reporter, c.property, c.value);
        addLimitedSupportValueNote(note.style, note.token(), ++id, c.key, c.word, c.options);
        ASSERT_EQ(reporter.messages.size(), 1u) << c.value;
        const RecordedValueMessage &m = reporter.messages[0];
        EXPECT_EQ(m.message, CheckMessage::cssValueLimitedSupport);
        EXPECT_EQ(m.text, c.expected);
        EXPECT_EQ(m.id, id);
        EXPECT_EQ(m.column, 1);
    }
}

TEST(StyleValueNotes, LimitedSupportNotesCountPerMessageIdWithinTheDocumentLimit)
{
    LinkingReporter reporter;
    for (int i = 0; i < 5; i++) {
        Note note(reporter, L"outline-color", L"invert");
        addLimitedSupportValueNote(note.style, note.token(), 2020010100, nullptr, nullptr, 0);
    }
    // The counter goes on rising after the limit is reached: five calls show three messages and
    // leave the count at 5. The limit applies to display, not to counting.
    EXPECT_EQ(reporter.messages.size(), 3u);
    EXPECT_EQ(counter(reporter, L"css_lim_or_no_support_msgid_2020010100_msgcount"), 5);

    // Another token under the same id shares the counter; the same token under another id does not.
    Note other(reporter, L"width", L"stretch");
    // Raises the shared counter from 5 to 6 and shows nothing, although the property and value are
    // new. The next call has a fresh id and gives the fourth message; its repeat is held back by
    // onceOnly.
    addLimitedSupportValueNote(other.style, other.token(), 2020010100, nullptr, nullptr, 0);
    addLimitedSupportValueNote(other.style, other.token(), 2020010101, nullptr, nullptr, StyleSupportNote::onceOnly);
    addLimitedSupportValueNote(other.style, other.token(), 2020010101, nullptr, nullptr, StyleSupportNote::onceOnly);
    ASSERT_EQ(reporter.messages.size(), 4u);
    EXPECT_EQ(reporter.messages[3].id, 2020010101);

    // A null token says nothing and counts nothing.
    addLimitedSupportValueNote(other.style, nullptr, 2020010102, nullptr, nullptr, 0);
    EXPECT_EQ(counter(reporter, L"css_lim_or_no_support_msgid_2020010102_msgcount"), 0);
}

TEST(StyleValueNotes, ExperimentalAndNonStandardValueNotes)
{
    LinkingReporter reporter;
    const std::wstring experimental = L"The \"x\" value is experimental and may have limited or no support.";
    for (int i = 0; i < 2; i++) {
        Note note(reporter, L"width", L"x");
        // Id 0 is recorded as -1. Such a note has no counter to limit it and gets no ending about
        // how often it is displayed.
        addExperimentalValueNote(note.style, note.token(), 0, nullptr, 0);  // no id: every time
        addExperimentalValueNote(note.style, note.token(), 2020020200, nullptr, 0);
        addExperimentalValueNote(note.style, note.token(), 2020020201, nullptr, StyleStatusNote::everyTime);
    }
    std::vector<std::wstring> texts;
    std::vector<int32_t> ids;
    for (const RecordedValueMessage &m : reporter.messages) {
        texts.push_back(m.text);
        ids.push_back(m.id);
    }
    const std::wstring once = experimental + L" This message is displayed only once.";
    // The first pass gives three notes: without an id, once only, and every time. The second pass
    // gives two, because the once-only note is already used up, which makes five in this order.
    EXPECT_EQ(texts, (std::vector<std::wstring>{experimental, once, experimental, experimental, experimental}));
    EXPECT_EQ(ids, (std::vector<int32_t>{-1, 2020020200, 2020020201, -1, 2020020201}));
    // everyTime bypasses the counter altogether, yet the note keeps its id.
    EXPECT_EQ(counter(reporter, L"css_msgid_2020020201_msgcount"), 0);

    LinkingReporter linked;
    linked.links = true;
    Note part(linked, L"width", L"x");
    // With links on, the support note of the given key stands between the sentence and the
    // once-only ending. The non-standard note after it has neither a support note nor an ending.
    addExperimentalValueNote(part.style, part.token(), 2020020202, L"x keyword", StyleStatusNote::partOfValue);
    addNonStandardValueNote(part.style, part.token(), 2020020203, StyleStatusNote::partOfValue);
    ASSERT_EQ(linked.messages.size(), 2u);
    EXPECT_EQ(linked.messages[0].text, L"The \"x\" part of this value is experimental and may have limited or no "
                                       L"support. " +
                                           supportNote(L"x keyword") + L" This message is displayed only once.");
    EXPECT_EQ(linked.messages[1].message, CheckMessage::cssValueNonStandard);
    EXPECT_EQ(linked.messages[1].text,
              L"The \"x\" part of this value is non-standard (standards-compliant mode is on).");
    EXPECT_EQ(linked.messages[1].id, 2020020203);
}

TEST(StyleValueNotes, MissingTimeUnitAsksOncePerDeclaration)
{
    struct Case {
        const wchar_t *value;
        uint32_t mask;
        const wchar_t *expected;  // null: no note
    };
    // The note needs two things together: a mask that admits a time, and a token that is a bare
    // number. A length mask, a number with a unit, a keyword and a quoted "5" each fail one of
    // them. Zero has its own wording, because 0 without a unit is not a time in CSS.
    const Case cases[] = {
        {L"0", StyleValueMask::time,
         L"Should this be a time value like 0s? The time unit is required for time values, even for the value 0. The "
         L"value 0 does not represent 0s or 0ms."},
        {L"5", StyleValueMask::timeSecondOption,
         L"Should this be a time value like 5s or 5ms? Is the \"s\" or \"ms\" "
         L"time unit missing?"},
        {L"0.5", StyleValueMask::time,
         L"Should this be a time value like 0.5s? Is the \"s\" or \"ms\" time unit "
         L"missing?"},
        {L"5", StyleValueMask::length, nullptr},
        {L"5px", StyleValueMask::time, nullptr},
        {L"ease", StyleValueMask::time, nullptr},
        {L"\"5\"", StyleValueMask::time, nullptr},
    };
    for (const Case &c : cases) {
        LinkingReporter reporter;
        Note note(reporter, L"transition-duration", c.value);
        addMissingTimeUnitNote(note.style, note.token(), c.mask, 2014102400);
        if (c.expected == nullptr) {
            EXPECT_TRUE(reporter.messages.empty()) << c.value;
            continue;
        }
        ASSERT_EQ(reporter.messages.size(), 1u) << c.value;
        EXPECT_EQ(reporter.messages[0].text, c.expected);
        EXPECT_EQ(reporter.messages[0].id, 2014102400);
    }
    LinkingReporter reporter;
    // Both numbers lack a unit, but they belong to one declaration, so the mark set on it by the
    // first note silences the second.
    Note two(reporter, L"transition-duration", L"1 2");
    addMissingTimeUnitNote(two.style, two.token(0), StyleValueMask::time, 2014102400);
    addMissingTimeUnitNote(two.style, two.token(1), StyleValueMask::time, 2014102400);
    EXPECT_EQ(reporter.messages.size(), 1u);
}

TEST(StyleValueNotes, UnitCapitalsAreNotedUpToThreeTimesPerUnitAtTheUnit)
{
    // A small in-memory context, which lets the note be tested without a StyleObject. Reports are
    // kept as "begin-end|text", so one string shows both the range and the wording.
    struct Context : StyleValueContext {
        bool isQuiet = false;
        std::map<std::wstring, int64_t> counters;
        std::vector<std::wstring> reports;
        bool quiet() const override { return isQuiet; }
        // Returns the count after raising it, so the first call for a name gives 1.
        int64_t bumpCounter(std::wstring_view name) override { return ++counters[std::wstring(name)]; }
        void report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t begin, size_t end) override
        {
            reports.push_back(std::to_wstring(begin) + L"-" + std::to_wstring(end) + L"|" +
                              composeCheckMessage(message, args, parts, false).getString());
        }
    } context;
    // The quiet state has to be tested before the counter is raised. Otherwise quiet calls would
    // use up the three displays without showing anything.
    context.isQuiet = true;
    // The range is half open and covers the unit alone: in a value like 10MS the unit takes
    // positions 2 and 3, hence 2 and 4.
    addUnitCapitalsNote(context, 2, 4, L"ms", CheckMessage::cssUnitCaseMs);
    EXPECT_TRUE(context.counters.empty());
    context.isQuiet = false;
    for (int i = 0; i < 5; i++)
        addUnitCapitalsNote(context, 2, 4, L"ms", CheckMessage::cssUnitCaseMs);
    addUnitCapitalsNote(context, 1, 2, L"s", CheckMessage::cssUnitCaseS);
    // Three of the five ms notes plus one for s, whose counter is separate and still at zero when
    // it is called.
    ASSERT_EQ(context.reports.size(), 4u);
    EXPECT_EQ(context.reports[0], L"2-4|Capital letters are valid here but not recommended. Use \"ms\" instead. This "
                                  L"message is displayed up to 3 times.");
    EXPECT_EQ(context.reports[3].substr(0, 4), L"1-2|");
    // Indexing a std::map adds a missing name, so this lookup comes after the check that the map
    // is empty.
    EXPECT_EQ(context.counters[L"css_unit_ms_capital_letters_msgcount"], 5);
}

TEST(StyleValueNotes, AQuietDeclarationGetsNoNoteAndRaisesNoCounterButSeparatorsAreReported)
{
    LinkingReporter reporter;
    // The bare number 5 is what the missing-time-unit note reacts to, so its silence below comes
    // from the quiet declaration and not from an unsuitable token.
    Note note(reporter, L"outline-color", L"5 , ,");
    note.style.makeQuiet();
    addLimitedSupportValueNote(note.style, note.token(), 2020030300, nullptr, nullptr, 0);
    addExperimentalValueNote(note.style, note.token(), 2020030301, nullptr, 0);
    addNonStandardValueNote(note.style, note.token(), 2020030302, 0);
    addMissingTimeUnitNote(note.style, note.token(), StyleValueMask::time, 2020030303);
    addVarFunctionNote(note.style, *note.token());
    addEnvFunctionNote(note.style, *note.token());
    EXPECT_TRUE(reporter.messages.empty());
    EXPECT_TRUE(reporter.counters.empty());
    // The mark must stay unset as well, since it records a hint that was really given.
    EXPECT_EQ(note.style.getFlagsB() & StyleFlagB::timeUnitHintGiven, 0u);

    // Separator errors are reported even for a quiet declaration. Token 2 is the second comma, at
    // column 5 of "5 , ,".
    reportExtraComma(note.style, *note.token(2), -1);
    // The token here is a comma, yet the text speaks of a slash: the function called decides the
    // wording, and the token supplies the place.
    reportExtraSlash(note.style, *note.token(1), 2020030304);
    ASSERT_EQ(reporter.messages.size(), 2u);
    EXPECT_EQ(reporter.messages[0].text, L"Extra or misplaced comma (',') found.");
    EXPECT_EQ(reporter.messages[0].column, 5);
    EXPECT_EQ(reporter.messages[1].text, L"Extra or misplaced forward slash ('/') found.");
    EXPECT_EQ(reporter.messages[1].id, 2020030304);
}

namespace {

// Browser-compatibility notes on for the families listed.
class FamilyHost : public StyleRunnerHost {
public:
    // Inside the initializer the name on means the parameter, which is moved into the member of
    // the same name.
    explicit FamilyHost(std::vector<int> on) : on(std::move(on)) {}
    bool isCompatNoteOn(int family) const override
    {
        for (const int f : on)
            if (f == family)
                return true;
        return false;
    }
    // Error lines are dropped; the tests read what the reporter recorded.
    void writeErrorLine(const wchar_t *) override {}
    std::vector<int> on;
};

// The check function handed to the runner. accept() is reached only if the value matched, so a
// failed match returns false without it.
bool declarationValue(StyleObject &object)
{
    return matchDeclarationValue(object, 0) && object.accept();
}

// The first-use notes the declarations gave, in order, with their columns.
std::vector<std::wstring> firstUseNotes(LinkingReporter &reporter, FamilyHost &host,
                                        std::initializer_list<const wchar_t *> values)
{
    // Each value gets its own StyleObject while the reporter is shared. Marks kept on a
    // declaration therefore start afresh, and counters kept for the document carry on from one
    // value to the next.
    for (const wchar_t *value : values) {
        StyleObject object(&reporter);
        object.setPropertyNameText(L"width");
        object.setValue(placedText(value));
        runCheckFunc(host, object, declarationValue, 0);
    }
    std::vector<std::wstring> out;
    // Other messages are skipped, so a test compares the first-use notes alone. The loop covers
    // everything the reporter holds, so a second call with the same reporter would return the
    // earlier notes again.
    for (const RecordedValueMessage &m : reporter.messages)
        if (m.message == CheckMessage::cssVarFirstUse || m.message == CheckMessage::cssEnvFirstUse ||
            m.message == CheckMessage::cssEnvFirstUseMessage)
            out.push_back(std::to_wstring(m.column) + L"|" + m.text);
    return out;
}

}  // namespace

TEST(StyleValueNotes, FirstVarAndEnvOfTheDocumentAreNotedAtTheirTokens)
{
    const std::wstring var = L"Found a CSS var() function. CSS custom properties (variables) and the var() function "
                             L"are not supported by old and obsolete browsers. Also, note that validation is limited "
                             L"when using CSS variables due to technical constraints.";
    const std::wstring env = L"Found an env() CSS function. The env() CSS function now has good support but is not "
                             L"supported in some older browsers. Also, note that validation is limited when using "
                             L"env() due to technical constraints.";
    {
        LinkingReporter reporter;
        FamilyHost host({1, 3, 4});
        const std::vector<std::wstring> notes = firstUseNotes(
            reporter, host,
            {L"1px var(--a) var(--b)", L"var(--c)", L"env(safe-area-inset-top) env(safe-area-inset-left)",
             L"calc(env(safe-area-inset-top) + 1px)", L"env(safe-area-inset-top)", L"env(safe-area-inset-top)"});
        // One var() note in the document; one env() note per declaration, three in the document
        // (the one inside calc() belongs to its declaration).
        const std::wstring envOnce = L"|" + env + L" This message is displayed up to 3 times.";
        // The var() note is at column 5, after "1px ". The env() notes are at columns 1, 6 and 1;
        // the 6 comes from the five characters of "calc(" in front. The sixth declaration is
        // beyond the limit of three and adds nothing.
        EXPECT_EQ(notes, (std::vector<std::wstring>{L"5|" + var + L" This message is displayed only once.",
                                                    L"1" + envOnce, L"6" + envOnce, L"1" + envOnce}));
        // Two declarations use var(), and the first uses it twice, so the count is 2 and not 3.
        // Likewise four declarations use env(), which gives 4 for five uses.
        EXPECT_EQ(counter(reporter, L"css_var_funcused_msgcount"), 2);  // once per declaration
        EXPECT_EQ(counter(reporter, L"css_env_funcused_msgcount"), 4);
    }
    {
        // The first family off: a plain message under its own id; links add the fallback advice.
        LinkingReporter reporter;
        reporter.links = true;
        FamilyHost host({4});
        const std::vector<std::wstring> notes = firstUseNotes(reporter, host, {L"var(--a) env(safe-area-inset-top)"});
        ASSERT_EQ(reporter.messages.back().message, CheckMessage::cssEnvFirstUseMessage);
        // The var() in the same value gives no note with this host. The env() note is at column
        // 10, after the nine characters of "var(--a) ".
        EXPECT_EQ(notes, (std::vector<std::wstring>{
                             L"10|" + env +
                             L" Support appropriate fallback CSS if more browser compatibility is "
                             L"required. " +
                             supportNote(L"css env()") + L" This message is displayed up to 3 times."}));
    }
    {
        LinkingReporter reporter;
        FamilyHost host({});
        EXPECT_TRUE(firstUseNotes(reporter, host, {L"var(--a) env(safe-area-inset-top)"}).empty());
        // With the families off the counters stay untouched too, so no display is used up by a
        // note that was not wanted.
        EXPECT_TRUE(reporter.counters.empty());
    }
}

TEST(StyleValueNotes, FunctionsNestedPastTheValueLimitGiveOneErrorAndTheRunGoesOn)
{
    // Each opener leaves its last argument open, and the next function goes there. Several kinds
    // are tried because every notation must keep to the shared depth limit.
    for (const wchar_t *open : {L"steps(1, ", L"attr(x, ", L"round(", L"max(1px, ", L"progress(1px, "}) {
        std::wstring value;
        // Seventy levels are enough to pass the limit. The parentheses are balanced by the second
        // loop, so depth is what the error is about and not a missing bracket.
        for (int i = 0; i < 70; i++)
            value += open;
        value += L"1px";
        for (int i = 0; i < 70; i++)
            value += L")";
        LinkingReporter reporter;
        FamilyHost host({});
        StyleObject object(&reporter);
        object.setPropertyNameText(L"width");
        object.setValue(placedText(value.c_str()));
        // The run still returns true: a value that is too deep is reported, but it does not make
        // the check of the declaration fail.
        EXPECT_TRUE(runCheckFunc(host, object, declarationValue, 0)) << open;
        // One error; beside it only the notes attr() gives on a property other than content and
        // the one of progress(), given whatever the options.
        size_t tooComplex = 0;
        for (const RecordedValueMessage &m : reporter.messages) {
            if (m.message == CheckMessage::cssValueTooComplex)
                ++tooComplex;
            else
                EXPECT_TRUE(m.message == CheckMessage::cssAttrExperimental ||
                            m.message == CheckMessage::cssAttrFallbackNote ||
                            m.message == CheckMessage::cssProgressFunctionNote)
                    << open;
        }
        // One error for the whole value, not one for each level beyond the limit or for each
        // function unwinding from it.
        EXPECT_EQ(tooComplex, 1u) << open;
        // Every level entered must be left again, also on the path that gives up. The counter
        // belongs to the reporter, so a level left behind would bring the following declarations
        // closer to the limit.
        EXPECT_EQ(reporter.valueDepth().level(), 0);

        // Uses the same reporter on purpose, to show that the error does not stop later checks.
        // The name x lacks the two leading dashes of a custom property, and with no family on,
        // var(x) gets no first-use note.
        StyleObject next(&reporter);
        next.setPropertyNameText(L"width");
        next.setValue(placedText(L"var(x)"));
        runCheckFunc(host, next, declarationValue, 0);
        EXPECT_GT(reporter.messages.size(), 1u) << open;  // the next declaration is checked again
    }
}
