#pragma once
// What the character-reference and code-point rules keep during a run: the engine holds it as
// one member, and the rules' helpers stay inside their own files.
#include <cstdint>

struct CharacterRuleState {
    // entityflags, read once per run: a reference is checked per '&', too often for an option
    // look-up through the handle table.
    uint32_t entityFlags = 0;
    bool entityFlagsRead = false;
};
