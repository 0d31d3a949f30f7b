#pragma once
// The inset grammars (the eight sides, inset, inset-block/-inline and inset-area), timeline-scope,
// touch-action and its kin, unicode-bidi, the user-* grammars and vector-effect, with the
// one-token items other grammars share: a boolean keyword, a <url> and image-set(). Each
// follows the primitives' contract: on success the tokens stay consumed; on failure the cursor
// is back where it was (the inset-area pair matchers excepted). Messages only while reporting.
#include <cstdint>

class StyleObject;

// ---- Items other grammars share ----
// true | false
bool matchBooleanKeyword(StyleObject &object);
// One url() (or other notation the value-type checker takes as a url), checked by the function
// dispatcher.
bool matchUrl(StyleObject &object);
// The same as matchUrl.
bool matchUrlItem(StyleObject &object);
// An image-set() notation, checked by the function dispatcher.
bool matchImageSet(StyleObject &object);

// ---- Insets ----
// auto | <length-percentage> | anchor() | anchor-size(): each of the eight sides.
bool checkBottom(StyleObject &object);
// 1 to 4 sides.
bool checkInset(StyleObject &object);
// 1 or 2 sides: inset-block and inset-inline.
bool checkInsetBlock(StyleObject &object);
// none | <inset-area>; also the grammar of the inset-area() function.
bool checkInsetArea(StyleObject &object);
// Two keywords of one pair, in either order, else one keyword of one pair; a second token that
// does not pair stays for the caller.
bool matchInsetArea(StyleObject &object);
// The keywords of one pair, at most one from each set; they leave the cursor where they stop
// and answer its index.
uint64_t matchInsetAreaPhysical(StyleObject &object);
uint64_t matchInsetAreaLogical(StyleObject &object);
uint64_t matchInsetAreaSelfLogical(StyleObject &object);
uint64_t matchInsetAreaStartEnd(StyleObject &object);
uint64_t matchInsetAreaSelfStartEnd(StyleObject &object);

// ---- Touch, user interaction, bidi, vector effect ----
// none | all | <dashed-ident>#
bool checkTimelineScope(StyleObject &object);
// auto | manipulation | none | [ pan-x | pan-left | pan-right ] || [ pan-y | pan-up | pan-down ]
// || pinch-zoom, with its notes; the -ms- form is taken unchecked.
bool checkTouchAction(StyleObject &object);
// The notes of checkTouchAction (note bits: 1 the pan-direction keywords, 2 a value older Safari
// does not take), then commit or restore to saved by the match result.
bool finishTouchAction(StyleObject &object, bool matched, uint64_t saved, uint32_t notes);
// With the support notes of the isolating keywords; the -webkit- keywords mark the value
// proprietary.
bool checkUnicodeBidi(StyleObject &object);
// "contain" gets its limited-support note.
bool checkUserSelect(StyleObject &object);
