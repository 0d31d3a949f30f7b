#pragma once
// The payload of a function value: a rule-program store shared by every copy of the value and
// deleted with the last one. A payload made by a type change alone holds no store.
#include <memory>

class ZrProgramStore;

struct VarFunction {
    std::shared_ptr<ZrProgramStore> program;
};
