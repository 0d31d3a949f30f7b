// Stand-in until the structured-data checks (InterpreterW::checkJsonLdData) exist: a JSON-LD
// document is not passed as checked, the run says the checks did not run.
#include "engine/json/JsonLdChecks.h"

#include "core/StrStore.h"
#include "rules/interp/InterpreterW.h"

void checkJsonLdData(InterpreterW &interpreter, VarStore &, uint32_t)
{
    interpreter.addErrorEx(1, -1, 71,
                           StrStore(L"Internal error: the structured-data checks (checkJsonLdData) are not available "
                                    L"yet, so this JSON-LD document was not checked as structured data."),
                           nullptr);
}
