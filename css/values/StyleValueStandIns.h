#pragma once
// Stand-ins of the value checks that are no StyleObject members (those are declared with it); all
// are defined in StyleValueStandIns.cpp, the one list of stand-ins.

#include <string>
#include <string_view>

class StyleObject;
struct StyleValueToken;

namespace StyleStandIn {
// The text-size accessibility note of a calc() value: nothing to say.
void checkCalcFontSizeNote(StyleObject &object);
// The property database's syntax sentence of a function (the name as written): none yet.
std::wstring functionSyntaxSentence(std::wstring_view name);
// The experimental-function note of the gradient grammars (stronger: the warning wording): none.
void noteExperimentalFunction(StyleObject &arguments, bool stronger);
// The colour reader of the colour functions, on the function's arguments object: reports nothing.
void readColorFunction(StyleObject &arguments);
// The url() reader, on the function's arguments object: records nothing.
void readUrlFunction(StyleObject &arguments);
}  // namespace StyleStandIn
