// Searches and navigation over markup trees. Every walk is a loop or uses a heap stack.
#include <cwchar>
#include <vector>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "text/FileStore.h"

namespace {

// These five characters separate the words of an attribute value in hasAncestorWithAttribute. A
// vertical tab or a no-break space is not among them and so stays part of a word.
bool isHtmlSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

// Bit 1 asks that wanted begin with the attribute's value, ignoring case, so "text/css" in the
// tree answers a wanted "text/css;x". Bit 8 asks for an exact match, and with neither bit case is
// ignored. A missing value is compared as an empty string, which under bit 1 matches whatever is
// wanted.
bool valueMatches(const StrStore *attributeValue, const wchar_t *wanted, uint32_t findFlags)
{
    const wchar_t *have = attributeValue ? attributeValue->getString() : L"";
    size_t haveLength = attributeValue ? attributeValue->length() : 0;
    // Bit 1 is tested before bit 8 and wins when both are set. The length test keeps a wanted text
    // shorter than the value from counting as a match.
    if (findFlags & 1)
        return std::wcslen(wanted) >= haveLength && caseCompareN(wanted, have, haveLength) == 0;
    if (findFlags & 8)
        return std::wcscmp(wanted, have) == 0;
    return caseCompare(wanted, have) == 0;
}

// Bit 4 tells what skip points to: a StringArrayStore when set, otherwise an array of wide
// strings. The casts are unchecked, so the caller must keep flag and pointer in step.
bool isInSkipList(const ZrNodeClass *node, const void *skip, uint32_t findFlags)
{
    if (!skip || !node->isElement() || !node->getTagName())
        return false;
    const StrStore &tag = *node->getTagName();
    if (findFlags & 4)
        return static_cast<const StringArrayStore *>(skip)->containsNoCase(tag);
    return tag.isInListNoCase(static_cast<const wchar_t *const *>(skip));
}

// Descendants of root in document order, root excluded.
void collectDescendants(const ZrNodeClass *root, std::vector<const ZrNodeClass *> &out)
{
    for (const ZrNodeClass *n = nextNodeInSubtree(root, root, true); n; n = nextNodeInSubtree(n, root, true))
        out.push_back(n);
}

}  // namespace

// Offset counts from this node's own place: -1 is the sibling before, 1 the one after. The sum may
// fall outside the children, and the sibling loops below end on the null that getChild gives
// there. The index is looked up again on each call, so a long walk costs more than its number of
// steps.
ZrNodeClass *ZrNodeClass::siblingAt(int64_t offset) const
{
    const ZrNodeClass *up = getParent();
    if (!up)
        return nullptr;
    int64_t at = up->getIndexInParent(this);
    return at < 0 ? nullptr : up->getChild(at + offset);
}

// Bit 1 accepts elements and bit 2 texts with content, whichever child comes first. With neither
// bit set the result is null. A negative start means the first child.
ZrNodeClass *ZrNodeClass::findChildFrom(int64_t start, uint32_t findFlags) const
{
    for (int64_t i = start < 0 ? 0 : start; static_cast<uint64_t>(i) < getChildCount(); ++i) {
        ZrNodeClass *child = childAt(i);
        if ((findFlags & 1) && child->isElement())
            return child;
        // hasContent(1) lets a placeholder count as content, so blank texts are passed over but
        // placeholders are not.
        if ((findFlags & 2) && child->isText() && child->hasContent(1))
            return child;
    }
    return nullptr;
}

// Looks at direct children only. Nodes without a tag name are stepped over, so texts between the
// elements do no harm.
ZrNodeClass *ZrNodeClass::findChildElement(const wchar_t *name, bool caseSensitive) const
{
    if (!name)
        return nullptr;
    for (uint64_t i = 0; i < getChildCount(); ++i) {
        ZrNodeClass *child = childAt(static_cast<int64_t>(i));
        const StrStore *tag = child->getTagName();
        if (tag && (caseSensitive ? tag->equals(name) : tag->equalsNoCase(name)))
            return child;
    }
    return nullptr;
}

// The index is written only on a match. After a false result the caller's variable still holds its
// old value, and index may be null when just the answer matters.
bool ZrNodeClass::findChildIndexNoCase(const StrStore &name, int64_t *index) const
{
    for (uint64_t i = 0; i < getChildCount(); ++i) {
        if (childAt(static_cast<int64_t>(i))->hasNameNoCase(name)) {
            if (index)
                *index = static_cast<int64_t>(i);
            return true;
        }
    }
    return false;
}

ZrNodeClass *ZrNodeClass::lastChildElement() const
{
    // The test comes before the decrement because the counter is unsigned: with 3 children the
    // body sees 2, 1, 0, and with none it does not run.
    for (uint64_t i = getChildCount(); i-- > 0;)
        if (childAt(static_cast<int64_t>(i))->isElement())
            return childAt(static_cast<int64_t>(i));
    return nullptr;
}

uint64_t ZrNodeClass::countChildElements(const StrStore &name) const
{
    uint64_t count = 0;
    for (uint64_t i = 0; i < getChildCount(); ++i)
        if (childAt(static_cast<int64_t>(i))->hasNameNoCase(name))
            ++count;
    return count;
}

// Returns the first match in document order, comparing names with hasName where
// findDescendantNoCase uses hasNameNoCase. The walk starts below this node, so the node itself is
// not a candidate.
ZrNodeClass *ZrNodeClass::findDescendant(const StrStore &name) const
{
    for (ZrNodeClass *n = nextNodeInSubtree(this, this, true); n; n = nextNodeInSubtree(n, this, true))
        if (n->hasName(name))
            return n;
    return nullptr;
}

ZrNodeClass *ZrNodeClass::findDescendantNoCase(const StrStore &name) const
{
    for (ZrNodeClass *n = nextNodeInSubtree(this, this, true); n; n = nextNodeInSubtree(n, this, true))
        if (n->hasNameNoCase(name))
            return n;
    return nullptr;
}

// Bit 2 ignores the case of the attribute name, bit 4 also searches below child elements, and bit
// 0x10 compares the element name through isNamed. The same flags go on to valueMatches, where bits
// 1 and 8 choose how values compare. A null elementName accepts every element, while an empty
// attributeName or a null value finds nothing.
ZrNodeClass *ZrNodeClass::findChildWithAttribute(const wchar_t *elementName, const wchar_t *attributeName,
                                                 const wchar_t *value, int64_t *index, uint32_t findFlags) const
{
    if (!attributeName || !*attributeName || !value)
        return nullptr;
    struct Frame {
        const ZrNodeClass *node;
        int64_t at;
    };
    // On entry index gives the child of this node to begin with: 2 starts at the third child,
    // while null, zero or a negative value starts at the first.
    int64_t start = index && *index > 0 ? *index : 0;
    std::vector<Frame> stack{{this, start}};
    while (!stack.empty()) {
        Frame &frame = stack.back();
        // When a level is used up, the frame below still points at the child that was entered, so
        // it is advanced here. Without that step the same child would be entered again without
        // end.
        if (static_cast<uint64_t>(frame.at) >= frame.node->getChildCount()) {
            stack.pop_back();
            if (!stack.empty())
                ++stack.back().at;
            continue;
        }
        ZrNodeClass *child = frame.node->childAt(frame.at);
        if (child->isElement()) {
            bool named = !elementName ||
                         ((findFlags & 0x10) ? child->isNamed(elementName) : child->getTagName()->equals(elementName));
            if (named) {
                NodeAttributeClass *record = (findFlags & 2) ? child->findAttributeNoCaseWcs(attributeName, 1)
                                                             : child->findAttribute(attributeName, 1);
                if (record && valueMatches(record->getValue(), value, findFlags)) {
                    // The bottom frame belongs to this node, so the index reported is that of the
                    // direct child that is or contains the match, not the match's index in its own
                    // parent.
                    if (index)
                        *index = stack.front().at;
                    return child;
                }
            }
            // The child has been tested before its own children are, which keeps the search in
            // document order. The push may move the stack's storage and leave frame dangling, so
            // the loop must continue at once without touching it.
            if ((findFlags & 4) && child->hasChildren()) {
                stack.push_back({child, 0});
                continue;
            }
        }
        ++frame.at;
    }
    return nullptr;
}

// Bit 1 leaves this node out and starts at its parent; otherwise the node itself may be the
// answer. The nearest match wins in all three overloads.
ZrNodeClass *ZrNodeClass::findAncestorOrSelf(const StrStore &name, int findFlags) const
{
    for (const ZrNodeClass *n = (findFlags & 1) ? getParent() : this; n; n = n->getParent())
        if (n->hasNameNoCase(name))
            return const_cast<ZrNodeClass *>(n);
    return nullptr;
}

ZrNodeClass *ZrNodeClass::findAncestorOrSelf(const wchar_t *const *list, int findFlags) const
{
    for (const ZrNodeClass *n = (findFlags & 1) ? getParent() : this; n; n = n->getParent())
        if (n->isNamedInList(list))
            return const_cast<ZrNodeClass *>(n);
    return nullptr;
}

// A null name accepts the nearest element, so with bit 1 this yields the closest enclosing
// element.
ZrNodeClass *ZrNodeClass::findAncestorOrSelf(const wchar_t *name, int findFlags) const
{
    for (const ZrNodeClass *n = (findFlags & 1) ? getParent() : this; n; n = n->getParent())
        if (n->isElement() && (!name || n->isNamed(name)))
            return const_cast<ZrNodeClass *>(n);
    return nullptr;
}

// The flags are compared as a whole value here, not as bits: 1 wants an element, 2 a text with
// content, and another value such as 0 or 3 takes the very next sibling. previousSibling below
// tests bit 1 instead.
ZrNodeClass *ZrNodeClass::nextSibling(int siblingFlags) const
{
    for (ZrNodeClass *n = siblingAt(1); n; n = n->siblingAt(1)) {
        if (siblingFlags == 1 && !n->isElement())
            continue;
        if (siblingFlags == 2 && (!n->isText() || !n->hasContent(1)))
            continue;
        return n;
    }
    return nullptr;
}

ZrNodeClass *ZrNodeClass::previousSibling(uint32_t siblingFlags) const
{
    for (ZrNodeClass *n = siblingAt(-1); n; n = n->siblingAt(-1))
        if (!(siblingFlags & 1) || n->isElement())
            return n;
    return nullptr;
}

// Compares the nodes themselves and not their children: two elements with the same tag and
// attributes are equal even if their contents differ.
bool ZrNodeClass::equals(const ZrNodeClass &other) const
{
    if (&other == this)
        return true;
    if (kind != other.kind)
        return false;
    switch (kind) {
    case kindText: {
        const StrStoreEx *a = rawText(), *b = other.rawText();
        // A missing string and an empty one count as the same text.
        return (!a || !b) ? (!a || a->isEmpty()) && (!b || b->isEmpty()) : a->equals(b);
    }
    case kindTextLines:
        if (!lines || !other.lines)
            return !lines && !other.lines;
        return lines->equals(*other.lines);
    case kindElement: {
        if (getAttributeCount() != other.getAttributeCount() || !getTagName() || !other.getTagName() ||
            !getTagName()->equals(other.getTagName()))
            return false;
        // Attribute records are numbered from 1. The counts were found equal above, so looking up
        // this node's attributes in the other is enough, and their order does not matter.
        for (uint64_t i = 1; i <= getAttributeCount(); ++i)
            if (!other.findEqualAttribute(getAttributeRecord(static_cast<int64_t>(i))))
                return false;
        return true;
    }
    default: return true;
    }
}

// Takes the first equal child of the parent, which may stand before or after this node. The test
// against this is needed because equals answers true for the node itself.
ZrNodeClass *ZrNodeClass::findEqualSibling() const
{
    const ZrNodeClass *up = getParent();
    if (!up)
        return nullptr;
    for (uint64_t i = 0; i < up->getChildCount(); ++i) {
        ZrNodeClass *n = up->childAt(static_cast<int64_t>(i));
        if (n != this && n->equals(*this))
            return n;
    }
    return nullptr;
}

// The flags give the type behind name: bit 1 a list of wide strings, bit 8 a StrStore, neither a
// single wide string. Bit 1 wins over bit 8, and a null name accepts every element. As the casts
// are unchecked, flags that do not fit the pointer read the wrong kind of object.
bool ZrNodeClass::nameMatches(const void *name, uint32_t findFlags) const
{
    if (!isElement())
        return false;
    if (!name)
        return true;
    if (findFlags & 1)
        return isNamedInList(static_cast<const wchar_t *const *>(name));
    if (findFlags & 8)
        return hasNameNoCase(*static_cast<const StrStore *>(name));
    return isNamed(static_cast<const wchar_t *>(name));
}

// Bit 2 lets this node itself be the answer, and it is then not checked against the skip list.
// Bits 1 and 8 describe name for nameMatches, and bit 4 describes skip for isInSkipList, so one
// flags value serves all three.
ZrNodeClass *ZrNodeClass::findNextElement(const ZrNodeClass *stop, const void *name, const void *skip,
                                          uint32_t findFlags) const
{
    if ((findFlags & 2) && nameMatches(name, findFlags))
        return const_cast<ZrNodeClass *>(this);
    bool enter = true;
    for (const ZrNodeClass *n = this; (n = nextNodeInSubtree(n, stop, enter));) {
        // The skip test comes before the name test, so an element that is both skipped and wanted
        // is not returned. Clearing enter makes the next step pass over its whole subtree.
        if (isInSkipList(n, skip, findFlags)) {
            enter = false;
            continue;
        }
        if (n->nameMatches(name, findFlags))
            return const_cast<ZrNodeClass *>(n);
        enter = true;
    }
    return nullptr;
}

ZrNodeClass *ZrNodeClass::findPreviousElement(const void *name, const ZrNodeClass *stop, uint32_t findFlags) const
{
    // A subtree in mirror order: the node, then its children from last to first, each with its own.
    auto searchSubtree = [name, findFlags](const ZrNodeClass *root) -> ZrNodeClass * {
        std::vector<const ZrNodeClass *> stack{root};
        while (!stack.empty()) {
            const ZrNodeClass *n = stack.back();
            stack.pop_back();
            if (n->nameMatches(name, findFlags))
                return const_cast<ZrNodeClass *>(n);
            // Children are pushed first to last, so the last one is popped first, which gives the
            // mirror order.
            for (uint64_t i = 0; i < n->getChildCount(); ++i)
                stack.push_back(n->childAt(static_cast<int64_t>(i)));
        }
        return nullptr;
    };
    if ((findFlags & 2) && nameMatches(name, findFlags))
        return const_cast<ZrNodeClass *>(this);
    // The node's own subtree is searched first, from its last child back. If this node is also
    // stop, the search ends there.
    for (uint64_t i = getChildCount(); i-- > 0;)
        if (ZrNodeClass *found = searchSubtree(childAt(static_cast<int64_t>(i))))
            return found;
    if (this == stop)
        return nullptr;
    // Climbs level by level and searches the subtrees of the siblings before each one, nearest
    // first. The ancestors themselves are not tested, and reaching stop ends the climb before its
    // siblings are looked at.
    for (const ZrNodeClass *level = this; level && level != stop; level = level->getParent())
        for (ZrNodeClass *s = level->siblingAt(-1); s; s = s->siblingAt(-1))
            if (ZrNodeClass *found = searchSubtree(s))
                return found;
    return nullptr;
}

// Bit 1 leaves out this node's descendants, bit 2 the siblings at every level, bit 4 ends after
// the first level, and bit 8 rejects nodes with isFlag80. For a node N after a sibling A that
// holds B and C, the order is N's descendants from the last, N, C, B, A, and then the parent.
ZrNodeClass *ZrNodeClass::findPrecedingElement(const StrStore &name, int findFlags) const
{
    const bool skipImplied = (findFlags & 8) != 0;
    auto matches = [&name, skipImplied](const ZrNodeClass *n) {
        return n->hasNameNoCase(name) && !(skipImplied && n->isFlag80());
    };
    // A subtree backwards: the descendants from the last one up, then the node.
    std::vector<const ZrNodeClass *> nodes;
    // The vector is shared by the calls and only cleared, so its storage is reused. The root is
    // tested last because it stands before its descendants in document order.
    auto searchBackwards = [&](const ZrNodeClass *root, bool withRoot) -> ZrNodeClass * {
        nodes.clear();
        collectDescendants(root, nodes);
        for (size_t i = nodes.size(); i-- > 0;)
            if (matches(nodes[i]))
                return const_cast<ZrNodeClass *>(nodes[i]);
        return withRoot && matches(root) ? const_cast<ZrNodeClass *>(root) : nullptr;
    };
    int levelFlags = findFlags;
    for (const ZrNodeClass *n = this; n; n = n->getParent()) {
        if (!(levelFlags & 1)) {
            if (ZrNodeClass *found = searchBackwards(n, false))
                return found;
        }
        if (matches(n))
            return const_cast<ZrNodeClass *>(n);
        if (!(levelFlags & 2))
            for (ZrNodeClass *s = n->previousSibling(1); s; s = s->previousSibling(1))
                if (ZrNodeClass *found = searchBackwards(s, true))
                    return found;
        if (levelFlags & 4)
            break;
        // The parent's children were searched already.
        levelFlags |= 1;
    }
    return nullptr;
}

// Counts ancestors, so a node without a parent has depth 0. Bit 1 leaves out ancestors with
// isFlag80 and bit 2 the topmost one: under root, html and body, a p has depth 3, or 2 with bit 2.
int64_t ZrNodeClass::getDepth(uint32_t depthFlags) const
{
    int64_t depth = 0;
    for (const ZrNodeClass *n = getParent(); n; n = n->getParent()) {
        if ((depthFlags & 1) && n->isFlag80())
            continue;
        if ((depthFlags & 2) && !n->getParent())
            continue;
        ++depth;
    }
    return depth;
}

bool ZrNodeClass::hasAncestorNamed(const wchar_t *name) const
{
    for (const ZrNodeClass *n = getParent(); n; n = n->getParent())
        if (n->isNamed(name))
            return true;
    return false;
}

bool ZrNodeClass::hasAncestorNamedInList(const wchar_t *const *list) const
{
    for (const ZrNodeClass *n = getParent(); n; n = n->getParent())
        if (n->isNamedInList(list))
            return true;
    return false;
}

// An empty prefix is refused, since every name would begin with it. Bit 1 lets this node's own
// name count as well.
bool ZrNodeClass::hasAncestorNamedPrefix(const wchar_t *prefix, int prefixFlags) const
{
    if (!prefix || !*prefix || !isElement())
        return false;
    for (const ZrNodeClass *n = (prefixFlags & 1) ? this : getParent(); n; n = n->getParent())
        if (n->getTagName() && n->getTagName()->beginsWithNoCase(prefix))
            return true;
    return false;
}

// Each null argument drops a condition: null names accept any element, a null attributeName is met
// by the element alone, and null values by the presence of the attribute. The values array must
// end with a null pointer. An ancestor that fails a condition does not end the climb.
bool ZrNodeClass::hasAncestorWithAttribute(const wchar_t *const *names, const wchar_t *attributeName,
                                           const wchar_t *const *values, uint32_t ancestorFlags) const
{
    for (const ZrNodeClass *n = getParent(); n; n = n->getParent()) {
        if (!n->isElement() || (names && !n->isNamedInList(names)))
            continue;
        if (!attributeName)
            return true;
        NodeAttributeClass *record = n->findAttributeNoCaseWcs(attributeName, 1);
        if (!record)
            continue;
        if (!values)
            return true;
        const StrStore *value = record->getValue();
        if (!value)
            continue;
        // The trimming works on a copy, so the value in the tree keeps its whitespace.
        StrStore trimmed(*value);
        trimmed.trimHtmlWhitespace();
        for (const wchar_t *const *v = values; *v; ++v)
            if (trimmed.equalsNoCase(*v))
                return true;
        // Bit 1 also compares the single words of the value, so "a note b" matches "note". A value
        // without inner whitespace was already compared whole above.
        if ((ancestorFlags & 1) && trimmed.containsHtmlWhitespace()) {
            const wchar_t *p = trimmed.getString();
            while (*p) {
                while (*p && isHtmlSpace(*p))
                    ++p;
                const wchar_t *start = p;
                while (*p && !isHtmlSpace(*p))
                    ++p;
                if (p == start)
                    break;
                // The word is not terminated inside the string, so the lengths are compared first.
                // Without that, the word "no" would match a listed "note" on its first two
                // characters.
                for (const wchar_t *const *v = values; *v; ++v)
                    if (std::wcslen(*v) == static_cast<size_t>(p - start) && caseCompareN(*v, start, p - start) == 0)
                        return true;
            }
        }
    }
    return false;
}

bool ZrNodeClass::hasDescendantNamedInList(const wchar_t *const *list) const
{
    for (ZrNodeClass *n = nextNodeInSubtree(this, this, true); n; n = nextNodeInSubtree(n, this, true))
        if (n->isNamedInList(list))
            return true;
    return false;
}

// Follows the chain of last children down, so a node qualifies when nothing else in this subtree
// comes after it except its own descendants. This node itself answers false.
bool ZrNodeClass::isLastDescendant(const ZrNodeClass *node) const
{
    for (const ZrNodeClass *n = lastChild(); n; n = n->lastChild())
        if (n == node)
            return true;
    return false;
}

// Without deep only the first child is tested; with it the chain of first children is followed
// down. No kind of node is skipped, so a text standing first takes the place an element would
// have.
bool ZrNodeClass::firstChildChainHasName(const wchar_t *name, bool deep) const
{
    for (const ZrNodeClass *n = firstChild(); n; n = deep ? n->firstChild() : nullptr)
        if (n->isNamed(name))
            return true;
    return false;
}

bool ZrNodeClass::lastChildChainHasName(const wchar_t *name, bool deep) const
{
    for (const ZrNodeClass *n = lastChild(); n; n = deep ? n->lastChild() : nullptr)
        if (n->isNamed(name))
            return true;
    return false;
}

// Answers true only for mode 1. A td is not entered, so a th in a table nested inside a data cell
// does not count.
bool ZrNodeClass::containsHeaderCell(int mode) const
{
    if (mode != 1)
        return false;
    bool enter = true;
    for (const ZrNodeClass *n = this; (n = nextNodeInSubtree(n, this, enter));) {
        // Reset on every step, so that only the subtree of the td just met is passed over.
        enter = true;
        if (!n->isElement())
            continue;
        if (n->isNamed(L"th"))
            return true;
        if (n->isNamed(L"td"))
            enter = false;
    }
    return false;
}

// Both nodes must be children of the same parent, with first before second; otherwise the answer
// is false. The two nodes themselves are not examined, so with indexes 2 and 3 the loop has
// nothing to visit. hasContent(0) does not count placeholders.
bool ZrNodeClass::hasContentBetween(const ZrNodeClass *first, const ZrNodeClass *second) const
{
    if (!first || !second || !first->getParent() || first->getParent() != second->getParent())
        return false;
    const ZrNodeClass *common = first->getParent();
    int64_t from = common->getIndexInParent(first), to = common->getIndexInParent(second);
    if (from < 0 || to < 0 || from >= to)
        return false;
    for (int64_t i = from + 1; i < to; ++i)
        if (common->childAt(i)->hasContent(0))
            return true;
    return false;
}
