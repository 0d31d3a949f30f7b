#pragma once
// The animation grammars: the shorthand, its longhands and the item matchers they share, and the
// easing item that the animation and transition timing properties share. Each matcher follows
// the primitives' contract: on success the tokens stay consumed; on failure the cursor is back
// where it was. Messages only while reporting.
#include <string_view>

class StyleObject;

// Property grammars.
bool checkAnimation(StyleObject &object);
bool checkAnimationComposition(StyleObject &object);
bool checkAnimationDelay(StyleObject &object);
bool checkAnimationDirection(StyleObject &object);
bool checkAnimationDuration(StyleObject &object);
bool checkAnimationFillMode(StyleObject &object);
bool checkAnimationIterationCount(StyleObject &object);
bool checkAnimationName(StyleObject &object);
bool checkAnimationPlayState(StyleObject &object);
bool checkAnimationRange(StyleObject &object);
bool checkAnimationRangeStart(StyleObject &object);
bool checkAnimationRangeEnd(StyleObject &object);
bool checkAnimationTimeline(StyleObject &object);
bool checkAnimationTimingFunction(StyleObject &object);

// One <single-animation>: up to eight components in any order, each once; the first time is the
// duration, the second the delay, and a keyword goes to the first component that takes it.
bool matchSingleAnimation(StyleObject &object);
// The name component of the shorthand: none, or a <keyframes-name>, warning about a name that
// is one of the shorthand's keywords.
bool matchShorthandKeyframesName(StyleObject &object);
bool matchAnimationDuration(StyleObject &object);     // <time [0,∞]> | auto
bool matchAnimationDirection(StyleObject &object);    // normal | reverse | alternate | alternate-reverse
bool matchAnimationFillMode(StyleObject &object);     // none | forwards | backwards | both
bool matchIterationCount(StyleObject &object);        // infinite | <number [0,∞]>
bool matchPlayState(StyleObject &object);             // running | paused
bool matchAnimationComposition(StyleObject &object);  // replace | add | accumulate
bool matchAnimationNameItem(StyleObject &object);     // none | <keyframes-name>
// normal | <length-percentage> | <timeline-range-name> <length-percentage>?
bool matchAnimationRangeValue(StyleObject &object);
// One item of animation-range: a start and, when one follows, an end.
bool matchAnimationRangeItem(StyleObject &object);
// none | auto | scroll() | view() | <dashed-ident>; the two functions are taken whatever their
// arguments' check reports.
bool matchAnimationTimeline(StyleObject &object);
// The text is one of the animation shorthand's keywords, ignoring ASCII case.
bool isAnimationKeywordText(std::wstring_view text);
// <timeline-range-name>: cover | contain | entry | exit | entry-crossing | exit-crossing; the
// item of animation-range and of the keyframe selectors.
bool matchTimelineRangeName(StyleObject &object);

// <easing-function>: linear | linear() | <ease item> | step-start | step-end | steps().
bool matchEasingFunction(StyleObject &object);
// ease | ease-in | ease-out | ease-in-out | cubic-bezier().
bool matchEaseItem(StyleObject &object);
