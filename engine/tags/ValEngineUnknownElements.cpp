// Unknown, custom and AMP elements: a name without definition is an error with a hint about
// what it may really be, an AMP component the AMP rules take, or an autonomous custom element
// noted for its first three names. The CSS checker asks the same for unknown type selectors.
#include <cwctype>

#include "api/CssLookups.h"
#include "api/FlagValues.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/AtRuleNames.h"
#include "vocab/ElementNames.h"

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

bool isCssPropertyName(const StrStoreBase &name)
{
    const CssLookups &css = cssLookups();
    return css.isPropertyName != nullptr && css.isPropertyName(name.getString());
}

}  // namespace

void ValEngine::reportUnknownElement(const StrStoreEx &name, int64_t &flags, int64_t msgId, int64_t type, int mode)
{
    const bool selector = (mode & 0x1) != 0;
    if (isDocTypeFlag0x1000000()) {
        if (!selector && name.beginsWith(L"amp-") && runUnknownAmpElementEvent())
            return;
        if (selector && name.beginsWith(L"i-amp"))
            return;
    }
    if (isCustomElementsChecking() && isCustomElementName(name.getString())) {
        if (StructureStore *outline = structure(); outline != nullptr)
            outline->addCustomElement(&name);
        reportUnknownCustomElement(name, mode);
        return;
    }
    MessageEvent event;
    event.prefix = L"ouem";
    event.event = L"onUnknownElementMessage";
    event.subject.setString(name.getString());
    event.text.setString(L"The <");
    event.text.append(name).append(L"> element is not valid.");
    StrStore &hint = event.append;
    if (hasLetter(name)) {
        const TagDis &dis = currentTag->tagDis;
        bool noAttributes = true;
        for (int64_t i = dis.source.getPos(); i < static_cast<int64_t>(dis.source.length()) && noAttributes; i++)
            noAttributes = isHtmlWhitespace(dis.source.getString()[i]);
        if (selector && isCssPropertyName(name))
            hint.setString(L"Is this a CSS property name (or maybe a class selector) being misused or misplaced as an "
                           L"element name?");
        else if (cfgStore != nullptr && cfgStore->searchForNameFirst(CfgStore::attributes, name.getString()) >= 0)
            hint.setString(L"Is this an attribute name (or maybe a class selector) being misused or misplaced as an "
                           L"element name?");
        else if (isAtRuleKeyword(name))
            hint.setString(L"Is this a misplaced at-rule?");
        else if (selector)
            hint.setString(name.endsWithChar(L'.') ? L"Is there a missing class selector after the period?"
                                                   : L"Is this a misspelled element name? Is this a class selector "
                                                     L"that should be preceded by a period (.) character but the "
                                                     L"period is missing?");
        else if (!isOptionSet(ValidatorFlag::selfClosingSyntax) && name.endsWithChar(L'/') && noAttributes)
            hint.setString(L"If using empty-element tags (ending with \"/>\" as in <img src=\"picture.gif\" />), then "
                           L"enable the option to allow empty-element tags.");
        else if (name.equalsNoCase(L"obj"))
            hint.setString(L"Should this be \"object\"?");
        else if (name.length() > 1)
            hint.setString(L"Is it misspelled?");
    }
    event.flags = flags;
    event.id = msgId;
    event.type = type;
    const bool issue = runMessageEvent(event);
    flags = event.flags;
    if (selector || !issue)
        return;
    StrStore text(event.prepend);
    text.append(event.text).appendChar(L' ').append(event.append);
    const LocStore place = name.stringLocation();
    issueEventMessage(event, text, &place);
}

bool ValEngine::runUnknownAmpElementEvent()
{
    SymbolValueStore &variables = ruleVariables();
    variables.setVariableInt(L"ouea_handled", 1);
    {
        EventStageSaver stage(*this, 2);
        raiseEvent(L"onUnknownElement_amp", -1, 5);
    }
    return variables.getVariableInt(L"ouea_handled") != 0;
}

void ValEngine::reportUnknownCustomElement(const StrStoreEx &name, int mode)
{
    const bool selector = (mode & 0x1) != 0;
    if ((mode & 0x2) != 0)
        currentTag->tagDis.flags |= TagDis::flagUnknownCustom;
    SymbolValueStore &variables = ruleVariables();
    variables.setVariableInt(L"ouce_compatmsg", 1);
    variables.setStringValue(L"ouce_element", name);
    VarStore ignored;
    interpreter->getStatus().clear();
    interpreter->callEvent(ignored, L"onUnknownCustomElement", -1, 1);
    if (interpreter->getStatus().isSet())
        reportInterpreterError(L"onUnknownCustomElement");
    if (variables.getVariableInt(L"ouce_compatmsg") == 0)
        return;
    const StructureStore *outline = structure();
    const CustomElementEntry *counted = outline != nullptr ? outline->findCustomElementEntry(name) : nullptr;
    if (counted == nullptr || counted->uses != 1)
        return;
    const int64_t shown = addInfoText(kCustomNoteCounter);
    if (shown > kCustomNoteLimit)
        return;
    StrStore text;
    int32_t id;
    if (selector) {
        text.setString(L"The \"");
        text.append(name).append(L"\" CSS type selector");
        id = 2018050901;
    } else {
        text.setString(L"The <");
        text.append(name).append(L"> element");
        id = 2018050900;
    }
    text.append(L" appears to be an unknown custom element.");
    text.appendWord(ruleValueString(55));
    text.appendWord(L"This message is displayed for the first 3 different custom elements.");
    const LocStore place = name.stringLocation();
    const int32_t answer = interpreter->addWarningEx(1, id, 5, text, &place);
    if ((answer & 0x1) != 0)
        variables.setVariableInt(kCustomNoteCounter, variables.getVariableInt(kCustomNoteCounter) - 1);
}
