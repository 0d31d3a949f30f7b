// Programs 81, 82 and 83: the children of a list, a description list and a figure, read from
// the outline once the element has been closed (end-tag programs).
#include <string>
#include <unordered_set>

#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/ElementWalk.h"
#include "rules/checks/ListTableImagePrograms.h"
#include "rules/interp/InterpreterW.h"

namespace {

const wchar_t *const kDlAdvice =
    L"More: The <dl> element must contain zero or more name-value groups. Each group must consist of one or more "
    L"<dt> elements followed by one or more <dd> elements. Groups may be wrapped in a <div> element (all groups or "
    L"none). Script-supporting elements may be intermixed with the groups. Note: The <dl> element is inappropriate "
    L"for marking up dialogue.";

using checks::isNamed;
using checks::nameOf;

// A comment counts as blank before the text test is reached. A node that is neither element,
// comment nor text is not blank, so program 81 treats it as flow content.
bool isBlankText(const ZrNodeClass &node)
{
    return !node.isElement() && (node.isComment() || (node.isText() && !node.hasContent(1)));
}

// An element or a text with content; comments and blank texts are passed over.
bool isItem(const ZrNodeClass &node)
{
    // The comment test stands beside the text test so that a node answering yes to both is still
    // passed over.
    return node.isElement() || (node.isText() && !node.isComment() && node.hasContent(1));
}

ZrNodeClass *nextItem(const ZrNodeClass &node)
{
    // The search starts after the given node, not at it. A null result is what ends a run in
    // checkDlContents and the walk in check.
    for (ZrNodeClass *n = node.nextSibling(0); n != nullptr; n = n->nextSibling(0))
        if (isItem(*n)) return n;
    return nullptr;
}

ZrNodeClass *firstItem(const ZrNodeClass &node)
{
    // The choice of the first node is left to findChildFrom and does not go through isItem, so a
    // change to isItem reaches the later siblings but not the first child.
    return node.findChildFrom(0, 3);
}

// The result may be a place that is not valid. Callers test isValid and pass a null pointer
// instead of such a place.
LocStore placeOf(const ZrNodeClass &node)
{
    LocStore place;
    node.getLocation(place);
    return place;
}

// The closed element: the last child of the innermost open element.
ZrNodeClass *closedElement(ValEngine &engine)
{
    // When the last child is missing or is not an element the result is null, and each of the
    // three programs then returns 0 without a message.
    ZrNodeClass *node = engine.currentNodeLastChild();
    return node != nullptr && node->isElement() ? node : nullptr;
}

// The current tag's name as written, else the element's own.
StrStore tagName(ValEngine &engine, const ZrNodeClass &element)
{
    const TagClass *tag = engine.getCurrentTag();
    // Entry 0 of the tag holds its name, with attributes after it. The count is tested first so
    // that a tag without entries falls back to the element's name.
    const TagDisAtt *entry = tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
    if (entry != nullptr && entry->name().isNotEmpty()) return StrStore(entry->name().getString());
    return StrStore(nameOf(element));
}

void error(InterpreterW &interpreter, int32_t id, const StrStore &text, const ZrNodeClass &at)
{
    // The interpreter gets a pointer to this local, so the place has to stay in scope until
    // addErrorEx returns.
    const LocStore place = placeOf(at);
    interpreter.addErrorEx(0x1, id, 0, text, place.isValid() ? &place : nullptr);
}

// One description list being read.
class DescriptionList {
public:
    // The object holds a reference to the interpreter and raw pointers into the node tree, so it
    // must not outlive either. Reading starts at the list's first item, and an empty list leaves
    // current null, which makes check do nothing.
    DescriptionList(InterpreterW &interpreter, ValEngine &engine, const ZrNodeClass &list)
        : in(interpreter), moreInfo(engine.showMoreInfoLinks()), tag(tagName(engine, list)), current(firstItem(list))
    {
    }

    void check()
    {
        // Each pass handles one run and must move forward. A run can stop early only at a dt that
        // follows a dd, or at a div outside a div. Neither can be its first node: the dd count
        // starts at zero, and a div takes the other branch. This relies on isNamed here and
        // equalsNoCase in checkDlContents agreeing on what a div is.
        while (current != nullptr) {
            if (!isNamed(current, L"div")) {
                // outsideRuns is read only inside a div and divGroups only outside one, so raising
                // a counter before its own run does not make that run complain about itself.
                outsideRuns++;
                inDiv = false;
                checkDlContents();
                continue;
            }
            // The div is kept in a local because current is about to point at its children. Inside
            // a div neither early stop applies, so the run ends with current null and the walk
            // must resume from the saved node.
            ZrNodeClass *div = current;
            divGroups++;
            inDiv = true;
            current = firstItem(*div);
            // The call is needed even when the div has no items, because it resets dtCount.
            // Without it the test below would see the count of the previous group.
            checkDlContents();
            if (dtCount == 0) {
                StrStore text(L"This <");
                text.append(nameOf(*div)).append(L"> element does not contain the required name-value group. No child "
                                                  L"<dt> element was found.");
                error(in, 2019061708, text, *div);
            }
            current = nextItem(*div);
        }
    }

private:
    void withAdvice(StrStore &text) const
    {
        // Callers append this last, after their own sentence, and without the flag the text stays
        // as it was.
        if (moreInfo) text.appendWord(kDlAdvice);
    }

    // One group run from the current node; leaves the current node where it stopped (null at
    // the end of the run's siblings).
    void checkDlContents()
    {
        // Counts and end markers belong to a single run, while the set of names and the two group
        // counters last for the whole list.
        dtCount = ddCount = 0;
        first = last = nullptr;
        ZrNodeClass *node = current;
        // Cleared before the loop so that running off the end of the siblings leaves null. Only
        // the two early stops put a node back.
        current = nullptr;
        for (; node != nullptr; node = nextItem(*node)) {
            // Stray text is reported but neither ends the run nor changes the counts, so a dt,
            // some text and a dd still form a complete group.
            if (!node->isElement()) {
                error(in, 2019061704,
                      StrStore(L"Text is not valid here. Text in a <dl> list should normally be contained only in <dt> "
                               L"and <dd> elements."),
                      *node);
                continue;
            }
            const wchar_t *name = nameOf(*node);
            // These elements are skipped before any bookkeeping, so one placed between a dt and
            // its dd does not disturb the group.
            if (equalsNoCase(name, L"script") || equalsNoCase(name, L"template")) continue;
            if (equalsNoCase(name, L"dt")) {
                // Outside a div, a dt after a dd opens the next group: for dt, dd, dt, dd the
                // first run stops at the second dt and check starts a new run there. Inside a div
                // there is room for one group only, so the same dt stays in the run and is
                // reported as misplaced below.
                if (ddCount > 0 && !inDiv) {
                    current = node;
                    break;
                }
                dtCount++;
                if (first == nullptr) first = node;
                last = node;
                if (ddCount > 0) {
                    StrStore text(L"This <");
                    text.append(name).append(L"> element appears to be misplaced. All <").append(name);
                    text.append(L"> elements must appear before any <dd> elements in a name-value group.");
                    error(in, 2019061709, text, *node);
                }
                // Mixing is reported on every dt concerned, not once per list. With a dt and dd
                // first and then a div holding two dt elements, both of those get this message.
                if (inDiv && outsideRuns > 0) {
                    StrStore text(L"The <");
                    text.append(name).append(L"> element is in a <div> element unlike one or more previous <");
                    text.append(name).append(L"> elements. All name-value groups must be in <div> elements or none of "
                                             L"them must be.");
                    error(in, 2019061703, text, *node);
                } else if (!inDiv && divGroups > 0) {
                    StrStore text(L"The <");
                    text.append(name).append(L"> element is not in a <div> element like one or more previous <");
                    text.append(name).append(L"> elements. All name-value groups must be in <div> elements or none of "
                                             L"them must be.");
                    error(in, 2019061702, text, *node);
                }
                checkName(*node, name);
                continue;
            }
            if (equalsNoCase(name, L"dd")) {
                ddCount++;
                // This depends on order, not on the final count. In a div with dd then dt, the dd
                // is reported here and the dt as misplaced. With no dt at all, check adds its own
                // message on the div.
                if (dtCount == 0) {
                    StrStore text(L"Is there a missing <dt> element? Name-value groups must consist of one or more "
                                  L"names (<dt> elements) followed by one or more values (<dd> elements). <");
                    text.append(name).append(L"> is not valid here.");
                    withAdvice(text);
                    error(in, 2019061707, text, *node);
                }
                last = node;
                continue;
            }
            // A div inside a div does not stop the run; it falls through and is reported as not
            // valid.
            if (equalsNoCase(name, L"div") && !inDiv) {
                current = node;
                break;
            }
            StrStore text(L"The <");
            text.append(name).append(L"> element is not valid here.");
            withAdvice(text);
            error(in, -1, text, *node);
        }
        if (first != nullptr && last != nullptr && ddCount == 0 && !isNamed(last, L"dd")) {
            LocStore start;
            first->getTagNameLocation(start);
            StrStore text(L"Name-value groups must end with one or more <dd> elements but none were found. This group "
                          L"was started with the <");
            text.append(nameOf(*first)).append(L"> element in line ").appendLongLong(start.getLine()).append(L".");
            withAdvice(text);
            error(in, 2019061705, text, *last);
        }
    }

    // Names are compared as written, letter case included; a set keeps long lists linear.
    void checkName(const ZrNodeClass &dt, const wchar_t *name)
    {
        StrStoreEx content;
        int state = 0;
        dt.getTextContent(&content, 1, &state);
        StrStore text(content.getString());
        text.trim();
        // Names without text are left out of the set, so several empty dt elements do not count as
        // repeats of each other.
        if (text.isEmpty()) return;
        std::wstring key(text.getString(), text.length());
        // The insert is both the test and the record: second is true for a name not seen before.
        // The key is the trimmed text, so spaces around a name do not make it a different one.
        if (names.insert(std::move(key)).second) return;
        StrStore message(L"The <");
        message.append(name).append(L"> element contains a name");
        // A name of 100 characters or more is left out of the message to keep it short; the repeat
        // is still reported.
        if (text.length() <= 99) message.append(L" (\"").append(text).append(L"\")");
        message.append(L" that has already been used. Within a single <").append(tag);
        message.append(L"> element, there should not be more than one <").append(name);
        message.append(L"> element for each name.");
        // HTML says "should" here: advice, not a broken rule.
        const LocStore place = placeOf(dt);
        in.addWarningEx(0x1, 2019061706, 0, message, place.isValid() ? &place : nullptr);
    }

    InterpreterW &in;
    const bool moreInfo;
    const StrStore tag;
    // Shared by all runs of the list, so a name in one div clashes with the same name in another.
    std::unordered_set<std::wstring> names;
    // The cursor passed between check and checkDlContents: it holds the start of a run on entry
    // and the node to resume from on return.
    ZrNodeClass *current;
    int64_t divGroups = 0;
    int64_t outsideRuns = 0;
    int64_t dtCount = 0;
    int64_t ddCount = 0;
    ZrNodeClass *first = nullptr;
    ZrNodeClass *last = nullptr;
    bool inDiv = false;
};

}  // namespace

namespace checks {

int64_t runProgram81(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = engine != nullptr ? closedElement(*engine) : nullptr;
    if (element == nullptr) return 0;
    const StrStore tag = tagName(*engine, *element);
    bool items = false, flow = false;
    // The first child that is not blank decides the kind of content. The first child of the other
    // kind is reported and ends the program, so a list gets at most one message: for li, li, p, li
    // it is placed on the p.
    for (uint64_t i = 0; i < element->getChildCount(); i++) {
        const ZrNodeClass *child = element->getChild(static_cast<int64_t>(i));
        if (child == nullptr || isBlankText(*child)) continue;
        if (isNamed(child, L"li")) {
            if (flow) {
                StrStore text(L"The <");
                text.append(tag).append(L"> element must contain either 0 or more <li> elements OR flow content, not "
                                        L"a mix. Because flow content was used first, only more flow content is "
                                        L"expected, and not <li> elements.");
                error(interpreter, -1, text, *child);
                return 0;
            }
            items = true;
            continue;
        }
        if (items) {
            StrStore text(L"The <");
            text.append(tag).append(L"> element must contain either 0 or more <li> elements OR flow content, not a "
                                    L"mix. Because an <li> element was used first, only more <li> elements are "
                                    L"expected .");
            error(interpreter, -1, text, *child);
            return 0;
        }
        flow = true;
    }
    return 0;
}

int64_t runProgram82(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = engine != nullptr ? closedElement(*engine) : nullptr;
    if (element == nullptr) return 0;
    // The reader is a temporary used for one check, so no names or counts carry over from one list
    // to another.
    DescriptionList(interpreter, *engine, *element).check();
    return 0;
}

int64_t runProgram83(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = engine != nullptr ? closedElement(*engine) : nullptr;
    if (element == nullptr) return 0;
    const ZrNodeClass *firstElement = nullptr, *lastElement = nullptr, *caption = nullptr;
    int64_t captions = 0;
    for (uint64_t i = 0; i < element->getChildCount(); i++) {
        const ZrNodeClass *child = element->getChild(static_cast<int64_t>(i));
        // Text is ignored when finding the first and last child, so words before a figcaption do
        // not stop it from being first.
        if (child == nullptr || !child->isElement()) continue;
        if (firstElement == nullptr) firstElement = child;
        lastElement = child;
        if (!isNamed(child, L"figcaption")) continue;
        captions++;
        // Only the first caption is kept for the position test. Later ones are reported with their
        // running number: three captions give messages for use 2 and use 3.
        if (caption == nullptr) {
            caption = child;
            continue;
        }
        const wchar_t *name = nameOf(*child);
        StrStore text(L"The <");
        text.append(name).append(L"> element can only be used once per figure, and it must be the first or last child "
                                 L"contained in the <figure> element. This is <");
        text.append(name).append(L"> use #").appendLongLong(captions).append(L", but <").append(name);
        text.append(L"> should only be used once per figure.");
        error(interpreter, 2011090804, text, *child);
    }
    if (caption == nullptr) {
        // The counter goes up for each figure without a caption, and past the limit nothing is
        // added. The same 3 is given to appendShownTimesNote below, so the two must change
        // together.
        if (interpreter.incrementMsgCount(L"figcaptionconsider_msgcount") > 3) return 0;
        const StrStore tag = tagName(*engine, *element);
        StrStore text(L"The <");
        text.append(tag).append(L"> element does not contain an optional <figcaption> element. The <figcaption> "
                                L"element can be used as the first or last child of a <");
        text.append(tag).append(L"> element to provide a caption or legend.");
        text.appendShownTimesNote(3);
        const LocStore place = placeOf(*element);
        interpreter.addInfoEx(0x1, 2011090803, 11, text, place.isValid() ? &place : nullptr);
        return 0;
    }
    // An only child is both first and last and passes. For img, figcaption, p the caption matches
    // neither end and is reported.
    if (caption != firstElement && caption != lastElement) {
        const wchar_t *name = nameOf(*caption);
        StrStore text(L"The <");
        text.append(name).append(L"> element, if used, must be the first or last child contained in the <figure> "
                                 L"element but this is not the first or last child.");
        error(interpreter, 2011090805, text, *caption);
    }
    return 0;
}

}  // namespace checks
