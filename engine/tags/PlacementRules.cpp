// Where the current tag or text stands (checkRange, checkRangeEx, checkTagLocation), which
// elements a section holds (checkTagUsed), and which attributes the current tag carries
// (requireAllAttributes, requireOneAttribute, requireMutuallyExclusiveAttributes,
// checkTagAttributes). Some of their messages are records handed to the store directly.
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/StructureStore.h"
#include "config/ElementPredicates.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/Exception.h"
#include "core/LocStore.h"
#include "core/MessageIds.h"
#include "engine/CheckReport.h"
#include "engine/ContentModels.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/OpenElementIndex.h"
#include "engine/tags/CheckRowParts.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace content {
namespace {

// A null node and a node without a tag name both give the empty text, so a caller can put the
// result into a message unchecked.
const wchar_t *nameOf(const ZrNodeClass *node)
{
    const StrStore *name = node != nullptr ? node->getTagName() : nullptr;
    return name != nullptr ? name->getString() : L"";
}

// A message record for the store: numbered after the store's count of its type, no engine code.
int32_t addRecord(InterpreterW &interpreter, int32_t type, int32_t id, const StrStore &text, const LocStore &place,
                  const VarStore *category)
{
    // A run without an engine or without a message store ends in addRejected; no record is built
    // for it.
    ValEngine *engine = interpreter.getEngine();
    MsgStore *store = engine != nullptr ? messageStore(*engine) : nullptr;
    if (store == nullptr)
        return MsgStore::addRejected;
    auto message = std::make_unique<MessageClass>(store);
    // The number continues the count of the record's own type: with 4 errors counted, the next
    // error gets 5. A type without a counter starts at 1.
    const uint32_t *count = store->counts.ofType(type);
    // A place that was not set goes in as null instead of as an invalid location.
    message->set(place.isValid() ? &place : nullptr, count != nullptr ? static_cast<int32_t>(*count) + 1 : 1, -1, type,
                 text, id);
    // A string category is taken as the text itself; a number other than 0 is resolved through the
    // engine. With the number 0, or a value that is neither, no category is set here.
    if (category != nullptr) {
        if (const StrStore *name = category->getStringIfString())
            message->setCategoryText(*name);
        else if (category->isNumber() && category->getInt() != 0)
            message->setCategoryFromEngine(engine, static_cast<int32_t>(category->getInt()));
    }
    // The unique_ptr has to let go before the call: the store takes the message over, and a
    // pointer still held here would delete it at the end of the function.
    MessageClass *taken = message.release();
    return store->add_TakesMessage(&taken);
}

// The place of the records on where a tag or text stands. The attribute checks point at the tag's
// name or at an attribute instead.
LocStore programPlace(const InterpreterW &interpreter)
{
    LocStore place;
    getDefaultMessageLocation(interpreter, place, InterpreterW::msgError);
    return place;
}

// The result points into the engine's current tag, so it is to be fetched again for each check and
// not kept beyond that tag. It is null when there is no engine or no current tag.
TagDis *currentTagDis(const InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    return tag != nullptr ? &tag->tagDis : nullptr;
}

// Entry 0 is the tag name itself and the attributes follow from 1. That is why the checks below
// can read an attribute index of 0 as "not there".
StrStore currentTagName(const InterpreterW &interpreter)
{
    TagDis *dis = currentTagDis(interpreter);
    const TagDisAtt *entry = dis != nullptr && dis->count > 0 ? dis->getEntry(0) : nullptr;
    return entry != nullptr ? StrStore(entry->name().getString()) : StrStore();
}

// The nearest open element of the name, from the current node up; skipCurrentTag starts at the
// parent while the current node is the current tag's own. The open-element index answers
// without walking up an outline that may be 100,000 levels deep.
struct Nearest {
    const ZrNodeClass *node = nullptr;
    uint64_t order = 0;  // 0: found by walking
};

// The index knows the innermost open element of a name. That answer is enough unless it is the
// current tag's own node and the caller wants it left out; then the next one outward has to be
// looked for by walking.
Nearest nearestOpen(const ValEngine &engine, const StrStore &name, bool skipCurrentTag)
{
    const OpenElementIndex::Open open = engine.htmlRun().openElements.innermost(name.getString(), name.length());
    if (!open)
        return {};
    ZrNodeClass *current = currentNode(engine);
    // The skip matters just when the innermost match, the current node and the current tag's node
    // are one and the same. In an a inside an a, with the inner one as the current tag, the index
    // gives the inner one and the walk below finds the outer.
    if (!skipCurrentTag || open.node != current || current != currentTagNode(engine))
        return {open.node, open.order};
    // The walk ends at the first parent that is not an element. What it finds gets order 0, which
    // tells isBelow that there is no opening order to compare.
    for (const ZrNodeClass *node = current->getParent(); node != nullptr && node->isElement(); node = node->getParent())
        if (node->hasNameNoCase(name))
            return {node, 0};
    return {};
}

// Strictly below: an element is not below itself, by either of the two ways of finding out.
bool isBelow(const Nearest &node, const Nearest &ancestor)
{
    // Both nodes are open at the same time and so lie on one chain of ancestors; the one with the
    // higher order is the deeper one. This saves the walk in deep outlines.
    if (node.order != 0 && ancestor.order != 0)
        return node.order > ancestor.order;
    // At least one node was found by walking and has no order, so the parents decide. A null node
    // is below nothing.
    for (const ZrNodeClass *n = node.node != nullptr ? node.node->getParent() : nullptr; n != nullptr;
         n = n->getParent())
        if (n == ancestor.node)
            return true;
    return false;
}

// The items as "<a>, <b>" or as quoted names joined with "and".
void bracketList(StrStore &out, const std::vector<StrStore> &names, size_t from)
{
    // The separator depends on from, not on 0, so a list that leaves out its first name does not
    // begin with a comma: table, tr, td from 1 gives "<tr>, <td>".
    for (size_t i = from; i < names.size(); i++) {
        if (i > from)
            out.append(L", ");
        out.append(L"<").append(names[i]).append(L">");
    }
}

void quotedListWithAnd(StrStore &out, const std::vector<const StrStore *> &names)
{
    for (size_t i = 0; i < names.size(); i++) {
        // Two names give "a" and "b" without a comma; three give "a", "b", and "c", with the comma
        // before the last "and" as well.
        if (i > 0)
            out.append(names.size() == 2 ? L" and " : (i + 1 == names.size() ? L", and " : L", "));
        out.append(L"\"").append(*names[i]).append(L"\"");
    }
}

// The first element below section (document order) that satisfies test; skip names are not
// entered.
template <class Test>
const ZrNodeClass *findBelow(const ZrNodeClass *section, const std::vector<StrStore> &skip, Test &&test)
{
    // Each stack entry holds a node and the index of its next child, so deep nesting costs heap
    // and not call stack. The section itself is not tested, just what lies below it.
    std::vector<std::pair<const ZrNodeClass *, uint64_t>> stack{{section, 0}};
    while (!stack.empty()) {
        auto &top = stack.back();
        if (top.second >= top.first->getChildCount()) {
            stack.pop_back();
            continue;
        }
        // The child index moves on before the push further down: push_back may move the stack's
        // storage, after which top must not be used.
        const ZrNodeClass *child = top.first->childAt(static_cast<int64_t>(top.second++));
        if (!child->isElement())
            continue;
        // The skip test comes before the caller's test, so an element with a skipped name is
        // neither a hit nor entered, even when its name is also the one looked for.
        bool skipped = false;
        for (const StrStore &s : skip)
            if (child->hasNameNoCase(s))
                skipped = true;
        if (skipped)
            continue;
        // Testing an element before its children are visited is what makes the first hit the first
        // in document order.
        if (test(child))
            return child;
        if (child->hasChildren())
            stack.push_back({child, 0});
    }
    return nullptr;
}

// Under the document type flag the name in square brackets counts as well: a tag with [src] then
// meets a requirement for src. The plain name is tried first.
bool hasAttributeForRequirement(const ValEngine *engine, const TagDis &dis, const StrStore &name)
{
    if (dis.findAtt(name) != 0)
        return true;
    if (engine != nullptr && isDocTypeFlag0x1000000(*engine)) {
        StrStore bracketed(L"[");
        bracketed.append(name).append(L"]");
        return dis.findAtt(bracketed) != 0;
    }
    return false;
}

}  // namespace

// names[0] is the container and the rest are elements wanted between it and the current place. The
// result is 0 when the container is not open, 1 when it is open but none of the others is open
// inside it, else the 1-based position of the first listed name that is. For table, tr, td with a
// tr open in the table it is 2.
int64_t checkRange(InterpreterW &interpreter, uint32_t flags, const std::vector<StrStore> &names)
{
    try {
        const ValEngine *engine = interpreter.getEngine();
        if (engine == nullptr || names.empty())
            return 0;
        // Flag 0x2 leaves the current tag's own element out, for the container and for the further
        // names alike.
        const Nearest container = nearestOpen(*engine, names[0], (flags & 0x2) != 0);
        if (container.node == nullptr)
            return 0;
        for (size_t i = 1; i < names.size(); i++) {
            const Nearest found = nearestOpen(*engine, names[i], (flags & 0x2) != 0);
            // Being open is not enough: a tr around an inner table lies above the nearest table
            // and does not count. The order of the list decides, not nearness, so with tr and td
            // both open in the table the result is that of tr.
            if (found.node != nullptr && isBelow(found, container))
                return static_cast<int64_t>(i) + 1;
        }
        // Flag 0x1 asks for the message. The result is 1 with or without it.
        if ((flags & 0x1) == 0)
            return 1;
        const StrStore &f = names[0];
        StrStore list;
        bracketList(list, names, 1);
        const size_t further = names.size() - 1;
        StrStore text;
        const StrStore t = currentTagName(interpreter);
        MessageTable::Args args;
        args.text1 = t.getString();
        args.text2 = f.getString();
        args.text3 = list.getString();
        const auto part = [&](const wchar_t *key) { appendCheckPart(text, CheckMessage::requiredAncestor, key, args); };
        // The sentence is put together from parts because the article before an element name
        // depends on that name. Events of a start tag or its attributes get the wording about an
        // element, other events the wording about text.
        if (interpreter.isEventMode(InterpreterW::programStartTag | InterpreterW::programAttribute |
                                    InterpreterW::programAttributeValue)) {
            part(L"contained");
            text.append(articleFor(f));
            part(L"element");
            // The wording depends on how many names follow the container: none, one (which gets
            // its own article) or a list of two or more.
            if (further >= 2) {
                part(L"further-many");
            } else if (further == 1) {
                part(L"further-one");
                text.append(articleFor(names[1]));
                part(L"list-element");
            } else {
                part(L"further-none");
            }
        } else if (further >= 2) {
            part(L"text-contained");
            text.append(articleFor(f));
            part(L"text-further-many");
        } else if (further == 1) {
            part(L"text-contained");
            text.append(articleFor(f));
            part(L"text-further-one");
            text.append(articleFor(names[1]));
            part(L"list-element");
        } else {
            part(L"text-further-none");
        }
        addRecord(interpreter, MessageClass::typeError, -1, text, programPlace(interpreter), nullptr);
        return 1;
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkRangeFault, e);
    }
}

// Gives the 1-based position of the first listed name that is open around the current text, or 0.
// The order of the list decides, not which element is nearest.
int64_t checkTextInSections(InterpreterW &interpreter, uint32_t flags, const std::vector<StrStore> &names,
                            bool arrayForm)
{
    // Outside a text event flag 0x2 is dropped, and without it the check answers 0 at once. So it
    // takes both the flag and a text event to get further.
    if (!interpreter.isEventMode(InterpreterW::programText))
        flags &= ~0x2u;
    const ValEngine *engine = interpreter.getEngine();
    if ((flags & 0x2) == 0 || engine == nullptr)
        return 0;
    for (size_t i = 0; i < names.size(); i++) {
        // The current node is not skipped here, unlike for a tag: it is the element that holds the
        // text.
        if (nearestOpen(*engine, names[i], false).node == nullptr)
            continue;
        if ((flags & 0x1) != 0) {
            MessageTable::Args args;
            args.text2 = names[i].getString();
            StrStore text;
            appendCheckPart(text, CheckMessage::textInSection, L"found", args);
            text.append(articleFor(names[i]));
            appendCheckPart(text, CheckMessage::textInSection, L"section", args);
            // The form in which the names were passed changes the end of the message, not the
            // result.
            appendCheckPart(text, CheckMessage::textInSection, arrayForm ? L"array" : L"plain", args);
            addRecord(interpreter, MessageClass::typeError, -1, text, programPlace(interpreter), nullptr);
        }
        return static_cast<int64_t>(i) + 1;
    }
    return 0;
}

// Each mode asks one question about the current tag's place: 1 is yes and 0 is no. -1 means that
// it could not be asked: no engine, an unknown mode, or no node or parent in modes 1 and 3.
int64_t checkTagLocation(InterpreterW &interpreter, int64_t mode, uint32_t flags)
{
    try {
        ValEngine *engine = interpreter.getEngine();
        if (engine == nullptr)
            return -1;
        const ZrNodeClass *x = currentTagNode(*engine);
        const ZrNodeClass *p = x != nullptr ? x->getParent() : nullptr;
        const StrStore t = currentTagName(interpreter);
        const LocStore place = programPlace(interpreter);
        // The element whose ancestors the context tests read.
        const bool fromCurrent = interpreter.isEventMode(InterpreterW::programText | InterpreterW::programEndTag |
                                                         InterpreterW::programForcedUserFunction);
        // For text, an end tag or a forced user function the current node is the innermost element
        // around the place. Otherwise the search starts at the parent, so that the tag's own
        // attributes do not count as its context.
        const ZrNodeClass *context = fromCurrent ? currentNode(*engine) : p;
        // With null for values it is enough that an ancestor has the attribute; otherwise values
        // is a list ended by null. An ancestor with another value does not end the search, so a
        // role further out can still match.
        auto contextHas = [&](const wchar_t *attribute, const wchar_t *const *values) {
            for (const ZrNodeClass *n = context; n != nullptr && n->isElement(); n = n->getParent()) {
                const StrStore *value = n->getAttributeValue(attribute, 2);
                if (value == nullptr)
                    continue;
                if (values == nullptr)
                    return true;
                for (const wchar_t *const *v = values; *v != nullptr; v++)
                    if (value->equalsNoCase(*v))
                        return true;
            }
            return false;
        };
        switch (mode) {
        case 1:
        case 3: {
            if (x == nullptr || p == nullptr)
                return -1;
            // The siblings are read from the first one up to the tag itself. Reaching the tag
            // before anything that counts means yes.
            for (uint64_t i = 0; i < p->getChildCount(); i++) {
                const ZrNodeClass *c = p->childAt(static_cast<int64_t>(i));
                if (c == x)
                    return 1;
                if (mode == 1) {
                    // Flag 0x2 makes a track element count in mode 1 although it need not be flow
                    // content. It gets its own message, which names it.
                    const bool track = (flags & 0x2) != 0 && c->isElement() && c->isNamed(L"track");
                    if (!isFlowContent(c) && !track)
                        continue;
                    if ((flags & 0x1) != 0) {
                        if (track)
                            report(interpreter, CheckMessage::beforeTrackElements, &place,
                                   {.text1 = t.getString(), .text2 = nameOf(c)});
                        else
                            report(interpreter, CheckMessage::beforeFlowContent, &place, {.text1 = t.getString()});
                    }
                    return 0;
                }
                // Mode 3 passes over blank text and nothing else: a comment, an element or text
                // with visible characters before the tag makes the answer 0.
                if (c->isText() && !c->isComment() && !c->isNonBlankText())
                    continue;
                if ((flags & 0x1) != 0) {
                    report(interpreter, CheckMessage::firstInParent, &place,
                           {.text1 = t.getString(), .text2 = nameOf(p)});
                }
                return 0;
            }
            return 1;
        }
        case 2: {
            // The nearest enclosing a decides by itself: when it has no href, an a further out
            // that has one is not looked at. The value of href plays no part.
            const ZrNodeClass *a = nearestOpen(*engine, StrStore(L"a"), true).node;
            return a != nullptr && a->findAttributeNoCaseWcs(L"href", 0) != nullptr ? 1 : 0;
        }
        case 4: {
            // An open fieldset is enough in every document type. The group and radiogroup roles
            // stand in for it just under the document type flag.
            if (nearestOpen(*engine, StrStore(L"fieldset"), true).node != nullptr)
                return 1;
            static const wchar_t *const groups[] = {L"group", L"radiogroup", nullptr};
            return (getDocTypeFlags(*engine) & 0x2000000) != 0 && contextHas(L"role", groups) ? 1 : 0;
        }
        case 5: return (getDocTypeFlags(*engine) & 0x2000000) != 0 && contextHas(L"aria-label", nullptr) ? 1 : 0;
        case 6:
            if (p == nullptr)
                return 0;
            // A div counts when it is a direct child of dl; a div inside such a div does not.
            return p->isNamed(L"dl") ||
                           (p->isNamed(L"div") && p->getParent() != nullptr && p->getParent()->isNamed(L"dl"))
                       ? 1
                       : 0;
        default: return -1;
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkTagLocationFault, e);
    }
}

// The result is 0 when there is no section to search and 1 when nothing was found. Without names,
// 2 says that some element is there; with names, it is the position of the first name found plus
// 2, so 2 for the first name and 3 for the second.
int64_t checkTagUsed(InterpreterW &interpreter, const TagUsedArgs &args)
{
    ValEngine *engine = interpreter.getEngine();
    if (engine == nullptr)
        return 0;
    const uint32_t flags = args.flags;
    // Flag 0x2 searches the last child of the current node instead of an open element. The section
    // name passed in is then not used, and the message takes the name from the node.
    const ZrNodeClass *section =
        (flags & 0x2) != 0 ? currentNodeLastChild(*engine) : nearestOpen(*engine, args.section, false).node;
    if (section == nullptr)
        return 0;
    int64_t result = 1;
    // The variable is set before the search, so a script can read the section's line whatever the
    // result is. A line that is not known becomes 0.
    if ((flags & 0x200) != 0) {
        LocStore place;
        section->getTagNameLocation(place);
        interpreter.getVariables().setVariableInt(L"checktagusedopenlinenum",
                                                  place.getLine() > 0 ? place.getLine() : 0);
    }
    const ZrNodeClass *current = currentNode(*engine);
    // Flag 0x4 keeps the current node from being a hit. Its children are still searched, because
    // findBelow enters an element that failed the test.
    auto counts = [&](const ZrNodeClass *n) { return (flags & 0x4) == 0 || n != current; };
    StrStore list;
    bool report = false;
    if (!args.names.empty()) {
        for (size_t i = 0; i < args.names.size(); i++) {
            const StrStore &name = args.names[i];
            // Each name gets its own search of the whole section, so the order of the list goes
            // before document order: for ul, ol the result is 2 when both occur, even if the ol
            // comes first.
            const ZrNodeClass *found = findBelow(
                section, args.skip, [&](const ZrNodeClass *n) { return n->hasNameNoCase(name) && counts(n); });
            if (found != nullptr) {
                // The script gets the name of the element that was found, not the text from the
                // list.
                if ((flags & 0x80) != 0) {
                    StrStore foundName(nameOf(found));
                    interpreter.getVariables().setVariableString(L"checktagusedtagname", foundName);
                }
                return static_cast<int64_t>(i) + 2;
            }
            list.append(L"<").append(name).append(L"> ");
        }
        // This point is reached when none of the names was found, as a hit returns from inside the
        // loop.
        report = true;
    } else {
        const bool any = findBelow(section, args.skip, counts) != nullptr;
        if (any)
            result = 2;
        // Without names, flag 0x20 turns the check round: it then reports a section that holds no
        // element, else one that holds some.
        report = (flags & 0x20) != 0 ? !any : any;
    }
    if (!report || (flags & 0x1) == 0)
        return result;
    // Each name was added with a space after it; the last one has to go before the list is put
    // into the message.
    list.trim();
    const StrStore sectionName((flags & 0x2) != 0 ? StrStore(nameOf(section)) : args.section);
    StrStore text(args.prefixText);
    int32_t type = MessageClass::typeError;
    MessageTable::Args parts;
    parts.text2 = sectionName.getString();
    parts.text3 = list.getString();
    const wchar_t *key = L"many";
    // This case is the one that gives a warning instead of an error, so it is tested before the
    // other case without names. Two or more names keep the key "many".
    if (args.names.empty() && (flags & 0x20) != 0) {
        type = MessageClass::typeWarning;
        key = L"should-use";
    } else if (args.names.size() == 1) {
        key = args.arrayForm ? L"one-array" : L"one";
    } else if (args.names.empty()) {
        key = args.arrayForm ? L"none-array" : L"none";
    }
    appendCheckPart(text, CheckMessage::requiredElements, key, parts);
    addRecord(interpreter, type, -1, text, programPlace(interpreter), nullptr);
    return result;
}

namespace {

// Per element, the first element of each listed name below it (position in the list, node),
// with the children it was found from: an element that gained a child since is walked again.
class FirstNamedElements : public TagRuleState::SubtreeSummaries {
public:
    using Found = std::vector<std::pair<size_t, const ZrNodeClass *>>;
    // The list is held by pointer, and the positions in the entries are indexes into it. The
    // entries mean nothing for another list, and this one has to live as long as the table is used
    // with it.
    explicit FirstNamedElements(const std::vector<StrStore> *names) : names(names) {}
    const std::vector<StrStore> *names;
    std::vector<const ZrNodeClass *> answer;  // the last call's, filled again at every call

    // Null means "not known, walk it"; an empty answer is a known one and says that none of the
    // names occurs below. The child count and the last child must be those of the time of keeping.
    const Found *find(const ZrNodeClass &element) const
    {
        const auto it = entries.find(&element);
        if (it == entries.end() || it->second.childCount != element.getChildCount() ||
            it->second.lastChild != lastChildOf(element))
            return nullptr;
        return &it->second.found;
    }
    void keep(const ZrNodeClass &element, Found found)
    {
        entries[&element] = Entry{element.getChildCount(), lastChildOf(element), std::move(found)};
    }
    // What a parent took in is asked for again only through the parent, and made again from
    // the subtree if the parent changes: the table holds only what no parent took in.
    void forget(const ZrNodeClass &element) { entries.erase(&element); }

private:
    struct Entry {
        uint64_t childCount = 0;
        const ZrNodeClass *lastChild = nullptr;
        Found found;
    };
    // An element without children is recorded with null, so that gaining its first child shows as
    // a change.
    static const ZrNodeClass *lastChildOf(const ZrNodeClass &element)
    {
        return element.hasChildren() ? element.lastChild() : nullptr;
    }
    std::unordered_map<const ZrNodeClass *, Entry> entries;
};

// What an SVG foreignObject or a template holds is not the content of the elements around it
// (the parser closes no paragraph across either), so a block there sits in no outer element.
bool startsOwnFlow(const ZrNodeClass &element)
{
    static const StrStore foreignObject(L"foreignObject");
    static const StrStore templateName(L"template");
    return element.hasNameNoCase(foreignObject) || element.hasNameNoCase(templateName);
}

// Adds what is not yet found: a name's first element in document order wins.
void addFirsts(FirstNamedElements::Found &into, const FirstNamedElements::Found &from)
{
    // The order of the calls carries the meaning, since what is already in stays. With (0, p1) in
    // place, adding (0, p2) and (1, d1) leaves (0, p1) and (1, d1). So the earlier part of the
    // document has to be added first.
    for (const auto &item : from) {
        bool known = false;
        for (const auto &have : into)
            known = known || have.first == item.first;
        if (!known)
            into.push_back(item);
    }
}

}  // namespace

// The answer has one place for each name, null where the section holds no such element. It is the
// table's own buffer, so the next call overwrites it. Asking for inner elements before outer ones
// saves work, as a subtree already answered is merged instead of walked.
const std::vector<const ZrNodeClass *> &firstElementsNamed(ValEngine &engine, const ZrNodeClass &section,
                                                           const std::vector<StrStore> &names)
{
    auto &slot = engine.tagRules().blockDescendantSummaries;
    // Lists are compared by address, not by content: another list object starts with an empty
    // table, even when it has the same names.
    if (!slot || static_cast<FirstNamedElements *>(slot.get())->names != &names)
        slot = std::make_unique<FirstNamedElements>(&names);
    auto &kept = *static_cast<FirstNamedElements *>(slot.get());
    // Children first, without recursion: nesting may be deep.
    struct Frame {
        const ZrNodeClass *node;
        uint64_t next;
        FirstNamedElements::Found found;
    };
    std::vector<const ZrNodeClass *> &firsts = kept.answer;
    firsts.assign(names.size(), nullptr);
    if (const FirstNamedElements::Found *known = kept.find(section)) {
        for (const auto &item : *known)
            firsts[item.first] = item.second;
        return firsts;
    }
    std::vector<Frame> stack{{&section, 0, {}}};
    FirstNamedElements::Found result;
    while (!stack.empty()) {
        // This reference ends with the push_back below, which may move the frames; the loop goes
        // straight on after it and takes the top anew.
        Frame &top = stack.back();
        if (top.next < top.node->getChildCount()) {
            const ZrNodeClass *child = top.node->childAt(static_cast<int64_t>(top.next++));
            if (!child->isElement())
                continue;
            // The child is entered before anything from its own subtree, as document order
            // demands. It counts for the first listed name that it matches.
            for (size_t i = 0; i < names.size(); i++)
                if (child->hasNameNoCase(names[i])) {
                    addFirsts(top.found, {{i, child}});
                    break;
                }
            // The element itself has been counted above, but its content stays out. A stored
            // answer for it is dropped, since no parent will ask for it.
            if (startsOwnFlow(*child)) {
                kept.forget(*child);
                continue;
            }
            if (const FirstNamedElements::Found *known = kept.find(*child)) {
                // The merge has to come before forget, because known points into the entry that
                // forget erases.
                addFirsts(top.found, *known);
                kept.forget(*child);
            } else if (child->hasChildren())
                stack.push_back(Frame{child, 0, {}});
            continue;
        }
        // The frame is moved out before the pop destroys it, since its finds still have to go to
        // the parent or into the table.
        Frame done = std::move(stack.back());
        stack.pop_back();
        if (stack.empty()) {
            // The copy comes first: the next line moves the finds into the table and leaves
            // nothing to fill the answer from.
            result = done.found;
            kept.keep(*done.node, std::move(done.found));
            break;
        }
        // The parent takes in the finds once the child is done, after those of the earlier
        // siblings, so that the first in the document stays.
        addFirsts(stack.back().found, done.found);
    }
    for (const auto &item : result)
        firsts[item.first] = item.second;
    return firsts;
}

// Gives the 1-based position of the first missing name, or 0 when none is missing or there is no
// current tag. For src, alt on a tag with just src it is 2.
int64_t requireAllAttributes(InterpreterW &interpreter, uint32_t flags, const StrStore &prefix,
                             const StrStore &attribute, int32_t messageId, const VarStore *category,
                             const std::vector<StrStore> &names)
{
    const TagDis *dis = currentTagDis(interpreter);
    if (dis == nullptr)
        return 0;
    int64_t result = 0;
    std::vector<const StrStore *> collected;
    // The loop does not stop at the first missing name, because the message lists every required
    // name, also those the tag has.
    for (size_t i = 0; i < names.size(); i++) {
        if (!hasAttributeForRequirement(interpreter.getEngine(), *dis, names[i]) && result == 0)
            result = static_cast<int64_t>(i) + 1;
        if ((flags & 0x1) != 0)
            collected.push_back(&names[i]);
    }
    if (result == 0 || (flags & 0x1) == 0)
        return result;
    StrStore text(prefix);
    const StrStore t = currentTagName(interpreter);
    MessageTable::Args args;
    args.text1 = t.getString();
    args.text2 = attribute.getString();
    const auto part = [&](const wchar_t *key) { appendCheckPart(text, CheckMessage::requiredAttributes, key, args); };
    // With flag 0x4 the sentence gives a reason; without it, it describes the element by a text
    // asked of the interpreter.
    if ((flags & 0x4) != 0) {
        part(L"because");
    } else {
        StrStore description;
        interpreter.getValueString(description, 130);
        part(L"element");
        text.append(description);
        part(L"requires");
    }
    // Singular or plural follows the number of names listed, not the number missing.
    part(collected.size() == 1 ? L"one" : L"all");
    quotedListWithAnd(text, collected);
    part(collected.size() == 1 ? L"one-end" : L"all-end");
    const ValEngine *engine = interpreter.getEngine();
    // The caller's message id is used just with flag 0x8; otherwise the record gets -1. The
    // message stands at the tag's name, as a missing attribute has no place of its own.
    addRecord(interpreter, MessageClass::typeError, (flags & 0x8) != 0 ? messageId : -1, text,
              engine != nullptr ? tagNameLocation(*engine) : LocStore(), category);
    return result;
}

// Gives -1 when the tag has none of the names. Otherwise mode 1 gives the position in the list and
// the other modes the index of the attribute in the tag.
int64_t requireOneAttribute(InterpreterW &interpreter, uint32_t flags, int64_t mode, const VarStore *category,
                            const std::vector<StrStore> &names, bool arrayForm)
{
    const TagDis *dis = currentTagDis(interpreter);
    if (dis == nullptr)
        return -1;
    int64_t result = -1, position = 0;
    StrStore list;
    for (size_t i = 0; i < names.size(); i++) {
        const int64_t index = dis->findAtt(names[i]);
        if (index != 0) {
            // Mode 8 looks for the attribute that stands first in the tag, so it has to try each
            // name: found at 2 and then at 1, the result is 1. The other modes stop at the first
            // name found.
            if (result == -1 || (mode == 8 && index < result)) {
                result = index;
                position = static_cast<int64_t>(i) + 1;
            }
            if (mode != 8)
                break;
        } else if (result == -1 && (flags & 0x1) != 0) {
            // Names are gathered as long as nothing was found, so the list is complete in the one
            // case that uses it, when all are missing.
            list.append(L"\"").append(names[i]).append(L"\", ");
        }
    }
    if (result == -1) {
        if ((flags & 0x1) != 0) {
            if (list.endsWith(L", "))
                list.removeLast(2);
            const StrStore t = currentTagName(interpreter);
            MessageTable::Args args;
            args.text1 = t.getString();
            args.text3 = list.getString();
            StrStore text;
            // The array form goes before flag 0x2. The flag chooses the wording here and has no
            // effect on the result.
            appendCheckPart(text, CheckMessage::requiredOneAttribute,
                            arrayForm            ? L"array"
                            : (flags & 0x2) == 0 ? L"one-or-more"
                                                 : L"exactly-one",
                            args);
            const ValEngine *engine = interpreter.getEngine();
            // The array form passes no category on, even when the caller gave one.
            addRecord(interpreter, MessageClass::typeError, -1, text,
                      engine != nullptr ? tagNameLocation(*engine) : LocStore(), arrayForm ? nullptr : category);
        }
        return -1;
    }
    return mode == 1 ? position : result;
}

// Gives -2 when none of the names is on the tag and -1 when more than one is. A single one gives
// its index in the tag, or its position in the list in mode 1.
int64_t requireMutuallyExclusiveAttributes(InterpreterW &interpreter, uint32_t flags, int64_t mode,
                                           const VarStore *category, const std::vector<StrStore> &names)
{
    const TagDis *dis = currentTagDis(interpreter);
    if (dis == nullptr)
        return -2;
    int64_t result = -2, position = 0, conflict = 0;
    StrStore list;
    for (size_t i = 0; i < names.size(); i++) {
        const int64_t index = dis->findAtt(names[i]);
        // Every name goes into the list, found or not, since the message names the whole group.
        if ((flags & 0x1) != 0)
            list.append(L"\"").append(names[i]).append(L"\", ");
        if (index == 0)
            continue;
        if (result == -2) {
            result = index;
            position = static_cast<int64_t>(i) + 1;
            continue;
        }
        // This holds at the second hit alone, as result is -1 from then on. The message so points
        // at the second attribute found in list order, however many follow.
        if (result != -1)
            conflict = index;
        result = -1;
        // Without a message the second hit settles the result. With one, the loop runs on to
        // complete the list of names.
        if ((flags & 0x1) == 0)
            break;
    }
    if (result == -1 && (flags & 0x1) != 0) {
        if (list.endsWith(L", "))
            list.removeLast(2);
        const StrStore t = currentTagName(interpreter);
        const StrStore text = composeCheckMessage(CheckMessage::exclusiveAttributes,
                                                  {.text1 = t.getString(), .text3 = list.getString()}, {}, false);
        LocStore place;
        if (TagDis *entries = currentTagDis(interpreter);
            entries != nullptr && entries->getEntry(static_cast<uint64_t>(conflict)))
            entries->getEntry(static_cast<uint64_t>(conflict))->fillNameLocation(place);
        addRecord(interpreter, MessageClass::typeError, -1, text, place, category);
    }
    // The test for a positive result keeps -1 and -2 from being replaced by a position in mode 1.
    return result > 0 && mode == 1 ? position : result;
}

// Reads the last child of the current node, which is the element just closed. The result is 0 when
// there is no such element, the name is null or the attribute is absent.
int64_t getAttIndexInClosedElement(InterpreterW &interpreter, const wchar_t *name)
{
    const ValEngine *engine = interpreter.getEngine();
    const ZrNodeClass *closed = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    if (closed == nullptr || name == nullptr)
        return 0;
    int64_t index = 0;
    return closed->getAttributeIndexNoCase(StrStore(name), &index) ? index : 0;
}

// Modes 1 and 3 test an attribute of the last child of the current node, mode 2 the attributes of
// the current tag. An unknown mode gives 0.
int64_t checkTagAttributes(InterpreterW &interpreter, int64_t mode, uint32_t flags, const std::vector<StrStore> &texts)
{
    const ValEngine *engine = interpreter.getEngine();
    const ZrNodeClass *closed = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    // texts[0] names the attribute. An absent attribute and an empty value both give null, so the
    // modes that use this answer 0 for either.
    auto closedValue = [&]() -> const StrStore * {
        if (closed == nullptr || texts.empty())
            return nullptr;
        const StrStore *value = closed->getAttributeValue(texts[0].getString(), 2);
        return value != nullptr && value->isNotEmpty() ? value : nullptr;
    };
    switch (mode) {
    case 1: {
        const StrStore *value = closedValue();
        if (value == nullptr)
            return 0;
        // With flag 0x1 the value is tested against two fixed words and texts[1] is not read.
        // Otherwise texts[1] may stand anywhere in the value, while mode 3 wants the whole value
        // to equal it; neither minds case.
        if ((flags & 0x1) != 0)
            return value->containsNoCase(L"layout") || value->containsNoCase(L"Gestaltung") ? 1 : 0;
        return texts.size() > 1 && value->containsNoCase(texts[1]) ? 1 : 0;
    }
    case 3: {
        const StrStore *value = closedValue();
        return value != nullptr && texts.size() > 1 && value->equalsNoCase(&texts[1]) ? 1 : 0;
    }
    case 2: {
        TagDis *dis = currentTagDis(interpreter);
        if (dis == nullptr)
            return 0;
        int64_t result = 0;
        // Each name is looked at, so several attributes can be reported in one call. The result is
        // the index of the last one that matched in list order.
        for (const StrStore &name : texts) {
            const int64_t index = dis->findAtt(name);
            if (index == 0)
                continue;
            TagDisAtt *entry = dis->getEntry(static_cast<uint64_t>(index));
            if (entry == nullptr || entry->hasNoValue())
                continue;
            const StrStoreEx &value = entry->valueEx();
            // An empty value is not a hit, nor is an attribute without a value: there must be at
            // least one character, and nothing but whitespace.
            if (value.isEmpty() || !value.isAllHtmlWhitespace())
                continue;
            result = index;
            if ((flags & 0x1) != 0) {
                LocStore place;
                entry->fillValueLocation(place);
                report(interpreter, CheckMessage::whitespaceOnlyValue, &place, {.text1 = entry->name().getString()});
            }
        }
        return result;
    }
    default: return 0;
    }
}

}  // namespace content
