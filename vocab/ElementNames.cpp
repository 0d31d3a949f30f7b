/*
 * Holds fixed tables of names and answers questions about a name from them. A table ends with an
 * empty string, and isInAsciiList walks from the front up to that entry, so no length has to be
 * passed along. The media, focusable and link type tests share that walk and ignore ASCII case,
 * while the XHTML 1.1 test uses the lookup of StrStore. checkCustomElementName applies character
 * rules first and turns to a table last, and it reports the first broken rule.
 */
#include "vocab/ElementNames.h"

#include <cwchar>

#include "core/AsciiCase.h"
#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "vocab/NumberLists.h"

// The size is the count from the header plus one for the end entry. A name added without raising
// flowContentCount does not compile, and a count raised too far leaves null pointers after the
// empty entry. The same holds for the tables below.
const wchar_t *const flowContentList[flowContentCount + 1] = {
    L"a",      L"abbr",       L"address", L"area",    L"article",  L"aside", L"audio",    L"b",       L"bdi",
    L"bdo",    L"blockquote", L"br",      L"button",  L"canvas",   L"cite",  L"code",     L"command", L"datalist",
    L"del",    L"details",    L"dfn",     L"dialog",  L"div",      L"dl",    L"em",       L"embed",   L"fieldset",
    L"figure", L"footer",     L"form",    L"h1",      L"h2",       L"h3",    L"h4",       L"h5",      L"h6",
    L"header", L"hgroup",     L"hr",      L"i",       L"iframe",   L"img",   L"input",    L"ins",     L"kbd",
    L"keygen", L"label",      L"map",     L"mark",    L"math",     L"menu",  L"meter",    L"nav",     L"noscript",
    L"object", L"ol",         L"output",  L"p",       L"picture",  L"pre",   L"progress", L"q",       L"ruby",
    L"s",      L"samp",       L"script",  L"section", L"select",   L"small", L"span",     L"strong",  L"style",
    L"sub",    L"sup",        L"svg",     L"table",   L"textarea", L"time",  L"u",        L"ul",      L"var",
    L"video",  L"wbr",        L"",
};

const wchar_t *const phrasingContentList[phrasingContentCount + 1] = {
    L"a",        L"abbr",     L"area",   L"audio",    L"b",       L"bdi",      L"bdo", L"br",    L"button", L"canvas",
    L"cite",     L"code",     L"data",   L"datalist", L"del",     L"dfn",      L"em",  L"embed", L"i",      L"iframe",
    L"img",      L"input",    L"ins",    L"kbd",      L"label",   L"link",     L"map", L"mark",  L"math",   L"meta",
    L"meter",    L"noscript", L"object", L"output",   L"picture", L"progress", L"q",   L"ruby",  L"s",      L"samp",
    L"script",   L"select",   L"slot",   L"small",    L"span",    L"strong",   L"sub", L"sup",   L"svg",    L"template",
    L"textarea", L"time",     L"u",      L"var",      L"video",   L"wbr",      L"",
};

// None of these is in phrasingContentList, so code that also accepts old markup has to ask both
// lists.
const wchar_t *const obsoletePhrasingList[obsoletePhrasingCount + 1] = {
    L"acronym", L"big", L"command", L"font", L"keygen", L"noembed", L"rb", L"rbc", L"rt", L"rtc", L"tt", L"",
};

// Differs from headingList by hgroup alone, which wraps a heading and has no level of its own.
const wchar_t *const headingContentList[headingContentCount + 1] = {L"h1", L"h2", L"h3",     L"h4",
                                                                    L"h5", L"h6", L"hgroup", L""};
const wchar_t *const headingList[headingCount + 1] = {L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L""};

// Goes by name alone. In HTML some of these are interactive only with certain attributes, such as
// audio and video with controls or img with usemap, which a name list cannot tell.
const wchar_t *const interactiveContentList[interactiveContentCount + 1] = {
    L"a",      L"audio", L"button", L"details", L"embed",    L"iframe", L"img", L"input",
    L"keygen", L"label", L"object", L"select",  L"textarea", L"video",  L"",
};

const wchar_t *const labelableElementList[labelableElementCount + 1] = {
    L"button", L"input", L"keygen", L"meter", L"output", L"progress", L"select", L"textarea", L"",
};

const wchar_t *const mediaElementList[mediaElementCount + 1] = {L"audio", L"video", L"model", L""};

const wchar_t *const focusableElementList[focusableElementCount + 1] = {
    L"a", L"area", L"input", L"select", L"textarea", L"button", L"iframe", L"",
};

const wchar_t *const xhtml11ElementList[xhtml11ElementCount + 1] = {
    L"span",     L"a",       L"p",          L"img",    L"body",     L"head",     L"html",  L"title",    L"abbr",
    L"acronym",  L"address", L"blockquote", L"br",     L"cite",     L"code",     L"dfn",   L"div",      L"em",
    L"h1",       L"h2",      L"h3",         L"h4",     L"h5",       L"h6",       L"kbd",   L"pre",      L"q",
    L"samp",     L"strong",  L"var",        L"dl",     L"dt",       L"dd",       L"ol",    L"ul",       L"li",
    L"object",   L"param",   L"b",          L"big",    L"hr",       L"i",        L"small", L"sub",      L"sup",
    L"tt",       L"del",     L"ins",        L"bdo",    L"button",   L"fieldset", L"form",  L"input",    L"label",
    L"legend",   L"select",  L"optgroup",   L"option", L"textarea", L"caption",  L"col",   L"colgroup", L"table",
    L"tbody",    L"td",      L"tfoot",      L"th",     L"thead",    L"tr",       L"area",  L"map",      L"meta",
    L"noscript", L"script",  L"style",      L"link",   L"base",     L"ruby",     L"rbc",   L"rtc",      L"rb",
    L"rt",       L"rp",      L"",
};

// One link type per entry. A rel value with several types has to be split before isBodyOkLinkType
// is asked, as "preload stylesheet" equals no entry.
const wchar_t *const bodyOkLinkTypeList[bodyOkLinkTypeCount + 1] = {
    L"dns-prefetch", L"modulepreload", L"pingback",   L"preconnect", L"prefetch",
    L"preload",      L"prerender",     L"stylesheet", L"",
};

// These are lower case and contain a hyphen, so the character rules of checkCustomElementName let
// them through and they have to be refused by name.
const wchar_t *const reservedCustomElementList[reservedCustomElementCount + 1] = {
    L"annotation-xml", L"color-profile", L"font-face", L"font-face-src", L"font-face-uri", L"font-face-format",
    L"font-face-name", L"missing-glyph", L"",
};

const wchar_t *const transparentElementList[transparentElementCount + 1] = {
    L"a", L"canvas", L"del", L"ins", L"map", L"object", L"slot", L"",
};

// Shares no name with transparentElementList, so a parent falls under at most one of the two.
const wchar_t *const phrasingParentList[phrasingParentCount + 1] = {
    L"abbr", L"b",     L"bdi",  L"bdo",    L"cite",   L"code",    L"data",   L"em",   L"h1",  L"h2",  L"h3", L"h4",
    L"h5",   L"h6",    L"i",    L"kbd",    L"legend", L"mark",    L"output", L"p",    L"pre", L"q",   L"rt", L"s",
    L"samp", L"small", L"span", L"strong", L"sub",    L"summary", L"sup",    L"time", L"u",   L"var", L"",
};

namespace {

// Compares whole names in table order. The end entry is tested before the comparison, so an empty
// name is not found.
bool isInAsciiList(const wchar_t *name, const wchar_t *const *list)
{
    if (name == nullptr)
        return false;
    for (; *list != nullptr && **list != 0; ++list) {
        if (equalsAsciiNoCase(name, *list))
            return true;
    }
    return false;
}

// Returns false in all cases, so a caller can report and leave in one return statement. With null
// problems the text is dropped but the verdict stays.
bool fail(ErrorStore *problems, const wchar_t *text)
{
    if (problems != nullptr)
        problems->addProblemText(text);
    return false;
}

}  // namespace

bool isMediaElementName(const wchar_t *name)
{
    return isInAsciiList(name, mediaElementList);
}

// The null test has to come first because the lookup is a member of name.
bool isXhtml11ElementName(const StrStore *name)
{
    return name != nullptr && name->isInList(xhtml11ElementList);
}

bool isFocusableElementName(const wchar_t *name)
{
    return isInAsciiList(name, focusableElementList);
}

bool isBodyOkLinkType(const wchar_t *name)
{
    return isInAsciiList(name, bodyOkLinkTypeList);
}

// The tests stop at the first broken rule, so one call adds at most one problem. "widget" fails
// for want of a hyphen, "my-Widget" at the 'W', and "font-face" gets as far as the reserved names.
bool checkCustomElementName(const wchar_t *name, ErrorStore *problems)
{
    if (name == nullptr || *name == 0)
        return fail(problems, textRow(TextRow::customElementCustomElementNameEmptyMissing));
    if (!isLowerAsciiChar(name[0]))
        return fail(problems, textRow(TextRow::customElementCustomElementNamesMustStart));
    bool hyphen = false;
    // The first character is already known to be a lower-case letter, so the scan starts at the
    // second. One hyphen anywhere from there on is enough, even at the end as in "a-".
    for (const wchar_t *p = name + 1; *p != 0; ++p) {
        if (*p == L'-') {
            hyphen = true;
        } else if (!isCustomElementNameChar(static_cast<uint32_t>(*p))) {
            return fail(problems, isUpperAsciiChar(*p)
                                      ? textRow(TextRow::customElementNoUppercase)
                                      : textRow(TextRow::customElementInvalidCharacterUsedCustomElement));
        }
    }
    if (!hyphen)
        return fail(problems, textRow(TextRow::customElementNeedsHyphen));
    // An exact comparison is enough here, since upper-case ASCII letters were refused above. The
    // loop looks for the empty entry and does not test for null, so that entry must stay last.
    for (const wchar_t *const *reserved = reservedCustomElementList; **reserved != 0; ++reserved) {
        if (std::wcscmp(name, *reserved) == 0) {
            // This text is joined from three pieces, so the work is skipped when nobody takes it,
            // as with isCustomElementName.
            if (problems != nullptr) {
                StrStore text(textRow(TextRow::customElementCustomElementsMayNamed));
                text.append(name);
                text.append(textRow(TextRow::customElementAvoidPotentialConflicts));
                problems->addProblem(text);
            }
            return false;
        }
    }
    return true;
}
