#pragma once
// Stand-ins of the value checks that are no StyleObject members (those are declared with it); all
// are defined in StyleValueStandIns.cpp, the one list of stand-ins.

class StyleObject;
struct StyleValueToken;

namespace StyleStandIn {
// The function notation of the token, checked by its own argument grammar (the function
// dispatcher): accepted.
bool checkFunction(StyleObject &object, const StyleValueToken &token);
// The text-size accessibility note of a calc() value: nothing to say.
void checkCalcFontSizeNote(StyleObject &object);
}  // namespace StyleStandIn
