// The document tree queries: children, descendants, siblings, parent and ancestors of the tag
// being validated, its position and path, counts, and closing the current element early.
// Documents nest without limit, so every walk here is a loop.
#include "api/JobClass.h"
#include "api/StructureStore.h"
#include "checks/builtins/QueryNodes.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/ZrNodeClass.h"
#include "core/LocStore.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"
#include "text/FileStore.h"

namespace {

// Position (from 1, among all child nodes) of the first child element of that name; 0 when none.
int64_t childPosition(const ZrNodeClass *parent, const StrStore &name)
{
    // Callers hand over the result of closedElement() or getParent() unchecked, so a null parent
    // arrives here and counts as having no children.
    if (parent == nullptr)
        return 0;
    const uint64_t n = parent->getChildCount();
    for (uint64_t i = 0; i < n; i++) {
        const ZrNodeClass *child = parent->childAt(static_cast<int64_t>(i));
        // The position counts the text and other nodes before the match as well: with the children
        // text, p, text, img, a search for img gives 4, not 2. Adding 1 keeps a match at index 0
        // apart from the answer 0 for no match.
        if (child->isElement() && child->hasNameNoCase(name))
            return static_cast<int64_t>(i) + 1;
    }
    return 0;
}

// Used by getLocation(2, 2) to step back over the blanks at the end of the token text.
bool isHtmlBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r';
}

bool isNonBlankTextNode(const ZrNodeClass *node)
{
    return node->isText() && node->isNonBlankText();
}

}  // namespace

// Each name is looked up with childPosition(), so a match answers with the child's position among
// all child nodes, not with a plain 1. Without a closed element the lookup gets null and gives 0.
int64_t process_hasChildElement(BuiltinCall &call)
{
    const ZrNodeClass *closed = queries::closedElement(call.interpreter.getEngine());
    queries::NameList names(call, L" for hasChildElement()");
    return names.first([&](const StrStore &name, int64_t) { return childPosition(closed, name); });
}

int64_t process_hasDescendantElement(BuiltinCall &call)
{
    const ZrNodeClass *closed = queries::closedElement(call.interpreter.getEngine());
    queries::NameList names(call, L" for hasDescendantElement()");
    // Unlike hasChildElement(), this gives only 1 or 0, as the search may go below the direct
    // children, where a position in one child list would mean little.
    return names.first([&](const StrStore &name, int64_t) {
        return closed != nullptr && closed->findDescendantNoCase(name) != nullptr ? int64_t{1} : int64_t{0};
    });
}

// hasCSSProperty(name): the current tag's style attribute declares the property.
int64_t process_hasCSSProperty(BuiltinCall &call)
{
    ValEngine *engine = call.interpreter.getEngine();
    queries::NameList names(call, L" for hasCSSProperty()");
    return names.first([&](const StrStore &name, int64_t) {
        return engine != nullptr && styleAttributeHasProperty(*engine, name.getString()) ? int64_t{1} : int64_t{0};
    });
}

int64_t process_hasSiblingElement(BuiltinCall &call)
{
    const ValEngine *engine = call.interpreter.getEngine();
    // Tag, node and parent may each be missing, so every step passes null on. A null parent ends
    // in childPosition(), which then answers 0 for each name.
    const TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    const ZrNodeClass *node = tag != nullptr ? tag->startTagNode : nullptr;
    const ZrNodeClass *parent = node != nullptr ? node->getParent() : nullptr;
    queries::NameList names(call, L" for hasSiblingElement()");
    // The search covers the parent's whole child list, on both sides of the tag and with the tag's
    // own node included. The answer is the position in that list, not a distance from the tag.
    return names.first([&](const StrStore &name, int64_t) { return childPosition(parent, name); });
}

int64_t process_isChildOf(BuiltinCall &call)
{
    const ZrNodeClass *parent = queries::parentElement(call.interpreter);
    queries::NameList names(call, L" for isChildOf()");
    if (parent == nullptr)
        names.skipAll = true;
    // The lambda answers with the position NameList hands in for the name, so the program can tell
    // which of the listed names is the parent's. Without a parent no name can match.
    return names.first([&](const StrStore &name, int64_t position) {
        return parent != nullptr && parent->hasNameNoCase(name) ? position : int64_t{0};
    });
}

int64_t process_isDescendantOf(BuiltinCall &call)
{
    const ValEngine *engine = call.interpreter.getEngine();
    queries::NameList names(call, L" for isDescendantOf()");
    return names.first([&](const StrStore &name, int64_t) {
        return engine != nullptr && queries::findAncestor(*engine, name) != nullptr ? int64_t{1} : int64_t{0};
    });
}

// isInRangeEx(mode, names...): the tag name of the first ancestor found.
int64_t process_isInRangeEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for isInRangeEx()";
    // Cleared before parsing, so that a malformed call or a search without a match leaves an empty
    // text and not an earlier answer.
    call.text().clear();
    int64_t mode = 0;
    if (!call.open(context) || !call.argInt(mode))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    while (call.view.acceptComma()) {
        StrStore name;
        if (!call.argText(name))
            return 0;
        const ZrNodeClass *found = engine != nullptr ? queries::findAncestor(*engine, name) : nullptr;
        if (found == nullptr)
            continue;
        const StrStore *tagName = found->getTagName();
        // The name is taken from the node found, in the node's own spelling. The name asked for
        // stands in only when the node has no tag name.
        call.text().assign(tagName != nullptr ? *tagName : name);
        // The names after the match have not been read yet, so the rest of the call has to be
        // skipped here instead of being closed as it is after the loop.
        call.skipRest();
        // Bit 0 of mode also stores the line of the ancestor's tag name, or -1 when that line is
        // not above 0. The variable is left as it was when the bit is off or no ancestor matches.
        if ((mode & 0x1) != 0) {
            LocStore place;
            found->getTagNameLocation(place);
            call.interpreter.getVariables().setVariableInt(L"isinrangeexline",
                                                           place.getLine() > 0 ? place.getLine() : int64_t{-1});
        }
        return 0;
    }
    call.close(context);
    return 0;
}

// isNChildTag(n [, flags]): n when the latest element is the n-th counted child.
int64_t process_isNChildTag(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for isNChildTag()";
    int64_t n = 0, flags = 0;
    // With a literal number there is no argument list to parse, and flags keeps its 0.
    if (call.hasLiteralInt()) {
        n = call.literalInt();
    } else {
        if (!call.openArgs(context) || !call.argInt(n))
            return 0;
        if (call.view.acceptComma() && !call.argInt(flags))
            return 0;
        if (!call.close(context))
            return 0;
    }
    // Tested after the arguments are read, so the call has been consumed from the program text
    // even when the program type does not fit.
    if (!call.interpreter.isProgramTypeIn(1057, L"isNChildTagRP()"))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    const ZrNodeClass *node = engine != nullptr ? currentNode(*engine) : nullptr;
    if (node == nullptr)
        return 0;
    // A node without children cannot hold the latest element, so the count moves up to its parent.
    // A node that has children is taken as the parent itself.
    if (!node->hasChildren())
        node = node->getParent();
    // The step up may have left the tree, and counting starts at 1, so a smaller n matches no
    // child.
    if (node == nullptr || n < 1)
        return 0;
    const ZrNodeClass *latest = currentTagNode(*engine);
    // Elements always count unless bit 1 of flags is set, which leaves out script and template.
    // Bit 0 adds text nodes that are not blank. With the children script, li and flags 2, the li
    // is the first counted child; with flags 0 it is the second.
    auto counts = [flags](const ZrNodeClass *child) {
        if (!child->isElement())
            return (flags & 0x1) != 0 && isNonBlankTextNode(child);
        return (flags & 0x2) == 0 || !(child->isNamed(L"script") || child->isNamed(L"template"));
    };
    const uint64_t children = node->getChildCount();
    // A tag just started is its parent's last child: the first one is found by looking back to the
    // nearest counted sibling, so that a long run of siblings is not read again for each of them.
    if (n == 1 && children > 0 && node->childAt(static_cast<int64_t>(children - 1)) == latest) {
        // An element that the flags leave out has no place in the count, so it cannot be the
        // first.
        if (!counts(latest))
            return 0;
        // The test comes before the decrement, so the unsigned index never reads below 0. With 4
        // children it visits 2, 1, 0 and skips the latest at 3; with one child the body does not
        // run and the answer is 1.
        for (uint64_t i = children - 1; i-- > 0;)
            if (counts(node->childAt(static_cast<int64_t>(i))))
                return 0;
        return 1;
    }
    int64_t count = 0;
    for (uint64_t i = 0; i < children; i++) {
        const ZrNodeClass *child = node->childAt(static_cast<int64_t>(i));
        // The count moves on only for a counted child, and the walk stops at the n-th. For li, li
        // with the second as latest, n = 2 gives 2 and n = 1 gives 0, since the first counted
        // child is another node.
        if (counts(child) && ++count == n)
            return child == latest ? n : 0;
    }
    return 0;
}

int64_t process_getNumChildElements(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getNumChildElements()";
    StrStore name;
    if (!call.open(context) || !call.argText(name))
        return 0;
    const ZrNodeClass *closed = queries::closedElement(call.interpreter.getEngine());
    int64_t count = 0;
    if (closed != nullptr) {
        const uint64_t n = closed->getChildCount();
        // Only direct children are compared. The count is made before the closing parenthesis is
        // checked, and a malformed call discards it and gives 0.
        for (uint64_t i = 0; i < n; i++) {
            const ZrNodeClass *child = closed->childAt(static_cast<int64_t>(i));
            if (child->isElement() && child->hasNameNoCase(name))
                count++;
        }
    }
    if (!call.close(context))
        return 0;
    return count;
}

int64_t process_getNumAncestorElements(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getNumAncestorElements()";
    int64_t flags = 0;
    if (!call.open(context) || !call.argInt(flags))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    const ZrNodeClass *start = nullptr;
    // At an end tag the count starts from the element being closed, in other events from the
    // current node. Both may be null, which leaves the count at 0.
    if (engine != nullptr)
        start = call.interpreter.isEventMode(InterpreterW::programEndTag) ? queries::closedElement(engine)
                                                                          : currentNode(*engine);
    int64_t count = 0;
    // Starts at the parent, so the element itself is not counted, and ends at the first node that
    // is not an element or when there is no parent left. Bit 0 of flags leaves out nodes for which
    // isFlag80() holds, but the walk still goes on through them to their ancestors.
    for (const ZrNodeClass *node = start != nullptr ? start->getParent() : nullptr; queries::isElementNode(node);
         node = node->getParent())
        if ((flags & 0x1) == 0 || !node->isFlag80())
            count++;
    if (!call.close(context))
        return 0;
    return count;
}

int64_t process_getCurrentNodePath(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getCurrentNodePath()";
    // The path is handed over in call.result, while the returned number stays 0. Clearing it first
    // means that each early return leaves an empty path.
    call.result.clear();
    int64_t flags = 0;
    if (!call.open(context))
        return 0;
    // Accepts either empty parentheses or one number. An immediate right parenthesis already ends
    // the call, so close() must run only in the form with a number.
    if (!call.view.acceptRightParenthesis() && (!call.argInt(flags) || !call.close(context)))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    const ZrNodeClass *node = engine != nullptr ? currentNode(*engine) : nullptr;
    if (node == nullptr)
        return 0;
    StrStore path;
    node->getNodePath(path, static_cast<uint32_t>(flags));
    // In the attribute events the attribute's name is added to the path of its element: a node
    // path P and the attribute href give P/@href. An attribute without a name leaves the path at
    // the element.
    if (call.interpreter.isEventMode(InterpreterW::programAttribute | InterpreterW::programAttributeValue)) {
        if (const TagDisAtt *attribute = currentAttribute(*engine);
            attribute != nullptr && attribute->name().isNotEmpty())
            path.append(L"/@").append(attribute->name());
    }
    call.result.setStrStoreMove(path);
    return 0;
}

int64_t process_endCurrentElement(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for endCurrentElement()";
    if (!call.open(context) || !call.close(context))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    const ZrNodeClass *node = engine != nullptr ? currentNode(*engine) : nullptr;
    // Anything but an element, a missing node included, ends the call without effect. A node that
    // passes came from the engine, so the engine is not null when it is dereferenced below.
    if (!queries::isElementNode(node))
        return 0;
    // Tells impliedEndTag() in which event the element ends: 1 for a start tag program, 2 for an
    // end tag program, 0 for the others.
    int mode = 0;
    if (call.interpreter.isEventMode(InterpreterW::programStartTag))
        mode = 1;
    else if (call.interpreter.isEventMode(InterpreterW::programEndTag))
        mode = 2;
    impliedEndTag(*engine, nullptr, mode);
    return 0;
}

// getLocation(what [, n]) or getLocation(node)
int64_t process_getLocation(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getLocation()";
    LocStore &out = call.location();
    // Reset before anything else, because many paths below fill nothing: an unknown number, a
    // missing node or a place never recorded all answer with this reset location.
    out.reset();
    int64_t what = 0, n = 0;
    if (call.hasLiteralInt()) {
        what = call.literalInt();
    } else {
        // Read as a general value, since the first argument may be a node or a number. A node
        // answers with its own location and n is then ignored; otherwise the value is taken as the
        // number of the place wanted.
        VarStore first;
        if (!call.openArgs(context) || !call.argValue(first))
            return 0;
        if (call.view.acceptComma() && !call.argInt(n))
            return 0;
        if (!call.close(context))
            return 0;
        if (const ZrNodeClass *node = first.getNodePtr()) {
            node->getLocation(out);
            return 0;
        }
        what = first.getInt();
    }
    const ValEngine *engine = call.interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const TagClass *tag = engine->getCurrentTag();
    // Fallback for cases 4 and 8: the name in the tag's first entry. It leaves out untouched when
    // there is no tag or no such entry.
    auto tagNamePlace = [&]() {
        if (tag != nullptr && tag->tagDis.count > 0 && tag->tagDis.getEntry(0) != nullptr)
            tag->tagDis.getEntry(0)->fillNameLocation(out);
    };
    switch (what) {
    case 4:
    case 8: {
        const ZrNodeClass *current = currentNode(*engine);
        // 4 takes the last child of whatever kind, 8 the last child that is an element. When text
        // follows the last element, 4 therefore finds no element and falls back to the tag name,
        // while 8 still finds the element.
        const ZrNodeClass *child = current == nullptr ? nullptr
                                   : what == 4        ? current->lastChild()
                                                      : current->lastChildElement();
        if (child != nullptr && child->isElement())
            child->getTagNameLocation(out);
        if (!out.isValid())
            tagNamePlace();
        break;
    }
    case 2:
    case 10: {
        const StrStoreEx *token = tag != nullptr ? &tag->text : nullptr;
        if (token == nullptr || token->isEmpty() || !token->hasLocData())
            break;
        const int64_t length = static_cast<int64_t>(token->length());
        if (what == 10) {
            // Counts n characters back from the end and keeps the offset inside the token. With a
            // length of 5, n = 0 and n = 1 give 4, n = 2 gives 3 and n = 9 gives 0.
            const int64_t at = n <= 0 ? length - 1 : n > length ? 0 : length - n;
            token->getLocationChecked(out, at, 0);
            out.setLength(1);
        } else if (n == 1) {
            token->getLocationChecked(out, 0, 2);
        } else if (n == 2) {
            // Finds where the trailing blanks begin. For "ab" and two blanks, last stops at 1 and
            // the offset is 2, the first blank; for "ab" alone the offset is 1, the last
            // character. A token of blanks only leaves last at -1 and gives offset 0.
            int64_t last = length - 1;
            while (last >= 0 && isHtmlBlank(token->getString()[last]))
                last--;
            token->getLocationChecked(out, last == length - 1 ? last : last + 1, 0);
        } else {
            token->getLocationChecked(out, 0, 0);
            out.setLength(length);
        }
        break;
    }
    case 3: out = engine->places().elementText; break;
    case 5: out = cssEndLocation(*engine); break;
    case 9:
    case 11:
    case 12: {
        // The first CDATA section outside foreign content, the first one no comment marker
        // precedes, and the first XML processing instruction.
        const int slot = what == 9    ? HtmlRunState::firstCdataSlot
                         : what == 11 ? HtmlRunState::firstUncommentedCdataSlot
                                      : HtmlRunState::firstXmlPiSlot;
        // A slot is empty until its place has been recorded, and out then stays reset.
        if (const LocStore *place = engine->places().tokenSlots[slot].get())
            out = *place;
        break;
    }
    case 6:
        // Makes a location from a line number alone, at column 1. Lines count from 1, so a smaller
        // n gives none.
        if (n > 0)
            out = LocStore(n, 1);
        break;
    case 7:
        // What the comment check of checkStringEx 5 found: n 1 the "<!--", n 0 the "--" run.
        if ((n == 0 || n == 1) && engine->rules().locations[n == 1 ? 0 : 1].isValid())
            out = engine->rules().locations[n == 1 ? 0 : 1];
        break;
    case 14: {
        const JobClass *job = engine->getJobContext().job;
        const int64_t lines = job != nullptr ? job->document.getLineCount() : 0;
        if (lines > 0)
            out = LocStore(lines, static_cast<int64_t>(job->document.getLine(lines - 1)->length()) + 1);
        break;
    }
    case 13: {
        const ZrNodeClass *last = currentNodeLastChild(*engine);
        // n counts child nodes of every kind from 1. It is tested against 1 before the cast, as a
        // negative n would otherwise turn into a huge unsigned number.
        if (last != nullptr && n >= 1 && static_cast<uint64_t>(n) <= last->getChildCount())
            last->childAt(n - 1)->getLocation(out);
        break;
    }
    default: break;
    }
    return 0;
}
