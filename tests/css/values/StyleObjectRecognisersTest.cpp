#include "css/values/StyleObjectRecognisers.h"

#include <gtest/gtest.h>

#include "StyleValueTestSupport.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleRunnerHost.h"

namespace {

namespace F = StyleNumberFlag;

TEST(StyleObjectRecognisers, TokensOfARecordAreRecognisedAndItsNotesAreDeferred)
{
    struct Case {
        const wchar_t *value;
        StyleTokenRecogniser recogniser;
        bool ok;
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
        EXPECT_EQ(recogniseToken(record.style, *token, c.recogniser, &flags, styleRecogniseReport), c.ok) << c.value;
        EXPECT_EQ(record.style.isValid(), c.ok) << c.value;
        if (c.note < 0) {
            EXPECT_EQ(record.style.pendingNoteCount(), 0u) << c.value;
        } else {
            ASSERT_EQ(record.style.pendingNoteCount(), 1u) << c.value;
            EXPECT_EQ(record.style.pendingNoteNumber(0), c.note) << c.value;
            EXPECT_EQ(std::wstring(record.style.pendingNoteAt(0)->text.getString()), c.quoted) << c.value;
        }
    }
}

TEST(StyleObjectRecognisers, ANumberAndItsUnitWrittenApartAreOneLengthNote)
{
    ValueRecord record(L"10 px auto");
    const StyleValueToken *token = record.style.nextToken();
    ASSERT_NE(token, nullptr);
    EXPECT_FALSE(recogniseToken(record.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    ASSERT_EQ(record.style.pendingNoteCount(), 1u);
    EXPECT_EQ(record.style.pendingNoteNumber(0), 326);
    EXPECT_EQ(record.next(), L"auto");  // the cursor stands after px
    EXPECT_TRUE(record.style.isLengthTried());
}

TEST(StyleObjectRecognisers, MarksAndAdviceGoToTheRecordAndItsReporter)
{
    ValueRecord record(L"12px 50vw");
    const StyleValueToken *px = record.style.nextToken();
    const StyleValueToken *vw = record.style.nextToken();
    ASSERT_NE(vw, nullptr);
    EXPECT_TRUE(recogniseToken(record.style, *px, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_TRUE(record.style.usesAbsoluteUnit());
    EXPECT_TRUE(record.style.hasIssuedMessage(129));
    EXPECT_TRUE(recogniseToken(record.style, *vw, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_TRUE(record.style.usesViewportUnit());

    ValueRecord mozmm(L"2mozmm");
    const StyleValueToken *token = mozmm.style.nextToken();
    recogniseToken(mozmm.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport);
    ASSERT_EQ(mozmm.reporter.messages.size(), 1u);
    EXPECT_EQ(mozmm.reporter.messages[0].message, CheckMessage::cssUnitMozmm);
    EXPECT_EQ(mozmm.reporter.messages[0].text,
              L"The \"mozmm\" unit is a non-standard, proprietary, and experimental Mozilla unit. This unit is only "
              L"supported by Firefox 4 to 58 (it was removed in Firefox 59). This message is displayed up to 3 "
              L"times.");
    ASSERT_EQ(mozmm.reporter.counters.size(), 1u);
    EXPECT_EQ(mozmm.reporter.counters[0].first, L"css_mozmm_length_unit_used_msgcount");
}

TEST(StyleObjectRecognisers, AQuietRecordGetsNoNotesAndNoAdvice)
{
    ValueRecord record(L"10foo");
    record.style.makeQuiet();
    const StyleValueToken *token = record.style.nextToken();
    EXPECT_FALSE(recogniseToken(record.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    EXPECT_EQ(record.style.pendingNoteCount(), 0u);

    ValueRecord svg(L"10PX");
    svg.reporter.svg = true;
    token = svg.style.nextToken();
    EXPECT_TRUE(recogniseToken(svg.style, *token, StyleTokenRecogniser::length, nullptr, styleRecogniseReport));
    ASSERT_EQ(svg.reporter.messages.size(), 1u);
    EXPECT_EQ(svg.reporter.messages[0].text,
              L"SVG requires that unit identifiers be lowercase here. Use \"px\" instead of \"PX\".");
}

class OptionHost : public StyleRunnerHost {
public:
    bool isCompatNoteOn(int family) const override { return family == 7; }
    bool isStandardsMode() const override { return strict; }
    bool isProgramFlagSet(int32_t number) const override { return number == flag; }
    bool strict = false;
    int32_t flag = 0;
};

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
