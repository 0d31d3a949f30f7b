#pragma once
// The view-timeline, view-transition and will-change grammars, and the one value of width, height
// and their logical forms. Each follows the primitives' contract: on success the tokens stay
// consumed; on failure the cursor is back where it was. Messages only while reporting.
class StyleObject;

// ---- Items ----
// <'view-timeline-name'> [ <'view-timeline-axis'> || <'view-timeline-inset'> ]?
bool matchViewTimelineItem(StyleObject &object);
// [ auto | <length-percentage> ]{1,2}
bool matchViewTimelineInsetItem(StyleObject &object);
// auto | <length-percentage>
bool matchAutoOrLengthPercentage(StyleObject &object);
// none | <dashed-ident> | ident()
bool matchTimelineNameItem(StyleObject &object);
// scroll-position | contents | <custom-ident>
bool matchWillChangeItem(StyleObject &object);
// auto | <intrinsic size keyword> | <percentage [0,∞]> | <length [0,∞]> | fit-content() |
// anchor-size() (width, height, block-size and inline-size only), with the notes on the old
// keywords.
bool matchSizeValue(StyleObject &object);

// ---- Property grammars ----
bool checkViewTimeline(StyleObject &object);
// [ [ auto | <length-percentage> ]{1,2} ]#; also the arguments of view().
bool checkViewTimelineInset(StyleObject &object);
// [ none | <dashed-ident> | ident() ]#; also scroll-timeline-name.
bool checkViewTimelineName(StyleObject &object);
bool checkViewTransitionClass(StyleObject &object);
bool checkViewTransitionName(StyleObject &object);
bool checkWillChange(StyleObject &object);
