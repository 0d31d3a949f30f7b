// The validator built-ins' message road: MessageEx called from a pre-tokenised rule loop into
// the message store of an engine's result (the store reaches its limits early and keeps
// refusing), and once-per-document counters under 100,000 distinct names.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "AttachedEngine.h"
#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureItem.h"
#include "api/StructureStore.h"
#include "cli/EngineLayers.h"
#include "core/StrStoreEx.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

constexpr int kCalls = 100000;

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
        if (run.engine.getInterpreter()->getStatus().isSet())
            state.SkipWithError("the loop failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}
BENCHMARK(BM_MessageExPerCall)->Unit(benchmark::kMillisecond);

void BM_DistinctCounters(benchmark::State &state)
{
    std::vector<std::wstring> names;
    for (int i = 0; i < kCalls; i++)
        names.push_back(L"c" + std::to_wstring(i * 7919) + L"_msgcount");
    for (auto _ : state) {
        InterpreterW interpreter;
        int64_t total = 0;
        for (const std::wstring &name : names)
            total += incrementMsgCount(interpreter, name.c_str());
        for (const std::wstring &name : names)
            total += incrementMsgCount(interpreter, name.c_str());
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls * 2);
}
BENCHMARK(BM_DistinctCounters)->Unit(benchmark::kMillisecond);

// A tag with ten attributes inside 50 nested elements, as the tag queries see it.
void prepareTag(AttachedEngine &run)
{
    TagDis &dis = run.engine.tagCursor().tag->tagDis;
    dis.setEngine(&run.engine);
    dis.getOrCreateAtt(0)->setName(StrStoreEx(L"img"));
    for (uint64_t i = 1; i <= 10; i++) {
        TagDisAtt *att = dis.getOrCreateAtt(i);
        att->setName(StrStoreEx(StrStore((L"data-a" + std::to_wstring(i)).c_str())));
        att->setValue(StrStoreEx(L"  some   value &amp; more "));
        att->setHasValue();
    }
    dis.count = 11;
    for (int i = 0; i < 50; i++) {
        StrStoreEx name(i == 0 ? L"p" : L"div");
        StructureItem item;
        item.text = &name;
        run.result.structure->addItem(&item);
    }
}

// Each query 100,000 times from a pre-tokenised loop, less the loop alone.
void queryLoop(benchmark::State &state, const wchar_t *call)
{
    AttachedEngine run;
    prepareTag(run);
    std::wstring source = L"for ($i = 0; $i < 100000; $i++) { $r = ";
    source += call;
    source += L"; }";
    ZrProgramStore program(nullptr, 1);
    program.tokenize(StrStoreEx(StrStore(source.c_str())), 0);
    for (auto _ : state) {
        run.engine.getInterpreter()->executeProgram(&program, InterpreterW::programStartTag);
        if (run.engine.getInterpreter()->getStatus().isSet())
            state.SkipWithError("the loop failed");
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kCalls);
}

void BM_QueryLoopAlone(benchmark::State &state)
{
    queryLoop(state, L"1");
}
void BM_GetAttValueEx(benchmark::State &state)
{
    queryLoop(state, L"getAttValueEx('data-a9', 35)");
}
void BM_HasAtt(benchmark::State &state)
{
    queryLoop(state, L"hasAtt('id', 'data-a10')");
}
void BM_IsDescendantOf(benchmark::State &state)
{
    queryLoop(state, L"isDescendantOf('p')");
}
void BM_RunProgramDispatch(benchmark::State &state)
{
    queryLoop(state, L"runProgram(1)");
}
BENCHMARK(BM_QueryLoopAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetAttValueEx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HasAtt)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsDescendantOf)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunProgramDispatch)->Unit(benchmark::kMillisecond);

// 5,000 nested elements closed one by one, each end-tag program asking for its text length.
void BM_ElementTextOfNestedEnds(benchmark::State &state)
{
    constexpr int kDepth = 5000;
    AttachedEngine run;
    ZrProgramStore program(nullptr, 1);
    program.tokenize(StrStoreEx(StrStore(L"$n = getValueInt(23);")), 0);
    for (auto _ : state) {
        state.PauseTiming();
        run.result.structure->reset(&run.result.error);
        for (int i = 0; i < kDepth; i++) {
            StrStoreEx name(L"div");
            StructureItem item;
            item.text = &name;
            run.result.structure->addItem(&item);
            StrStoreEx chars(L"text ");
            StructureItem text;
            text.kind = StructureItem::kindCharacterData;
            text.text = &chars;
            run.result.structure->addItem(&text);
        }
        TagDis &dis = run.engine.tagCursor().tag->tagDis;
        dis.getOrCreateAtt(0)->setName(StrStoreEx(L"div"));
        dis.count = 1;
        state.ResumeTiming();
        for (int i = 0; i < kDepth; i++) {
            StrStoreEx name(L"div");
            StructureItem item;
            item.kind = StructureItem::kindEndTag;
            item.text = &name;
            run.result.structure->addItem(&item);
            run.engine.getInterpreter()->executeProgram(&program, InterpreterW::programEndTag);
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kDepth);
}
BENCHMARK(BM_ElementTextOfNestedEnds)->Unit(benchmark::kMillisecond);

}  // namespace
