#pragma once
// The rule language's engine keywords and numbered engine integers (engine/ValEngineKeywords.cpp,
// engine/ValEngineIntegers.cpp).
#include "engine/ValEngine.h"

// The clock of the elapsed time and of the date and time numbers; tests pin it (setRuleClock).
struct RuleTime {
    int year, month, day, hour, minute, second, weekday;
};
struct RuleClock {
    int64_t (*steadyMilliseconds)();
    RuleTime (*localTime)();
};

// Answers the keyword of that token kind into result; false when the kind is no engine
// keyword. Without an engine the keyword gets its no-engine answer (0, -1 or undefined).
// programType is the running program's type word.
bool answerKeyword(ValEngine *engine, int32_t kind, uint32_t programType, VarStore &result);
bool isEngineKeyword(int32_t kind);
// Adds the keywords to the rule language's built-in dispatch; installEngineLayers() calls it.
void registerKeywordFamily();
// getValueInt of that number for the given engine (the engine's own questions, whatever the
// interpreter holds).
int64_t numberedIntOf(InterpreterW &interpreter, ValEngine *engine, int64_t number);
void installNumberedIntegers();
void setRuleClock(const RuleClock *clock);  // null: the system's
