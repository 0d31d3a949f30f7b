// Programs 8 and 512: elements that a strict or reduced DOCTYPE does not allow. Program 512
// knows the element lists of XHTML Basic, XHTML 1.1 and strict HTML 4 / XHTML 1.0 and tells
// each element name once per document; program 8 is the configuration's own call for elements
// it marked, and answers a code.
#include <cwchar>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "core/AsciiNameLists.h"
#include "engine/DocTypeFlags.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ElementNames.h"

namespace {

using namespace docTypeFlag;

// The list ends at a null pointer or an empty entry.
bool inListExact(const wchar_t *const *list, const wchar_t *name)
{
    // Case counts here, unlike in the isInListAsciiNoCase lookups: "TABLE" does not match an entry
    // "table". An empty name matches nothing, because an empty entry ends the loop before it is
    // compared.
    for (; *list != nullptr && **list != 0; list++)
        if (std::wcscmp(*list, name) == 0)
            return true;
    return false;
}

// An allow list: an element missing here is reported for XHTML Basic 1.0. The array is handed on
// as a bare pointer without a length, so the closing nullptr has to stay last.
const wchar_t *const kXhtmlBasic10Elements[] = {
    L"span",    L"a",       L"p",          L"img",    L"body",   L"head",     L"html",    L"title", L"abbr",
    L"acronym", L"address", L"blockquote", L"br",     L"cite",   L"code",     L"dfn",     L"div",   L"em",
    L"h1",      L"h2",      L"h3",         L"h4",     L"h5",     L"h6",       L"kbd",     L"pre",   L"q",
    L"samp",    L"strong",  L"var",        L"dl",     L"dt",     L"dd",       L"ol",      L"ul",    L"li",
    L"form",    L"input",   L"label",      L"select", L"option", L"textarea", L"caption", L"table", L"td",
    L"th",      L"tr",      L"object",     L"param",  L"meta",   L"link",     L"base",    nullptr};

// Holds all of the 1.0 list plus forms, text style and scripting elements such as button, b, hr,
// script and style. An element added to the 1.0 list most likely belongs here too.
const wchar_t *const kXhtmlBasic11Elements[] = {
    L"span",     L"a",        L"p",          L"img",   L"body",  L"head",   L"html",   L"title",    L"abbr",
    L"acronym",  L"address",  L"blockquote", L"br",    L"cite",  L"code",   L"dfn",    L"div",      L"em",
    L"h1",       L"h2",       L"h3",         L"h4",    L"h5",    L"h6",     L"kbd",    L"pre",      L"q",
    L"samp",     L"strong",   L"var",        L"dl",    L"dt",    L"dd",     L"ol",     L"ul",       L"li",
    L"button",   L"fieldset", L"form",       L"input", L"label", L"legend", L"select", L"optgroup", L"option",
    L"textarea", L"caption",  L"table",      L"td",    L"th",    L"tr",     L"object", L"param",    L"b",
    L"big",      L"hr",       L"i",          L"small", L"sub",   L"sup",    L"tt",     L"meta",     L"link",
    L"base",     L"script",   L"noscript",   L"style", nullptr};

// A deny list, the reverse of the two above: a name that is not here, such as a misspelt one,
// passes the strict checks of program 512 without a message.
const wchar_t *const kNotInStrict[] = {
    L"applet",  L"basefont",  L"bgsound",  L"blink",    L"center", L"comment", L"dir",     L"embed",
    L"font",    L"frame",     L"frameset", L"iframe",   L"ilayer", L"isindex", L"keygen",  L"layer",
    L"listing", L"marquee",   L"menu",     L"multicol", L"nextid", L"nobr",    L"noembed", L"noframes",
    L"nolayer", L"plaintext", L"s",        L"server",   L"sound",  L"spacer",  L"strike",  L"u",
    L"wbr",     L"window",    L"wml",      L"xmp",      nullptr};

// Elements for which style sheets are the whole advice.
const wchar_t *const kPresentational[] = {L"font", L"center", L"s", L"strike", L"u", L"basefont", nullptr};

// The advice after the message: the element's own, then always the note on other DOCTYPEs.
void strictDocTypeElementAdvice(InterpreterW &interpreter, const wchar_t *element, StrStore &text, bool basic)
{
    // Stays null for an element without advice of its own, such as "blink", which then gets just
    // the closing note. The first match wins. The style and script cases need basic, and since the
    // Basic 1.1 list allows both elements, program 512 reaches them for Basic 1.0 alone.
    const wchar_t *own = nullptr;
    if (equalsAsciiNoCase(element, L"b"))
        own = L"strict-advice-bold";
    else if (equalsAsciiNoCase(element, L"big"))
        own = L"strict-advice-big";
    else if (equalsAsciiNoCase(element, L"small"))
        own = L"strict-advice-small";
    else if (equalsAsciiNoCase(element, L"i"))
        own = L"strict-advice-italic";
    else if (basic && equalsAsciiNoCase(element, L"style"))
        own = L"strict-advice-basic-style";
    else if (basic && equalsAsciiNoCase(element, L"script"))
        own = L"strict-advice-basic-script";
    else if (isInListAsciiNoCase(kPresentational, element))
        own = L"strict-advice-style-sheets";
    else if (equalsAsciiNoCase(element, L"applet"))
        own = L"strict-advice-applet";
    else if (equalsAsciiNoCase(element, L"dir") || equalsAsciiNoCase(element, L"menu"))
        own = L"strict-advice-list";
    else if (equalsAsciiNoCase(element, L"isindex"))
        own = L"strict-advice-isindex";
    // Replaces whatever text held. The leading space parts the advice from the sentence before it,
    // and it also means that text is never empty afterwards.
    text.setString(L" ");
    if (own != nullptr)
        MessageTable::compose(text, MessageTable::sentence(own), {});
    MessageTable::composeWord(text, MessageTable::sentence(L"strict-advice-doctype"), {});
    StrStore hint;
    interpreter.getValueString(hint, 7);
    text.append(hint);
}

// strictDocTypeElementAdvice starts its text with a space, so a length test could not tell blank
// advice from real advice. Any character other than these five kinds of white space counts as
// visible.
bool hasVisibleText(const StrStore &text)
{
    for (size_t i = 0; i < text.length(); i++) {
        const wchar_t c = text.getString()[i];
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f')
            return true;
    }
    return false;
}

// Once per element name and kind of document: the variable's presence marks the name as told.
bool firstTime(InterpreterW &interpreter, const StrStoreEx &tag, const wchar_t *suffix)
{
    // The suffix keeps the kinds of document apart: "font" in strict HTML 4 gives the key
    // "fonthtml4strictnotallowedmsgdisplayed".
    StrStore name(tag.getString());
    name.append(suffix);
    SymbolValueStore &variables = interpreter.getVariables();
    if (variables.find(name) != nullptr)
        return false;
    // This call has a lasting effect, so firstTime must be the last test before a report. Asked
    // earlier, it would mark a name as told although a later test then held the message back.
    incrementMsgCountByStr(interpreter, name);
    return true;
}

}  // namespace

namespace checks {

// The answer tells the configuration how far the check got: -1 when not run for a start tag, 0
// when there is nothing to check, 1 for a strict document that is neither HTML 4 nor XHTML, and 2
// when the message was given. Unlike program 512 it does not use firstTime, so the same element is
// reported at every call.
int64_t runProgram8(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programStartTag, L"runProgram(8)"))
        return -1;
    const CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    const uint32_t flags = getDocTypeFlags(*current.engine);
    if ((flags & kStrict) == 0 || !isProgramFlag(interpreter, 77))
        return 0;
    if ((flags & (kHtml4 | kXhtml)) == 0)
        return 1;
    const LocStore place = current.tagNamePlace();
    report(interpreter, CheckMessage::strictDocTypeElement, &place, {.text1 = current.writtenName()});
    return 2;
}

// The kinds of document are tried from the narrowest on: XHTML Basic, XHTML 1.1, then strict HTML
// 4 or XHTML 1.0. The first two branches return on every path, so a document is judged by one
// element list at most. The result is 0 whether or not something was reported.
int64_t runProgram512(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine *engine = current.engine;
    if (isHtml5OrNoDocType(*engine))
        return 0;
    const uint32_t flags = getDocTypeFlags(*engine);
    const StrStoreEx &written = current.nameEntry()->writtenName();
    // Points into the name entry's string rather than a copy, so it is good only while that entry
    // is unchanged.
    const wchar_t *name = written.getString();
    const LocStore place = current.tagNamePlace();
    StrStore advice;
    if ((flags & kXhtmlBasic) != 0) {
        if (!isProgramFlag(interpreter, 101))
            return 0;
        // A Basic document with neither version flag gets a null list and no message, as there is
        // nothing to judge it by.
        const wchar_t *const *allowed = (flags & kXhtmlBasic10) != 0   ? kXhtmlBasic10Elements
                                        : (flags & kXhtmlBasic11) != 0 ? kXhtmlBasic11Elements
                                                                       : nullptr;
        if (allowed == nullptr || isInListAsciiNoCase(allowed, name))
            return 0;
        strictDocTypeElementAdvice(interpreter, name, advice, true);
        if (!firstTime(interpreter, written, L"xhtmlbasicnotallowedmsgdisplayed"))
            return 0;
        StrStore documentType;
        interpreter.getValueString(documentType, 15);
        report(interpreter, CheckMessage::notInXhtmlBasic, &place,
               {.text1 = name, .text2 = documentType.getString(), .text3 = advice.getString()});
        return 0;
    }
    if ((flags & kXhtml11) != 0) {
        if (!isProgramFlag(interpreter, 74))
            return 0;
        // The exact lookup never finds an empty name, so without the first test a nameless tag
        // would be reported as a forbidden element.
        if (*name == 0 || inListExact(xhtml11ElementList, name))
            return 0;
        strictDocTypeElementAdvice(interpreter, name, advice, false);
        if (!firstTime(interpreter, written, L"xhtml11notallowedmsgdisplayed"))
            return 0;
        report(interpreter, CheckMessage::notInXhtml11, &place, {.text1 = name, .text3 = advice.getString()});
        return 0;
    }
    const bool strictHtml4 = isStrictHtml4(*engine);
    // Both bits must be set: a transitional XHTML 1.0 document has kXhtml10 without kStrict and
    // fails the comparison.
    const bool strictXhtml10 = (flags & (kStrict | kXhtml10)) == (kStrict | kXhtml10);
    if (!strictHtml4 && !strictXhtml10)
        return 0;
    // Each kind has its own switch in the configuration. Where both tests hold, HTML 4 takes
    // precedence, here and in the choice of message below.
    if (!isProgramFlag(interpreter, strictHtml4 ? 76 : 83))
        return 0;
    if (!isInListAsciiNoCase(kNotInStrict, name))
        return 0;
    strictDocTypeElementAdvice(interpreter, name, advice, false);
    if (strictHtml4) {
        if (!firstTime(interpreter, written, L"html4strictnotallowedmsgdisplayed"))
            return 0;
        report(interpreter, CheckMessage::notInStrictHtml4, &place,
               {.text1 = name, .text3 = hasVisibleText(advice) ? advice.getString() : L""});
        return 0;
    }
    if (!firstTime(interpreter, written, L"xhtml10strictnotallowedmsgdisplayed"))
        return 0;
    // An iframe has a message of its own in strict XHTML 1.0, while the strict HTML 4 branch gives
    // it the general one.
    report(interpreter,
           equalsAsciiNoCase(name, L"iframe") ? CheckMessage::iframeInStrictXhtml10 : CheckMessage::notInStrictXhtml10,
           &place, {.text1 = name, .text3 = hasVisibleText(advice) ? advice.getString() : L""});
    return 0;
}

}  // namespace checks
