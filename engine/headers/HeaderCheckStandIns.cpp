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

void promoteInStandardsMode(const ValEngine &engine, uint32_t &flags, int32_t &messageId, int32_t &kind)
{
    if ((flags & 0x100) == 0 || !engine.isRunFlag1())
        return;
    kind = InterpreterW::msgError;
    if ((flags & 0x4000000) != 0 && messageId > 0)
        messageId++;
    flags &= ~(0x100u | 0x4000000u);
}

}  // namespace headerstandins
