// Small services of the engine for the code that runs inside a validation: the style
// attribute checked on demand, the tag table for HTML inside MathML text, the outline's nodes,
// nested-document records and one-line members of the engine's state words.
#include "api/FlagValues.h"
#include "api/NestedDocument.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/StyleLink.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"

// Points the configuration's alternate tag table at the second one while mode flag 0x10 is
// set (HTML inside MathML text), in documents under the HTML5 rules.
static void updateForeignTagTable(ValEngine &engine);

namespace {

constexpr uint32_t kStyleChecked = 0x200;     // TagDis flags
constexpr uint32_t kForeignTextPoint = 0x10;  // run().modeFlags: inside a MathML text integration point
constexpr int32_t kSecondTagTable = 1;

}  // namespace

// Checks the current tag's style attribute at most once per tag. Answers 0 when there is no such
// attribute, 1 when the tag was handled before or the check doesn't apply, and otherwise what the
// style checker answers.
int setTagDisStyleSsg(ValEngine &engine, uint32_t flags)
{
    try {
        TagDis &dis = engine.tagCursor().tag->tagDis;
        if ((dis.flags & kStyleChecked) != 0)
            return 1;
        // Set before the conditions below, so even a call that ends early marks the tag, and later
        // calls return 1 at once.
        dis.flags |= kStyleChecked;
        if ((flags & 0x4) != 0 && !engine.isOptionSet(StyleCheckerFlag::styleAttributeForm))
            return 1;
        // Positions of 0 and below mean not found. Entry 0 is no attribute match; its name is
        // passed to the checker along with the style value.
        const int64_t at = dis.findAttNoCase(L"style");
        if (at <= 0)
            return 0;
        if (!isCssChecking(engine))
            return 1;
        const StyleCheckerCalls *css = styleCheckerCalls();
        if (css == nullptr || css->parseStyleAttribute == nullptr || engine.run().styleChecker == nullptr)
            return 1;
        TagDisAtt *style = dis.getEntry(static_cast<uint64_t>(at));
        // Flag 0x4 adds bit 0x80000 to the mode 0x40000 that is used otherwise.
        const uint32_t mode = (flags & 0x4) != 0 ? 0xC0000 : 0x40000;
        return css->parseStyleAttribute(engine.run().styleChecker, dis.getAtt(0)->name(), style->valueText(), mode);
    } catch (const Exception &e) {
        // The exception is replaced by one whose text names this function ahead of the original
        // text.
        StrStore text(L"2011041106 in setTagDisStyleSsg(): ");
        text.appendException(e);
        throw Exception(text.getString());
    }
}

bool styleAttributeHasProperty(ValEngine &engine, const wchar_t *name)
{
    if (engine.tagCursor().tag == nullptr || name == nullptr ||
        engine.tagCursor().tag->tagDis.findAttNoCase(L"style") <= 0)
        return false;
    // The checker must have read the attribute before it can be asked about its properties. The
    // answer is ignored, because a tag that was already checked is just as good here.
    setTagDisStyleSsg(engine, 0);
    const StyleCheckerCalls *css = styleCheckerCalls();
    if (css == nullptr || css->hasStyleAttributeProperty == nullptr || engine.run().styleChecker == nullptr ||
        !isCssChecking(engine))
        return false;
    return css->hasStyleAttributeProperty(engine.run().styleChecker, name);
}

LocStore cssEndLocation(const ValEngine &engine)
{
    const StyleCheckerCalls *css = styleCheckerCalls();
    // Without an installed and running style checker the answer is a default-constructed location.
    if (css == nullptr || css->currentEndLocation == nullptr || engine.run().styleChecker == nullptr)
        return LocStore();
    return css->currentEndLocation(engine.run().styleChecker);
}

static void updateForeignTagTable(ValEngine &engine)
{
    if (!isHtml5OrNoDocType(engine) || engine.run().cfg == nullptr)
        return;
    // Both directions go through this line: setting the flag selects table 1, clearing it goes
    // back to 0.
    engine.run().cfg->setAlternateTagTable((engine.run().modeFlags & kForeignTextPoint) != 0 ? kSecondTagTable : 0);
}

void setModeFlag0x10To(ValEngine &engine, bool on)
{
    const bool was = (engine.run().modeFlags & kForeignTextPoint) != 0;
    // The tag table is touched only when the flag really changes, so repeated calls with the same
    // value cost nothing.
    if (on == was)
        return;
    if (on)
        engine.run().modeFlags |= kForeignTextPoint;
    else
        engine.run().modeFlags &= ~kForeignTextPoint;
    // Has to follow the change, since the table is chosen from the flag's new value.
    updateForeignTagTable(engine);
}

ZrNodeClass *getStructureNode(const ValEngine &engine, uint32_t flags)
{
    ZrNodeClass *node = currentNode(engine);
    // Flag 0x10 asks for the last child of the current node instead of the node itself. The answer
    // is null when there is no current node.
    if ((flags & 0x10) != 0)
        return node != nullptr ? node->lastChild() : nullptr;
    return node;
}

void addNestedDocument(ValEngine &engine, NestedDocument *record)
{
    if (record == nullptr)
        return;
    // The list is made with the first record, so readers must expect a null pointer in documents
    // without nested ones.
    if (!engine.nestedDocuments)
        engine.nestedDocuments = std::make_unique<PointerArrayManagerT<NestedDocument>>(true);
    engine.nestedDocuments->push(record);
}

bool isInMath(const ValEngine &engine)
{
    const StructureStore *outline = structure(engine);
    // Without an outline the answer is false.
    return outline != nullptr && outline->isInMath();
}

// Answers the number of the error for an unquoted attribute value, or -1 when there is nothing to
// report, as for quoted values.
int32_t unquotedValueError(const ValEngine &engine, const TagDisAtt &attribute)
{
    if (attribute.isValueQuoted())
        return -1;
    const StrStore &value = attribute.value();
    // An empty unquoted value is invalid from the start. Otherwise one whitespace character,
    // quote, '=', '<', '>' or backtick is enough: "a=b" fails at its second character.
    bool valid = value.isNotEmpty();
    for (const wchar_t *p = value.getString(); valid && *p != 0; p++)
        if (isHtmlWhitespace(*p) || *p == L'"' || *p == L'\'' || *p == L'=' || *p == L'<' || *p == L'>' || *p == L'`')
            valid = false;
    // The || binds tighter than the conditional, so either a valid value or the option that
    // accepts such values leads to -1.
    return valid || engine.isOptionSet(ValidatorFlag::unquotedValuesAccepted) ? -1 : 302;
}
