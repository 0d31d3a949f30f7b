/*
 * Sets up and tears down the state of one run. Construction makes the area states as one block
 * that the reference members point into, takes a tag record, and creates a style checker if a
 * style link is installed. Destruction hands tag records over through keepTagRecord and returns
 * the style checker through the link that made it, since neither is simply deleted here.
 */
#include "engine/ValEngine.h"
#include "api/NestedDocument.h"
#include "engine/EngineRun.h"

#include "api/EngineLink.h"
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

// The class declares areaStates ahead of the references, and members are initialized in
// declaration order. Moving it below them would bind the references through a pointer that is
// still null.
ValEngine::ValEngine()
    : areaStates(std::make_unique<AreaStates>(this)), htmlState(areaStates->html), tagState(areaStates->tags),
      characterState(areaStates->chars), linkState(areaStates->linkState), referenceState(areaStates->references),
      vendorNames(areaStates->vendorNames), interpreter(std::make_unique<InterpreterW>())
{
    tagCursorArea.tag = takeTagRecord();
    if (const StyleCheckerCalls *css = styleCheckerCalls())
        run().styleChecker = css->create(this);
    // Stores made for this engine ask it their questions.
    setEngineHook(&answerEngineQuestion);
}

ValEngine::~ValEngine()
{
    releaseRunConfiguration(*this);
    run().msgIdConfig = nullptr;
    findings().conditionalCommentLoc.reset();
    if (interpreter)
        interpreter->destroy();
    interpreter.reset();
    run().linkCheckTagNames.reset();
    keepTagRecord(std::move(tagCursor().tag));
    for (std::unique_ptr<TagClass> &spare : tagRules().spareTags)
        keepTagRecord(std::move(spare));
    for (auto &location : places().tokenSlots)
        location.reset();
    if (run().styleChecker != nullptr)
        styleCheckerCalls()->destroy(run().styleChecker);
    run().styleChecker = nullptr;
    run().context.detach(this);
}
