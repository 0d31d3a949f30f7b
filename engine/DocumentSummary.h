#pragma once
// The end-of-document summary of a run (engine/ValEngineSummary.cpp).
#include "engine/ValEngine.h"

// Once per run, at the end of every checker. Options: 0x1 the limit errors carry no
// location, 0x2 run the configuration's end program, 0x4 no "Congratulations" comment,
// 0x8 run the numbered check program 64 last.
void endOfDocumentSummary(ValEngine &engine, uint32_t options);
// The rule language's numbered engine values the summary reads (62: accessibility with
// WCAG 2 levels A and AA on).
int64_t ruleValueInt(const ValEngine &engine, int32_t number);
