#pragma once
// Stand-ins of the value checks that are no StyleObject members (those are declared with it); all
// are defined in StyleValueStandIns.cpp, the one list of stand-ins.

#include <string>
#include <string_view>
#include <cstdint>

class StyleObject;
struct StyleValueToken;


