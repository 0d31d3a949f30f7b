#pragma once
// The rule language's events of a run: raising user functions, the event stage, message events
// (engine/ValEngineEvents.cpp).
#include "engine/ValEngine.h"

// Raises the named user function; flags as InterpreterW::callUserFunction, and 0x4 runs it
// in the interpreter mode of the current event phase. An error inside becomes message 460.
void raiseEvent(ValEngine &engine, const wchar_t *name, int64_t index, int flags);
void runEventFunction(ValEngine &engine, const StrStore &name, int64_t index, int flags);
// Turns the interpreter's error status into message 460 naming the event or program.
void reportInterpreterError(ValEngine &engine, const wchar_t *name);
// Sets the variables, runs the event and reads them back into the record; true when the
// message is to be issued.
bool runMessageEvent(ValEngine &engine, ValEngine::MessageEvent &message);
// Message 308: the start-of-validation program failed with that text.
void reportStartProgramError(ValEngine &engine, const StrStore &errorText);
// What the message store asks about events, category names and stored messages.
int64_t answerMessageQuestion(ValEngine &engine, EngineRequest &request);
// The message store's call after it inserted a message: publishes it as "oma_message" and
// raises "onMessageAdded".
void onMessageAdded_Aux(ValEngine &engine, MessageClass &message);
// The rule language's variables of this run (counters, event variables, the links table).
SymbolValueStore &ruleVariables(ValEngine &engine);
// Lets tests see every event as it is raised (after the interpreter's call, with the event
// variables still set); null removes it. Returns the previous observer.
ValEngine::EventObserver setEventObserver(ValEngine::EventObserver observer);
// The event stage says what the engine is doing; events raised with flag 0x4 run in the
// program type it chooses (1 start of validation: 8, 2 and 9 tags: 1, 3 end tags: 16,
// 4 attributes: 32, 5 attribute values: 1024, 6 end of document: 2, 7 and 8: 2048).
inline int32_t getEventStage(const ValEngine &engine)
{
    return engine.rules().eventPhase;
}
inline void setEventStage(ValEngine &engine, int32_t stage)
{
    engine.rules().eventPhase = stage;
}
