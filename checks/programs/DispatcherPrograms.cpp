// Programs 21, 24 and 25: the current tag's attributes onto its outline node, the size
// attributes whose values program 24 looks at by element, and the HTML 4.01 attributes of
// script and table that XHTML removed.
#include "checks/programs/AdvicePrograms.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

// Runs three check programs on the tag the engine is at; each answers 0 on every path. Entry 0 of
// the tag's attribute list serves as the element's name, so the attributes proper begin at entry
// 1, and programs 24 and 25 choose their work by that name. Program 21 hands over to
// copyAttributesToOutline, program 24 passes a list of attribute names to checkLengthUnit, and
// program 25 reports at the place of the attribute's name. Program 24 alone keeps state here
// between calls: the node it handled last, in an interpreter variable.
const TagDisAtt *tagNameEntry(const ValEngine &engine)
{
    const TagClass *tag = engine.getCurrentTag();
    return tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
}

void reportRemovedAttribute(InterpreterW &interpreter, const TagDisAtt &attribute, CheckMessage message)
{
    LocStore place;
    attribute.fillNameLocation(place);
    report(interpreter, message, &place);
}

}  // namespace

namespace checks {

int64_t runProgram21(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine != nullptr && engine->getCurrentTag() != nullptr)
        copyAttributesToOutline(*engine);
    return 0;
}

int64_t runProgram24(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    const TagDisAtt *entry = engine != nullptr ? tagNameEntry(*engine) : nullptr;
    if (entry == nullptr)
        return 0;
    // Once per element: the configuration calls it from each size attribute's program, after
    // the values were checked, so that a value the engine refused is not reported again.
    ZrNodeClass *node = currentTagNode(*engine);
    // This is a reference into the variable store, so the node set through it below is what the
    // next call compares with.
    VarStore &last = interpreter.getVariables().findOrAdd(L"runprogram24_lastnodeprocessed")->value;
    // Without a node the call is not taken for a repeat, and the checks run.
    if (node != nullptr && last.getNodePtr() == node)
        return 0;
    last.setNodePtr(node);
    const StrStore &name = entry->name();
    static const wchar_t *const kImage[] = {L"width", L"height", L"vspace", L"hspace", nullptr};
    static const wchar_t *const kInlineFrame[] = {L"width", L"height", L"marginwidth", L"marginheight", nullptr};
    static const wchar_t *const kFrame[] = {L"marginwidth", L"marginheight", nullptr};
    static const wchar_t *const kRule[] = {L"width", nullptr};
    static const wchar_t *const kTable[] = {L"width", L"border", L"cellspacing", L"cellpadding", nullptr};
    static const wchar_t *const kOther[] = {L"width", L"height", nullptr};
    // Elements not named below keep this list: a td is checked for width and height, an hr for
    // width alone.
    const wchar_t *const *attributes = kOther;
    if (name.equalsNoCase(L"img") || name.equalsNoCase(L"object") || name.equalsNoCase(L"applet"))
        attributes = kImage;
    else if (name.equalsNoCase(L"iframe"))
        attributes = kInlineFrame;
    else if (name.equalsNoCase(L"frame"))
        attributes = kFrame;
    else if (name.equalsNoCase(L"hr"))
        attributes = kRule;
    else if (name.equalsNoCase(L"table"))
        attributes = kTable;
    // The closing nullptr of each list ends this loop, so a new list needs one too.
    for (const wchar_t *const *attribute = attributes; *attribute != nullptr; attribute++)
        checkLengthUnit(interpreter, *attribute);
    return 0;
}

int64_t runProgram25(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isXmlMode(*engine))
        return 0;
    const TagDisAtt *entry = tagNameEntry(*engine);
    const TagClass *tag = engine->getCurrentTag();
    if (entry == nullptr || tag == nullptr)
        return 0;
    const TagDis &dis = tag->tagDis;
    // The element name is compared with its letter case, the attribute names without it.
    if (entry->name().equals(L"script")) {
        for (uint64_t i = 1; i < dis.count; i++) {
            const TagDisAtt *attribute = dis.getEntry(i);
            if (attribute == nullptr)
                continue;
            if (!attribute->name().equalsNoCase(L"event") && !attribute->name().equalsNoCase(L"for"))
                continue;
            reportRemovedAttribute(interpreter, *attribute, CheckMessage::scriptEventForRemoved);
            // One message per tag: a script with both event and for is reported at whichever comes
            // first.
            break;
        }
    } else if (entry->name().equals(L"table")) {
        const int64_t index = dis.findAttNoCase(L"datapagesize");
        // Shuts out entry 0, which is the element's name, and negative results, which the cast to
        // unsigned would turn into huge indexes.
        if (index > 0 && dis.getEntry(static_cast<uint64_t>(index)) != nullptr)
            reportRemovedAttribute(interpreter, *dis.getEntry(static_cast<uint64_t>(index)),
                                   CheckMessage::tableDataPageSizeRemoved);
    }
    return 0;
}

}  // namespace checks
