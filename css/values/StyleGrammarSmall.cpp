// Grammars of one keyword table or one value type, and the grammar that takes nothing.
#include "css/values/StyleGrammarSmall.h"

#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleValueTypes.h"

namespace {}  // namespace

bool checkAccelerator(StyleObject &object)
{
    return matchBooleanKeyword(object);
}

bool checkNothing(StyleObject &)
{
    return false;
}
