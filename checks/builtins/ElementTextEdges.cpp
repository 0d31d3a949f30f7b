#include "checks/builtins/ElementTextEdges.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <unordered_map>
#include <utility>
#include <vector>

#include "config/ZrNodeClass.h"
#include "config/ZrNodePayload.h"
#include "core/AsciiCase.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/tags/TagRuleState.h"

namespace {

const wchar_t kPlaceholder[] = L"{text}";

// What the edges need of a run of texts, in the order getTextContent reads them (elements are
// entered, comments are left out, placeholders stand as "{text}"): summaries of neighbouring
// runs join, so an element's summary is made from its children's.
struct Summary {
    bool empty = true;
    const ZrNodeClass *firstPiece = nullptr;  // the node of the first non-empty text
    wchar_t first = 0;
    wchar_t last = 0;
    bool firstUnplaced = false;  // the first text's characters carry no places
    bool laterUnplaced = false;  // a later one's do not
    bool nul = false;
    bool reference = false;  // an '&' anywhere
    bool onlyHtmlSpace = true;

    void join(const Summary &next)
    {
        if (next.empty)
            return;
        if (empty) {
            empty = false;
            firstPiece = next.firstPiece;
            first = next.first;
            firstUnplaced = next.firstUnplaced;
            laterUnplaced = next.laterUnplaced;
        } else {
            laterUnplaced = laterUnplaced || next.firstUnplaced || next.laterUnplaced;
        }
        last = next.last;
        nul = nul || next.nul;
        reference = reference || next.reference;
        onlyHtmlSpace = onlyHtmlSpace && next.onlyHtmlSpace;
    }
};

// The summary of length characters of node n kept a byte each, as the wide read gives it.
Summary bytesSummary(const ZrNodeClass &n, const unsigned char *chars, size_t length, bool placed)
{
    Summary s;
    if (length == 0)
        return s;
    s.empty = false;
    s.firstPiece = &n;
    s.first = static_cast<wchar_t>(chars[0]);
    s.last = static_cast<wchar_t>(chars[length - 1]);
    s.firstUnplaced = !placed;
    s.nul = std::memchr(chars, 0, length) != nullptr;
    s.reference = std::memchr(chars, '&', length) != nullptr;
    for (size_t i = 0; i < length && s.onlyHtmlSpace; i++)
        s.onlyHtmlSpace = isHtmlWhitespace(static_cast<wchar_t>(chars[i]));
    return s;
}

// The summary of one text node; empty for anything that is not read as text. The characters
// read are added to work.
Summary pieceSummary(const ZrNodeClass &n, size_t &work)
{
    Summary s;
    // A text kept a byte a character is read as it is.
    if (const unsigned char *bytes = nullptr; !n.isPlaceholder() && !n.isComment()) {
        size_t length = 0;
        bool placed = false;
        if (n.peekTextBytes(bytes, length, placed)) {
            work += length;
            return bytesSummary(n, bytes, length, placed);
        }
    }
    const wchar_t *chars = nullptr;
    size_t length = 0;
    bool placed = false;
    StrStoreEx located;
    if (n.isPlaceholder()) {
        chars = kPlaceholder;
        length = std::size(kPlaceholder) - 1;
        placed = true;  // placed by the node itself
    } else {
        if (n.isComment() || !(n.isTextLike() || n.isText() || n.isCdata()))
            return s;
        n.readTextChars(located, chars, length, placed);
    }
    work += length;
    if (length == 0)
        return s;
    s.empty = false;
    s.firstPiece = &n;
    s.first = chars[0];
    s.last = chars[length - 1];
    s.firstUnplaced = !placed;
    s.nul = std::wmemchr(chars, 0, length) != nullptr;
    s.reference = std::wmemchr(chars, L'&', length) != nullptr;
    for (size_t i = 0; i < length && s.onlyHtmlSpace; i++)
        s.onlyHtmlSpace = isHtmlWhitespace(chars[i]);
    return s;
}

}  // namespace

struct ElementSummaryFrame {
    const ZrNodeClass *node;
    uint64_t next;
    Summary summary;
    bool elementChild = false;
    size_t work = 0;  // children and characters read, in the element's whole subtree
};

// An element of a few short texts alone is summed up again from them about as cheaply as its
// kept summary is found: only what saves a walk or a long read is kept.
constexpr size_t kWorthKeeping = 256;
// Nor is one whose few elements and texts below take only a few reads (a list item of a link
// or two): a page of them would hold one kept summary each until the list closes. A kept
// summary taken in counts as more than that, so that the element that took it is kept instead.
constexpr size_t kWorthKeepingAbove = 8;

// Summaries of elements by node, each with the children it was made from: an element that
// gained a child since is summed up again.
class TextEdgeSummaries : public TagRuleState::SubtreeSummaries {
public:
    struct Entry {
        uint64_t childCount = 0;
        const ZrNodeClass *lastChild = nullptr;
        Summary summary;
    };
    const Summary *find(const ZrNodeClass &element) const { return fresh(entries, element); }
    void keep(const ZrNodeClass &element, const Summary &summary)
    {
        const Entry entry{element.getChildCount(), lastChildOf(element), summary};
        if (entries.size() >= pruneAt)
            prune();
        if (const auto it = entries.find(&element); it != entries.end()) {
            it->second = entry;
        } else if (spare.empty()) {
            entries.emplace(&element, entry);
        } else {
            Entries::node_type node = std::move(spare.back());
            spare.pop_back();
            node.key() = &element;
            node.mapped() = entry;
            entries.insert(std::move(node));
        }
    }
    // A summary joined into its parent's is not asked for again unless the parent changes, and
    // then it is made again from the texts: the table holds only what no parent took in. Its
    // node serves the next summary kept (one is kept and one forgotten about every element).
    void forget(const ZrNodeClass &element)
    {
        Entries::node_type node = entries.extract(&element);
        if (!node.empty() && spare.size() < kSpareNodes)
            spare.push_back(std::move(node));
    }
    std::vector<ElementSummaryFrame> &frames() { return stack; }
    const TextFirstSummary *findFirst(const ZrNodeClass &element) const { return fresh(firsts, element); }
    void keepFirst(const ZrNodeClass &element, const TextFirstSummary &summary)
    {
        firsts[&element] = FirstEntry{element.getChildCount(), lastChildOf(element), summary};
    }
    ClosedElementAnswer closedAnswer;
    size_t keptCount() const { return entries.size(); }

private:
    static const ZrNodeClass *lastChildOf(const ZrNodeClass &element)
    {
        return element.hasChildren() ? element.lastChild() : nullptr;
    }
    // A kept summary, unless the element gained a child since.
    template <typename Map>
    static const decltype(Map::mapped_type::summary) *fresh(const Map &map, const ZrNodeClass &element)
    {
        const auto it = map.find(&element);
        const bool stale = it == map.end() || it->second.childCount != element.getChildCount() ||
                           it->second.lastChild != lastChildOf(element);
        return stale ? nullptr : &it->second.summary;
    }
    // Summaries are asked for at the end tags of elements of some names (those the rule
    // programs run the checks at), and a kept one is read only when an element above it is
    // asked for: one with no element of a kept one's name above it is dropped. A name is known
    // by its length and folded ends; one taken for another only keeps a summary not needed.
    static uint64_t nameKey(const ZrNodeClass &element)
    {
        const StrStore *name = element.getTagName();
        const size_t n = name != nullptr ? static_cast<size_t>(name->length()) : 0;
        if (n == 0)
            return 0;
        const wchar_t *chars = name->getString();
        const auto fold = [](wchar_t c) { return static_cast<uint64_t>(asciiToLower(c)) & 0x1FFFFF; };
        return (uint64_t{n} << 42) | (fold(chars[0]) << 21) | fold(chars[n - 1]);
    }
    bool isAskedName(uint64_t key) const
    {
        for (size_t i = 0; i < askedCount; i++)
            if (askedNames[i] == key)
                return true;
        return false;
    }
    void prune()
    {
        for (const auto &[element, entry] : entries) {
            const uint64_t key = nameKey(*element);
            if (key == 0 || isAskedName(key))
                continue;
            if (askedCount == askedNames.size()) {
                pruneAt = SIZE_MAX;  // more names than the checks run at: every summary is kept
                return;
            }
            askedNames[askedCount++] = key;
        }
        const auto askedAbove = [&](const ZrNodeClass *element) {
            size_t levels = 0;
            for (const ZrNodeClass *up = element->getParent(); up != nullptr; up = up->getParent())
                if (++levels > kAncestorsRead || isAskedName(nameKey(*up)))
                    return true;
            return false;
        };
        for (auto it = entries.begin(); it != entries.end();) {
            if (askedAbove(it->first)) {
                ++it;
                continue;
            }
            const ZrNodeClass *element = (it++)->first;
            Entries::node_type node = entries.extract(element);
            if (spare.size() < kPruneAt)
                spare.push_back(std::move(node));
        }
        // Each entry is looked at about once between prunes.
        pruneAt = std::max(kPruneAt, 2 * entries.size());
    }
    struct FirstEntry {
        uint64_t childCount = 0;
        const ZrNodeClass *lastChild = nullptr;
        TextFirstSummary summary;
    };
    std::unordered_map<const ZrNodeClass *, FirstEntry> firsts;
    using Entries = std::unordered_map<const ZrNodeClass *, Entry>;
    static constexpr size_t kSpareNodes = 64;
    // A page's first prune comes at a few hundred summaries: with a thousand the table and its
    // spare nodes held a hundred kilobytes that a small page paid for in full.
    static constexpr size_t kPruneAt = 256;
    static constexpr size_t kAncestorsRead = 64;
    Entries entries;
    size_t pruneAt = kPruneAt;
    std::array<uint64_t, 32> askedNames{};
    size_t askedCount = 0;
    std::vector<Entries::node_type> spare;
    std::vector<ElementSummaryFrame> stack;  // kept between walks
};

namespace {

// The element's summary, made children first without recursion (nesting may be deep); with
// summaries, elements already summed up are not entered again.
Summary elementSummary(const ZrNodeClass &element, TextEdgeSummaries *kept)
{
    if (kept != nullptr)
        if (const Summary *known = kept->find(element))
            return *known;
    std::vector<ElementSummaryFrame> own;
    std::vector<ElementSummaryFrame> &stack = kept != nullptr ? kept->frames() : own;
    stack.clear();
    stack.push_back(ElementSummaryFrame{&element, 0, Summary{}});
    while (true) {
        ElementSummaryFrame &top = stack.back();
        if (top.next < top.node->getChildCount()) {
            const ZrNodeClass *child = top.node->childAt(static_cast<int64_t>(top.next++));
            top.work++;
            if (!child->isElement()) {
                top.summary.join(pieceSummary(*child, top.work));
                continue;
            }
            top.elementChild = true;
            if (const Summary *known = kept != nullptr ? kept->find(*child) : nullptr) {
                top.summary.join(*known);
                top.work += kWorthKeepingAbove + 1;
                kept->forget(*child);
            } else {
                stack.push_back(ElementSummaryFrame{child, 0, Summary{}});
            }
            continue;
        }
        const ElementSummaryFrame done = stack.back();
        stack.pop_back();
        if (stack.empty()) {
            if (kept != nullptr && (done.work > kWorthKeeping || (done.elementChild && done.work > kWorthKeepingAbove)))
                kept->keep(*done.node, done.summary);
            return done.summary;
        }
        stack.back().summary.join(done.summary);
        stack.back().work += done.work;
    }
}

bool edgesFromSummary(const Summary &s, ElementTextEdges &edges)
{
    edges = ElementTextEdges{};
    if (s.nul)
        return false;
    if (s.empty)
        return true;
    if (s.first == L'&')
        return false;
    edges.empty = false;
    edges.first = s.first;
    edges.last = s.last;
    edges.onlyHtmlSpace = s.onlyHtmlSpace;
    if (s.reference) {
        if (edges.last == L';')
            return false;
        edges.spaceKnown = false;
        edges.onlyHtmlSpace = false;
    }
    if (s.laterUnplaced)
        return true;
    // The place is the whole text's: the first text's first character.
    if (s.firstPiece->isPlaceholder()) {
        StrStoreEx head;
        LocStore place;
        s.firstPiece->getLocation(place);
        head.appendRangeWithLoc(kPlaceholder, place);
        if (head.hasLocData())
            head.getLocationChecked(edges.place, 0, 0);
    } else {
        s.firstPiece->getTextPlace(edges.place, 0);
    }
    return true;
}

}  // namespace

bool elementTextEdges(const ZrNodeClass &element, ElementTextEdges &edges)
{
    return edgesFromSummary(elementSummary(element, nullptr), edges);
}

namespace {

TextEdgeSummaries &summariesOf(TagRuleState &run)
{
    if (!run.textEdgeSummaries)
        run.textEdgeSummaries = std::make_unique<TextEdgeSummaries>();
    return *static_cast<TextEdgeSummaries *>(run.textEdgeSummaries.get());
}

}  // namespace

bool elementTextEdges(const ZrNodeClass &element, ElementTextEdges &edges, TagRuleState &run)
{
    return edgesFromSummary(elementSummary(element, &summariesOf(run)), edges);
}

size_t keptTextEdgeSummaries(TagRuleState &run)
{
    return summariesOf(run).keptCount();
}

const TextFirstSummary *findTextFirst(TagRuleState &run, const ZrNodeClass &element)
{
    return summariesOf(run).findFirst(element);
}

void keepTextFirst(TagRuleState &run, const ZrNodeClass &element, const TextFirstSummary &summary)
{
    summariesOf(run).keepFirst(element, summary);
}

ClosedElementAnswer &closedElementAnswer(TagRuleState &run)
{
    return summariesOf(run).closedAnswer;
}

void noteChildren(ClosedElementAnswer &answer, const ZrNodeClass *node)
{
    answer.node = node;
    answer.childCount = node != nullptr ? node->getChildCount() : 0;
    answer.lastChild = node != nullptr && node->hasChildren() ? node->lastChild() : nullptr;
}

bool sameChildren(const ClosedElementAnswer &answer, const ZrNodeClass *node)
{
    if (node == nullptr)
        return true;
    return answer.childCount == node->getChildCount() &&
           answer.lastChild == (node->hasChildren() ? node->lastChild() : nullptr);
}
