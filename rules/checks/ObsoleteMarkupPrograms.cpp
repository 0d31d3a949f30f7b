// Programs 60, 61 and 67: elements and attributes current HTML made obsolete (60, 61), the
// WCAG 2 note on presentational attributes that runs with 61, and the attributes HTML 4.01
// deprecated on applet, img and object (67). In HTML5 documents and documents without a
// DOCTYPE the obsolete markup is an error; in older documents a once-only warning behind a
// program flag.
#include <cwchar>
#include <iterator>
#include <vector>

#include "config/ZrNodeClass.h"
#include "core/AsciiNameLists.h"
#include "core/StringArrayStore.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/checks/NameSet.h"
#include "rules/interp/InterpreterW.h"

namespace {

constexpr int32_t kCategoryDeprecated = 15;
constexpr int32_t kCategoryWcag20 = 23;
constexpr int32_t kCategoryNotHtml5Compat = 24;
constexpr int32_t kCategoryObsolete = 52;

// Program 60 appends the element name in lower case directly to this text, so it has to end with
// its slash.
const wchar_t *const kLinkElementReference = L"https://developer.mozilla.org/en-US/docs/Web/HTML/Element/";
const wchar_t *const kLinkTableSummary = L"https://www.w3.org/WAI/tutorials/tables/caption-summary/";
const wchar_t *const kLinkG140 = L"https://www.w3.org/WAI/WCAG21/Techniques/general/G140";

// Tries each position of text in turn and folds only the text, so part has to be given in lower
// case: "youtube" is found in "My YouTube clip", while "YouTube" as part would never match. The
// test for a zero character stops the inner loop at the end of text. An empty text gives false.
bool containsNoCase(const wchar_t *text, const wchar_t *part)
{
    const size_t n = std::wcslen(part);
    for (const wchar_t *at = text; *at != 0; at++) {
        size_t i = 0;
        for (; i < n && at[i] != 0; i++) {
            wchar_t c = at[i];
            if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != part[i]) break;
        }
        if (i == n) return true;
    }
    return false;
}

// Changes only A to Z and copies other characters as they are, so a name takes the same form in a
// message or link however its ASCII letters were written.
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
    while (names[n] != nullptr) n++;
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
    const wchar_t *element;           // null: every element
    // Places without a name are null by aggregate initialization, and that null ends each walk
    // over the list. The obsolete rows for body and object fill all 16 usable places. A
    // seventeenth name would still compile but leave no null, so a longer row needs a larger array
    // first.
    const wchar_t *attributes[17];    // at most 16 names, then nulls
};

#define NAMES(...) {__VA_ARGS__}

// Read by program 61. An element needs all its attributes in one row, because of two rows with the
// same element the index keeps the first. The order of names within a row does not decide which
// attribute is reported; the order in the tag does.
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
    {L"h1", NAMES(L"align")},
    {L"h2", NAMES(L"align")},
    {L"h3", NAMES(L"align")},
    {L"h4", NAMES(L"align")},
    {L"h5", NAMES(L"align")},
    {L"h6", NAMES(L"align")},
    {L"head", NAMES(L"profile")},
    {L"hr", NAMES(L"align", L"color", L"noshade", L"size", L"width")},
    {L"html", NAMES(L"version")},
    {L"iframe", NAMES(L"align", L"allowtransparency", L"allowusermedia", L"bordercolor", L"datafld", L"datasrc",
                      L"frameborder", L"framespacing", L"hspace", L"longdesc", L"marginheight", L"marginwidth",
                      L"scrolling", L"vspace")},
    {L"img", NAMES(L"align", L"datafld", L"datasrc", L"hspace", L"longdesc", L"lowsrc", L"name", L"vspace")},
    {L"input", NAMES(L"align", L"border", L"datafld", L"dataformatas", L"datasrc", L"hspace", L"ismap", L"usemap",
                     L"vspace")},
    {L"label", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"legend", NAMES(L"align", L"datafld", L"dataformatas", L"datasrc")},
    {L"li", NAMES(L"type")},
    {L"link", NAMES(L"charset", L"methods", L"rev", L"target", L"urn")},
    {L"marquee", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"menu", NAMES(L"compact", L"label", L"type")},
    {L"meta", NAMES(L"scheme")},
    {L"object", NAMES(L"align", L"archive", L"border", L"classid", L"code", L"codebase", L"codetype", L"datafld",
                      L"dataformatas", L"datasrc", L"declare", L"hspace", L"standby", L"typemustmatch", L"usemap",
                      L"vspace")},
    {L"ol", NAMES(L"compact")},
    {L"option", NAMES(L"dataformatas", L"datasrc", L"name")},
    {L"p", NAMES(L"align")},
    {L"param", NAMES(L"datafld", L"type", L"valuetype")},
    {L"pre", NAMES(L"width")},
    {L"script", NAMES(L"event", L"for")},
    {L"select", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"span", NAMES(L"datafld", L"dataformatas", L"datasrc")},
    {L"table", NAMES(L"align", L"background", L"bgcolor", L"border", L"bordercolor", L"cellpadding", L"cellspacing",
                     L"dataformatas", L"datapagesize", L"datasrc", L"frame", L"height", L"rules", L"summary",
                     L"width")},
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
// Kept out of the index because it belongs to no single element. Program 61 checks it after the
// element's own row, so one tag can get a message from both. The null element also selects the
// "for all elements" wording.
const Row kObsoleteForAll = {nullptr, NAMES(L"contextmenu", L"dropzone", L"onshow")};

// The two tables differ in both directions: img lists border here and not in the obsolete table,
// while colgroup has a row there and none here. A change to one does not carry over to the other.
const Row kPresentationalAttributes[] = {
    {L"body", NAMES(L"alink", L"background", L"bgcolor", L"link", L"marginbottom", L"marginheight", L"marginleft",
                    L"marginright", L"margintop", L"marginwidth", L"text", L"vlink")},
    {L"br", NAMES(L"clear")},
    {L"caption", NAMES(L"align")},
    {L"col", NAMES(L"align", L"valign", L"width")},
    {L"div", NAMES(L"align")},
    {L"dl", NAMES(L"compact")},
    {L"embed", NAMES(L"align", L"hspace", L"vspace")},
    {L"h1", NAMES(L"align")},
    {L"h2", NAMES(L"align")},
    {L"h3", NAMES(L"align")},
    {L"h4", NAMES(L"align")},
    {L"h5", NAMES(L"align")},
    {L"h6", NAMES(L"align")},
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
    {L"table", NAMES(L"align", L"background", L"bgcolor", L"border", L"cellpadding", L"cellspacing", L"frame",
                     L"rules", L"width")},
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
    int32_t messageId;
};
// Program 67 compares the tag with each row and keeps the last match, so an element should appear
// once.
const DeprecatedRow kHtml4Deprecated[] = {
    {{L"applet", NAMES(L"align", L"hspace", L"vspace")}, 2020102300},
    {{L"img", NAMES(L"align", L"border", L"hspace", L"vspace")}, 2020102301},
    {{L"object", NAMES(L"align", L"border", L"hspace", L"vspace")}, 2020102302},
};

#undef NAMES

// Advice for one element and attribute; the text may be empty (an id of its own only).
struct ElementAdvice {
    const wchar_t *element;
    const wchar_t *attribute;  // null: any attribute
    int32_t messageId;         // -1: none of its own
    const wchar_t *advice;
};

// Shared by the label attribute of menu and by the contextmenu and onshow rows, so a change of
// wording reaches all three.
const wchar_t *const kContextMenuAdvice =
    L"To implement a custom context menu, use script to handle the \"contextmenu\" event.";

// The first row that fits wins, so a row with a null attribute has to follow the rows of the same
// element that name one. An empty advice sets the id but leaves the text to the later steps: width
// on table takes 2022113004 from here, finds no row in kAttributeAdvice, and then
// getAttributeCssAdvice is asked for the text.
const ElementAdvice kElementAdvice[] = {
    {L"a", L"coords", 2018022008, L"Use <area> instead of <a> for image maps."},
    {L"a", L"shape", 2018022008, L"Use <area> instead of <a> for image maps."},
    {L"area", L"hreflang", 2018022007,
     L"Omit \"hreflang\" and \"type\" attributes on <area> because they do not do anything useful."},
    {L"area", L"type", 2018022007,
     L"Omit \"hreflang\" and \"type\" attributes on <area> because they do not do anything useful."},
    {L"embed", nullptr, -1,
     L"The legacy \"name\", \"align\", \"hspace\", and \"vspace\" attributes are not allowed in HTML5 due to "
     L"possible side-effects (beyond just sending parameters to the plugin)."},
    {L"form", L"accept", -1, L"Use the \"accept\" attribute directly on the <input> elements instead."},
    {L"head", L"profile", 2018022009, L"Omit the \"profile\" attribute (it is obsolete and unnecessary)."},
    {L"html", L"version", 2018022010, L"Omit the \"version\" attribute (it is obsolete and unnecessary)."},
    {L"iframe", L"longdesc", 2018022013,
     L"Use a regular <a> element to link to the iframe description or a WAI-ARIA alternative such as the "
     L"\"aria-describedby\" or \"aria-details\" attribute."},
    {L"img", L"longdesc", 2018022014,
     L"Use a regular <a> element to link to the image description or a WAI-ARIA alternative such as the "
     L"\"aria-describedby\" or \"aria-details\" attribute."},
    {L"img", L"lowsrc", 2018022015,
     L"Use the \"src\" attribute to specify a progressive JPEG image instead of using two different images."},
    {L"input", L"ismap", 2018022011,
     L"Omit the \"ismap\" attribute (it is obsolete and unnecessary; image buttons are processed as server-side "
     L"image maps)."},
    {L"input", L"usemap", 2018022012, L"Use the <img> element instead of the <input> element for image maps."},
    {L"link", L"target", 2018022016, L"Omit the \"target\" attribute (it is obsolete and unnecessary)."},
    {L"menu", L"label", 2018022018, kContextMenuAdvice},
    {L"menu", L"type", 2018022017,
     L"To implement a custom context menu, use script to handle the \"contextmenu\" event; for toolbar menus, omit "
     L"the attribute."},
    {L"object", L"declare", 2018022024,
     L"Repeat the <object> element completely each time the resource is to be reused."},
    {L"object", L"standby", 2018022025,
     L"The \"standby\" attribute is obsolete. Optimize the linked resource so that it loads quickly or, at least, "
     L"incrementally."},
    {L"object", L"typemustmatch", 2020110503, L"Avoid using <object> elements with untrusted resources."},
    {L"object", L"usemap", 2022022403,
     L"The \"usemap\" attribute is obsolete. Use the <img> element instead of the <object> element for image maps."},
    {L"param", L"type", 2018022026, L"Use the \"name\" and \"value\" attributes without declaring value types."},
    {L"param", L"valuetype", 2018022026, L"Use the \"name\" and \"value\" attributes without declaring value types."},
    {L"script", L"event", 2018022027, L"Use DOM events mechanisms to register event listeners."},
    {L"script", L"for", 2018022027, L"Use DOM events mechanisms to register event listeners."},
    {L"table", L"background", 2022113005, L""},
    {L"table", L"border", 2022111600, L""},
    {L"table", L"cellpadding", 2022113000, L""},
    {L"table", L"cellspacing", 2022113001, L""},
    {L"table", L"frame", 2022113003, L""},
    {L"table", L"rules", 2022113002, L""},
    {L"table", L"width", 2022113004, L""},
    {L"table", L"datapagesize", 2018022028, L"Omit the \"datapagesize\" attribute (it is obsolete and unnecessary)."},
    {L"tbody", L"background", 2022113011, L""},
    {L"tbody", L"height", 2022113012, L""},
    {L"td", L"abbr", 2018022030,
     L"Use text that begins in an unambiguous and terse manner, and include any more elaborate text after that. The "
     L"\"title\" attribute can also be useful in providing more detailed text. If this is a heading then use <th> "
     L"(which has an \"abbr\" attribute)."},
    {L"td", L"background", 2022113006, L""},
    {L"td", L"valign", 2022113015, L""},
    {L"td", L"scope", 2018022032, L"Use <th> elements for heading cells."},
    {L"tfoot", L"background", 2022113013, L""},
    {L"tfoot", L"height", 2022113014, L""},
    {L"th", L"background", 2022113007, L""},
    {L"thead", L"background", 2022113009, L""},
    {L"thead", L"height", 2022113010, L""},
    {L"tr", L"background", 2022113008, L""},
};

// Advice that depends on the attribute alone. It is consulted when the element-specific step left
// no text, so a row in kElementAdvice with its own advice hides the row here.
struct AttributeAdvice {
    const wchar_t *attribute;
    int32_t messageId;
    // When true, this row's id replaces one already taken from the element step; when false, it is
    // used only if the id is still -1.
    bool alwaysOwnId;
    const wchar_t *advice;
};

// A row with -1 gives a text without an id of its own. For name on img, the element table has no
// row, this table supplies the advice about "id", and the message id comes from
// msgLimitOrAll(2019070905).
const AttributeAdvice kAttributeAdvice[] = {
    {L"axis", 2018022031, false, L"Use the \"scope\" attribute on the relevant <th>."},
    {L"charset", 2020110502, false, L"Use an HTTP \"Content-Type\" header on the linked resource instead."},
    {L"contextmenu", 2020110600, true, kContextMenuAdvice},
    {L"datafld", 2018022034, false,
     L"Use script and a mechanism such as XMLHttpRequest to populate the page dynamically."},
    {L"dataformatas", 2018022034, false,
     L"Use script and a mechanism such as XMLHttpRequest to populate the page dynamically."},
    {L"datasrc", 2018022034, false,
     L"Use script and a mechanism such as XMLHttpRequest to populate the page dynamically."},
    {L"dropzone", 2020110803, false,
     L"This attribute was removed from HTML5 and has limited or no support. Use script to handle the \"dragenter\" "
     L"and \"dragover\" events instead."},
    {L"methods", 2018022035, false, L"Use the HTTP OPTIONS feature instead."},
    {L"name", -1, false, L"Use the \"id\" attribute instead."},
    {L"nohref", -1, false,
     L"Omit the \"href\" attribute instead. The \"nohref\" attribute is unnecessary."},
    {L"onshow", 2020110601, true, kContextMenuAdvice},
    {L"rev", -1, false,
     L"Use the \"rel\" attribute instead, with an opposite term (for example, instead of rev=\"made\", use "
     L"rel=\"author\")."},
    {L"scheme", 2018022021, false,
     L"Use only one scheme per field, or make the scheme declaration part of the value."},
    {L"urn", -1, false, L"Specify the preferred persistent identifier using the \"href\" attribute instead."},
};

// The object attributes that point to plugins, with their ids.
bool pluginAdvice(const wchar_t *attribute, int32_t &id, StrStore &advice)
{
    // Writes id and advice only for the attributes it knows. For others it returns false with both
    // untouched, and the caller goes on to the general tables; declare on object, for example, is
    // answered there.
    if (equalsAsciiNoCase(attribute, L"classid"))
        id = 2014032400;
    else if (equalsAsciiNoCase(attribute, L"codebase"))
        id = 2018022023;
    else if (equalsAsciiNoCase(attribute, L"archive") || equalsAsciiNoCase(attribute, L"code") ||
             equalsAsciiNoCase(attribute, L"codetype"))
        id = 2018022022;
    else
        return false;
    const StrStore lower = lowerAscii(attribute);
    advice.setString(L"The \"").append(lower).append(L"\" attribute is obsolete.");
    advice.appendWord(L"Use the \"data\" and \"type\" attributes to invoke plugins.");
    advice.append(L" Use the <param> element to set a parameter with the name \"").append(lower).append(L"\".");
    return true;
}

// The tag at hand: its record and name.
struct CurrentTag {
    // Entry 0 of the tag record is the tag name and the attributes follow from 1, so a count of 3
    // means two attributes. Neither pointer is owned here.
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;

    // Stays without a tag when there is no engine, no current tag or a record with no entries. The
    // last case matters because name() reads entry 0 and attributeCount() returns the count less 1
    // as an unsigned number. Callers have to test ok() before using the other members.
    explicit CurrentTag(InterpreterW &interpreter)
    {
        engine = interpreter.getEngine();
        tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
        if (tag != nullptr && tag->tagDis.count == 0) tag = nullptr;
    }
    bool ok() const { return tag != nullptr; }
    const StrStoreEx &name() const { return tag->tagDis.getEntry(0)->name(); }
    const wchar_t *nameText() const { return name().getString(); }
    uint64_t attributeCount() const { return tag->tagDis.count - 1; }
    // Loops over the attributes test the result for null; an index returned by firstOf has already
    // passed that test.
    TagDisAtt *attribute(uint64_t index) const { return tag->tagDis.getEntry(index); }
    // The first of the tag's attributes that the list names; 0 when none.
    uint64_t firstOf(NameList names) const
    {
        // Starts after the tag name, which leaves 0 free to mean none. The order in the tag
        // decides: for a td written with width before align, width is found although the list
        // names align first. The entry behind a nonzero result is not null, and callers
        // dereference it on that ground.
        for (uint64_t i = 1; i < tag->tagDis.count; i++) {
            const TagDisAtt *entry = tag->tagDis.getEntry(i);
            if (entry != nullptr && isInListAsciiNoCase(names, entry->name().getString())) return i;
        }
        return 0;
    }
    // Index 0 stands for the tag name, whose place the engine supplies; any other index has to
    // belong to a non-null entry, such as one from firstOf.
    LocStore nameLocation(uint64_t index) const
    {
        LocStore place;
        if (index == 0)
            place = engine->tagNameLocation();
        else
            attribute(index)->fillNameLocation(place);
        return place;
    }
};

// The element names of a table, looked up at every start tag.
checks::NameIndex elementIndex(const Row *rows, size_t count)
{
    // Names are added in row order and none is left out, so a position found in the index is also
    // the row number. findRow depends on that.
    std::vector<const wchar_t *> names;
    for (size_t i = 0; i < count; i++) names.push_back(rows[i].element);
    return checks::NameIndex(names.data(), names.size());
}

// Built once during static initialization, not for each tag. The row tables hold only null
// pointers and addresses of literals, so they are ready before these dynamic initializers read
// them.
const checks::NameIndex kObsoleteAttributesIndex = elementIndex(kObsoleteAttributes, std::size(kObsoleteAttributes));
const checks::NameIndex kPresentationalAttributesIndex =
    elementIndex(kPresentationalAttributes, std::size(kPresentationalAttributes));

// The first row of the element (ASCII letter case ignored), or null.
const Row *findRow(const Row *rows, const checks::NameIndex &index, const wchar_t *element)
{
    // The index has to be the one built from these rows, since its answer is used directly as a
    // subscript. A negative answer means that the element has no row.
    const int64_t at = index.find(element);
    return at < 0 ? nullptr : &rows[at];
}

// The first element of the document is <html> (its outline parent's first element child).
bool documentStartsWithHtml(ValEngine &engine)
{
    // Takes the innermost open html element and asks whether it is the first element among its
    // parent's children; children that are not elements are passed over. With no open html element
    // or no parent the answer is false.
    const OpenElementIndex::Open html = engine.html.openElements.innermost(L"html");
    if (!html) return false;
    const ZrNodeClass *parent = html.node->getParent();
    if (parent == nullptr) return false;
    for (uint64_t i = 0; i < parent->getChildCount(); i++) {
        const ZrNodeClass *child = parent->getChild(static_cast<int64_t>(i));
        if (child != nullptr && child->isElement()) return child == html.node;
    }
    return false;
}

// One row of the obsolete-attribute table against the current tag.
void checkHtml5Attributes(InterpreterW &interpreter, const CurrentTag &current, const Row &row)
{
    ValEngine &engine = *current.engine;
    // One message covers the whole row, however many of its attributes the tag has. The first
    // match in the tag decides the counter, the advice and the place: with align before width on
    // one td, align is used for all three.
    const uint64_t reported = current.firstOf(row.attributes);
    if (reported == 0) return;
    const TagDisAtt &attribute = *current.attribute(reported);
    const wchar_t *attributeName = attribute.name().getString();
    const wchar_t *tag = current.nameText();

    const bool html5 = engine.isHtml5OrNoDocType();
    // In HTML5 the attribute itself is the error (told here, or already told often enough): its
    // value gets no error of its own.
    if (html5)
        for (uint64_t i = reported; i <= current.attributeCount(); i++)
            if (TagDisAtt *entry = current.attribute(i);
                entry != nullptr && isInListAsciiNoCase(row.attributes, entry->name().getString()))
                entry->reportedAsWhole = 1;
    const int64_t limit = html5 ? 5 : 1;
    // The key joins the element and attribute names as written: width on td gives
    // html5obsoleteattmessagefortdwidth_msgcount. Messages for td width therefore do not use up
    // those for td align.
    StrStore counter(L"html5obsoleteattmessagefor");
    counter.append(current.tag->tagDis.getEntry(0)->writtenName()).append(attribute.writtenName()).append(L"_msgcount");
    // With a limit of 5, a count of 5 still gives a message and 6 ends the check.
    if (interpreter.incrementMsgCountByStr(counter) > limit) return;

    int32_t kind = InterpreterW::msgError;
    StrStore text;
    if (!html5) {
        // The flag is tested after the count was raised, so in older documents a first occurrence
        // uses up the single turn even while the flag is off.
        if (!interpreter.isProgramFlag(122)) return;
        kind = InterpreterW::msgWarning;
        text.append(L"[122] ");
    }
    const int32_t category = html5 ? kCategoryObsolete : kCategoryNotHtml5Compat;
    // Stays -1 until one of the steps below supplies an id; a remaining -1 is replaced by the
    // general id at the end.
    int32_t id = -1;
    bool youtube = false;
    StrStore advice;

    // The steps run from special to general: this chain looks at element and attribute together,
    // kAttributeAdvice at the attribute alone, and getAttributeCssAdvice comes last. Each later
    // step runs only while the advice is empty. The object branch has an empty body because
    // pluginAdvice does its work inside the condition.
    if (equalsAsciiNoCase(tag, L"iframe") && equalsAsciiNoCase(attributeName, L"frameborder")) {
        const int64_t src = current.tag->tagDis.findAttNoCase(L"src");
        // Only frameborder "0" on an iframe whose src contains youtube, with run flag 1 off, gets
        // the warning with its own id. A src index of 0 or less counts as no src, as entry 0 is
        // the tag name. When a condition fails, id and advice are left to the later steps.
        if (!engine.isRunFlag1() && attribute.resolvedValue().equals(L"0") && src > 0 &&
            containsNoCase(current.attribute(static_cast<uint64_t>(src))->resolvedValue().getString(), L"youtube")) {
            youtube = true;
            id = 2018021301;
            kind = InterpreterW::msgWarning;
        }
    } else if (equalsAsciiNoCase(tag, L"object") && pluginAdvice(attributeName, id, advice)) {
    } else if (equalsAsciiNoCase(tag, L"table") && equalsAsciiNoCase(attributeName, L"summary")) {
        id = 2018022029;
        advice.setString(L"Use another technique for describing the table.");
        advice.append(L" Visit ").append(kLinkTableSummary).append(L" for more information.");
    } else {
        // The first match ends the search. Its id is kept even if its advice is empty, and the
        // attribute table below then cannot replace that id unless its row has alwaysOwnId.
        for (const ElementAdvice &entry : kElementAdvice) {
            if (!equalsAsciiNoCase(entry.element, tag)) continue;
            if (entry.attribute != nullptr && !equalsAsciiNoCase(entry.attribute, attributeName)) continue;
            id = entry.messageId;
            advice.setString(entry.advice);
            break;
        }
    }
    if (advice.isEmpty()) {
        for (const AttributeAdvice &entry : kAttributeAdvice) {
            if (!equalsAsciiNoCase(entry.attribute, attributeName)) continue;
            if (id == -1 || entry.alwaysOwnId) id = entry.messageId;
            advice.setString(entry.advice);
            break;
        }
    }
    if (advice.isEmpty())
        interpreter.getAttributeCssAdvice(advice, attributeName, tag, attribute.resolvedValue().getString(),
                                          youtube ? 1 : 0);
    // The advice opens the message and the general statement follows after "More:". Without advice
    // the general statement comes first, after the flag number if there is one.
    if (advice.isNotEmpty()) {
        advice.trimLeft();
        text.appendWord(advice);
        text.append(L" More: ");
    }

    // The list holds all names of the row, not those found in the tag. When the row has one name,
    // that name is also the one found, so the text can state it as fact; with several names the
    // text speaks only of attributes in general.
    const StrStore list = joined(row.attributes);
    const bool one = listSize(row.attributes) == 1;
    const bool moreInfo = engine.showMoreInfoLinks();
    // With more-info links off, a message about a row with several names does not list them at
    // all; the list is added further down only when the links are on.
    if (html5 && moreInfo) {
        if (one)
            text.append(L"This <").append(tag).append(L"> element uses the obsolete attribute ").append(list).append(
                L", which must not be used in HTML5 documents.");
        else
            text.append(L"This <").append(tag).append(
                L"> element uses one or more obsolete attributes which must not be used in HTML5 documents.");
    } else if (html5) {
        if (one)
            text.append(L"The ").append(list).append(L" attribute for the <").append(tag).append(
                L"> element is obsolete in HTML5.");
        else
            text.append(L"This <").append(tag).append(L"> element uses attributes that are obsolete in HTML5.");
    } else {
        if (one)
            text.append(L"This <").append(tag).append(L"> element uses the obsolete (in HTML5) attribute ").append(
                list).append(L".");
        else
            text.append(L"This <").append(tag).append(L"> element uses one or more obsolete (in HTML5) attributes.");
        text.append(L" Avoid using obsolete HTML5 attributes if possible (for improved future compatibility).");
    }
    // A document that starts with html but has no DOCTYPE may be meant as older HTML, as the added
    // text says, so an error becomes a warning. The list of obsolete attributes is left out in
    // this case because it sits in the other branch.
    if (!engine.hasDocType() && documentStartsWithHtml(engine)) {
        text.append(L" If this document is not an HTML5 document then add a proper DOCTYPE (like one for HTML 4.01) "
                    L"at the beginning of this document.");
        if (kind == InterpreterW::msgError) kind = InterpreterW::msgWarning;
    } else if (moreInfo && !one) {
        if (row.element == nullptr)
            text.append(L" The HTML5 obsolete attributes for all elements include: ").append(list).append(L".");
        else
            text.append(L" The HTML5 obsolete attributes for <").append(tag).append(L"> include: ").append(list).append(
                L".");
    }
    text.appendShownTimesNote(limit);
    // No step gave an id, so the general one for obsolete attributes is used. The advice can still
    // be specific, as for rev on a.
    if (id == -1) id = ValEngine::msgLimitOrAll(2019070905);
    const LocStore place = current.nameLocation(reported);
    interpreter.addMessage(1, id, kind, category, text, &place);
}

// Names with a namespace prefix or capital letters on <embed>, which HTML5 passes to the plugin.
void checkAttributeNameForm(InterpreterW &interpreter, const CurrentTag &current)
{
    // Sorts the attributes into two groups and sends at most one message for each. The groups are
    // independent: Xlink:Href has a colon and capitals and goes into both. The first index of each
    // group is kept as the place of its message.
    StringArrayStore prefixed, uppercase;
    uint64_t firstPrefixed = 0, firstUppercase = 0;
    // These four are the names in the embed row of kObsoleteAttributes, which reports them itself,
    // so capitals in them bring no second message. The comparison ignores case, so HSPACE is left
    // out too. The colon test does not use this list.
    static const wchar_t *const legacy[] = {L"name", L"align", L"hspace", L"vspace", nullptr};
    for (uint64_t i = 1; i <= current.attributeCount(); i++) {
        const TagDisAtt *entry = current.attribute(i);
        if (entry == nullptr) continue;
        // The written form is needed here, since capitals are what is being looked for.
        const StrStoreEx &written = entry->writtenName();
        const wchar_t *name = written.getString();
        if (std::wcschr(name, L':') != nullptr) {
            if (prefixed.getCount() == 0) firstPrefixed = i;
            prefixed.appendString(name);
        }
        bool capital = false;
        for (const wchar_t *c = name; *c != 0; c++) capital = capital || (*c >= L'A' && *c <= L'Z');
        if (capital && !isInListAsciiNoCase(legacy, name)) {
            if (uppercase.getCount() == 0) firstUppercase = i;
            uppercase.appendString(name);
        }
    }
    ValEngine &engine = *current.engine;
    const bool html5 = engine.isHtml5OrNoDocType();
    StrStore category;
    // In HTML5 the category string stays empty; elsewhere it gets the name of the compatibility
    // category, and the kind is a message instead of an error.
    if (!html5) interpreter.getMessageCategoryName(category, kCategoryNotHtml5Compat);
    const int32_t kind = html5 ? InterpreterW::msgError : InterpreterW::msgMessage;
    const wchar_t *tag = current.nameText();
    if (prefixed.getCount() != 0) {
        StrStore text(prefixed.getCount() == 1 ? L"The following attribute appears to have a namespace: "
                                               : L"The following attributes appear to have namespaces: ");
        prefixed.join(text, 4 | 8);
        text.append(L". HTML5 requires namespace-less attributes for the <").append(tag).append(L"> element.");
        const LocStore place = current.nameLocation(firstPrefixed);
        interpreter.addMessageCatStr(1, html5 ? 2013072302 : 2013072303, kind, &category, text, &place);
    }
    if (uppercase.getCount() != 0) {
        StrStore text(uppercase.getCount() == 1 ? L"The following attribute contains uppercase characters: "
                                                : L"The following attributes contain uppercase characters: ");
        uppercase.join(text, 4 | 8);
        text.append(L". HTML5 does not allow uppercase characters in attribute names for the <").append(tag).append(
            L"> element.");
        const LocStore place = current.nameLocation(firstUppercase);
        interpreter.addMessageCatStr(1, html5 ? 2011090700 : 2011090701, kind, &category, text, &place);
    }
}

// The WCAG 2 note on presentational attributes, at most three per document.
void checkPresentationalAttributes(InterpreterW &interpreter, const CurrentTag &current)
{
    // Without attributes there is nothing to report; the option tests cost more than this one.
    if (current.attributeCount() == 0) return;
    ValEngine &engine = *current.engine;
    if (!engine.isHtmlDocType() || !engine.isWcag2AccessibilityChecking()) return;
    const wchar_t *const counter = L"wcag20presentationalattused_msgcount";
    // Counts 0, 1 and 2 pass, which gives three notes. The count is only read here and raised
    // after a note is sent, so tags without a presentational attribute do not use it up. One
    // counter serves all elements, unlike the obsolete-attribute counters.
    if (interpreter.getVariables().getVariableInt(counter) > 2) return;
    const Row *row = findRow(kPresentationalAttributes, kPresentationalAttributesIndex, current.nameText());
    if (row == nullptr) return;
    const uint64_t reported = current.firstOf(row->attributes);
    if (reported == 0) return;
    const TagDisAtt &attribute = *current.attribute(reported);
    const wchar_t *tag = current.nameText();
    StrStore advice;
    // Asked for the first matching attribute alone, while the general text speaks for the whole
    // row.
    interpreter.getAttributeCssAdvice(advice, attribute.name().getString(), tag,
                                      attribute.resolvedValue().getString(), 0);
    const StrStore list = joined(row->attributes);
    const bool one = listSize(row->attributes) == 1;
    StrStore text;
    if (one)
        text.append(L"This <").append(tag).append(L"> tag uses the presentational attribute ").append(list).append(L".");
    else
        text.append(L"This <").append(tag).append(L"> tag uses one or more presentational attributes.");
    text.append(L" Use CSS to separate structure from presentation [A, 1.3.1; G140].");
    text.append(L" Visit ").append(kLinkG140).append(L" for more information.");
    if (!one) text.append(L" The presentational attributes for <").append(tag).append(L"> include: ").append(list).append(L".");
    if (advice.isNotEmpty()) {
        advice.trimLeft();
        if (!text.endsWith(L" ")) text.append(L" ");
        text.append(L"Recommendation: ").append(advice).append(L" ");
    }
    text.appendShownTimesNote(3);
    const LocStore place = current.nameLocation(reported);
    interpreter.addWarningEx(32785, 2012031601, kCategoryWcag20, text, &place);
    // Raises the count that the test at the top reads; without this the notes would not stop after
    // the third.
    interpreter.incrementMsgCount(counter);
}

}  // namespace

namespace checks {

// Nothing here compares the tag with a list of obsolete elements, so the program has to be run for
// such elements only; the text calls whatever tag is current obsolete. It returns 0 on all paths,
// whether or not a message was sent.
int64_t runProgram60(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    ValEngine &engine = *current.engine;
    // Inside svg or math a name such as font is the foreign element's, not the HTML one.
    if (!engine.isHtmlDocType() || engine.html.openElements.inForeignContent()) return 0;
    const wchar_t *tag = current.nameText();
    const bool html5 = engine.isHtml5OrNoDocType();
    // This element is handled like HTML5 markup in older documents too: it gets the limit of 5,
    // needs no program flag and stays an error. Its category still follows the document.
    const bool menuitem = equalsAsciiNoCase(tag, L"menuitem");
    const int64_t limit = html5 || menuitem ? 5 : 1;
    // Counted per element, so font and center each have their own limit; for font the key is
    // html5obsoletemessageforfonttag_msgcount.
    StrStore counter(L"html5obsoletemessagefor");
    counter.append(current.tag->tagDis.getEntry(0)->writtenName()).append(L"tag_msgcount");
    if (interpreter.incrementMsgCountByStr(counter) > limit) return 0;

    int32_t kind = InterpreterW::msgError;
    StrStore text;
    if (!html5 && !menuitem) {
        // Flag 121 governs the element warnings and flag 122 the attribute warnings, so either can
        // be off without the other.
        if (!interpreter.isProgramFlag(121)) return 0;
        kind = InterpreterW::msgWarning;
        text.append(L"[121] ");
    }
    const int32_t category = html5 ? kCategoryObsolete : kCategoryNotHtml5Compat;
    text.append(L"The <").append(tag).append(L"> element is entirely obsolete in HTML5.");
    // The wording is split because html5 is also true without a DOCTYPE, where the text cannot
    // claim that the document is HTML5.
    if (html5)
        text.append(engine.isHtml5DocType() ? L" It must not be used in HTML5 documents."
                                            : L" It should not be used anymore.");
    else
        text.appendWord(menuitem || equalsAsciiNoCase(tag, L"isindex") ? L"Don't use this element."
                                                                   : L"Avoid using this element if possible.");
    int32_t id = -1;
    StrStore advice;
    // Called even when the links are off, because it can also set the id; the advice text is then
    // dropped. A remaining -1 is replaced by the general id below.
    interpreter.getObsoleteElementAdvice(advice, tag, &id, 1);
    if (engine.showMoreInfoLinks()) {
        text.appendWord(advice);
        StrStore link(kLinkElementReference);
        link.append(lowerAscii(tag));
        StrStore visit(L"Visit ");
        visit.append(link).append(L" for more information.");
        text.appendWord(visit);
    }
    text.appendShownTimesNote(limit);
    if (id == -1) id = ValEngine::msgLimitOrAll(2019070904);
    // Index 0 places the message at the tag name, since the element itself is the subject.
    const LocStore place = current.nameLocation(0);
    interpreter.addMessage(1, id, kind, category, text, &place);
    return 0;
}

// Runs two checks with different rules on repetition. The HTML5 part is done once for a tag, while
// the presentational note follows its own conditions and its cap of three. Within the HTML5 part,
// embed first gets the check on the form of its names, then come the element's row and the row for
// all elements.
int64_t runProgram61(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    // The mark is set before the other conditions are tested, so a second run on the same tag
    // skips this part even when the first found nothing to check. Without the mark, a second run
    // would raise the counters again and use up the limits early.
    if (!current.tag->isHtml5AttributeCheckDone()) {
        current.tag->setHtml5AttributeCheckDone();
        if (current.engine->isHtmlDocType() && current.attributeCount() > 0 &&
            !current.engine->html.openElements.inForeignContent()) {
            if (equalsAsciiNoCase(current.nameText(), L"embed")) checkAttributeNameForm(interpreter, current);
            const Row *row = findRow(kObsoleteAttributes, kObsoleteAttributesIndex, current.nameText());
            if (row != nullptr) checkHtml5Attributes(interpreter, current, *row);
            checkHtml5Attributes(interpreter, current, kObsoleteForAll);
        }
    }
    // Stands outside the block above, so it is reached even when the tag already carries the mark.
    checkPresentationalAttributes(interpreter, current);
    return 0;
}

// Covers the elements in kHtml4Deprecated, for documents that the 0x10014 DOCTYPE flags select or
// that have no DOCTYPE. It returns before counting when the element has no row or none of the
// listed attributes is present, so such tags do not touch a counter.
int64_t runProgram67(InterpreterW &interpreter)
{
    CurrentTag current(interpreter);
    if (!current.ok()) return 0;
    ValEngine &engine = *current.engine;
    if (!engine.isDocTypeFlags0x10014() && !engine.isNoDoctype()) return 0;
    const wchar_t *tag = current.nameText();
    const DeprecatedRow *found = nullptr;
    for (const DeprecatedRow &row : kHtml4Deprecated)
        if (equalsAsciiNoCase(row.row.element, tag)) found = &row;
    if (found == nullptr) return 0;
    uint64_t reported = current.firstOf(found->row.attributes);
    if (reported == 0) return 0;
    StrStore counter(L"html4deprecationattmessagefor");
    counter.append(current.tag->tagDis.getEntry(0)->writtenName())
        .append(current.attribute(reported)->writtenName())
        .append(L"_msgcount");
    // The count belongs to the element with its first matching attribute, so img align and img
    // border can be reported up to three times each.
    if (interpreter.incrementMsgCountByStr(counter) > 3) return 0;
    const StrStore list = joined(found->row.attributes);
    StrStore text(L"The <");
    text.append(tag).append(L"> element contains one or more deprecated attributes.");
    text.append(L" The HTML 4.01 deprecated attributes for <").append(tag).append(L"> include: ").append(list).append(L".");
    text.append(L" Consider not using deprecated HTML 4.01 attributes for better future compatibility.");
    StringArrayStore names;
    // Copies the whole row, not just the names present in the tag, for the advice call below.
    for (NameList name = found->row.attributes; *name != nullptr; name++) names.appendString(*name);
    StrStore advice;
    // Stays 0 unless the advice call sets it. A positive value is used as an entry index and
    // replaces the one firstOf found as the place of the message; otherwise the earlier place is
    // kept. The counter key was built before this and is not affected.
    int64_t first = 0;
    interpreter.getPresentationalAttributeAdvice(advice, &names, &first);
    if (first > 0) reported = static_cast<uint64_t>(first);
    text.appendWord(advice);
    text.appendShownTimesNote(3);
    const LocStore place = current.nameLocation(reported);
    interpreter.addMessage(1, found->messageId, InterpreterW::msgWarning, kCategoryDeprecated, text, &place);
    return 0;
}

}  // namespace checks
