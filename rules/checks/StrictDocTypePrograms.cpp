// Programs 8 and 512: elements that a strict or reduced DOCTYPE does not allow. Program 512
// knows the element lists of XHTML Basic, XHTML 1.1 and strict HTML 4 / XHTML 1.0 and tells
// each element name once per document; program 8 is the configuration's own call for elements
// it marked, and answers a code.
#include <cwchar>

#include "core/AsciiNameLists.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"

namespace {

// Two interpreter programs test the element name of the engine's current tag against the document
// type and add a message when the element does not belong there. One trusts the configuration's
// choice of element and checks only flags; the other picks a branch by document type, looks the
// name up in a list, builds advice, claims the once-only mark and then reports. The mark is a
// variable in the interpreter's store, set in the same step that tests it, so that step has to
// come after every check that could still drop the message.
constexpr int32_t kCategoryXhtmlBasic = 7;
constexpr int32_t kCategoryXhtml11 = 8;
constexpr int32_t kCategoryHtml40 = 13;
constexpr int32_t kCategoryXhtml10 = 14;

// The same bit values are defined again for the attribute programs. Both sets are tested against
// getDocTypeFlags(), so a change to one must be made in the other.
constexpr uint32_t kStrict = 0x2;
constexpr uint32_t kHtml40 = 0x10;
constexpr uint32_t kXhtml = 0x20;
constexpr uint32_t kXhtml11 = 0x40;
constexpr uint32_t kXhtml10 = 0x80;
constexpr uint32_t kXhtmlBasic = 0x200;
constexpr uint32_t kXhtmlBasic10 = 0x200000;
constexpr uint32_t kXhtmlBasic11 = 0x400000;

const wchar_t *const kHtml401TransitionalSystemId = L"http://www.w3.org/TR/html4/loose.dtd";

// Compares with case, unlike the other list lookups here. XHTML element names are lower case, so P
// is not found although p is listed.
bool inListExact(const wchar_t *const *list, const wchar_t *name)
{
    for (; *list != nullptr; list++)
        if (std::wcscmp(*list, name) == 0) return true;
    return false;
}

// The three lists named for XHTML types hold what is allowed, so an unknown element is reported.
// Each ends with a null pointer that stops the search.
const wchar_t *const kXhtmlBasic10Elements[] = {
    L"span", L"a", L"p", L"img", L"body", L"head", L"html", L"title", L"abbr", L"acronym", L"address",
    L"blockquote", L"br", L"cite", L"code", L"dfn", L"div", L"em", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6",
    L"kbd", L"pre", L"q", L"samp", L"strong", L"var", L"dl", L"dt", L"dd", L"ol", L"ul", L"li", L"form",
    L"input", L"label", L"select", L"option", L"textarea", L"caption", L"table", L"td", L"th", L"tr",
    L"object", L"param", L"meta", L"link", L"base", nullptr};

// Compared with the 1.0 list this adds button, fieldset, legend, optgroup, script, noscript, style
// and the presentational elements such as b and hr. The advice on script and style therefore comes
// up for Basic 1.0 only.
const wchar_t *const kXhtmlBasic11Elements[] = {
    L"span", L"a", L"p", L"img", L"body", L"head", L"html", L"title", L"abbr", L"acronym", L"address",
    L"blockquote", L"br", L"cite", L"code", L"dfn", L"div", L"em", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6",
    L"kbd", L"pre", L"q", L"samp", L"strong", L"var", L"dl", L"dt", L"dd", L"ol", L"ul", L"li", L"button",
    L"fieldset", L"form", L"input", L"label", L"legend", L"select", L"optgroup", L"option", L"textarea",
    L"caption", L"table", L"td", L"th", L"tr", L"object", L"param", L"b", L"big", L"hr", L"i", L"small",
    L"sub", L"sup", L"tt", L"meta", L"link", L"base", L"script", L"noscript", L"style", nullptr};

const wchar_t *const kXhtml11Elements[] = {
    L"span", L"a", L"p", L"img", L"body", L"head", L"html", L"title", L"abbr", L"acronym", L"address",
    L"blockquote", L"br", L"cite", L"code", L"dfn", L"div", L"em", L"h1", L"h2", L"h3", L"h4", L"h5", L"h6",
    L"kbd", L"pre", L"q", L"samp", L"strong", L"var", L"dl", L"dt", L"dd", L"ol", L"ul", L"li", L"object",
    L"param", L"b", L"big", L"hr", L"i", L"small", L"sub", L"sup", L"tt", L"del", L"ins", L"bdo", L"button",
    L"fieldset", L"form", L"input", L"label", L"legend", L"select", L"optgroup", L"option", L"textarea",
    L"caption", L"col", L"colgroup", L"table", L"tbody", L"td", L"tfoot", L"th", L"thead", L"tr", L"area",
    L"map", L"meta", L"noscript", L"script", L"style", L"link", L"base", L"ruby", L"rbc", L"rtc", L"rb", L"rt",
    L"rp", nullptr};

// Works the other way round from the lists above: a name found here is reported and an unknown one
// passes. An invented element foo is reported in XHTML 1.1 but not in strict HTML 4.
const wchar_t *const kNotInStrict[] = {
    L"applet", L"basefont", L"bgsound", L"blink", L"center", L"comment", L"dir", L"embed", L"font", L"frame",
    L"frameset", L"iframe", L"ilayer", L"isindex", L"keygen", L"layer", L"listing", L"marquee", L"menu",
    L"multicol", L"nextid", L"nobr", L"noembed", L"noframes", L"nolayer", L"plaintext", L"s", L"server",
    L"sound", L"spacer", L"strike", L"u", L"wbr", L"window", L"wml", L"xmp", nullptr};

// Elements for which style sheets are the whole advice.
const wchar_t *const kPresentational[] = {L"font", L"center", L"s", L"strike", L"u", L"basefont", nullptr};

// The advice after the message: the element's own, then always the note on other DOCTYPEs.
void strictDocTypeElementAdvice(InterpreterW &interpreter, const wchar_t *element, StrStore &text, bool basic)
{
    const wchar_t *const styleSheets = L"Style sheets should be used instead of this element.";
    // Replaces whatever the caller's string held. The leading space separates the advice from the
    // message, to which callers append it directly after the full stop.
    text.setString(L" ");
    // The first match decides, and an element with no branch gets just the general note below. The
    // b, big, small and i branches are reached for XHTML Basic 1.0, or in XHTML 1.1 when the tag
    // is written in capitals, since the exact lookup then misses it.
    if (equalsAsciiNoCase(element, L"b"))
        text.append(styleSheets).append(L" Consider the CSS \"font-weight: bold\" instead.");
    else if (equalsAsciiNoCase(element, L"big"))
        text.append(styleSheets).append(L" Consider the CSS \"font-size: larger\" instead.");
    else if (equalsAsciiNoCase(element, L"small"))
        text.append(styleSheets).append(L" Consider the CSS \"font-size: smaller\" instead.");
    else if (equalsAsciiNoCase(element, L"i"))
        text.append(styleSheets).append(L" Consider the CSS \"font-style: italic\" instead.");
    else if (basic && equalsAsciiNoCase(element, L"style"))
        text.append(L"Use external style sheets instead. Use the <link> element to include them.");
    else if (basic && equalsAsciiNoCase(element, L"script"))
        text.append(L"Usually small devices have limited memory and CPU power so execution of scripts may not be "
                    L"supported. An XHTML Basic document should be usable even if scripts are not executed.");
    else if (isInListAsciiNoCase(kPresentational, element))
        text.append(styleSheets);
    else if (equalsAsciiNoCase(element, L"applet"))
        text.append(L"Consider using the <embed> or <object> element instead.");
    else if (equalsAsciiNoCase(element, L"dir") || equalsAsciiNoCase(element, L"menu"))
        text.append(L"Consider using the <ul> (unordered list) element instead.");
    else if (equalsAsciiNoCase(element, L"isindex"))
        text.append(L"Consider using the <input> element instead.");
    text.appendWord(L"Note that you may want to consider using a different DOCTYPE declaration that is more lenient "
                    L"and allows more elements, such as an HTML5 or HTML 4.01 transitional DOCTYPE. For example, you "
                    L"may want to use the HTML5 DOCTYPE: <!DOCTYPE html>.");
    // Interpreter value 7 also closes the message of program 16, so both end with the same hint.
    StrStore hint;
    interpreter.getValueString(hint, 7);
    text.append(hint);
}

// True as soon as one character is something other than space, tab, line feed, carriage return or
// form feed; an empty string gives false.
bool hasVisibleText(const StrStore &text)
{
    for (size_t i = 0; i < text.length(); i++) {
        const wchar_t c = text.getString()[i];
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f') return true;
    }
    return false;
}

// Once per element name and kind of document: the variable's presence marks the name as told.
bool firstTime(InterpreterW &interpreter, const StrStoreEx &tag, const wchar_t *suffix)
{
    // The name goes in with the letters as written, without the lower-casing that program 1024
    // applies to its marks.
    StrStore name(tag.getString());
    name.append(suffix);
    SymbolValueStore &variables = interpreter.getVariables();
    if (variables.find(name) != nullptr) return false;
    // Testing and marking happen in one call, so a second call for the same name and suffix
    // answers false. Callers must be ready to report once they get true.
    interpreter.incrementMsgCountByStr(name);
    return true;
}

}  // namespace

namespace checks {

// Answers -1 when run from anything but a start-tag program, 0 when there is no tag, the document
// is not strict or flag 77 is off, 1 when it is strict but neither HTML 4.0 nor XHTML, and 2 after
// adding the warning. It keeps no mark, so each call that passes the checks warns again.
int64_t runProgram8(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programStartTag, L"runProgram(8)")) return -1;
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (engine == nullptr || tag == nullptr || tag->tagDis.count == 0) return 0;
    const uint32_t flags = engine->getDocTypeFlags();
    if ((flags & kStrict) == 0 || !interpreter.isProgramFlag(77)) return 0;
    if ((flags & (kHtml40 | kXhtml)) == 0) return 1;
    StrStore text(L"[77] You've used the <");
    text.append(tag->tagDis.getEntry(0)->writtenName());
    text.append(L"> element. This element cannot be used because this document uses a strict DOCTYPE that doesn't "
                L"allow this element. Consider eliminating this element and using CSS instead (if appropriate) or "
                L"using a different DOCTYPE declaration that allows this element, such as a transitional instead of "
                L"a strict DOCTYPE. For example, you may want to use the HTML 4.01 transitional DOCTYPE: <!DOCTYPE "
                L"HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"");
    text.append(kHtml401TransitionalSystemId).append(L"\">.");
    const LocStore place = engine->tagNameLocation();
    interpreter.addWarningEx(1, 2002071600, 0, text, &place);
    return 2;
}

// The branches are tried in the order XHTML Basic, XHTML 1.1, strict HTML 4 or XHTML 1.0. The
// first two return on every path, so a document with several bits set is judged by one list only.
// The result is 0 whether or not a message was added.
int64_t runProgram512(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (engine == nullptr || tag == nullptr || tag->tagDis.count == 0) return 0;
    if (engine->isHtml5OrNoDocType()) return 0;
    const uint32_t flags = engine->getDocTypeFlags();
    const StrStoreEx &written = tag->tagDis.getEntry(0)->writtenName();
    const wchar_t *name = written.getString();
    const LocStore place = engine->tagNameLocation();
    StrStore advice;
    if ((flags & kXhtmlBasic) != 0) {
        if (!interpreter.isProgramFlag(101)) return 0;
        // The 1.0 bit wins if both version bits are set. With neither, there is no list to judge
        // by and the element is left alone.
        const wchar_t *const *allowed = (flags & kXhtmlBasic10) != 0   ? kXhtmlBasic10Elements
                                        : (flags & kXhtmlBasic11) != 0 ? kXhtmlBasic11Elements
                                                                       : nullptr;
        if (allowed == nullptr || isInListAsciiNoCase(allowed, name)) return 0;
        strictDocTypeElementAdvice(interpreter, name, advice, true);
        // Comes after the list lookup, so allowed elements leave no marks in the variables.
        if (!firstTime(interpreter, written, L"xhtmlbasicnotallowedmsgdisplayed")) return 0;
        StrStore documentType;
        // Value 15 is placed straight between "in " and " document.", so it has to bring its own
        // article.
        interpreter.getValueString(documentType, 15);
        StrStore text(L"[101] The <");
        text.append(written).append(L"> element should not be used in ").append(documentType).append(L" document.");
        text.append(advice);
        interpreter.addErrorEx(1, 2002071606, kCategoryXhtmlBasic, text, &place);
        return 0;
    }
    if ((flags & kXhtml11) != 0) {
        if (!interpreter.isProgramFlag(74)) return 0;
        // An empty name is in no list and would otherwise be reported as a forbidden element.
        if (*name == 0 || inListExact(kXhtml11Elements, name)) return 0;
        strictDocTypeElementAdvice(interpreter, name, advice, false);
        if (!firstTime(interpreter, written, L"xhtml11notallowedmsgdisplayed")) return 0;
        StrStore text(L"[74] The <");
        text.append(written).append(L"> element should not be used in an XHTML 1.1 document.").append(advice);
        interpreter.addErrorEx(1, 2002071607, kCategoryXhtml11, text, &place);
        return 0;
    }
    const bool strictHtml4 = engine->isStrictHtml4();
    // HTML 4 strictness is asked of the engine, while strict XHTML 1.0 needs both bits here: 0x82
    // qualifies and 0x80 alone does not.
    const bool strictXhtml10 = (flags & (kStrict | kXhtml10)) == (kStrict | kXhtml10);
    if (!strictHtml4 && !strictXhtml10) return 0;
    // Each kind has its own switch, 76 or 83, and strict HTML 4 takes precedence here and below if
    // both conditions hold.
    if (!interpreter.isProgramFlag(strictHtml4 ? 76 : 83)) return 0;
    if (!isInListAsciiNoCase(kNotInStrict, name)) return 0;
    strictDocTypeElementAdvice(interpreter, name, advice, false);
    if (strictHtml4) {
        if (!firstTime(interpreter, written, L"html4strictnotallowedmsgdisplayed")) return 0;
        StrStore text(L"[76] The <");
        text.append(written).append(L"> element should not be used in a strict HTML 4.0/4.01 document.");
        if (hasVisibleText(advice)) text.append(advice);
        interpreter.addErrorEx(1, 2002071608, kCategoryHtml40, text, &place);
        return 0;
    }
    // The suffix differs from the HTML 4 one, so the two kinds of document keep separate marks for
    // the same element.
    if (!firstTime(interpreter, written, L"xhtml10strictnotallowedmsgdisplayed")) return 0;
    StrStore text(L"[83] The <");
    text.append(written).append(L"> element should not be used in a strict XHTML 1.0 document.");
    if (hasVisibleText(advice)) text.append(advice);
    // Only iframe has a message id of its own in this branch; the other elements are reported with
    // -1.
    interpreter.addErrorEx(1, equalsAsciiNoCase(name, L"iframe") ? 2007092000 : -1, kCategoryXhtml10, text, &place);
    return 0;
}

}  // namespace checks
