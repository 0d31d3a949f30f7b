// Programs 24, 26, 27, 31, 40 and 44: advice on one attribute value of the current tag (CSS
// units in size attributes, script attributes, form control names, tabindex, id values and
// markup inside text attributes).
#include <climits>
#include <cwchar>
#include <string>

#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/AdvicePrograms.h"
#include "checks/programs/CheckKit.h"
#include "config/CfgStore.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/ScriptScanner.h"
#include "engine/tags/TagRules.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/NumberSyntax.h"
#include "text/TextUtils.h"
#include "vocab/NamePredicates.h"

namespace {

// Index 0 is the element's own name and not an attribute, so it gives null, as do negative results
// of a failed search and indexes outside the tag. Callers get the tag's own entry and not a copy.
TagDisAtt *attributeAt(ValEngine &engine, int64_t index)
{
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return tag->tagDis.getEntry(static_cast<uint64_t>(index));
}

// The current tag's attribute of that name (ignoring case), or null.
TagDisAtt *attributeNamed(ValEngine &engine, const wchar_t *name, int64_t *index = nullptr)
{
    // Without a current tag the function leaves *index untouched, so a caller that reads it has to
    // set it beforehand, as runProgram40 does with 0. With a tag it receives the search result,
    // found or not.
    const checks::CurrentTag current(&engine);
    if (current.tag == nullptr)
        return nullptr;
    const int64_t at = current.find(name);
    if (index != nullptr)
        *index = at;
    return at > 0 ? attributeAt(engine, at) : nullptr;
}

// Gives an empty string when there is no usable current tag, so callers can compare the name
// without a test of their own.
StrStore currentTagName(ValEngine &engine)
{
    const checks::CurrentTag current(&engine);
    return StrStore(current.ok() ? current.name() : L"");
}

// Returns the place by value. Callers keep it in a named variable, because report is handed its
// address.
LocStore valuePlace(const TagDisAtt &attribute)
{
    LocStore place;
    attribute.fillValueLocation(place);
    return place;
}

// An entry that exists but has no defined value counts as missing. The search uses find and not
// findOrAdd, so that asking does not create the variable.
bool variableExists(InterpreterW &interpreter, const wchar_t *name)
{
    const SymbolValueEntry *entry = interpreter.getVariables().find(name);
    return entry != nullptr && entry->value.isDefined();
}

// Stricter than variableExists: a defined variable with empty text gives false. The conversion to
// text works on a copy, so that the stored variable keeps its type.
bool variableHasText(InterpreterW &interpreter, const wchar_t *name)
{
    const SymbolValueEntry *entry = interpreter.getVariables().find(name);
    if (entry == nullptr || !entry->value.isDefined())
        return false;
    VarStore copy(entry->value);
    copy.convertToString();
    const wchar_t *text = copy.getText();
    return text != nullptr && *text != 0;
}

// These are members of a form object in the DOM. A control with such a name hides the member from
// scripts: with name="submit", form.submit is the control and no longer the method. The whole
// value must match, so "submit2" passes.
bool isFormObjectName(const StrStore &value)
{
    static const wchar_t *const names[] = {L"action",   L"elements",      L"encoding", L"length", L"method",
                                           L"name",     L"target",        L"reset",    L"submit", L"onreset",
                                           L"onsubmit", L"acceptCharset", L"enctype",  nullptr};
    return isInListNoCase(value.getString(), names);
}

// Whether the current tag stands inside a form, its own element not counted.
bool isInsideForm(ValEngine &engine)
{
    // A form tag needs the longer way, since its own element must not answer the question. The
    // walk starts at the node's parent, and a missing node gives false.
    const StrStore name = currentTagName(engine);
    if (!name.equalsNoCase(L"form"))
        return isElementOpen(engine, L"form");
    const ZrNodeClass *node = currentTagNode(engine);
    for (const ZrNodeClass *up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent())
        if (up->isElement() && up->isNamed(L"form"))
            return true;
    return false;
}

// Advice for IDs such as "a.b" or "x:y", where the character has a meaning of its own in CSS
// selectors. The counter rises after the test for the characters, so other IDs do not use up the
// three messages.
void checkIdPeriodsColons(InterpreterW &interpreter, const StrStore &value, const LocStore &place)
{
    if (value.findChar(L'.') < 0 && value.findChar(L':') < 0)
        return;
    if (incrementMsgCount(interpreter, L"idattvalueperiodcolon_msgcount") > 3)
        return;
    report(interpreter, CheckMessage::idPeriodsColons, &place, {.text1 = value.getString()});
}

// Called for IDs that are already accepted, so this is advice and not a refusal. Both exits come
// before the counter: "top" leaves at the letter test, and an input with one of the ASP.NET field
// names leaves at the second.
void checkIdFirstCharacter(InterpreterW &interpreter, ValEngine &engine, const StrStore &value, const LocStore &place)
{
    const wchar_t first = value.getString()[0];
    if ((first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z'))
        return;
    if (currentTagName(engine).equalsNoCase(L"input") &&
        (value.equals(L"__VIEWSTATE") || value.equals(L"__EVENTVALIDATION") || value.equals(L"__EVENTTARGET")))
        return;
    if (incrementMsgCount(interpreter, L"idattvaluenostartswithalpha_msgcount") > 3)
        return;
    if (showMoreInfoLinks(engine))
        report(interpreter, CheckMessage::idFirstNotLetter, &place, {.text1 = value.getString()});
    else
        report(interpreter, CheckMessage::idFirstNotLetter, &place, {.text1 = value.getString()}, {L"plain"});
}

// An attribute's value without the white space at its edges.
std::wstring trimmedAttribute(const ZrNodeClass &node, const wchar_t *name, bool &present)
{
    NodeAttributeClass *attribute = node.findAttributeNoCaseWcs(name, 0);
    // Lets the caller tell a missing attribute from one without text: for a bare controls
    // attribute the returned string is empty but present is true.
    present = attribute != nullptr;
    const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
    std::wstring text = value != nullptr ? std::wstring(value->getString(), value->length()) : std::wstring();
    size_t b = 0, e = text.size();
    while (b < e && isHtmlWhitespace(text[b]))
        b++;
    while (e > b && isHtmlWhitespace(text[e - 1]))
        e--;
    return text.substr(b, e - b);
}

// An element the user reaches with the Tab key unless tabindex says otherwise: one focusable by
// default (a link, a control, a frame, a summary, media with controls, an editing host), or an
// element whose role is a widget's. A label or a details is interactive, yet Tab passes them by.
bool isKeyboardReachable(ValEngine &engine, const ZrNodeClass &node)
{
    const StrStore *tagName = node.getTagName();
    // Lowercased once, so that the plain comparisons below work for names in any case.
    const std::wstring name = tagName != nullptr ? asciiLowered({tagName->getString(), tagName->length()}) : L"";
    bool present = false;
    // An anchor without href does not end the question. It falls through to the contenteditable
    // and role tests, as do a hidden input and media without controls.
    if (name == L"a" || name == L"area") {
        trimmedAttribute(node, L"href", present);
        if (present)
            return true;
    } else if (name == L"button" || name == L"select" || name == L"textarea" || name == L"iframe" ||
               name == L"summary") {
        return true;
    } else if (name == L"input") {
        if (!equalsAsciiNoCase(trimmedAttribute(node, L"type", present), L"hidden"))
            return true;
    } else if (name == L"audio" || name == L"video") {
        trimmedAttribute(node, L"controls", present);
        if (present)
            return true;
    }
    // Present with any value but "false" counts as editable, so a bare contenteditable does too.
    // The present flag has to be tested because a missing attribute also gives an empty string,
    // which differs from "false".
    const std::wstring editable = trimmedAttribute(node, L"contenteditable", present);
    if (present && !equalsAsciiNoCase(editable, L"false"))
        return true;
    // The role comes from the engine's current tag and not from the node, so node must be the node
    // of that tag, as it is in runProgram31.
    TagClass *tag = engine.getCurrentTag();
    const wchar_t *role = tag != nullptr ? getAriaRoleName(tag->tagDis.roleNumber()) : nullptr;
    static const wchar_t *const kWidgets[] = {
        L"button",     L"checkbox",         L"combobox",      L"gridcell", L"link",      L"listbox", L"menuitem",
        L"option",     L"menuitemcheckbox", L"menuitemradio", L"radio",    L"scrollbar", L"slider",  L"switch",
        L"spinbutton", L"searchbox",        L"tab",           L"textbox",  L"treeitem"};
    for (const wchar_t *widget : kWidgets)
        if (role != nullptr && equalsAsciiNoCase(role, widget))
            return true;
    return false;
}

// The items of a composite widget (tabs, options, menu items...) are reached with the arrow keys:
// all but the current one take tabindex="-1", so that Tab enters and leaves the widget once.
bool isArrowKeyItem(ValEngine &engine)
{
    // The roles below also stand in kWidgets above, so isKeyboardReachable answers true for them.
    // runProgram31 asks both functions, and this one keeps tabindex="-1" on a tab or a menu item
    // from being reported.
    TagClass *tag = engine.getCurrentTag();
    const wchar_t *role = tag != nullptr ? getAriaRoleName(tag->tagDis.roleNumber()) : nullptr;
    if (role == nullptr)
        return false;
    static const wchar_t *const kItems[] = {L"tab",      L"option",           L"treeitem",      L"gridcell",
                                            L"menuitem", L"menuitemcheckbox", L"menuitemradio", L"radio"};
    for (const wchar_t *item : kItems)
        if (equalsAsciiNoCase(role, item))
            return true;
    return false;
}

// The ID token of HTML 4: a letter, then letters, digits, "-", "_", ":" and ".". Current HTML
// takes any token without white space; this stricter test decides which advice such an ID gets.
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// Expects text that ends with a null character. An empty string fails at the first test. "a1.b"
// passes, "1a" fails because digits are allowed from the second character on, and a space anywhere
// makes it fail.
bool isHtml4IdToken(const wchar_t *p)
{
    if (!isAsciiLetter(*p))
        return false;
    for (p++; *p != 0; p++)
        if (!isAsciiLetter(*p) && !(*p >= L'0' && *p <= L'9') && *p != L'-' && *p != L'_' && *p != L':' && *p != L'.')
            return false;
    return true;
}

// The name of a configured element right after a '<' of the value, or empty. Scanning stops at
// the next '<', where the following try begins, so every character is read a bounded number of
// times.
size_t markupNameAt(const CfgStore *cfg, const wchar_t *s, size_t length, size_t at, size_t &next, StrStore &name)
{
    // Returns the length of the name, or 0 when no configured element is named. next lands beyond
    // at in either case, so the caller's loop always moves on. In "a <b> c" the try starts at 2,
    // the name is the one character at 3, and next becomes 4.
    size_t i = at + 1;
    next = i;
    while (i < length && isHtmlWhitespace(s[i]))
        i++;
    if (i < length && s[i] == L'/')
        i++;
    const size_t start = i;
    while (i < length && !isHtmlWhitespace(s[i]) && s[i] != L'>' && s[i] != L'<')
        i++;
    // Set before the tests, because a failed try must also tell where to go on. In "<b<i>" the
    // first try stops at the second '<' and gives 0, and the next try begins exactly there.
    next = i;
    // The name must be followed by more text: white space or '>', not the end nor another '<'.
    if (i == start || i >= length || s[i] == L'<')
        return 0;
    constexpr size_t kLongestName = 64;
    // Longer runs are not looked up at all, which spares the copy and the search for text that
    // merely follows a '<'.
    if (i - start > kLongestName || cfg == nullptr)
        return 0;
    name.setStringN(s + start, i - start);
    // name may hold a word that is no configured element, so the caller may use it only when the
    // result is above 0.
    return cfg->searchForNameFirst(CfgStore::tagNames, name) >= 0 ? i - start : 0;
}

}  // namespace

namespace checks {

// Reads white space, an optional sign and a run of digits, and ignores what follows: " -1x" gives
// -1. False means that there was no digit, and value is then 0, so the caller has to look at the
// result to tell that from a real "0".
bool readLeadingInteger(const wchar_t *text, int64_t &value)
{
    value = 0;
    if (text == nullptr)
        return false;
    const wchar_t *p = text;
    while (isHtmlWhitespace(*p))
        p++;
    bool negative = false;
    // The increment steps over the sign whichever it is, while the comparison looks at the
    // character before the step.
    if (*p == L'+' || *p == L'-')
        negative = *p++ == L'-';
    const wchar_t *digits = p;
    while (*p >= L'0' && *p <= L'9')
        p++;
    // Catches text without digits and also a sign that stands alone.
    if (p == digits)
        return false;
    const int64_t magnitude = digitRunValue(digits, p, 10);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Values with server code are passed over, since their final text is not known here. The remaining
// work is done by string check 14: a result of 0 means there is nothing to report.
void checkLengthUnit(InterpreterW &interpreter, const wchar_t *attributeName)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return;
    TagDisAtt *attribute = attributeNamed(*engine, attributeName);
    if (attribute == nullptr || attribute->hasServerCode() != 0)
        return;
    // A value the attribute's value types refused has been reported already, with its unit.
    if (!attribute->isAccepted())
        return;
    StrStore value(attribute->resolvedValue());
    if (checkStringExRP(interpreter, 0, 14, &value) == 0)
        return;
    StrStore unit;
    // The unit is read after check 14 has answered, from a variable tied to that check. If the
    // variable is not defined, the message still goes out with an empty unit.
    if (const SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex14unit");
        found != nullptr && found->value.isDefined()) {
        VarStore copy(found->value);
        copy.convertToString();
        unit.append(copy.getText());
    }
    const StrStore element = currentTagName(*engine);
    const LocStore place = valuePlace(*attribute);
    report(interpreter, CheckMessage::cssUnitInAttribute, &place,
           {.text1 = attribute->writtenName().getString(), .text2 = element.getString(), .text3 = unit.getString()});
}

// Works on the attribute under the tag cursor, unlike programs 27, 31 and 40, which search by
// name. The advice about the attribute's name comes first because it also applies without a value;
// the tests after hasNoValue need the text.
int64_t runProgram26(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    TagDisAtt *attribute = attributeAt(*engine, engine->tagCursor().entryIndex);
    if (attribute == nullptr)
        return 0;
    const StrStore name(attribute->writtenName());
    if (name.beginsWithNoCase(L"on")) {
        // With this document type flag the handler message has no limit. The bare name "on" is
        // left out, as AMP uses that attribute for its own actions, and it does not fall through
        // to the general advice either.
        if (isDocTypeFlag0x1000000(*engine)) {
            if (name.length() > 2)
                report(interpreter, CheckMessage::ampEventHandler, nullptr, {.text1 = name.getString()});
        } else if (incrementMsgCount(interpreter, L"script_att_inline_dontuse_msgcount") <= 3) {
            report(interpreter, CheckMessage::inlineEventHandler, nullptr);
        }
    }
    if (attribute->hasNoValue())
        return 0;
    const StrStore &value = attribute->resolvedValue();
    const LocStore place = valuePlace(*attribute);
    const wchar_t *p = value.getString();
    while (isHtmlWhitespace(*p))
        p++;
    // The order of the two conditions matters: the counter rises only for values that do begin
    // with the prefix, after white space.
    if (beginsWithNoCase(p, L"javascript:") &&
        incrementMsgCount(interpreter, L"scriptattstartswithjavascript_msgcount") <= 3)
        report(interpreter, CheckMessage::javascriptPseudoProtocol, &place);
    constexpr int32_t kCategoryLegacyHtml = 17;
    // The variable is set before the inner conditions are tested. The first attribute to get here
    // therefore settles the question for the later ones, even when it leads to no message.
    if (isRunFlag1(*engine) && !isHtml5OrNoDocType(*engine) && !variableExists(interpreter, L"runprogram26dslm")) {
        interpreter.getVariables().setText(L"runprogram26dslm", L"checked!");
        const CfgStore *cfg = engine->getCfgStore();
        if (variableHasText(interpreter, L"headtagcount") && cfg != nullptr &&
            cfg->getEntryKind(CfgStore::categories, kCategoryLegacyHtml) == 1 &&
            !variableExists(interpreter, L"metahttpequivcontent-script-typeused")) {
            StrStore slash;
            // slash stays empty when the links are not shown, so the message gets an empty second
            // argument.
            if (showMoreInfoLinks(*engine))
                interpreter.getValueString(slash, 11);
            report(interpreter, CheckMessage::defaultScriptLanguageMissing, nullptr,
                   {.text1 = name.getString(), .text2 = slash.getString()});
        }
    }
    // Runs for each attribute that has a value, whether or not advice was given above or a message
    // limit was reached.
    ScriptScanner scanner(*engine, *attribute);
    checkScriptSyntax(*engine, scanner);
    if (isXmlMode(*engine)) {
        // The check takes a pointer to a changeable string, so it gets a copy and the attribute's
        // resolved value stays as it is.
        StrStore copy(value);
        if (checkStringExRP(interpreter, 0, 38, &copy) != 0) {
            StrStore text;
            interpreter.getValueString(text, 48);
            report(interpreter, CheckMessage::scriptAttributeNeedsEscaping, &place, {.text1 = text.getString()});
        }
    }
    return 0;
}

int64_t runProgram27(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isInsideForm(*engine))
        return 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"name");
    if (attribute == nullptr || !isFormObjectName(attribute->resolvedValue()))
        return 0;
    const StrStore name(attribute->writtenName());
    // The arguments hold bare pointers, so name and the attribute must live until report has
    // returned.
    const CheckArgs args{.text1 = name.getString(), .text2 = attribute->resolvedValue().getString()};
    const LocStore place = valuePlace(*attribute);
    if (showMoreInfoLinks(*engine))
        report(interpreter, CheckMessage::formObjectName, &place, args);
    else
        report(interpreter, CheckMessage::formObjectName, &place, args, {L"plain"});
    return 0;
}

// Handles one tabindex in this order: skip a node already seen, read the number, give
// accessibility advice, then look for a positive value used before. The last step does not depend
// on accessibility checking.
int64_t runProgram31(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"tabindex");
    if (attribute == nullptr)
        return 0;
    ZrNodeClass *node = currentTagNode(*engine);
    // Remembers the last node handled. A second run for the same node would otherwise raise the
    // counters again and find the node's own value in tabindexusedarray, reporting it as a
    // duplicate of itself.
    VarStore &last = interpreter.getVariables().findOrAdd(L"tabindexattprogram_lastnodeprocessed")->value;
    if (node != nullptr && last.getNodePtr() == node)
        return 0;
    last.setNodePtr(node);
    int64_t value = 0;
    if (!readLeadingInteger(attribute->resolvedValue().getString(), value))
        return 0;
    const LocStore place = valuePlace(*attribute);
    const bool accessibility = isAccessibilityChecking(*engine);
    if (value == 0 && accessibility && node != nullptr && node->isElement()) {
        int32_t flags = 0;
        if (node->isInteractiveContent(2, &flags, nullptr)) {
            if (incrementMsgCount(interpreter, L"tabindex_value_zero_with_interact_acc_msgcount") <= 3)
                report(interpreter, CheckMessage::tabindexZeroOnInteractive, &place);
            // Leaves before last_tabindex_value is touched. After 5, a link with 0 keeps 5 as the
            // previous value, so a following 3 is still reported. An element that is not
            // interactive goes on, and its 0 is itself compared with the 5.
            return 0;
        }
    }
    if (accessibility) {
        if (value > 0 && incrementMsgCount(interpreter, L"tabindex_value_1_or_greater_acc_msgcount") <= 3)
            report(interpreter, CheckMessage::tabindexPositive, &place);
        // On any other element -1 only lets a script focus it, which is what it is for.
        if (value < 0 && node != nullptr && node->isElement() && isKeyboardReachable(*engine, *node) &&
            !isArrowKeyItem(*engine) && incrementMsgCount(interpreter, L"tabindex_value_neg_1_acc_msgcount") <= 1)
            report(interpreter, CheckMessage::tabindexNegative, &place);
        // Negative values take no part in the tab order, so they neither get compared nor replace
        // the previous value. In the sequence 1, 3, 2, 3 the 2 is reported against 3 and then
        // becomes the new previous value, so the last 3 passes.
        if (value >= 0) {
            VarStore &lastValue = interpreter.getVariables().findOrAdd(L"last_tabindex_value")->value;
            const int64_t previous = lastValue.isNumber() ? lastValue.getInt() : 0;
            if (value < previous)
                report(interpreter, isWcag2Checking(*engine) ? CheckMessage::tabOrderWcag2 : CheckMessage::tabOrder,
                       &place, {.int1 = previous});
            lastValue.setInt(value);
        }
    }
    // Many elements may share 0 or -1, so the search for repeated values is limited to positive
    // ones.
    if (value < 1)
        return 0;
    StrStore valueText;
    // The number is written out again and not taken from the attribute, so "5" and "05" are stored
    // and found as the same text.
    valueText.appendLongLong(value);
    // The first use of a value is stored and ends the program. A later use is the one reported, at
    // its own place.
    if (!ruleArrayHolds(interpreter, L"tabindexusedarray", valueText.getString(), valueText.length())) {
        VarStore &array = interpreter.getVariables().findOrAdd(L"tabindexusedarray")->value;
        // A variable just added is not an array yet, so it is made an empty one before the first
        // append.
        if (!array.isArray())
            array.setToEmptyArray();
        array.appendArrayString(valueText.getString());
        return 0;
    }
    // Each value has a counter of its own, for example tabindex_used_msg_for_5_msgcount. A 5 used
    // four times gives one message, and a repeated 7 still gets its own.
    StrStore counter(L"tabindex_used_msg_for_");
    counter.append(valueText).append(L"_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > 1)
        return 0;
    LocStore first;
    attribute->fillValueStartLocation(first);
    report(interpreter, CheckMessage::tabindexUsedBefore, &first, {.int1 = value});
    return 0;
}

// An XML name, as the XHTML DTDs type an id (the parser strips the white space at its edges).
bool isXmlNameValue(const StrStore &value)
{
    // Trims a copy, so the caller's value keeps its outer white space. White space inside the name
    // is left in place and has to pass isXmlNameChar like any other character.
    StrStore trimmed(value);
    trimmed.trimHtmlWhitespace();
    const wchar_t *p = trimmed.getString();
    if (p == nullptr || !isNameStartChar(*p))
        return false;
    for (p++; *p != 0; p++)
        if (!isXmlNameChar(*p))
            return false;
    return true;
}

// True means that runProgram40 may store the ID; it does not mean that nothing was reported. Tests
// run from the general to the particular: string check 36, the HTML 4 token, then the rules of the
// document type, with HTML 4 wording as the last resort.
bool checkIdValueSyntax(InterpreterW &interpreter, const StrStore &value, int64_t attributeIndex)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return true;
    TagDisAtt *attribute = attributeAt(*engine, attributeIndex);
    LocStore place;
    if (attribute != nullptr)
        attribute->fillValueLocation(place);
    const LocStore *at = attribute != nullptr ? &place : nullptr;
    StrStore copy(value);
    if (checkStringExRP(interpreter, 0, 36, &copy) != 0)
        return true;
    // A strict token is accepted for the document types handled below too, so it leaves early with
    // at most the advice on periods and colons.
    if (isHtml4IdToken(value.getString())) {
        checkIdPeriodsColons(interpreter, value, place);
        return true;
    }
    if (isHtml5OrNoDocType(*engine)) {
        // Check 35 is the looser test. A value such as "1.2" that passes it can get both pieces of
        // advice, while "a$b" gets neither, as it has no period or colon and begins with a letter.
        if (checkStringExRP(interpreter, 0, 35, &copy) != 0) {
            checkIdPeriodsColons(interpreter, value, place);
            checkIdFirstCharacter(interpreter, *engine, value, place);
            return true;
        }
        report(interpreter, CheckMessage::idInvalidHtml5, at, {.text1 = value.getString()},
               {isInForeignContent(*engine) ? L"foreign" : L"html"});
        return false;
    }
    const StrStore name(attribute != nullptr ? attribute->writtenName().getString() : L"id");
    if (isXhtml10DocType(*engine) || isXhtml11DocType(*engine)) {
        if (isXmlNameValue(value)) {
            checkIdPeriodsColons(interpreter, value, place);
            return true;
        }
        // A value that is no XML name is reported in either case. Check 35 selects the message and
        // also the result, so a promoted value can still be stored.
        const bool promoted = checkStringExRP(interpreter, 0, 35, &copy) != 0;
        report(interpreter, promoted ? CheckMessage::idXhtmlSyntaxPromoted : CheckMessage::idXhtmlSyntax, at,
               {.text1 = name.getString()});
        return promoted;
    }
    bool asp = false;
    bool underscore = false;
    // The ASP prefixes are tested first, so "_aspForm" does not count as a plain underscore ID.
    // For others the leading underscores are skipped and the rest must be a token: "__nav"
    // qualifies, "__1a" and "___" do not.
    if (value.beginsWithChar(L'_')) {
        if (value.beginsWithNoCase(L"__asp") || value.beginsWithNoCase(L"_asp")) {
            asp = true;
        } else {
            const wchar_t *rest = value.getString();
            while (*rest == L'_')
                rest++;
            underscore = isHtml4IdToken(rest);
        }
    }
    const CheckArgs args{.text1 = name.getString()};
    // Returns before check 35, so an ID whose sole flaw is its leading underscores gets this
    // message and is accepted.
    if (underscore) {
        report(interpreter, CheckMessage::idUnderscore, at, args);
        return true;
    }
    // Values current HTML takes are warnings that standards-compliant mode promotes.
    const bool promoted = checkStringExRP(interpreter, 0, 35, &copy) != 0;
    CheckMessage message = promoted ? CheckMessage::idHtml4SyntaxPromoted : CheckMessage::idHtml4Syntax;
    if (asp)
        message = promoted ? CheckMessage::idHtml4SyntaxAspPromoted : CheckMessage::idHtml4SyntaxAsp;
    report(interpreter, message, at, args);
    // An ID with an ASP prefix is accepted even when check 35 refuses it; other values need that
    // check to pass.
    return asp || promoted;
}

int64_t runProgram40(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    // Starts at 0 because attributeNamed may leave it untouched. The index is passed on so that
    // checkIdValueSyntax can find the attribute's place and written name again.
    int64_t index = 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"id", &index);
    if (attribute == nullptr)
        return 0;
    const StrStore &value = attribute->resolvedValue();
    const wchar_t *p = value.getString();
    while (isHtmlWhitespace(*p))
        p++;
    // Values that are empty, consist of white space or hold server code get no syntax check, and
    // value 24 is left as it was.
    if (*p == 0 || interpreter.hasServerCodeMarker(value))
        return 0;
    if (!checkIdValueSyntax(interpreter, value, index))
        return 0;
    // The syntax check has seen the value with its outer white space; what goes into value 24 is
    // the trimmed form. A refused ID does not get this far.
    StrStore trimmed(value);
    trimmed.trimHtmlWhitespace();
    interpreter.setValueString(24, trimmed);
    return 0;
}

int64_t runProgram44(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    TagDisAtt *attribute = attributeAt(*engine, engine->tagCursor().entryIndex);
    if (attribute == nullptr || attribute->hasNoValue())
        return 0;
    // The value as written: a '<' written as a character reference ("Into&#60;U&#62;") is the
    // text the message itself asks for, not a tag.
    const StrStore &value = attribute->value();
    const wchar_t *s = value.getString();
    const size_t length = value.length();
    const CfgStore *cfg = engine->getCfgStore();
    StrStore name;
    bool found = false;
    // Stops at the first configured element, so one attribute gives at most one message. In "Use
    // <b> here" the loop walks to 4, the try finds the name and sets next to 6, and found ends the
    // loop. In "x < y" the name runs to the end of the text and does not count.
    for (size_t at = 0; at < length && !found;) {
        if (s[at] != L'<') {
            at++;
            continue;
        }
        size_t next = at + 1;
        found = markupNameAt(cfg, s, length, at, next, name) > 0;
        at = next;
    }
    if (!found)
        return 0;
    const StrStore attributeName(attribute->writtenName());
    // The general message stands unless the attribute is title or summary, which have their own
    // wording. The test uses the written name and ignores case.
    CheckMessage message = CheckMessage::tagsInAttribute;
    if (attributeName.equalsNoCase(L"title"))
        message = CheckMessage::tagsInTitle;
    if (attributeName.equalsNoCase(L"summary"))
        message = CheckMessage::tagsInSummary;
    const LocStore place = valuePlace(*attribute);
    report(interpreter, message, &place, {.text1 = attributeName.getString(), .text2 = name.getString()});
    return 0;
}

}  // namespace checks
