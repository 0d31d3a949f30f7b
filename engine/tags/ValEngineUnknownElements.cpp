// Unknown, custom and AMP elements: a name without definition is an error with a hint about
// what it may really be, an AMP component the AMP rules take, or an autonomous custom element
// noted for its first three names. The CSS checker asks the same for unknown type selectors.
#include <algorithm>
#include <cwctype>
#include <string>

#include "api/CssLookups.h"
#include "api/FlagValues.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/AtRuleNames.h"
#include "vocab/ElementNames.h"

// Decides what happens to an element or type selector name that has no definition. The name passes
// up to three gates in order: the AMP rules, the custom element check, and last the unknown
// element message with a hint. The first two can end the work early, so the message is reached
// when neither takes the name. Rule programs take part at each gate through events, and the AMP
// and custom element paths exchange their answers with them through named rule variables that are
// set before the event and read after it.
static bool runUnknownAmpElementEvent(ValEngine &engine);
static void reportUnknownCustomElement(ValEngine &engine, const StrStoreEx &name, int mode);

namespace {

constexpr const wchar_t *kCustomNoteCounter = L"HTML5_3customelement_compat_msgcount";
constexpr int64_t kCustomNoteLimit = 3;

bool hasLetter(const StrStoreBase &text)
{
    for (size_t i = 0; i < text.length(); i++)
        if (std::iswalpha(static_cast<wint_t>(text.getString()[i])))
            return true;
    return false;
}

// The lookup is a function pointer that may be unset; the answer is then false and the choice of
// hint goes on to its next test.
bool isCssPropertyName(const StrStoreBase &name)
{
    const CssLookups &css = cssLookups();
    return css.isPropertyName != nullptr && css.isPropertyName(name.getString());
}

}  // namespace

// Bit 0x1 of mode marks a type selector, bit 0x2 asks for the tag under the cursor to be flagged
// as an unknown custom element. flags is read and written: the event may change it, and the caller
// gets the result even when no message is issued.
void reportUnknownElement(ValEngine &engine, const StrStoreEx &name, int64_t &flags, int64_t msgId, int64_t type,
                          int mode)
{
    const bool selector = (mode & 0x1) != 0;
    if (isDocTypeFlag0x1000000(engine)) {
        // An event that declines the name does not end the check: it goes on to the custom element
        // test and then to the error.
        if (!selector && name.beginsWith(L"amp-") && runUnknownAmpElementEvent(engine))
            return;
        if (selector && name.beginsWith(L"i-amp"))
            return;
    }
    if (isCustomElementsChecking(engine) && isCustomElementName(name.getString())) {
        // The use must be counted before the report, which looks the entry up again and goes on
        // only when it stands at one use.
        if (StructureStore *outline = structure(engine); outline != nullptr)
            outline->addCustomElement(&name);
        reportUnknownCustomElement(engine, name, mode);
        return;
    }
    ValEngine::MessageEvent event;
    event.prefix = L"ouem";
    event.event = L"onUnknownElementMessage";
    event.subject.setString(name.getString());
    const CheckArgs args{.text1 = name.getString()};
    event.text = composeCheckMessage(CheckMessage::unknownElement, args, {}, showMoreInfoLinks(engine));
    const wchar_t *hint = nullptr;
    // The first match wins, so the order matters: the selector "foo." gets the class hint only if
    // it is no property, attribute or at-rule name. A name without letters, or a single letter
    // that matches nothing, gets no hint.
    if (hasLetter(name)) {
        // A selector has no tag around it: only an element's report reads the tag.
        bool noAttributes = true;
        if (!selector && engine.tagCursor().tag != nullptr) {
            const TagDis &dis = engine.tagCursor().tag->tagDis;
            // Without a source the end is 0, so the loop reads nothing and noAttributes stays
            // true; otherwise the end is held to the text's length.
            const int64_t end = dis.source != nullptr ? std::min<int64_t>(dis.sourceEnd, dis.source->length()) : 0;
            for (int64_t i = dis.sourcePos; i < end && noAttributes; i++)
                noAttributes = isHtmlWhitespace(dis.source->getString()[i]);
        }
        if (selector && isCssPropertyName(name))
            hint = L"hint-css-property";
        else if (engine.run().cfg != nullptr &&
                 engine.run().cfg->searchForNameFirst(CfgStore::attributes, name.getString()) >= 0)
            hint = L"hint-attribute";
        else if (isAtRuleKeyword(name))
            hint = L"hint-at-rule";
        else if (selector)
            hint = name.endsWithChar(L'.') ? L"hint-class-period" : L"hint-class-selector";
        else if (!engine.isOptionSet(ValidatorFlag::selfClosingSyntax) && name.endsWithChar(L'/') && noAttributes)
            hint = L"hint-empty-element-tags";
        else if (name.equalsNoCase(L"obj"))
            hint = L"hint-object";
        else if (name.length() > 1)
            hint = L"hint-misspelled";
    }
    if (hint != nullptr)
        event.append.setString(MessageTable::check(CheckMessage::unknownElement).text(hint));
    event.flags = flags;
    event.id = msgId;
    event.type = type;
    const bool issue = runMessageEvent(engine, event);
    // Copied back before the return below, so that a selector's caller sees the event's changes
    // too.
    flags = event.flags;
    if (selector || !issue)
        return;
    StrStore text(event.prepend);
    text.append(event.text).appendChar(L' ').append(event.append);
    const LocStore place = name.stringLocation();
    issueEventMessage(engine, event, text, &place);
}

static bool runUnknownAmpElementEvent(ValEngine &engine)
{
    SymbolValueStore &variables = ruleVariables(engine);
    // Preset to handled: a rule has to write 0 to refuse the component.
    variables.setVariableInt(L"ouea_handled", 1);
    {
        // The inner block ends the saver's stage before the answer is read.
        ValEngine::EventStageSaver stage(engine, 2);
        raiseEvent(engine, L"onUnknownElement_amp", -1, 5);
    }
    return variables.getVariableInt(L"ouea_handled") != 0;
}

static void reportUnknownCustomElement(ValEngine &engine, const StrStoreEx &name, int mode)
{
    const bool selector = (mode & 0x1) != 0;
    // Bit 0x2 needs a current tag, as the pointer is followed untested.
    if ((mode & 0x2) != 0)
        engine.tagCursor().tag->tagDis.flags |= TagDis::flagUnknownCustom;
    SymbolValueStore &variables = ruleVariables(engine);
    variables.setVariableInt(L"ouce_compatmsg", 1);
    variables.setStringValue(L"ouce_element", name);
    VarStore ignored;
    // Cleared first, so that a status set afterwards belongs to this call. An error is reported,
    // but the note may still follow.
    engine.getInterpreter()->getStatus().clear();
    engine.getInterpreter()->callEvent(ignored, L"onUnknownCustomElement", -1, 1);
    if (engine.getInterpreter()->getStatus().isSet())
        reportInterpreterError(engine, L"onUnknownCustomElement");
    if (variables.getVariableInt(L"ouce_compatmsg") == 0)
        return;
    const StructureStore *outline = structure(engine);
    const CustomElementEntry *counted = outline != nullptr ? outline->findCustomElementEntry(name) : nullptr;
    // Later uses of the same name stay silent, and without an outline there is no note at all.
    if (counted == nullptr || counted->uses != 1)
        return;
    const int64_t shown = addInfoText(engine, kCustomNoteCounter);
    if (shown > kCustomNoteLimit)
        return;
    const std::wstring note = partWord(ruleValueString(engine, 55));
    const CheckMessage message = selector ? CheckMessage::unknownCustomSelector : CheckMessage::unknownCustomElement;
    const CheckArgs args{.text1 = name.getString(), .text2 = note.c_str()};
    const LocStore place = name.stringLocation();
    const int32_t answer = note.empty() ? report(*engine.getInterpreter(), message, &place, args)
                                        : report(*engine.getInterpreter(), message, &place, args, {L"rule-note"});
    // Bit 0x1 of the answer gives the place back, so that this name does not use up one of the
    // three notes.
    if ((answer & 0x1) != 0)
        variables.setVariableInt(kCustomNoteCounter, variables.getVariableInt(kCustomNoteCounter) - 1);
}
