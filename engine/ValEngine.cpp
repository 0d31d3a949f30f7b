#include "engine/ValEngine.h"

#include "engine/TagClass.h"
#include "rules/InterpreterW.h"

ValEngine::TooManyTagDis_Exception::~TooManyTagDis_Exception() = default;

ValEngine::ValEngine()
    : interpreter(std::make_unique<InterpreterW>()), currentTag(std::make_unique<TagClass>())
{
}

ValEngine::~ValEngine()
{
    conditionalCommentLoc.reset();
    if (interpreter) interpreter->destroy();
    interpreter.reset();
    stringList.reset();
    numberListList.reset();
    currentTag.reset();
    for (auto &location : tokenLocations) location.reset();
}
