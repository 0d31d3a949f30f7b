#include "api/EngineLifecycle.h"

#include <atomic>
#include <clocale>
#include <new>

#include "api/EngineState.h"
#include "api/HandleTable.h"
#include "api/Handles.h"
#include "core/Exception.h"
#include "css/db/StyleStandardTitlePool.h"
#include "text/CharacterValidity.h"
#include "text/StringPoolStore.h"
#include "vocab/VocabularySets.h"

namespace {
std::atomic<int> shutdownCalls{0};
}  // namespace

void setDefaultLocale()
{
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
}

int ZEQInitializeEngine()
{
    if (EngineState::instance() != nullptr)
        return 1;
    setDefaultLocale();
    initCharacterTables();
    try {
        EngineState::setInstance(new EngineState);
    } catch (...) {
        throw Exception(L"2012062100");
    }
    if (HandleTable::instance() == nullptr)
        HandleTable::setInstance(new HandleTable);
    // The word sets outlive a teardown, so a restart finds them built.
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    return 1;
}

int ZEQEnsureEngine()
{
    if (EngineState::instance() == nullptr)
        ZEQInitializeEngine();
    return 0;
}

int ZEQShutdownEngine()
{
    if (EngineState::instance() == nullptr)
        ZEQInitializeEngine();
    int calls = ++shutdownCalls;
    if (calls > 1)
        return calls;
    ZEQFreeHandle(0, 1);
    if (HandleTable *table = HandleTable::instance()) {
        // Locked handles are still here; teardown deletes them regardless.
        table->clear();
        HandleTable::setInstance(nullptr);
        delete table;
    }
    EngineState *state = EngineState::instance();
    EngineState::setInstance(nullptr);
    delete state;
    // The interned URL schemes and standard titles were held for the handles, which are
    // gone now.
    releaseCssSpecNamePool();
    getUrlSchemePool().clear();
    return 0;
}
