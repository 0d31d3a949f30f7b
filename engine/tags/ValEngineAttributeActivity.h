#pragma once
// Whether an attribute or value definition is active: asked for each definition a tag's names
// find and for each value definition a value is tried against, so inline in both places.
#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "engine/ValEngine.h"

// The note on a definition whose category is noted when met (mode 0: in use); answers the
// category's kind, 0 after the note.
int checkDefinitionCategory(ValEngine &engine, const TagStore &definition, int mode);

[[gnu::always_inline]] inline bool definitionActive(ValEngine &engine, const TagStore &definition)
{
    if (engine.run().cfg == nullptr)
        return false;
    const int32_t category = definition.getCategory();
    if (engine.run().cfg->isCategoryEnabled(category))
        return true;
    const int32_t kind = engine.run().cfg->getEntryKind(CfgStore::categories, category);
    if (kind == 2)
        checkDefinitionCategory(engine, definition, 0);
    return kind == 1;
}
