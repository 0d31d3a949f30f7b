#pragma once
// A stand-in engine for the message tests: answers the engine link's questions from its own
// fields and records what it was asked. Only one is installed at a time.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "api/EngineLink.h"
#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "core/StrStore.h"
#include "rules/lang/SymbolValueStore.h"

class FakeEngine {
public:
    FakeEngine()
    {
        previous = setEngineHook(&FakeEngine::answer);
        current = this;
    }
    ~FakeEngine()
    {
        setEngineHook(previous);
        current = nullptr;
    }
    FakeEngine(const FakeEngine &) = delete;
    FakeEngine &operator=(const FakeEngine &) = delete;

    ValEngine *engine() { return reinterpret_cast<ValEngine *>(this); }

    std::map<int64_t, int64_t> options{
        {kFlagOutput, 0x3DE0076B}, {kFlagValidator2, 0x3F8D8000}, {kIntMaximumErrors, 10}, {kIntMaximumWarnings, 10}};
    int64_t runFlags = 0;
    int64_t addingFunction = -1;            // index of "onMessageAdding"
    std::map<int64_t, int64_t> idPrograms;  // message id -> program
    // Stands for the event programs: (adding?, index, variables).
    std::function<void(bool, int64_t, SymbolValueStore &)> program;
    bool messageAddedProgram = false;
    std::vector<std::wstring> added;      // texts announced as added
    std::vector<std::wstring> cssErrors;  // texts of counted CSS errors
    std::function<void(MessageClass *)> onCssError;
    std::map<int64_t, std::wstring> categoryNames;
    int64_t jobHandle = -1;
    std::wstring fileName;
    std::vector<std::wstring> lines;  // the job's document
    int findAddingCalls = 0;
    SymbolValueStore variables;

private:
    static int64_t answer(EngineRequest &request);
    static inline FakeEngine *current = nullptr;
    EngineHook previous = nullptr;
};
