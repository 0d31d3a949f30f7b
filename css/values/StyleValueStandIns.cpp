// Helpers of the value grammars that later work builds, standing in until then. Each accepts
// what it is given, so that no value is wrongly refused; each is removed by the work that builds
// it.
#include "css/values/StyleObject.h"

// The value-type checker: takes one token, whatever it is.
bool StyleObject::matchValueType(const wchar_t *const *, uint32_t, uint32_t)
{
    if (nextToken() == nullptr)
        return false;
    return accept();
}
