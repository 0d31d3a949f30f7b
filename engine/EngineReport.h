#pragma once
// The report output of a run (engine/ValEngineReport.cpp).
#include "engine/ValEngine.h"

// The outline as text, once per run (the job's structure-text request).
void writeStructureText(ValEngine &engine);
void writeDivider(StrStore &out);
inline bool isCssDocument(const ValEngine &engine)
{
    return engine.run().documentKind == ValEngine::kindStyleSheet;
}
