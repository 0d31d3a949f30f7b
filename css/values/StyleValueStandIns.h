#pragma once
// Stand-ins of the value checks that are no StyleObject members (those are declared with it); all
// are defined in StyleValueStandIns.cpp, the one list of stand-ins.

#include <string>
#include <string_view>
#include <cstdint>

class StyleObject;
struct StyleValueToken;

namespace StyleStandIn {
// The function notation of the token, checked by its own argument grammar (the function
// dispatcher): accepted.
bool checkFunction(StyleObject &object, const StyleValueToken &token);
// Every function notation of the value that no grammar checked, checked for its own errors,
// with type hints (the calc() engine): nothing to say.
void checkFunctionTokens(StyleObject &object);
// The grammar of a property by its id, for trying a value on another property (the property
// dispatch): none yet, so no other property is suggested.
bool (*propertyGrammar(uint32_t propertyId))(StyleObject &);
}  // namespace StyleStandIn

