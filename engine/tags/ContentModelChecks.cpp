// What an element just closed may hold: the modes of checkTagContents (phrasing content, empty
// elements, labels, interactive content, tables, pictures, transparent content, text only,
// allowed children) and checkTag. The element under test is the last child of the current
// node, because end-tag programs run once the engine has closed it.
#include <cwchar>
#include <utility>
#include <vector>

#include "api/JobClass.h"
#include "api/StructureStore.h"
#include "config/ElementPredicates.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "engine/CheckReport.h"
#include "engine/ContentModels.h"
#include "engine/ElementPredicates.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "vocab/ElementNames.h"

namespace content {
namespace {

// The closing nullptr ends each list: isNamedInList is given no length, so a name added after it
// would not be found.
const wchar_t *const kHeadingList[] = {L"h1", L"h2", L"h3", L"h4", L"h5", L"h6", L"hgroup", nullptr};
const wchar_t *const kSectioningList[] = {L"article", L"aside", L"nav", L"section", nullptr};
constexpr const wchar_t *kIgnoreName = L"zeqignore";
constexpr int32_t kAdded = 0x1;  // the store kept it (the funnel answers bit 0x1 when it did not)

// A missing node or a node without a name gives an empty text, so callers can pass the result
// straight into message arguments without testing it.
const wchar_t *nameOf(const ZrNodeClass *node)
{
    const StrStore *name = node != nullptr ? node->getTagName() : nullptr;
    return name != nullptr ? name->getString() : L"";
}

bool isIgnoredName(const ZrNodeClass *node)
{
    const StrStore *name = node->getTagName();
    return name != nullptr && name->equals(kIgnoreName);
}

// Comments and CDATA sections are markup, not content.
bool isMarkupNode(const ZrNodeClass *node)
{
    return node->isComment() || node->isCdata() || node->isTextLike();
}

bool isBlankText(const ZrNodeClass *node)
{
    return node->isText() && !isMarkupNode(node) && !node->isNonBlankText();
}

// Together with isBlankText this splits text into blank and content; nodes that isMarkupNode
// accepts are in neither group. A check that steps over white space and must let comments pass as
// well therefore has to test isMarkupNode too.
bool isContentText(const ZrNodeClass *node)
{
    return node->isText() && !isMarkupNode(node) && node->isNonBlankText();
}

LocStore tagPlace(const ZrNodeClass *node)
{
    LocStore place;
    node->getTagNameLocation(place);
    return place;
}

// Prefers the trimmed location of the raw text, which needs location data; without it the location
// of the whole node stands in.
LocStore textPlace(const ZrNodeClass *node)
{
    LocStore place;
    if (const StrStoreEx *raw = node->getRawText(); raw != nullptr && raw->hasLocData())
        raw->getTrimmedLocation(place);
    else
        node->getLocation(place);
    return place;
}

// 0 stands for an unknown line; noInteractive and noMedia then leave out the part that tells where
// the element started.
int64_t startLine(const ZrNodeClass *node)
{
    const LocStore place = tagPlace(node);
    return place.getLine() > 0 ? place.getLine() : 0;
}

// Appends the row's part; as a word, after one space unless the text is empty or ends in one.
void part(StrStore &text, CheckMessage message, const wchar_t *key, const MessageTable::Args &args = {},
          bool asWord = false)
{
    appendCheckPart(text, message, key, args, asWord);
}

// Fills the three texts only. A caller whose text may hold a NUL sets the matching length field
// afterwards, and int1 is set the same way where a part quotes a number.
MessageTable::Args partArgs(const wchar_t *text1, const wchar_t *text2 = nullptr, const wchar_t *text3 = nullptr)
{
    MessageTable::Args args;
    args.text1 = text1;
    args.text2 = text2;
    args.text3 = text3;
    return args;
}

// The elements below a root in document order, without entering math and svg (which are not
// visited either). skipChildren() keeps the walk out of the element returned last.
class DescendantWalk {
public:
    // The stack's room is kept for the next walk (a walk inside another makes its own).
    explicit DescendantWalk(const ZrNodeClass *root) : stack(std::move(spareStack()))
    {
        // A walk left early hands back a stack with frames still in it, so the room taken over is
        // emptied before the root goes in.
        stack.clear();
        stack.push_back({root, 0});
    }
    ~DescendantWalk() { spareStack() = std::move(stack); }
    DescendantWalk(const DescendantWalk &) = delete;
    DescendantWalk &operator=(const DescendantWalk &) = delete;
    const ZrNodeClass *next()
    {
        // The children of the element returned last are entered only at this following call, which
        // leaves the caller time to call skipChildren() in between. The request holds for one
        // element, since the flag is set again right after.
        if (enterLast && last != nullptr && last->hasChildren())
            stack.push_back({last, 0});
        enterLast = true;
        last = nullptr;
        while (!stack.empty()) {
            Frame &top = stack.back();
            if (top.index >= top.node->getChildCount()) {
                stack.pop_back();
                continue;
            }
            // The index moves on before the child is looked at, so when the walk comes back from
            // that child's own children it continues with the next sibling. For children a and b,
            // with c inside a, the order is a, c, b.
            const ZrNodeClass *child = top.node->childAt(static_cast<int64_t>(top.index++));
            if (!child->isElement() || child->isNamed(L"math") || child->isNamed(L"svg"))
                continue;
            last = child;
            return child;
        }
        return nullptr;
    }
    void skipChildren() { enterLast = false; }

private:
    struct Frame {
        const ZrNodeClass *node;
        uint64_t index;
    };
    // One spare for each thread, so walks on different threads never share a stack. While a walk
    // holds the room, the spare is a moved-from vector, and an inner walk starts from that.
    static std::vector<Frame> &spareStack()
    {
        thread_local std::vector<Frame> spare;
        return spare;
    }
    std::vector<Frame> stack;
    const ZrNodeClass *last = nullptr;
    bool enterLast = true;
};

// Runs one mode for one call. The methods share args by reference, and the bits of its flags
// change their meaning with the mode: 0x1 asks for messages in several of them but passes over
// articles in mode 14. Mode 1 also writes flags and result back to the caller. The object keeps
// references only, so it must not outlive the interpreter or the args.
class Checks {
public:
    Checks(InterpreterW &interpreter, TagContentsArgs &args)
        : interpreter(interpreter), engine(interpreter.getEngine()), args(args)
    {}

    int64_t run();
    void checkChildElements(const ZrNodeClass *node);

private:
    bool moreInfo() const { return engine != nullptr && showMoreInfoLinks(*engine); }
    bool reporting() const { return (args.flags & 0x1) != 0; }
    // Once the store has reached a limit, reporting walks stop.
    bool storeClosed() const { return engine != nullptr && !canContinue(*engine); }
    int32_t error(int32_t id, const StrStore &text, const LocStore &place)
    {
        return addErrorEx(interpreter, 1, id, 0, text, &place);
    }
    int32_t warning(int32_t id, const StrStore &text, const LocStore &place)
    {
        return addWarningEx(interpreter, 1, id, 0, text, &place);
    }
    // Tells a reporting loop whether to go on: the answer must have bit 0x1 clear and the store
    // must still take messages. The loops that test it stop at the first false, which bounds the
    // work on a page with very many faults.
    bool added(int32_t answer) const { return (answer & kAdded) == 0 && !storeClosed(); }

    int64_t phrasingOnly(const ZrNodeClass *e);
    int64_t mustBeEmpty(const ZrNodeClass *e);
    int64_t noSectioning(const ZrNodeClass *e);
    int64_t labelContents(const ZrNodeClass *e);
    int64_t noInteractive(const ZrNodeClass *e);
    int64_t rpPlacement(const ZrNodeClass *e);
    int64_t figureCaption(const ZrNodeClass *e);
    int64_t tableChildren(const ZrNodeClass *e);
    void reportTableChild(const ZrNodeClass *child, const StrStore &explanation, int32_t id);
    int64_t buttonLabel(const ZrNodeClass *e);
    int64_t pictureSources(const ZrNodeClass *e);
    int64_t transparentContent(const ZrNodeClass *e);
    int64_t hasHeading(const ZrNodeClass *e);
    int64_t noMedia(const ZrNodeClass *e);
    int64_t textOnly(const ZrNodeClass *e);
    void allowedList(StrStore &out) const;
    void orderList(StrStore &out, bool withAnd) const;
    void childMessage(const ZrNodeClass *x, const ZrNodeClass *child, const StrStore &contextNote);
    void closingMessage(const ZrNodeClass *x, const StrStore &text);

    InterpreterW &interpreter;
    ValEngine *engine;
    TagContentsArgs &args;
};

// Picks the check by mode. Mode 1 is handled apart because it can walk the whole document and
// answers through args.result; the other modes take the current node's last child and return what
// their method returns.
int64_t Checks::run()
{
    const int32_t mode = args.mode;
    if (mode == 1) {
        if (engine == nullptr)
            return -1;
        if ((args.flags & 0x8) != 0) {
            checkChildElements(currentNodeLastChild(*engine));
        } else if (StructureStore *structure = structureStore(*engine)) {
            // Without bit 0x8 a walk starts at each child of the root, and the root itself is not
            // tested. With no structure there is no walk, and the result stays as the caller set
            // it.
            const ZrNodeClass *root = structure->getRoot();
            for (uint64_t i = 0; i < root->getChildCount(); i++)
                checkChildElements(root->childAt(static_cast<int64_t>(i)));
        }
        return args.result;
    }
    // Numbers without a check are sorted out before the tree is touched: 16 to 99 and 102 to 199
    // answer -1, while 0, negative numbers and those from 200 on answer 0. So 50 gives -1 and 250
    // gives 0.
    if (mode <= 0 || mode >= 200 || (mode > 15 && mode < 100) || mode > 101)
        return mode > 15 && mode < 200 ? -1 : 0;
    const ZrNodeClass *e = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    // Mode 14 asks whether a heading is there, so with nothing to look in the answer is no, 0; the
    // others answer -1. Past this point engine is not null, since e came from it, and the methods
    // below dereference it on that ground.
    if (e == nullptr)
        return mode == 14 ? 0 : -1;
    switch (mode) {
    case 2: return e->containsHeaderCell(1) ? 1 : 0;
    case 3: return phrasingOnly(e);
    case 4: return mustBeEmpty(e);
    case 5: return noSectioning(e);
    case 6: return labelContents(e);
    case 7: return noInteractive(e);
    case 8: return rpPlacement(e);
    case 9: return figureCaption(e);
    case 10: return tableChildren(e);
    case 11: return buttonLabel(e);
    case 12: return pictureSources(e);
    case 13: return transparentContent(e);
    case 14: return hasHeading(e);
    case 15: return noMedia(e);
    case 100: return textOnly(e);
    case 101: return e->hasContent(1) ? 1 : 0;
    default: return -1;
    }
}

// ---- Mode 3: phrasing content only ----
int64_t Checks::phrasingOnly(const ZrNodeClass *e)
{
    // Bits of this mode: 0x1 reports, 0x2 adds the part on flow content, 0x4 lets headings in, 0x8
    // refuses style and 0x10 lets rp in. Only direct children are tested.
    const uint32_t flags = args.flags;
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (isMarkupNode(c))
            continue;
        const bool allowed = isPhrasingContent(c, engine) || ((flags & 0x4) != 0 && isHeadingContent(c, engine)) ||
                             (c->isElement() && (isIgnoredName(c) || c->isNamed(L"spacer") || c->isNamed(L"xmp"))) ||
                             ((flags & 0x8) == 0 && c->isNamed(L"style")) || ((flags & 0x10) != 0 && c->isNamed(L"rp"));
        if (allowed)
            continue;
        // Refused text, or anything refused when no messages are wanted, ends the check at once
        // with 0. With bit 0x1 set, refused elements are reported one after another as long as the
        // store takes them.
        if (!reporting() || !c->isElement())
            return 0;
        constexpr CheckMessage row = CheckMessage::contentPhrasingOnly;
        const MessageTable::Args words = partArgs(nameOf(c), nameOf(e));
        StrStore text;
        part(text, row, L"text", words);
        if ((flags & 0x4) != 0)
            part(text, row, L"and-heading");
        part(text, row, L"is-allowed");
        if ((flags & 0x2) != 0)
            part(text, row, isHtml5OrNoDocType(*engine) ? L"flow-html5" : L"flow-not-html5");
        part(text, row, L"end");
        int32_t id = -1;
        if (c->isNamed(L"meta")) {
            part(text, row, L"meta", {}, true);
            id = MessageId::phrasingOnlyId;
        } else if (c->isNamed(L"link")) {
            part(text, row, L"link", {}, true);
            id = MessageId::phrasingOnlyId2;
        } else {
            if (moreInfo()) {
                part(text, row, L"about", {}, true);
                if (e->isNamed(L"span"))
                    part(text, row, L"use-div", words, true);
            }
            id = messageIdIfEnabled(MessageId::phrasingOnlyId3);
        }
        // Has to come after the choice by child, because font has its own id whichever child is
        // refused: a meta in a font keeps the wording for meta but carries fontId.
        if (e->isNamed(L"font"))
            id = MessageId::fontId;
        if (!added(error(id, text, tagPlace(c))))
            return 0;
    }
    return 1;
}

// ---- Mode 4: empty element ----
int64_t Checks::mustBeEmpty(const ZrNodeClass *e)
{
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        // Bit 0x2 lets blank text pass. A comment is not passed over, since isBlankText is false
        // for it, so an element that holds nothing but a comment is not empty here.
        if (((args.flags & 0x2) != 0 && isBlankText(c)) || (c->isElement() && isIgnoredName(c)))
            continue;
        // The message stands at the element itself, not at the child, so one is enough and the
        // loop ends with the first child that counts.
        if (reporting()) {
            const LocStore place = tagPlace(e);
            report(interpreter, CheckMessage::contentMustBeEmpty, &place, {.text1 = nameOf(e)});
        }
        return 0;
    }
    return 1;
}

// ---- Mode 5: no header, footer, sectioning or heading content below ----
int64_t Checks::noSectioning(const ZrNodeClass *e)
{
    int64_t result = 1;
    DescendantWalk walk(e);
    while (const ZrNodeClass *d = walk.next()) {
        // Bit 0x2 adds address to the refused names, and the report below quotes it under the same
        // bit, so the two tests have to stay in step.
        const bool refused = d->isNamed(L"header") || d->isNamed(L"footer") || d->isNamedInList(kSectioningList) ||
                             d->isNamedInList(kHeadingList) || ((args.flags & 0x2) != 0 && d->isNamed(L"address"));
        if (!refused)
            continue;
        if (!reporting())
            return 0;
        result = 0;
        const LocStore place = tagPlace(d);
        // The parent named is the direct one, which need not be e: for a header in a div in e the
        // message names the div.
        const CheckArgs names{.text1 = nameOf(d), .text2 = nameOf(d->getParent())};
        const int32_t answer = (args.flags & 0x2) != 0
                                   ? report(interpreter, CheckMessage::contentNoSectioning, &place, names, {L"address"})
                                   : report(interpreter, CheckMessage::contentNoSectioning, &place, names);
        if (!added(answer))
            break;
    }
    return result;
}

// ---- Mode 6: the labelable content of a label ----
int64_t Checks::labelContents(const ZrNodeClass *e)
{
    // A for attribute that is empty or blank leaves forValue empty, and the label is then treated
    // like one without the attribute.
    StrStore forValue;
    if (const StrStore *value = e->getAttributeValue(L"for", 2)) {
        forValue.assign(*value);
        forValue.trimHtmlWhitespace();
    }
    int64_t result = 1, counted = 0;
    bool holdsLabel = false;
    DescendantWalk walk(e);
    while (const ZrNodeClass *l = walk.next()) {
        if (storeClosed())
            return result;
        // A label inside is an error of its own and checked its content when it closed: its
        // controls are its own, and n nested labels are walked once, not n(n-1)/2 times.
        if (l->isNamed(L"label")) {
            walk.skipChildren();
            holdsLabel = true;
            continue;
        }
        if (!isLabelableElement(l, 0))
            continue;
        // With a for value each control inside must carry that id, and any number of matching ones
        // pass. Without one, the first control is taken as the label's own and each further one is
        // reported: an input followed by a select gives one message, on the select.
        if (forValue.isNotEmpty()) {
            const StrStore *id = l->getAttributeValue(L"id", 2);
            bool matches = false;
            if (id != nullptr) {
                StrStore trimmed(*id);
                trimmed.trimHtmlWhitespace();
                // The id is compared both as written and trimmed, so white space around it in the
                // document makes no mismatch.
                matches = id->equals(&forValue) || trimmed.equals(&forValue);
            }
            if (matches) {
                counted++;
                continue;
            }
            // The tag's place is the fallback; a control that has an id attribute is reported at
            // that attribute's name.
            LocStore place = tagPlace(l);
            if (const NodeAttributeClass *attribute = l->findAttributeNoCaseWcs(L"id", 1))
                attribute->getNameLocation(place);
            // The value may hold a NUL: quoted by its length.
            MessageTable::Args words = partArgs(nameOf(l), forValue.getString());
            words.text2Length = forValue.length();
            StrStore text;
            part(text, CheckMessage::labelForMismatch, L"text", words);
            // A value of more than 159 characters is not quoted by this part; the message then
            // goes from its first part straight to its end.
            if (forValue.length() <= 159)
                part(text, CheckMessage::labelForMismatch, L"for-value", words);
            part(text, CheckMessage::labelForMismatch, L"text-end");
            error(-1, text, place);
            result = 0;
        } else if (counted == 0) {
            counted++;
        } else {
            const LocStore place = tagPlace(l);
            report(interpreter, CheckMessage::labelSecondControl, &place, {.text1 = nameOf(l), .text2 = nameOf(e)});
            result = 0;
        }
    }
    // The control may sit in a nested label, whose contents were not walked, so holdsLabel keeps
    // this message back. With a for value the control can be elsewhere in the page, so nothing is
    // said then either.
    if (forValue.isEmpty() && counted == 0 && !holdsLabel) {
        const LocStore place = tagPlace(e);
        report(interpreter, CheckMessage::labelNoControl, &place, {.text1 = nameOf(e)});
    }
    return result;
}

// ---- Mode 7: no interactive content below ----
int64_t Checks::noInteractive(const ZrNodeClass *e)
{
    // Bits of this mode: 0x1 reports, 0x2 spares the exceptions that isInteractiveContentException
    // knows from a message, and 0x4 refuses every a element, even one that isInteractiveContent
    // does not count.
    const uint32_t flags = args.flags;
    int64_t result = 1;
    DescendantWalk walk(e);
    const wchar_t *const name = nameOf(e);
    while (const ZrNodeClass *d = walk.next()) {
        // An element of the same name ran this check over its own content when it closed, and
        // a parser ends the outer one there: report it alone, so that n nested links give n-1
        // messages, each naming the link it is in, and the walks stay linear in the page.
        if (d->isNamed(name))
            walk.skipChildren();
        // Stays null unless the call below names an attribute, and the part that quotes one is
        // written only when it did.
        const wchar_t *attribute = nullptr;
        int32_t out = 0;
        const bool interactive = d->isInteractiveContent(0, &out, &attribute);
        if (!interactive && !((flags & 0x4) != 0 && d->isNamed(L"a")))
            continue;
        result = 0;
        if (!reporting())
            return 0;
        if ((flags & 0x2) != 0 && isInteractiveContentException(d))
            continue;
        constexpr CheckMessage row = CheckMessage::contentNoInteractive;
        MessageTable::Args names = partArgs(nameOf(d), nameOf(e), attribute);
        names.int1 = startLine(e);
        StrStore text;
        part(text, row, L"statement", names);
        if (interactive && attribute != nullptr)
            part(text, row, L"with-attribute", names);
        part(text, row, L"because");
        // An a inside an a gets a short reason of its own. Other pairs get the general one,
        // extended by the same bits that steered the tests above, so that the text names the rule
        // that was applied.
        if ((flags & 0x4) != 0 && d->isNamed(L"a") && e->isNamed(L"a")) {
            part(text, row, L"nested-a");
        } else {
            part(text, row, L"interactive");
            if ((flags & 0x4) != 0)
                part(text, row, L"and-a");
            part(text, row, L"not-allowed-in", names);
            if ((flags & 0x2) != 0)
                part(text, row, L"exceptions");
        }
        if (names.int1 != 0)
            part(text, row, L"started", names);
        part(text, row, L"end");
        if (!added(error(-1, text, tagPlace(d))))
            break;
    }
    return result;
}

// ---- Mode 8: rp next to rt ----
int64_t Checks::rpPlacement(const ZrNodeClass *e)
{
    int64_t result = 1;
    const uint64_t n = e->getChildCount();
    for (uint64_t i = 0; i < n; i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (!c->isElement() || !c->isNamed(L"rp"))
            continue;
        // White space between elements does not count in a content model: "<rp>(</rp> <rt>" is
        // still adjacent, text with content is not.
        const ZrNodeClass *before = nullptr;
        // Looks for the nearest neighbour that matters, stepping over white space and comments. If
        // there is none, before is left on the last node passed, or null for a first child, and
        // the test by name below decides.
        for (uint64_t k = i; k > 0; k--) {
            before = e->childAt(static_cast<int64_t>(k - 1));
            if (!isBlankText(before) && !isMarkupNode(before))
                break;
        }
        const ZrNodeClass *after = nullptr;
        for (uint64_t k = i + 1; k < n; k++) {
            after = e->childAt(static_cast<int64_t>(k));
            if (!isBlankText(after) && !isMarkupNode(after))
                break;
        }
        // An rt on either side is enough. In the order rp, rt the rp passes; in the order rp, rp,
        // rt the first rp has only another rp beside it and is refused.
        if ((before != nullptr && before->isNamed(L"rt")) || (after != nullptr && after->isNamed(L"rt")))
            continue;
        if (!reporting())
            return 0;
        const LocStore place = tagPlace(c);
        report(interpreter, CheckMessage::contentRpPlacement, &place, {.text1 = nameOf(c)});
        result = 0;
    }
    return result;
}

// ---- Mode 9: a table caption inside a figure ----
int64_t Checks::figureCaption(const ZrNodeClass *e)
{
    // Looks for one exact shape: a single table with a caption, a single figcaption, and nothing
    // else but white space or comments. Any other figure answers 1, so one more paragraph in it
    // takes it out of the rule.
    int tables = 0, captions = 0;
    const ZrNodeClass *caption = nullptr;
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (c->isElement() && c->isNamed(L"table")) {
            if (++tables > 1)
                return 1;
            // A second table has already left the method, so this is the caption of the figure's
            // one table, or null when that table has none.
            caption = c->findChildElement(L"caption", false);
        } else if (c->isElement() && c->isNamed(L"figcaption")) {
            if (++captions > 1)
                return 1;
        } else if (!isBlankText(c) && !isMarkupNode(c)) {
            return 1;
        }
    }
    if (tables != 1 || captions != 1 || caption == nullptr)
        return 1;
    if (reporting()) {
        const LocStore place = tagPlace(caption);
        report(interpreter, CheckMessage::figureTableCaption, &place, {.text1 = nameOf(caption)});
    }
    return 0;
}

// ---- Mode 10: the children of a table ----
void Checks::reportTableChild(const ZrNodeClass *child, const StrStore &explanation, int32_t id)
{
    const bool section = child->isNamed(L"thead") || child->isNamed(L"tbody") || child->isNamed(L"tfoot");
    StrStore text;
    part(text, CheckMessage::tableChild, section ? L"section" : L"element", partArgs(nameOf(child)));
    // An empty explanation leaves the first part standing alone. Otherwise one space goes between
    // the two texts, unless either side brings it along.
    if (explanation.isNotEmpty()) {
        if (!text.endsWithChar(L' ') && explanation.getString()[0] != L' ')
            text.appendChar(L' ');
        text.append(explanation);
    }
    error(id, text, tagPlace(child));
}

int64_t Checks::tableChildren(const ZrNodeClass *e)
{
    if (!e->isElement() || !e->isNamed(L"table"))
        return -1;
    // state tells how far the table has come: 0 at the start, 1 after a caption or colgroup, 3
    // after a thead, 4 after a tbody, a tr or a tfoot ahead of them, 6 after a tfoot that follows
    // them. It never goes back. Caption, thead, tr gives 1, 3, 4. The counters are kept beside it
    // because repeats, and tr mixed with tbody, cannot be told from the place alone.
    int64_t captions = 0, heads = 0, foots = 0, bodies = 0, rows = 0;
    int state = 0;
    int64_t result = 1;
    // Where scripts are skipped, script and template leave state alone, so a caption after a
    // script is still the first. Where they are not, they fall through to the last branch and are
    // reported as no child of a table.
    const bool skipScripts = isHtml5OrNoDocType(*engine) || !isRunFlag1(*engine);
    const bool olderVersion = !isHtml5OrNoDocType(*engine);
    constexpr CheckMessage row = CheckMessage::tableChild;
    // row is a constexpr value, so the lambda can use it without a capture.
    auto useNote = [](StrStore &text, int64_t count) {
        MessageTable::Args number;
        number.int1 = count;
        part(text, row, L"use-number", number);
    };
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        if (storeClosed())
            return result;
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (!c->isElement())
            continue;
        StrStore why;
        if ((c->isNamed(L"script") || c->isNamed(L"template")) && skipScripts)
            continue;
        if (c->isNamed(L"caption")) {
            // Counted before the test, so the number passed to the note is the caption's own: 3
            // for the third one. thead and tfoot count in the same way.
            if (++captions > 1) {
                part(why, row, L"caption-once");
                useNote(why, captions);
                reportTableChild(c, why, 1020715019);
                result = 0;
            } else if (state == 0) {
                state = 1;
            } else {
                part(why, row, L"caption-first");
                if (skipScripts)
                    part(why, row, L"not-counting-scripts");
                part(why, row, L"end");
                reportTableChild(c, why, skipScripts ? MessageId::tableChildrenId : 1020715020);
                result = 0;
            }
        } else if (c->isNamed(L"colgroup")) {
            if (state <= 1) {
                state = 1;
            } else {
                part(why, row, L"colgroup-place");
                reportTableChild(c, why, -1);
                result = 0;
            }
        } else if (c->isNamed(L"thead")) {
            if (++heads > 1) {
                // Without the option for more information why stays empty and reportTableChild
                // writes its first part alone; the child is refused either way.
                if (moreInfo()) {
                    part(why, row, L"thead-once");
                    useNote(why, heads);
                }
                reportTableChild(c, why, MessageId::tableChildrenId2);
                result = 0;
            } else if (state <= 2) {
                state = 3;
            } else {
                part(why, row, L"thead-place");
                reportTableChild(c, why, -1);
                result = 0;
            }
        } else if (c->isNamed(L"tfoot")) {
            if (++foots > 1) {
                if (moreInfo()) {
                    part(why, row, L"tfoot-once");
                    useNote(why, foots);
                }
                reportTableChild(c, why, MessageId::tableChildrenId3);
                // The older versions want the footer ahead of the bodies and rows, so one counted
                // tbody or tr before it is enough to refuse it.
                result = 0;
            } else if (olderVersion && (bodies > 0 || rows > 0)) {
                part(why, row, L"tfoot-before-tbody");
                reportTableChild(c, why, -1);
                result = 0;
            } else if (state <= 3) {
                state = 4;
            } else if (state == 4) {
                // At 4 bodies or rows came first, so this footer closes the table. A footer ahead
                // of them sets 4 instead, and the tbody branch then knows it by foots.
                state = 6;
            }
        } else if (c->isNamed(L"tbody")) {
            // The older versions' DTDs put the footer before the bodies; current HTML after them.
            if (!olderVersion && state == 6) {
                part(why, row, L"tbody-after-tfoot-section");
                reportTableChild(c, why, MessageId::tableChildrenId4);
                result = 0;
            } else if (!olderVersion && foots > 0) {
                // In the order tbody, tfoot, tbody the state is 6 and the branch above answers; in
                // the order tfoot, tbody it is 4 with foots at 1, which leads here. The two cases
                // have different ids and texts.
                part(why, row, L"tbody-after-tfoot");
                if (moreInfo())
                    part(why, row, L"tbody-after-tfoot-more");
                reportTableChild(c, why, MessageId::tableChildrenId5);
                result = 0;
            } else if (rows > 0) {
                part(why, row, L"tbody-after-tr");
                reportTableChild(c, why, MessageId::tableChildrenId6);
                result = 0;
            } else {
                bodies++;
                if (state <= 4)
                    state = 4;
            }
        } else if (c->isNamed(L"tr")) {
            // Rows and bodies exclude each other as children, and whichever is counted first
            // refuses the other. A refused one is not counted: in the order tbody, tr, tbody only
            // the tr is reported.
            if (bodies > 0) {
                part(why, row, L"tr-after-tbody");
                reportTableChild(c, why, MessageId::tableChildrenId7);
                result = 0;
            } else {
                rows++;
                if (state <= 4)
                    state = 4;
            }
        } else {
            result = 0;
            // A td or th right below the table makes the result 0 but gets no message here; any
            // other element that reaches this branch gets one.
            if (!c->isNamed(L"td") && !c->isNamed(L"th")) {
                part(why, row, L"not-table-child");
                reportTableChild(c, why, -1);
            }
        }
    }
    // A table with nothing but a thead or tfoot comes here as well, since neither adds to bodies
    // or rows.
    if (isRunFlag1(*engine) && !isHtml5OrNoDocType(*engine) && bodies == 0 && rows == 0) {
        const LocStore place = tagPlace(e);
        report(interpreter, CheckMessage::tableWithoutRows, &place, {.text1 = nameOf(e)});
        result = 0;
    }
    return result;
}

// ---- Mode 11: visible button text against aria-label ----
int64_t Checks::buttonLabel(const ZrNodeClass *e)
{
    // The check belongs to level A of WCAG 2, so with any of these options off the answer is 1,
    // whatever the element is.
    if (!isAccessibilityChecking(*engine) || !isWcag2Checking(*engine) || !isWcag2LevelA(*engine))
        return 1;
    if (!e->isElement())
        return -1;
    if (!e->isNamed(L"button"))
        return 1;
    const NodeAttributeClass *attribute = e->findAttributeNoCaseWcs(L"aria-label", 0);
    const StrStore *labelValue = e->getAttributeValue(L"aria-label", 2);
    if (attribute == nullptr || labelValue == nullptr)
        return 1;
    StrStore label(*labelValue);
    label.trimHtmlWhitespace();
    label.collapseHtmlWhitespace();
    StrStoreEx content;
    int state = 0;
    e->getTextContent(&content, 1, &state);
    StrStore shown(content.getString());
    shown.trimHtmlWhitespace();
    shown.collapseHtmlWhitespace();
    // The shown text must appear in the label, letter case aside. A text of one or two characters
    // must equal the label, since so short a text turns up inside other words: "OK" against "Book"
    // is a mismatch, "Send" against "Send message" is none. A button without text passes.
    const bool mismatch =
        !label.equalsNoCase(&shown) && shown.isNotEmpty() && (!label.containsNoCase(shown) || shown.length() <= 2);
    if (!mismatch)
        return 1;
    // Only the copies are cut for the message; the comparison above needed the whole texts.
    StrStore shownCut(shown), labelCut(label);
    shownCut.truncateWithEllipsis(100);
    labelCut.truncateWithEllipsis(100);
    LocStore place = tagPlace(e);
    attribute->getNameLocation(place);
    // Document text may hold a NUL: quoted by its length.
    MessageTable::Args words = partArgs(shownCut.getString(), labelCut.getString());
    words.text1Length = shownCut.length();
    words.text2Length = labelCut.length();
    StrStore text;
    part(text, CheckMessage::buttonLabelMismatch, L"text", words);
    reportCheckText(interpreter, CheckMessage::buttonLabelMismatch, text, &place);
    return 0;
}

// ---- Mode 12: the source children of a picture ----
int64_t Checks::pictureSources(const ZrNodeClass *e)
{
    if (!e->isElement() || !e->isNamed(L"picture"))
        return -1;
    int64_t result = 1;
    const uint64_t n = e->getChildCount();
    // Whether some later child is a source or img with srcset, from each position on.
    std::vector<bool> srcsetAfter(n + 1, false);
    // Filled from the end, so one pass serves all sources. The extra last entry stays false and is
    // what the count starts from. For a source without srcset, a source with it and an img without
    // it the entries are true, true, false, false.
    for (uint64_t i = n; i-- > 0;) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        srcsetAfter[i] = srcsetAfter[i + 1] || (c->isElement() && (c->isNamed(L"source") || c->isNamed(L"img")) &&
                                                c->findAttributeNoCaseWcs(L"srcset", 0) != nullptr);
    }
    for (uint64_t i = 0; i < n; i++) {
        const ZrNodeClass *s = e->childAt(static_cast<int64_t>(i));
        if (!s->isElement() || !s->isNamed(L"source"))
            continue;
        if (s->findAttributeNoCaseWcs(L"type", 0) != nullptr)
            continue;
        // A media value counts as a selector only if it can rule something out: a blank one, or
        // "all" in any letter case, leaves the source without one, as if the attribute were
        // missing.
        if (const StrStore *media = s->getAttributeValue(L"media", 2);
            media != nullptr && media->hasNonHtmlWhitespace()) {
            StrStore trimmed(*media);
            trimmed.trimHtmlWhitespace();
            if (!trimmed.equalsNoCase(L"all"))
                continue;
        }
        // Reading at i + 1 leaves the source's own srcset out of the question. In the example
        // above the first source is reported, while the second has no candidate after it and
        // passes.
        if (!srcsetAfter[i + 1])
            continue;
        result = 0;
        if (!reporting())
            continue;
        const LocStore place = tagPlace(s);
        report(interpreter, CheckMessage::pictureSourceSelector, &place, {.text1 = nameOf(s)});
    }
    return result;
}

// ---- Mode 13: transparent content ----
int64_t Checks::transparentContent(const ZrNodeClass *e)
{
    const ZrNodeClass *ancestor = nullptr;
    // The question goes to the current node, which is e's parent, because transparent content
    // takes over the limits of what surrounds it. A kind of 0, or the transparent kind, sets no
    // limit, and the content passes untested.
    int32_t restriction = getPhrasingParentKind(currentNode(*engine), &ancestor, phrasingParentLookThrough);
    if (restriction == phrasingParentTransparent)
        restriction = 0;
    if (restriction == 0)
        return 1;
    // Set only after the test for 0: letting param in is an exception from a limit, and on its own
    // it must not start the check.
    if ((args.flags & 0x2) != 0)
        restriction |= 0x10;
    // Each phase lets a leading run of one element through, first source, then track. In the order
    // source, track, p the track ends the first phase and passes in the second, and the p ends
    // that one and is tested below. A source after the p is tested like any other child.
    bool sourcePhase = (args.flags & 0x4) != 0;
    bool trackPhase = (args.flags & 0x8) != 0;
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (isMarkupNode(c))
            continue;
        if (sourcePhase) {
            if (isBlankText(c) || c->isNamed(L"source"))
                continue;
            sourcePhase = false;
        }
        if (trackPhase) {
            if (isBlankText(c) || c->isNamed(L"track"))
                continue;
            trackPhase = false;
        }
        const bool allowed = ((restriction & 0x2) != 0 && isPhrasingContent(c, engine)) ||
                             ((restriction & 0x8) != 0 && isHeadingContent(c, engine)) ||
                             ((restriction & 0x10) != 0 && c->isNamed(L"param")) ||
                             (c->isElement() && isIgnoredName(c));
        if (allowed)
            continue;
        if (!reporting() || !c->isElement())
            return 0;
        constexpr CheckMessage row = CheckMessage::contentTransparent;
        const MessageTable::Args words = partArgs(nameOf(c), nameOf(e), ancestor != nullptr ? nameOf(ancestor) : L"");
        StrStore text;
        part(text, row, L"text", words);
        if (ancestor != nullptr)
            part(text, row, L"in-ancestor", words);
        part(text, row, L"text-end");
        // The reason quotes the ancestor that sets the limit, so it is left out when none was
        // found.
        if (moreInfo() && ancestor != nullptr) {
            StrStore why;
            if ((args.flags & 0xC) != 0) {
                part(why, row, L"must-only-contain", words);
                if ((args.flags & 0x4) != 0)
                    part(why, row, L"sources");
                if ((args.flags & 0x8) != 0) {
                    if ((args.flags & 0x4) != 0)
                        part(why, row, L"then");
                    part(why, row, L"tracks");
                }
                part(why, row, L"then-transparent", words);
            } else {
                part(why, row, L"transparent", words);
            }
            text.appendChar(L' ').append(why);
        }
        // -1 from the caller asks for this check's usual id, subject to messageIdIfEnabled; any
        // other value is used as it is.
        const int32_t id = args.messageId == -1 ? messageIdIfEnabled(MessageId::transparentContentId) : args.messageId;
        if (!added(error(id, text, tagPlace(c))))
            return 0;
    }
    return 1;
}

// ---- Mode 14: a heading below ----
int64_t Checks::hasHeading(const ZrNodeClass *e)
{
    DescendantWalk walk(e);
    while (const ZrNodeClass *d = walk.next()) {
        // In this mode bits 0x1 and 0x2 choose which sections are passed over, so 0x1 does not ask
        // for messages and none are made. A heading inside such a section does not count for e.
        if (((args.flags & 0x1) != 0 && d->isNamed(L"article")) ||
            ((args.flags & 0x2) != 0 && d->isNamed(L"section"))) {
            // Passed over whole: the walk goes on with its next sibling element.
            walk.skipChildren();
            continue;
        }
        if (d->isNamedInList(kHeadingList))
            return 1;
    }
    return 0;
}

// ---- Mode 15: no media elements below ----
int64_t Checks::noMedia(const ZrNodeClass *e)
{
    int64_t result = 1;
    DescendantWalk walk(e);
    while (const ZrNodeClass *d = walk.next()) {
        if (!isMediaElementName(nameOf(d)))
            continue;
        result = 0;
        if (!reporting())
            return 0;
        MessageTable::Args words = partArgs(nameOf(d), nameOf(e));
        words.int1 = startLine(e);
        StrStore text;
        part(text, CheckMessage::contentNoMedia, L"text", words);
        // The closing parts are borrowed from the contentNoInteractive row, so this check depends
        // on the keys started and end there; appendCheckPart throws for a key that a row lacks.
        if (words.int1 != 0)
            part(text, CheckMessage::contentNoInteractive, L"started", words);
        part(text, CheckMessage::contentNoInteractive, L"end");
        if (!added(error(-1, text, tagPlace(d))))
            break;
    }
    return result;
}

// ---- Mode 100: text only ----
int64_t Checks::textOnly(const ZrNodeClass *e)
{
    // Bits of this mode: 0x1 reports a child element, 0x2 warns and 0x4 raises an error when text
    // is missing, 0x8 answers -2 for that, 0x10 leaves out the advice and 0x20 quotes the caller's
    // explanation.
    const uint32_t flags = args.flags;
    bool hasText = false;
    for (uint64_t i = 0; i < e->getChildCount(); i++) {
        const ZrNodeClass *c = e->childAt(static_cast<int64_t>(i));
        if (!c->isText()) {
            if (reporting() && c->isElement()) {
                constexpr CheckMessage row = CheckMessage::contentTextOnly;
                MessageTable::Args words = partArgs(nameOf(c), nameOf(c->getParent()), args.explanation.getString());
                words.text3Length = args.explanation.length();
                StrStore text;
                part(text, row, L"text", words);
                part(text, row, (flags & 0x20) != 0 ? L"explanation" : L"only-text", words);
                if (moreInfo() && (flags & 0x10) == 0)
                    part(text, row, L"remove-or-escape", {}, true);
                error(-1, text, tagPlace(c));
            }
            // The first child that is not text settles the answer, so at most one child is
            // reported.
            return 0;
        }
        if ((flags & 0xE) != 0 && isContentText(c))
            hasText = true;
    }
    // An element without children comes here too, as does one with blank text only. Bit 0x4 goes
    // before 0x2, so there is one message at the most, and neither of them waits for bit 0x1.
    if ((flags & 0xE) != 0 && !hasText) {
        StrStore text;
        if ((flags & 0x4) != 0) {
            part(text, CheckMessage::contentTextOnly, L"must-have-text", partArgs(nameOf(e)));
            error(args.messageId, text, tagPlace(e));
        } else if ((flags & 0x2) != 0) {
            part(text, CheckMessage::contentTextOnly, L"empty", partArgs(nameOf(e)));
            warning(args.messageId, text, tagPlace(e));
        }
        // -2 differs from the 0 above, so the caller can tell missing text from a child that is
        // not text.
        if ((flags & 0x8) != 0)
            return -2;
    }
    return 1;
}

// ---- Mode 1: allowed child elements ----
void Checks::allowedList(StrStore &out) const
{
    // The items are gathered first because the joining words depend on their number, in which the
    // scripts entry counts as well. Two items read "a and b", three read "a, b, and c". names[0]
    // is the parent and is left out.
    std::vector<StrStore> items;
    for (size_t i = 1; i < args.names.size(); i++) {
        StrStore item(L"<");
        item.append(args.names[i]).append(L">");
        items.push_back(item);
    }
    if ((args.flags & 0x80) != 0) {
        items.emplace_back();
        part(items.back(), CheckMessage::contentChildren, L"scripts-item");
    }
    for (size_t i = 0; i < items.size(); i++) {
        if (i > 0)
            out.append(items.size() == 2 ? L" and " : (i + 1 == items.size() ? L", and " : L", "));
        out.append(items[i]);
    }
}

void Checks::orderList(StrStore &out, bool withAnd) const
{
    const size_t n = args.names.size();
    for (size_t i = 1; i < n; i++) {
        if (i > 1) {
            // n counts the parent too, so 3 means two names, joined by "and" alone; from three
            // names on a comma stands before the "and". Without withAnd commas alone join them.
            if (withAnd && n == 3)
                out.append(L" and ");
            else if (withAnd && i + 1 == n)
                out.append(L", and ");
            else
                out.append(L", ");
        }
        out.append(L"\"").append(args.names[i]).append(L"\"");
    }
}

// Writes one message for a refused child: the caller's prefix, the child, the parent with its
// context, then the rule in one of three forms. One allowed name is quoted in a sentence, several
// are listed, either in their order or as a choice.
void Checks::childMessage(const ZrNodeClass *x, const ZrNodeClass *child, const StrStore &contextNote)
{
    constexpr CheckMessage row = CheckMessage::contentChildren;
    const bool order = (args.flags & 0x40) != 0;
    MessageTable::Args words =
        partArgs(nameOf(child), nameOf(x), args.names.size() == 2 ? args.names[1].getString() : nullptr);
    if (args.names.size() == 2)
        words.text3Length = args.names[1].length();
    StrStore text(args.prefixText);
    LocStore place;
    if (child->isElement()) {
        part(text, row, L"child-element", words);
        place = tagPlace(child);
    } else {
        part(text, row, L"child-text");
        place = textPlace(child);
    }
    text.appendChar(L' ');
    part(text, row, L"parent", words);
    text.append(contextNote);
    if (args.names.size() == 2) {
        part(text, row, order ? L"only-one" : L"only", words);
        if ((args.flags & 0x80) != 0)
            part(text, row, L"and-scripts");
        part(text, row, L"end");
        // With tr as the only allowed child a hint on a missing tr is added, unless the names are
        // an ordered list.
        if (!order && args.names[1].equalsNoCase(L"tr"))
            part(text, row, L"missing-tr");
    } else if (order) {
        part(text, row, L"in-order");
        orderList(text, true);
        part(text, row, L"end");
    } else {
        part(text, row, L"only-following");
        allowedList(text);
        part(text, row, L"end");
    }
    // Under bit 0x4 the messages on single children carry -1, and messageId is left to
    // closingMessage.
    const int32_t id = (args.flags & 0x4) != 0 ? -1 : args.messageId;
    addMessageCatVar(interpreter, 1, id, InterpreterW::msgError, args.category, text, &place);
}

void Checks::closingMessage(const ZrNodeClass *x, const StrStore &text)
{
    // Without bit 0x4 the child messages carry messageId and this one the number after it: 500
    // there, 501 here. -1 is passed on as it is, since adding 1 would turn it into 0.
    const int32_t id = args.messageId == -1 || (args.flags & 0x4) != 0 ? args.messageId : args.messageId + 1;
    const LocStore place = tagPlace(x);
    addMessageCatVar(interpreter, 1, id, InterpreterW::msgError, args.category, text, &place);
}

// names[0] is the parent to look for and the rest are the allowed children. Each node from start
// down whose name fits has its children tested one by one: against the whole list, in order under
// bit 0x40, or under 0x20 until the first match. What can only be known after the last child, that
// none matched or that there were too few, is reported after the loop.
void Checks::checkChildElements(const ZrNodeClass *start)
{
    if (start == nullptr || args.names.empty())
        return;
    // A search that finds nothing is to be reported like a missing child, so 0x20 brings 0x2
    // along. The bit is set in the caller's args and stays there.
    if ((args.flags & 0x20) != 0)
        args.flags |= 0x2;
    const bool search = (args.flags & 0x20) != 0;
    const bool order = (args.flags & 0x40) != 0;
    const StrStore &parentName = args.names[0];
    const size_t n = args.names.size();
    // Every node below start, in document order (a loop: documents nest without limit).
    std::vector<std::pair<const ZrNodeClass *, uint64_t>> stack;
    const ZrNodeClass *x = start;
    for (;;) {
        if (!search)
            args.result = 1;
        if (x->isElement() && x->hasNameNoCase(parentName)) {
            StrStore contextNote;
            if ((args.flags & 0x100) != 0 && x->getParent() != nullptr && x->getParent()->isElement())
                part(contextNote, CheckMessage::contentChildren, L"context", partArgs(nameOf(x->getParent())));
            int64_t counted = 0, matched = 0;
            for (uint64_t i = 0; i < x->getChildCount(); i++) {
                if (storeClosed())
                    return;
                const ZrNodeClass *c = x->childAt(static_cast<int64_t>(i));
                bool refused = false;
                if (c->isElement()) {
                    const StrStore *name = c->getTagName();
                    // These elements are passed over before they are counted, so they neither
                    // break an order nor help to fill it: the ignored name, names that begin with
                    // cf under the option for server-side code, and names with a colon in XML
                    // syntax.
                    if (isIgnoredName(c) ||
                        (isServerSideCodeOption(*engine) && name != nullptr && name->beginsWithNoCase(L"cf")) ||
                        (isXmlSyntax(*engine) && name != nullptr && name->hasChar(L':')))
                        continue;
                    counted++;
                    if (order) {
                        // The bound comes first because matched may already stand at the last
                        // name. A refused child does not move it: with a, b, c expected, the
                        // children a, c, b give a match, a refusal and a match.
                        if (static_cast<size_t>(matched + 1) < n && c->hasNameNoCase(args.names[matched + 1]))
                            matched++;
                        else
                            refused = true;
                    } else {
                        bool found = false;
                        for (size_t k = 1; k < n && !found; k++) {
                            if (!c->hasNameNoCase(args.names[k]))
                                continue;
                            found = true;
                            // A search answers with the place in names, where 0 is the parent: for
                            // table, thead, tbody a first child tbody gives 2. Until a name
                            // matches, the value the caller put in stays.
                            if (search)
                                args.result = static_cast<int32_t>(k);
                        }
                        if (!found && (args.flags & 0x80) != 0 && (c->isNamed(L"script") || c->isNamed(L"template")))
                            found = true;
                        // Custom element names pass only if both the bit and the engine's option
                        // are set.
                        if (!found && (args.flags & 0x400) != 0 && isCustomElementsChecking(*engine) &&
                            name != nullptr && isCustomElementName(name->getString()))
                            found = true;
                        if (found)
                            matched++;
                        else
                            refused = !search;
                    }
                } else if (isContentText(c)) {
                    // No form of the rule allows text with content. In a search it is reported
                    // too, but the result is left alone.
                    refused = true;
                }
                if (refused) {
                    if (!search)
                        args.result = 0;
                    if (reporting())
                        childMessage(x, c, contextNote);
                }
                if (search && matched != 0)
                    break;
            }
            if (reporting()) {
                constexpr CheckMessage row = CheckMessage::contentChildren;
                MessageTable::Args words = partArgs(nullptr, nameOf(x), n == 2 ? args.names[1].getString() : nullptr);
                if (n == 2)
                    words.text3Length = args.names[1].length();
                if ((args.flags & 0x2) != 0 && matched == 0) {
                    StrStore text(args.prefixText);
                    part(text, row, L"parent", words);
                    text.append(contextNote);
                    if (n == 2) {
                        part(text, row, L"at-least-one", words);
                    } else {
                        part(text, row, L"at-least-one-of");
                        allowedList(text);
                        part(text, row, L"end");
                    }
                    closingMessage(x, text);
                }
                // counted includes refused children, so this speaks of too few children and not of
                // wrong ones, which the loop has reported: with three names in the order, two
                // children give this message. n is at least 1 here, so n - 1 cannot wrap.
                if (order && static_cast<size_t>(counted) < n - 1) {
                    StrStore text(args.prefixText);
                    part(text, row, L"parent", words);
                    text.append(contextNote);
                    part(text, row, L"in-order");
                    orderList(text, false);
                    part(text, row, L"end");
                    closingMessage(x, text);
                }
            }
        }
        // Bit 0x8 limits the check to start itself, whether its name fitted or not.
        if ((args.flags & 0x8) != 0)
            return;
        // The next node in document order below start.
        if (x->hasChildren()) {
            // The stack holds each open parent with the index of the child being visited. Going
            // down starts at 0; once a subtree is done the index moves on, and parents without a
            // further child are dropped until one has a next child.
            stack.push_back({x, 0});
            x = x->childAt(0);
            continue;
        }
        const ZrNodeClass *next = nullptr;
        while (!stack.empty() && next == nullptr) {
            auto &top = stack.back();
            if (++top.second < top.first->getChildCount())
                next = top.first->childAt(static_cast<int64_t>(top.second));
            else
                stack.pop_back();
        }
        if (next == nullptr)
            return;
        x = next;
    }
}

}  // namespace

int64_t checkTagContents(InterpreterW &interpreter, TagContentsArgs &args)
{
    // An Exception from a check goes to rethrowWithCode with this function's own fault id;
    // exceptions of other types pass through as they are.
    try {
        Checks checks(interpreter, args);
        return checks.run();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkTagContentsFault, e);
    }
    return -1;
}

int64_t checkTag(InterpreterW &interpreter, int64_t mode, uint32_t flags)
{
    if (mode != 1)
        return -1;
    const ValEngine *engine = interpreter.getEngine();
    // The current node itself is tested here, not its last child as in the modes above.
    const ZrNodeClass *node = engine != nullptr ? currentNode(*engine) : nullptr;
    if (node == nullptr || !node->isElement())
        return 0;
    int32_t out = 0;
    // Of the caller's flags only the interactiveIgnoreTabindex bit is handed on, so other bits
    // have no effect.
    return node->isInteractiveContent(flags & interactiveIgnoreTabindex, &out, nullptr) ? 1 : 0;
}

// Goes by the first ASCII letter, not by sound, and passes over whatever stands before it: "input"
// gives "an", "h1" gives "a", and "2 options" gives "an". A word without such a letter gives "a".
const wchar_t *articleFor(const StrStoreBase &word)
{
    for (int64_t i = 0; i < static_cast<int64_t>(word.length()); i++) {
        const wchar_t c = word.getString()[i];
        const bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!letter)
            continue;
        // c is known to be a letter here. For a NUL wcschr would find the end of the vowel list
        // and answer as if it were a vowel.
        return std::wcschr(L"aeiouAEIOU", c) != nullptr ? L"an" : L"a";
    }
    return L"a";
}

}  // namespace content

// The engine's own end-tag rule for unknown custom elements uses the transparent-content check.
void checkTagContents(ValEngine &engine, int check, int flags, int32_t msgId)
{
    // Only these three fields are filled in and the others keep their defaults. The answer is
    // dropped, so what the check finds shows only in its messages. The engine must have an
    // interpreter, because the pointer is dereferenced without a test.
    content::TagContentsArgs args;
    args.mode = check;
    args.flags = static_cast<uint32_t>(flags);
    args.messageId = msgId;
    content::checkTagContents(*engine.getInterpreter(), args);
}
