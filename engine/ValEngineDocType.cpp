// The DOCTYPE flags of the document and what the engine derives from them.
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"

int ValEngine::setDocTypeFlags(uint32_t flags, bool raise)
{
    const uint32_t old = docTypeFlags;
    docTypeFlags = flags;
    if (raise && flags != old) {
        VarStore ignored;
        if (!interpreter->callEvent(ignored, L"onDocTypeFlagsChange", -1, 3))
            reportInterpreterError(L"onDocTypeFlagsChange");
    }
    return 0;
}
