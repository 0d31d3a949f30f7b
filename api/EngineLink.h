#pragma once
// What the message store and its records ask of the run's engine: the message events of the
// rule language, option values, run state, the job's document and the engine's own reactions
// to stored messages. Every question passes through askEngine, which the engine fills by
// installing one hook. Without a hook each question gets the answer of an engine that has no
// rule programs and no job, running with the default options.
#include <cstdint>

class CfgStore;
class InterpreterW;
class MessageClass;
class StrStore;
class SymbolValueStore;
class ValidatorConfigClass;
class ValEngine;
class ZrNodeClass;
class RunContext;
struct ZEQBatchRecord;

enum class EngineQuestion : int32_t {
    // Events (the store sets and reads back the event variables itself).
    eventVariables,        // variables: the interpreter's variable table, null for none
    findAddingFunction,    // answer: index of the user function "onMessageAdding", -1 none
    hasMessageIdPrograms,  // answer: 1 when the configuration has "onMessageID_" functions
    findMessageIdProgram,  // number: message id; answer: its program, -1 none
    runMessageIdProgram,   // number: as found; runs it with the event variables
    runAddingFunction,     // number: as found; runs it with the event variables
    // Options and state.
    optionValue,  // number: value identifier; answer: its value in the run
    runFlags,     // answer: the engine's run-state word
    // Reactions to a stored message.
    cssErrorCounted,         // message: a counted CSS error
    hasMessageAddedProgram,  // answer: 1 when "onMessageAdded" is to be raised
    messageAdded,            // message: inserted or merged
    // Texts.
    categoryName,   // number: category; text: its display name
    jobHandle,      // answer: the run's job handle, -1 none
    jobFileName,    // text: the job's source file name
    jobSourceLine,  // number: 0-based line; text: the line; answer 0 when missing
};

struct EngineRequest {
    ValEngine *engine = nullptr;
    EngineQuestion question = EngineQuestion::runFlags;
    int64_t number = -1;
    MessageClass *message = nullptr;
    StrStore *text = nullptr;
    SymbolValueStore *variables = nullptr;
};

// The store's options in a configuration record, by value identifier: the output and validator
// flag words 1001 and 1021 and the limits 4001 and 4002; any other identifier answers 0.
int64_t storeOptionValue(const ValidatorConfigClass &options, int64_t id);

using EngineHook = int64_t (*)(EngineRequest &request);

int64_t askEngine(EngineRequest &request);
// Returns the previous hook; null restores the answers of an engine without programs.
EngineHook setEngineHook(EngineHook hook);

// Shorthands.
int64_t askEngine(ValEngine *engine, EngineQuestion question, int64_t number = -1, MessageClass *message = nullptr,
                  StrStore *text = nullptr);

// What the run and the handles do with an engine. The engine sits above this layer, so it
// fills this table (ValEngine::installEngineLink) before the first run; the interface holds
// engines only as pointers it passes back through these calls.
struct EngineCalls {
    // A new engine for the run's context; null when no engine library is installed.
    ValEngine *(*create)(const RunContext &context) = nullptr;
    void (*destroy)(ValEngine *engine) = nullptr;
    int (*initialize)(ValEngine *engine, int flags) = nullptr;
    int (*validate)(ValEngine *engine) = nullptr;
    void (*afterRun)(ValEngine *engine) = nullptr;
    // The engine's error status as text; false when it holds none.
    bool (*errorText)(const ValEngine *engine, StrStore &text) = nullptr;
    // The job and result the engine runs for; the handles clear them when they go.
    RunContext *(*context)(ValEngine *engine) = nullptr;
    int64_t (*runConfigHandle)(const ValEngine *engine) = nullptr;
    CfgStore *(*cfgStore)(const ValEngine *engine) = nullptr;
    InterpreterW *(*interpreter)(const ValEngine *engine) = nullptr;
    ZrNodeClass *(*msgIdCfgSet)(const ValEngine *engine) = nullptr;
    void (*writeReport)(ValEngine *engine) = nullptr;
    void (*writeStructureText)(ValEngine *engine) = nullptr;
    // The value the run's rule programs left for the client under the key.
    void (*batchValue)(ValEngine *engine, ZEQBatchRecord &record, const wchar_t *key) = nullptr;
};

void setEngineCalls(const EngineCalls &calls);
// Each call answers as an engine that does nothing until the table is filled: create gives
// null, the queries give null or -1.
const EngineCalls &engineCalls();
