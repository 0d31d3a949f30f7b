// Program 126: a time element without datetime stands for its own text, so that text must be one
// of the values the datetime attribute takes, and the element holds text alone.
#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "engine/EngineServices.h"
#include "rules/general/StringChecks.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

constexpr int32_t kTimeValueCheck = 62;
constexpr int kTextsWithoutComments = 5;

}  // namespace

namespace checks {

int64_t runProgram126(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !interpreter.isEventMode(InterpreterW::programEndTag))
        return 0;
    const ZrNodeClass *time = currentNodeLastChild(*engine);
    if (time == nullptr || !time->isElement() || time->getTagName() == nullptr ||
        !time->getTagName()->equalsNoCase(L"time", 4) || time->findAttributeNoCaseWcs(L"datetime", 0) != nullptr)
        return 0;
    LocStore place;
    const uint64_t children = time->getChildCount();
    for (uint64_t i = 0; i < children; i++) {
        const ZrNodeClass *child = time->childAt(static_cast<int64_t>(i));
        if (child != nullptr && child->isElement()) {
            child->getTagNameLocation(place);
            report(interpreter, CheckMessage::timeTextWithElements, &place);
            return 0;
        }
    }
    StrStoreEx located;
    int state = 0;
    time->getTextContent(&located, kTextsWithoutComments, &state);
    StrStore value(located.getString());
    value.trimHtmlWhitespace();
    // An empty time is left to the script that fills it.
    if (value.isEmpty() || checkStringExRP(interpreter, 1, kTimeValueCheck, &value) != 0)
        return 0;
    StrStore details;
    SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex62details");
    if (found != nullptr && found->value.isDefined() && found->value.getString().isNotEmpty()) {
        details.append(L" ");
        details.append(found->value.getString());
    }
    located.getLocation(place, int64_t{0}, 4);
    report(interpreter, CheckMessage::timeTextNotValue, &place,
           {.text1 = value.getString(), .text2 = details.getString()});
    return 0;
}

}  // namespace checks
