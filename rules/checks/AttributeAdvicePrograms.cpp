// Programs 24, 26, 27, 31, 40 and 44: advice on one attribute value of the current tag (CSS
// units in size attributes, script attributes, form control names, tabindex, id values and
// markup inside text attributes).
#include <climits>
#include <cwchar>

#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/ScriptScanner.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/checks/AdvicePrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/NumberSyntax.h"

namespace {

// Gives advice on attributes of the tag that the engine currently holds, either the entry it is at
// or one looked up by name. The program functions fetch the attribute through the small helpers,
// test its resolved value, build a message and hand it to the interpreter with a location. State
// lasts between calls in the interpreter's variable store and message counters, which limit
// repeats, remember earlier tabindex values and mark checks already done. Counters are raised
// after the other conditions hold, so they count matching cases and not calls. The ID checks end
// by passing an accepted ID on as a value string.
const wchar_t *const kLinkInlineHandlers = L"https://developer.mozilla.org/en-US/docs/Learn/JavaScript/Building_blocks/Events#inline_event_handlers_%E2%80%94_dont_use_these";
const wchar_t *const kLinkAmpHandlers = L"https://amp.dev/documentation/guides-and-tutorials/learn/spec/amphtml#html-tags";
const wchar_t *const kLinkScriptType = L"https://www.w3.org/TR/html401/interact/scripts.html#h-18.2.2.1";
const wchar_t *const kLinkTabindex = L"https://developer.mozilla.org/en-US/docs/Web/HTML/Global_attributes/tabindex";
const wchar_t *const kLinkTabindexPositive = L"https://www.scottohara.me/blog/2019/05/25/tabindex.html";
const wchar_t *const kLinkFocusOrder = L"https://www.w3.org/WAI/WCAG21/Understanding/focus-order.html";

// Entry 0 of a tag holds its name, so attributes start at index 1 and anything lower gives null.
// That test has to come before the cast, because a negative index would turn into a huge unsigned
// one.
TagDisAtt *attributeAt(ValEngine &engine, int64_t index)
{
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index))) return nullptr;
    return tag->tagDis.getEntry(static_cast<uint64_t>(index));
}

// The current tag's attribute of that name (ignoring case), or null.
TagDisAtt *attributeNamed(ValEngine &engine, const wchar_t *name, int64_t *index = nullptr)
{
    // Without a current tag the function returns before touching the index argument, so a caller
    // must initialise its variable, as runProgram40 does with 0.
    TagClass *tag = engine.getCurrentTag();
    if (tag == nullptr) return nullptr;
    const int64_t at = tag->tagDis.findAttNoCase(name);
    if (index != nullptr) *index = at;
    // A result of 0 or less means there is no such attribute; the null it leads to is the normal
    // "not present" answer that callers test for.
    return at > 0 ? attributeAt(engine, at) : nullptr;
}

// Reads the name from entry 0 and falls back to an empty string when there is no tag or the tag
// has no entries, so callers can compare the result without a null test.
StrStore currentTagName(ValEngine &engine)
{
    TagClass *tag = engine.getCurrentTag();
    const TagDisAtt *entry = tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
    return StrStore(entry != nullptr ? entry->name().getString() : L"");
}

LocStore valuePlace(const TagDisAtt &attribute)
{
    LocStore place;
    attribute.fillValueLocation(place);
    return place;
}

// An entry can be in the store and still hold no defined value, so both are tested. The text may
// be empty here, unlike in variableHasText.
bool variableExists(InterpreterW &interpreter, const wchar_t *name)
{
    const SymbolValueEntry *entry = interpreter.getVariables().find(name);
    return entry != nullptr && entry->value.isDefined();
}

bool variableHasText(InterpreterW &interpreter, const wchar_t *name)
{
    const SymbolValueEntry *entry = interpreter.getVariables().find(name);
    if (entry == nullptr || !entry->value.isDefined()) return false;
    // The conversion to text changes the object it is called on, so it runs on a copy and the
    // stored variable keeps its own type.
    VarStore copy(entry->value);
    copy.convertToString();
    const wchar_t *text = copy.getText();
    return text != nullptr && *text != 0;
}

// These are names that a script can already reach on a form object. A control with one of them,
// such as name="submit", can hide the form's own member. The null pointer closes the list and must
// stay last.
bool isFormObjectName(const StrStore &value)
{
    static const wchar_t *const names[] = {L"action", L"elements", L"encoding", L"length",    L"method",
                                           L"name",   L"target",   L"reset",    L"submit",    L"onreset",
                                           L"onsubmit", L"acceptCharset", L"enctype", nullptr};
    return isInListNoCase(value.getString(), names);
}

// Whether the current tag stands inside a form, its own element not counted.
bool isInsideForm(ValEngine &engine)
{
    const StrStore name = currentTagName(engine);
    // For a tag other than form, an open form element is enough. A form tag could find itself that
    // way, so its case is decided by walking up from the parent node instead.
    if (!name.equalsNoCase(L"form")) return engine.isElementOpen(L"form");
    const ZrNodeClass *node = engine.currentTagNode();
    // With no node, or no parent, the walk has no steps and the answer is false.
    for (const ZrNodeClass *up = node != nullptr ? node->getParent() : nullptr; up != nullptr; up = up->getParent())
        if (up->isElement() && up->isNamed(L"form")) return true;
    return false;
}

// Advises on IDs that are valid but awkward in selectors: in CSS, "#a.b" means ID "a" with class
// "b". An ID without either character leaves before the counter is raised, so the three messages
// allowed are spent on IDs that really contain one.
void checkIdPeriodsColons(InterpreterW &interpreter, ValEngine &engine, const StrStore &value, const LocStore &place)
{
    if (value.findChar(L'.') < 0 && value.findChar(L':') < 0) return;
    if (interpreter.incrementMsgCount(L"idattvalueperiodcolon_msgcount") > 3) return;
    StrStore text(L"The \"");
    text.append(value).append(L"\" ID value contains one or more periods (.) or colons (:). While technically valid, "
                              L"these characters can have special meanings and their use may cause problems with "
                              L"JavaScript and CSS.");
    engine.appendIfMoreInfo(text, L"It is recommended that periods and colons not be used in ID values, and that ID "
                                  L"values start with an alpha character (a-z and A-Z) and contain only the following "
                                  L"characters: (A-Z), (a-z), (0-9), hyphens (-), and underscores (_). It's also "
                                  L"recommended that ID values be treated as case-sensitive.");
    text.appendShownTimesNote(3);
    interpreter.addWarningEx(0xd, 2012012601, 40, text, &place);
}

// Handles IDs whose first character is not an ASCII letter, for example "1st" or "_main".
// checkIdValueSyntax calls it for HTML5 or missing document types, after the stricter HTML 4 token
// test has failed.
void checkIdFirstCharacter(InterpreterW &interpreter, ValEngine &engine, const StrStore &value, const LocStore &place)
{
    const wchar_t first = value.getString()[0];
    if ((first >= L'a' && first <= L'z') || (first >= L'A' && first <= L'Z')) return;
    // These are hidden fields that ASP.NET generates, whose names a page author does not choose.
    // The comparison is exact in case and applies to input elements alone; the exit comes before
    // the counter, so they use up none of the three messages.
    if (currentTagName(engine).equalsNoCase(L"input") &&
        (value.equals(L"__VIEWSTATE") || value.equals(L"__EVENTVALIDATION") || value.equals(L"__EVENTTARGET")))
        return;
    if (interpreter.incrementMsgCount(L"idattvaluenostartswithalpha_msgcount") > 3) return;
    StrStore text(L"The \"");
    text.append(value).append(L"\" ID value does not start with an alphabetic character. ");
    if (engine.showMoreInfoLinks())
        text.append(L"Even though this is technically allowed by HTML5, it is recommended that ID values start with an "
                    L"alpha character (a-z and A-Z) and contain only the following characters: (A-Z), (a-z), (0-9), "
                    L"hyphens (-), and underscores (_). It's also recommended that ID values be treated as "
                    L"case-sensitive. Using ID values that follow these recommendations will help avoid "
                    L"miscellaneous problems with CSS and JavaScript and will also be HTML 4.01 compatible. Note "
                    L"that spaces are not allowed.");
    else
        text.append(L"This is not recommended even though it's technically allowed by HTML5.");
    text.appendShownTimesNote(3);
    interpreter.addWarningEx(0xd, 2012012700, 25, text, &place);
}

// The ID token of HTML 4: a letter, then letters, digits, "-", "_", ":" and ".". Current HTML
// takes any token without white space; this stricter test decides which advice such an ID gets.
bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// An empty string fails on the first test, because its terminator is not a letter, so the loop
// never steps past the end. "a1.b" passes, while "_a", "1a" and "a b" fail.
bool isHtml4IdToken(const wchar_t *p)
{
    if (!isAsciiLetter(*p)) return false;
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
    // The output position starts just behind the '<' and can only move forward from there, so the
    // caller's loop always advances. White space and one slash before the name are skipped, which
    // makes "< b>" and "</b>" both yield "b".
    size_t i = at + 1;
    next = i;
    while (i < length && isHtmlWhitespace(s[i])) i++;
    if (i < length && s[i] == L'/') i++;
    const size_t start = i;
    while (i < length && !isHtmlWhitespace(s[i]) && s[i] != L'>' && s[i] != L'<') i++;
    // This is handed back even when the try fails. In "<b<i>" the first try stops at the second
    // '<' and is rejected, and the caller goes on from exactly that character and finds "i".
    next = i;
    // The name must be followed by more text: white space or '>', not the end nor another '<'.
    if (i == start || i >= length || s[i] == L'<') return 0;
    constexpr size_t kLongestName = 64;
    // An overlong run of text is dropped before it is copied or looked up, and without a
    // configuration no name can be recognised. The name may be overwritten although the lookup
    // then fails, so callers use it only after a nonzero result.
    if (i - start > kLongestName || cfg == nullptr) return 0;
    name.setStringN(s + start, i - start);
    return cfg->searchForNameFirst(CfgStore::tagNames, name) >= 0 ? i - start : 0;
}

}  // namespace

namespace checks {

// Parses an optional sign and a run of digits after leading white space, ignoring whatever
// follows: " -12px" gives -12. It returns false with the value at 0 when the text is null or has
// no digit, as with "+" or "abc", so the result tells a real 0 from a failed read.
bool readLeadingInteger(const wchar_t *text, int64_t &value)
{
    value = 0;
    if (text == nullptr) return false;
    const wchar_t *p = text;
    while (isHtmlWhitespace(*p)) p++;
    bool negative = false;
    // The character is compared before the pointer moves on, so a sign of either kind is consumed
    // but only '-' sets the flag.
    if (*p == L'+' || *p == L'-') negative = *p++ == L'-';
    const wchar_t *digits = p;
    while (*p >= L'0' && *p <= L'9') p++;
    if (p == digits) return false;
    const int64_t magnitude = digitRunValue(digits, p, 10);
    value = negative ? -magnitude : magnitude;
    return true;
}

// Reports a CSS unit in an HTML size attribute when string check 14 gives a nonzero result.
// Attributes containing server code are left out. The check gets a copy of the value, so the
// attribute itself is not exposed to changes.
void checkLengthUnit(InterpreterW &interpreter, const wchar_t *attributeName)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return;
    TagDisAtt *attribute = attributeNamed(*engine, attributeName);
    if (attribute == nullptr || attribute->hasServerCode() != 0) return;
    // A value the attribute's value types refused has been reported already, with its unit.
    if (!attribute->isAccepted()) return;
    StrStore value(attribute->resolvedValue());
    if (interpreter.checkStringExRP(0, 14, &value) == 0) return;
    StrStore unit;
    // The unit is read from a variable after the check has run, so this lookup must stay behind
    // the call. If the variable is undefined the unit stays empty and the message is still sent.
    if (const SymbolValueEntry *found = interpreter.getVariables().find(L"checkstringex14unit");
        found != nullptr && found->value.isDefined()) {
        VarStore copy(found->value);
        copy.convertToString();
        unit.append(copy.getText());
    }
    StrStore text(L"Attribute values for the \"");
    text.append(attribute->writtenName()).append(L"\" attribute of the <").append(currentTagName(*engine));
    text.append(L"> element should not contain CSS length units like \"").append(unit);
    text.append(L"\". CSS length units should only be used in CSS syntax, not HTML/XHTML syntax.");
    const LocStore place = valuePlace(*attribute);
    interpreter.addErrorEx(0x1, 2003120400, 0, text, &place);
}

// Works on the attribute the engine is currently at, in stages: advice on the name, advice on a
// "javascript:" prefix, a check for a declared default script language, then a scan of the script
// itself. Messages from earlier stages do not stop later ones, so one attribute can receive
// several.
int64_t runProgram26(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    TagDisAtt *attribute = attributeAt(*engine, engine->currentEntryIndex);
    if (attribute == nullptr) return 0;
    const StrStore name(attribute->writtenName());
    if (name.beginsWithNoCase(L"on")) {
        if (engine->isDocTypeFlag0x1000000()) {
            // The bare attribute "on" has length 2 and is allowed in AMP, whereas "onclick" with 7
            // is an error. In such documents the general advice against inline handlers is not
            // given, because it belongs to the other branch.
            if (name.length() > 2) {
                StrStore text(L"The \"");
                text.append(name).append(L"\" attribute and all attributes starting with \"on\" are prohibited in AMP "
                                         L"HTML documents.|| Note: The attribute with the literal name \"on\" (no "
                                         L"suffix) is allowed.");
                engine->appendMoreInfo(text, kLinkAmpHandlers);
                interpreter.addErrorEx(0x2000001, -1, 55, text, nullptr);
            }
        } else if (interpreter.incrementMsgCount(L"script_att_inline_dontuse_msgcount") <= 3) {
            StrStore text(L"Avoid inline event handlers because they are considered bad practice.");
            if (engine->showMoreInfoLinks())
                text.append(L" They quickly become unmanageable and inefficient, and they mix up HTML and JavaScript.");
            engine->appendMoreInfo(text, kLinkInlineHandlers);
            text.appendShownTimesNote(3);
            interpreter.addInfoEx(0x1, 2024100400, 11, text, nullptr);
        }
    }
    // The name checks above apply even to an attribute without a value; everything below reads the
    // value.
    if (attribute->hasNoValue()) return 0;
    const StrStore &value = attribute->resolvedValue();
    const LocStore place = valuePlace(*attribute);
    const wchar_t *p = value.getString();
    while (isHtmlWhitespace(*p)) p++;
    // The prefix is tested first, so the short-circuit keeps other values from raising the
    // counter. Leading white space was skipped above, which means "  javascript:go()" matches too.
    if (beginsWithNoCase(p, L"javascript:") &&
        interpreter.incrementMsgCount(L"scriptattstartswithjavascript_msgcount") <= 3) {
        StrStore text(L"It is recommended that the unnecessary pseudo-protocol \"javascript:\" be removed. An exception "
                      L"would be if this is actually a real JavaScript label statement and it is used as such (this "
                      L"is rare).");
        text.appendShownTimesNote(3);
        interpreter.addWarningEx(0x1, 2016062200, 35, text, &place);
    }
    constexpr int32_t kCategoryLegacyHtml = 17;
    if (engine->isRunFlag1() && !engine->isHtml5OrNoDocType() && !variableExists(interpreter, L"runprogram26dslm")) {
        // The mark is set before the remaining conditions are tested. The first script attribute
        // to get here therefore settles the question, and later ones skip the block even if no
        // message was sent.
        interpreter.getVariables().setText(L"runprogram26dslm", L"checked!");
        const CfgStore *cfg = engine->getCfgStore();
        // The message needs a head count with text, category 17 at kind 1 and no variable
        // recording a Content-Script-Type declaration. Any one of these failing suppresses it.
        if (variableHasText(interpreter, L"headtagcount") && cfg != nullptr &&
            cfg->getEntryKind(CfgStore::categories, kCategoryLegacyHtml) == 1 &&
            !variableExists(interpreter, L"metahttpequivcontent-script-typeused")) {
            StrStore text(L"The \"");
            text.append(name).append(L"\" scripting attribute was used but a default scripting language has not been "
                                     L"defined (note that Quillmark would not see this declaration if it is sent as "
                                     L"an HTTP header by a web server).");
            if (engine->showMoreInfoLinks()) {
                // Value string 11 is placed directly before the closing '>' of the sample meta
                // tag, so the sample can follow the syntax of the document.
                StrStore slash;
                interpreter.getValueString(slash, 11);
                text.append(L" HTML 4.01 (but not HTML5) require this. However, leaving this out should not cause "
                            L"problems unless the default \"text/javascript\" is incorrect. If you still want to "
                            L"define a default scripting language, then include this in the <head> section of the "
                            L"document to specify \"text/javascript\" as the default scripting language: <meta "
                            L"http-equiv=\"Content-Script-Type\" content=\"text/javascript\"");
                text.append(slash).append(L">. Because this issue is unlikely to cause problems, consider ignoring "
                                          L"or disabling this message.");
                engine->appendMoreInfo(text, kLinkScriptType);
            }
            text.appendShownTimesNote(1);
            interpreter.addWarningEx(0x1, 2012030805, 0, text, nullptr);
        }
    }
    // The scanner is built from the engine and this attribute and then handed to the engine's
    // syntax check. This runs whether or not advice was given above.
    ScriptScanner scanner(*engine, *attribute);
    engine->checkScriptSyntax(scanner);
    if (engine->isXmlMode()) {
        // In XML mode string check 38 also runs, on a copy because the value is a constant
        // reference into the attribute. The whole error text comes from value string 48, fetched
        // once the check has returned nonzero.
        StrStore copy(value);
        if (interpreter.checkStringExRP(0, 38, &copy) != 0) {
            StrStore text;
            interpreter.getValueString(text, 48);
            interpreter.addErrorEx(0x1, 2012070306, 0, text, &place);
        }
    }
    return 0;
}

// Compares the tag's name attribute with the form member names, and only for a tag within a form.
// A form tag's own name is not tested unless another form encloses it, since isInsideForm leaves
// out the element itself.
int64_t runProgram27(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isInsideForm(*engine)) return 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"name");
    if (attribute == nullptr || !isFormObjectName(attribute->resolvedValue())) return 0;
    const StrStore name(attribute->writtenName());
    StrStore text(L"The value of the \"");
    text.append(name).append(L"\" attribute (\"").append(attribute->resolvedValue());
    text.append(L"\") may conflict with properties of the JavaScript Form object when using JavaScript.");
    if (engine->showMoreInfoLinks()) {
        text.append(L" It is recommended that the value of the \"").append(name);
        text.append(L"\" attribute be changed to avoid potential conflict when accessing the form object's properties, "
                    L"methods, and event handlers. Values that should not be used include \"action\", \"elements\", "
                    L"\"encoding\", \"length\", \"method\", \"name\", \"target\", \"reset\", \"submit\", and some "
                    L"others.");
    } else {
        text.appendWord(L"It is recommended that the value be changed to avoid potential conflict.");
    }
    const LocStore place = valuePlace(*attribute);
    interpreter.addWarningEx(0x1, 2004011606, 40, text, &place);
    return 0;
}

// Checks the current tag's tabindex for accessibility, for order against the previous value and
// for repeated use. The order and repeat checks depend on tags arriving in document order, because
// they compare with what earlier calls stored.
int64_t runProgram31(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"tabindex");
    if (attribute == nullptr) return 0;
    ZrNodeClass *node = engine->currentTagNode();
    VarStore &last = interpreter.getVariables().findOrAdd(L"tabindexattprogram_lastnodeprocessed")->value;
    // A second call for the same node stops here; otherwise the element would find its own
    // tabindex already in the list and be reported as a duplicate. The node is recorded before the
    // value is parsed, so an unreadable value counts as processed as well. A null node is never
    // treated as a repeat.
    if (node != nullptr && last.getNodePtr() == node) return 0;
    last.setNodePtr(node);
    int64_t value = 0;
    if (!readLeadingInteger(attribute->resolvedValue().getString(), value)) return 0;
    const LocStore place = valuePlace(*attribute);
    const bool accessibility = engine->isAccessibilityChecking();
    if (value == 0 && accessibility && node != nullptr && node->isElement()) {
        int32_t flags = 0;
        if (node->isInteractiveContent(2, &flags, nullptr)) {
            if (interpreter.incrementMsgCount(L"tabindex_value_zero_with_interact_acc_msgcount") <= 3) {
                StrStore text(L"This appears to be an interactive element. Using tabindex=\"0\" on interactive "
                              L"(already focusable) elements is generally not needed and not recommended.");
                engine->appendIfMoreInfo(text, L"Consider removing this attribute if it is not necessary.");
                text.appendShownTimesNote(3);
                interpreter.addWarningEx(0x11, 2022022402, 4, text, &place);
            }
            // Returns even when the counter has suppressed the message. A 0 on an interactive
            // element therefore never reaches the order check and leaves the last stored value
            // unchanged.
            return 0;
        }
    }
    if (accessibility) {
        if (value > 0 && interpreter.incrementMsgCount(L"tabindex_value_1_or_greater_acc_msgcount") <= 3) {
            StrStore text(L"Avoid setting the \"tabindex\" attribute to a value greater than 0 (it's often a misuse "
                          L"that is damaging to accessibility).");
            engine->appendMoreInfo2(text, kLinkTabindex, kLinkTabindexPositive);
            text.appendShownTimesNote(3);
            interpreter.addWarningEx(0x11, 2021052405, 4, text, &place);
        }
        if (value < 0 && interpreter.incrementMsgCount(L"tabindex_value_neg_1_acc_msgcount") <= 1) {
            StrStore text(L"Setting the \"tabindex\" attribute to a negative value (usually tabindex=\"-1\") removes "
                          L"interactive elements from the default navigation flow (users can't tab to it).");
            engine->appendIfMoreInfo(text, L"Do not use tabindex=\"-1\" with any element that must be keyboard "
                                           L"navigable, such as links, buttons, and inputs.");
            engine->appendMoreInfo(text, kLinkTabindex);
            text.appendShownTimesNote(1);
            interpreter.addWarningEx(0x11, 2021061100, 4, text, &place);
        }
        // Negative values take the element out of the tab sequence, so they are neither compared
        // nor stored.
        if (value >= 0) {
            VarStore &lastValue = interpreter.getVariables().findOrAdd(L"last_tabindex_value")->value;
            // Before the first stored value the comparison uses 0, and no value that reaches this
            // point is below 0, so the first one cannot be reported.
            const int64_t previous = lastValue.isNumber() ? lastValue.getInt() : 0;
            // Equal values pass. With the sequence 2, 5, 3 the third is reported because 3 is
            // below 5, and 3 then becomes the value the next one is measured against.
            if (value < previous) {
                const bool wcag2 = engine->isWcag2Checking();
                StrStore text(L"Ensure that the tab order follows logical relationships and sequences in the content");
                text.append(wcag2 ? L" [A, 2.4.3; F44]. " : L". ");
                text.append(L"The tabindex sequence appears to be out-of-order. The last tabindex used (before this "
                            L"one) was \"");
                text.appendLongLong(previous).append(L"\".");
                engine->appendMoreInfo(text, kLinkFocusOrder);
                interpreter.addWarningEx(wcag2 ? 0x8011 : 0x11, wcag2 ? 2012030705 : 2012030706, 29, text, &place);
            }
            lastValue.setInt(value);
        }
    }
    // Many elements may share 0 or a negative value, so the duplicate check covers positive values
    // only. Unlike the checks above, it also runs without accessibility checking.
    if (value < 1) return 0;
    StrStore valueText;
    // The text is rebuilt from the parsed number, so "5", "05" and " 5" count as the same
    // tabindex.
    valueText.appendLongLong(value);
    // The first use of a value is recorded and ends the call. With tabindex 5 on three elements,
    // the first is stored, the second gets the message and the third is stopped by the counter
    // below.
    if (!ruleArrayHolds(interpreter, L"tabindexusedarray", valueText.getString(), valueText.length())) {
        VarStore &array = interpreter.getVariables().findOrAdd(L"tabindexusedarray")->value;
        // A variable that has just been added is not an array yet, so it is turned into one before
        // the append.
        if (!array.isArray()) array.setToEmptyArray();
        array.appendArrayString(valueText.getString());
        return 0;
    }
    // The counter's name contains the value, for example "tabindex_used_msg_for_5_msgcount", which
    // gives a separate limit of one message for 5 and for 7.
    StrStore counter(L"tabindex_used_msg_for_");
    counter.append(valueText).append(L"_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) > 1) return 0;
    StrStore text(L"The tabindex \"");
    text.append(valueText).append(L"\" has already been used. While this is valid, it may not be what is intended. "
                                  L"Note that identical tabindex values are navigated in the order in which they "
                                  L"appear in the character stream.");
    text.appendWord(L"This message is displayed only once for this tabindex value.");
    LocStore first;
    attribute->fillValueStartLocation(first);
    interpreter.addWarningEx(0x1, 2004071200, 46, text, &first);
    return 0;
}

// Returns whether the ID may be used further: true when it passes or draws only a warning, false
// after an error. runProgram40 relies on this before it stores the ID. Without an engine nothing
// can be checked and the answer is true.
bool checkIdValueSyntax(InterpreterW &interpreter, const StrStore &value, int64_t attributeIndex)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return true;
    TagDisAtt *attribute = attributeAt(*engine, attributeIndex);
    LocStore place;
    if (attribute != nullptr) attribute->fillValueLocation(place);
    // If the index leads to no attribute, the error and the HTML 4 messages below are sent without
    // a location instead of an empty one.
    const LocStore *at = attribute != nullptr ? &place : nullptr;
    StrStore copy(value);
    // A nonzero result of string check 36 accepts the value at once, ahead of the token tests and
    // without further advice.
    if (interpreter.checkStringExRP(0, 36, &copy) != 0) return true;
    // An HTML 4 token already starts with a letter, so the advice on periods and colons is the
    // only one that can apply. The first-character advice is needed just in the HTML5 branch
    // below: "a.b" can get one message, "1.b" two.
    if (isHtml4IdToken(value.getString())) {
        checkIdPeriodsColons(interpreter, *engine, value, place);
        return true;
    }
    if (engine->isHtml5OrNoDocType()) {
        if (interpreter.checkStringExRP(0, 35, &copy) != 0) {
            checkIdPeriodsColons(interpreter, *engine, value, place);
            checkIdFirstCharacter(interpreter, *engine, value, place);
            return true;
        }
        StrStore text(L"The \"");
        text.append(value);
        if (engine->isInForeignContent())
            text.append(L"\" ID value must be at least one character and must not contain whitespace.");
        else
            text.append(L"\" ID value is an invalid HTML5 ID. HTML5 IDs must be at least one character and must not "
                        L"contain whitespace.");
        interpreter.addErrorEx(0xd, -1, 0, text, at);
        return false;
    }
    // From here on the document type is an older one and the value is not an HTML 4 token. What
    // remains is to choose the message and whether it is a warning or an error.
    const StrStore name(attribute != nullptr ? attribute->writtenName().getString() : L"id");
    int32_t messageId = 2006082302;
    bool warning = false;
    bool underscoreText = false;
    const wchar_t *kept = nullptr;
    StrStore text;
    if (value.beginsWithChar(L'_')) {
        // This prefix must be tested before the general underscore case. "_aspForm" would also be
        // a valid token once its underscore is removed, and would then get the other message
        // number and text.
        if (value.beginsWithNoCase(L"__asp") || value.beginsWithNoCase(L"_asp")) {
            warning = true;
            messageId = 2006082300;
            kept = L"Disabling this message will disable it only for values beginning with \"__asp\" or \"_asp\".";
        } else {
            const wchar_t *rest = value.getString();
            while (*rest == L'_') rest++;
            // "_main" leaves "main", a valid token, so the underscore is the sole problem and a
            // specific warning is enough. "_1a" leaves "1a", which fails, so it keeps the general
            // text and number.
            if (isHtml4IdToken(rest)) {
                warning = true;
                underscoreText = true;
                messageId = 2006082301;
                text.append(L"An \"").append(name);
                text.append(L"\" attribute value should not begin with an underscore character, even though this may "
                            L"work in most browsers. Disable this message if you want to allow these values to begin "
                            L"with underscore characters. Note: HTML5 allows IDs to begin with an underscore "
                            L"character. Disabling this message may be helpful for ASP.NET generated pages which often "
                            L"incorrectly start these values with underscores.");
            }
        }
    }
    uint32_t flags = 0xd;
    if (!underscoreText) {
        text.append(L"HTML 4.01 (but not HTML5) requires that \"").append(name);
        text.append(L"\" attribute values begin with a letter (A-Z or a-z) and consist of the following characters: "
                    L"(A-Z), (a-z), (0-9), hyphens (-), underscores (_), colons (:), and periods (.). Space characters "
                    L"are not allowed. Note: HTML5 allows more characters and removes the restriction of beginning "
                    L"with a letter.");
        // A value that string check 35 accepts, the same check the HTML5 branch uses, is lowered
        // from an error to a warning and marked with the extra flag 0x100. The underscore case is
        // already a warning and does not get this flag.
        if (interpreter.checkStringExRP(0, 35, &copy) != 0) {
            warning = true;
            flags |= 0x100;
        }
    }
    if (kept != nullptr) text.appendWord(kept);
    if (warning)
        interpreter.addWarningEx(flags, messageId, 0, text, at);
    else
        interpreter.addErrorEx(flags, messageId, 0, text, at);
    return warning;
}

// Checks the id attribute of the current tag and, if it is accepted, leaves it in value string 24.
// A missing, blank or server-generated ID, or one with an error, returns early and leaves that
// string as it was.
int64_t runProgram40(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    int64_t index = 0;
    TagDisAtt *attribute = attributeNamed(*engine, L"id", &index);
    if (attribute == nullptr) return 0;
    const StrStore &value = attribute->resolvedValue();
    const wchar_t *p = value.getString();
    while (isHtmlWhitespace(*p)) p++;
    if (*p == 0 || interpreter.hasServerCodeMarker(value)) return 0;
    if (!checkIdValueSyntax(interpreter, value, index)) return 0;
    // Trimming happens after the syntax check, so the check sees the value with any surrounding
    // white space. The copy keeps the attribute's own value intact.
    StrStore trimmed(value);
    trimmed.trim();
    interpreter.setValueString(24, trimmed);
    return 0;
}

// Looks for something like a tag inside a text attribute and reports the first match. A '<' alone
// is not enough: markupNameAt must find a configured element name with white space or '>' behind
// it, so "1 < 2" passes as long as no element is called "2".
int64_t runProgram44(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    TagDisAtt *attribute = attributeAt(*engine, engine->currentEntryIndex);
    if (attribute == nullptr || attribute->hasNoValue()) return 0;
    const StrStore &value = attribute->resolvedValue();
    const wchar_t *s = value.getString();
    const size_t length = value.length();
    const CfgStore *cfg = engine->getCfgStore();
    StrStore name;
    bool found = false;
    for (size_t at = 0; at < length && !found;) {
        if (s[at] != L'<') {
            at++;
            continue;
        }
        size_t next = at + 1;
        found = markupNameAt(cfg, s, length, at, next, name) > 0;
        // Continues where the failed try stopped and not one character further on, which keeps the
        // scan linear. After a match the loop ends, and the name still holds the element for the
        // message.
        at = next;
    }
    if (!found) return 0;
    const StrStore attributeName(attribute->writtenName());
    // The title and summary attributes have message numbers of their own, although the text is the
    // same for all.
    int32_t messageId = 2008121500;
    if (attributeName.equalsNoCase(L"title")) messageId = 2008121501;
    if (attributeName.equalsNoCase(L"summary")) messageId = 2008121502;
    StrStore text(L"The value for the \"");
    text.append(attributeName).append(L"\" attribute appears to contain one or more tags (such as <").append(name);
    text.append(L">). Using tags here may cause problems and may not produce the desired effect.");
    engine->appendIfMoreInfo(text, L"If not tags, then escape the '<' character with \"&lt;\".");
    const LocStore place = valuePlace(*attribute);
    interpreter.addWarningEx(0x1, messageId, 0, text, &place);
    return 0;
}

}  // namespace checks
