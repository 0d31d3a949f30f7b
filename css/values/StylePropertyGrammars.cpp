/*
 * Maps grammar names to the callbacks that check a declaration's value, from one sorted table that
 * is constant after start-up. A look-up by name is a binary search over views of the table's
 * names; a look-up by property id reads an array that was filled once through the look-up by name.
 * Both indexes are derived from the table on their first use, so a new row needs no second
 * registration, just its sorted place. A null result means that no row exists, and the caller has
 * to test for it before calling.
 */
#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarAnchors.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarAppearance.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarBlending.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleGrammarColumns.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleGrammarCorners.h"
#include "css/values/StyleGrammarDisplay.h"
#include "css/values/StyleGrammarFlex.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarGrid.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleGrammarJustify.h"
#include "css/values/StyleGrammarListsImages.h"
#include "css/values/StyleGrammarMargins.h"
#include "css/values/StyleGrammarMasks.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarOutline.h"
#include "css/values/StyleGrammarPadding.h"
#include "css/values/StyleGrammarPosition.h"
#include "css/values/StyleGrammarRuby.h"
#include "css/values/StyleGrammarScroll.h"
#include "css/values/StyleGrammarShapes.h"
#include "css/values/StyleGrammarSizing.h"
#include "css/values/StyleGrammarSmall.h"
#include "css/values/StyleGrammarSmallKeywords.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarTransforms.h"
#include "css/values/StyleGrammarTransitions.h"
#include "css/values/StyleGrammarViewTimeline.h"
#include "css/values/StyleGrammarWriting.h"

namespace {

// Sorted by name (a test checks); one row per grammar callback.
const std::vector<StylePropertyGrammarEntry> kGrammars = {
    // The pseudo-properties through which attribute values are checked as CSS.
    {L"-qor-length-percentage", checkQorLengthPercentage},
    {L"-qor-svg-number-list", checkQorSvgNumberList},
    {L"-qor-svg-paint", checkQorSvgPaint},
    {L"-qor-svg-x-list", checkQorSvgXList},
    {L"accelerator", checkAccelerator},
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
    {L"appearance", checkAppearance},
    {L"aspect-ratio", checkAspectRatio},
    {L"backdrop-filter", checkBackdropFilter},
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
    {L"bookmark-level", checkBookmarkLevel},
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
    {L"border-image-width", checkBorderImageWidth},
    {L"border-radius", checkBorderRadius},
    {L"border-spacing", checkBorderSpacing},
    {L"border-style", checkBorderStyle},
    {L"border-width", checkBorderWidth},
    {L"bottom", checkBottom},
    {L"box-ordinal-group", checkBoxOrdinalGroup},
    {L"box-reflect", checkBoxReflect},
    {L"box-shadow", checkBoxShadow},
    {L"caption-side", checkCaptionSide},
    {L"caret", checkCaret},
    // "all" takes only the CSS-wide keywords, which the runner accepts before any grammar.
    {L"checkAllProperty", checkNothing},
    {L"checkDisplayProperty", checkDisplay},
    {L"checkFloatProperty", checkFloat},
    {L"checkFontFeatureSettings", checkFontFeatureSettings},
    {L"checkFontVariationSettings", checkFontVariationSettings},
    // height and width (and their logical forms): the size value; the advice follows the grammar
    // (csscheck/StylePropertyAdvisories.cpp), as for the other property functions.
    {L"checkHeightProperty", matchSizeValue},
    // max-height and max-width: the grammar is the family's.
    {L"checkMaxHeightProperty", checkMaxBlockSize},
    {L"checkMaxWidthProperty", checkMaxBlockSize},
    {L"checkWidthProperty", matchSizeValue},
    {L"clear", checkClear},
    {L"clip", checkClip},
    {L"clip-path", checkClipPath},
    {L"color-scheme", checkColorScheme},
    {L"column-count", checkColumnCount},
    {L"column-fill", checkColumnFill},
    {L"column-rule", checkColumnRule},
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
    {L"d", checkD},
    {L"direction", checkDirection},
    {L"dynamic-range-limit", checkDynamicRangeLimit},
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
    {L"font-language-override", checkFontLanguageOverride},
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
    {L"font-variant-ligatures", checkFontVariantLigatures},
    {L"font-variant-numeric", checkFontVariantNumeric},
    {L"font-weight", checkFontWeight},
    {L"gap", checkGap},
    {L"grid", checkGrid},
    {L"grid-area", checkGridArea},
    {L"grid-auto-columns", checkGridAutoColumns},
    {L"grid-auto-flow", checkGridAutoFlow},
    {L"grid-auto-rows", checkGridAutoRows},
    {L"grid-column", checkGridColumn},
    {L"grid-column-align", checkGridColumnAlign},
    {L"grid-column-end", checkGridColumnStart},
    {L"grid-column-span", checkGridColumnSpan},
    {L"grid-column-start", checkGridColumnStart},
    {L"grid-columns", checkGridColumns},
    {L"grid-row", checkGridRow},
    {L"grid-row-align", checkGridColumnAlign},
    {L"grid-row-end", checkGridColumnStart},
    {L"grid-row-span", checkGridColumnSpan},
    {L"grid-row-start", checkGridColumnStart},
    {L"grid-template", checkGridTemplate},
    {L"grid-template-areas", checkGridTemplateAreas},
    {L"grid-template-columns", checkGridTemplateColumns},
    {L"grid-template-rows", checkGridTemplateRows},
    {L"hanging-punctuation", checkHangingPunctuation},
    {L"high-contrast-adjust", checkHighContrastAdjust},
    {L"hyphenate-limit-chars", checkHyphenateLimitChars},
    {L"hyphenate-limit-lines", checkHyphenateLimitLines},
    {L"hyphenate-limit-zone", checkHyphenateLimitZone},
    {L"image-orientation", checkImageOrientation},
    {L"image-rendering", checkImageRendering},
    {L"image-resolution", checkImageResolution},
    {L"ime-mode", checkImeMode},
    {L"initial-letter", checkInitialLetter},
    {L"inset", checkInset},
    {L"inset-area", checkInsetArea},
    {L"inset-block", checkInsetBlock},
    {L"interpolation-mode", checkInterpolationMode},
    {L"justify-content", checkJustifyContent},
    {L"justify-items", checkJustifyItems},
    {L"justify-self", checkJustifySelf},
    {L"letter-spacing", checkLetterSpacing},
    {L"line-clamp", checkLineClamp},
    {L"line-fit-edge", checkLineFitEdge},
    {L"line-height", checkLineHeight},
    // No grammar of their own is written down for these three: the value types they take.
    {L"line-height-step", matchNonNegativeLength},
    {L"list-style", checkListStyle},
    {L"list-style-image", checkListStyleImage},
    {L"list-style-type", checkListStyleType},
    {L"margin", checkMargin},
    {L"margin-after", checkMarginAfter},
    {L"margin-before", checkMarginBefore},
    {L"margin-block", checkMarginBlock},
    {L"margin-bottom", checkMarginBottom},
    {L"margin-collapse", checkMarginCollapse},
    {L"margin-trim", checkMarginTrim},
    {L"marker", checkMarker},
    {L"marquee-play-count", checkMarqueePlayCount},
    {L"mask", checkMask},
    {L"mask-border", checkMaskBorder},
    {L"mask-border-outset", checkMaskBorderOutset},
    {L"mask-border-repeat", checkMaskBorderRepeat},
    {L"mask-border-slice", checkMaskBorderSlice},
    {L"mask-border-width", checkMaskBorderWidth},
    {L"mask-box-image", checkMaskBoxImage},
    {L"mask-clip", checkMaskClip},
    {L"mask-composite", checkMaskComposite},
    {L"mask-image", checkMaskImage},
    {L"mask-mode", checkMaskMode},
    {L"mask-origin", checkMaskOrigin},
    {L"mask-position", checkMaskPosition},
    {L"mask-position-x", checkMaskPositionX},
    {L"mask-position-y", checkMaskPositionY},
    {L"mask-repeat", checkMaskRepeat},
    {L"mask-size", checkMaskSize},
    {L"masonry-auto-flow", checkMasonryAutoFlow},
    {L"math-depth", checkMathDepth},
    {L"max-block-size", checkMaxBlockSize},
    {L"mix-blend-mode", checkMixBlendMode},
    {L"object-position", checkObjectPosition},
    {L"object-view-box", checkObjectViewBox},
    {L"offset", checkOffset},
    {L"offset-anchor", checkOffsetAnchor},
    {L"offset-path", checkOffsetPath},
    {L"offset-position", checkOffsetPosition},
    {L"offset-rotate", checkOffsetRotate},
    {L"opacity", checkOpacity},
    {L"outline", checkOutline},
    {L"outline-color", checkOutlineColor},
    {L"outline-offset", matchLength},
    {L"outline-style", checkOutlineStyle},
    {L"outline-width", checkOutlineWidth},
    {L"overflow", checkOverflow},
    {L"overflow-block", checkOverflowBlock},
    {L"overflow-clip-margin", checkOverflowClipMargin},
    {L"overflow-wrap", checkOverflowWrap},
    {L"overlay", checkOverlay},
    {L"overscroll-behavior", checkOverscrollBehavior},
    {L"overscroll-behavior-block", checkOverscrollBehaviorBlock},
    {L"padding", checkPadding},
    {L"padding-block", checkPaddingBlock},
    {L"page", checkPage},
    {L"paint-order", checkPaintOrder},
    {L"pause", checkPause},
    {L"pause-after", checkPauseAfter},
    {L"perspective-origin", checkPerspectiveOrigin},
    {L"place-content", checkPlaceContent},
    {L"place-items", checkPlaceItems},
    {L"place-self", checkPlaceSelf},
    {L"position", checkPosition},
    {L"position-anchor", checkPositionAnchor},
    {L"position-area", checkPositionArea},
    {L"position-try", checkPositionTry},
    {L"position-try-fallbacks", checkPositionTryFallbacks},
    {L"position-try-options", checkPositionTryOptions},
    {L"position-try-order", checkPositionTryOrder},
    {L"position-visibility", checkPositionVisibility},
    {L"progress-appearance", checkProgressAppearance},
    {L"quotes", checkQuotes},
    {L"reading-order", checkReadingOrder},
    {L"resize", checkResize},
    {L"rest", checkRest},
    {L"rest-after", checkRestAfter},
    {L"rotate", checkRotate},
    {L"ruby-align", checkRubyAlign},
    {L"ruby-position", checkRubyPosition},
    {L"scale", checkScale},
    {L"scroll-chaining", checkScrollChaining},
    {L"scroll-limit-x-max", checkScrollLimitMax},
    {L"scroll-limit-x-min", checkScrollLimitMin},
    {L"scroll-limit-y-max", checkScrollLimitMax},
    {L"scroll-limit-y-min", checkScrollLimitMin},
    {L"scroll-margin", checkScrollMargin},
    {L"scroll-margin-block", checkScrollMarginBlock},
    {L"scroll-padding", checkScrollPadding},
    {L"scroll-padding-block", checkScrollPaddingBlock},
    {L"scroll-padding-block-end", checkScrollPaddingBlockEnd},
    {L"scroll-rails", checkScrollRails},
    {L"scroll-snap-align", checkScrollSnapAlign},
    {L"scroll-snap-type", checkScrollSnapType},
    {L"scroll-timeline", checkScrollTimeline},
    {L"scroll-timeline-axis", checkScrollTimelineAxis},
    {L"scroll-timeline-name", checkScrollTimelineName},
    {L"scroll-translation", checkScrollTranslation},
    {L"scrollbar-color", checkScrollbarColor},
    {L"scrollbar-gutter", checkScrollbarGutter},
    {L"scrollbar-width", checkScrollbarWidth},
    {L"shape-image-threshold", checkShapeImageThreshold},
    {L"shape-inside", checkShapeInside},
    {L"shape-margin", checkShapeMargin},
    {L"shape-outside", checkShapeOutside},
    {L"shape-padding", matchNonNegativeLengthPercentage},
    {L"shape-subtract", checkShapeSubtract},
    {L"stroke", checkStroke},
    {L"stroke-color", checkStrokeColor},
    {L"stroke-dasharray", checkStrokeDasharray},
    {L"text-align", checkTextAlign},
    {L"text-align-last", checkTextAlignLast},
    {L"text-autospace", checkTextAutospace},
    {L"text-box", checkTextBox},
    {L"text-box-edge", checkTextBoxEdge},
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
    {L"text-shadow", checkTextShadow},
    {L"text-spacing-trim", checkTextSpacingTrim},
    {L"text-stroke", checkTextStroke},
    {L"text-transform", checkTextTransform},
    {L"text-underline-offset", checkTextUnderlineOffset},
    {L"text-underline-position", checkTextUnderlinePosition},
    {L"text-wrap", checkTextWrap},
    {L"text-wrap-style", checkTextWrapStyle},
    {L"timeline-scope", checkTimelineScope},
    {L"touch-action", checkTouchAction},
    {L"transform", checkTransform},
    {L"transform-origin", checkTransformOrigin},
    {L"transition", checkTransition},
    {L"transition-behavior", checkTransitionBehavior},
    {L"transition-delay", checkTransitionDelay},
    {L"transition-duration", checkTransitionDuration},
    {L"transition-property", checkTransitionProperty},
    {L"transition-timing-function", checkTransitionTimingFunction},
    {L"translate", checkTranslate},
    {L"unicode-bidi", checkUnicodeBidi},
    {L"user-select", checkUserSelect},
    {L"vertical-align", checkVerticalAlign},
    {L"view-timeline", checkViewTimeline},
    {L"view-timeline-axis", checkScrollTimelineAxis},
    {L"view-timeline-inset", checkViewTimelineInset},
    {L"view-timeline-name", checkViewTimelineName},
    {L"view-transition-class", checkViewTransitionClass},
    {L"view-transition-name", checkViewTransitionName},
    {L"voice-balance", checkVoiceBalance},
    {L"voice-family", checkVoiceFamily},
    {L"voice-pitch", checkVoicePitch},
    {L"voice-volume", checkVoiceVolume},
    {L"white-space", checkWhiteSpace},
    {L"will-change", checkWillChange},
    {L"word-break", checkWordBreak},
    {L"word-spacing", checkWordSpacing},
    {L"wrap-margin", checkWrapMargin},
    {L"writing-mode", checkWritingMode},
    {L"zoom", checkZoom},
};

}  // namespace

// Hands out the table itself in its sorted order, for callers that walk all rows. Several rows may
// hold the same callback, as background-position-x and background-position-y do, so a callback
// does not identify a row; the name does. The table is filled during static initialisation, so
// this and both look-ups belong after that phase, not in the initialiser of another file's static
// object.
std::span<const StylePropertyGrammarEntry> stylePropertyGrammars()
{
    // The span is a pointer and a count over the vector's storage, not a copy. It stays valid
    // because the vector has static lifetime and, being const, never grows or reallocates.
    return kGrammars;
}

// The match is exact and case-sensitive: "Bottom" finds nothing where "bottom" finds checkBottom.
// The name must be the one written in the table, which for some rows is a function name and not a
// property: "checkDisplayProperty" gives checkDisplay, while "display" gives null. An empty name
// is found nowhere and gives null as well.
StylePropertyGrammar findStylePropertyGrammar(std::wstring_view name)
{
    // The names measured once, in table order: a search compares several per look-up.
    static const std::vector<std::wstring_view> names = [] {
        // Runs inside the initialiser of a function-local static, so the language guarantees that
        // it happens once, on the first call, even when several threads arrive together; the
        // others wait until the list is complete. Later calls read it without changing it.
        std::vector<std::wstring_view> out;
        // The final count is known, so the list is allocated once and does not regrow while it is
        // filled.
        out.reserve(kGrammars.size());
        // Position i of the list must belong to row i of the table, since the search turns a
        // position here into a row there. Skipping or reordering entries in this loop would pair
        // names with the wrong callbacks. The views do not own their characters; they point at the
        // names the table refers to, which outlive them.
        for (const StylePropertyGrammarEntry &entry : kGrammars)
            out.emplace_back(entry.name);
        // The finished list becomes the static itself, and being const it keeps its pairing with
        // the table for the rest of the process.
        return out;
    }();
    // The search relies on the table being in the order of wstring_view's own comparison, which
    // goes by character code: '-' comes before letters, capitals before small letters, and a
    // prefix before the longer name. So "column-width" precedes "columns", and "content-zoom-snap"
    // precedes "content-zooming". A row put in the wrong place may not be found although it is in
    // the table. With a few hundred rows, about nine comparisons settle a look-up.
    const auto at = std::lower_bound(names.begin(), names.end(), name);
    // lower_bound gives the first name not less than the one asked for, which need not be equal.
    // "border-top" lands on "border-width" and is turned down by the comparison; "zzz" sorts after
    // the last row, "zoom", and gives the end, which must be tested before it is dereferenced. On
    // a match the distance from the start of the list is the row number in the table.
    return at != names.end() && *at == name ? kGrammars[static_cast<size_t>(at - names.begin())].grammar : nullptr;
}

// Answers with one array read where the look-up by name would search. The first call pays for the
// whole index by looking up the name of each id; afterwards the array is constant. An id without a
// name and an id whose name has no row both give null, so the result does not tell these cases
// apart.
StylePropertyGrammar findStylePropertyGrammar(uint32_t propertyId)
{
    // Indexed once: the dispatch asks per declaration.
    static const std::vector<StylePropertyGrammar> byId = [] {
        // One slot more than the highest id lets the id serve as the index without an offset: a
        // last id of 5 would need six slots, 0 to 5. Filling with null first makes "no grammar"
        // the default, so the loop below has to write just the slots for which it has a name.
        std::vector<StylePropertyGrammar> table(kLastStylePropertyId + 1, nullptr);
        // This list is indexed by the same ids as the table being built. Its length is not assumed
        // to reach the last id; the loop checks each id against it.
        const auto names = stylePropertyNamesById();
        // Starts at 1, so slot 0 keeps its null, and includes the last id, for which the extra
        // slot was made. The length test guards the read of the name: with a list of three names,
        // ids 1 and 2 are read and higher ones stay null. A null name is skipped too, since a view
        // cannot be made from it. Rows whose name belongs to no id do not enter this index and are
        // reached by name alone.
        for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
            if (const wchar_t *name = id < names.size() ? names[id] : nullptr)
                table[id] = findStylePropertyGrammar(std::wstring_view(name));
        // By now the look-up by name has built its own static list, called from within this
        // initialiser. The dependency must stay one-way: if the look-up by name ever asked by id,
        // it would re-enter this static while it is still being initialised, which the language
        // does not allow.
        return table;
    }();
    // The id is unsigned, so one comparison covers every out-of-range value. The id just past the
    // last one equals the size and gives null, and id 0 passes the test but reads the null left in
    // its slot.
    return propertyId < byId.size() ? byId[propertyId] : nullptr;
}
