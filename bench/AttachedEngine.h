#pragma once
// An engine between runs, wired to a result with its message store and a job, for benchmarks
// that call engine operations directly instead of running a whole job.
#include <memory>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "cli/EngineLayers.h"
#include "engine/EngineMessages.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

// The layers go in and the engine's process state is made before the engine, so that the
// engine makes its CSS checker as in a run.
struct EngineLayersFirst {
    EngineLayersFirst()
    {
        installEngineLayers();
        ZEQInitializeEngine();
    }
};

struct AttachedEngine {
    EngineLayersFirst layers;
    ValEngine engine;
    ResultClass result;
    JobClass job;
    int64_t configHandle = -1;

    AttachedEngine()
    {
        configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        result.messages = std::make_unique<MsgStore>(&engine);
        result.structure = std::make_unique<StructureStore>(&engine, &result.error);
        result.structure->reset(&result.error);
        engine.run().context.result = &result;
        engine.run().context.job = &job;
        engine.run().configHandle = configHandle;
        engine.run().config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
        attachEngine(*engine.getInterpreter(), &engine);
    }
    ~AttachedEngine()
    {
        attachEngine(*engine.getInterpreter(), nullptr);
        engine.run().configHandle = -1;
        engine.run().config = nullptr;
        engine.run().context = RunContext();
        ZEQFreeHandle(configHandle, 0);
    }
    AttachedEngine(const AttachedEngine &) = delete;
    AttachedEngine &operator=(const AttachedEngine &) = delete;
};
