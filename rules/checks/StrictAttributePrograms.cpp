// Programs 16, 1024 and 2048: attributes that a strict DOCTYPE (strict HTML 4.0/4.01, strict
// XHTML 1.0, XHTML 1.1) does not allow. 1024 knows, per element, the presentational and
// proprietary attributes those document types dropped and tells each element name once per
// document and kind of document; 16 and 2048 report the attribute whose program runs.
#include <cwchar>

#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/IntegerValues.h"
#include "core/AsciiNameLists.h"
#include "core/StringArrayStore.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/CheckPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Three interpreter programs examine the tag the engine is currently on, test the document type
// flags and the interpreter's program flags, and add a message when an attribute does not belong
// in a strict document. Two of them take the position of a single attribute from interpreter value
// 21, while the table-driven one scans the whole tag itself. In the last two programs a chosen
// Mode carries the wording and category to the message, and its number also picks the table column
// and the once-only mark. Those marks live in the interpreter's variables, so an earlier call can
// silence a later one.
constexpr uint32_t kStrict = 0x2;
constexpr uint32_t kHtml40 = 0x10;
constexpr uint32_t kXhtml = 0x20;
// This bit alone settles the kind in programs 1024 and 2048; the strict bit is not asked for,
// unlike with kXhtml10.
constexpr uint32_t kXhtml11 = 0x40;
constexpr uint32_t kXhtml10 = 0x80;

const wchar_t *const kHtml401TransitionalSystemId = L"http://www.w3.org/TR/html4/loose.dtd";

// The kinds of strict document the programs tell apart (0: none of them).
struct Mode {
    // Number minus one indexes ElementRow::lists and kMarkSuffixes, which have three slots, so
    // mode 4 must not reach those lookups.
    int number = 0;
    // Carries its own trailing space because the sentence is appended directly; the number in
    // brackets equals the program flag that switches the message on.
    const wchar_t *prefix = L"";
    int32_t category = 0;
    // Stored without an article, which program 1024 works out itself, whereas words2048 already
    // includes "a" or "an".
    const wchar_t *words1024 = L"";
    const wchar_t *words2048 = L"";
};

// The programs pick entries by position, so each number must stay one higher than its index. The
// fourth entry is used by program 2048 alone and therefore has no words1024.
const Mode kModes[] = {
    {1, L"[80] ", 8, L"XHTML 1.1", L"an XHTML 1.1"},
    {2, L"[81] ", 13, L"strict HTML 4.0/4.01", L"a strict HTML 4.0/4.01"},
    {3, L"[82] ", 14, L"strict XHTML 1.0", L"a strict XHTML 1.0"},
    {4, L"", 13, L"", L"an HTML 4.0"},
};

bool isStrictXhtml10(uint32_t flags)
{
    // Both bits must be present: 0x82 passes, while 0x80 without the strict bit gives 0x80 and
    // fails.
    return (flags & (kStrict | kXhtml10)) == (kStrict | kXhtml10);
}

using Names = const wchar_t *const *;

// Selects the text that program 1024 builds to follow the message. With none, a note can still be
// added when the tag uses target.
enum class Advice : uint8_t { none, presentational, align, script, table, cell };

// One element's attributes per mode (1 to 3); a null list: nothing in that mode.
struct ElementRow {
    const wchar_t *element;
    // Indexed by mode number minus one. A frame element, for example, has a list for XHTML 1.1 and
    // null for the two others, which ends the check there.
    Names lists[3];
    Advice advice;
};

// The closing null pointer is the sole length information in these lists; the loops that walk them
// would run past the end without it. The order of names is the order in which the message prints
// them.
const wchar_t *const kTarget[] = {L"target", nullptr};
const wchar_t *const kNameTarget[] = {L"name", L"target", nullptr};
const wchar_t *const kName[] = {L"name", nullptr};
const wchar_t *const kAlign[] = {L"align", nullptr};
const wchar_t *const kAppletStrict[] = {L"align", L"hspace", L"vspace", nullptr};
const wchar_t *const kApplet11[] = {L"align", L"name", L"hspace", L"vspace", nullptr};
const wchar_t *const kBody[] = {L"align",       L"alink",        L"background", L"bgcolor",     L"bgproperties",
                                L"credit",      L"height",       L"leftmargin", L"marginheight", L"marginwidth",
                                L"nowrap",      L"instructions", L"link",       L"logo",         L"scroll",
                                L"text",        L"topmargin",    L"vlink",      L"width",        nullptr};
const wchar_t *const kCaption[] = {L"align", L"valign", nullptr};
const wchar_t *const kCompact[] = {L"compact", nullptr};
const wchar_t *const kHr[] = {L"align", L"color", L"noshade", L"size", L"width", nullptr};
const wchar_t *const kScroll[] = {L"scroll", nullptr};
const wchar_t *const kImgHtml[] = {L"align", L"border", L"hspace", L"vspace", nullptr};
// Differs from the HTML list by the added name attribute, which is reported on img in both XHTML
// modes but not in strict HTML 4.
const wchar_t *const kImgXhtml[] = {L"align", L"border", L"name", L"hspace", L"vspace", nullptr};
const wchar_t *const kLi[] = {L"type", L"value", nullptr};
const wchar_t *const kObject[] = {L"align", L"border", L"hspace", L"vspace", nullptr};
const wchar_t *const kOl[] = {L"compact", L"start", L"type", nullptr};
const wchar_t *const kWidth[] = {L"width", nullptr};
const wchar_t *const kLanguage[] = {L"language", nullptr};
const wchar_t *const kTable[] = {L"align",           L"bgcolor",          L"bordercolor", L"bordercolorlight",
                                 L"bordercolordark", L"height",           L"hspace",      L"vspace",
                                 nullptr};
const wchar_t *const kCell[] = {L"background",       L"bgcolor", L"bordercolor", L"bordercolorlight",
                                L"bordercolordark",  L"height",  L"nowrap",      L"width",
                                nullptr};
const wchar_t *const kTr[] = {L"background", L"bgcolor", L"bordercolor", L"bordercolorlight", L"bordercolordark",
                              nullptr};
const wchar_t *const kUl[] = {L"compact", L"type", nullptr};

// Lists in mode order: XHTML 1.1, strict HTML 4, strict XHTML 1.0.
const ElementRow kElements[] = {
    {L"a", {kNameTarget, kTarget, kTarget}, Advice::none},
    {L"applet", {kApplet11, kAppletStrict, kAppletStrict}, Advice::presentational},
    {L"area", {kTarget, kTarget, kTarget}, Advice::none},
    {L"base", {kTarget, kTarget, kTarget}, Advice::none},
    {L"body", {kBody, kBody, kBody}, Advice::presentational},
    {L"caption", {kCaption, kCaption, kCaption}, Advice::none},
    {L"div", {kAlign, kAlign, kAlign}, Advice::align},
    {L"dl", {kCompact, kCompact, kCompact}, Advice::none},
    {L"form", {kNameTarget, kTarget, kNameTarget}, Advice::none},
    {L"frame", {kName, nullptr, nullptr}, Advice::none},
    {L"h1", {kAlign, kAlign, kAlign}, Advice::align},
    {L"h2", {kAlign, kAlign, kAlign}, Advice::align},
    {L"h3", {kAlign, kAlign, kAlign}, Advice::align},
    {L"h4", {kAlign, kAlign, kAlign}, Advice::align},
    {L"h5", {kAlign, kAlign, kAlign}, Advice::align},
    {L"h6", {kAlign, kAlign, kAlign}, Advice::align},
    {L"hr", {kHr, kHr, kHr}, Advice::none},
    {L"html", {kScroll, kScroll, kScroll}, Advice::none},
    {L"iframe", {kName, nullptr, nullptr}, Advice::none},
    {L"img", {kImgXhtml, kImgHtml, kImgXhtml}, Advice::presentational},
    {L"legend", {kAlign, kAlign, kAlign}, Advice::none},
    {L"li", {kLi, kLi, kLi}, Advice::none},
    {L"link", {kTarget, kTarget, kTarget}, Advice::none},
    {L"map", {kName, nullptr, nullptr}, Advice::none},
    {L"object", {kObject, kObject, kObject}, Advice::presentational},
    {L"ol", {kOl, kOl, kOl}, Advice::none},
    {L"p", {kAlign, kAlign, kAlign}, Advice::align},
    {L"pre", {kWidth, kWidth, kWidth}, Advice::none},
    {L"script", {kLanguage, kLanguage, kLanguage}, Advice::script},
    {L"table", {kTable, kTable, kTable}, Advice::table},
    {L"td", {kCell, kCell, kCell}, Advice::cell},
    {L"th", {kCell, kCell, kCell}, Advice::cell},
    {L"tr", {kTr, kTr, kTr}, Advice::cell},
    {L"ul", {kUl, kUl, kUl}, Advice::none},
};

// Appended to the lower-cased element name to form the variable that marks it as told. The "att"
// part keeps these apart from the element marks of program 512, which go into the same variable
// store.
const wchar_t *const kMarkSuffixes[] = {L"xhtml11notallowedattmsgdisplayed", L"html4strictnotallowedattmsgdisplayed",
                                        L"xhtml10strictnotallowedattmsgdisplayed"};

bool beginsWithXhtml(const wchar_t *words)
{
    // Only the words side needs folding, as this literal is already lower case. Words shorter than
    // the literal fail at their terminating null, so the loop does not read beyond them.
    const wchar_t *xhtml = L"xhtml";
    for (; *xhtml != 0; words++, xhtml++) {
        const wchar_t c = *words >= L'A' && *words <= L'Z' ? static_cast<wchar_t>(*words - L'A' + L'a') : *words;
        if (c != *xhtml) return false;
    }
    return true;
}

// Names in double quotes: ", " between them, " and " between two, ", and " before the last of more.
StrStore joined(Names list)
{
    // The total has to be known before the first separator is written, since two names are joined
    // differently from three.
    size_t count = 0;
    while (list[count] != nullptr) count++;
    StrStore text;
    for (size_t i = 0; i < count; i++) {
        // With two names the result is "a" and "b"; with three it is "a", "b", and "c". A single
        // name gets no separator.
        if (i > 0) text.append(count == 2 ? L" and " : i + 1 == count ? L", and " : L", ");
        text.append(L"\"").append(list[i]).append(L"\"");
    }
    return text;
}

// The tag's first attribute (by position) whose name is in the list; 0 none.
uint64_t firstListed(const TagDis &dis, Names list)
{
    // Entry 0 is the element name, so attributes start at 1 and 0 is free to mean that nothing
    // matched. The tag's order decides, not the list's: for width before bgcolor on a td, the
    // position of width is returned.
    for (uint64_t i = 1; i < dis.count; i++)
        if (isInListAsciiNoCase(list, dis.getEntry(i)->writtenName().getString())) return i;
    return 0;
}

uint64_t findAttribute(const TagDis &dis, const wchar_t *name)
{
    // If an attribute is repeated, the first occurrence wins.
    for (uint64_t i = 1; i < dis.count; i++)
        if (equalsAsciiNoCase(dis.getEntry(i)->writtenName().getString(), name)) return i;
    return 0;
}

// The index must be a valid entry of the tag, as it is not checked here; callers test it or take
// it from a search that succeeded.
LocStore nameLocation(const TagDis &dis, uint64_t index)
{
    LocStore place;
    dis.getEntry(index)->fillNameLocation(place);
    return place;
}

// The message-id configuration keeps the id (it answers 1 while filters are off).
bool messageIdKept(const ValEngine &engine, int32_t id)
{
    ConfigClass *config = engine.getRunConfig();
    // Without a configuration, or for a message with no positive id, there is nothing to look up
    // and the message stays.
    if (config == nullptr || id <= 0) return true;
    int64_t kept = 1;
    // A nonzero result means the lookup gave no usable answer, and the message is then kept rather
    // than dropped.
    if (getMessageIdEntryValue(*config, kIntMessageIdFiltered, id, kept) != 0) return true;
    return kept != 0;
}

}  // namespace

namespace checks {

// Answers a code: -1 when run from the wrong kind of program, 0 when the document is not strict or
// flag 84 is off, 1 when a strict document gets no message, and 2 when the warning was added.
int64_t runProgram16(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(16)")) return -1;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr) return 0;
    const uint32_t flags = engine->getDocTypeFlags();
    if ((flags & kStrict) == 0 || !interpreter.isProgramFlag(84)) return 0;
    // Strict, but marked neither as HTML 4.0 nor as XHTML, so the advice below would not fit.
    if ((flags & (kHtml40 | kXhtml)) == 0) return 1;
    TagClass *tag = engine->getCurrentTag();
    const int64_t index = interpreter.getValueInt(21);
    // An index below 1 is refused before the cast, which would turn a negative value into a huge
    // one; 0 would name the element instead of an attribute.
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index))) return 1;
    const TagDis &dis = tag->tagDis;
    StrStore text(L"[84] You've used the \"");
    text.append(dis.getEntry(static_cast<uint64_t>(index))->writtenName());
    text.append(L"\" attribute. This attribute cannot be used with the <").append(dis.getEntry(0)->writtenName());
    text.append(L"> element because this document uses a strict DOCTYPE that doesn't allow this attribute. Consider "
                L"eliminating this element and using CSS instead (if appropriate) or using a different DOCTYPE "
                L"declaration that allows this attribute, such as a transitional instead of a strict DOCTYPE. For "
                L"example, you may want to use the HTML 4.01 transitional DOCTYPE: <!DOCTYPE HTML PUBLIC "
                L"\"-//W3C//DTD HTML 4.01 Transitional//EN\" \"");
    text.append(kHtml401TransitionalSystemId).append(L"\">.");
    StrStore hint;
    interpreter.getValueString(hint, 7);
    text.append(hint);
    const LocStore place = nameLocation(dis, static_cast<uint64_t>(index));
    interpreter.addWarningEx(1, 2002071601, 0, text, &place);
    return 2;
}

// Answers 0 on every path, so the caller cannot tell from the result whether a message was added.
int64_t runProgram1024(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr || tag->tagDis.count == 0) return 0;
    const TagDis &dis = tag->tagDis;
    const uint32_t flags = engine->getDocTypeFlags();
    const Mode *mode = nullptr;
    // The program flag is part of each condition, so a kind whose flag is off falls through to the
    // next test; program 2048 stops at that point instead.
    if ((flags & kXhtml11) != 0 && interpreter.isProgramFlag(80))
        mode = &kModes[0];
    else if (engine->isStrictHtml4() && interpreter.isProgramFlag(81))
        mode = &kModes[1];
    else if (isStrictXhtml10(flags) && interpreter.isProgramFlag(82))
        mode = &kModes[2];
    if (mode == nullptr) return 0;

    const wchar_t *tagName = dis.getEntry(0)->writtenName().getString();
    const ElementRow *row = nullptr;
    for (const ElementRow &candidate : kElements)
        if (equalsAsciiNoCase(candidate.element, tagName)) row = &candidate;
    if (row == nullptr) return 0;
    // Only modes 1 to 3 can be chosen above, which keeps this index within the three columns.
    Names list = row->lists[mode->number - 1];
    if (list == nullptr) return 0;
    // Looked up before the mark is set, so a plain td does not use up the single message and a
    // later td with a width attribute is still reported.
    uint64_t placed = firstListed(dis, list);
    if (placed == 0) return 0;

    StrStore advice;
    switch (row->advice) {
    case Advice::none: break;
    case Advice::presentational: {
        StringArrayStore names;
        for (Names name = list; *name != nullptr; name++) names.appendString(*name);
        int64_t first = 0;
        interpreter.getPresentationalAttributeAdvice(advice, &names, &first);
        // The advice call may hand back a position of its own; a positive one replaces the place
        // found by the list search.
        if (first > 0) placed = static_cast<uint64_t>(first);
        break;
    }
    case Advice::align: interpreter.getValueString(advice, 18); break;
    case Advice::script:
        advice.append(L" Use the \"type\" attribute instead of the \"");
        // The script list holds language alone, so a match above guarantees this search succeeds
        // and does not fall back to entry 0, the element name. The name is quoted as the document
        // wrote it.
        advice.append(dis.getEntry(findAttribute(dis, L"language"))->writtenName());
        advice.append(L"\" attribute. Example: type=\"text/javascript\".");
        break;
    case Advice::table: {
        StrStore more;
        interpreter.getValueString(advice, 16);
        interpreter.getValueString(more, 17);
        advice.appendWord(more);
        break;
    }
    case Advice::cell: {
        StrStore more;
        interpreter.getValueString(advice, 20);
        // Value 17 is the second part for tables and for cells alike; only the first part differs,
        // 16 or 20.
        interpreter.getValueString(more, 17);
        advice.appendWord(more);
        break;
    }
    }

    // The mark is per element name whatever its letter case, so the names stay few.
    StrStore mark;
    // TD and td in XHTML 1.1 both give "tdxhtml11notallowedattmsgdisplayed" and so share one
    // message.
    for (const wchar_t *c = tagName; *c != 0; c++)
        mark.appendChar(*c >= L'A' && *c <= L'Z' ? static_cast<wchar_t>(*c - L'A' + L'a') : *c);
    mark.append(kMarkSuffixes[mode->number - 1]);
    SymbolValueStore &variables = interpreter.getVariables();
    // Presence alone counts; the stored value is not read.
    if (variables.find(mark) != nullptr) return 0;
    variables.setVariableInt(mark, 1);

    // Stays -1 for elements without an id of their own, and such messages skip the configuration's
    // filter below.
    int32_t id = -1;
    // Gives 2007092002 to 2007092004 for modes 1 to 3; form continues with 2007092005 to
    // 2007092007, so the ranges do not overlap.
    if (equalsAsciiNoCase(tagName, L"a")) id = 2007092001 + mode->number;
    if (equalsAsciiNoCase(tagName, L"form")) id = 2007092004 + mode->number;
    // The list must forbid target and the tag must use it. The id set here, 2009111800 to
    // 2009111802, then replaces the one for a or form: an a with only name in XHTML 1.1 keeps
    // 2007092002.
    if (isInListAsciiNoCase(list, L"target") && findAttribute(dis, L"target") > 0) {
        advice.appendWord(L"Note: There is no standards-based substitute for the \"target\" attribute for this "
                          L"document type. If this functionality is required then consider using a document type "
                          L"that supports it (such as XHTML 1.0 transitional, HTML 4.0 transitional, or HTML5).");
        id = 2009111799 + mode->number;
    }
    if (id > 0 && !messageIdKept(*engine, id)) {
        // A disabled message leaves the element to be examined again.
        variables.remove(mark.getString());
        return 0;
    }
    const wchar_t *words = mode->words1024;
    // Completes the "a" that ends the text before it: "XHTML 1.1" yields "an XHTML 1.1", and
    // "strict HTML 4.0/4.01" yields "a strict HTML 4.0/4.01".
    const wchar_t *article = beginsWithXhtml(words) ? L"n " : L" ";
    StrStore text(mode->prefix);
    // Each list has at least one name, so slot 1 exists and is null exactly when the list has a
    // single name. The message names the whole list, not just the attributes this tag uses.
    if (list[1] == nullptr) {
        text.append(L"The ").append(joined(list)).append(L" attribute may not be used with the <").append(tagName);
        text.append(L"> element in a").append(article).append(words).append(L" document.");
    } else {
        text.append(L"The following attributes may not be used with the <").append(tagName);
        text.append(L"> element in a").append(article).append(words).append(L" document: ").append(joined(list));
        text.append(L".");
    }
    text.appendWord(advice);
    text.appendWord(L"This message is displayed only once.");
    const LocStore place = nameLocation(dis, placed);
    interpreter.addErrorEx(1, id, mode->category, text, &place);
    return 0;
}

// Reports the one attribute at the position in value 21, without consulting the element table, and
// answers 0 whether or not a message was added.
int64_t runProgram2048(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || engine->isHtml5OrNoDocType()) return 0;
    const uint32_t flags = engine->getDocTypeFlags();
    const Mode *mode = nullptr;
    // The kind of document is settled first and its flag tested afterwards, so a flag that is off
    // ends the program instead of trying another kind.
    if ((flags & kXhtml11) != 0) {
        if (!interpreter.isProgramFlag(80)) return 0;
        mode = &kModes[0];
    } else if (engine->isStrictHtml4()) {
        if (!interpreter.isProgramFlag(81)) return 0;
        mode = &kModes[1];
    } else if (isStrictXhtml10(flags)) {
        if (!interpreter.isProgramFlag(82)) return 0;
        mode = &kModes[2];
    } else if (engine->isHtml40DoctypeVariant() && engine->isRunFlag1()) {
        // This mode has no program flag of its own; the engine's two answers decide.
        mode = &kModes[3];
    }
    if (mode == nullptr) return 0;
    TagClass *tag = engine->getCurrentTag();
    const int64_t index = interpreter.getValueInt(21);
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index))) return 0;
    const TagDis &dis = tag->tagDis;
    const StrStoreEx &attribute = dis.getEntry(static_cast<uint64_t>(index))->writtenName();
    const StrStoreEx &tagName = dis.getEntry(0)->writtenName();
    const wchar_t *prefix = mode->prefix;
    int32_t id = 2002071611;
    StrStore advice, inserted;
    if (equalsAsciiNoCase(attribute.getString(), L"onmouseenter")) {
        advice.append(L" Consider using \"onmouseover\" instead.");
    } else if (equalsAsciiNoCase(attribute.getString(), L"onmouseleave")) {
        advice.append(L" Consider using \"onmouseout\" instead.");
    } else if (equalsAsciiNoCase(attribute.getString(), L"accesskey")) {
        id = 2003012400;
        // The counter goes up on each accesskey that gets this far, and only the call that brings
        // it to 1 goes on to report.
        if (interpreter.incrementMsgCount(L"displayedmsgid2003012400") != 1) return 0;
        advice.append(L" Even though \"").append(attribute).append(L"\" is a non-standard HTML attribute for the <");
        advice.append(tagName).append(L"> element, consider still using it for accessibility reasons. You may want "
                                      L"to disable this specific message by choosing \"Options for this "
                                      L"Message->Disable Message\" in the context menu for this message in the "
                                      L"integrated editor.");
        advice.appendWord(L"This message is displayed only once.");
        // Fits between "may not be used " and "in", hence the trailing space: may not be used with
        // the <p> element in an XHTML 1.1 document.
        inserted.append(L"with the <").append(tagName).append(L"> element ");
        prefix = L"";
    }
    if (mode->number == 4) {
        // Replaces any id chosen above, including the one for accesskey, whose once-only counter
        // has nevertheless been applied.
        id = 2015111903;
        prefix = L"";
    }
    StrStore text(prefix);
    text.append(L"The \"").append(attribute).append(L"\" attribute may not be used ").append(inserted);
    text.append(L"in ").append(mode->words2048).append(L" document.").append(advice);
    const LocStore place = nameLocation(dis, static_cast<uint64_t>(index));
    interpreter.addErrorEx(1, id, mode->category, text, &place);
    return 0;
}

}  // namespace checks
