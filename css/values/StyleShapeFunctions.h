#pragma once
// What the shape, gradient, filter and easing function grammars share (StyleShapeFunctions.cpp,
// StyleGradientFunctions.cpp, StyleFilterFunctions.cpp), and the two matchers other grammars
// call. Rows of data/messages/css-shape-gradient-functions.msgsrc.
#include "core/CheckMessage.h"

class StyleObject;
struct StyleValueToken;

// A polygon() vertex: two <length-percentage> of any sign; both or neither.
bool matchPolygonVertex(StyleObject &object);
// A linear() easing notation, checked by the function dispatcher.
bool matchLinearFunction(StyleObject &object);
// A gradient notation (the six standard names, -webkit-linear-gradient() and
// -webkit-radial-gradient()), checked by the function dispatcher.
bool matchGradientFunction(StyleObject &object);
// The dispatcher's note on an experimental function (the conic gradients while the
// compatibility notes are on): once per document and name, never for a prefixed name.
void noteExperimentalFunction(StyleObject &arguments);

// "Expected a valid <...> after 'keyword'" for the part missing after the keyword just read:
// at the token that follows (with the "around" words), else at the keyword. Only while
// reporting; the arguments are then marked as reported, so that the argument runner does not
// judge the rest again.
void reportMissingAfterKeyword(StyleObject &arguments, const StyleValueToken &keyword, CheckMessage message);

enum class StyleAtPosition { absent, matched, missing };
// [ at <position> ]: "at" not next leaves the cursor; "at" without a position is reported with
// the message and the cursor stays after "at".
StyleAtPosition matchAtPosition(StyleObject &arguments, CheckMessage message);

// [ round <'border-radius'> ]? after inset(), rect() and xywh(): the radii are checked by the
// border-radius grammar, whose verdict leaves the shape's alone; a "round" with nothing after it
// is left for the argument runner.
void matchRoundPart(StyleObject &arguments);
