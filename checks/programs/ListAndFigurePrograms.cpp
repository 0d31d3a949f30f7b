// Programs 81, 82 and 83: the children of a list, a description list and a figure, read from
// the outline once the element has been closed (end-tag programs).
#include <string>
#include <unordered_set>

#include "checks/programs/ElementWalk.h"
#include "checks/programs/ListTableImagePrograms.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"

namespace {

using checks::isNamed;
using checks::nameOf;

// Checks the children of a closed list, description list or figure in the outline and reports what
// breaks its content rules. Each program starts from the element closedElement() finds and returns
// 0 either way; findings leave through report(). Programs 81 and 83 make one pass over the direct
// children. Program 82 hands the list to DescriptionList, whose check() cuts the children into
// group runs that share a cursor, counters and the set of names met so far.
bool isBlankText(const ZrNodeClass &node)
{
    return !node.isElement() && (node.isComment() || (node.isText() && !node.hasContent(1)));
}

// An element or a text with content; comments and blank texts are passed over.
bool isItem(const ZrNodeClass &node)
{
    return node.isElement() || (node.isText() && !node.isComment() && node.hasContent(1));
}

ZrNodeClass *nextItem(const ZrNodeClass &node)
{
    for (ZrNodeClass *n = node.nextSibling(0); n != nullptr; n = n->nextSibling(0))
        if (isItem(*n))
            return n;
    return nullptr;
}

ZrNodeClass *firstItem(const ZrNodeClass &node)
{
    return node.findChildFrom(0, 3);
}

LocStore placeOf(const ZrNodeClass &node)
{
    LocStore place;
    node.getLocation(place);
    return place;
}

// The closed element: the last child of the innermost open element.
ZrNodeClass *closedElement(ValEngine &engine)
{
    // A last child that is not an element gives null, which makes the calling program return
    // without a message.
    ZrNodeClass *node = currentNodeLastChild(engine);
    return node != nullptr && node->isElement() ? node : nullptr;
}

// The current tag's name as written, else the element's own.
StrStore tagName(ValEngine &engine, const ZrNodeClass &element)
{
    const TagClass *tag = engine.getCurrentTag();
    const TagDisAtt *entry = tag != nullptr && tag->tagDis.count > 0 ? tag->tagDis.getEntry(0) : nullptr;
    if (entry != nullptr && entry->name().isNotEmpty())
        return StrStore(entry->name().getString());
    return StrStore(nameOf(element));
}

void error(InterpreterW &interpreter, CheckMessage message, const ZrNodeClass &at, const CheckArgs &args = {})
{
    const LocStore place = placeOf(at);
    // A node without a valid location is still reported, just with no place attached.
    report(interpreter, message, place.isValid() ? &place : nullptr, args);
}

// One description list being read.
class DescriptionList {
public:
    DescriptionList(InterpreterW &interpreter, ValEngine &engine, const ZrNodeClass &list)
        : in(interpreter), tag(tagName(engine, list)), current(firstItem(list))
    {}

    // For dt dd dt dd div, the first run stops at the second dt, the second run at the div, and
    // the div's children form the third. The dt that stops one run opens the next, where the dd
    // count is zero again, so it is consumed there.
    void check()
    {
        while (current != nullptr) {
            if (!isNamed(current, L"div")) {
                outsideRuns++;
                inDiv = false;
                checkDlContents();
                continue;
            }
            // Kept apart from the cursor because checkDlContents() overwrites current; the walk
            // resumes from this node.
            ZrNodeClass *div = current;
            divGroups++;
            inDiv = true;
            current = firstItem(*div);
            checkDlContents();
            if (dtCount == 0) {
                error(in, CheckMessage::dlDivWithoutDt, *div, {.text1 = nameOf(*div)});
            }
            current = nextItem(*div);
        }
    }

private:
    // One group run from the current node; leaves the current node where it stopped (null at
    // the end of the run's siblings).
    void checkDlContents()
    {
        // These describe a single run, while names, divGroups and outsideRuns last for the whole
        // list. check() reads dtCount before the next run clears it.
        dtCount = ddCount = 0;
        first = last = nullptr;
        ZrNodeClass *node = current;
        // Stays null unless a break below sets it, which tells check() that the siblings are used
        // up.
        current = nullptr;
        for (; node != nullptr; node = nextItem(*node)) {
            if (!node->isElement()) {
                error(in, CheckMessage::dlText, *node);
                continue;
            }
            const wchar_t *name = nameOf(*node);
            if (equalsNoCase(name, L"script") || equalsNoCase(name, L"template"))
                continue;
            if (equalsNoCase(name, L"dt")) {
                // Outside a div, a dt after a dd opens the next group, so it is left uncounted for
                // the next run. Inside a div the loop goes on and the dt is reported as
                // dlDtAfterDd.
                if (ddCount > 0 && !inDiv) {
                    current = node;
                    break;
                }
                dtCount++;
                if (first == nullptr)
                    first = node;
                last = node;
                if (ddCount > 0) {
                    error(in, CheckMessage::dlDtAfterDd, *node, {.text1 = name});
                }
                // Compares with what came earlier in the list: in dt dd div(dt dd) the dt inside
                // the div is reported, in div(dt dd) dt dd the one outside.
                if (inDiv && outsideRuns > 0) {
                    error(in, CheckMessage::dlDtInDivUnlikeOthers, *node, {.text1 = name});
                } else if (!inDiv && divGroups > 0) {
                    error(in, CheckMessage::dlDtNotInDivLikeOthers, *node, {.text1 = name});
                }
                checkName(*node, name);
                continue;
            }
            if (equalsNoCase(name, L"dd")) {
                ddCount++;
                // Looks at the run so far, so dd dd dt gives two messages, one for each dd ahead
                // of the dt.
                if (dtCount == 0) {
                    error(in, CheckMessage::dlMissingDt, *node, {.text1 = name});
                }
                last = node;
                continue;
            }
            if (equalsNoCase(name, L"div") && !inDiv) {
                current = node;
                break;
            }
            error(in, CheckMessage::dlElementNotValid, *node, {.text1 = name});
        }
        // Without a dd, last holds the final dt of the run. For dt dt div the message sits on the
        // second dt and names the first one with its line.
        if (first != nullptr && last != nullptr && ddCount == 0 && !isNamed(last, L"dd")) {
            LocStore start;
            first->getTagNameLocation(start);
            error(in, CheckMessage::dlGroupWithoutDd, *last,
                  {.text1 = nameOf(*first), .int1 = static_cast<int64_t>(start.getLine())});
        }
    }

    // Names are compared as written, letter case included; a set keeps long lists linear.
    void checkName(const ZrNodeClass &dt, const wchar_t *name)
    {
        StrStoreEx content;
        int state = 0;
        dt.getTextContent(&content, 1, &state);
        StrStore text(content.getString());
        // Surrounding space must not make equal names differ; a dt without text takes no part in
        // the comparison.
        text.trim();
        if (text.isEmpty())
            return;
        std::wstring key(text.getString(), text.length());
        // A new name ends here. The set spans all groups and divs, so a third use is reported like
        // the second.
        if (names.insert(std::move(key)).second)
            return;
        // HTML says "should" here: advice, not a broken rule.
        const LocStore place = placeOf(dt);
        const CheckArgs args{.text1 = name, .text2 = text.getString(), .text3 = tag.getString()};
        // From 100 characters on, the "shown" part is left out; the arguments stay the same.
        if (text.length() <= 99)
            report(in, CheckMessage::dlNameRepeated, place.isValid() ? &place : nullptr, args, {L"shown"});
        else
            report(in, CheckMessage::dlNameRepeated, place.isValid() ? &place : nullptr, args);
    }

    InterpreterW &in;
    const StrStore tag;
    std::unordered_set<std::wstring> names;
    ZrNodeClass *current;
    int64_t divGroups = 0;
    int64_t outsideRuns = 0;
    int64_t dtCount = 0;
    int64_t ddCount = 0;
    ZrNodeClass *first = nullptr;
    ZrNodeClass *last = nullptr;
    // Must be set before checkDlContents(), which takes its stopping points and dt checks from it.
    bool inDiv = false;
};

}  // namespace

namespace checks {

// Two flags find the first switch between li items and other content; it is reported and the pass
// stops, so a list yields at most one message. For li, p the p is reported; for p, li the li is.
int64_t runProgram81(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = engine != nullptr ? closedElement(*engine) : nullptr;
    if (element == nullptr)
        return 0;
    const StrStore tag = tagName(*engine, *element);
    bool items = false, flow = false;
    for (uint64_t i = 0; i < element->getChildCount(); i++) {
        const ZrNodeClass *child = element->getChild(static_cast<int64_t>(i));
        if (child == nullptr || isBlankText(*child))
            continue;
        if (isNamed(child, L"li")) {
            if (flow) {
                error(interpreter, CheckMessage::listFlowThenItems, *child, {.text1 = tag.getString()});
                return 0;
            }
            items = true;
            continue;
        }
        if (items) {
            error(interpreter, CheckMessage::listItemsThenFlow, *child, {.text1 = tag.getString()});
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
    if (element == nullptr)
        return 0;
    DescriptionList(interpreter, *engine, *element).check();
    return 0;
}

// Gathers the first and last child elements and the first figcaption in one pass. Position is
// judged after the loop, because the last element is not known earlier. Text is passed over, so
// text ahead of a figcaption does not make it misplaced.
int64_t runProgram83(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *element = engine != nullptr ? closedElement(*engine) : nullptr;
    if (element == nullptr)
        return 0;
    const ZrNodeClass *firstElement = nullptr, *lastElement = nullptr, *caption = nullptr;
    int64_t captions = 0;
    for (uint64_t i = 0; i < element->getChildCount(); i++) {
        const ZrNodeClass *child = element->getChild(static_cast<int64_t>(i));
        if (child == nullptr || !child->isElement())
            continue;
        if (firstElement == nullptr)
            firstElement = child;
        lastElement = child;
        if (!isNamed(child, L"figcaption"))
            continue;
        captions++;
        if (caption == nullptr) {
            caption = child;
            continue;
        }
        const wchar_t *name = nameOf(*child);
        error(interpreter, CheckMessage::figcaptionRepeated, *child, {.text1 = name, .int1 = captions});
    }
    if (caption == nullptr) {
        // The counter is raised only for a figure without a caption; once the returned count
        // exceeds 3, the message is dropped.
        if (incrementMsgCount(interpreter, L"figcaptionconsider_msgcount") > 3)
            return 0;
        const StrStore tag = tagName(*engine, *element);
        const LocStore place = placeOf(*element);
        report(interpreter, CheckMessage::figureWithoutCaption, place.isValid() ? &place : nullptr,
               {.text1 = tag.getString()});
        return 0;
    }
    // With img, figcaption, p the caption is at neither end and is reported; a sole child element
    // is both first and last.
    if (caption != firstElement && caption != lastElement) {
        error(interpreter, CheckMessage::figcaptionMisplaced, *caption, {.text1 = nameOf(*caption)});
    }
    return 0;
}

}  // namespace checks
