// Programs 8192, 32768, 65536, 131072 and 262144: an element nested in one of its own kind,
// script and style content embedded in the page (or hidden in a comment in XHTML), the name
// attribute XHTML 1.0 deprecated, elements standing directly in body in strict XHTML, and the
// system colour names. None walks the document: each looks at the current tag, the open
// elements (through the engine's index) or the element just closed.
#include <cwchar>

#include "api/StructureStore.h"
#include "checks/builtins/QueryNodes.h"
#include "checks/programs/CheckPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiNameLists.h"
#include "core/StrStoreEx.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ColorKeywords.h"
#include "vocab/MediaTypeClasses.h"

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

const wchar_t *const kNameElements[] = {L"a", L"applet", L"form", L"frame", L"iframe", L"img", L"map", nullptr};

// Null unless the tag has at least one entry. The programs below rely on that: after a non-null
// result they read entry 0, the tag's name, and dereference the engine without testing either.
TagClass *currentTag(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    return tag != nullptr && tag->tagDis.count > 0 ? tag : nullptr;
}

// The attribute whose program runs (null elsewhere).
TagDisAtt *currentAttribute(InterpreterW &interpreter, TagClass &tag)
{
    // Entry 0 is the tag name, so an attribute's index starts at 1. The lower bound is tested
    // before the cast, which would turn a negative value into a huge unsigned one.
    const int64_t index = interpreter.getValueInt(21);
    if (index < 1 || !tag.tagDis.isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return tag.tagDis.getEntry(static_cast<uint64_t>(index));
}

TagDisAtt *attributeNamed(TagClass &tag, const wchar_t *name)
{
    // Starts after entry 0, the tag name, so that an element called like the attribute is not
    // taken for it. The first of repeated attributes is returned.
    for (uint64_t i = 1; i < tag.tagDis.count; i++)
        if (equalsAsciiNoCase(tag.tagDis.getEntry(i)->writtenName().getString(), name))
            return tag.tagDis.getEntry(i);
    return nullptr;
}

}  // namespace

namespace checks {

int64_t runProgram8192(InterpreterW &interpreter)
{
    TagClass *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    ValEngine &engine = *interpreter.getEngine();
    const StrStoreEx &name = tag->tagDis.getEntry(0)->writtenName();
    if (name.isEmpty())
        return 0;
    // The placement rules already said that the element may not stand here.
    if (tag->placementReported)
        return 0;
    // The tag's own node is passed as the exception, so that an element which is itself already
    // among the open ones is not reported against itself.
    if (!engine.htmlRun().openElements.innermostExcept(name.getString(), tag->startTagNode))
        return 0;
    const LocStore place = tagNameLocation(engine);
    report(interpreter, CheckMessage::elementNestedInItself, &place, {.text1 = name.getString()});
    return 0;
}

int64_t runProgram32768(InterpreterW &interpreter)
{
    // The text is whole only when the element has closed, so the program does nothing outside an
    // end tag.
    if (!interpreter.isProgramTypeIn(InterpreterW::programEndTag, L"runProgram(32768)"))
        return 0;
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = queries::closedElement(engine);
    if (element == nullptr || !element->isElement())
        return 0;
    const StrStore *tagName = element->getTagName();
    if (tagName == nullptr)
        return 0;
    StrStoreEx content;
    element->getTextContent(&content, 1, nullptr);
    size_t first = 0;
    // first ends at the character to point at: for a newline, two spaces and L"x" it is 3, and the
    // message is placed on the x rather than on the tag. Content that is blank throughout leaves
    // first at the length and ends the program before a counter is touched.
    while (first < content.length() && isBlank(content.getString()[first]))
        first++;
    if (first == content.length())
        return 0;
    const LocStore place = content.locationAt(static_cast<int64_t>(first), 0);
    const bool script = equalsAsciiNoCase(tagName->getString(), L"script");
    const bool style = equalsAsciiNoCase(tagName->getString(), L"style");

    // Only a classic or module script may come from a file: a data block, an import map or
    // speculation rules must be written inline.
    bool mayBeExternal = true;
    if (NodeAttributeClass *type = element->findAttributeNoCaseWcs(L"type", 0)) {
        StrStore value;
        type->copyValueTo(value);
        value.trimHtmlWhitespace();
        mayBeExternal =
            value.isEmpty() || isScriptMediaType(value.getString()) || equalsAsciiNoCase(value.getString(), L"module");
    }
    // The conditions before the counter keep data blocks and other elements from using it up.
    // incrementMsgCount comes back above 1 from the second such script on, so one message is
    // given; the comment check below still runs.
    if (script && mayBeExternal && incrementMsgCount(interpreter, L"avoidscriptsourceindoc_msgcount") <= 1)
        report(interpreter, CheckMessage::embeddedScript, &place);

    if (!isXmlMode(*engine) || element->getTextContent(nullptr, 9, nullptr) != 1)
        return 0;
    // The polyglot mode is asked first and decides the message for any element; script and style
    // differ there only by the key passed with the report below.
    const CheckMessage message = isPolyglotMode(*engine) ? CheckMessage::commentedContentPolyglot
                                 : style                 ? CheckMessage::commentedStyle
                                 : script                ? CheckMessage::commentedScript
                                                         : CheckMessage::commentedContent;
    if (script)
        report(interpreter, message, &place, {}, {L"script"});
    else if (style)
        report(interpreter, message, &place, {}, {L"style"});
    else
        report(interpreter, message, &place);
    return 0;
}

int64_t runProgram65536(InterpreterW &interpreter)
{
    TagClass *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    if (!isInListAsciiNoCase(kNameElements, tag->tagDis.getEntry(0)->writtenName().getString()))
        return 0;
    TagDisAtt *name = attributeNamed(*tag, L"name");
    if (name == nullptr || attributeNamed(*tag, L"id") != nullptr)
        return 0;
    // Counted last, so a tag that has an id, or no name, does not use up the single message.
    if (incrementMsgCount(interpreter, L"xhtml10namedeprecated_msgcount") > 1)
        return 0;
    LocStore place;
    name->fillNameLocation(place);
    report(interpreter, CheckMessage::xhtmlNameAttributeDeprecated, &place);
    return 0;
}

int64_t runProgram131072(InterpreterW &interpreter)
{
    TagClass *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    ValEngine &engine = *interpreter.getEngine();
    const uint32_t flags = getDocTypeFlags(engine);
    // Both bits of 0x82 must be set: flags of 0x80 alone give 0x80, not 0x82, and do not pass. For
    // 0x40 and 0x200 one bit is enough.
    const bool strictXhtml10 = (flags & 0x82) == 0x82;
    if (!strictXhtml10 && (flags & 0x40) == 0 && (flags & 0x200) == 0)
        return 0;
    // The element's own node; its parent is the element that encloses it.
    const ZrNodeClass *node = tag->startTagNode;
    const ZrNodeClass *parent = node != nullptr ? node->getParent() : nullptr;
    // A missing node, a missing parent and a parent that is no element all end as a null name, so
    // one test below covers them. Only the direct parent matters: an element in a div in body is
    // not reported.
    const StrStore *parentName = parent != nullptr && parent->isElement() ? parent->getTagName() : nullptr;
    if (parentName == nullptr || !parentName->equals(L"body"))
        return 0;
    const StrStoreEx &name = tag->tagDis.getEntry(0)->writtenName();
    StrStore documentType;
    interpreter.getValueString(documentType, 15);
    const LocStore place = tagNameLocation(engine);
    report(interpreter, CheckMessage::notInContainerStrictXhtml, &place,
           {.text1 = name.getString(), .text2 = documentType.getString()});
    return 0;
}

int64_t runProgram262144(InterpreterW &interpreter)
{
    TagClass *tag = currentTag(interpreter);
    if (tag == nullptr)
        return 0;
    TagDisAtt *attribute = currentAttribute(interpreter, *tag);
    if (attribute == nullptr || attribute->hasNoValue())
        return 0;
    if (!isInListAsciiNoCase(cssSystemColors2, attribute->value().getString()))
        return 0;
    // Reached only for a listed colour name, so other values leave the counter alone; the first
    // three are reported.
    if (incrementMsgCount(interpreter, L"ie_uicolor_used_msgcount") > 3)
        return 0;
    LocStore place;
    attribute->fillValueLocation(place);
    report(interpreter, CheckMessage::systemColorName, &place, {.text1 = attribute->value().getString()});
    return 0;
}

}  // namespace checks
