// The numbered texts of rule programs, check programs and the engine (getValueString), and the
// numbered lists and texts that rule programs fill (setValueString, setValueStringEx): names
// and paths of the run, DOCTYPE advice, document type descriptions and the advice sentences
// that many messages share.
#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <string_view>
#include <vector>

#include "api/EngineWideValues.h"
#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/StringValues.h"
#include "api/StructureStore.h"
#include "checks/builtins/AttributeAdvice.h"
#include "checks/builtins/ElementTextEdges.h"
#include "checks/builtins/JobProgramsInternal.h"
#include "checks/builtins/LinkContent.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/CfgStore.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/GlobalConfigClass.h"
#include "core/NarrowChars.h"
#include "core/StrStoreEx.h"
#include "core/StringArrayStore.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/refs/ReferenceState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NumberedValueLink.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "text/CharsetNames.h"
#include "text/UrlClass.h"
#include "vocab/NamedColors.h"
#include "vocab/SandboxKeywords.h"

namespace {

// The program type in which number 8 is answered; getValueStringCore asks isProgramTypeIn for it
// before any advice is built.
constexpr uint32_t kDocTypeProgram = InterpreterW::programDocType;

// DOCTYPE flags (the engine's DOCTYPE flags word).
constexpr uint32_t kDtStrict = 0x2, kDtTransitional = 0x4, kDtFrameset = 0x8, kDtHtml40Or401 = 0x10;
// Version, flavour and ARIA bits stand side by side in one word, so appendDocumentType tests each
// group by itself. For example 0x4004 holds HTML 4.0 and transitional, and 0x200200 is XHTML Basic
// narrowed to 1.0.
constexpr uint32_t kDtXhtml11 = 0x40, kDtXhtml10 = 0x80, kDtHtml = 0x100, kDtXhtmlBasic = 0x200;
constexpr uint32_t kDtHtml32 = 0x800, kDtHtml40 = 0x4000, kDtHtml401 = 0x8000, kDtMobile = 0x20000;
constexpr uint32_t kDtBasic10 = 0x200000, kDtBasic11 = 0x400000, kDtAmp = 0x1000000, kDtAria = 0x2000000;
constexpr uint32_t kDtAria11 = 0x4000000, kDtAria12 = 0x20000000;
// A bit of the run's own flags word, not of the DOCTYPE flags above. Its value equals kDtBasic11,
// so testing it against the wrong word would compile and give a wrong answer.
constexpr uint32_t kRunWebApp = 0x400000;

// Scheme and host without a trailing slash, so one replacement serves whatever path follows.
constexpr const wchar_t *kW3cHttps = L"https://www.w3.org";
// Only the public and system identifiers. The advice sentence before it supplies the start of the
// declaration, and the code adds the closing bracket and quote, so neither belongs in these
// constants.
constexpr const wchar_t *kStrict401 = L"\"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"";
constexpr const wchar_t *kLoose401 =
    L"\"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\"";
constexpr const wchar_t *kXhtml10Transitional =
    L"\"-//W3C//DTD XHTML 1.0 Transitional//EN\" \"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\"";

// The value of a rule variable as text; false when it is missing.
bool variableText(InterpreterW &in, const wchar_t *name, StrStore &out)
{
    // The conversion is made on a copy, so a rule's integer variable stays an integer. A variable
    // that exists but yields no string gives an empty text and true; callers that need a value
    // must also test for emptiness. When the variable is missing, out keeps what it held.
    const SymbolValueEntry *entry = in.getVariables().find(name);
    if (entry == nullptr)
        return false;
    VarStore copy(entry->value);
    copy.convertToString();
    const StrStore *text = copy.getStringIfString();
    out.setString(text != nullptr ? text->getString() : L"");
    return true;
}

// The numeric counterpart of variableText, also reading from a copy. On false, out is not written,
// so the caller must go by the result: a missing variable and one that holds 0 mean different
// things to appendDocumentType.
bool variableInt(InterpreterW &in, const wchar_t *name, int64_t &out)
{
    const SymbolValueEntry *entry = in.getVariables().find(name);
    if (entry == nullptr)
        return false;
    VarStore copy(entry->value);
    out = copy.getInt();
    return true;
}

// The engine's run configuration goes first. Without an engine the interpreter's own handle is
// used, which lets numbers 4, 9 and 10 be answered there too.
int64_t configHandleOf(InterpreterW &in)
{
    ValEngine *engine = in.getEngine();
    return engine != nullptr ? engine->getRunConfigHandle() : in.getConfigHandle();
}

// A negative handle or a null text adds nothing, so callers can pass a handle unchecked and simply
// find out unchanged.
void appendApiString(StrStore &out, int64_t handle, int32_t id)
{
    if (handle < 0)
        return;
    const wchar_t *text = ZEQGetStringW(handle, id);
    if (text != nullptr)
        out.append(text);
}

// After the last backslash, colon or slash (Windows-style names keep working).
const wchar_t *afterLastSeparator(const wchar_t *path)
{
    // The result points into path and lives only as long as it does. "C:\site/page.html" gives
    // "page.html", a name without separators is returned whole, and a path that ends in a
    // separator gives the empty string at its terminator.
    const wchar_t *name = path;
    for (const wchar_t *p = path; *p != 0; p++)
        if (*p == L'\\' || *p == L':' || *p == L'/')
            name = p + 1;
    return name;
}

// The extension of the file name's last part, without its dot.
void appendExtension(StrStore &out, const wchar_t *path)
{
    // The dot is searched only in the last part, so "/site.v2/readme" has no extension although a
    // folder name contains a dot. The last dot counts: "a.tar.gz" gives "gz".
    const wchar_t *name = afterLastSeparator(path);
    const wchar_t *dot = std::wcsrchr(name, L'.');
    if (dot != nullptr)
        out.append(dot + 1);
}

// The search gives a position, and 0 is a match at the very start, so the test must be for zero or
// more.
bool containsNoCase(const StrStore &text, const wchar_t *part)
{
    return text.findNoCase(part) >= 0;
}

// Number 8: advice about the document's DOCTYPE declaration.
void appendDocTypeAdvice(InterpreterW &in, StrStore &out)
{
    // Without the variable there is no declaration to judge and no advice. The text is held
    // without its closing bracket, which is why the messages below add one after it.
    StrStore declaration;
    if (!variableText(in, L"doctypestring", declaration))
        return;
    // The run's configuration (the engine attaches its own), or the one whose load program runs.
    CfgStore *cfg = in.cfg;
    if (cfg == nullptr)
        return;
    const StringArrayStore &recommended = cfg->getStringList(3);
    // Says whether a declaration needs no advice. A result of 0 from findString means not found.
    // An empty recommended list accepts every declaration, so a configuration that names none does
    // not bring advice on every document.
    const auto recognised = [&](const StrStore &text) {
        if (cfg->getStringList(22).findString(text.getString(), 0) != 0)
            return true;
        if (recommended.getCount() == 0 || recommended.findString(text.getString(), 1) != 0)
            return true;
        const int64_t apostrophes = text.countChar(L'\'');
        // Identifiers in single quotes are compared again with double quotes, as the list may
        // spell them. Two quoted identifiers have four apostrophes and are retried; an odd count
        // cannot be made of pairs, so it is not.
        if (apostrophes > 0 && apostrophes % 2 == 0) {
            StrStore quoted(text);
            quoted.replaceChar(L'\'', L'"');
            if (recommended.findString(quoted.getString(), 1) != 0)
                return true;
        }
        return false;
    };
    if (recognised(declaration))
        return;
    // The same DTD at its https:// address is the same declaration.
    if (containsNoCase(declaration, kW3cHttps)) {
        // The replacement is made on a copy because the sentences further down still test and
        // quote the declaration as it was written, including its https address.
        StrStore http(declaration);
        http.replaceAllNoCase(kW3cHttps, L"http://www.w3.org");
        if (recognised(http))
            return;
    }
    // Exact matches have already returned, so a recommended entry found here is one the exact
    // comparisons did not accept. Its listed spelling is quoted, and the return keeps the general
    // advice below from being added as well.
    for (uint64_t i = 0; i < recommended.getCount(); i++) {
        if (!declaration.equalsNoCase(recommended.getString(i)))
            continue;
        out.append(textRow(TextRow::valueStringDoctypeCaseMismatch));
        out.append(recommended.getString(i)).append(L">\".");
        return;
    }
    // From here sentences accumulate in out: the general one first, then those whose conditions
    // hold. Their order is the order in which the reader sees them.
    out.append(textRow(TextRow::valueStringDoctypeNotRecognized));
    if (containsNoCase(declaration, kW3cHttps))
        out.append(textRow(TextRow::valueStringUseHttpWwwW3Org));
    // The kind is looked for anywhere in the text, so "strict.dtd" in the address is enough for
    // the strict suggestion. Strict is tested first and decides when both words occur.
    if (declaration.find(L"4.01") >= 0) {
        if (containsNoCase(declaration, L"strict"))
            out.append(textRow(TextRow::valueStringHtml401StrictDocuments)).append(kStrict401).append(L">\".");
        else if (containsNoCase(declaration, L"transitional"))
            out.append(textRow(TextRow::valueStringHtml401TransitionalDocuments)).append(kLoose401).append(L">\".");
        else if (declaration.find(L"XHTML") >= 0 && containsNoCase(declaration, L"1.0 Transitional"))
            out.append(textRow(TextRow::valueStringXhtml10TransitionalDocuments))
                .append(kXhtml10Transitional)
                .append(L">\".");
    }
    // A declaration of 199 characters is still quoted in the message; one of 200 is left out, so
    // an overlong one cannot swell the advice.
    if (declaration.length() <= 199)
        out.append(textRow(TextRow::valueStringUnrecognizedDoctypeDeclaration)).append(declaration).append(L">\".");
    // Only a declaration with nothing after the keyword gets this sentence, so it compares the
    // whole text rather than searching in it.
    if (declaration.equalsNoCase(L"!doctype"))
        out.append(textRow(TextRow::valueStringShouldDoctypeHtmlInstead));
}

// Numbers 14, 15 and 19: the kind of document the DOCTYPE declares.
void appendDocumentType(InterpreterW &in, StrStore &out, int64_t number)
{
    // Without an engine the flags are 0 and both modes are false, so the chain below falls through
    // to the rule variable "documenttype".
    ValEngine *engine = in.getEngine();
    const uint32_t flags = engine != nullptr ? getDocTypeFlags(*engine) : 0;
    const bool xml = engine != nullptr && isXmlMode(*engine);
    const bool html5 = engine != nullptr && isHtml5DocTypeDecl(*engine);
    // The order of the chain decides. The separate 4.0 and 4.01 bits come before the shared 0x10,
    // so 0x4010 gives "HTML 4.0" and 0x10 alone gives "HTML 4.0/4.01". The XHTML versions come
    // before the plain XML case, which would otherwise hide them, and XML comes before AMP and
    // HTML5.
    StrStore version;
    bool application = false;
    if ((flags & kDtHtml40) != 0)
        version.setString(L"HTML 4.0");
    else if ((flags & kDtHtml401) != 0)
        version.setString(L"HTML 4.01");
    else if ((flags & kDtHtml40Or401) != 0 && !xml)
        version.setString(L"HTML 4.0/4.01");
    else if ((flags & kDtXhtml11) != 0)
        version.setString(L"XHTML 1.1");
    else if ((flags & kDtXhtml10) != 0)
        version.setString(L"XHTML 1.0");
    else if ((flags & kDtXhtmlBasic) != 0)
        version.setString((flags & kDtBasic10) != 0   ? L"XHTML Basic 1.0"
                          : (flags & kDtBasic11) != 0 ? L"XHTML Basic 1.1"
                                                      : L"XHTML Basic");
    else if (xml)
        version.setString(html5 ? L"XHTML5" : L"XHTML"), application = html5;
    else if ((flags & kDtAmp) != 0)
        version.setString(L"AMP HTML"), application = true;
    else if (html5)
        version.setString(L"HTML5"), application = true;
    else if ((flags & kDtHtml32) != 0)
        version.setString(L"HTML 3.2");
    else if ((flags & kDtHtml) != 0)
        version.setString(L"HTML");
    else {
        // The last resort when neither flags nor modes tell the type: a missing variable reads
        // "unknown", 0 is HTML and 4 is XHTML.
        int64_t type = 0;
        if (!variableInt(in, L"documenttype", type))
            version.setString(L"unknown");
        else if (type == 0)
            version.setString(L"HTML");
        else if (type == 4)
            version.setString(L"XHTML");
    }
    // Only the XHTML5, AMP and HTML5 branches set application, so an older version never gets the
    // web application wording even when the run's flag is set.
    if (application && engine != nullptr && (engine->run().flags & kRunWebApp) != 0)
        version.append(textRow(TextRow::valueStringWebApplication));
    // One flavour at most, the first whose bit is set. The empty string stands for none, which is
    // why the code below tests the first character and not the pointer.
    const wchar_t *flavour = (flags & kDtStrict) != 0         ? L"strict"
                             : (flags & kDtTransitional) != 0 ? L"transitional"
                             : (flags & kDtFrameset) != 0     ? L"frameset"
                             : (flags & kDtMobile) != 0       ? L"mobile"
                                                              : L"";
    StrStore description;
    // Number 19 puts the flavour last and capitalised, the others put it first in lower case:
    // "HTML 4.01 Strict" against "strict HTML 4.01". The capital is worked out from the distance
    // to 'a', which holds because the flavours begin with a lower-case ASCII letter.
    if (number == 19) {
        description.append(version);
        if (*flavour != 0) {
            description.appendChar(L' ').appendChar(static_cast<wchar_t>(*flavour - L'a' + L'A'));
            description.append(flavour + 1);
        }
    } else {
        if (*flavour != 0)
            description.append(flavour).appendChar(L' ');
        description.append(version);
    }
    // The general ARIA bit must be set before a version is named. 1.2 is tested before 1.1, and
    // 1.0 is what remains when neither version bit is present.
    if ((flags & kDtAria) != 0)
        description.append((flags & kDtAria12) != 0   ? L" plus WAI-ARIA 1.2"
                           : (flags & kDtAria11) != 0 ? L" plus WAI-ARIA 1.1"
                                                      : L" plus WAI-ARIA 1.0");
    // The article depends on the first word of the finished phrase, so it can be chosen only now:
    // "HTML 4.01" takes "an", while "strict HTML 4.01" takes "a".
    if (number == 15) {
        const bool vowel = description.beginsWithNoCase(L"xhtml") || description.beginsWithNoCase(L"html") ||
                           description.beginsWithNoCase(L"unknown");
        out.append(vowel ? L"an " : L"a ");
    }
    out.append(description);
}

// The name of the element the current end tag closes, without its slash; null without one.
const wchar_t *closedElementName(ValEngine &engine)
{
    // The tag's first entry holds its name, so "/option" gives "option". The pointer leads into
    // that entry and is good only while the tag keeps it. A non-null result also promises that the
    // outline exists; callers rely on this when they dereference structureStore without a test of
    // their own.
    TagClass *tag = engine.getCurrentTag();
    const TagDisAtt *nameEntry = tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
    if (structureStore(engine) == nullptr || nameEntry == nullptr)
        return nullptr;
    const wchar_t *name = nameEntry->name().getString();
    while (*name == L'/' || *name == L' ')
        name++;
    return name;
}

// The outline's node of that name an end tag closes. Asked at most end tags, at a link's
// twice: the name's text is kept between calls rather than made and freed each time.
ZrNodeClass *closedNode(StructureStore &outline, const wchar_t *name)
{
    // One key for each thread, so runs on different threads do not overwrite each other's name.
    // setString replaces the last name in full, and nothing else survives from the earlier call.
    thread_local StrStore key;
    key.setString(name);
    return outline.findNode(key);
}

// The texts below an element (up to end) as getTextContent's mode 5 joins them (texts, CDATA and text-like
// nodes in document order, comments left out), as plain characters, with the place the located
// join would give its character at the first visible one (firstVisible; at the last when all is
// white space) or at index 0. Only the text holding that character is built with its places:
// this runs at the end of every link. In the join a text without places drops all places made
// before it, so that character keeps its own text's place only when no such text follows.
void joinedElementText(const ZrNodeClass &element, const ZrNodeClass *end, StrStore &text, LocStore &place,
                       bool firstVisible)
{
    thread_local std::vector<ZrNodeClass::WalkFrame> stack;
    const ZrNodeClass *target = nullptr;  // the text holding the character placed
    size_t targetStart = 0, targetIndex = 0;
    bool targetFixed = false;  // no later text can hold it
    size_t unplacedEnd = 0;    // where the last text without places ends
    StrStoreEx located;
    // The callback returns true throughout, so only end can stop this walk early. That matters
    // after the target is found too: the remaining texts must still be joined, and one without
    // places can still cost the target its own.
    element.walkLeavesBelow(stack, true, end, [&](const ZrNodeClass &child, bool) {
        if (child.isComment() || !(child.isTextLike() || child.isText() || child.isCdata()))
            return true;
        const wchar_t *chars = nullptr;
        const unsigned char *bytes = nullptr;
        size_t length = 0;
        bool placed = false;
        const size_t start = text.length();
        if (child.peekTextBytes(bytes, length, placed)) {
            // Widened straight into the join: the node keeps its bytes.
            wchar_t wide[256];
            // Copied through a fixed buffer, 256 characters at a time: a text of 600 bytes goes in
            // as 256, 256 and 88.
            for (size_t at = 0; at < length; at += std::size(wide)) {
                const size_t n = std::min(length - at, std::size(wide));
                widenChars(bytes + at, n, wide);
                text.append(wide, static_cast<int64_t>(n), false);
            }
            // Taken after the last append, because growing the join may move its buffer and leave
            // an earlier pointer behind.
            chars = text.getString() + start;
        } else {
            child.readTextChars(located, chars, length, placed);
        }
        if (length == 0)
            return true;
        // A null bytes means the characters came from readTextChars and are not in the join yet.
        // Widened bytes already are, and appending them here would double the text.
        if (bytes == nullptr)
            text.append(chars, static_cast<int64_t>(length), false);
        // Recorded before the targetFixed test, so texts after the target still count.
        if (!placed)
            unplacedEnd = start + length;
        if (targetFixed)
            return true;
        target = &child;
        targetStart = start;
        // While only white space has been seen, the last character of the latest text is a
        // provisional target and the next text replaces it. With firstVisible false, the first
        // non-empty text is the target at once, at index 0.
        targetIndex = firstVisible ? length - 1 : 0;
        targetFixed = !firstVisible;
        for (size_t i = 0; firstVisible && i < length && !targetFixed; i++) {
            if (!isHtmlWhitespace(chars[i])) {
                targetIndex = i;
                targetFixed = true;
            }
        }
        return true;
    });
    place.reset();
    // Suppose the target starts at 0 and a text without places covers 5 to 8: unplacedEnd is 8,
    // and the target's place is dropped. If that text covers 0 to 3 and the target starts at 3,
    // the place is kept. A target that has no places itself is dropped too. The caller then finds
    // an invalid place and falls back to the tag name.
    if (target == nullptr || targetStart < unplacedEnd)
        return;
    target->getTextPlace(place, static_cast<int64_t>(targetIndex));
}

// The text value, as the value reads: up to a NUL, trimmed when asked. The whole document's text
// when body closes, so it is handed over rather than copied where it can be.
void handOverText(StrStore &out, StrStore &text, bool trimmed)
{
    // The buffer can be moved only when out holds nothing to keep and the text has no NUL inside,
    // which shows as wcslen being shorter than the length. Trimming out is right here for the same
    // reason: all of it came from text.
    if (out.isEmpty() && std::wcslen(text.getString()) == text.length()) {
        out.move(text);
        if (trimmed)
            out.trim();
        return;
    }
    // Building the copy from the bare pointer cuts it at the first NUL. It is trimmed before it is
    // appended, so the white space of what out already held is not touched.
    StrStore plain(text.getString());
    if (trimmed)
        plain.trim();
    out.append(plain);
}

// The texts below an element up to end as getTextContent's mode 37 joins them: texts, CDATA and
// text-like nodes with their places, a placeholder as "{text}" at its own.
void textBefore(const ZrNodeClass &element, const ZrNodeClass &end, StrStoreEx &out)
{
    thread_local std::vector<ZrNodeClass::WalkFrame> stack;
    out.clear(true);
    StrStoreEx piece;
    // Passing end stops the walk at that node, so nothing from it or after it gets into out.
    element.walkLeavesBelow(stack, true, &end, [&](const ZrNodeClass &child, bool) {
        if (child.isPlaceholder()) {
            LocStore place;
            child.getLocation(place);
            out.appendRangeWithLoc(L"{text}", place);
        } else if (!child.isComment() && (child.isTextLike() || child.isText() || child.isCdata())) {
            child.getTextWithLocations(piece);
            out.append(piece);
        }
        return true;
    });
}

// Numbers 13, 33, 30 and 32: the text of the element an end tag closes (a link's up to a link
// inside it) (mode 5 for 13 and 30,
// 37 for 33 and 32); 13 and 33 trimmed.
void appendClosedElementText(ValEngine &engine, StrStore &out, int64_t number)
{
    const wchar_t *name = closedElementName(engine);
    if (name == nullptr)
        return;
    StructureStore *outline = structureStore(engine);
    ZrNodeClass *node = closedNode(*outline, name);
    if (node == nullptr)
        return;
    // Messages about the text are placed at its beginning (13: at its first visible character).
    LocStore &place = engine.places().elementText;
    // The numbers form two pairs: 13 and 30 share one join, 33 and 32 the other, and the first of
    // each pair is trimmed. Element text " Hi " gives "Hi" for 13 and 33, and " Hi " for 30 and
    // 32.
    const bool trimmed = number == 13 || number == 33;
    const ZrNodeClass *end = linkcontent::contentEnd(*node);
    if (number == 13 || number == 30) {
        StrStore text;
        joinedElementText(*node, end, text, place, number == 13);
        // The place belongs to the engine and outlives this call. When the text gave none, because
        // it is empty or has no places, the tag's name is used so that a later message still has
        // somewhere to point.
        if (!place.isValid())
            place = tagNameLocation(engine);
        handOverText(out, text, trimmed);
        return;
    }
    StrStoreEx text;
    if (end != nullptr)
        textBefore(*node, *end, text);
    else
        outline->nodeText(text, node, 37, nullptr);
    place.reset();
    // Read before the text is handed over, since that may move it away and trim it. Index 0 is
    // therefore the first character of the untrimmed text, and the tests make sure that there is
    // such a character with a place.
    if (text.hasLocData() && text.isNotEmpty())
        text.getLocationChecked(place, 0, 0);
    if (!place.isValid())
        place = tagNameLocation(engine);
    handOverText(out, text, trimmed);
}

// Reads one text into a summary of the texts before it, as getValueString(58) reads them.
bool readTextFirst(const ZrNodeClass &child, TextFirstSummary &s, StrStoreEx &located)
{
    // The same choice of nodes as in joinedElementText; the two must change together, or 58 would
    // disagree with 13. The result true means go on with the next text, false that the first
    // character is known.
    if (child.isComment() || !(child.isTextLike() || child.isText() || child.isCdata()))
        return true;
    const wchar_t *chars = nullptr;
    size_t length = 0;
    bool placed = false;
    child.readTextChars(located, chars, length, placed);
    if (length == 0)
        return true;
    // anyUnplaced covers everything the summary has read, while unplacedAfter counts only from the
    // target on. It is set here for a text after the target and overwritten below when this text
    // becomes the target.
    s.anyUnplaced = s.anyUnplaced || !placed;
    s.unplacedAfter = s.unplacedAfter || !placed;
    // Two notions of white space are at work. The place follows HTML's, the character follows
    // iswspace, which also matches what trimming would leave. A vertical tab is not HTML white
    // space but is space to iswspace: it fixes the place, and the search for the first character
    // goes on.
    for (size_t i = 0; i < length && !s.cut; i++) {
        if (!s.targetFixed && !isHtmlWhitespace(chars[i])) {
            s.target = &child;
            s.targetIndex = i;
            s.targetFixed = true;
            s.unplacedAfter = !placed;
        }
        // The value ends at a NUL, so nothing after it can be its first character, and first stays
        // 0. The walk continues only to learn whether later texts lack places. NUL is not HTML
        // white space, so the target is already fixed at this point.
        if (chars[i] == 0) {
            s.cut = true;
        } else if (std::iswspace(static_cast<wint_t>(chars[i])) == 0) {
            s.first = chars[i];
            return false;
        }
    }
    // All white space so far: the last character of this text is the provisional target, as in the
    // full join.
    if (!s.targetFixed) {
        s.target = &child;
        s.targetIndex = length - 1;
        s.unplacedAfter = !placed;
    }
    return true;
}

// Joins what an element below read alone into the texts before it; false once the first is known.
bool joinTextFirst(TextFirstSummary &s, const TextFirstSummary &below)
{
    // With the target already fixed, all the texts below come after it, so any of them without
    // places counts against it. Otherwise the later summary's target replaces the provisional one,
    // together with its own count of what followed. A summary without a target read no characters
    // and changes neither.
    if (below.target != nullptr) {
        if (s.targetFixed) {
            s.unplacedAfter = s.unplacedAfter || below.anyUnplaced;
        } else {
            s.target = below.target;
            s.targetIndex = below.targetIndex;
            s.targetFixed = below.targetFixed;
            s.unplacedAfter = below.unplacedAfter;
        }
    }
    s.anyUnplaced = s.anyUnplaced || below.anyUnplaced;
    // Plain assignment is enough for cut and first, because the caller joins only while cut is
    // false and stops as soon as first is set; there is no earlier value to lose.
    s.cut = below.cut;
    s.first = below.first;
    return s.first == 0;
}

// A walk this long keeps its summary for the elements above that ask (options nested in
// options through other elements); shorter ones cost about what finding it would.
constexpr size_t kTextFirstWorthKeeping = 64;

// Number 58: the first character of the text 13 gives, empty when that is blank, with 13's place
// when it is. Read only up to that character: an option's end tag asks whether its text is blank,
// and 13 reads the whole subtree, so nested options would be read again at every level. Where the
// text is not blank its place is its first visible character's even if a later text has none.
void appendClosedTextFirst(ValEngine &engine, StrStore &out)
{
    const wchar_t *name = closedElementName(engine);
    if (name == nullptr)
        return;
    const ZrNodeClass *node = closedNode(*structureStore(engine), name);
    if (node == nullptr)
        return;
    TagRuleState &run = engine.tagRules();
    const ZrNodeClass *end = linkcontent::contentEnd(*node);
    TextFirstSummary s;
    // An earlier end tag may have left a summary of this same node. It is copied, and no walk is
    // made.
    if (const TextFirstSummary *known = findTextFirst(run, *node)) {
        s = *known;
    } else {
        thread_local std::vector<ZrNodeClass::WalkFrame> stack;
        StrStoreEx located;
        size_t work = 0;
        // The walk below can break off with frames still on the stack, and the stack outlives the
        // call. Without clearing it, the next call would go on in an element of the previous one.
        stack.clear();
        stack.push_back({node, 0});
        while (!stack.empty()) {
            ZrNodeClass::WalkFrame &frame = stack.back();
            if (frame.next >= frame.node->getChildCount()) {
                stack.pop_back();
                continue;
            }
            // next moves on before the child is examined, so when the child's frame is popped the
            // parent continues with the following sibling. frame must not be used after the
            // push_back below, which may move the stack's storage.
            const ZrNodeClass *child = frame.node->childAt(static_cast<int64_t>(frame.next++));
            work++;
            if (child == end)
                break;
            if (!child->isElement()) {
                if (!readTextFirst(*child, s, located))
                    break;
                continue;
            }
            // Past a NUL only places are read, and a link ends at a link below: what an element
            // below kept says too little then.
            const TextFirstSummary *below = s.cut || end != nullptr ? nullptr : findTextFirst(run, *child);
            // The kept summary stands for the whole subtree, so the child is not entered. This is
            // what keeps deeply nested options from being read again at every level.
            if (below != nullptr) {
                if (!joinTextFirst(s, *below))
                    break;
            } else if (child->hasChildren()) {
                stack.push_back({child, 0});
            }
        }
        // A summary that stopped at a link inside covers only part of the element and would
        // mislead the elements above, so it is not kept. Of the others, a walk over 64 nodes is
        // dropped and one over 65 is stored.
        if (end == nullptr && work > kTextFirstWorthKeeping)
            keepTextFirst(run, *node, s);
    }
    // Reset first, so that a place left by another end tag cannot pass for this one's. A target
    // followed by a text without places gives none, and the tag name takes over.
    LocStore &place = engine.places().elementText;
    place.reset();
    if (s.target != nullptr && !s.unplacedAfter)
        s.target->getTextPlace(place, static_cast<int64_t>(s.targetIndex));
    if (!place.isValid())
        place = tagNameLocation(engine);
    // Zero means blank or cut by a NUL; out then stays as it was, and the rule reads an empty
    // value.
    if (s.first != 0)
        out.appendChar(s.first);
}

// Number 28: the access keys the document already uses (29: those it does not), in the order
// of the keyboard's punctuation, digits and letters.
void appendAccessKeys(const ValEngine *engine, StrStore &out, int64_t number)
{
    static const wchar_t kKeys[] = L"`-=[]\\;',./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const wchar_t *key = kKeys; *key != 0; key++) {
        // The character itself is the index into the counts, with letters in upper case. Without
        // an engine no key counts as used, so 28 finds none and 29 lists them all.
        const bool used = engine != nullptr && engine->findings().accessKeyUses[static_cast<unsigned>(*key)] != 0;
        // One comparison serves both numbers: 28 keeps the used keys, and 29, where the right side
        // is false, keeps the unused ones.
        if (used == (number == 28))
            out.appendChar(*key);
    }
    if (out.isEmpty())
        out.append(textRow(TextRow::valueStringNoneToList));
}

// Numbers 42 and 44: the document's character encoding as the rule variables name it.
void appendEncoding(InterpreterW &in, StrStore &out, int64_t number)
{
    // The order is the precedence: XML declaration, then meta element, then HTTP header.
    static const wchar_t *const names[] = {L"xmldeclarationencoding", L"metadocumentcharset", L"httpheadercharset"};
    StrStore last;
    for (const wchar_t *name : names) {
        StrStore value;
        if (!variableText(in, name, value) || value.isEmpty())
            continue;
        // The first name that is a known charset wins, even when a source before it named an
        // unknown one. If the only value is an unknown "foo", number 42 answers "utf-8" and number
        // 44 answers "foo"; with no value at all, 44 is empty.
        if (isKnownCharsetName(value.getString())) {
            out.append(value);
            return;
        }
        last.setString(value.getString());
    }
    out.append(number == 42 ? StrStore(L"utf-8") : last);
}

void appendQuotingRule(InterpreterW &in, StrStore &out)
{
    // XML syntax is tested first because XML demands quotes whatever the options say. When the
    // user's own option demands them, the explanation appears only with more information switched
    // on. Without an engine the HTML5 wording is used.
    ValEngine *engine = in.getEngine();
    if (engine != nullptr && isXmlSyntax(*engine)) {
        out.append(textRow(TextRow::valueStringQuotesXml));
        return;
    }
    if (engine != nullptr && engine->isOptionSet(ValidatorFlag::quotesRequired)) {
        if (showsMoreInfo(in))
            out.append(textRow(TextRow::valueStringQuotesOption));
        return;
    }
    if (engine == nullptr || isHtml5OrNoDocType(*engine)) {
        out.append(textRow(TextRow::valueStringHtml5AttributeValuesContainingLiteral));
        return;
    }
    out.append(textRow(TextRow::valueStringHtml401AttributeValues));
}

void appendDocumentWriteNote(InterpreterW &in, StrStore &out, int64_t number)
{
    // The pieces follow each other as one paragraph, so their order matters. 48 and 49 differ only
    // in the second piece; the ending depends on whether the document is checked as polyglot.
    ValEngine *engine = in.getEngine();
    out.append(textRow(TextRow::valueStringBecauseWayXmlDefinedParsed));
    out.append(number == 49 ? textRow(TextRow::valueStringInThisScript) : textRow(TextRow::valueStringHere));
    out.append(textRow(TextRow::valueStringXmlThereforeXhtmlDoesAllow));
    out.append(engine != nullptr && isPolyglotMode(*engine)
                   ? textRow(TextRow::valueStringEnsureAnyMarkupAssignedInnerhtml)
                   : textRow(TextRow::valueStringIfDocumentWriteMustUsed));
}

void appendCaseNote(InterpreterW &in, StrStore &out)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr)
        return;
    // At most one note is added. Polyglot comes first so that such a document gets its own note
    // even if one of the later tests also holds; a document that meets none of them gets nothing.
    if (isPolyglotMode(*engine))
        out.append(textRow(TextRow::valueStringNoteDocumentAssumedPolyglotPolyglot));
    else if (isXmlMode(*engine))
        out.append(textRow(TextRow::valueStringNoteAppearsXhtmlDocumentXhtml));
    else if (isXmlSyntax(*engine))
        out.append(textRow(TextRow::valueStringNoteXmlBasedDocumentXml));
}

void appendColorEquivalent(InterpreterW &in, StrStore &out)
{
    // getValueString takes only a number, so the rule program must put the colour name in this
    // variable before it asks for 31. A missing, empty or unknown name adds nothing. The table
    // ends at an entry with an empty name.
    StrStore name;
    if (!variableText(in, L"getvaluestring31colorname", name) || name.isEmpty())
        return;
    for (const NamedColorHex *entry = namedColorHexTable; entry->name[0] != 0; entry++) {
        if (!name.equalsNoCase(entry->name))
            continue;
        out.append(textRow(TextRow::valueStringTheColor))
            .append(name)
            .append(textRow(TextRow::valueStringIsEquivalentTo))
            .append(entry->hex);
        out.append(textRow(TextRow::valueStringInHtmlCss));
        return;
    }
}

// Each name in double quotes, ", " between them and "and " before the last of several.
void appendQuotedList(StrStore &out, const StringArrayStore &names)
{
    // Two names read "a", and "b"; three read "a", "b", and "c". A single name gets only its
    // quotes, and an empty list adds nothing.
    const uint64_t count = names.getCount();
    for (uint64_t i = 0; i < count; i++) {
        if (i > 0)
            out.append(L", ");
        if (i > 0 && i + 1 == count)
            out.append(L"and ");
        out.appendChar(L'"').append(names.getString(i)).appendChar(L'"');
    }
}

void appendVendorNames(InterpreterW &in, StrStore &out, int64_t number)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr)
        return;
    // Indexed by number minus 120, so 120 to 123 give the kinds 0, 2, 3 and 4. There is no range
    // check: the switch in getValueStringCore must pass only numbers that have an entry here.
    static const int kinds[] = {0, 2, 3, 4};
    StringArrayStore names;
    engine->vendorNameTable().collect(kinds[number - 120], names);
    for (uint64_t i = 0; i < names.getCount(); i++) {
        if (i > 0)
            out.append(L", ");
        out.appendChar(L'"').append(names.getString(i)).appendChar(L'"');
    }
}

// Answers one number by adding its text to out. Unknown numbers, and those that need an engine
// when there is none, leave out as it came. Some branches look at the whole of out (1, 28 and 29),
// so they count on it being empty at the start.
void getValueStringCore(InterpreterW &in, StrStore &out, int64_t number)
{
    ValEngine *engine = in.getEngine();
    switch (number) {
    case 1:
        if (const GlobalConfigClass *settings = GlobalConfigClass::active()) {
            out.append(settings->baseDirectory.getString());
            // Callers can add a file name directly: "/srv/www" becomes "/srv/www/", and an empty
            // directory becomes "/". The emptiness test must come first, as the last character is
            // read at length minus one.
            if (out.isEmpty() || out.getString()[out.length() - 1] != L'/')
                out.appendChar(L'/');
        }
        return;
    case 3:
        if (engine != nullptr)
            out.append(engine->docType().text);
        return;
    case 4: appendApiString(out, configHandleOf(in), kStrGlobalProgram1); return;
    case 5:
    case 6: {
        if (engine == nullptr)
            return;
        StrStore path;
        appendApiString(path, jobHandle(*engine), 8000);
        // 5 gives the whole text and 6 only what follows the last separator. Both pointers lead
        // into path, which is still alive while out copies from it.
        out.append(number == 5 ? path.getString() : afterLastSeparator(path.getString()));
        return;
    }
    case 7:
        if (showsMoreInfo(in))
            out.append(textRow(TextRow::valueStringItemCanAddedFromMenus));
        return;
    case 8:
        if (!in.isProgramTypeIn(kDocTypeProgram, L"getValueString()"))
            return;
        appendDocTypeAdvice(in, out);
        return;
    case 9: appendApiString(out, configHandleOf(in), kStrErrorsSound); return;
    case 10: appendApiString(out, configHandleOf(in), kStrNoErrorsSound); return;
    case 11:
        if (engine != nullptr && isXmlMode(*engine))
            out.append(L" /");
        return;
    case 12:
        if (engine != nullptr && isXmlMode(*engine))
            out.append(L"/");
        return;
    case 13:
    case 33:
    case 58:
        // Cleared before the program type is checked, so that also after a refusal or a
        // self-closed tag no place from an earlier element remains for the next message.
        if (engine != nullptr)
            engine->places().elementText.reset();
        if (!in.isProgramTypeIn(InterpreterW::programEndTag, L"getValueString()")) {
            // The explanation replaces the value, so a rule program that asks in the wrong place
            // sees the reason where it expected the text.
            out.setString(textRow(TextRow::valueStringCanOnlyUseGetvaluestring13));
            return;
        }
        if (engine == nullptr || isCurrentTagSelfClosed(*engine))
            return;
        if (number == 58)
            appendClosedTextFirst(*engine, out);
        else
            appendClosedElementText(*engine, out, number);
        return;
    case 30:
    case 32:
        if (!in.isProgramTypeIn(InterpreterW::programEndTag, L"getValueString()")) {
            out.setString(textRow(TextRow::valueStringCanOnlyUseGetvaluestring30));
            return;
        }
        if (engine != nullptr) {
            engine->places().elementText.reset();
            appendClosedElementText(*engine, out, number);
        }
        return;
    case 14:
    case 15:
    case 19: appendDocumentType(in, out, number); return;
    case 16:
    case 18:
    case 34: out.append(textRow(TextRow::valueStringInsteadAlignAttributeConsiderUsing)); return;
    case 17: appendCssAdvice(in, out, 1, -1, 0); return;
    case 20: appendCssAdvice(in, out, 2, -1, 0); return;
    case 21: appendCssAdvice(in, out, 3, -1, 0); return;
    case 22: appendCssAdvice(in, out, 4, -1, 0); return;
    case 23: appendCssAdvice(in, out, 5, -1, 0); return;
    case 24: appendCssAdvice(in, out, 6, -1, 0); return;
    case 37: appendCssAdvice(in, out, 7, -1, 0); return;
    case 38: appendCssAdvice(in, out, 8, -1, 0); return;
    case 39: appendCssAdvice(in, out, 9, -1, 0); return;
    case 51: appendCssAdvice(in, out, 10, -1, 0); return;
    case 25: out.append(textRow(TextRow::valueStringRecommendedFramesUsedBecauseUsability)); return;
    case 26:
        if (engine != nullptr)
            appendQuotedList(out, engine->rules().names);
        return;
    case 28:
    case 29: appendAccessKeys(engine, out, number); return;
    case 31: appendColorEquivalent(in, out); return;
    case 35: {
        // The variable overrides and also remembers. If a rule program has set it, that value is
        // the answer and the job is not asked.
        if (variableText(in, L"getvaluestring35infileext", out))
            return;
        if (engine != nullptr) {
            StrStore path;
            appendApiString(path, jobHandle(*engine), 8003);
            appendExtension(out, path.getString());
        }
        // Stored even when it is empty, so the next request finds the variable and skips the
        // lookup.
        in.getVariables().setStringValue(L"getvaluestring35infileext", out);
        return;
    }
    case 36: out.append(textRow(TextRow::valueStringIfLayoutTableThenUse)); return;
    case 40: {
        StrStore path;
        if (variableText(in, L"getvaluestring40input", path))
            appendExtension(out, path.getString());
        return;
    }
    case 41:
        if (showsMoreInfo(in)) {
            if (const wchar_t *note = ZEQGetString3W(17014))
                out.append(note);
        } else {
            out.append(textRow(TextRow::valueStringVisitHtmlIntroduction));
        }
        return;
    case 42:
    case 44: appendEncoding(in, out, number); return;
    case 43: out.append(textRow(TextRow::valueStringVisitHttpsWwwW3Org)); return;
    case 45: appendQuotingRule(in, out); return;
    case 46: out.append(textRow(TextRow::valueStringNoteThereDisagreementAboutAccesskey)); return;
    case 47:
        if (engine != nullptr && isHtml5DocType(*engine) && isPolyglotMode(*engine))
            out.append(textRow(TextRow::valueStringCheckBasedOnHtml5Xhtml5));
        return;
    case 48:
    case 49: appendDocumentWriteNote(in, out, number); return;
    case 50: appendCaseNote(in, out); return;
    case 52:
        if (engine != nullptr && isValidatorFlag0x80000(*engine))
            out.append(textRow(TextRow::valueStringNoteOptionRequireLowercaseTags));
        return;
    case 54: {
        StringArrayStore keywords;
        // This list ends at a null pointer, unlike the colour table, which ends at an empty name.
        for (const wchar_t *const *keyword = sandboxKeywords; *keyword != nullptr; keyword++)
            keywords.appendString(*keyword);
        appendQuotedList(out, keywords);
        return;
    }
    case 53: {
        StrStore mediaType;
        // The order of the tests matters: variableText fills mediaType only when the run has
        // response headers, and the sentence is added only when the type is not empty.
        if (engine != nullptr && engine->run().hasResponseHeaders != 0 &&
            variableText(in, L"httpheadermimetype", mediaType) && mediaType.isNotEmpty())
            out.append(textRow(TextRow::valueStringServedUsing))
                .append(mediaType)
                .append(textRow(TextRow::valueStringInternetMediaTypeMimeType));
        return;
    }
    case 55:
        out.append(textRow(TextRow::valueStringCustomElementsV1OlderBrowsers));
        if (engine != nullptr)
            appendSupportNote(*engine, out, L"custom elements", 0);
        return;
    case 56:
        if (engine != nullptr && isJobFlag0x200(*engine))
            out.append(L"[PARTIAL] ");
        return;
    case 57: out.append(L"https://quillmark.invalid/qmcheck/"); return;
    case 70: {
        if (engine == nullptr)
            return;
        StrStore address;
        appendApiString(address, jobHandle(*engine), 8000);
        UrlClass url;
        StrStore serialised;
        int32_t status = 0;
        // An address that cannot be parsed, or whose serialised form is empty, is given back as it
        // was written, so the rule still has something to show.
        if (url.parse(address, nullptr) && url.isValid())
            url.serialize(serialised, 0, &status);
        out.append(serialised.isNotEmpty() ? serialised : address);
        return;
    }
    case 120:
    case 121:
    case 122:
    case 123: appendVendorNames(in, out, number); return;
    case 130:
        if (engine != nullptr) {
            // In an end-tag program the element is found as the last child of the current node; in
            // other programs it is the current tag's own node. Either may be null, and then
            // nothing is described.
            ZrNodeClass *node =
                in.isEventMode(InterpreterW::programEndTag) ? currentNodeLastChild(*engine) : currentTagNode(*engine);
            if (node != nullptr)
                describeElementAttributes(*engine, out, node, 0x4);
        }
        return;
    default: return;
    }
}

// The set-valued numbers: 23 the class names used in the document, 24 the id values.
void setValueStringList(InterpreterW &in, int64_t number, const StrStore &text)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr)
        return;
    if (number == 23) {
        VarStore &classes = engine->referenceChecks().usedClasses;
        // The set is made on first use. A value of another kind is replaced by an empty set; one
        // of the right kind is kept, so names from earlier calls add up.
        if (classes.getSet() == nullptr || !classes.isSetCase())
            classes.setToEmptySetCase();
        // Names separated by ASCII white space, as a class attribute's are.
        const wchar_t *p = text.getString();
        const wchar_t *end = p + text.length();
        // "nav  main " adds "nav" and "main". After the last name the inner loops find only the
        // closing white space, so p equals start and no empty name gets into the set.
        while (p < end) {
            while (p < end && isHtmlWhitespace(*p))
                p++;
            const wchar_t *start = p;
            while (p < end && !isHtmlWhitespace(*p))
                p++;
            if (p == start)
                continue;
            classes.addViewToSet(std::wstring_view(start, static_cast<size_t>(p - start)));
        }
        return;
    }
    StrStore id(text);
    // An id is trimmed but not split: inner white space stays part of the one value. A text of
    // nothing but white space adds nothing.
    id.trimHtmlWhitespace();
    VarStore &ids = engine->referenceChecks().usedIds;
    if (ids.getSet() == nullptr || !ids.isSetCase())
        ids.setToEmptySetCase();
    if (id.isNotEmpty())
        ids.addToSet(id);
}

void setValueStringCore(InterpreterW &in, int64_t number, const StrStore &text)
{
    ValEngine *engine = in.getEngine();
    // Both conditions are needed for the numbers below the switch. They write into the
    // configuration, which is open to rule programs only while its load program runs.
    const bool loading = in.isEventMode(InterpreterW::programConfigLoad) && in.cfg != nullptr;
    CfgStore *cfg = in.cfg;
    const wchar_t *chars = text.getString();
    switch (number) {
    case 1:
        if (engine != nullptr)
            engine->rules().textSlot.setString(chars);
        return;
    case 8:
    case 16:
        if (engine != nullptr && messageStore(*engine) != nullptr)
            (number == 8 ? messageStore(*engine)->categoryList : messageStore(*engine)->categoryList2)
                .addString(chars, 0);
        return;
    case 12:
        // The list keeps the order of arrival and drops repeats. getValueString(26) reads it back
        // as a quoted list.
        if (engine != nullptr)
            engine->rules().names.addString(chars, StringArrayStore::addUnique | StringArrayStore::addAtEnd);
        return;
    case 23:
    case 24: setValueStringList(in, number, text); return;
    default: break;
    }
    if (!loading)
        return;
    // The configuration's own numbering of its lists and texts.
    static const struct {
        // The number a rule program passes, which often differs from the store it fills: 4 goes to
        // store 3, and 22 to store 20. Use the store column only for the configuration's own
        // calls.
        int32_t number;
        int32_t store;
    } lists[] = {{2, 1},   {3, 2},   {4, 3},   {5, 4},   {6, 5},   {7, 6},   {9, 7},   {10, 10},
                 {11, 11}, {13, 13}, {14, 14}, {15, 15}, {17, 17}, {18, 18}, {19, 19}, {22, 20}};
    // No number occurs twice in the table, so the first match settles the call. Those not listed
    // fall through to 20 and 21.
    for (const auto &list : lists) {
        if (list.number != number)
            continue;
        cfg->setStringValue(list.store, chars);
        return;
    }
    // 20 starts the user text afresh and 21 adds to it, so a program that uses both must call 20
    // first.
    if (number == 20)
        cfg->setUserText(chars);
    if (number == 21)
        cfg->appendUserText(chars);
}

}  // namespace

// Without an engine there are no output options, and the short form of the texts is chosen.
bool showsMoreInfo(InterpreterW &in)
{
    ValEngine *engine = in.getEngine();
    return engine != nullptr && engine->isOptionSet(OutputFlag::moreInfo);
}

void setValueStringExCore(InterpreterW &in, int64_t type, int64_t a, int64_t b, const StrStore &text)
{
    if (type == 1) {
        // Here b is the id of an attribute value and a must be 1. The lookup comes before the
        // write, so a text can be given only to an entry that already exists; an unknown id is
        // ignored.
        CfgStore *definitions = definitionsOf(in);
        if (a != 1 || definitions == nullptr)
            return;
        if (definitions->getEntry(CfgStore::attributeValues, CfgStore::byId, b) == nullptr)
            return;
        definitions->setTagStringStore(CfgStore::attributeValues, CfgStore::byId, b, 0, text.getString());
        return;
    }
    if (type == 2) {
        ValEngine *engine = in.getEngine();
        // For this type b is a message id, narrowed to 32 bits, and a is not looked at.
        MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
        if (store != nullptr)
            store->appendTextToId(text.getString(), static_cast<int32_t>(b));
        return;
    }
    // Here a is the flag number and b is not used. Both ranges include their ends: 179 and 600 are
    // accepted, 180 and 660 are ignored. As with the configuration's lists, the description is
    // stored only during the load program.
    if (type == 3 && ((a >= 1 && a <= 179) || (a >= 600 && a <= 659))) {
        CfgStore *cfg = in.cfg;
        if (in.isEventMode(InterpreterW::programConfigLoad) && cfg != nullptr)
            cfg->setFlagDescription(a, text.getString());
    }
}

namespace {

void getValueStringCall(InterpreterW &in, StrStore &out, int64_t number)
{
    // A failure half way may leave part of a sentence in out. Clearing it gives the rule program
    // an empty value rather than a fragment.
    try {
        getValueStringCore(in, out, number);
    } catch (const Exception &) {
        out.clear();
    }
}

}  // namespace

void installValueStringCalls(NumberedValueCalls &calls)
{
    // The address stored here also serves as a mark: closedElementTextEdges compares it to learn
    // whether number 32 is still answered by this code.
    calls.getValueString = &getValueStringCall;
    calls.setValueString = &setValueStringCore;
}

// setValueString(N, text [, text ...]): each text is applied as soon as it is read.
int64_t process_setValueString(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setValueString()";
    int64_t number = 0;
    if (!call.open(context) || !call.argInt(number))
        return 0;
    StrStore text;
    // setValueString(12, "a", "b") adds "a" and then "b". If the second text cannot be read, the
    // first stays applied and the call ends without close.
    while (call.view.acceptComma()) {
        if (!call.argText(text))
            return 0;
        call.interpreter.setValueString(number, text);
    }
    call.close(context);
    return 0;
}

// setValueStringEx(type, a, b, text)
int64_t process_setValueStringEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setValueStringEx()";
    int64_t type = 0, a = 0, b = 0;
    StrStore text;
    // The chain stops at the first part that fails, and the value is applied only after the
    // closing parenthesis, so a broken call has no effect.
    if (!call.open(context) || !call.argInt(type) || !call.comma(context) || !call.argInt(a) || !call.comma(context) ||
        !call.argInt(b) || !call.comma(context) || !call.argText(text) || !call.close(context))
        return 0;
    setValueStringExCore(call.interpreter, type, a, b, text);
    return 0;
}

bool closedElementTextEdges(InterpreterW &in, ElementTextEdges &edges)
{
    // Only where getValueString(32) is this file's and would answer without a report.
    if (numberedValueCalls().getValueString != &getValueStringCall)
        return false;
    ValEngine *engine = in.getEngine();
    // A false result means that the caller has to read the whole text through getValueString(32)
    // instead. That is the way taken in other programs, where 32 answers with an explanation, and
    // once the interpreter's status is set.
    if (engine == nullptr || in.getStatus().isSet() || !in.isEventMode(InterpreterW::programEndTag))
        return false;
    try {
        // Asked again within the same run or call at the same end tag: the answer found then,
        // with the same place left behind.
        ClosedElementAnswer &kept = closedElementAnswer(engine->tagRules());
        const TagClass *tag = engine->getCurrentTag();
        // The kept answer counts only for the same interpreter, run and tag, and only while the
        // node's children are as noted then. Each test guards against a change that would make the
        // old edges wrong.
        if (kept.interpreter == &in && kept.runSerial == in.getRunSerial() && kept.tag == tag &&
            sameChildren(kept, kept.node)) {
            // A refusal is remembered too, so the same fruitless attempt is not made twice.
            if (!kept.answered)
                return false;
            edges = kept.edges;
            // Other calls may have moved or cleared the place since, so it is set again along with
            // the edges.
            engine->places().elementText = kept.place;
            return true;
        }
        // Marks the entry as empty before any work. Should something below throw, the half-renewed
        // entry cannot match the next request.
        kept.interpreter = nullptr;
        edges = ElementTextEdges{};
        const wchar_t *name = closedElementName(*engine);
        ZrNodeClass *node = name != nullptr ? closedNode(*structureStore(*engine), name) : nullptr;
        LocStore place;
        // A link's text that ends at a link inside it is read from that text alone.
        const bool answered = node == nullptr || (linkcontent::contentEnd(*node) == nullptr &&
                                                  elementTextEdges(*node, edges, engine->tagRules()));
        // With no node in the outline the answer stands with empty edges and an invalid place,
        // just as 32 then gives an empty text and no place. Only a node without a usable place
        // falls back to the tag name.
        if (answered && node != nullptr) {
            place = edges.place;
            if (!place.isValid())
                place = tagNameLocation(*engine);
        }
        kept.interpreter = &in;
        kept.runSerial = in.getRunSerial();
        kept.tag = tag;
        noteChildren(kept, node);
        kept.answered = answered;
        kept.edges = edges;
        kept.place = place;
        if (!answered)
            return false;
        // Set only once the answer is certain; when false is returned, getValueString(32) sets the
        // place itself.
        engine->places().elementText = place;
        return true;
    } catch (const Exception &) {
        // The whole text's way says what then happens.
        return false;
    }
}
