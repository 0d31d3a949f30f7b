#pragma once
// The small grammars from font-variant-ligatures to math-depth: one keyword table, a few keyword
// sets joined by "||", or one value type. None words a message of its own. The properties one
// engine alone knows are checked only with its "-ms-" prefix; without it the value is marked
// like one with var() and taken unchecked.
class StyleObject;

bool checkFontVariantLigatures(StyleObject &object);
bool checkFontVariantNumeric(StyleObject &object);
bool checkHangingPunctuation(StyleObject &object);
bool checkHighContrastAdjust(StyleObject &object);
bool checkHyphenateLimitChars(StyleObject &object);
bool checkHyphenateLimitLines(StyleObject &object);
bool checkHyphenateLimitZone(StyleObject &object);
bool checkImeMode(StyleObject &object);
bool checkInterpolationMode(StyleObject &object);
// Taken as it stands: the whole value.
bool checkLineFitEdge(StyleObject &object);
bool checkMarginCollapse(StyleObject &object);
bool checkMarqueePlayCount(StyleObject &object);
bool checkMasonryAutoFlow(StyleObject &object);
bool checkMathDepth(StyleObject &object);
