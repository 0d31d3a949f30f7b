#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarAnchors.h"
#include "css/values/StyleGrammarAppearance.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarMargins.h"
#include "css/values/StyleGrammarSizing.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleGrammarColumns.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleGrammarDisplay.h"
#include "css/values/StyleGrammarFlex.h"
#include "css/values/StyleGrammarSmall.h"
#include "css/values/StyleGrammarTransitions.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarWriting.h"
#include "css/values/StyleGrammarPosition.h"
#include "css/values/StyleGrammarTransforms.h"

namespace {

// Sorted by name (a test checks); one row per grammar callback.
const std::vector<StylePropertyGrammarEntry> kGrammars = {
    // The pseudo-properties through which attribute values are checked as CSS.
    {L"-qor-length-percentage", checkQorLengthPercentage},
    {L"-qor-svg-number-list", checkQorSvgNumberList},
    {L"-qor-svg-paint", checkQorSvgPaint},
    {L"-qor-svg-x-list", checkQorSvgXList},
    {L"accelerator", checkAccelerator},
    {L"accent-color", checkAccentColor},
    {L"align-content", checkAlignContent},
    {L"align-items", checkAlignItems},
    {L"align-self", checkAlignSelf},
    {L"alignment-baseline", checkAlignmentBaseline},
    {L"anchor-name", checkAnchorName},
    {L"anchor-scope", checkAnchorScope},
    {L"animation", checkAnimation},
    {L"animation-composition", checkAnimationComposition},
    {L"animation-delay", checkAnimationDelay},
    {L"animation-direction", checkAnimationDirection},
    {L"animation-duration", checkAnimationDuration},
    {L"animation-fill-mode", checkAnimationFillMode},
    {L"animation-iteration-count", checkAnimationIterationCount},
    {L"animation-name", checkAnimationName},
    {L"animation-play-state", checkAnimationPlayState},
    {L"animation-range", checkAnimationRange},
    {L"animation-range-end", checkAnimationRangeEnd},
    {L"animation-range-start", checkAnimationRangeStart},
    {L"animation-timeline", checkAnimationTimeline},
    {L"animation-timing-function", checkAnimationTimingFunction},
    {L"app-region", checkAppRegion},
    {L"appearance", checkAppearance},
    {L"aspect-ratio", checkAspectRatio},
    {L"backdrop-filter", checkBackdropFilter},
    {L"backface-visibility", checkBackfaceVisibility},
    {L"background", checkBackground},
    {L"background-attachment", checkBackgroundAttachment},
    {L"background-blend-mode", checkBackgroundBlendMode},
    {L"background-clip", checkBackgroundClip},
    {L"background-color", checkBackgroundColor},
    {L"background-image", checkBackgroundImage},
    {L"background-origin", checkBackgroundOrigin},
    {L"background-position", checkBackgroundPosition},
    {L"background-position-x", checkBackgroundPositionAxis},
    {L"background-position-y", checkBackgroundPositionAxis},
    {L"background-repeat", checkBackgroundRepeat},
    {L"background-size", checkBackgroundSize},
    {L"baseline-shift", checkBaselineShift},
    {L"baseline-source", checkBaselineSource},
    {L"block-progression", checkBlockProgression},
    {L"bookmark-level", checkBookmarkLevel},
    {L"bookmark-state", checkBookmarkState},
    {L"border", checkBorder},
    {L"border-after", checkBorderSide},
    {L"border-block", checkBorderLogicalSide},
    {L"border-block-color", checkBorderLogicalColor},
    {L"border-block-end-style", matchLineStyle},
    {L"border-block-end-width", matchLineWidth},
    {L"border-block-style", checkBorderLogicalStyle},
    {L"border-block-width", checkBorderLogicalWidth},
    {L"border-bottom-left-radius", checkBorderCornerRadius},
    {L"border-bottom-style", matchLineStyle},
    {L"border-bottom-width", matchLineWidth},
    {L"border-color", checkBorderColor},
    {L"border-image", checkBorderImage},
    {L"border-image-outset", checkBorderImageOutset},
    {L"border-image-repeat", checkBorderImageRepeat},
    {L"border-image-slice", checkBorderImageSlice},
    {L"border-image-source", checkBorderImageSource},
    {L"border-image-width", checkBorderImageWidth},
    {L"border-radius", checkBorderRadius},
    {L"border-spacing", checkBorderSpacing},
    {L"border-style", checkBorderStyle},
    {L"border-width", checkBorderWidth},
    {L"bottom", checkBottom},
    {L"box-decoration-break", checkBoxDecorationBreak},
    {L"box-reflect", checkBoxReflect},
    {L"box-shadow", checkBoxShadow},
    {L"box-sizing", checkBoxSizing},
    {L"break-after", checkBreakAfter},
    {L"break-before", checkBreakBefore},
    {L"break-inside", checkBreakInside},
    {L"caption-side", checkCaptionSide},
    {L"caret", checkCaret},
    {L"caret-animation", checkCaretAnimation},
    {L"caret-shape", checkCaretShape},
    // "all" takes only the CSS-wide keywords, which the runner accepts before any grammar.
    {L"checkAllProperty", checkNothing},
    {L"checkDisplayProperty", checkDisplay},
    {L"checkFloatProperty", checkFloat},
    {L"checkFontFeatureSettings", checkFontFeatureSettings},
    {L"checkFontVariationSettings", checkFontVariationSettings},
    // max-height and max-width: their advisories come later; the grammar is the family's.
    {L"checkMaxHeightProperty", checkMaxBlockSize},
    {L"checkMaxWidthProperty", checkMaxBlockSize},
    {L"clear", checkClear},
    {L"clip", checkClip},
    {L"clip-path", checkClipPath},
    {L"clip-rule", checkClipRule},
    {L"color-correction", checkColorCorrection},
    {L"color-scheme", checkColorScheme},
    {L"column-count", checkColumnCount},
    {L"column-fill", checkColumnFill},
    {L"column-progression", checkColumnProgression},
    {L"column-rule", checkColumnRule},
    {L"column-span", checkColumnSpan},
    {L"column-width", checkColumnWidth},
    {L"columns", checkColumns},
    {L"contain", checkContain},
    {L"contain-intrinsic-block-size", checkContainIntrinsicLength},
    {L"contain-intrinsic-size", checkContainIntrinsicSize},
    {L"container", checkContainer},
    {L"container-name", checkContainerName},
    {L"container-type", checkContainerType},
    {L"content", checkContent},
    {L"content-visibility", checkContentVisibility},
    {L"content-zoom-chaining", checkContentZoomChaining},
    {L"content-zoom-limit", checkContentZoomLimit},
    {L"content-zoom-limit-max", checkContentZoomLimitMax},
    {L"content-zoom-limit-min", checkContentZoomLimitMin},
    {L"content-zoom-snap", checkContentZoomSnap},
    {L"content-zoom-snap-points", checkContentZoomSnapPoints},
    {L"content-zoom-snap-type", checkContentZoomSnapType},
    {L"content-zooming", checkContentZooming},
    // The sides share the grammar of corner-block-end-shape, the single corners that of
    // corner-bottom-left-shape, and cue-before that of cue-after.
    {L"corner-block-end-shape", checkCornerSideShape},
    {L"corner-bottom-left-shape", checkCornerShapeValue},
    {L"corner-shape", checkCornerShape},
    {L"counter-increment", checkCounterList},
    {L"counter-reset", checkCounterList},
    {L"counter-set", checkCounterList},
    {L"cue", checkCue},
    {L"cue-after", checkCueItem},
    {L"cursor", checkCursor},
    {L"cursor-visibility", checkCursorVisibility},
    {L"d", checkD},
    {L"direction", checkDirection},
    {L"dynamic-range-limit", checkDynamicRangeLimit},
    {L"field-sizing", checkFieldSizing},
    {L"fill", checkFill},
    {L"fill-opacity", checkFillOpacity},
    {L"filter", checkFilter},
    {L"flex", checkFlex},
    {L"flex-basis", checkFlexBasis},
    {L"flex-direction", checkFlexDirection},
    {L"flex-flow", checkFlexFlow},
    {L"flex-grow", checkFlexGrow},
    {L"flex-shrink", checkFlexGrow},
    {L"flex-wrap", checkFlexWrap},
    {L"flow-from", checkFlowList},
    {L"flow-into", checkFlowList},
    {L"font", checkFont},
    {L"font-family", checkFontFamily},
    {L"font-kerning", checkFontKerning},
    {L"font-language-override", checkFontLanguageOverride},
    {L"font-optical-sizing", checkFontOpticalSizing},
    {L"font-palette", checkFontPalette},
    {L"font-size", checkFontSize},
    {L"font-size-adjust", checkFontSizeAdjust},
    {L"font-stretch", checkFontWidth},
    {L"font-style", checkFontStyle},
    {L"font-synthesis", checkFontSynthesis},
    {L"font-variant", checkFontVariant},
    {L"font-variant-alternates", checkFontVariantAlternates},
    {L"font-variant-caps", checkFontVariantCaps},
    {L"font-variant-east-asian", checkFontVariantEastAsian},
    {L"font-variant-emoji", checkFontVariantEmoji},
    {L"font-weight", checkFontWeight},
    {L"footnote-display", checkFootnoteDisplay},
    {L"footnote-policy", checkFootnotePolicy},
    {L"inset", checkInset},
    {L"inset-area", checkInsetArea},
    {L"inset-block", checkInsetBlock},
    {L"letter-spacing", checkLetterSpacing},
    {L"line-clamp", checkLineClamp},
    {L"line-height", checkLineHeight},
    {L"margin", checkMargin},
    {L"margin-after", checkMarginAfter},
    {L"margin-before", checkMarginBefore},
    {L"margin-block", checkMarginBlock},
    {L"margin-bottom", checkMarginBottom},
    {L"margin-trim", checkMarginTrim},
    {L"marker", checkMarker},
    {L"max-block-size", checkMaxBlockSize},
    {L"position", checkPosition},
    {L"position-anchor", checkPositionAnchor},
    {L"position-area", checkPositionArea},
    {L"position-try", checkPositionTry},
    {L"position-try-fallbacks", checkPositionTryFallbacks},
    {L"position-try-options", checkPositionTryOptions},
    {L"position-try-order", checkPositionTryOrder},
    {L"position-visibility", checkPositionVisibility},
    {L"tab-size", checkTabSize},
    {L"text-align", checkTextAlign},
    {L"text-align-last", checkTextAlignLast},
    {L"text-autospace", checkTextAutospace},
    {L"text-box", checkTextBox},
    {L"text-box-edge", checkTextBoxEdge},
    {L"text-box-trim", checkTextBoxTrim},
    {L"text-combine-upright", checkTextCombineUpright},
    {L"text-decoration", checkTextDecoration},
    {L"text-decoration-color", checkTextDecorationColor},
    {L"text-decoration-inset", checkTextDecorationInset},
    {L"text-decoration-line", checkTextDecorationLine},
    {L"text-decoration-skip", checkTextDecorationSkip},
    {L"text-decoration-skip-ink", checkTextDecorationSkipInk},
    {L"text-decoration-style", checkTextDecorationStyle},
    {L"text-decoration-thickness", checkTextDecorationThickness},
    {L"text-emphasis", checkTextEmphasis},
    {L"text-emphasis-color", checkTextEmphasisColor},
    {L"text-emphasis-position", checkTextEmphasisPosition},
    {L"text-emphasis-style", checkTextEmphasisStyle},
    {L"text-indent", checkTextIndent},
    {L"text-justify", checkTextJustify},
    {L"text-orientation", checkTextOrientation},
    {L"text-overflow", checkTextOverflow},
    {L"text-rendering", checkTextRendering},
    {L"text-security", checkTextSecurity},
    {L"text-shadow", checkTextShadow},
    {L"text-size-adjust", checkTextSizeAdjust},
    {L"text-spacing-trim", checkTextSpacingTrim},
    {L"text-stroke", checkTextStroke},
    {L"text-transform", checkTextTransform},
    {L"text-underline-offset", checkTextUnderlineOffset},
    {L"text-underline-position", checkTextUnderlinePosition},
    {L"text-wrap", checkTextWrap},
    {L"text-wrap-mode", checkTextWrapMode},
    {L"text-wrap-style", checkTextWrapStyle},
    {L"timeline-scope", checkTimelineScope},
    {L"touch-action", checkTouchAction},
    {L"touch-callout", checkTouchCallout},
    {L"touch-select", checkTouchSelect},
    {L"transform", checkTransform},
    {L"transform-origin", checkTransformOrigin},
    {L"transform-style", checkTransformStyle},
    {L"transition", checkTransition},
    {L"transition-behavior", checkTransitionBehavior},
    {L"transition-delay", checkTransitionDelay},
    {L"transition-duration", checkTransitionDuration},
    {L"transition-property", checkTransitionProperty},
    {L"transition-timing-function", checkTransitionTimingFunction},
    {L"translate", checkTranslate},
    {L"unicode-bidi", checkUnicodeBidi},
    {L"user-drag", checkUserDrag},
    {L"user-modify", checkUserModify},
    {L"user-select", checkUserSelect},
    {L"vector-effect", checkVectorEffect},
    {L"voice-balance", checkVoiceBalance},
    {L"voice-duration", checkVoiceDuration},
    {L"voice-family", checkVoiceFamily},
    {L"voice-pitch", checkVoicePitch},
    {L"voice-rate", checkVoiceRate},
    {L"voice-stress", checkVoiceStress},
    {L"voice-volume", checkVoiceVolume},
    {L"white-space", checkWhiteSpace},
    {L"white-space-collapse", checkWhiteSpaceCollapse},
    {L"word-break", checkWordBreak},
    {L"word-spacing", checkWordSpacing},
    {L"wrap-flow", checkWrapFlow},
    {L"wrap-margin", checkWrapMargin},
    {L"wrap-through", checkWrapThrough},
    {L"writing-mode", checkWritingMode},
    {L"x", checkX},
    {L"zoom", checkZoom},
};

}  // namespace

std::span<const StylePropertyGrammarEntry> stylePropertyGrammars()
{
    return kGrammars;
}

StylePropertyGrammar findStylePropertyGrammar(std::wstring_view name)
{
    const std::span<const StylePropertyGrammarEntry> all = stylePropertyGrammars();
    const auto at =
        std::lower_bound(all.begin(), all.end(), name, [](const StylePropertyGrammarEntry &e, std::wstring_view n) {
            return std::wstring_view(e.name) < n;
        });
    return at != all.end() && std::wstring_view(at->name) == name ? at->grammar : nullptr;
}

StylePropertyGrammar findStylePropertyGrammar(uint32_t propertyId)
{
    // Indexed once: the dispatch asks per declaration.
    static const std::vector<StylePropertyGrammar> byId = [] {
        std::vector<StylePropertyGrammar> table(kLastStylePropertyId + 1, nullptr);
        const auto names = stylePropertyNamesById();
        for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
            if (const wchar_t *name = id < names.size() ? names[id] : nullptr)
                table[id] = findStylePropertyGrammar(std::wstring_view(name));
        return table;
    }();
    return propertyId < byId.size() ? byId[propertyId] : nullptr;
}
