// Programs 60, 61 and 67: elements and attributes current HTML made obsolete (60, 61), the
// WCAG 2 note on presentational attributes that runs with 61, and the attributes HTML 4.01
// deprecated on applet, img and object (67). In HTML5 documents and documents without a
// DOCTYPE the obsolete markup is an error; in older documents a once-only warning behind a
// program flag.
#include <cwchar>
#include <iterator>
#include <vector>

#include "checks/builtins/AttributeAdvice.h"
#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "checks/programs/NameSet.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiNameLists.h"
#include "core/StringArrayStore.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ElementNames.h"

namespace {

using checks::CurrentTag;

// Finds part at any position of text. Only text is folded, so part must be given in lower case:
// L"YouTube" as part would match nothing. The inner loop stops at the end of text, so a match cut
// short there leaves i below n and fails. An empty part matches any text except an empty one, for
// which the outer loop does not run.
bool containsNoCase(const wchar_t *text, const wchar_t *part)
{
    const size_t n = std::wcslen(part);
    for (const wchar_t *at = text; *at != 0; at++) {
        size_t i = 0;
        for (; i < n && at[i] != 0; i++) {
            wchar_t c = at[i];
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != part[i])
                break;
        }
        if (i == n)
            return true;
    }
    return false;
}

StrStore lowerAscii(const wchar_t *text)
{
    StrStore out;
    for (const wchar_t *c = text; *c != 0; c++)
        out.appendChar(*c >= L'A' && *c <= L'Z' ? static_cast<wchar_t>(*c - L'A' + L'a') : *c);
    return out;
}

// A list of names ending with a null pointer.
using NameList = const wchar_t *const *;

size_t listSize(NameList names)
{
    size_t n = 0;
    while (names[n] != nullptr)
        n++;
    return n;
}

// Every name in double quotes, prose-joined with "and".
StrStore joined(NameList names)
{
    StrStore out;
    joinList(out, names, 4);
    return out;
}

// One element and its attributes (rows of the tables below).
struct Row {
    const wchar_t *element;         // null: every element
    // Initialising with fewer than 17 names leaves the rest null, and that null ends each walk
    // over a row. The body and object rows below already hold 16, so one more name there needs a
    // larger array.
    const wchar_t *attributes[17];  // at most 16 names, then nulls
};

#define NAMES(...)                                                                                                     \
    {                                                                                                                  \
        __VA_ARGS__                                                                                                    \
    }

// The element of a row that stands for each of the six headings.
const wchar_t *const kHeadings = L"h1-h6";

// RowIndex finds an element's row by name and keeps the first of two rows for one element, so
// further attributes belong in the existing row. A message lists the whole row in this order, not
// just the attributes the tag has.
const Row kObsoleteAttributes[] = {
    {L"a", NAMES(L"charset", L"coords", L"datafld", L"datasrc", L"methods", L"rev", L"shape", L"urn")},
    {L"area", NAMES(L"hreflang", L"nohref", L"type")},
    {L"body", NAMES(L"alink", L"background", L"bgcolor", L"bottommargin", L"leftmargin", L"link", L"marginbottom",
                    L"marginheight", L"marginleft", L"marginright", L"margintop", L"marginwidth", L"rightmargin",
                    L"text", L"topmargin", L"vlink")},
    {L"br", NAMES(L"clear")},
    {L"button", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"caption", NAMES(L"align")},
    {L"col", NAMES(L"align", L"char", L"charoff", L"valign", L"width")},
    {L"colgroup", NAMES(L"align", L"char", L"charoff", L"valign", L"width")},
    {L"div", NAMES(L"align", L"datafld", L"dataformatas", L"datasrc")},
    {L"dl", NAMES(L"compact")},
    {L"embed", NAMES(L"align", L"hspace", L"name", L"vspace")},
    {L"fieldset", NAMES(L"datafld")},
    {L"form", NAMES(L"accept")},
    {L"frame", NAMES(L"datafld", L"datasrc")},
    {kHeadings, NAMES(L"align")},
    {L"head", NAMES(L"profile")},
    {L"hr", NAMES(L"align", L"color", L"noshade", L"size", L"width")},
    {L"html", NAMES(L"version")},
    {L"iframe",
     NAMES(L"align", L"allowtransparency", L"allowusermedia", L"bordercolor", L"datafld", L"datasrc", L"frameborder",
           L"framespacing", L"hspace", L"longdesc", L"marginheight", L"marginwidth", L"scrolling", L"vspace")},
    {L"img", NAMES(L"align", L"datafld", L"datasrc", L"hspace", L"longdesc", L"lowsrc", L"name", L"vspace")},
    {L"input",
     NAMES(L"align", L"border", L"datafld", L"dataformatas", L"datasrc", L"hspace", L"ismap", L"usemap", L"vspace")},
    {L"label", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"legend", NAMES(L"align", L"datafld", L"dataformatas", L"datasrc")},
    {L"li", NAMES(L"type")},
    {L"link", NAMES(L"charset", L"methods", L"rev", L"target", L"urn")},
    {L"marquee", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"menu", NAMES(L"compact", L"label", L"type")},
    {L"meta", NAMES(L"scheme")},
    {L"object",
     NAMES(L"align", L"archive", L"border", L"classid", L"code", L"codebase", L"codetype", L"datafld", L"dataformatas",
           L"datasrc", L"declare", L"hspace", L"standby", L"typemustmatch", L"usemap", L"vspace")},
    {L"ol", NAMES(L"compact")},
    {L"option", NAMES(L"dataformatas", L"datasrc", L"name")},
    {L"p", NAMES(L"align")},
    {L"param", NAMES(L"datafld", L"type", L"valuetype")},
    {L"pre", NAMES(L"width")},
    {L"script", NAMES(L"event", L"for")},
    {L"select", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"span", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"table",
     NAMES(L"align", L"background", L"bgcolor", L"border", L"bordercolor", L"cellpadding", L"cellspacing",
           L"dataformatas", L"datapagesize", L"datasrc", L"frame", L"height", L"rules", L"summary", L"width")},
    {L"tbody", NAMES(L"align", L"background", L"char", L"charoff", L"height", L"valign")},
    {L"td", NAMES(L"abbr", L"align", L"axis", L"background", L"bgcolor", L"char", L"charoff", L"height", L"nowrap",
                  L"scope", L"valign", L"width")},
    {L"textarea", NAMES(L"datafld", L"datasrc")},
    {L"tfoot", NAMES(L"align", L"background", L"char", L"charoff", L"height", L"valign")},
    {L"th", NAMES(L"align", L"axis", L"background", L"bgcolor", L"char", L"charoff", L"height", L"nowrap", L"valign",
                  L"width")},
    {L"thead", NAMES(L"align", L"background", L"char", L"charoff", L"height", L"valign")},
    {L"time", NAMES(L"pubdate")},
    {L"tr", NAMES(L"align", L"background", L"bgcolor", L"char", L"charoff", L"height", L"valign")},
    {L"ul", NAMES(L"compact", L"type")},
};
// Kept out of the table because its null element is no name to look up: runProgram61 tests it
// separately, after the element's own row, and checkHtml5Attributes takes the null as the sign for
// the wording about all elements.
constexpr Row kObsoleteForAll = {nullptr, NAMES(L"contextmenu", L"dropzone", L"onshow")};
// Computed at compile time, so a tag with none of these three names usually costs one AND.
constexpr uint64_t kObsoleteForAllBits = checks::nameBits(kObsoleteForAll.attributes);

// Independent of the table above: an attribute in both, such as align on p, can give two messages,
// while border on img stands only here and gives only this note.
const Row kPresentationalAttributes[] = {
    {L"body", NAMES(L"alink", L"background", L"bgcolor", L"link", L"marginbottom", L"marginheight", L"marginleft",
                    L"marginright", L"margintop", L"marginwidth", L"text", L"vlink")},
    {L"br", NAMES(L"clear")},
    {L"caption", NAMES(L"align")},
    {L"col", NAMES(L"align", L"valign", L"width")},
    {L"div", NAMES(L"align")},
    {L"dl", NAMES(L"compact")},
    {L"embed", NAMES(L"align", L"hspace", L"vspace")},
    {kHeadings, NAMES(L"align")},
    {L"hr", NAMES(L"align", L"color", L"noshade", L"size", L"width")},
    {L"iframe", NAMES(L"align", L"allowtransparency", L"frameborder", L"hspace", L"marginheight", L"marginwidth",
                      L"scrolling", L"vspace")},
    {L"img", NAMES(L"align", L"border", L"hspace", L"vspace")},
    {L"input", NAMES(L"align", L"hspace", L"vspace")},
    {L"legend", NAMES(L"align")},
    {L"li", NAMES(L"type")},
    {L"menu", NAMES(L"compact")},
    {L"object", NAMES(L"align", L"border", L"hspace", L"vspace")},
    {L"ol", NAMES(L"compact")},
    {L"p", NAMES(L"align")},
    {L"pre", NAMES(L"width")},
    {L"table", NAMES(L"align", L"background", L"bgcolor", L"border", L"cellpadding", L"cellspacing", L"frame", L"rules",
                     L"width")},
    {L"tbody", NAMES(L"align", L"background", L"char", L"charoff", L"valign")},
    {L"td", NAMES(L"align", L"axis", L"background", L"bgcolor", L"char", L"charoff", L"height", L"nowrap", L"valign",
                  L"width")},
    {L"tfoot", NAMES(L"align", L"background", L"char", L"charoff", L"valign")},
    {L"th", NAMES(L"align", L"axis", L"background", L"bgcolor", L"char", L"charoff", L"height", L"nowrap", L"valign",
                  L"width")},
    {L"thead", NAMES(L"align", L"background", L"char", L"charoff", L"valign")},
    {L"tr", NAMES(L"align", L"background", L"bgcolor", L"char", L"charoff", L"valign")},
    {L"ul", NAMES(L"compact", L"type")},
};

struct DeprecatedRow {
    Row row;
    CheckMessage message;
};
const DeprecatedRow kHtml4Deprecated[] = {
    {{L"applet", NAMES(L"align", L"hspace", L"vspace")}, CheckMessage::deprecatedAppletAttributes},
    {{L"img", NAMES(L"align", L"border", L"hspace", L"vspace")}, CheckMessage::deprecatedImgAttributes},
    {{L"object", NAMES(L"align", L"border", L"hspace", L"vspace")}, CheckMessage::deprecatedObjectAttributes},
};

#undef NAMES

// Advice for one element and attribute: the key of its row in obsoleteAttributeAdvice, which
// gives its id and its text (either may be missing), and the key of the text when another's.
struct ElementAdvice {
    const wchar_t *element;
    const wchar_t *attribute;  // null: any attribute
    const wchar_t *key;
    // Without it the text is found under key. For label on menu the id comes from menu-label and
    // the text from context-menu.
    const wchar_t *textKey = nullptr;
};

// Searched from the top, and the first match ends the search. The embed row has a null attribute
// and takes any attribute, so a row for one attribute of embed would have to stand above it. The
// table is not reached for frameborder on iframe, summary on table or the plugin attributes of
// object, which have branches of their own.
const ElementAdvice kElementAdvice[] = {
    {L"a", L"coords", L"area-for-image-maps"},
    {L"a", L"shape", L"area-for-image-maps"},
    {L"area", L"hreflang", L"area-hreflang-type"},
    {L"area", L"type", L"area-hreflang-type"},
    {L"embed", nullptr, L"embed-legacy"},
    {L"form", L"accept", L"form-accept"},
    {L"head", L"profile", L"head-profile"},
    {L"html", L"version", L"html-version"},
    {L"iframe", L"longdesc", L"iframe-longdesc"},
    {L"img", L"longdesc", L"img-longdesc"},
    {L"img", L"lowsrc", L"img-lowsrc"},
    {L"input", L"ismap", L"input-ismap"},
    {L"input", L"usemap", L"input-usemap"},
    {L"link", L"target", L"link-target"},
    {L"menu", L"label", L"menu-label", L"context-menu"},
    {L"menu", L"type", L"menu-type"},
    {L"object", L"declare", L"object-declare"},
    {L"object", L"standby", L"object-standby"},
    {L"object", L"typemustmatch", L"object-typemustmatch"},
    {L"object", L"usemap", L"object-usemap"},
    {L"param", L"type", L"param-value-types"},
    {L"param", L"valuetype", L"param-value-types"},
    {L"script", L"event", L"script-event-for"},
    {L"script", L"for", L"script-event-for"},
    {L"table", L"background", L"table-background"},
    {L"table", L"border", L"table-border"},
    {L"table", L"cellpadding", L"table-cellpadding"},
    {L"table", L"cellspacing", L"table-cellspacing"},
    {L"table", L"frame", L"table-frame"},
    {L"table", L"rules", L"table-rules"},
    {L"table", L"width", L"table-width"},
    {L"table", L"datapagesize", L"table-datapagesize"},
    {L"tbody", L"background", L"tbody-background"},
    {L"tbody", L"height", L"tbody-height"},
    {L"td", L"abbr", L"td-abbr"},
    {L"td", L"background", L"td-background"},
    {L"td", L"valign", L"td-valign"},
    {L"td", L"scope", L"td-scope"},
    {L"tfoot", L"background", L"tfoot-background"},
    {L"tfoot", L"height", L"tfoot-height"},
    {L"th", L"background", L"th-background"},
    {L"thead", L"background", L"thead-background"},
    {L"thead", L"height", L"thead-height"},
    {L"tr", L"background", L"tr-background"},
};

struct AttributeAdvice {
    const wchar_t *attribute;
    const wchar_t *key;
    // This matters on embed, whose row in kElementAdvice takes any attribute: if embed-legacy
    // gives an id but no text, contextmenu still ends with its own id, while name would keep the
    // id of embed-legacy.
    bool alwaysOwnId;  // its id even when the element's advice gave one
    const wchar_t *textKey = nullptr;
};

// The second place to look, for any element, when kElementAdvice gave no text. The three data
// attributes share one key and so one advice.
const AttributeAdvice kAttributeAdvice[] = {
    {L"axis", L"axis", false},
    {L"charset", L"charset", false},
    {L"contextmenu", L"contextmenu", true, L"context-menu"},
    {L"datafld", L"data-binding", false},
    {L"dataformatas", L"data-binding", false},
    {L"datasrc", L"data-binding", false},
    {L"dropzone", L"dropzone", false},
    {L"methods", L"methods", false},
    {L"name", L"name", false},
    {L"nohref", L"nohref", false},
    {L"onshow", L"onshow", true, L"context-menu"},
    {L"rev", L"rev", false},
    {L"scheme", L"scheme", false},
    {L"urn", L"urn", false},
};

// The id of an advice key, -1 when it has none.
int32_t adviceId(const wchar_t *key)
{
    return MessageTable::check(CheckMessage::obsoleteAttributeAdvice).idFor(key, -1);
}

// The text of an advice key (empty when it has none); text1 the attribute in lower case.
StrStore adviceText(const wchar_t *key, const wchar_t *attribute = nullptr)
{
    // A key can have an id without a text. The empty result is what sends checkHtml5Attributes on
    // to its next source of advice, so a missing text must not be composed here.
    if (MessageTable::check(CheckMessage::obsoleteAttributeAdvice).findText(key) == nullptr)
        return {};
    return composeCheckMessage(CheckMessage::obsoleteAttributeAdvice, {.text1 = attribute}, {key}, false);
}

StrStore part(CheckMessage parts, const wchar_t *key, const CheckArgs &args = {})
{
    return composeCheckMessage(parts, args, {key}, false);
}

// "This message is displayed ..." for a limit of 1, 3 or 5.
StrStore shownNote(int64_t limit)
{
    // Any limit but 1 and 3 falls to the wording for five, so a caller with another limit needs a
    // key of its own here.
    return part(CheckMessage::obsoleteMarkupShown, limit == 1 ? L"once" : limit == 3 ? L"three" : L"five");
}

// The object attributes that point to plugins, with their ids.
bool pluginAdvice(const wchar_t *attribute, int32_t &id, StrStore &advice)
{
    static const wchar_t *const plugins[] = {L"classid", L"codebase", L"archive", L"code", L"codetype", nullptr};
    // id and advice are written only on a match, so the caller's values survive a false result and
    // the next branch starts from them.
    if (!isInListAsciiNoCase(plugins, attribute))
        return false;
    const StrStore lower = lowerAscii(attribute);
    // Each attribute has its own id key but all share one text: CLASSID gives the id of
    // plugin-classid, and the text of plugin with classid put in.
    StrStore key(L"plugin-");
    key.append(lower);
    id = adviceId(key.getString());
    advice = adviceText(L"plugin", lower.getString());
    return true;
}

// The element names of a table, looked up at every start tag: a name for each row, six for a
// row of the headings.
class RowIndex {
public:
    // Takes the table by reference to an array so that N is deduced and cannot disagree with its
    // length. The index is made by namesOf, which fills rows as a side effect.
    template <size_t N>
    explicit RowIndex(const Row (&table)[N]) : index(namesOf(table, N, rows))
    {}

    struct Entry {
        const Row *row;
        uint64_t bits;  // nameBits of the row's attributes
    };

    // The first row of the element (ASCII letter case ignored), or null.
    const Entry *find(const wchar_t *element) const
    {
        // namesOf pushes to names and rows in step, so a position in the index is also the
        // position in rows.
        const int64_t at = index.find(element);
        return at < 0 ? nullptr : &rows[static_cast<size_t>(at)];
    }

private:
    static checks::NameIndex namesOf(const Row *table, size_t count, std::vector<Entry> &rows)
    {
        std::vector<const wchar_t *> names;
        for (size_t i = 0; i < count; i++) {
            const Entry entry{&table[i], checks::nameBits(table[i].attributes)};
            // Compared by address, not by text: a row counts as the headings only when it uses the
            // constant kHeadings. With such a row after one ordinary row, position 0 is the
            // ordinary name and positions 1 to 6 are the headings, all six with the same row and
            // bits.
            if (table[i].element == kHeadings) {
                for (size_t h = 0; h < headingCount; h++) {
                    names.push_back(headingList[h]);
                    rows.push_back(entry);
                }
            } else {
                names.push_back(table[i].element);
                rows.push_back(entry);
            }
        }
        // NameIndex copies the pointers before names is destroyed. The strings themselves are not
        // copied and must last as long as the index.
        return checks::NameIndex(names.data(), names.size());
    }

    std::vector<Entry> rows;  // the row of each name; declared first, filled as the index is made
    checks::NameIndex index;
};

const RowIndex kObsoleteAttributesIndex(kObsoleteAttributes);
const RowIndex kPresentationalAttributesIndex(kPresentationalAttributes);

// The first element of the document is <html> (its outline parent's first element child).
bool documentStartsWithHtml(ValEngine &engine)
{
    const OpenElementIndex::Open html = engine.htmlRun().openElements.innermost(L"html");
    if (!html)
        return false;
    const ZrNodeClass *parent = html.node->getParent();
    if (parent == nullptr)
        return false;
    // The first element child decides, so children before html that are no elements do not matter,
    // while any element before it makes the answer false. The nodes are compared by address, which
    // also rejects another html element.
    for (uint64_t i = 0; i < parent->getChildCount(); i++) {
        const ZrNodeClass *child = parent->getChild(static_cast<int64_t>(i));
        if (child != nullptr && child->isElement())
            return child == html.node;
    }
    return false;
}

// One row of the obsolete-attribute table against the current tag.
void checkHtml5Attributes(InterpreterW &interpreter, const CurrentTag &current, const Row &row)
{
    ValEngine &engine = *current.engine;
    // Attributes are numbered from 1, so 0 means none of the row's names is on the tag. The
    // caller's test of name bits can pass without a match, so this is the test that decides.
    const uint64_t reported = current.firstOf(row.attributes);
    if (reported == 0)
        return;
    const TagDisAtt &attribute = *current.at(reported);
    const wchar_t *attributeName = attribute.name().getString();
    const wchar_t *tag = current.name();

    const bool html5 = isHtml5OrNoDocType(engine);
    // In HTML5 the attribute itself is the error (told here, or already told often enough): its
    // value gets no error of its own.
    if (html5)
        for (uint64_t i = reported; i <= current.attributeCount(); i++)
            if (TagDisAtt *entry = current.at(i);
                entry != nullptr && isInListAsciiNoCase(row.attributes, entry->name().getString()))
                entry->reportedAsWhole = 1;
    const int64_t limit = html5 ? 5 : 1;
    // The limit applies to each pair of element and first matching attribute. For align on td the
    // counter is html5obsoleteattmessagefortdalign_msgcount; bgcolor as the first match on td
    // counts apart from it.
    StrStore counter(L"html5obsoleteattmessagefor");
    counter.append(current.writtenName()).append(attribute.writtenName()).append(L"_msgcount");
    // Counted before flag 122 is looked at, so in older documents the count rises even when the
    // flag keeps the message back.
    if (incrementMsgCountByStr(interpreter, counter) > limit)
        return;

    CheckMessage message = CheckMessage::obsoleteAttributes;
    StrStore text;
    if (!html5) {
        if (!isProgramFlag(interpreter, 122))
            return;
        message = CheckMessage::obsoleteAttributesBeforeHtml5;
        text = part(CheckMessage::obsoleteAttributeParts, L"before-html5");
    }
    int32_t id = -1;
    bool youtube = false;
    StrStore advice;

    // Chooses the id and the advice, special cases first. The iframe branch sets no advice, so its
    // text comes from the later steps. The object branch has an empty body because pluginAdvice
    // fills both values itself; when it returns false, as for declare, the chain goes on and ends
    // in the search of kElementAdvice.
    if (equalsAsciiNoCase(tag, L"iframe") && equalsAsciiNoCase(attributeName, L"frameborder")) {
        const int64_t src = current.find(L"src");
        // Only a frameborder of 0 on a frame whose src holds youtube in any letter case counts.
        // src is not above 0 when the attribute is absent, so at(src) may be read only after that
        // test.
        if (!isRunFlag1(engine) && attribute.resolvedValue().equals(L"0") && src > 0 &&
            containsNoCase(current.at(src)->resolvedValue().getString(), L"youtube")) {
            // The flag also reaches getAttributeCssAdvice below; in HTML5 the message drops from
            // an error to a warning.
            youtube = true;
            id = adviceId(L"iframe-youtube-frameborder");
            if (html5)
                message = CheckMessage::obsoleteAttributesWarning;
        }
    } else if (equalsAsciiNoCase(tag, L"object") && pluginAdvice(attributeName, id, advice)) {
    } else if (equalsAsciiNoCase(tag, L"table") && equalsAsciiNoCase(attributeName, L"summary")) {
        id = adviceId(L"table-summary");
        advice = adviceText(L"table-summary");
    } else {
        for (const ElementAdvice &entry : kElementAdvice) {
            if (!equalsAsciiNoCase(entry.element, tag))
                continue;
            if (entry.attribute != nullptr && !equalsAsciiNoCase(entry.attribute, attributeName))
                continue;
            // The search ends at this row even when it has no text; advice then stays empty and
            // the attribute table below is tried, with the id normally kept.
            id = adviceId(entry.key);
            advice = adviceText(entry.textKey != nullptr ? entry.textKey : entry.key);
            break;
        }
    }
    if (advice.isEmpty()) {
        for (const AttributeAdvice &entry : kAttributeAdvice) {
            if (!equalsAsciiNoCase(entry.attribute, attributeName))
                continue;
            if (id == -1 || entry.alwaysOwnId)
                id = adviceId(entry.key);
            advice = adviceText(entry.textKey != nullptr ? entry.textKey : entry.key);
            break;
        }
    }
    // The last source: align on p is in neither advice table, so its text is made from the
    // attribute, its value and the element.
    if (advice.isEmpty())
        getAttributeCssAdvice(interpreter, advice, attributeName, tag, attribute.resolvedValue().getString(),
                              youtube ? 1 : 0);
    if (advice.isNotEmpty()) {
        advice.trimLeft();
        // In HTML5 the advice opens the text; for older documents it waits until after the
        // statement and is added behind the in-html5 words.
        if (html5) {
            text.appendWord(advice);
            text.append(part(CheckMessage::obsoleteAttributeParts, L"more"));
        }
    }

    const StrStore list = joined(row.attributes);
    const bool one = listSize(row.attributes) == 1;
    const bool moreInfo = showMoreInfoLinks(engine);
    const CheckArgs names{.text1 = list.getString(), .text2 = tag};
    // one depends on the length of the row, not on how many of its attributes the tag has. A br
    // with clear in HTML5, without more-info links, takes one-html5; an hr with only size takes
    // many-html5, because its row has five names.
    const wchar_t *statement = html5 && moreInfo ? (one ? L"one-html5-more-info" : L"many-html5-more-info")
                               : html5           ? (one ? L"one-html5" : L"many-html5")
                               : one             ? L"one-before-html5"
                                                 : L"many-before-html5";
    text.append(part(CheckMessage::obsoleteAttributeParts, statement, names));
    if (!html5) {
        text.append(part(CheckMessage::obsoleteAttributeParts, L"avoid"));
        if (advice.isNotEmpty())
            text.append(part(CheckMessage::obsoleteAttributeParts, L"in-html5")).append(advice);
    }
    // Without a DOCTYPE but with html as the first element, the message becomes a warning. The
    // comparison with obsoleteAttributes leaves alone a message already changed, to the wording
    // for older documents or to a warning. The list of names at the end is skipped in this case.
    if (!hasDocType(engine) && documentStartsWithHtml(engine)) {
        text.append(part(CheckMessage::obsoleteAttributeParts, L"no-doctype"));
        if (message == CheckMessage::obsoleteAttributes)
            message = CheckMessage::obsoleteAttributesWarning;
    } else if (moreInfo && !one) {
        text.append(part(CheckMessage::obsoleteAttributeParts,
                         row.element == nullptr ? L"list-all-elements" : L"list-element", names));
    }
    text.appendWord(shownNote(limit));
    const LocStore place = current.namePlace(reported);
    reportWithId(interpreter, message, id, &place, {.text1 = text.getString()});
}

// Names with a namespace prefix or capital letters on <embed>, which HTML5 passes to the plugin.
void checkAttributeNameForm(InterpreterW &interpreter, const CurrentTag &current)
{
    StringArrayStore prefixed, uppercase;
    // Both lists are filled in one pass, and a name such as X:Y goes into both. Each message lists
    // all its names and is placed at the first one, whose position is kept here.
    uint64_t firstPrefixed = 0, firstUppercase = 0;
    static const wchar_t *const legacy[] = {L"name", L"align", L"hspace", L"vspace", nullptr};
    for (uint64_t i = 1; i <= current.attributeCount(); i++) {
        const TagDisAtt *entry = current.at(i);
        if (entry == nullptr)
            continue;
        const StrStoreEx &written = entry->writtenName();
        const wchar_t *name = written.getString();
        if (std::wcschr(name, L':') != nullptr) {
            if (prefixed.getCount() == 0)
                firstPrefixed = i;
            prefixed.appendString(name);
        }
        bool capital = false;
        for (const wchar_t *c = name; *c != 0; c++)
            capital = capital || (*c >= L'A' && *c <= L'Z');
        // These four names are the whole embed row of kObsoleteAttributes, which
        // checkHtml5Attributes finds in any letter case, so they are not reported a second time
        // for their capitals.
        if (capital && !isInListAsciiNoCase(legacy, name)) {
            if (uppercase.getCount() == 0)
                firstUppercase = i;
            uppercase.appendString(name);
        }
    }
    const bool html5 = isHtml5OrNoDocType(*current.engine);
    const wchar_t *tag = current.name();
    if (prefixed.getCount() != 0) {
        StrStore list;
        prefixed.join(list, 4 | 8);
        const LocStore place = current.namePlace(firstPrefixed);
        report(interpreter,
               html5 ? CheckMessage::embedAttributeNamespace : CheckMessage::embedAttributeNamespaceBeforeHtml5, &place,
               {.text1 = list.getString(), .text2 = tag}, {prefixed.getCount() == 1 ? L"one" : L"many"});
    }
    if (uppercase.getCount() != 0) {
        StrStore list;
        uppercase.join(list, 4 | 8);
        const LocStore place = current.namePlace(firstUppercase);
        report(interpreter,
               html5 ? CheckMessage::embedAttributeUppercase : CheckMessage::embedAttributeUppercaseBeforeHtml5, &place,
               {.text1 = list.getString(), .text2 = tag}, {uppercase.getCount() == 1 ? L"one" : L"many"});
    }
}

// The WCAG 2 note on presentational attributes, at most three per document.
void checkPresentationalAttributes(InterpreterW &interpreter, const CurrentTag &current)
{
    // Without attributes there is nothing to report; the option tests cost more than this one.
    if (current.attributeCount() == 0)
        return;
    ValEngine &engine = *current.engine;
    if (!isHtmlDocType(engine) || !isWcag2AccessibilityChecking(engine))
        return;
    // The table and the tag's attributes first: few tags hold one, and the counter is found by name.
    const auto *found = kPresentationalAttributesIndex.find(current.name());
    // Shared bits say only that a match is possible; firstOf below settles it. No shared bit rules
    // the row out without comparing a name.
    if (found == nullptr || (current.attributeNameBits() & found->bits) == 0)
        return;
    const Row *row = found->row;
    const uint64_t reported = current.firstOf(row->attributes);
    if (reported == 0)
        return;
    const wchar_t *const counter = L"wcag20presentationalattused_msgcount";
    // Read here and raised only after the report at the end, unlike the counters of the other
    // checks, which rise first. Counts of 0, 1 and 2 let a message through, and at 3 the notes
    // stop, in agreement with shownNote(3).
    if (interpreter.getVariables().getVariableInt(counter) > 2)
        return;
    const TagDisAtt &attribute = *current.at(reported);
    const wchar_t *tag = current.name();
    StrStore advice;
    // The advice fits the first matching attribute and its value, while the list below names the
    // whole row.
    getAttributeCssAdvice(interpreter, advice, attribute.name().getString(), tag, attribute.resolvedValue().getString(),
                          0);
    const StrStore list = joined(row->attributes);
    const bool one = listSize(row->attributes) == 1;
    const CheckArgs names{.text1 = list.getString(), .text2 = tag};
    StrStore text = part(CheckMessage::presentationalAttributeParts, one ? L"one" : L"many", names);
    text.append(part(CheckMessage::presentationalAttributeParts, L"css"));
    if (!one)
        text.append(part(CheckMessage::presentationalAttributeParts, L"list", names));
    if (advice.isNotEmpty()) {
        advice.trimLeft();
        // The text so far may or may not end in a space; the test keeps the join from doubling it.
        if (!text.endsWith(L" "))
            text.append(L" ");
        text.append(part(CheckMessage::presentationalAttributeParts, L"recommendation", {.text3 = advice.getString()}));
    }
    text.appendWord(shownNote(3));
    const LocStore place = current.namePlace(reported);
    report(interpreter, CheckMessage::presentationalAttributesWcag2, &place, {.text1 = text.getString()});
    incrementMsgCount(interpreter, counter);
}

}  // namespace

namespace checks {

int64_t runProgram60(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine &engine = *current.engine;
    // Inside svg or math a name such as font is the foreign element's, not the HTML one; inside
    // an HTML integration point (foreignObject) it is HTML's again.
    if (!isHtmlDocType(engine) || isForeignElement(engine))
        return 0;
    const wchar_t *tag = current.name();
    const bool html5 = isHtml5OrNoDocType(engine);
    const bool menuitem = equalsAsciiNoCase(tag, L"menuitem");
    // menuitem is treated apart from the other elements in older documents: it needs no flag, has
    // its own message and is shown up to five times. For an element such as font in such a
    // document the limit is 1 and flag 121 must be set.
    const int64_t limit = html5 || menuitem ? 5 : 1;
    // One counter for each element name: font gives html5obsoletemessageforfonttag_msgcount, so
    // many font tags do not silence the message for center.
    StrStore counter(L"html5obsoletemessagefor");
    counter.append(current.writtenName()).append(L"tag_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > limit)
        return 0;

    CheckMessage message = html5 ? CheckMessage::obsoleteElement : CheckMessage::obsoleteMenuitemBeforeHtml5;
    StrStore text;
    if (!html5 && !menuitem) {
        if (!isProgramFlag(interpreter, 121))
            return 0;
        message = CheckMessage::obsoleteElementBeforeHtml5;
        text = part(CheckMessage::obsoleteElementParts, L"before-html5");
    }
    text.append(part(CheckMessage::obsoleteElementParts, L"obsolete", {.text1 = tag}));
    // html5 is also true without a DOCTYPE, so the wording asks again which of the two it is.
    if (html5)
        text.append(
            part(CheckMessage::obsoleteElementParts, isHtml5DocType(engine) ? L"html5-doctype" : L"no-doctype"));
    else
        text.appendWord(part(CheckMessage::obsoleteElementParts,
                             menuitem || equalsAsciiNoCase(tag, L"isindex") ? L"dont-use" : L"avoid"));
    int32_t id = -1;
    StrStore advice;
    // Called even when more-info links are off, because it also sets the id for the report; only
    // the text depends on the option.
    getObsoleteElementAdvice(interpreter, advice, tag, &id, 1);
    if (showMoreInfoLinks(engine)) {
        text.appendWord(advice);
        text.appendWord(part(CheckMessage::obsoleteElementParts, L"visit", {.text1 = lowerAscii(tag).getString()}));
    }
    text.appendWord(shownNote(limit));
    const LocStore place = current.tagNamePlace();
    reportWithId(interpreter, message, id, &place, {.text1 = text.getString()});
    return 0;
}

int64_t runProgram61(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    if (!current.tag->isHtml5AttributeCheckDone()) {
        // Set before the checks, so a second run of the program for the same tag, even one started
        // from within a report, skips them. The presentational note below is outside this guard
        // and has only its own counter and tests.
        current.tag->setHtml5AttributeCheckDone();
        if (isHtmlDocType(*current.engine) && current.attributeCount() > 0 &&
            !current.engine->htmlRun().openElements.inForeignContent()) {
            if (equalsAsciiNoCase(current.name(), L"embed"))
                checkAttributeNameForm(interpreter, current);
            // A row can name an attribute of the tag only where a name of the tag has its place.
            uint64_t names = current.attributeNameBits();
            const auto *found = kObsoleteAttributesIndex.find(current.name());
            if (found != nullptr && (names & found->bits) != 0) {
                // Both calls can report on one tag: rev and contextmenu on an a element give one
                // message from its row and one from kObsoleteForAll.
                checkHtml5Attributes(interpreter, current, *found->row);
                // A message's event may have run rule programs, which can change the tag's entries.
                names = current.attributeNameBits();
            }
            if ((names & kObsoleteForAllBits) != 0)
                checkHtml5Attributes(interpreter, current, kObsoleteForAll);
        }
    }
    checkPresentationalAttributes(interpreter, current);
    return 0;
}

int64_t runProgram67(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    ValEngine &engine = *current.engine;
    if (!isDocTypeFlags0x10014(engine) && !isNoDoctype(engine))
        return 0;
    const wchar_t *tag = current.name();
    const DeprecatedRow *found = nullptr;
    for (const DeprecatedRow &row : kHtml4Deprecated)
        if (equalsAsciiNoCase(row.row.element, tag))
            found = &row;
    if (found == nullptr)
        return 0;
    uint64_t reported = current.firstOf(found->row.attributes);
    if (reported == 0)
        return 0;
    // The counter belongs to the element and the attribute found here, before the advice can move
    // the place, so the place does not affect the count.
    StrStore counter(L"html4deprecationattmessagefor");
    counter.append(current.writtenName()).append(current.at(reported)->writtenName()).append(L"_msgcount");
    if (incrementMsgCountByStr(interpreter, counter) > 3)
        return 0;
    const StrStore list = joined(found->row.attributes);
    StrStore text =
        part(CheckMessage::deprecatedAttributeParts, L"deprecated", {.text1 = list.getString(), .text2 = tag});
    StringArrayStore names;
    for (NameList name = found->row.attributes; *name != nullptr; name++)
        names.appendString(*name);
    StrStore advice;
    // Stays 0 unless the call sets a position; then the place found by firstOf is kept.
    int64_t first = 0;
    getPresentationalAttributeAdvice(interpreter, advice, &names, &first);
    if (first > 0)
        reported = static_cast<uint64_t>(first);
    text.appendWord(advice);
    text.appendWord(shownNote(3));
    const LocStore place = current.namePlace(reported);
    // The message depends on the element, and the composed text goes in as its only argument.
    report(interpreter, found->message, &place, {.text1 = text.getString()});
    return 0;
}

}  // namespace checks
