#pragma once
// What the tag and attribute rules keep during a run: the engine holds it as one member, and
// the rules' helpers stay inside their own files.
#include "engine/tags/ElementDefinitionCache.h"

struct TagRuleState {
    ElementDefinitionCache elementDefinitions;
};
