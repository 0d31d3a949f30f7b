// Stand-ins of the header checker (see HeaderCheckStandIns.h).
#include "engine/headers/HeaderCheckStandIns.h"

#include "core/Exception.h"
#include "core/StrStore.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

namespace headerstandins {

// Once they land: return interpreter.checkStringExRP(mode, number, &text);
int64_t checkStringExRP(InterpreterW &, int, int number, const StrStore &)
{
    StrStore text(L"numbered string check ");
    text.append(StrStore(static_cast<int64_t>(number)));
    text.append(number == 47 ? L" is not available yet (issue 38)" : L" is not available yet (issue 39)");
    throw Exception(text.getString());
}

}  // namespace headerstandins
