// The one adapter of the CSS layers in a run: its settings choose where the compatibility
// notes' switch is read and which kind of feature a support link names, and its places come
// from the text it was given or with the finding.
#include "../engine/EngineMessagesFixture.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/StrStoreEx.h"
#include "csscheck/StyleEngineReporter.h"
#include "vocab/SupportNotes.h"

namespace {

class StyleEngineReporterTest : public EngineMessages {
protected:
    static constexpr uint32_t kCompatibilityNotes = 0x800;  // outputflags

    using Switch = StyleEngineReporter::CompatibilitySwitch;
};

TEST_F(StyleEngineReporterTest, EachCompatibilitySwitchFollowsTheRunsOptionOutsideACheckPass)
{
    for (const Switch source : {Switch::featureNote5, Switch::outputFlag0x800}) {
        const StyleEngineReporter reporter(engine, {.compatibility = source});
        for (const bool on : {false, true}) {
            option(kFlagOutput, kCompatibilityNotes, on);
            EXPECT_EQ(reporter.compatibilityNotes(), on) << static_cast<int>(source) << " " << on;
        }
    }
}

TEST_F(StyleEngineReporterTest, TheSupportLinkNamesTheKindOfFeatureItsSettingGives)
{
    option(kFlagOutput, kLinks, true);
    StyleEngineReporter sheet(engine, {});
    StyleEngineReporter queries(engine, {.supportNoteKind = supportNoteMediaFeature});
    // "page" as a CSS name has a page of its own; as a media feature it is searched for.
    const std::wstring asCss = sheet.supportNote(L"page");
    const std::wstring asMediaFeature = queries.supportNote(L"page");
    EXPECT_NE(asCss.find(L"/mdn-css_properties_page"), std::wstring::npos);
    EXPECT_EQ(asMediaFeature.find(L"/mdn-css_properties_page"), std::wstring::npos);
    EXPECT_NE(asMediaFeature.find(L"#search="), std::wstring::npos);
    // Without reference links there is no link of either kind.
    option(kFlagOutput, kLinks, false);
    EXPECT_EQ(sheet.supportNote(L"page"), L"");
    EXPECT_EQ(queries.supportNote(L"page"), L"");
}

TEST_F(StyleEngineReporterTest, AMessageIsPlacedFromItsTextOrFromThePlaceItCameWith)
{
    StrStoreEx text;
    text.setText(L"a { b: c }", false);
    text.setBaseLoc(LocStore(3, 5));
    StyleEngineReporter withText(engine, {.text = &text});
    StyleEngineReporter withoutText(engine);
    const LocStore given(7, 2);
    withText.report(CheckMessage::cssBlocksTooDeep, {}, {}, 4, 5);
    withText.report(CheckMessage::cssBlocksTooDeep, {}, {}, &given);
    // Offsets mean nothing without a text: the message has no place.
    withoutText.report(CheckMessage::cssBlocksTooDeep, {}, {}, 4, 5);
    // The store keeps its messages in the order of their places.
    std::vector<std::pair<int64_t, int64_t>> places;
    for (const MessageClass *m : all())
        places.emplace_back(m->getLineNum(), m->getLocation().getColumn());
    const std::vector<std::pair<int64_t, int64_t>> expected = {{-1, -1}, {3, 9}, {7, 2}};
    EXPECT_EQ(places, expected);
}

TEST_F(StyleEngineReporterTest, AnOffsetPastTheTextIsJustAfterASheetButTheWholeOfAnAttributeValue)
{
    StrStoreEx text;
    text.setText(L" print ", false);
    for (size_t i = 0; i < text.length(); i++)
        text.setLocation(2, 10 + static_cast<int64_t>(i), static_cast<int64_t>(i));
    StyleEngineReporter sheet(engine, {.text = &text});
    StyleEngineReporter value(engine, {.text = &text, .attributeValue = true});
    sheet.report(CheckMessage::cssBlocksTooDeep, {}, {}, 7, 7);
    value.report(CheckMessage::cssBlocksTooDeep, {}, {}, StylePlace::whole, StylePlace::whole);
    std::vector<std::pair<int64_t, int64_t>> places;
    for (const MessageClass *m : all())
        places.emplace_back(m->getLineNum(), m->getLocation().getColumn());
    // The sheet's: just after its last character; the value's: where its trimmed text begins.
    const std::vector<std::pair<int64_t, int64_t>> expected = {{2, 11}, {2, 17}};
    EXPECT_EQ(places, expected);
}

// The run's checks of a value's text, by the check: each row is what the check's question of its
// own once answered, with the explanation a refused text leaves. A reporter of no run holds every text
// and neither excludes nor accepts one.
TEST_F(StyleEngineReporterTest, EachTextCheckAnswersAsItsOwnQuestionDid)
{
    using Check = StyleReporter::TextCheck;
    struct Case {
        Check check;
        const wchar_t *text;
        bool placeholders;  // the run accepts template placeholders
        bool answer;
        bool explained;  // a refused text leaves an explanation
    };
    const Case cases[] = {
        {Check::dataUriHolds, L"data:text/plain,abc", false, true, false},
        {Check::dataUriHolds, L"data:abc", false, false, true},
        {Check::imageMediaTypeHolds, L"image/png", false, true, false},
        {Check::imageMediaTypeHolds, L"text/css", false, false, false},
        {Check::languageCodeHolds, L"en-US", false, true, false},
        {Check::languageCodeHolds, L"en-", false, false, true},
        {Check::linkExcluded, L"a.png", false, false, false},
        {Check::acceptedPlaceholder, L"{size}", false, false, false},
        {Check::acceptedPlaceholder, L"{size}", true, true, false},
        {Check::acceptedPlaceholder, L"12px", true, false, false},
    };
    StyleReporter plain;
    for (const Case &c : cases) {
        if (c.placeholders)
            engine.run().flags |= ValEngine::runValidator2Bit10;
        else
            engine.run().flags &= ~uint32_t{ValEngine::runValidator2Bit10};
        StyleEngineReporter reporter(engine);
        std::wstring detail;
        EXPECT_EQ(reporter.checkText(c.check, c.text, &detail), c.answer) << c.text;
        EXPECT_EQ(!detail.empty(), c.explained) << c.text;
        std::wstring plainDetail;
        const bool holds = c.check == Check::dataUriHolds || c.check == Check::imageMediaTypeHolds ||
                           c.check == Check::languageCodeHolds;
        EXPECT_EQ(plain.checkText(c.check, c.text, &plainDetail), holds) << c.text;
        EXPECT_EQ(plainDetail, L"");
    }
}

}  // namespace
