#include "css/db/StylePropertyNames.h"

// The property database does not exist yet, so no name is known.
bool isStylePropertyNameExact(const wchar_t *)
{
    return false;
}
