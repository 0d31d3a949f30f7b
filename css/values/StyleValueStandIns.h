#pragma once
// Stand-ins of the value checks that are no StyleObject members (those are declared with it); all
// are defined in StyleValueStandIns.cpp, the one list of stand-ins.

#include <string>
#include <string_view>
#include <cstdint>

class StyleObject;
struct StyleValueToken;

namespace StyleStandIn {
// The grammar of a property by its id, for trying a value on another property (the property
// dispatch): none yet, so no other property is suggested.
bool (*propertyGrammar(uint32_t propertyId))(StyleObject &);
}  // namespace StyleStandIn

