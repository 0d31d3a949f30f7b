#include "api/NestedDocument.h"
#include "engine/ValEngine.h"

#include "api/EngineLink.h"
#include "api/Handles.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/VendorNameTable.h"
#include "engine/chars/CharacterRuleState.h"
#include "engine/html/HtmlRunState.h"
#include "engine/links/LinkState.h"
#include "engine/refs/ReferenceState.h"
#include "engine/tags/TagRuleState.h"
#include "rules/interp/InterpreterW.h"

ValEngine::TooManyTagDis_Exception::~TooManyTagDis_Exception() = default;

// In the order the engine held them as members of its own.
struct ValEngine::AreaStates {
    explicit AreaStates(ValEngine *engine) : vendorNames(engine) {}
    HtmlRunState html;
    TagRuleState tags;
    CharacterRuleState chars;
    LinkState linkState;
    ReferenceState references;
    VendorNameTable vendorNames;
};

ValEngine::ValEngine()
    : areaStates(std::make_unique<AreaStates>(this)), htmlState(areaStates->html), tagState(areaStates->tags),
      characterState(areaStates->chars), linkState(areaStates->linkState), referenceState(areaStates->references),
      vendorNames(areaStates->vendorNames), interpreter(std::make_unique<InterpreterW>())
{
    tagCursorArea.tag = std::make_unique<TagClass>();
    if (const StyleCheckerCalls *css = styleCheckerCalls()) styleChecker = css->create(this);
    // Stores made for this engine ask it their questions.
    setEngineHook(&ValEngine::answerEngineQuestion);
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
    linkCheckTagNames.reset();
    currentTag.reset();
    for (auto &location : tokenLocations) location.reset();
    if (styleChecker != nullptr) styleCheckerCalls()->destroy(styleChecker);
    styleChecker = nullptr;
    jobContext.detach(this);
}

