#include "engine/ValEngine.h"

#include "api/Handles.h"
#include "engine/TagClass.h"
#include "rules/InterpreterW.h"

ValEngine::TooManyTagDis_Exception::~TooManyTagDis_Exception() = default;

ValEngine::ValEngine()
    : interpreter(std::make_unique<InterpreterW>()), currentTag(std::make_unique<TagClass>())
{
    installEngineLink();
}

ValEngine::~ValEngine()
{
    if (runConfigHandle >= 0) {
        ZEQFreeHandle(runConfigHandle, 0);
        runConfigHandle = -1;
        runConfig = nullptr;
    }
    msgIdCfgSet = nullptr;
    conditionalCommentLoc.reset();
    if (interpreter) interpreter->destroy();
    interpreter.reset();
    stringList.reset();
    numberListList.reset();
    currentTag.reset();
    for (auto &location : tokenLocations) location.reset();
    jobContext.detach(this);
}

