/*
 * Answers the CSS recognisers' requests through the engine: the link option comes straight from
 * it, while counting and reporting need its interpreter.
 */
#include "engine/EngineValueContext.h"

#include <string>

#include "engine/CheckReport.h"
#include "engine/MessageNotes.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

bool EngineValueContext::referenceLinks() const
{
    return showMoreInfoLinks(engine);
}

int64_t EngineValueContext::bumpCounter(std::wstring_view name)
{
    InterpreterW *interpreter = engine.getInterpreter();
    // Without an interpreter nothing is counted and the answer is 1; the view is copied because
    // the counter takes a NUL-terminated name.
    return interpreter == nullptr ? 1 : incrementMsgCount(*interpreter, std::wstring(name).c_str());
}

void EngineValueContext::report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t, size_t)
{
    // Without an interpreter the message is dropped.
    if (InterpreterW *interpreter = engine.getInterpreter())
        ::report(*interpreter, message, nullptr, args, parts);
}

void EngineValueContext::noteColorName(std::wstring_view name, int mode)
{
    ::noteColorName(engine, std::wstring(name).c_str(), nullptr, 0, nullptr, mode);
}
