/*
 * Connects the rule language's string checks to the engine through a table of function pointers,
 * so that the code in rules/general can ask about the current tag, the configuration, URLs and CSS
 * values. Control enters through that table, which installStringCheckServices() fills; the install
 * has to come before a check that relies on these answers. The functions keep no state of their
 * own: they work on the engine or interpreter passed in, and several read the engine's current
 * tag. Some also change the engine, by marking ARIA use, setting the rule locations or queuing a
 * nested document.
 */
#include "engine/StringCheckLink.h"

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/NestedDocument.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "css/values/StyleFunctionTokenReader.h"
#include "css/values/StyleRecognisers.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/EngineValueContext.h"
#include "engine/MessageNotes.h"
#include "engine/ServerCode.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/general/StringCheckServices.h"
#include "rules/interp/InterpreterW.h"
#include "text/UrlClass.h"

namespace {

// A running engine decides alone; the configuration handle is asked only when the interpreter has
// no engine.
bool isOptionSet(InterpreterW &interpreter, int32_t id, uint32_t mask)
{
    if (ValEngine *engine = interpreter.getEngine())
        return engine->isOptionSet(id, mask);
    int64_t handle = interpreter.getConfigHandle();
    // A negative handle means no configuration, so the option reads as off. The comparison with 0
    // also turns a negative result of ZEQGetFlag into off.
    return handle >= 0 && ZEQGetFlag(handle, id, mask) > 0;
}

void markAriaUse(ValEngine &engine, int generation)
{
    // A generation without a case of its own gets the general ARIA mark.
    switch (generation) {
    case ariaGeneration12: markAria12Used(engine); break;
    case ariaGeneration11: markAria11Used(engine); break;
    case ariaGenerationDpub: markDpubAriaUsed(engine); break;
    default: markAriaUsed(engine); break;
    }
}

void placeCommentHyphens(ValEngine &engine, const StrStoreBase &text, int64_t open, int64_t first, int64_t last)
{
    // Both places are cleared before the test below, so a text that is not the current token
    // leaves them reset rather than holding those of an earlier check.
    engine.rules().locations[0].reset();
    engine.rules().locations[1].reset();
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || !tag->text.equalsNoCase(&text))
        return;
    // The offsets count within the comment's text, which is why the token had to equal it: the
    // token supplies the source places.
    tag->text.getLocation(engine.rules().locations[0], open, 0);
    tag->text.getLocation(engine.rules().locations[1], first, 0);
    // Both ends are included: hyphens from 5 to 7 give a length of 3.
    engine.rules().locations[1].setLength(last - first + 1);
}

bool findTagInText(ValEngine &engine, const wchar_t *text, StrStore *name, int flags)
{
    CfgStore *cfg = engine.getCfgStore();
    return cfg != nullptr && cfg->findTagNameInText(text, name, flags);
}

// Reads the element name and, when there is one, the type attribute with a value. A missing or
// empty type still answers true, with hasType false and typeName and typeValue left as the caller
// had them.
bool currentControl(ValEngine &engine, StrStore &element, StrStore &typeName, StrStore &typeValue, bool &hasType)
{
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || tag->tagDis.entryCount == 0 || tag->tagDis.getAtt(0) == nullptr)
        return false;
    element.setString(tag->tagDis.getAtt(0)->name().getString());
    if (element.isEmpty())
        return false;
    hasType = false;
    int64_t type = tag->tagDis.findAttNoCase(L"type");
    // Entry 0 is the tag name, so a real attribute has an index above 0; this also rules out a
    // negative result.
    TagDisAtt *attribute = type > 0 ? tag->tagDis.getAtt(static_cast<uint64_t>(type)) : nullptr;
    if (attribute != nullptr && !attribute->hasNoValue() && attribute->valueEx().isNotEmpty()) {
        hasType = true;
        typeName.setString(attribute->nameText().getString());
        typeValue.setString(attribute->valueEx().getString());
    }
    return true;
}

// An engine without a configuration gives null, with no fallback to the interpreter's own. The
// list returned belongs to the configuration store.
const StringArrayStore *typefaceList(InterpreterW &interpreter, int which)
{
    CfgStore *cfg = interpreter.getEngine() != nullptr ? interpreter.getEngine()->getCfgStore() : interpreter.cfg;
    return cfg != nullptr ? &cfg->getStringList(which) : nullptr;
}

// The text resolved against the URL of the job's document, without its fragment.
bool resolveAgainstDocument(ValEngine &engine, const StrStoreBase &text, StrStore &out)
{
    JobClass *job = engine.run().context.job;
    UrlClass *base = job != nullptr ? job->settings.getSourceUrl() : nullptr;
    // Without a valid document URL there is nothing to resolve against, and out stays untouched.
    if (base == nullptr || !base->isValid())
        return false;
    UrlClass url;
    StrStore copy(text);
    if (!url.parse(copy, base) || !url.isValid())
        return false;
    int32_t status = 0;
    url.serialize(out, 1, &status);
    return true;
}

// The current tag's attribute at the index (from 1), or null.
const TagDisAtt *currentAttribute(ValEngine &engine, int64_t index)
{
    TagClass *tag = engine.getCurrentTag();
    // entryCount includes the tag name at entry 0: with a count of 3, indexes 1 and 2 are
    // attributes. Testing for below 1 first keeps a negative index from becoming a huge unsigned
    // one.
    if (tag == nullptr || index < 1 || static_cast<uint64_t>(index) >= tag->tagDis.entryCount)
        return nullptr;
    return tag->tagDis.getAtt(static_cast<uint64_t>(index));
}

bool attributeValueLocation(ValEngine &engine, int64_t index, LocStore &out)
{
    const TagDisAtt *attribute = currentAttribute(engine, index);
    if (attribute == nullptr)
        return false;
    attribute->fillValueLocation(out);
    return true;
}

// Queues the part of an attribute value from its first "<svg" to its end as a nested document. In
// "data:image/svg+xml,<svg>" the copy starts at offset 19, which drops the data prefix. False
// means that nothing was queued.
bool queueNestedSvg(ValEngine &engine, int64_t index)
{
    const TagDisAtt *attribute = currentAttribute(engine, index);
    if (attribute == nullptr)
        return false;
    const StrStoreEx &value = attribute->valueEx();
    const int64_t at = value.findNoCase(L"<svg");
    if (at < 0)
        return false;
    auto record = std::make_unique<NestedDocument>(&engine);
    StrStoreEx text;
    // Copying by range carries the source places along, so positions in the nested document can
    // lead back to the attribute. The last index is inclusive, hence length minus 1.
    if (value.hasLocData())
        text.appendRange(value, at, static_cast<int64_t>(value.length()) - 1, 0);
    else
        text.append(value.getString() + at);  // a value made without places keeps none
    record->takeText(text);
    record->setTitle(StrStore(textRow(TextRow::nestedTitleDataSvg)), nullptr);
    // release() gives up ownership here, so the record must not be used afterwards.
    addNestedDocument(engine, record.release());
    return true;
}

bool isStyleColorText(ValEngine &engine, const StrStoreBase &text, int form)
{
    const StyleValueText value{text.getString(), text.length()};
    EngineValueContext context(engine);
    if (form == colourFunction) {
        // The arguments go to the colour reader: rgb(1,2) and rgb(bogus) are no colours.
        size_t end = 0;
        int32_t colour = -1;
        constexpr uint32_t mode = StyleReadMode::colour | StyleReadMode::quiet | StyleReadMode::withoutCaller;
        // The function has to fill the whole text: "rgb(1,2,3)x" is 11 characters long but the
        // function ends at 10, so it is refused.
        return context.readFunction(value.text, value.length, 0, L"rgb", mode, end, colour) && end == value.length;
    }
    uint32_t type = 0;
    // The type is required by the call but not passed on; callers learn only whether the text is a
    // colour.
    return isStyleColor(context, value, &type, styleColorFunctionNoDeclaration);
}

}  // namespace

void installStringCheckServices()
{
    StringCheckServices services;
    services.isOptionSet = isOptionSet;
    services.isRunFlag1 = [](ValEngine &engine) { return isRunFlag1(engine); };
    services.isHtml5OrNoDocType = [](ValEngine &engine) { return isHtml5OrNoDocType(engine); };
    services.isFeatureNote5 = [](ValEngine &engine) { return isFeatureNote5(engine); };
    services.markAriaUse = markAriaUse;
    services.placeCommentHyphens = placeCommentHyphens;
    services.findTagInText = findTagInText;
    services.currentControl = currentControl;
    services.isAccessibilityChecking = [](ValEngine &engine) { return isAccessibilityChecking(engine); };
    services.isClfChecking = [](ValEngine &engine) { return isClfChecking(engine); };
    // AMP is recognised by a document type flag, not by looking at the markup here.
    services.isAmpDocument = [](ValEngine &engine) { return isDocTypeFlag0x1000000(engine); };
    services.engineInterpreter = [](ValEngine &engine) { return engine.getInterpreter(); };
    services.typefaceList = typefaceList;
    services.resolveAgainstDocument = resolveAgainstDocument;
    services.attributeValueLocation = attributeValueLocation;
    services.queueNestedSvg = queueNestedSvg;
    services.styleAttributeHasProperty = [](ValEngine &engine, const StrStoreBase &name) {
        return styleAttributeHasProperty(engine, StrStore(name).getString());
    };
    services.isStyleColor = isStyleColorText;
    // The service takes the property before the text and the engine function the reverse, so the
    // arguments are swapped here; the answer becomes the number 1 or 0.
    services.checkStyleValueText = [](ValEngine &engine, const wchar_t *property, const StrStoreBase &text) {
        return static_cast<int64_t>(checkStyleValueText(engine, StrStoreEx(StrStore(text)), property) ? 1 : 0);
    };
    setStringCheckServices(services);
    // The server code test is handed to the interpreter class itself, separately from the table,
    // and with its mode fixed at 1.
    InterpreterW::setServerCodeTest(
        [](ValEngine &engine, const StrStoreBase &text) { return hasServerCodeMarker(engine, text, 1); });
}
