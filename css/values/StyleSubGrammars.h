#pragma once
// Small grammars the function, colour, keyframe and animation grammars call: the hue
// interpolation method, element()'s id, calc-size()'s basis keywords, the timeline-range
// keyframe selector and the keyframes name. Each follows the primitives' contract (true with the
// cursor after what it took, false with the cursor back); messages only while reporting.
class StyleObject;

// [ shorter | longer | increasing | decreasing ] hue. While reporting two slips are forgiven
// with an error: the keyword without "hue" (the keyword taken, the next token left) and another
// word before "hue" (both taken). A quiet trial takes neither.
bool matchHueInterpolationMethod(StyleObject &object);
// One unquoted token that starts with "#".
bool matchIdSelectorToken(StyleObject &object);
// element()'s argument: an id.
bool matchElementArgument(StyleObject &object);
// auto | content | fit-content | min-content | max-content | stretch
bool matchCalcSizeBasisKeyword(StyleObject &object);
// <timeline-range-name> <percentage>; a range name without its percentage is taken with an
// error at the name.
bool matchRangeKeyframeSelector(StyleObject &object);
// <string> | <custom-ident>; a string that spells one of the animation keywords is taken with a
// warning.
bool matchKeyframesName(StyleObject &object);
