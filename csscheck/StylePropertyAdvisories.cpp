// The advice a few properties get beside their grammar: background images, all, the
// background-repeat-x/-y pair, display, float, the font settings, widths and heights, and
// pointer-events. Each note raises its document counter (a rule-language variable, so that
// programs may read it) and is given while the count is within its limit; nothing is said or
// counted while the declaration is quiet.
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/ReferenceSites.h"
#include "core/StrStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleAccessibilityLinks.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectValueHelpers.h"
#include "css/values/StyleObjectValueWords.h"
#include "csscheck/StyleChecker.h"
#include "csscheck/StyleEngineReporter.h"
#include "csscheck/StylePlaces.h"
#include "csscheck/StylePropertyNoteState.h"
#include "csscheck/StylePropertyNotes.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/tags/CheckRowParts.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

// Works by joining adjacent literals at compile time, so what follows it must itself be a wide
// string literal, not a variable.
#define QM_ADVICE_REFERENCE QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/"

namespace {

// Property ids (data/css/property-ids.cssids) the advisories answer for.
enum : uint32_t {
    // The enumerators have a fixed uint32_t type and convert to it without a cast, so they can be
    // compared with getPropertyId() and used as case labels in addPropertyAdvisories.
    allId = CssPropertyId::all,
    backgroundRepeatXId = CssPropertyId::backgroundRepeatX,
    backgroundRepeatYId = CssPropertyId::backgroundRepeatY,
    blockSizeId = CssPropertyId::blockSize,
    displayId = CssPropertyId::display,
    floatId = CssPropertyId::floatProperty,
    fontFeatureSettingsId = CssPropertyId::fontFeatureSettings,
    fontVariationSettingsId = CssPropertyId::fontVariationSettings,
    heightId = CssPropertyId::height,
    inlineSizeId = CssPropertyId::inlineSize,
    logicalHeightId = CssPropertyId::logicalHeight,
    logicalWidthId = CssPropertyId::logicalWidth,
    maxHeightId = CssPropertyId::maxHeight,
    maxWidthId = CssPropertyId::maxWidth,
    pointerEventsId = CssPropertyId::pointerEvents,
    widthId = CssPropertyId::width,
};
constexpr uint8_t kMsPrefixKind = 5;
// The support note of font-variation-settings inside @font-face, and its mode.
constexpr int32_t kFontFaceVariationSupportId = MessageId::fontFaceVariationSupport;
constexpr uint32_t kFontFaceSupportMode = CssPropertyId::accentColor;

// The pages the advisories point to, by role.
const wchar_t *const kTextEquivalentsPage =
    QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE) L"/TR/UNDERSTANDING-WCAG20/text-equiv.html";
const wchar_t *const kFontFeatureSettingsPage = QM_ADVICE_REFERENCE L"font-feature-settings";
const wchar_t *const kFontVariationSettingsPage = QM_ADVICE_REFERENCE L"font-variation-settings";
const wchar_t *const kMaxWidthAccessibilityPage = QM_ADVICE_REFERENCE L"max-width#accessibility";
const wchar_t *const kMaxHeightAccessibilityPage = QM_ADVICE_REFERENCE L"max-height#accessibility";
const wchar_t *const kViewportWidthTopic = QM_WIDE(QM_PRODUCT_SITE) L"/?r=100vw";

// One declaration's advice: the run's answers and the message funnel.
struct Advice {
    // These four are borrowed, so an Advice must not outlive the call that made it. It is built by
    // position in this order, with name left empty, so moving a member means changing both places
    // that build one.
    StyleChecker &checker;
    InterpreterW &interpreter;
    ValEngine &engine;
    StyleObject &declaration;
    // Mutable because writtenName() is const yet fills it on first use.
    mutable std::wstring name;  // as written, copied only when a note words it

    // The pointer leads into this object's own copy, so it stays good for the messages built while
    // the Advice lives. Later calls find the name filled in and leave the text alone.
    const wchar_t *writtenName() const
    {
        if (name.empty())
            name.assign(declaration.nameText());
        return name.c_str();
    }

    // Asking is also counting: each call raises the counter, whether or not the note is then
    // given. It must therefore stand last in a condition, after all the tests that could rule the
    // note out. With a limit of 3, the counts 1, 2 and 3 pass and 4 does not.
    bool within(const wchar_t *counter, int64_t limit) const { return checker.addMsgCount(counter) <= limit; }

    // The row's text with the arguments, what `more` appends, and the shown-times sentence.
    template <typename More>
    void add(CheckMessage message, const LocStore &where, int64_t shown, const CheckArgs &args, CheckParts parts,
             More more) const
    {
        // The steps follow the order of the sentences: the message itself, then what the caller
        // appends, such as a support link, and the shown-times sentence last. The shown argument
        // only words that sentence; the limit itself is kept by within(), so callers pass the same
        // number to both.
        StrStore text = composeCheckMessage(message, args, parts, checker.isRefLinksOn());
        more(text);
        text.appendShownTimesNote(shown);
        reportCheckText(interpreter, message, text, placeOrNone(where));
    }
    void add(CheckMessage message, const LocStore &where, int64_t shown, const CheckArgs &args = {},
             CheckParts parts = {}) const
    {
        // The empty lambda appends nothing, which lets the plain form share the body above.
        add(message, where, shown, args, parts, [](StrStore &) {});
    }
    // While reference links are on: the support link of the feature, or of the property (null).
    void appendSupportLink(StrStore &text, const wchar_t *feature) const
    {
        // The loan lasts for this one call. The leading :: on the call below reaches the free
        // function, which this member of the same name would otherwise hide.
        const StyleReporterLoan loan(engine, declaration);
        ::appendSupportLink(declaration, text, feature);
    }
    LocStore at() const { return styleNamePlace(declaration); }
    LocStore atValue() const { return styleValuePlace(declaration); }
    // Compares the whole value text without regard to ASCII case, so "100VW" equals "100vw", but a
    // value with anything more in it does not.
    bool valueIs(std::wstring_view text) const { return equalsAsciiNoCase(declaration.getValueText(), text); }
};

void adviseAll(Advice &a)
{
    // The flag is tested first, so a run without it leaves the counter untouched.
    if (!isOutputFlag0x800(a.engine) || !a.within(L"numcssallpropused_msgcount", 1))
        return;
    a.add(CheckMessage::cssAllPropertySupport, a.at(), 1, {.text1 = a.writtenName()}, {},
          [&a](StrStore &text) { a.appendSupportLink(text, L"css all property"); });
}

void adviseBackgroundRepeatXY(Advice &a)
{
    // Both properties share this counter, so a document gets three of these notes in all, not
    // three for each.
    if (a.within(L"numcssbackgroundrepeatx_or_y_msgcount", 3))
        a.add(CheckMessage::cssBackgroundRepeatXY, a.at(), 3);
}

void adviseDisplay(Advice &a)
{
    // These two go straight to the checker's own functions, with no counter or limit applied here.
    a.checker.checkValueHints(a.declaration);
    a.checker.checkHiddenContentNotes(a.declaration);
}

void adviseFloat(Advice &a)
{
    // The short circuit keeps the counter still unless WCAG 2 checking is on.
    if (isWcag2AccessibilityChecking(a.engine) && a.within(L"numcssfloatpropused", 3))
        a.add(CheckMessage::cssFloatSourceOrder, a.at(), 3, {.text1 = accessibilitylinks::techniqueC27});
}

void adviseFontFeatureSettings(Advice &a)
{
    if (a.declaration.getVendorPrefixKind() == kMsPrefixKind) {
        // The extra sentence is composed first and kept in a local, because the call below
        // receives a pointer into its text.
        const StrStore never =
            composeCheckMessage(CheckMessage::cssUselessVendorPrefix, {}, {L"never-prefixed-ie"}, true);
        a.checker.addUselessPrefixNote(
            a.declaration, MessageTable::check(CheckMessage::cssUselessPrefixFontFeatureMs).msgId, never.getString());
    } else if (a.declaration.getVendorPrefixKind() != 0) {
        // Any other nonzero prefix kind gets the general note, with null in place of the extra
        // sentence. Kind 0 takes neither branch.
        a.checker.addUselessPrefixNote(a.declaration,
                                       MessageTable::check(CheckMessage::cssUselessPrefixFontFeature).msgId, nullptr);
    }
    // Independent of the prefix branches above: a prefixed declaration can get its prefix note and
    // this one as well.
    if (a.within(L"numfontfeaturesettingspropused_msgcount", 1))
        a.add(CheckMessage::cssFontFeatureSettingsLowLevel, a.at(), 1,
              {.text1 = a.writtenName(), .text2 = kFontFeatureSettingsPage});
}

void adviseFontVariationSettings(Advice &a)
{
    // Inside @font-face the support note has its own id and mode and does not depend on the output
    // flag. Elsewhere the property's usual support note is added, and only with flag 0x800. A
    // declaration without a rule counts as being elsewhere.
    if (a.declaration.rule != nullptr && a.declaration.rule->isFontFaceRule())
        addPropertySupportNoteFor(a.checker, a.declaration, kFontFaceVariationSupportId, kFontFaceSupportMode);
    else if (isOutputFlag0x800(a.engine))
        addPropertySupportNoteFor(a.checker, a.declaration, 0, 0);
    // Shared by both notes below. Its text1 points into the name held by a, which outlives both
    // calls.
    const CheckArgs args{.text1 = a.writtenName(), .text2 = kFontVariationSettingsPage};
    // Each of the two notes has a counter of its own, so the first such declaration gets both and
    // later ones get neither. With one shared counter the second note would never pass a limit of
    // 1.
    if (a.within(L"numfontvariationsettingspropused_msgcount", 1))
        a.add(CheckMessage::cssFontVariationSettingsLowLevel, a.at(), 1, args);
    if (a.within(L"numfontvariationsettingspropused2_msgcount", 1))
        a.add(CheckMessage::cssFontVariationSettingsOverride, a.at(), 1, args);
}

void addAbsoluteUnitsAdvice(Advice &a)
{
    // Tested before the loan is taken, so a value without absolute units costs no more than this
    // check.
    if (!usesAbsoluteUnit(a.declaration))
        return;
    const StyleReporterLoan loan(a.engine, a.declaration);
    addAbsoluteUnitsNote(a.declaration);
}

void adviseHeight(Advice &a)
{
    addAbsoluteUnitsAdvice(a);
}

void adviseWidth(Advice &a)
{
    addAbsoluteUnitsAdvice(a);
    // The logical sizes also come through this function, but only width itself gets the 100vw
    // note, which the id test ensures. The value is compared before the counter is raised, so
    // other widths do not use up the single showing.
    if (a.declaration.getPropertyId() == widthId && a.valueIs(L"100vw") && a.within(L"css_width_100vh_msgcount", 1))
        a.add(CheckMessage::cssWidth100vw, a.atValue(), 1, {.text1 = kViewportWidthTopic});
}

// The zoom note of max-width and max-height, for a value other than "none".
void addZoomAdvice(Advice &a, const wchar_t *counter, CheckMessage message, const wchar_t *page)
{
    // All three conditions must hold before the counter is touched: a value other than "none",
    // WCAG 2 checking, and level AA.
    if (a.valueIs(L"none") || !isWcag2AccessibilityChecking(a.engine) || !isWcag2LevelAA(a.engine))
        return;
    if (a.within(counter, 1))
        a.add(message, a.atValue(), 1, {.text1 = page});
}

void adviseMaxHeight(Advice &a)
{
    addZoomAdvice(a, L"css_max_height_access_msgcount", CheckMessage::cssMaxHeightZoom, kMaxHeightAccessibilityPage);
}

// ruleHasHeight: asked only when the rest holds (the rule's index is made on first need).
template <typename HasHeight>
void adviseMaxWidth(Advice &a, HasHeight ruleHasHeight)
{
    // The zoom note and the image tip below are decided separately, so "max-width: 100%" can get
    // both.
    addZoomAdvice(a, L"css_max_width_access_msgcount", CheckMessage::cssMaxWidthZoom, kMaxWidthAccessibilityPage);
    // The tests run from the value to the rule's other declarations, so the callback is reached
    // only for exactly "100%" in a rule that may match img. "img { max-width: 100% }" gets the
    // tip; the same rule with a height declaration does not.
    if (a.declaration.getValueText() != L"100%" || !a.declaration.ruleMayMatchElement(L"img") || ruleHasHeight())
        return;
    if (a.within(L"numcssmaxwidth100pnoheighttip_msgcount", 1))
        a.add(CheckMessage::cssMaxWidthImageHeightAuto, a.atValue(), 1);
}

void advisePointerEvents(Advice &a)
{
    // As with the all property, the flag comes before the counter, so the single showing is not
    // spent while the flag is off.
    if (!isOutputFlag0x800(a.engine) || !a.within(L"numcsspointereventspropused_msgcount", 1))
        return;
    a.add(CheckMessage::cssPointerEventsSupport, a.at(), 1, {.text1 = a.writtenName()}, {},
          [&a](StrStore &text) { a.appendSupportLink(text, nullptr); });
}

}  // namespace

// Works in two steps: the first switch only lets the known ids through, and the second picks the
// adviser. An id must be in both: missing from the first, it returns early; missing from the
// second, it falls to the default and gets no advice.
void StyleChecker::addPropertyAdvisories(checkStyleDeclarationArgsClass &args, uint32_t propertyId)
{
    // Asked after every grammar, answered for a dozen ids: the others leave before anything is
    // looked up or made.
    switch (propertyId) {
    case allId:
    case backgroundRepeatXId:
    case backgroundRepeatYId:
    case displayId:
    case floatId:
    case fontFeatureSettingsId:
    case fontVariationSettingsId:
    case heightId:
    case logicalHeightId:
    case widthId:
    case inlineSizeId:
    case blockSizeId:
    case logicalWidthId:
    case maxHeightId:
    case maxWidthId:
    case pointerEventsId: break;
    default: return;
    }
    StyleObject &declaration = args.getStyleObject();
    InterpreterW *interpreter = getInterpreter();
    // A quiet declaration leaves before anything is counted, so it cannot use up a note that a
    // later declaration should show. The two null tests must also come first, since Advice binds
    // references to what these pointers lead to.
    if (interpreter == nullptr || valargs == nullptr || declaration.isQuiet())
        return;
    Advice a{*this, *interpreter, *valargs, declaration, {}};
    switch (propertyId) {
    case allId: adviseAll(a); break;
    case backgroundRepeatXId:
    case backgroundRepeatYId: adviseBackgroundRepeatXY(a); break;
    case displayId: adviseDisplay(a); break;
    case floatId: adviseFloat(a); break;
    case fontFeatureSettingsId: adviseFontFeatureSettings(a); break;
    case fontVariationSettingsId: adviseFontVariationSettings(a); break;
    case heightId:
    case logicalHeightId: adviseHeight(a); break;
    // The four width-like ids share one adviser for the absolute-units note; adviseWidth itself
    // sorts out width for the rest.
    case widthId:
    case inlineSizeId:
    case blockSizeId:
    case logicalWidthId: adviseWidth(a); break;
    case maxHeightId: adviseMaxHeight(a); break;
    case maxWidthId:
        // Passed as a callback so that the rule's declarations are looked up only if
        // adviseMaxWidth gets that far. It captures by reference, which holds because it is called
        // before this function returns. Without a rule the answer is that there is no height.
        adviseMaxWidth(a, [this, &declaration] {
            return declaration.rule != nullptr && propertyNoteState().hasId(*declaration.rule, heightId);
        });
        break;
    case pointerEventsId: advisePointerEvents(a); break;
    default: break;
    }
}

// Gives two separate notes, a mobile tip and an accessibility note, each with its own counter and
// its own scan of the value's functions. The tip looks for url alone, the accessibility note for a
// longer list, so "linear-gradient(...)" can get the second but not the first.
void StyleChecker::addBackgroundImageNotes(StyleObject &declaration)
{
    InterpreterW *interpreter = getInterpreter();
    if (interpreter == nullptr || valargs == nullptr || declaration.isQuiet())
        return;
    Advice a{*this, *interpreter, *valargs, declaration, {}};
    constexpr const wchar_t *mobileCounter = L"cssbackgroundimagemobile_msgcount";
    // The tip is given once a document: once its counter exists, nothing more is asked.
    if (isMobileChecking(*valargs) && interpreter->getVariables().find(mobileCounter) == nullptr) {
        bool image = false;
        {
            // The inner block ends the loan once the scan is done, before the message is made.
            const StyleReporterLoan loan(*valargs, declaration);
            image = hasFunctionToken(declaration, L"url", nullptr);
        }
        // The counter is raised only when an image was found, so backgrounds without a url leave
        // the tip still to be given.
        if (image && a.within(mobileCounter, 1))
            a.add(CheckMessage::cssBackgroundImageMobileTip, a.at(), 1);
    }
    // Ends only the accessibility part; the mobile tip has been dealt with above and does not
    // depend on this setting.
    if (!isAccessibilityChecking(*valargs))
        return;
    // A colour alone ("background: black") is no image; a variable may hold one. gradient and
    // image-rect are the old prefixed image functions, named here without their prefix.
    static const wchar_t *const kImageFunctions[] = {L"url",
                                                     L"image",
                                                     L"image-set",
                                                     L"cross-fade",
                                                     L"element",
                                                     L"paint",
                                                     L"linear-gradient",
                                                     L"radial-gradient",
                                                     L"conic-gradient",
                                                     L"repeating-linear-gradient",
                                                     L"repeating-radial-gradient",
                                                     L"repeating-conic-gradient",
                                                     L"gradient",
                                                     L"image-rect",
                                                     L"var",
                                                     L"env",
                                                     L"attr",
                                                     L"if",
                                                     nullptr};
    bool image = false;
    {
        const StyleReporterLoan loan(*valargs, declaration);
        image = hasFunctionTokenIn(declaration, kImageFunctions, nullptr);
    }
    // One count covers both wordings, so a document gets three notes in all, whichever guideline
    // setting picks the text.
    if (image && a.within(L"cssbackgroundimage_accessibility_msgcount", 3)) {
        if (isWcag2Checking(*valargs))
            a.add(CheckMessage::cssBackgroundImageAccessWcag2, a.at(), 3, {.text1 = kTextEquivalentsPage});
        else
            a.add(CheckMessage::cssBackgroundImageAccess, a.at(), 3);
    }
}
