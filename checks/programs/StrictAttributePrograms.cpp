// Programs 16, 1024 and 2048: attributes that a strict DOCTYPE (strict HTML 4.0/4.01, strict
// XHTML 1.0, XHTML 1.1) does not allow. 1024 knows, per element, the presentational and
// proprietary attributes those document types dropped and tells each element name once per
// document and kind of document; 16 and 2048 report the attribute whose program runs.
#include <cwchar>

#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/IntegerValues.h"
#include "checks/builtins/AttributeAdvice.h"
#include "checks/programs/CheckPrograms.h"
#include "core/AsciiNameLists.h"
#include "core/StringArrayStore.h"
#include "engine/CheckReport.h"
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
#include "rules/lang/SymbolValueStore.h"

namespace {

using namespace docTypeFlag;

// The kinds of strict document the programs tell apart, with their messages: program 1024's
// parts (one attribute or more) and rows (any element, <a>, <form>, the target attribute), and
// program 2048's rows (any attribute, accesskey). Mode 4 (HTML 4.0) is program 2048's alone.
struct Mode {
    // Numbers start at 1. Program 1024 uses the number less one as index into an element's three
    // lists and into kMarkSuffixes, so mode 4 must not reach those lookups.
    int number = 0;
    const wchar_t *one, *many;
    CheckMessage anyElement, anchor, form, target;
    CheckMessage attribute, accesskey;
};

// Rows stand in number order because the programs pick them by position, kModes[0] being mode 1.
// Row 4 can leave its two part keys null since program 1024 chooses among the first three rows.
const Mode kModes[] = {
    {1, L"one-80", L"many-80", CheckMessage::strictAttributeXhtml11, CheckMessage::strictAnchorAttributeXhtml11,
     CheckMessage::strictFormAttributeXhtml11, CheckMessage::strictTargetXhtml11,
     CheckMessage::strictEventAttributeXhtml11, CheckMessage::strictAccesskeyXhtml11},
    {2, L"one-81", L"many-81", CheckMessage::strictAttributeHtml4, CheckMessage::strictAnchorAttributeHtml4,
     CheckMessage::strictFormAttributeHtml4, CheckMessage::strictTargetHtml4, CheckMessage::strictEventAttributeHtml4,
     CheckMessage::strictAccesskeyHtml4},
    {3, L"one-82", L"many-82", CheckMessage::strictAttributeXhtml10, CheckMessage::strictAnchorAttributeXhtml10,
     CheckMessage::strictFormAttributeXhtml10, CheckMessage::strictTargetXhtml10,
     CheckMessage::strictEventAttributeXhtml10, CheckMessage::strictAccesskeyXhtml10},
    {4, nullptr, nullptr, CheckMessage::html40Attribute, CheckMessage::html40Attribute, CheckMessage::html40Attribute,
     CheckMessage::html40Attribute, CheckMessage::html40Attribute, CheckMessage::html40Attribute},
};

// A part of program 1024's text.
StrStore strictPart(const wchar_t *key, const CheckArgs &args = {})
{
    // The key picks one part of a shared message, such as "one-80" or "shown". Program 1024 joins
    // several such parts into the text it reports.
    return composeCheckMessage(CheckMessage::strictAttributeParts, args, {key}, false);
}

bool isStrictXhtml10(uint32_t flags)
{
    // Both bits must be set: a document with kXhtml10 but not kStrict masks to kXhtml10 alone and
    // fails the comparison.
    return (flags & (kStrict | kXhtml10)) == (kStrict | kXhtml10);
}

using Names = const wchar_t *const *;

// Chooses the hint that program 1024 puts after the list of attribute names; with none the hint
// starts out empty, though a target attribute can still add one.
enum class Advice : uint8_t { none, presentational, align, script, table, cell };

// One element's attributes per mode (1 to 3); a null list: nothing in that mode.
struct ElementRow {
    const wchar_t *element;
    // Indexed by mode number less one. A "frame" row has a list for XHTML 1.1 only, so in modes 2
    // and 3 program 1024 ends without a message for it.
    Names lists[3];
    Advice advice;
};

// Each list ends with a null and needs at least one name, because program 1024 reads list[1] to
// tell a single name from several. The order here is the order in which the message names the
// attributes.
const wchar_t *const kTarget[] = {L"target", nullptr};
const wchar_t *const kNameTarget[] = {L"name", L"target", nullptr};
const wchar_t *const kName[] = {L"name", nullptr};
const wchar_t *const kAlign[] = {L"align", nullptr};
const wchar_t *const kAppletStrict[] = {L"align", L"hspace", L"vspace", nullptr};
const wchar_t *const kApplet11[] = {L"align", L"name", L"hspace", L"vspace", nullptr};
const wchar_t *const kBody[] = {L"align",  L"alink",        L"background", L"bgcolor",      L"bgproperties",
                                L"credit", L"height",       L"leftmargin", L"marginheight", L"marginwidth",
                                L"nowrap", L"instructions", L"link",       L"logo",         L"scroll",
                                L"text",   L"topmargin",    L"vlink",      L"width",        nullptr};
const wchar_t *const kCaption[] = {L"align", L"valign", nullptr};
const wchar_t *const kCompact[] = {L"compact", nullptr};
const wchar_t *const kHr[] = {L"align", L"color", L"noshade", L"size", L"width", nullptr};
const wchar_t *const kScroll[] = {L"scroll", nullptr};
// Differs from the next list by "name", which is reported on img in the two XHTML modes but not in
// strict HTML 4.
const wchar_t *const kImgHtml[] = {L"align", L"border", L"hspace", L"vspace", nullptr};
const wchar_t *const kImgXhtml[] = {L"align", L"border", L"name", L"hspace", L"vspace", nullptr};
const wchar_t *const kLi[] = {L"type", L"value", nullptr};
const wchar_t *const kObject[] = {L"align", L"border", L"hspace", L"vspace", nullptr};
const wchar_t *const kOl[] = {L"compact", L"start", L"type", nullptr};
const wchar_t *const kWidth[] = {L"width", nullptr};
const wchar_t *const kLanguage[] = {L"language", nullptr};
const wchar_t *const kTable[] = {
    L"align",  L"bgcolor", L"bordercolor", L"bordercolorlight", L"bordercolordark", L"height",
    L"hspace", L"vspace",  nullptr};
const wchar_t *const kCell[] = {L"background",       L"bgcolor",         L"bordercolor",
                                L"bordercolorlight", L"bordercolordark", L"height",
                                L"nowrap",           L"width",           nullptr};
const wchar_t *const kTr[] = {L"background",       L"bgcolor",         L"bordercolor",
                              L"bordercolorlight", L"bordercolordark", nullptr};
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

// In mode order, like the lists above. The lower-case element name goes in front, so each pair of
// element and mode has its own rule variable.
const wchar_t *const kMarkSuffixes[] = {L"xhtml11notallowedattmsgdisplayed", L"html4strictnotallowedattmsgdisplayed",
                                        L"xhtml10strictnotallowedattmsgdisplayed"};

// Names in double quotes: ", " between them, " and " between two, ", and " before the last of more.
StrStore joined(Names list)
{
    // The names are counted first because the separator depends on how many there are, not only on
    // the position reached.
    size_t count = 0;
    while (list[count] != nullptr)
        count++;
    StrStore text;
    for (size_t i = 0; i < count; i++) {
        // With two names the result is "align" and "valign"; with three it is "compact", "start",
        // and "type", where i = 1 gives the plain comma and i = 2, the last, gives the comma with
        // "and".
        if (i > 0)
            text.append(count == 2 ? L" and " : i + 1 == count ? L", and " : L", ");
        text.append(L"\"").append(list[i]).append(L"\"");
    }
    return text;
}

// The tag's first attribute (by position) whose name is in the list; 0 none.
uint64_t firstListed(const TagDis &dis, Names list)
{
    // Entry 0 is the element's own name and is included in the count, so attributes start at 1.
    // That leaves 0 free to mean that nothing was found.
    for (uint64_t i = 1; i < dis.count; i++)
        if (isInListAsciiNoCase(list, dis.getEntry(i)->writtenName().getString()))
            return i;
    return 0;
}

uint64_t findAttribute(const TagDis &dis, const wchar_t *name)
{
    // Skips entry 0 for the same reason as firstListed, so an element name is never taken for an
    // attribute.
    for (uint64_t i = 1; i < dis.count; i++)
        if (equalsAsciiNoCase(dis.getEntry(i)->writtenName().getString(), name))
            return i;
    return 0;
}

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
    // Without a configuration, or with an id that is not positive, there is nothing to look up and
    // the message counts as kept.
    if (config == nullptr || id <= 0)
        return true;
    int64_t kept = 1;
    // A nonzero return is taken as no usable answer, which keeps the message; only a successful
    // lookup that yields 0 drops it.
    if (getMessageIdEntryValue(*config, kIntMessageIdFiltered, id, kept) != 0)
        return true;
    return kept != 0;
}

}  // namespace

namespace checks {

// Runs for one attribute and answers by return value: -1 when called from another type of program,
// 0 when the DOCTYPE is not strict or flag 84 is off, 1 when it is strict but nothing could be
// reported, 2 after a report.
int64_t runProgram16(InterpreterW &interpreter)
{
    if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute, L"runProgram(16)"))
        return -1;
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const uint32_t flags = getDocTypeFlags(*engine);
    if ((flags & kStrict) == 0 || !isProgramFlag(interpreter, 84))
        return 0;
    if ((flags & (kHtml4 | kXhtml)) == 0)
        return 1;
    TagClass *tag = engine->getCurrentTag();
    // Value 21 is used as the attribute's position in the tag. It is tested while still signed, so
    // a negative value is refused before the cast could make it huge, and 0 is refused because
    // that entry is the element name.
    const int64_t index = interpreter.getValueInt(21);
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
        return 1;
    const TagDis &dis = tag->tagDis;
    StrStore hint;
    interpreter.getValueString(hint, 7);
    const LocStore place = nameLocation(dis, static_cast<uint64_t>(index));
    report(interpreter, CheckMessage::strictDoctypeAttribute, &place,
           {.text1 = dis.getEntry(static_cast<uint64_t>(index))->writtenName().getString(),
            .text2 = dis.getEntry(0)->writtenName().getString(),
            .text3 = hint.getString()});
    return 2;
}

// Works on the whole tag: finds the mode, the element's row and its list for that mode, then
// builds the advice, sets the once-only mark and reports. It returns 0 on every path, so the
// result does not tell whether a message was given.
int64_t runProgram1024(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    // Entry 0 is read below for the element name, so a tag without entries has to stop here.
    if (tag == nullptr || tag->tagDis.count == 0)
        return 0;
    const TagDis &dis = tag->tagDis;
    const uint32_t flags = getDocTypeFlags(*engine);
    const Mode *mode = nullptr;
    // The first kind whose document test and program flag both hold wins. Here a flag that is off
    // lets the later kinds be tried, whereas program 2048 settles the kind first and then stops if
    // its flag is off.
    if ((flags & kXhtml11) != 0 && isProgramFlag(interpreter, 80))
        mode = &kModes[0];
    else if (isStrictHtml4(*engine) && isProgramFlag(interpreter, 81))
        mode = &kModes[1];
    else if (isStrictXhtml10(flags) && isProgramFlag(interpreter, 82))
        mode = &kModes[2];
    if (mode == nullptr)
        return 0;

    const wchar_t *tagName = dis.getEntry(0)->writtenName().getString();
    const ElementRow *row = nullptr;
    for (const ElementRow &candidate : kElements)
        if (equalsAsciiNoCase(candidate.element, tagName))
            row = &candidate;
    if (row == nullptr)
        return 0;
    Names list = row->lists[mode->number - 1];
    if (list == nullptr)
        return 0;
    // Only a tag that carries a listed attribute goes on. An element without one leaves no mark,
    // so a later element of the same name can still be reported.
    uint64_t placed = firstListed(dis, list);
    if (placed == 0)
        return 0;

    StrStore advice;
    switch (row->advice) {
    case Advice::none: break;
    case Advice::presentational: {
        StringArrayStore names;
        for (Names name = list; *name != nullptr; name++)
            names.appendString(*name);
        // Stays 0 unless the advice call supplies a position; a positive one replaces the place
        // found by firstListed.
        int64_t first = 0;
        getPresentationalAttributeAdvice(interpreter, advice, &names, &first);
        if (first > 0)
            placed = static_cast<uint64_t>(first);
        break;
    }
    case Advice::align: interpreter.getValueString(advice, 18); break;
    case Advice::script:
        // The lookup cannot give 0 here: the only name in the script list is "language", and
        // firstListed has just found it. The text shows the name as the document wrote it.
        advice =
            strictPart(L"script", {.text1 = dis.getEntry(findAttribute(dis, L"language"))->writtenName().getString()});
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
        interpreter.getValueString(more, 17);
        advice.appendWord(more);
        break;
    }
    }

    // The mark is per element name whatever its letter case, so the names stay few.
    StrStore mark;
    // Only A to Z are folded. In strict HTML 4 both "TABLE" and "table" give
    // "tablehtml4strictnotallowedattmsgdisplayed".
    for (const wchar_t *c = tagName; *c != 0; c++)
        mark.appendChar(*c >= L'A' && *c <= L'Z' ? static_cast<wchar_t>(*c - L'A' + L'a') : *c);
    mark.append(kMarkSuffixes[mode->number - 1]);
    SymbolValueStore &variables = interpreter.getVariables();
    // The variable's presence is what counts, not its value. It lives among the rule program's own
    // variables, so removing it there would let the element be reported again.
    if (variables.find(mark) != nullptr)
        return 0;
    variables.setVariableInt(mark, 1);

    // Later choices override earlier ones, so target beats the element's own message. In XHTML 1.1
    // an "a" with only name gets the anchor message, while one that also has target gets the
    // target message.
    CheckMessage message = mode->anyElement;
    if (equalsAsciiNoCase(tagName, L"a"))
        message = mode->anchor;
    if (equalsAsciiNoCase(tagName, L"form"))
        message = mode->form;
    // The list must hold target as well as the tag, since a target attribute on an element whose
    // list lacks it is not this program's concern.
    if (isInListAsciiNoCase(list, L"target") && findAttribute(dis, L"target") > 0) {
        advice.appendWord(strictPart(L"target"));
        message = mode->target;
    }
    // The id depends on the message chosen above, so the filter can be asked only now, after the
    // mark has been set. A message without a positive id skips the filter and is reported.
    const int32_t id = MessageTable::check(message).msgId;
    if (id > 0 && !messageIdKept(*engine, id)) {
        // A disabled message leaves the element to be examined again.
        variables.remove(mark.getString());
        return 0;
    }
    const StrStore names = joined(list);
    // Names every attribute in the element's list, not just those present, because the element is
    // reported once for the document. An "ol" with only start still yields all three names.
    StrStore text =
        strictPart(list[1] == nullptr ? mode->one : mode->many, {.text1 = names.getString(), .text2 = tagName});
    text.appendWord(advice);
    text.appendWord(strictPart(L"shown"));
    const LocStore place = nameLocation(dis, placed);
    // The location is that of one attribute, while the sentence built from the parts goes in whole
    // as the message's first text.
    report(interpreter, message, &place, {.text1 = text.getString()});
    return 0;
}

// Runs for one attribute, taking the mode from the DOCTYPE and the attribute from value 21. Unlike
// program 1024 it consults no attribute list: whichever attribute it runs for is reported, with
// accesskey limited to the first.
int64_t runProgram2048(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || isHtml5OrNoDocType(*engine))
        return 0;
    const uint32_t flags = getDocTypeFlags(*engine);
    const Mode *mode = nullptr;
    if ((flags & kXhtml11) != 0) {
        if (!isProgramFlag(interpreter, 80))
            return 0;
        mode = &kModes[0];
    } else if (isStrictHtml4(*engine)) {
        if (!isProgramFlag(interpreter, 81))
            return 0;
        mode = &kModes[1];
    } else if (isStrictXhtml10(flags)) {
        if (!isProgramFlag(interpreter, 82))
            return 0;
        mode = &kModes[2];
    } else if (isHtml40DoctypeVariant(*engine) && isRunFlag1(*engine)) {
        // Reached only when no strict kind matched, and it needs run flag 1 instead of one of the
        // program flags 80 to 82.
        mode = &kModes[3];
    }
    if (mode == nullptr)
        return 0;
    TagClass *tag = engine->getCurrentTag();
    const int64_t index = interpreter.getValueInt(21);
    if (tag == nullptr || index < 1 || !tag->tagDis.isValidIndex(static_cast<uint64_t>(index)))
        return 0;
    const TagDis &dis = tag->tagDis;
    const StrStoreEx &attribute = dis.getEntry(static_cast<uint64_t>(index))->writtenName();
    const StrStoreEx &tagName = dis.getEntry(0)->writtenName();
    // The texts are pointers into the tag's own entries, so the tag must stay unchanged until the
    // report has been made.
    const CheckArgs args{.text1 = attribute.getString(), .text2 = tagName.getString()};
    const LocStore place = nameLocation(dis, static_cast<uint64_t>(index));
    if (equalsAsciiNoCase(attribute.getString(), L"accesskey")) {
        // The counter goes up on each accesskey that gets here, and only the call that brings it
        // to 1 reports. The other attributes have no such limit and are reported each time.
        if (incrementMsgCount(interpreter, L"displayedmsgid2003012400") != 1)
            return 0;
        // Mode 4 has the same message for all its rows, so the parts wanted are named by key; the
        // other modes have a message of their own for accesskey.
        if (mode->number == 4)
            report(interpreter, mode->accesskey, &place, args, {L"accesskey", L"accesskey-note"});
        else
            report(interpreter, mode->accesskey, &place, args);
    } else if (equalsAsciiNoCase(attribute.getString(), L"onmouseenter")) {
        // This attribute and onmouseleave keep the mode's general message but name a part of it by
        // key, while the remaining attributes pass no key.
        report(interpreter, mode->attribute, &place, args, {L"onmouseenter"});
    } else if (equalsAsciiNoCase(attribute.getString(), L"onmouseleave")) {
        report(interpreter, mode->attribute, &place, args, {L"onmouseleave"});
    } else {
        report(interpreter, mode->attribute, &place, args);
    }
    return 0;
}

}  // namespace checks
