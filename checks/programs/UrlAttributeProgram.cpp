// Program 53: URL-valued attributes. Compiled rather than written in each attribute's program so
// that one definition serves every URL attribute, and so that a user's functions file that fails
// to load cannot take the check away.
#include "checks/programs/UrlAttributeProgram.h"

#include "core/AsciiCase.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "engine/CheckReport.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"

namespace checks {

namespace {

// The check accepts either of the two attribute events and does nothing for a program run on
// another one.
constexpr uint32_t kAttributePrograms = InterpreterW::programAttribute | InterpreterW::programAttributeValue;

// Trim white space at the ends (bit 1); relative URLs parsed against a stand-in base (bit 0x20).
constexpr int32_t kOneUrlMode = 0x21;
constexpr int32_t kListedUrlMode = 0x21;
// Leaves out the trim bit of the modes above: the tokens it is used for were already split at
// white space.
constexpr int32_t kAbsoluteUrlMode = 0x20;

// What the messages for one attribute have in common. It holds references only, so it must not
// outlive the locals of runProgram53 it is built from. In a list, every bad token is reported at
// the same place, that of the whole value.
struct Report {
    InterpreterW &interpreter;
    const StrStore &value;
    const StrStoreBase &attributeName;
    const StrStoreBase &tagName;
    const LocStore &place;

    void add(CheckMessage message, const StrStore &reason) const
    {
        // The phrase naming attribute and tag is composed first and passed on as the second text.
        // It is held in a local because the report takes a pointer to it.
        const StrStore where =
            composeCheckMessage(CheckMessage::urlAttributePlace,
                                {.text1 = attributeName.getString(), .text2 = tagName.getString()}, {}, false);
        report(interpreter, message, &place,
               {.text1 = value.getString(), .text2 = where.getString(), .text3 = reason.getString()});
    }
};

// Gives the explanation that goes with check 78, or an empty text if the variable is unset.
// Callers read it straight after a failed check, before another token is checked.
StrStore details(InterpreterW &interpreter)
{
    StrStore out;
    SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex78details");
    if (found != nullptr && found->value.isDefined())
        out.append(found->value.getString());
    return out;
}

// Each white-space separated token of the value; absolute: each must also have a scheme.
void checkUrlList(const Report &report, bool absolute)
{
    InterpreterW &interpreter = report.interpreter;
    VarStore tokens;
    interpreter.dissect(tokens, 2, 0, report.value, nullptr, 0);
    const VarArray *array = tokens.getArray();
    // A value that yields no array has no tokens to judge, so nothing is reported.
    if (array == nullptr)
        return;
    for (uint64_t i = 0; i < array->getCount(); ++i) {
        VarStore *element = array->get(i);
        if (element == nullptr)
            continue;
        const StrStore url(element->getString());
        // The scheme is checked first, and a token that fails gets that message alone. For
        // itemtype="thing" the result is "not absolute", and the URL syntax check is not run on
        // it.
        if (absolute && checkStringExRP(interpreter, 0, 53, &url) == 0) {
            report.add(CheckMessage::urlNotAbsolute,
                       composeCheckMessage(CheckMessage::urlReasonNotAbsolute, {.text1 = url.getString()}, {}, false));
        } else if (checkStringExRP(interpreter, absolute ? kAbsoluteUrlMode : kListedUrlMode, 78, &url) == 0) {
            const StrStore found = details(interpreter);
            report.add(CheckMessage::badUrlAttribute,
                       composeCheckMessage(CheckMessage::urlReasonBadUrl,
                                           {.text1 = url.getString(), .text2 = found.getString()}, {}, false));
        }
    }
}

}  // namespace

// Sends the value one of three ways: "ping" as a list of URLs, "itemtype" as a list of absolute
// ones, and the value of every other attribute as a single URL.
int64_t runProgram53(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || engine->tagCursor().tag == nullptr || !interpreter.isEventMode(kAttributePrograms))
        return 0;
    TagDisAtt *attribute = currentAttribute(*engine);
    TagDis &dis = engine->tagCursor().tag->tagDis;
    // The slot count is tested because entry 0 is read below for the tag's name.
    if (attribute == nullptr || dis.slotCount() == 0)
        return 0;
    LocStore place;
    // An attribute without a value has no value location, so the name is marked instead.
    if (attribute->hasNoValue())
        attribute->fillNameLocation(place);
    else
        attribute->fillValueLocation(place);
    const StrStore &value = attribute->resolvedValue();
    const Report report{interpreter, value, attribute->name(), dis.getAtt(0)->name(), place};
    const wchar_t *name = attribute->name().getString();
    if (equalsAsciiNoCase(name, L"ping")) {
        checkUrlList(report, false);
    } else if (equalsAsciiNoCase(name, L"itemtype")) {
        checkUrlList(report, true);
    } else if (checkStringExRP(interpreter, kOneUrlMode, 78, &value) == 0) {
        report.add(CheckMessage::badUrlAttribute, details(interpreter));
    }
    return 0;
}

}  // namespace checks
