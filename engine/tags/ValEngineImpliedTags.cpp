// Implied start and end tags: the tags HTML lets an author leave out, added so that the outline
// matches the tree a browser builds. A start tag closes a paragraph, a cell, a list item and the
// like; text or phrasing content before any body opens one; an end tag closes the elements
// whose end tags may be left out inside it. Every implied tag is processed like a written one,
// through a tag record of its own, so that the element and end-tag rules judge it as well.
#include <cstdint>
#include <cwchar>
#include <string_view>
#include <vector>

#include "api/JobClass.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "engine/EngineEvents.h"
#include "engine/EngineMessageRecords.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

static void closeIfNamedIn(ValEngine &engine, std::initializer_list<std::wstring_view> names, const StrStoreEx *cause,
                           int flags);
static void closeParagraphOrImplyBody(ValEngine &engine, const StrStoreEx *cause);
static void implyBodyForContent(ValEngine &engine, const StrStoreEx *cause);

namespace {

// Implied tags process implied tags (a body implies a head, which implies an html); the
// tables never need more than a few levels.
constexpr int kMaxImpliedDepth = 8;

using NameList = std::initializer_list<const wchar_t *>;

// The name is the listed one (lower-case ASCII) as equalsNoCase answers. Every start and end
// tag asks a few of them: a length that cannot match (the compare stops at a NUL) or an ASCII
// first character that folds apart answers without the call.
bool isName(const StrStoreBase &name, std::wstring_view listed)
{
    // An empty name has already failed on length, so listed[0] and text[0] exist here as long as
    // no listed word is empty. A first character beyond ASCII may still fold to an ASCII letter
    // and is left to the full compare.
    const wchar_t *text = name.getString();
    const size_t length = name.length();
    if (length < listed.size() || (length > listed.size() && text[listed.size()] != 0))
        return false;
    const wchar_t first = text[0];
    if (static_cast<uint32_t>(first) < 0x80 && asciiToLower(first) != listed[0])
        return false;
    return name.equalsNoCase(listed.data());
}

using Names = std::initializer_list<std::wstring_view>;
using namespace std::string_view_literals;

bool isIn(const StrStoreBase &name, Names list)
{
    for (const std::wstring_view entry : list)
        if (isName(name, entry))
            return true;
    return false;
}

// The root node has no parent and so gets no name here, like a missing node or a node that is not
// an element. Name tests therefore fail at the root, which is why the rules below compare the
// current node with the root separately.
const StrStore *elementName(const ZrNodeClass *node)
{
    return node != nullptr && node->getParent() != nullptr && node->isElement() ? node->getTagName() : nullptr;
}

bool named(const ZrNodeClass *node, std::wstring_view name)
{
    const StrStore *tagName = elementName(node);
    return tagName != nullptr && isName(*tagName, name);
}

bool namedIn(const ZrNodeClass *node, Names list)
{
    const StrStore *tagName = elementName(node);
    return tagName != nullptr && isIn(*tagName, list);
}

// An implied tag stands at the document's end when the end implies it, else at the tag that
// caused it, else where the scanner is.
LocStore impliedTagPlace(const ValEngine &engine, bool atDocumentEnd, const StrStoreEx *cause)
{
    // The cause may be null or empty, for instance when text and not a tag implies something; the
    // scanner's position then serves.
    LocStore place;
    if (atDocumentEnd)
        engine.run().context.job->document.getEndLocation(place);
    else if (cause != nullptr && cause->isNotEmpty())
        cause->getLocation(place, static_cast<int64_t>(0), 4);
    else
        place = engine.places().current;
    return place;
}

// A start tag of these closes a paragraph that is the current element, or else may open the body.
// Names in these lists must be lower-case ASCII, because the table compares them with a folded
// name and does not fold them.
const NameList kBlockRule = {L"address", L"article", L"aside",   L"blockquote", L"center", L"details", L"dialog",
                             L"dir",     L"div",     L"dl",      L"fieldset",   L"figure", L"footer",  L"form",
                             L"h1",      L"h2",      L"h3",      L"h4",         L"h5",     L"h6",      L"header",
                             L"hgroup",  L"hr",      L"isindex", L"main",       L"menu",   L"nav",     L"ol",
                             L"p",       L"pre",     L"section", L"table",      L"ul"};
// These may stand inside a paragraph, so they close nothing and can only open a missing body.
const NameList kContentRule = {
    L"a",       L"abbr",     L"audio",    L"b",     L"bdi",      L"bdo",  L"br",      L"button", L"canvas", L"cite",
    L"code",    L"data",     L"datalist", L"del",   L"dfn",      L"em",   L"embed",   L"i",      L"iframe", L"img",
    L"input",   L"ins",      L"kbd",      L"label", L"map",      L"mark", L"marquee", L"meter",  L"object", L"output",
    L"picture", L"progress", L"q",        L"ruby",  L"s",        L"samp", L"select",  L"slot",   L"small",  L"span",
    L"strong",  L"sub",      L"summary",  L"sup",   L"textarea", L"time", L"u",       L"var",    L"video",  L"wbr"};
// These open a head only at the root or directly in html; elsewhere, such as a script in the body,
// they imply nothing.
const NameList kHeadRule = {L"base", L"link", L"meta", L"script", L"style", L"template", L"title"};
// The end rules below list the same five names once more, so a change here has to be made there
// too.
const NameList kMathText = {L"mi", L"mo", L"mn", L"ms", L"mtext"};

// What a start or an end tag implies, by its name: the rules below in the order they are
// tried, so that a name listed twice keeps the first.
enum class StartRule : uint8_t {
    none,
    block,
    content,
    head,
    noscript,
    noframes,
    body,
    headElement,
    frameset,
    col,
    ddDt,
    li,
    option,
    optgroup,
    rbRtc,
    rp,
    rt,
    cell,
    section,
    tr,
    math,
    svg,
    mathText
};
enum class EndRule : uint8_t { none, body, divCell, dl, html, list, ruby, select, tr, table, section, math, mathText };

template <typename Rule>
struct RuleGroup {
    std::vector<const wchar_t *> names;
    Rule rule;
};

// The lists copied here must stay above it, since the objects of one file are initialized in the
// order they are written.
const std::vector<RuleGroup<StartRule>> kStartRules = {{kBlockRule, StartRule::block},
                                                       {kContentRule, StartRule::content},
                                                       {kHeadRule, StartRule::head},
                                                       {{L"noscript"}, StartRule::noscript},
                                                       {{L"noframes"}, StartRule::noframes},
                                                       {{L"body"}, StartRule::body},
                                                       {{L"head"}, StartRule::headElement},
                                                       {{L"frameset"}, StartRule::frameset},
                                                       {{L"col"}, StartRule::col},
                                                       {{L"dd", L"dt"}, StartRule::ddDt},
                                                       {{L"li"}, StartRule::li},
                                                       {{L"option"}, StartRule::option},
                                                       {{L"optgroup"}, StartRule::optgroup},
                                                       {{L"rb", L"rtc"}, StartRule::rbRtc},
                                                       {{L"rp"}, StartRule::rp},
                                                       {{L"rt"}, StartRule::rt},
                                                       {{L"td", L"th"}, StartRule::cell},
                                                       {{L"tbody", L"thead", L"tfoot"}, StartRule::section},
                                                       {{L"tr"}, StartRule::tr},
                                                       {{L"math"}, StartRule::math},
                                                       {{L"svg"}, StartRule::svg},
                                                       {kMathText, StartRule::mathText}};

// Names missing here, such as p or li, get the rule none: their end tags imply nothing beforehand.
const std::vector<RuleGroup<EndRule>> kEndRules = {{{L"body"}, EndRule::body},
                                                   {{L"div", L"td", L"th"}, EndRule::divCell},
                                                   {{L"dl"}, EndRule::dl},
                                                   {{L"html"}, EndRule::html},
                                                   {{L"menu", L"ol", L"ul"}, EndRule::list},
                                                   {{L"ruby"}, EndRule::ruby},
                                                   {{L"select"}, EndRule::select},
                                                   {{L"tr"}, EndRule::tr},
                                                   {{L"table"}, EndRule::table},
                                                   {{L"thead", L"tbody", L"tfoot"}, EndRule::section},
                                                   {{L"math"}, EndRule::math},
                                                   {{L"mi", L"mo", L"mn", L"ms", L"mtext"}, EndRule::mathText}};

// The rule of a name: a folded ASCII name is looked up in a table made from the groups; any
// other name (one that folds beyond ASCII or holds a null) is compared with each listed name
// in turn, as the case-blind compare does.
template <typename Rule>
class RuleTable {
public:
    // The size starts at 16 and doubles until it is at least four times the number of names. The
    // 118 start-tag names need 472 and get 512 slots; the 22 end-tag names need 88 and get 128.
    // The slots left unused are what ends a search for an unlisted name.
    explicit RuleTable(const std::vector<RuleGroup<Rule>> &groups) : groups(groups)
    {
        size_t count = 0;
        for (const RuleGroup<Rule> &group : groups)
            count += group.names.size();
        size_t size = 16;
        while (size < count * 4)
            size *= 2;
        slots.resize(size);
        for (const RuleGroup<Rule> &group : groups)
            for (const wchar_t *name : group.names) {
                const std::wstring_view listed(name);
                // Listed names are hashed as they stand, while of() hashes the folded tag name; a
                // capital letter in a list would make its entry unreachable for plain names.
                size_t at = hashOf(listed.data(), listed.size()) & (size - 1);
                // A taken slot with another name moves the search on by one, and the mask wraps it
                // from the last slot to the first.
                while (slots[at].used && slots[at].name != listed)
                    at = (at + 1) & (size - 1);
                if (!slots[at].used)
                    slots[at] = Slot{listed, group.rule, true};  // the first listing stays
            }
    }

    // A plain ASCII name of up to 16 characters is settled by the table, and a longer plain one
    // cannot be listed. What is left goes through the slow compare. An empty name matches no
    // listed length and gives none.
    Rule of(const StrStoreBase &name) const
    {
        const wchar_t *s = name.getString();
        const size_t n = name.length();
        bool plain = true;
        if (n <= kLongest) {
            // Folded and hashed in the one pass that tells whether the name is plain ASCII.
            wchar_t folded[kLongest];
            uint32_t h = kHashStart;
            for (size_t i = 0; i < n; i++) {
                const wchar_t c = s[i];
                // The test for more than 0 sends an embedded NUL to the slow compare, and also a
                // negative value where wchar_t is signed.
                plain = plain && c > 0 && c < 0x80;
                folded[i] = asciiToLower(c);
                // This must stay the same step as in hashOf, with the same start and finish;
                // otherwise names would be looked for in slots where the constructor did not put
                // them.
                h = (h ^ static_cast<uint32_t>(folded[i])) * kHashFactor;
            }
            if (plain) {
                const size_t mask = slots.size() - 1;
                // Walks the same chain of slots the constructor filled, so reaching an unused slot
                // proves that the name is not listed. Entries must therefore never be removed from
                // the table.
                for (size_t at = finish(h) & mask; slots[at].used; at = (at + 1) & mask) {
                    const std::wstring_view listed = slots[at].name;
                    if (listed.size() != n)
                        continue;
                    size_t i = 0;
                    while (i < n && listed[i] == folded[i])
                        i++;
                    if (i == n)
                        return slots[at].rule;
                }
                return Rule::none;
            }
        } else {
            for (size_t i = 0; plain && i < n; i++)
                plain = s[i] > 0 && s[i] < 0x80;
            if (plain)
                return Rule::none;
        }
        // Goes through the groups in their written order, so a name listed twice gets the same
        // rule as from the table: the first.
        for (const RuleGroup<Rule> &group : groups)
            for (const wchar_t *listed : group.names)
                if (name.equalsNoCase(listed))
                    return group.rule;
        return Rule::none;
    }

private:
    // Asked at every tag: a short hash of the few characters and a table a quarter full, in
    // place of the library's byte hash and buckets.
    struct Slot {
        // Views a string literal named in the groups, so the slot owns no text.
        std::wstring_view name;
        Rule rule = Rule::none;
        bool used = false;
    };
    static constexpr uint32_t kHashStart = 2166136261u;
    static constexpr uint32_t kHashFactor = 16777619u;
    // The mask keeps just the low bits of the hash; mixing the high bits into them lets the whole
    // name influence the slot.
    static size_t finish(uint32_t h) { return h ^ (h >> 15); }
    static size_t hashOf(const wchar_t *text, size_t n)
    {
        uint32_t h = kHashStart;
        for (size_t i = 0; i < n; i++)
            h = (h ^ static_cast<uint32_t>(text[i])) * kHashFactor;
        return finish(h);
    }

    // It is also the size of the local buffer in of(). If a longer name is ever listed, this must
    // grow with it, since a longer plain name is answered with none without a search.
    static constexpr size_t kLongest = 16;  // longer than every listed name
    // Held by reference, so the groups must outlive the table; both tables are built from the
    // constant lists above.
    const std::vector<RuleGroup<Rule>> &groups;
    std::vector<Slot> slots;  // a power of two in size
};

}  // namespace

// Lends the engine a fresh tag record for one implied tag and gives the caller's back on every
// way out.
class ValEngine::ImpliedTagRecord {
public:
    // A spare record is used again if there is one, so a run needs about as many records as its
    // deepest nesting of implied tags. A spare still holds its previous tag, hence both resets.
    explicit ImpliedTagRecord(ValEngine &engine) : engine(engine)
    {
        std::vector<std::unique_ptr<TagClass>> &spare = engine.tagRules().spareTags;
        std::unique_ptr<TagClass> record;
        if (spare.empty()) {
            record = takeTagRecord();
        } else {
            record = std::move(spare.back());
            spare.pop_back();
        }
        record->tagDis.setEngine(&engine);
        record->reset();
        record->resetToken();
        // The caller's record is moved aside only after the new one is ready. If taking or
        // resetting a record throws, the destructor does not run, and the engine must still hold
        // its own tag.
        saved = std::move(engine.tagCursor().tag);
        engine.tagCursor().tag = std::move(record);
        engine.tagRules().impliedDepth++;
    }
    ~ImpliedTagRecord()
    {
        // Undoes the constructor in full, also when an exception or a continue leaves the scope:
        // depth first, then the caller's record, then the lent one goes to the spares.
        engine.tagRules().impliedDepth--;
        std::unique_ptr<TagClass> lent = std::move(engine.tagCursor().tag);
        engine.tagCursor().tag = std::move(saved);
        if (lent != nullptr)
            engine.tagRules().spareTags.push_back(std::move(lent));
    }
    ImpliedTagRecord(const ImpliedTagRecord &) = delete;
    ImpliedTagRecord &operator=(const ImpliedTagRecord &) = delete;

    TagClass &record() { return *engine.tagCursor().tag; }

    // The record as the implied end tag of the name, at the place.
    TagClass &endTag(const StrStore &name, const LocStore &place)
    {
        // The text is the tag without its angle brackets: the name "p" gives "/p".
        StrStore text(L"/");
        text.append(name);
        TagClass &tag = record();
        setLocatedText(tag.text, text.getString(), place);
        tag.kind = TagClass::kindMarkup;
        tag.marks |= TagClass::markImplied;
        // Points into the record's own text, so it has to be set after that text.
        tag.textPos = tag.text.getString();
        return tag;
    }

private:
    ValEngine &engine;
    // Keeps the caller's record alive while the implied tag runs. Moving the pointer does not move
    // the record, so references into it, such as the cause's name, stay valid.
    std::unique_ptr<TagClass> saved;
};

// Closes the outline's current element by running an end tag for it through validateEndTag. The
// flags tell the cause: 1 a start tag, 2 an end tag, 4 the document's end. Nothing happens when
// the current node is no element or when implied tags are already nested 8 deep.
void impliedEndTag(ValEngine &engine, const StrStoreEx *cause, int flags)
{
    StructureStore *outline = structure(engine);
    ZrNodeClass *node = outline != nullptr ? outline->getCurrentNode() : nullptr;
    const StrStore *name = elementName(node);
    if (name == nullptr || engine.tagRules().impliedDepth >= kMaxImpliedDepth)
        return;
    // The count doubles as a first-time mark: the two event functions are looked up once and their
    // indexes kept. The function for the document's end is looked up when it is needed.
    if (engine.tagRules().impliedEndTagCount++ == 0) {
        engine.tagRules().endImpliedFromStartEvent = findUserFunction(engine, L"onEndTagImpliedFromStartTag");
        engine.tagRules().endImpliedFromEndEvent = findUserFunction(engine, L"onEndTagImpliedFromEndTag");
    }
    // When the causing tag is itself implied, neither the start-tag nor the end-tag event is
    // raised.
    const bool causedByImplied = engine.tagCursor().tag->isImplied();
    if ((flags & 1) != 0 && !causedByImplied && engine.tagRules().endImpliedFromStartEvent >= 0) {
        ValEngine::EventStageSaver stage(engine, 2);
        raiseEvent(engine, L"onEndTagImpliedFromStartTag", engine.tagRules().endImpliedFromStartEvent, 13);
    } else if ((flags & 2) != 0 && !causedByImplied && engine.tagRules().endImpliedFromEndEvent >= 0) {
        raiseEvent(engine, L"onEndTagImpliedFromEndTag", engine.tagRules().endImpliedFromEndEvent, 13);
    } else if ((flags & 4) != 0) {
        const int64_t index = findUserFunction(engine, L"onEndTagImpliedFromDocEnd");
        if (index >= 0)
            raiseEvent(engine, L"onEndTagImpliedFromDocEnd", index, 13);
    }
    // The event may have changed the outline.
    node = outline->getCurrentNode();
    // Both the node and its name are read again, because pointers taken before the event may
    // belong to an element that is gone.
    name = elementName(node);
    if (name == nullptr)
        return;
    const LocStore place = impliedTagPlace(engine, (flags & 4) != 0, cause);
    ValEngine::ImpliedTagRecord implied(engine);
    // The name belongs to the outline node; it is copied into the record's text before the
    // validation below closes that node.
    implied.endTag(*name, place);
    validateEndTag(engine, 1);
}

// Closes the current elements from the innermost outwards until closing is the current node;
// closing itself stays open. True means that the walk arrived there, or that there is no outline.
// False means it met a node that is no element, or that an end-tag program changed the outline,
// and the caller must look for the matching element afresh.
bool endElementsInside(ValEngine &engine, const ZrNodeClass *closing, const StrStoreEx &cause)
{
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return true;
    LocStore place;
    if (cause.isNotEmpty())
        cause.getLocation(place, static_cast<int64_t>(0), 4);
    else
        place = engine.places().current;
    const bool eventFunctions = engine.run().cfg != nullptr && engine.run().cfg->hasOnEndTagFunctions();
    // The current node is read again in each round, since closing one element makes its parent
    // current.
    for (ZrNodeClass *node = outline->getCurrentNode(); node != closing; node = outline->getCurrentNode()) {
        const StrStore *name = elementName(node);
        if (name == nullptr)
            return false;
        // Taken before the element is closed, because the steps below and the check at the end of
        // the round need it.
        ZrNodeClass *parent = node->getParent();
        // The outline, the list of open elements and the prefix declarations must all drop the
        // same element in the same round, or they would disagree about what is open.
        outline->closeCurrentInside();
        engine.htmlRun().openElements.closedUpTo(node, parent);
        forgetPrefixDeclarations(engine, node, parent);
        constexpr uint32_t kUnknownCustomElement = 0x4000;
        const bool endProgram = node->getValue(1) >= 0 || (node->getSecondFlags() & kUnknownCustomElement) != 0;
        // With no program on the element and no end-tag function configured there is nothing to
        // run, so the tag record and the parsing are saved.
        if (!endProgram && !eventFunctions)
            continue;
        {
            ValEngine::ImpliedTagRecord implied(engine);
            TagClass &tag = implied.endTag(*name, place);
            // Parses the engine's current tag, which is the implied record at this point. If no
            // name comes out, the continue below also gives the caller's record back.
            TagDis *dis = parseTag(engine, 1, 0x1);
            if (dis == nullptr || dis->count == 0)
                continue;
            StrStoreEx &written = dis->getAtt(0)->nameForEdit();
            // The name can come back with its slash, as in "/li"; the program should see the
            // element's name "li".
            if (written.firstChar() == L'/')
                written.chopFront(1);
            // Named at the cause itself, not one column to the right of it, after the '/'.
            if (written.isNotEmpty() && place.isValid())
                written.setLocation(place, 0);
            // The walk already knows which element is being closed, so it is entered directly and
            // not searched for; the element has left the open ones by now.
            tag.matchingNode = node;
            engine.tagRules().lastClosedNode = node;
            runEndTagProgram(engine);
        }
        // A program that closed or opened elements leaves the walk to the end tag's own search.
        if (outline->getCurrentNode() != parent)
            return false;
    }
    return true;
}

// Runs a start tag of the given name through the normal token processing. The flags tell the
// cause: 0 a start tag, 2 an end tag, 8 the document's end. At the root a body first calls this
// for a head, and that head calls it for an html, so the three are processed as html, head, body.
// After a written html end tag nothing is implied.
void impliedStartTag(ValEngine &engine, const wchar_t *name, const StrStoreEx *cause, int flags)
{
    if ((engine.run().flags & ValEngine::runHtmlEndTagSeen) != 0 || name == nullptr ||
        engine.tagRules().impliedDepth >= kMaxImpliedDepth)
        return;
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    ValEngine::EventStageSaver stage(engine, 9);
    ZrNodeClass *root = outline->getRoot();
    auto enclosingHtml = [&]() -> ZrNodeClass * { return engine.htmlRun().openElements.innermost(L"html").node; };
    if (equalsAsciiNoCase(name, L"body")) {
        // Set before the checks below, so that content that follows does not try to imply a body
        // again, even if this call returns early.
        engine.tagRules().bodyOpen = engine.tagRules().bodySeen = true;
        if (outline->getCurrentNode() == nullptr)
            return;
        const ZrNodeClass *htmlNode = enclosingHtml();
        // The enclosing html already has a body, open or closed, and gets no second one.
        if (htmlNode != nullptr && htmlNode->findChildElement(L"body", false) != nullptr)
            return;
        if (outline->getCurrentNode() == root)
            impliedStartTag(engine, L"head", cause, flags);
    } else if (equalsAsciiNoCase(name, L"head")) {
        if (outline->getCurrentNode() == nullptr)
            return;
        const ZrNodeClass *htmlNode = enclosingHtml();
        if (htmlNode != nullptr && htmlNode->findChildElement(L"head", false) != nullptr)
            return;
        if (outline->getCurrentNode() == root)
            impliedStartTag(engine, L"html", cause, flags);
    }
    if (flags == 2 || flags == 0) {
        const bool fromEnd = flags == 2;
        // A reference, so the result of the lookup stays in the tag rules. -2 means not looked up
        // yet, 0 or above means a function was found.
        int64_t &index =
            fromEnd ? engine.tagRules().startImpliedFromEndEvent : engine.tagRules().startImpliedFromStartEvent;
        const wchar_t *event = fromEnd ? L"onStartTagImpliedFromEndTag" : L"onStartTagImpliedFromStartTag";
        if (index == -2)
            index = findUserFunction(engine, event);
        if (index >= 0) {
            const wchar_t *variable = fromEnd ? L"ostifet_tagname" : L"ostifst_tagname";
            // The variable is filled before the event is raised, so that the function can read
            // which tag is being implied.
            ruleVariables(engine).findOrAdd(StrStore(variable))->value.setWcs(name);
            raiseEvent(engine, event, index, 13);
        }
    }
    // Asked again, because the nested implied tags and the event function may have changed the
    // outline.
    if (outline->getCurrentNode() == nullptr)
        return;
    const LocStore place = impliedTagPlace(engine, flags == 8, cause);
    {
        // The block ends the record's life before the outline is examined, so the caller's tag is
        // current again by then.
        ValEngine::ImpliedTagRecord implied(engine);
        TagClass &tag = implied.record();
        setLocatedText(tag.text, name, place);
        tag.kind = TagClass::kindMarkup;
        tag.marks |= TagClass::markImplied;
        bool stop = false;
        engine.processToken(stop);
    }
    ZrNodeClass *current = outline->getCurrentNode();
    // The element is marked only if the tag really opened it; when the processing placed nothing,
    // the current node has another name and stays unmarked.
    if (named(current, name))
        current->markImplied();
}

// Looks at the current element alone and closes at most that one. A paragraph with an open span
// inside it is not closed, since span is current. To close several levels, callers repeat it from
// the inside outwards.
static void closeIfNamedIn(ValEngine &engine, std::initializer_list<std::wstring_view> names, const StrStoreEx *cause,
                           int flags)
{
    StructureStore *outline = structure(engine);
    if (outline != nullptr && namedIn(outline->getCurrentNode(), names))
        impliedEndTag(engine, cause, flags);
}

// Block elements close an open paragraph, and in that case the body is not considered. A body is
// implied only at the root or directly in html; an open head does not lead to one here, unlike in
// implyBodyForContent.
static void closeParagraphOrImplyBody(ValEngine &engine, const StrStoreEx *cause)
{
    StructureStore *outline = structure(engine);
    if (outline == nullptr)
        return;
    ZrNodeClass *current = outline->getCurrentNode();
    if (named(current, L"p"sv)) {
        impliedEndTag(engine, cause, 1);
        return;
    }
    if (!engine.tagRules().bodyOpen && hasDocType(engine) && isHtml4OrHigherAssumed(engine) &&
        (current == outline->getRoot() || named(current, L"html"sv)))
        impliedStartTag(engine, L"body", cause, 0);
}

// Phrasing content ends a head that is still open, so here an open head also leads to a body.
// Without a document type, or once the body counts as open, nothing is implied.
static void implyBodyForContent(ValEngine &engine, const StrStoreEx *cause)
{
    StructureStore *outline = structure(engine);
    if (outline == nullptr || engine.tagRules().bodyOpen)
        return;
    ZrNodeClass *current = outline->getCurrentNode();
    if (hasDocType(engine) && isHtml4OrHigherAssumed(engine) &&
        (current == outline->getRoot() || named(current, L"html"sv) || named(current, L"head"sv)))
        impliedStartTag(engine, L"body", cause, 0);
}

// Must run while the outline's current node is still the one before the new tag: the li rule
// closes an li that is current, which would otherwise be the new one. The closings use flag 1 and
// the openings flag 0, which select the events for tags implied by a start tag.
void impliedTagsForStartTag(ValEngine &engine)
{
    StructureStore *outline = structure(engine);
    TagClass &tag = *engine.tagCursor().tag;
    if (outline == nullptr || tag.tagDis.count == 0)
        return;
    // The implied tags below use tag records of their own: the name stays as it is.
    const StrStoreEx &cause = tag.tagDis.getAtt(0)->name();
    const StrStoreEx *by = &cause;
    if (engine.run().cfg != nullptr && engine.run().cfg->hasOnStartTagPreFunctions() && cause.isNotEmpty())
        if (const StrStore *function =
                engine.run().cfg->findTagEventFunction(CfgStore::onStartTagPre, cause.getString()))
            runEventFunction(engine, *function, -1, 13);
    const StrStore &n = cause;
    // Asked anew at each use and not stored, because every implied tag, and the function run
    // above, can change the current node.
    auto current = [&]() { return outline->getCurrentNode(); };
    ZrNodeClass *root = outline->getRoot();
    auto atRoot = [&]() { return current() == root; };
    // An open head, or an element inside the body, fails this test, so a link or script there
    // stays where it is.
    auto headRule = [&]() {
        if (atRoot() || named(current(), L"html"sv))
            impliedStartTag(engine, L"head", by, 0);
    };

    // Settled before the rule is chosen, so that the rule sees the table. With table and colgroup
    // open, a tr closes the colgroup here, then finds table current and gets its tbody.
    if (named(current(), L"colgroup"sv) && !isIn(n, {L"col"sv, L"template"sv})) {
        impliedEndTag(engine, by, 1);
        if (current() == nullptr)
            return;
    }
    // Built at the first call and kept; the table depends only on the constant groups.
    static const RuleTable<StartRule> rules(kStartRules);
    switch (rules.of(n)) {
    case StartRule::block: closeParagraphOrImplyBody(engine, by); break;
    case StartRule::content: implyBodyForContent(engine, by); break;
    case StartRule::head: headRule(); break;
    case StartRule::noscript:
        // With HTML5 or no document type noscript is treated as head content; otherwise it closes
        // a paragraph.
        if (isHtml5OrNoDocType(engine))
            headRule();
        else
            closeIfNamedIn(engine, {L"p"sv}, by, 1);
        break;
    case StartRule::noframes: closeIfNamedIn(engine, {L"p"sv}, by, 1); break;
    case StartRule::body:
        // At the root the html and head are opened first, and the test below then finds the head
        // current and closes it, so that the body comes to stand in html beside the head.
        if (atRoot() && hasDocType(engine) && isHtml5DocType(engine)) {
            impliedStartTag(engine, L"html", by, 0);
            impliedStartTag(engine, L"head", by, 0);
        }
        if (named(current(), L"head"sv)) {
            // The head must be closed before the body is placed, or the body would be put inside
            // it.
            impliedEndTag(engine, by, 1);
        } else if (named(current(), L"html"sv) && current()->findChildElement(L"head", false) == nullptr) {
            impliedStartTag(engine, L"head", by, 0);
            // The implied head is closed only if it was really opened; otherwise the end tag would
            // close the html.
            if (named(current(), L"head"sv))
                impliedEndTag(engine, by, 1);
        }
        engine.tagRules().bodyOpen = engine.tagRules().bodySeen = true;
        break;
    case StartRule::headElement:
        // A head already open (even an implied one) keeps what follows: the parser ignores a
        // second <head>, so the placement check reports it instead of a second head section.
        if (atRoot())
            impliedStartTag(engine, L"html", by, 0);
        break;
    case StartRule::frameset: closeIfNamedIn(engine, {L"head"sv}, by, 1); break;
    case StartRule::col:
        // A col directly in a table gets a colgroup around it; inside an open colgroup none is
        // added.
        if (named(current(), L"table"sv))
            impliedStartTag(engine, L"colgroup", by, 0);
        break;
    case StartRule::ddDt:
        // The paragraph goes first because it lies inside the dd or dt; in the other order it
        // would hide that element from the test.
        closeIfNamedIn(engine, {L"p"sv}, by, 1);
        closeIfNamedIn(engine, {L"dd"sv, L"dt"sv}, by, 1);
        break;
    case StartRule::li:
        // Without an open body no list item can be waiting to be closed, so only the missing body
        // matters.
        if (!engine.tagRules().bodyOpen) {
            implyBodyForContent(engine, by);
        } else {
            closeIfNamedIn(engine, {L"p"sv}, by, 1);
            closeIfNamedIn(engine, {L"li"sv}, by, 1);
        }
        break;
    case StartRule::option: closeIfNamedIn(engine, {L"option"sv}, by, 1); break;
    case StartRule::optgroup:
        // An option lies inside its optgroup and has to be closed before the group can be the
        // current element.
        closeIfNamedIn(engine, {L"option"sv}, by, 1);
        closeIfNamedIn(engine, {L"optgroup"sv}, by, 1);
        break;
    case StartRule::rbRtc: closeIfNamedIn(engine, {L"rb"sv, L"rtc"sv}, by, 1); break;
    case StartRule::rp: closeIfNamedIn(engine, {L"rb"sv, L"rt"sv, L"rp"sv}, by, 1); break;
    case StartRule::rt: closeIfNamedIn(engine, {L"rb"sv, L"rt"sv, L"rp"sv, L"rtc"sv}, by, 1); break;
    case StartRule::cell:
        closeIfNamedIn(engine, {L"p"sv}, by, 1);
        closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 1);
        break;
    case StartRule::section:
        // With table, tbody, tr, td and p open, a tfoot closes p, td, tr and tbody in that order
        // and then stands directly in the table. A level that is not open is simply passed over.
        closeIfNamedIn(engine, {L"p"sv}, by, 1);
        closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 1);
        closeIfNamedIn(engine, {L"tr"sv}, by, 1);
        closeIfNamedIn(engine, {L"thead"sv, L"tbody"sv, L"tfoot"sv}, by, 1);
        break;
    case StartRule::tr:
        closeIfNamedIn(engine, {L"p"sv}, by, 1);
        closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 1);
        closeIfNamedIn(engine, {L"tr"sv}, by, 1);
        // Tested after the closings, when an earlier row no longer hides the table. In an open
        // tbody the row goes straight in.
        if (named(current(), L"table"sv))
            impliedStartTag(engine, L"tbody", by, 0);
        break;
    case StartRule::math:
        // The body comes first here, so mathAtRoot is set only if the math tag still stands at the
        // root afterwards.
        implyBodyForContent(engine, by);
        if (atRoot() && isRootJob(engine))
            engine.tagRules().mathAtRoot = true;
        engine.tagRules().insideMath = true;
        break;
    case StartRule::svg:
        // Tested before a body may be implied, so the flag is set even when the svg then lands in
        // that body.
        if (atRoot() && isRootJob(engine))
            engine.tagRules().svgAtRoot = true;
        implyBodyForContent(engine, by);
        break;
    case StartRule::mathText:
        // The MathML text context selects no other definitions; only the flag is kept.
        if (engine.tagRules().insideMath)
            engine.tagRules().insideMathText = true;
        break;
    case StartRule::none: break;
    }
}

// Closes what may be left open inside the element before its end tag looks for its match. The
// closings use flag 2, which selects the event for tags implied by an end tag. The name comes
// without the slash, as the rules list plain element names.
void impliedTagsForEndTag(ValEngine &engine, const StrStoreEx &name)
{
    if (engine.run().cfg != nullptr && engine.run().cfg->hasOnEndTagPreFunctions() && name.isNotEmpty())
        if (const StrStore *function = engine.run().cfg->findTagEventFunction(CfgStore::onEndTagPre, name.getString()))
            runEventFunction(engine, *function, -1, 13);
    const StrStoreEx *by = &name;
    static const RuleTable<EndRule> rules(kEndRules);
    switch (rules.of(name)) {
    // The body may now be implied again by later content; bodySeen is left as it is.
    case EndRule::body: engine.tagRules().bodyOpen = false; break;
    case EndRule::divCell: closeIfNamedIn(engine, {L"p"sv}, by, 2); break;
    case EndRule::dl: closeIfNamedIn(engine, {L"dd"sv, L"dt"sv}, by, 2); break;
    case EndRule::html: closeIfNamedIn(engine, {L"body"sv}, by, 2); break;
    case EndRule::list: closeIfNamedIn(engine, {L"li"sv}, by, 2); break;
    case EndRule::ruby: closeIfNamedIn(engine, {L"rp"sv, L"rt"sv}, by, 2); break;
    case EndRule::select: closeIfNamedIn(engine, {L"optgroup"sv, L"option"sv}, by, 2); break;
    case EndRule::tr: closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 2); break;
    case EndRule::table:
        // With tbody, tr and td open, the cell, the row and the section are closed in turn, which
        // leaves the table current for its own end tag.
        closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 2);
        closeIfNamedIn(engine, {L"tr"sv}, by, 2);
        closeIfNamedIn(engine, {L"thead"sv, L"tbody"sv, L"tfoot"sv}, by, 2);
        break;
    case EndRule::section:
        // Cell before row, as the row becomes current only once the cell is closed; the section
        // itself is left to its written end tag.
        closeIfNamedIn(engine, {L"td"sv, L"th"sv}, by, 2);
        closeIfNamedIn(engine, {L"tr"sv}, by, 2);
        break;
    case EndRule::math: engine.tagRules().insideMath = false; break;
    case EndRule::mathText: engine.tagRules().insideMathText = false; break;
    case EndRule::none: break;
    }
}
