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
// The keyword of the table (ended by an empty text; may be null) the value was probably meant
// to be (the keyword suggestions of the property grammars): none yet.
std::wstring suggestKeyword(const wchar_t *const *keywords, std::wstring_view value);
// The grammar of a property by its id, for trying a value on another property (the property
// dispatch): none yet, so no other property is suggested.
bool (*propertyGrammar(uint32_t propertyId))(StyleObject &);
// The insecure-content note of a URL in a value (the name suggestions' insecure-URL test,
// shared with the HTML side): nothing to say.
void checkInsecureLink(StyleObject &arguments, std::wstring_view url);
// The flexbox support note at a flex keyword (the property advisories): nothing to say.
void addFlexboxSupportNote(StyleObject &object, const StyleValueToken &token);
}  // namespace StyleStandIn

