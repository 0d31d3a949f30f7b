// The validator built-ins' message road: MessageEx called from a pre-tokenised rule loop into
// the message store of an engine's result (the store reaches its limits early and keeps
// refusing), and once-per-document counters under 100,000 distinct names.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "cli/EngineLayers.h"
#include "core/StrStoreEx.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

constexpr int kCalls = 100000;

// An engine between runs, wired to a result with its message store and a job.
struct AttachedEngine {
    ValEngine engine;
    ResultClass result;
    JobClass job;
    int64_t configHandle = -1;

    AttachedEngine()
    {
        installEngineLayers();
        ZEQInitializeEngine();
        configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        result.messages = std::make_unique<MsgStore>(&engine);
        result.structure = std::make_unique<StructureStore>(&engine, &result.error);
        result.structure->reset(&result.error);
        engine.jobContext.result = &result;
        engine.jobContext.job = &job;
        engine.runConfigHandle = configHandle;
        engine.runConfig = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
        engine.getInterpreter()->attachEngine(&engine);
    }
    ~AttachedEngine()
    {
        engine.getInterpreter()->attachEngine(nullptr);
        engine.runConfigHandle = -1;
        engine.runConfig = nullptr;
        engine.jobContext = RunContext();
        ZEQFreeHandle(configHandle, 0);
    }
};

void BM_MessageExPerCall(benchmark::State &state)
{
    AttachedEngine run;
    ZrProgramStore program(nullptr, 1);
    program.tokenize(StrStoreEx(StrStore(L"for ($i = 0; $i < 100000; $i++) {\n"
                                         L"    MessageEx(5, 2014012800, MSG_MESSAGE, 30, 'A tip for this page.');\n"
                                         L"}\n")),
                     0);
    for (auto _ : state) {
        run.result.messages->reset();
        run.engine.getInterpreter()->executeProgram(&program, InterpreterW::programStartOfValidation);
        if (run.engine.getInterpreter()->getStatus().isSet()) state.SkipWithError("the loop failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}
BENCHMARK(BM_MessageExPerCall)->Unit(benchmark::kMillisecond);

void BM_DistinctCounters(benchmark::State &state)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < kCalls; i++) names.push_back(L"c" + std::to_wstring(i * 7919) + L"_msgcount");
    for (auto _ : state) {
        InterpreterW interpreter;
        int64_t total = 0;
        for (const std::wstring &name : names) total += interpreter.incrementMsgCount(name.c_str());
        for (const std::wstring &name : names) total += interpreter.incrementMsgCount(name.c_str());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls * 2);
}
BENCHMARK(BM_DistinctCounters)->Unit(benchmark::kMillisecond);

}  // namespace
