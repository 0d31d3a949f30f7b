/*
 * Checks how a single value token is judged as a length, colour, time and so on, and where the
 * by-products go. A test builds a record, takes a token with the cursor and passes both to
 * recogniseToken, which returns the verdict. Failures become deferred notes on the record, marks
 * such as the use of an absolute unit are set on the record too, and advice goes straight to its
 * reporter. Colours can also reach the enclosing rule or a list, and an optional host settles mode
 * and program flags.
 */
#include "css/values/StyleObjectRecognisers.h"

#include <gtest/gtest.h>

#include "StyleValueTestSupport.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"

namespace {

namespace F = StyleNumberFlag;

// A failed token leaves exactly one waiting note, and the record's validity follows the verdict.
// The quoted text is the part that did not fit: 10pxx is read as 10px with x left over, whereas
// foo in 10foo is no known unit and is quoted whole.
TEST(StyleObjectRecognisers, TokensOfARecordAreRecognisedAndItsNotesAreDeferred)
{
    struct Case {
        const wchar_t *value;
        StyleTokenRecogniser recogniser;
        bool ok;
        // A value of -1 stands for no note at all and selects the branch below that expects an
        // empty list.
        int32_t note;
        const wchar_t *quoted;
    };
    const Case cases[] = {
        {L"10px", StyleTokenRecogniser::length, true, -1, L""},
        {L"10pxx", StyleTokenRecogniser::length, false, 328, L"x"},
        {L"10foo", StyleTokenRecogniser::length, false, 325, L"foo"},
        {L"5", StyleTokenRecogniser::length, false, 330, L"5"},
        {L"3fr", StyleTokenRecogniser::flex, true, -1, L""},
        {L"-1.5e2", StyleTokenRecogniser::number, true, -1, L""},
        {L"50%", StyleTokenRecogniser::percentage, true, -1, L""},
        {L"50", StyleTokenRecogniser::percentage, false, 332, L""},
        {L"90deg", StyleTokenRecogniser::angle, true, -1, L""},
        {L"-1s", StyleTokenRecogniser::time, false, 371, L"-1s"},
        {L"-1s", StyleTokenRecogniser::timeOrNegative, true, -1, L""},
        {L"5Hzz", StyleTokenRecogniser::frequency, false, 375, L"z"},
        {L"2dppx", StyleTokenRecogniser::resolution, true, -1, L""},
        {L"GrayText", StyleTokenRecogniser::color, true, -1, L""},
        {L"redx", StyleTokenRecogniser::color, false, 343, L"x"},
    };
    for (const Case &c : cases) {
        ValueRecord record(c.value);
        const StyleValueToken *token = record.style.nextToken();
        ASSERT_NE(token, nullptr) << c.value;
        uint64_t flags = 0;
        // The report flag is what asks for notes. The flags pointer receives details about the
        // token and may be null, as other tests here pass it.
        EXPECT_EQ(recogniseToken(record.style, *token, c.recogniser, &flags, styleRecogniseReport), c.ok) << c.value;
        EXPECT_EQ(isValid(record.style), c.ok) << c.value;
        if (c.note < 0) {
            EXPECT_EQ(record.style.pendingNoteCount(), 0u) << c.value;
        } else {
            ASSERT_EQ(record.style.pendingNoteCount(), 1u) << c.value;
            EXPECT_EQ(pendingNoteNumber(record.style, 0), c.note) << c.value;
            EXPECT_EQ(std::wstring(record.style.pendingNoteAt(0)->text.getString()), c.quoted) << c.value;
        }
    }
}

// When a bare number is followed by a unit as a separate token, the recogniser looks ahead and
// takes both. That gives one note about the blank instead of one for 10 and another for px, so the
// cursor must end after px even though the verdict is false.
TEST(StyleObjectRecognisers, ANumberAndItsUnitWrittenApartAreOneLengthNote)
{
    ValueRecord record(L"10 px auto");
    const StyleValueToken *token = record.style.nextToken();
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(recogniseToken(record.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    ASSERT_EQ(record.style.pendingNoteCount(), 1u);
    EXPECT_EQ(pendingNoteNumber(record.style, 0), 326);
    EXPECT_EQ(record.next(), L"auto");  // the cursor stands after px
    EXPECT_TRUE(isLengthTried(record.style));
}

// Marks are set on the record even when the token is accepted, so that later checks can ask about
// the declaration as a whole. Both tokens are fetched first; their pointers stay good because
// recognising does not remake the list.
TEST(StyleObjectRecognisers, MarksAndAdviceGoToTheRecordAndItsReporter)
{
    ValueRecord record(L"12px 50vw");
    const StyleValueToken *px = record.style.nextToken();
    const StyleValueToken *vw = record.style.nextToken();
    ASSERT_NE(vw, nullptr);
    EXPECT_TRUE(recogniseToken(record.style, *px, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_TRUE(usesAbsoluteUnit(record.style));
    EXPECT_TRUE(record.style.hasIssuedMessage(129));
    EXPECT_TRUE(recogniseToken(record.style, *vw, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_TRUE(usesViewportUnit(record.style));

    ValueRecord mozmm(L"2mozmm");
    const StyleValueToken *token = mozmm.style.nextToken();
    recogniseToken(mozmm.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport);
    // Advice on an accepted unit goes to the reporter at once rather than waiting as a note, and
    // the counter named beside it is what the limit on repeated display is kept under.
    ASSERT_EQ(mozmm.reporter.messages.size(), 1u);
    EXPECT_EQ(mozmm.reporter.messages[0].message, CheckMessage::cssUnitMozmm);
    EXPECT_EQ(mozmm.reporter.messages[0].text,
              L"The \"mozmm\" unit is a non-standard, proprietary, and experimental Mozilla unit. This unit is only "
              L"supported by Firefox 4 to 58 (it was removed in Firefox 59). This message is displayed up to 3 "
              L"times.");
    ASSERT_EQ(mozmm.reporter.counters.size(), 1u);
    EXPECT_EQ(mozmm.reporter.counters[0].first, L"css_mozmm_length_unit_used_msgcount");
}

// A rule over its selector text, for the records of its block.
struct RuleOf {
    // The rule points at this object's own text, so a RuleOf must stay where it was built: a
    // copy's rule would still refer to the original's text. The selector span runs from 0 to the
    // length of the selector.
    explicit RuleOf(const wchar_t *selector) : text(placedText(selector))
    {
        rule.source = &text;
        rule.selector = {0, static_cast<uint32_t>(std::wstring_view(selector).size())};
    }
    StrStoreEx text;
    StyleRule rule;
};

// All rows share one rule, so their order matters: the foreground is reset after each row, but the
// background set by #0f0 stays and is expected in each row after it. A collect flag of 0 still
// hands the colour's name on, and a system colour hands on its name while leaving the rule's
// colours as they were.
TEST(StyleObjectRecognisers, ColoursAreCollectedForTheRuleAndTheirNamesGoToTheRun)
{
    RuleOf block(L"p.note");
    struct Case {
        const wchar_t *value;
        uint32_t collect;
        int32_t foreground, background;
        const wchar_t *name;  // handed on with its mode, or null
        int mode;
    };
    const Case cases[] = {
        {L"red", styleColorForeground, 0xff0000, -1, L"red", 2},
        {L"#0f0", styleColorBackground, -1, 0x00ff00, nullptr, 0},
        {L"RGB(1 2 3)", styleColorForeground, 0x010203, 0x00ff00, nullptr, 0},
        {L"-MOZ-FIELD", 0, -1, 0x00ff00, L"-MOZ-FIELD", 2},
        {L"ButtonFace", styleColorBackground, -1, 0x00ff00, L"ButtonFace", 14},  // a system colour has no value
        {L"GrayText", 0, -1, 0x00ff00, L"GrayText", 14},
    };
    for (const Case &c : cases) {
        ValueRecord record(c.value);
        record.style.rule = &block.rule;
        const StyleValueToken *token = record.style.nextToken();
        ASSERT_TRUE(recogniseToken(record.style, *token, StyleTokenRecogniser::color, nullptr,
                                   styleRecogniseReport | c.collect));
        if (c.name == nullptr) {
            EXPECT_TRUE(record.reporter.colorNames.empty()) << c.value;
        } else {
            ASSERT_EQ(record.reporter.colorNames.size(), 1u) << c.value;
            EXPECT_EQ(record.reporter.colorNames[0].text, c.name);
            EXPECT_EQ(record.reporter.colorNames[0].mode, c.mode);
            EXPECT_EQ(record.reporter.colorNames[0].column, 1);
        }
        if (c.foreground >= 0 || c.background >= 0) {
            EXPECT_EQ(block.rule.getForegroundColor(), c.foreground) << c.value;
            EXPECT_EQ(block.rule.getBackgroundColor(), c.background) << c.value;
        }
        block.rule.setForegroundColor(-1);
        // The rule remembers the declaration that gave it a colour. That is checked just for rows
        // that collect a real value; ButtonFace asks to be collected but has none. The record
        // lives for one round, so the pointer is compared inside it.
        if (c.collect != 0 && (c.foreground >= 0 || c.value[0] == L'#')) {
            EXPECT_EQ(block.rule.colorDeclaration(), &record.style) << c.value;
        }
    }

    // While a grammar keeps a list, every colour with a value is appended to it.
    ValueRecord listed(L"blue #123456 ButtonText");
    std::vector<StyleColorUse> colours;
    // Setting the list is enough: the call below passes no report or collect flags, and both
    // colours are still appended, with role 0. ButtonText has no value and is left out, so three
    // tokens give two entries.
    listed.reporter.colorList = &colours;
    while (const StyleValueToken *token = listed.style.nextToken())
        recogniseToken(listed.style, *token, StyleTokenRecogniser::color, nullptr, 0);
    ASSERT_EQ(colours.size(), 2u);
    EXPECT_EQ(colours[0].value, 0x0000ff);
    EXPECT_EQ(colours[1].value, 0x123456);
    EXPECT_EQ(colours[1].role, 0);
}

// Some text cannot be judged as a colour because it is filled in by a server or matched by a
// user's filter. Such a token is accepted without a note and the record is marked as using a
// variable. The same zzcolour fails when no filter matches it.
TEST(StyleObjectRecognisers, AColourValueWithServerCodeOrFilteredTextIsNotFailed)
{
    struct Case {
        const wchar_t *value;
        const wchar_t *excludedBy;
        bool ok;
    };
    const Case cases[] = {
        {L"<?php echo $c; ?>", L"", true},
        {L"zzcolour", L"zz", true},
        {L"zzcolour", L"", false},
        {L"nocolour", L"zz", false},
    };
    for (const Case &c : cases) {
        ValueRecord record(c.value);
        record.reporter.excludedBy = c.excludedBy;
        const StyleValueToken *token = record.style.nextToken();
        EXPECT_EQ(recogniseToken(record.style, *token, StyleTokenRecogniser::color, nullptr, styleRecogniseReport),
                  c.ok)
            << c.value;
        EXPECT_EQ(isVarUsed(record.style), c.ok) << c.value;
        EXPECT_EQ(record.style.pendingNoteCount(), c.ok ? 0u : 1u) << c.value;
    }
}

// The value has two absolute units, 12px and 1pt, but just the first is handed on. Its text joins
// unit, property name and, where the selector names a form control as an element, the word form. A
// class, id, attribute or longer name such as inputs does not count.
TEST(StyleObjectRecognisers, AnAbsoluteUnitIsNotedOncePerDeclarationWithTheRulesFormControls)
{
    struct Case {
        const wchar_t *selector;
        bool formControls;
    };
    const Case cases[] = {
        {L"form input.big", true}, {L"div > SELECT", true}, {L".input", false},    {L"[type=button]", false},
        {L"p, label:hover", true}, {L"svg|input", true},    {L"#textarea", false}, {L"inputs", false},
    };
    for (const Case &c : cases) {
        RuleOf block(c.selector);
        ValueRecord record(L"12px 1pt 2em");
        record.style.setPropertyNameText(L"font-size");
        record.style.rule = &block.rule;
        while (const StyleValueToken *token = record.style.nextToken())
            recogniseToken(record.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport);
        ASSERT_EQ(record.reporter.absoluteUnits.size(), 1u) << c.selector;
        EXPECT_EQ(record.reporter.absoluteUnits[0].text,
                  std::wstring(L"px font-size") + (c.formControls ? L" form" : L""))
            << c.selector;
        // The place given is the end of the token: 12px covers columns 1 to 4, so the column is 5.
        EXPECT_EQ(record.reporter.absoluteUnits[0].column, 5) << c.selector;
    }
}

// Quiet mode silences what is said, not the verdict: 10foo is still refused, but no note waits.
TEST(StyleObjectRecognisers, AQuietRecordGetsNoNotesAndNoAdvice)
{
    ValueRecord record(L"10foo");
    record.style.makeQuiet();
    const StyleValueToken *token = record.style.nextToken();
    EXPECT_FALSE(recogniseToken(record.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_EQ(record.style.pendingNoteCount(), 0u);

    // The opposite case: PX is a valid length, yet in SVG its case draws a message. The verdict
    // and the advice are independent of each other.
    ValueRecord svg(L"10PX");
    svg.reporter.svg = true;
    token = svg.style.nextToken();
    EXPECT_TRUE(recogniseToken(svg.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    ASSERT_EQ(svg.reporter.messages.size(), 1u);
    EXPECT_EQ(svg.reporter.messages[0].text,
              L"SVG requires that unit identifiers be lowercase here. Use \"px\" instead of \"PX\".");
}

// A host whose answers a test can choose. One program flag can be on at a time, the one whose
// number is stored in flag; standards mode is off until strict is set.
class OptionHost : public StyleRunnerHost {
public:
    bool isCompatNoteOn(int family) const override { return family == 7; }
    bool isStandardsMode() const override { return strict; }
    bool isProgramFlagSet(int32_t number) const override { return number == flag; }
    bool strict = false;
    int32_t flag = 0;
};

// The host is the optional last argument, and it is asked at the time of the call, so one object
// can change its answers between records. In standards mode 5vm gets its own message, with no
// counter, unlike the mozmm unit above.
TEST(StyleObjectRecognisers, TheHostAnswersStandardsModeCompatibilityFamiliesAndProgramFlags)
{
    OptionHost host;
    host.strict = true;
    ValueRecord vm(L"5vm");
    const StyleValueToken *token = vm.style.nextToken();
    recogniseToken(vm.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport, &host);
    ASSERT_EQ(vm.reporter.messages.size(), 1u);
    EXPECT_EQ(vm.reporter.messages[0].message, CheckMessage::cssUnitVmStandards);
    EXPECT_TRUE(vm.reporter.counters.empty());

    // The [610] note: the program flag is off by default and set here.
    const uint32_t transparent = styleRecogniseReport | styleColorTransparentNote;
    ValueRecord off(L"transparent");
    token = off.style.nextToken();
    EXPECT_TRUE(recogniseToken(off.style, *token, StyleTokenRecogniser::color, nullptr, transparent, &host));
    EXPECT_TRUE(off.reporter.messages.empty());
    // The note needs two consents: the caller's flag in the mask and the host's program flag. With
    // the mask unchanged, setting the second is the sole difference between no message and one;
    // the colour is accepted both times.
    host.flag = kOldBrowserColorNotesFlag;
    ValueRecord on(L"transparent");
    token = on.style.nextToken();
    EXPECT_TRUE(recogniseToken(on.style, *token, StyleTokenRecogniser::color, nullptr, transparent, &host));
    ASSERT_EQ(on.reporter.messages.size(), 1u);
    EXPECT_EQ(on.reporter.messages[0].text,
              L"[610] The \"transparent\" value is a standard CSS3 color value and is supported by the current "
              L"versions of all major browsers including Chrome 1+, Edge, Firefox 3.0+, IE9+, Opera 10+, and Safari "
              L"3.1+. However, IE8 and below do not support \"transparent\" here (IE7 and IE8 support "
              L"\"transparent\" only for background and border properties). This message is displayed only once.");
}

}  // namespace
