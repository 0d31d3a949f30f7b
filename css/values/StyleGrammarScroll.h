#pragma once
// The scroll-* and scrollbar-* grammars, the -ms- scrolling properties and the direction of
// scroll-button(). Each follows the primitives' contract: on success the tokens stay consumed; on
// failure the cursor is back where it was. Messages only while reporting.
class StyleObject;

// ---- Items ----
// "auto" | <length-percentage [0,∞]>
bool matchScrollPaddingValue(StyleObject &object);
// none | start | end | center
bool matchSnapAlignKeyword(StyleObject &object);
// <'scroll-timeline-name'> <'scroll-timeline-axis'>?
bool matchScrollTimelineItem(StyleObject &object);
// The argument of scroll-button(): a direction, or "prev" / "next" with their support note.
bool matchScrollButtonDirection(StyleObject &object);

// ---- Property grammars ----
bool checkScrollMargin(StyleObject &object);       // <length>{1,4}
bool checkScrollMarginBlock(StyleObject &object);  // <length>{1,2}; also scroll-margin-inline
bool checkScrollPadding(StyleObject &object);
bool checkScrollPaddingBlock(StyleObject &object);     // also scroll-padding-inline
bool checkScrollPaddingBlockEnd(StyleObject &object);  // and the other single sides
bool checkScrollSnapAlign(StyleObject &object);
bool checkScrollSnapType(StyleObject &object);
bool checkScrollTimeline(StyleObject &object);
// [ block | inline | x | y ]#; also view-timeline-axis.
bool checkScrollTimelineAxis(StyleObject &object);
bool checkScrollTimelineName(StyleObject &object);
// The -ms- only properties: without the prefix the value is taken unchecked.
bool checkScrollChaining(StyleObject &object);
bool checkScrollLimitMax(StyleObject &object);  // scroll-limit-x-max, scroll-limit-y-max
bool checkScrollLimitMin(StyleObject &object);  // scroll-limit-x-min, scroll-limit-y-min
bool checkScrollRails(StyleObject &object);
bool checkScrollTranslation(StyleObject &object);
// auto | <color>{2} (their contrast checked as thumb and track) | dark | light (removed values)
bool checkScrollbarColor(StyleObject &object);
bool checkScrollbarGutter(StyleObject &object);
bool checkScrollbarWidth(StyleObject &object);
