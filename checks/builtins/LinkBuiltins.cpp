// addLink: the rule programs say which attributes are links; the core turns the arguments into
// a link record for the engine's link list, tells the kind of content from the element, and
// warns about insecure content links on pages requested with HTTPS. Links are only recorded.
#include "checks/builtins/LinkBuiltins.h"

#include <cwchar>
#include <memory>

#include "checks/builtins/ValidatorHandlers.h"
#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "vocab/MediaTypeClasses.h"

namespace {

using namespace AddLinkFlags;

// The program types in which addLinkCore does its work; in others it returns before it touches the
// link record.
constexpr uint32_t kLinkProgramTypes = 1313;
constexpr uint32_t kAttributePrograms = 1056;
constexpr uint32_t kTagPrograms = 1057;
// The tenth warning is still reported, marked as the last; from the eleventh on they are dropped.
constexpr int64_t kInsecureLimit = 10;

// Null without an engine and also between tags, when the cursor holds none. entryAt and tagNameOf
// take that null and hand on null themselves, so callers may chain them unchecked.
TagDis *currentTagDis(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    return engine != nullptr && engine->tagCursor().tag != nullptr ? &engine->tagCursor().tag->tagDis : nullptr;
}

// The sign is tested before the cast: -1 made unsigned would be a huge index. Index 0 is accepted
// here; code that wants attributes alone has to ask for 1 or more itself.
TagDisAtt *entryAt(TagDis *dis, int64_t index)
{
    if (dis == nullptr || index < 0 || !dis->isValidIndex(static_cast<uint64_t>(index)))
        return nullptr;
    return dis->getEntry(static_cast<uint64_t>(index));
}

int64_t currentAttributeIndex(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    return engine != nullptr ? engine->tagCursor().entryIndex : -1;
}

// Entry 0 of a tag holds the tag's own name and the attributes start at 1, which is why index 0
// can stand for "no attribute yet" throughout this code.
const StrStore *tagNameOf(TagDis *dis)
{
    const TagDisAtt *name = entryAt(dis, 0);
    return name != nullptr ? &name->name() : nullptr;
}

bool tagIs(TagDis *dis, const wchar_t *name)
{
    const StrStore *tag = tagNameOf(dis);
    return tag != nullptr && equalsAsciiNoCase(tag->getString(), name);
}

// The decoded value of the named attribute, trimmed; empty when the tag has none.
StrStore valueOf(TagDis *dis, const wchar_t *name)
{
    StrStore text;
    if (dis == nullptr)
        return text;
    if (const TagDisAtt *entry = entryAt(dis, dis->findAttNoCase(name))) {
        text = entry->resolvedValue();
        text.trimHtmlWhitespace();
    }
    return text;
}

bool isInList(const StrStore &text, const wchar_t *const *list)
{
    for (; *list != nullptr; list++)
        if (equalsAsciiNoCase(text.getString(), *list))
            return true;
    return false;
}

// Index 0 is shut out so that the tag's name is never compared as if it were an attribute's.
bool attributeIs(TagDis *dis, int64_t index, const wchar_t *name)
{
    const TagDisAtt *entry = index >= 1 ? entryAt(dis, index) : nullptr;
    return entry != nullptr && equalsAsciiNoCase(entry->name().getString(), name);
}

// isInList stops at the null pointer, so each of these lists must keep it as its last item.
const wchar_t *const kOgImage[] = {L"og:image", L"og:image:url", L"og:image:secure_url", nullptr};
const wchar_t *const kOgAudio[] = {L"og:audio", L"og:audio:url", L"og:audio:secure_url", nullptr};
const wchar_t *const kOgVideo[] = {L"og:video", L"og:video:url", L"og:video:secure_url", nullptr};
const wchar_t *const kImageMetaNames[] = {L"twitter:image",
                                          L"twitter:image:src",
                                          L"twitter:image0",
                                          L"twitter:image1",
                                          L"twitter:image2",
                                          L"twitter:image3",
                                          L"msapplication-square70x70logo",
                                          L"msapplication-square150x150logo",
                                          L"msapplication-square310x310logo",
                                          L"msapplication-wide310x150logo",
                                          L"msapplication-TileImage",
                                          L"thumbnail",
                                          nullptr};

// The property is tested before the name, so a meta with property og:image and name
// citation_pdf_url gives 512, not 0x8000. Which attribute holds the link plays no part: the bits
// describe the element as a whole.
uint32_t metaKind(TagDis *dis)
{
    const StrStore property = valueOf(dis, L"property");
    if (isInList(property, kOgImage))
        return 512;
    if (isInList(property, kOgAudio))
        return 2048;
    if (isInList(property, kOgVideo))
        return 4096;
    const StrStore name = valueOf(dis, L"name");
    if (isInList(name, kImageMetaNames))
        return 512;
    if (equalsAsciiNoCase(name.getString(), L"msapplication-config"))
        return 8192;
    if (equalsAsciiNoCase(name.getString(), L"citation_pdf_url"))
        return 0x8000;
    return 0;
}

// Only the text is lowered, so the word searched for must be passed in lower case.
bool containsNoCase(const StrStore &text, const wchar_t *what)
{
    StrStore lower(text);
    lower.toLowerCase();
    return std::wcsstr(lower.getString(), what) != nullptr;
}

// A declared type decides alone; rel is read only when type is missing or empty. mediaType is
// written just for types that get past the CSS, PNG and XML tests, and then even when the result
// is 0.
uint32_t linkElementKind(TagDis *dis, VarStore &mediaType)
{
    StrStore type = valueOf(dis, L"type");
    if (type.isEmpty()) {
        const StrStore rel = valueOf(dis, L"rel");
        if (containsNoCase(rel, L"stylesheet"))
            return 128;
        return containsNoCase(rel, L"apple-touch-icon") ? 512 : 0;
    }
    // Parameters are cut off before the comparison: "text/css; charset=utf-8" becomes "text/css"
    // and gives 128.
    type.truncateAtChar(L';');
    type.trimHtmlWhitespace();
    const wchar_t *text = type.getString();
    if (isCssMediaType(text))
        return 128;
    // This stands before the general image test, so a PNG type gives 0x4000 and not 512, and
    // leaves mediaType undefined.
    if (isPngMediaType(text))
        return 0x4000;
    if (isXmlMediaType(text))
        return 8192;
    mediaType.setStrStore(type);
    if (isImageMediaType(text))
        return 512;
    if (isAudioMediaType(text))
        return 2048;
    return isVideoMediaType(text) ? 4096 : 0;
}

// Tags without a row, and a missing tag, get the general link message.
CheckMessage insecureMessage(TagDis *dis)
{
    struct Row {
        const wchar_t *tag;
        CheckMessage message;
    };
    static const Row rows[] = {
        {L"img", CheckMessage::insecureContentImg},       {L"link", CheckMessage::insecureContentLinkElement},
        {L"iframe", CheckMessage::insecureContentIframe}, {L"script", CheckMessage::insecureContentScript},
        {L"audio", CheckMessage::insecureContentAudio},   {L"video", CheckMessage::insecureContentVideo},
        {L"source", CheckMessage::insecureContentSource}, {L"track", CheckMessage::insecureContentTrack}};
    for (const Row &row : rows)
        if (tagIs(dis, row.tag))
            return row.message;
    return CheckMessage::insecureContentLink;
}

// What addLinkCore works on and fills in. Index 0 means the attribute is still to be found. The
// value is only pointed at, so it must outlive the call that adds the link.
struct LinkRecord {
    StrStore context;
    StrStore name;
    int64_t index = 0;
    const VarStore *value = nullptr;
    VarStore mediaType;  // undefined until one is known
};

// Settles the attribute, the kind bits and the context text in that order, since each step uses
// the one before, and then picks one of three ways to add the link. A call that finds no tag or no
// usable attribute ends quietly without a link.
void addLinkCore(InterpreterW &interpreter, LinkRecord &record, uint32_t flags)
{
    // The flags change on the way, but the element lookup and the error text below need them as
    // the caller passed them.
    const uint32_t original = flags;
    try {
        if (!interpreter.isProgramTypeIn(kLinkProgramTypes, L"addLink()"))
            return;
        ValEngine *engine = interpreter.getEngine();
        TagDis *dis = currentTagDis(interpreter);
        if (engine == nullptr || dis == nullptr)
            return;
        // Flags 0 in an attribute program mean the attribute being checked, so they turn into
        // byIndex with the cursor's index. In other programs they stay without a route bit and no
        // link is added.
        if (flags == 0 && interpreter.isEventMode(kAttributePrograms)) {
            flags = byIndex;
            record.index = currentAttributeIndex(interpreter);
        }
        // An index given by the caller is kept. Otherwise the name is looked up first, and the
        // cursor's attribute steps in only if that leaves 0 and the flags ask for the current
        // attribute or a value.
        if (record.index == 0) {
            if ((flags & byName) != 0 && record.name.isNotEmpty())
                record.index = dis->findAtt(record.name);
            if (record.index == 0 && (flags & (currentAttribute | value)) != 0) {
                // The current attribute has a meaning only in attribute programs, so elsewhere the
                // call ends here. A value alone may go on, because its address does not come from
                // the attribute.
                if ((flags & currentAttribute) != 0 && !interpreter.isProgramTypeIn(kAttributePrograms, L"addLink()"))
                    return;
                record.index = currentAttributeIndex(interpreter);
            }
        }
        // Only a call with flags 0 has its kind worked out here; process_addLink does it
        // beforehand for kindFromElement. A media type already supplied by the caller suppresses
        // the lookup.
        if (original == 0 && record.mediaType.isUndefined())
            flags |= getLinkAttributesOfElement(interpreter, record.index, record.mediaType);
        TagDisAtt *entry = record.index >= 1 ? entryAt(dis, record.index) : nullptr;
        // Without a context from the caller the text becomes tag and attribute, such as "td
        // background". The name given in the call is preferred to the name written in the tag.
        if (record.context.isEmpty()) {
            const StrStore *tag = tagNameOf(dis);
            if (record.name.isNotEmpty() && tag != nullptr)
                record.context.assign(*tag).append(L" ").append(record.name);
            else if (entry != nullptr && tag != nullptr)
                record.context.assign(*tag).append(L" ").append(entry->name());
        }
        const StrStore *url = entry != nullptr ? &entry->valueEx() : nullptr;
        // The mask drops the bits that only steer this call. Flags 8 with kind 512 are 520, and
        // 520 & 0x7fac0 leaves 512.
        AddLinkArgsClass args(url, flags & storedKindMask);
        args.typeText.assign(record.context);
        // A value given as an argument is no attribute's: its data: document is not the attribute's.
        args.attribute = (flags & value) != 0 ? nullptr : entry;
        // The location is taken from the attribute even when the address itself came as an
        // argument.
        if (entry != nullptr)
            entry->fillValueLocation(args.getLocation());
        if (const StrStore *type = record.mediaType.getStringIfString())
            args.setExpectedMediaType(type->getString());
        // The value bit is tested first and so wins over the name and index bits.
        if ((flags & value) != 0) {
            // Bit 32 lies outside storedKindMask and would be lost, so it is put back by hand, for
            // this route alone.
            if ((flags & passOn32) != 0)
                args.kindFlags |= 32;
            args.value = record.value;
            addLinkValue(*engine, args);
        } else if ((flags & byName) != 0) {
            if (entry == nullptr)
                return;
            addLink(*engine, args);
            // Only links added by name are checked here, and only on request.
            if ((flags & checkInsecure) != 0)
                checkInsecureLinkAtAttribute(interpreter, entry->valueEx(), record.index);
        } else if ((flags & (currentAttribute | byIndex)) != 0) {
            if (entry != nullptr)
                addLink(*engine, args);
        }
    } catch (const Exception &e) {
        // The text gets the flags in front so that the failing call can be told from others; the
        // exception thrown on is a new one that carries the old one's text.
        StrStore text(L"2012022802 (flags is ");
        text.appendLongLong(static_cast<int64_t>(original)).append(L"): ").appendException(e);
        throw Exception(text.getString());
    }
}

}  // namespace

// Compares the tag's name with the known elements and returns 0 when the element tells nothing.
// For most of them the attribute must also be the one that holds the link: index of background on
// a td gives 512, any other attribute of it 0. For link, meta and script the index is not looked
// at.
uint32_t getLinkAttributesOfElement(InterpreterW &interpreter, int64_t index, VarStore &mediaType)
{
    TagDis *dis = currentTagDis(interpreter);
    const StrStore *tag = tagNameOf(dis);
    if (tag == nullptr)
        return 0;
    const wchar_t *name = tag->getString();
    if (equalsAsciiNoCase(name, L"amp-audio"))
        return attributeIs(dis, index, L"src") ? 2048 : 0;
    if (equalsAsciiNoCase(name, L"amp-autocomplete") || equalsAsciiNoCase(name, L"amp-list") ||
        equalsAsciiNoCase(name, L"amp-state"))
        return attributeIs(dis, index, L"src") ? 0x10000 : 0;
    if (equalsAsciiNoCase(name, L"amp-call-tracking"))
        return attributeIs(dis, index, L"config") ? 0x10000 : 0;
    if (equalsAsciiNoCase(name, L"amp-video"))
        return attributeIs(dis, index, L"src") ? 4096 : 0;
    // The amp- elements with a kind of their own are handled above and must stay there. No name
    // below starts with this prefix, so the remaining comparisons are skipped.
    if (beginsWithAsciiNoCase(name, L"amp-"))
        return 0;
    if (equalsAsciiNoCase(name, L"link"))
        return linkElementKind(dis, mediaType);
    if (equalsAsciiNoCase(name, L"meta"))
        return metaKind(dis);
    // A script without a type counts as JavaScript. With another type, such as application/json,
    // the kind is 0 and the type goes back through mediaType instead.
    if (equalsAsciiNoCase(name, L"script")) {
        const StrStore type = valueOf(dis, L"type");
        if (type.isEmpty() || isJavaScriptMediaType(type.getString()))
            return 64;
        mediaType.setStrStore(type);
        return 0;
    }
    if (equalsAsciiNoCase(name, L"td") || equalsAsciiNoCase(name, L"th"))
        return attributeIs(dis, index, L"background") ? 512 : 0;
    if (equalsAsciiNoCase(name, L"audio"))
        return attributeIs(dis, index, L"src") ? 2048 : 0;
    if (equalsAsciiNoCase(name, L"video"))
        return attributeIs(dis, index, L"src") ? 4096 : 0;
    // These elements can hold many kinds of content, so only the declared type is passed back,
    // parameters included, and the kind stays 0.
    if (equalsAsciiNoCase(name, L"source") || equalsAsciiNoCase(name, L"object") || equalsAsciiNoCase(name, L"embed")) {
        // pluginspage leads to a page about the plugin, so the type declared for the embedded
        // content does not apply to it.
        if (equalsAsciiNoCase(name, L"embed") && attributeIs(dis, index, L"pluginspage"))
            return 0;
        const StrStore type = valueOf(dis, L"type");
        if (type.isNotEmpty())
            mediaType.setStrStore(type);
        return 0;
    }
    return 0;
}

void checkInsecureContentLink(InterpreterW &interpreter, const StrStoreEx &address, int64_t index)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr || !isHttpsPage(*engine) || !address.isInsecureUrl())
        return;
    // Counted only after the tests above, so links that are in order do not use up the limit.
    const int64_t count = incrementMsgCount(interpreter, L"insecurecontentonsecurepage_msgcount");
    if (count > kInsecureLimit)
        return;
    TagDis *dis = currentTagDis(interpreter);
    // Whitespace and length are changed in a copy, because the location is read from the untouched
    // address further down.
    StrStore shown(address);
    shown.collapseHtmlWhitespace();
    shown.truncateWithEllipsis(60);
    StrStore attributeName;
    if (index >= 0)
        if (const TagDisAtt *entry = entryAt(dis, index))
            attributeName = entry->name();
    const StrStore *tag = tagNameOf(dis);
    LocStore where;
    address.getStringLocation(where);
    // A location without a line is passed as null. Counts 1 to 9 are marked "shown" and 10 "last".
    report(interpreter, insecureMessage(dis), where.getLine() > 0 ? &where : nullptr,
           {.text1 = shown.getString(),
            .text2 = attributeName.getString(),
            .text3 = tag != nullptr ? tag->getString() : L""},
           {count < kInsecureLimit ? L"shown" : L"last"});
}

void checkInsecureLinkAtAttribute(InterpreterW &interpreter, const StrStore &address, int64_t index)
{
    StrStoreEx located(address);
    if (const TagDisAtt *entry = entryAt(currentTagDis(interpreter), index)) {
        LocStore where;
        entry->fillValueLocation(where);
        // Without a known line the address keeps no base location, and the warning can then go out
        // without a place.
        if (where.getLine() > 0)
            located.setBaseLoc(where);
    }
    checkInsecureContentLink(interpreter, located, index);
}

void addLinkFromParts(InterpreterW &interpreter, uint32_t flags, const StrStore *context, const StrStore *name,
                      int64_t index, const VarStore *value, const VarStore *mediaType)
{
    // Context, name and media type are copied into the record, the value is not. An undefined
    // media type counts as none, so that flags 0 still get the element lookup.
    LinkRecord record;
    if (context != nullptr)
        record.context = *context;
    if (name != nullptr)
        record.name = *name;
    record.index = index;
    record.value = value;
    if (mediaType != nullptr && !mediaType->isUndefined())
        record.mediaType = *mediaType;
    addLinkCore(interpreter, record, flags);
}

// addLink(flags [, context] [, name] [, index] [, value])
int64_t process_addLink(BuiltinCall &call)
{
    // The flags come either from the call token, when the arguments were parsed beforehand, or
    // from the argument text. The built-in's result is 0 on every path, so a program cannot tell
    // from it whether a link was added.
    InterpreterW &interpreter = call.interpreter;
    int64_t given = 0;
    LinkRecord record;
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        given = call.token.getSubToken()->getIntValue();
        if (given == 0) {
            addLinkCore(interpreter, record, 0);
            return 0;
        }
        // Flag 1 needs a name, and a token parsed beforehand carries only the flags.
        if (given == 1)
            return 0;
    } else {
        // When the opening bracket was already removed from the program, only an earlier failure
        // has to be ruled out.
        const bool opened =
            call.token.hasFlag(ProgramTokenClass::openRemovedFlag) ? !call.failed() : call.open(L" for addLink()");
        if (!opened || !call.argInt(given))
            return 0;
        if (given == 1) {
            if (!call.comma(textRow(TextRow::linkBuiltinAddlinkFlag1)) || !call.argText(record.name) ||
                !call.close(textRow(TextRow::linkBuiltinAddlinkFlag1)))
                return 0;
            addLinkCore(interpreter, record, 1);
            return 0;
        }
        if (given == 0) {
            if (!call.close(L" for addLink()"))
                return 0;
            addLinkCore(interpreter, record, 0);
            return 0;
        }
    }
    uint32_t flags = static_cast<uint32_t>(given);
    VarStore value;
    if (!call.token.hasPreparsedArgs()) {
        // The flags tell which arguments follow, always in the order context, name, index, value,
        // whatever the order of the bits. Flags 18 (2 + 16) read a context and then a value. Any
        // argument that fails to parse ends the call before a link is added.
        if ((flags & contextGiven) != 0 &&
            (!call.comma(textRow(TextRow::linkBuiltinAddlinkFlag2)) || !call.argText(record.context)))
            return 0;
        if ((flags & byName) != 0 &&
            (!call.comma(textRow(TextRow::linkBuiltinAddlinkFlag1)) || !call.argText(record.name)))
            return 0;
        if ((flags & byIndex) != 0 &&
            (!call.comma(textRow(TextRow::linkBuiltinAddlinkFlag8)) || !call.argInt(record.index)))
            return 0;
        if ((flags & AddLinkFlags::value) != 0 &&
            (!call.comma(textRow(TextRow::linkBuiltinAddlinkFlag16)) || !call.argValue(value)))
            return 0;
        if (!call.close(L" for addLink()"))
            return 0;
    }
    if ((flags & kindFromElement) != 0) {
        // Bit 64 is cleared before the lookup because the same bit is the kind returned for
        // scripts; left in, it would pass storedKindMask and mark every such link as one.
        flags &= ~kindFromElement;
        // The lookup needs the attribute's index, so the name is resolved here and not left to the
        // core. Flags 65 with the name background on a td become 1, then 513, of which 512 is
        // stored.
        if ((flags & byName) != 0 && interpreter.isEventMode(kTagPrograms) && record.index == 0)
            if (TagDis *dis = currentTagDis(interpreter))
                record.index = dis->findAtt(record.name);
        flags |= getLinkAttributesOfElement(interpreter, record.index, record.mediaType);
    }
    // Flags with no name, attribute, index or value bit, such as 2 alone, add nothing.
    if ((flags & byName) != 0 || (flags & (currentAttribute | byIndex)) != 0) {
        addLinkCore(interpreter, record, flags);
    } else if ((flags & AddLinkFlags::value) != 0) {
        record.value = &value;
        addLinkCore(interpreter, record, flags);
    }
    return 0;
}
