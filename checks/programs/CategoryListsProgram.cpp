// Program 28: prepares the Common Look and Feel message filter and the two lists of
// configuration categories by which the unknown-attribute report leaves out attribute
// definitions of unrelated categories.
#include <iterator>

#include "api/MsgStore.h"
#include "checks/programs/CheckPrograms.h"
#include "core/TextRows.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace {

// Element categories, then the attribute categories not offered for them.
const int32_t kElementCategories[] = {2, 4, 7, 9, 10, 17, 31, 8};
const int32_t kAttributeCategories[] = {6, 18, 39, 40, 41, 3, 16, 38, 44, 45, 25, 13, 28, 36, 46};

}  // namespace

namespace checks {

int64_t runProgram28(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    if (isClfChecking(*engine) && engine->isOptionSet(ValidatorFlag2::clfOnly)) {
        if (MsgStore *store = messageStore(*engine)) {
            // Each new entry goes to the front.
            store->categoryList2.addString(textRow(TextRow::categoryListCommonLookAndFeel));
            store->categoryList2.addString(textRow(TextRow::categoryListWcag1));
            store->categoryList2.addString(L"WCAG 1.0");
        }
    }
    // Every run fills both lists: one block each instead of one per growth.
    IntStore &elements = engine->rules().numberLists[0];
    IntStore &attributes = engine->rules().numberLists[1];
    elements.reserve(elements.size() + std::size(kElementCategories));
    attributes.reserve(attributes.size() + std::size(kAttributeCategories));
    for (int32_t id : kElementCategories)
        elements.add(id);
    for (int32_t id : kAttributeCategories)
        attributes.add(id);
    return 0;
}

}  // namespace checks
