#include "engine/EngineValueContext.h"

#include <string>

#include "engine/CheckReport.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

bool EngineValueContext::referenceLinks() const
{
    return engine.showMoreInfoLinks();
}

int64_t EngineValueContext::bumpCounter(std::wstring_view name)
{
    InterpreterW *interpreter = engine.getInterpreter();
    return interpreter == nullptr ? 1 : interpreter->incrementMsgCount(std::wstring(name).c_str());
}

void EngineValueContext::report(CheckMessage message, const CheckArgs &args, CheckParts parts, size_t, size_t)
{
    if (InterpreterW *interpreter = engine.getInterpreter())
        ::report(*interpreter, message, nullptr, args, parts);
}

void EngineValueContext::noteColorName(std::wstring_view name, int mode)
{
    engine.noteColorName(std::wstring(name).c_str(), nullptr, 0, nullptr, mode);
}
