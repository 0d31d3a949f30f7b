/*
 * Keeps a stack of open elements for each name, so that the innermost one is found without walking
 * up the tree. A name is folded to small letters and given a slot, either by the shared names or,
 * from ownSlotBase up, by the index itself. opened pushes an element with a rising order number
 * and closedUpTo pops it; both call settleTop to keep the arrays about shared slots in step with
 * the stacks. useNames and renumber rebuild those arrays with settleTops. Look-ups are const, yet
 * they write the fold buffer and the caches of recent names.
 */
#include "engine/html/OpenElementIndex.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <new>
#include <utility>

#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

// The length is tested first, so that a name shorter than the prefix is not compared beyond its
// end.
bool isServerControlName(const wchar_t *name, size_t length)
{
    return (length >= 4 && beginsWithAsciiNoCase(name, L"asp:")) ||
           (length >= 8 && beginsWithAsciiNoCase(name, L"telerik:"));
}

// Element names are short: compared in place.
bool sameText(const wchar_t *a, size_t aLength, const wchar_t *b, size_t bLength)
{
    if (aLength != bLength)
        return false;
    for (size_t i = 0; i < aLength; i++)
        if (a[i] != b[i])
            return false;
    return true;
}

}  // namespace

// Puts the present top aside in full, for when it cannot be written as a distance from the new
// entry. The 0 returned is the word that tells belowTop and entries to take the entry below from
// whole.
uint32_t OpenElementIndex::Stack::pushWhole()
{
    whole.push_back(top);
    return 0;
}

void OpenElementIndex::Stack::grow()
{
    // The live count is in the member used, so the chunk must get it back before it is left;
    // stepDown and entries read it from there.
    if (chunk != nullptr)
        chunk->used = used;
    // A spare is the chunk stepDown emptied last, so pushing and popping across a chunk border
    // does not allocate each time.
    Chunk *next = spare;
    spare = nullptr;
    if (next == nullptr) {
        // Twice the room below, up to the most: a name open a few times takes one small chunk.
        const uint32_t size = chunk == nullptr ? kFirstRoom : std::min(chunk->room * 2, kMostRoom);
        next = static_cast<Chunk *>(std::malloc(sizeof(Chunk) + size_t{size} * sizeof(uint32_t)));
        if (next == nullptr)
            throw std::bad_alloc();
        next->room = size;
    }
    next->below = chunk;
    next->used = 0;
    chunk = next;
    words = wordsOf(chunk);
    used = 0;
    room = chunk->room;
}

// Needs a chunk below the current one, since its fields are read at once.
void OpenElementIndex::Stack::stepDown()
{
    // The emptied chunk stays for the next push; the one kept before it goes.
    std::free(spare);
    spare = chunk;
    chunk = chunk->below;
    words = wordsOf(chunk);
    used = chunk->used;
    room = chunk->room;
}

// Gives back all memory, whereas clear keeps the bottom chunk for further pushes.
void OpenElementIndex::Stack::release()
{
    std::free(spare);
    while (chunk != nullptr) {
        Chunk *below = chunk->below;
        std::free(chunk);
        chunk = below;
    }
    spare = nullptr;
    words = nullptr;
    used = room = 0;
    count = 0;
    whole.clear();
    top = Open{};
}

// Overwrites chunk and spare without freeing them, so this stack must own no chunks when it is
// called. The other stack is left empty and owns nothing, so the chunks have a single owner.
void OpenElementIndex::Stack::take(Stack &other)
{
    chunk = std::exchange(other.chunk, nullptr);
    spare = std::exchange(other.spare, nullptr);
    words = std::exchange(other.words, nullptr);
    used = std::exchange(other.used, 0);
    room = std::exchange(other.room, 0);
    count = std::exchange(other.count, 0);
    whole = std::move(other.whole);
    other.whole.clear();
    top = std::exchange(other.top, Open{});
}

void OpenElementIndex::Stack::clear()
{
    std::free(spare);
    spare = nullptr;
    // Stops at the bottom chunk, which stays allocated, so a stack that is refilled, as in
    // renumber, starts with room.
    while (chunk != nullptr && chunk->below != nullptr) {
        Chunk *below = chunk->below;
        std::free(chunk);
        chunk = below;
    }
    words = chunk != nullptr ? wordsOf(chunk) : nullptr;
    used = 0;
    room = chunk != nullptr ? chunk->room : 0;
    count = 0;
    whole.clear();
    top = Open{};
}

namespace {

// The entry below from an entry's word (not 0 nor the bottom's).
OpenElementIndex::Open entryBelow(const OpenElementIndex::Open &above, uint32_t word, int stepBits)
{
    // The high bits are a signed distance in units of 8 bytes and the low stepBits the difference
    // in order. With stepBits 8, word 0x0A03 means 10 * 8 = 80 bytes lower and 3 orders earlier,
    // so order 12 gives 9. The signed shift allows nodes at higher addresses too.
    const intptr_t apart = static_cast<intptr_t>(static_cast<int32_t>(word) >> stepBits) * 8;
    return OpenElementIndex::Open{reinterpret_cast<ZrNodeClass *>(reinterpret_cast<intptr_t>(above.node) - apart),
                                  above.order - (word & ((uint32_t{1} << stepBits) - 1))};
}

}  // namespace

OpenElementIndex::Open OpenElementIndex::Stack::belowTop() const
{
    // Each entry has one word, which leads to the entry below it; the bottom entry's word leads
    // nowhere and must not be decoded.
    if (count < 2)
        return Open{};
    const uint32_t word = words[used - 1];
    return word == 0 ? whole.back() : entryBelow(top, word, kStepBits);
}

std::vector<OpenElementIndex::Open> OpenElementIndex::Stack::entries() const
{
    // Read from the top down, each entry from the one above it.
    std::vector<Open> out;
    out.reserve(count);
    // Counts down through whole in step with the zero words, since the entry set aside last
    // belongs to the topmost zero.
    size_t aside = whole.size();
    Open entry = top;
    size_t left = count;
    for (const Chunk *at = chunk; at != nullptr && left > 0; at = at->below) {
        const uint32_t *in = wordsOf(const_cast<Chunk *>(at));
        // The top chunk's own count may be out of date, so the member used stands in for it.
        for (uint32_t k = at == chunk ? used : at->used; k-- > 0 && left > 0;) {
            out.push_back(entry);
            if (--left == 0)
                break;
            entry = in[k] == 0 ? whole[--aside] : entryBelow(entry, in[k], kStepBits);
        }
    }
    std::reverse(out.begin(), out.end());
    return out;
}

// Slots are numbered densely from 0: the size before insertion is the new name's slot, and a name
// already present keeps its old one.
int32_t OpenElementIndex::Names::internFolded(const std::wstring &folded)
{
    return slots.try_emplace(folded, static_cast<int32_t>(slots.size())).first->second;
}

int32_t OpenElementIndex::Names::intern(const wchar_t *name, size_t length)
{
    std::wstring key;
    asciiLowerInto(key, std::wstring_view(name, length));
    return internFolded(key);
}

int32_t OpenElementIndex::Names::find(const std::wstring &folded) const
{
    auto at = slots.find(folded);
    return at == slots.end() ? -1 : at->second;
}

// Takes a new name into the shared names only if the configuration defines it as a tag. Otherwise
// it returns -1, and slotOf gives the name a slot of the index's own.
int32_t OpenElementIndex::Names::findOrInternDefined(const std::wstring &folded)
{
    if (const int32_t slot = find(folded); slot >= 0)
        return slot;
    // Entry names hold no NUL; the name search matches names by ASCII case alone.
    if (cfg == nullptr || folded.empty() || folded.find(L'\0') != std::wstring::npos)
        return -1;
    return cfg->searchForNameFirst(CfgStore::tagNames, folded.c_str()) >= 0 ? internFolded(folded) : -1;
}

// The shared names stay, but the index's own slots are numbered afresh, so remembered slots must
// go as well. With nothing open, deepestSlot -1 is a known answer.
void OpenElementIndex::clear()
{
    slots.clear();
    stacks.clear();
    ownStacks.clear();
    tops.clear();
    openShared.clear();
    openSharedOrder.clear();
    openSharedAt.clear();
    deepestSlot = -1;
    deepestKnown = true;
    forgetRecent();
    svgSlot = mathSlot = -1;
    nextOrder = 1;
    open = 0;
    serverControls = 0;
}

void OpenElementIndex::useNames(std::shared_ptr<Names> names)
{
    if (names == shared)
        return;
    // Every name with open elements moves its stack to the slot the new names give it.
    std::vector<std::pair<std::wstring, Stack>> moved;
    auto take = [&](const std::unordered_map<std::wstring, int32_t> &from) {
        // Stacks are collected by name, because a slot number means nothing under the new names.
        for (const auto &[name, slot] : from)
            if (Stack *stack = stackOf(slot); !stack->empty())
                moved.emplace_back(name, std::move(*stack));
    };
    if (shared)
        take(shared->slots);
    take(slots);
    shared = std::move(names);
    forgetRecent();
    slots.clear();
    stacks.clear();
    ownStacks.clear();
    // The slots the shared names hold already are room the run is likely to use.
    const size_t named = shared ? shared->size() : 0;
    stacks.reserve(named);
    tops.reserve(named);
    openSharedAt.reserve(named);
    svgSlot = mathSlot = -1;
    // These assignments bypass settleTop, so the tops are settled for all stacks afterwards.
    for (auto &[name, stack] : moved)
        *stackOf(slotOf(name.data(), name.size())) = std::move(stack);
    settleTops();
}

// The result stays in key, which noteForeign and rememberSlot read, so nothing may fold another
// name in between.
void OpenElementIndex::fold(const wchar_t *name, size_t length) const
{
    asciiLowerInto(key, std::wstring_view(name, length));
}

namespace {

// Names equal but for ASCII case fall on one place: 0x20 joins each capital to its small letter
// and leaves every other character as it is or makes it another that is not a letter.
size_t recentIndex(const wchar_t *name, size_t length)
{
    const size_t first = static_cast<size_t>(name[0]) | 0x20;
    const size_t last = static_cast<size_t>(name[length - 1]) | 0x20;
    // For "div" and "DIV" alike this is (3 * 31 + 100 * 7 + 118) % 64 = 15. Different names can
    // share a place, so recentSlot compares all characters. The name must not be empty.
    return (length * 31 + first * 7 + last) % 64;
}

}  // namespace

void OpenElementIndex::forgetRecent() const
{
    for (RecentName &entry : recent)
        entry.slot = -1;
    recentOpen.fill(RecentOpen{});
    recentSharedSize = shared ? shared->size() : 0;
}

int32_t OpenElementIndex::recentSlot(const wchar_t *name, size_t length) const
{
    if (length == 0)
        return -1;
    // A name the shared names take on later moves to their slot.
    if ((shared ? shared->size() : 0) != recentSharedSize) {
        forgetRecent();
        return -1;
    }
    const RecentName &entry = recent[recentIndex(name, length)];
    if (entry.slot < 0 || entry.length != length)
        return -1;
    // Names are mostly written in small letters: the fold only where the characters differ.
    for (size_t i = 0; i < length; i++)
        if (name[i] != entry.folded[i] && asciiToLower(name[i]) != entry.folded[i])
            return -1;
    return entry.slot;
}

void OpenElementIndex::rememberSlot(int32_t slot) const
{
    // Looking up a name may just have enlarged the shared names; the cache is then out of date,
    // and nothing is added until recentSlot has emptied it.
    if (key.empty() || key.size() > recentNameLength || slot < 0 || (shared ? shared->size() : 0) != recentSharedSize)
        return;
    RecentName &entry = recent[recentIndex(key.data(), key.size())];
    std::copy(key.begin(), key.end(), entry.folded.begin());
    entry.length = static_cast<uint8_t>(key.size());
    entry.slot = slot;
}

// Growing a vector may move its stacks, so a Stack pointer obtained earlier must not be used after
// this call. tops and openSharedAt grow with stacks, because settleTop indexes them by the same
// slot.
OpenElementIndex::Stack *OpenElementIndex::makeStack(int32_t slot)
{
    std::vector<Stack> &in = slot >= ownSlotBase ? ownStacks : stacks;
    const size_t at = static_cast<size_t>(slot >= ownSlotBase ? slot - ownSlotBase : slot);
    if (at >= in.size()) {
        in.resize(at + 1);
        if (&in == &stacks) {
            tops.resize(stacks.size());
            openSharedAt.resize(stacks.size(), -1);
        }
    }
    return &in[at];
}

void OpenElementIndex::settleTop(int32_t slot, const Stack &stack)
{
    // A shared slot's stack is made with its top and its place (stackOf, settleTops).
    if (slot >= ownSlotBase)
        return;
    const auto at = static_cast<size_t>(slot);
    int32_t &place = openSharedAt[at];
    if (!stack.empty()) {
        const Open top = stack.back();
        tops[at] = top;
        if (place >= 0) {
            // The slot is already listed, so only the order of its top changes.
            openSharedOrder[static_cast<size_t>(place)] = top.order;
            return;
        }
        place = static_cast<int32_t>(openShared.size());
        openShared.push_back(slot);
        openSharedOrder.push_back(top.order);
        return;
    }
    tops[at] = Open{};
    if (place < 0)
        return;
    // Removes the slot by moving the last one into its place. With openShared {4, 9, 2}, emptying
    // slot 4 gives {2, 9} and openSharedAt[2] becomes 0.
    const int32_t last = openShared.back();
    openShared[static_cast<size_t>(place)] = last;
    openSharedOrder[static_cast<size_t>(place)] = openSharedOrder.back();
    openSharedAt[static_cast<size_t>(last)] = place;
    openShared.pop_back();
    openSharedOrder.pop_back();
    // Must come last: when the slot is itself the last in the list, the line that places the moved
    // slot has just written to this same field.
    place = -1;
}

// Elements opened later lie deeper, so the slot with the greatest order holds the deepest element.
// With orders {3, 8, 5} it is the second slot listed; with none open the result is -1.
void OpenElementIndex::findDeepestShared() const
{
    // Orders start at 1.
    uint32_t order = 0;
    size_t at = openShared.size();
    for (size_t i = 0; i < openSharedOrder.size(); i++)
        if (openSharedOrder[i] > order) {
            order = openSharedOrder[i];
            at = i;
        }
    deepestSlot = at < openShared.size() ? openShared[at] : -1;
    deepestKnown = true;
}

void OpenElementIndex::settleTops()
{
    tops.assign(stacks.size(), Open{});
    openShared.clear();
    openSharedOrder.clear();
    openSharedAt.assign(stacks.size(), -1);
    deepestKnown = false;
    for (size_t at = 0; at < stacks.size(); at++)
        settleTop(static_cast<int32_t>(at), stacks[at]);
}

// Foreign content is asked about for every tag: the slots of svg and math are kept once met.
void OpenElementIndex::noteForeign(int32_t slot) const
{
    if (key.size() == 3 && key == L"svg")
        svgSlot = slot;
    else if (key.size() == 4 && key == L"math")
        mathSlot = slot;
}

// Looks in the shared names, then among the index's own, and only then asks the configuration, so
// an undefined name is searched for there once and not at every tag.
int32_t OpenElementIndex::slotOf(const wchar_t *name, size_t length)
{
    if (const int32_t slot = recentSlot(name, length); slot >= 0)
        return slot;
    fold(name, length);
    int32_t slot = shared ? shared->find(key) : -1;
    if (slot < 0) {
        auto at = slots.find(key);
        if (at != slots.end())
            return at->second;
        slot = shared ? shared->findOrInternDefined(key) : -1;
        if (slot < 0)
            slot = slots.try_emplace(key, ownSlotBase + static_cast<int32_t>(slots.size())).first->second;
    }
    noteForeign(slot);
    rememberSlot(slot);
    return slot;
}

// Unlike slotOf, never creates a slot: a name not met before gives -1 and leaves the tables as
// they are.
int32_t OpenElementIndex::findSlot(const wchar_t *name, size_t length) const
{
    if (name == nullptr)
        return -1;
    if (const int32_t slot = recentSlot(name, length); slot >= 0)
        return slot;
    fold(name, length);
    int32_t slot = -1;
    if (shared)
        slot = shared->find(key);
    if (slot < 0) {
        auto at = slots.find(key);
        slot = at == slots.end() ? -1 : at->second;
    }
    if (slot >= 0)
        noteForeign(slot);
    rememberSlot(slot);
    return slot;
}

void OpenElementIndex::opened(const wchar_t *name, size_t length, ZrNodeClass *node)
{
    if (node == nullptr)
        return;
    const int32_t slot = slotOf(name, length);
    Stack *stack = stackOf(slot);
    // Orders are kept in 32 bits, so they are dealt out again from 1 before they pass lastOrder.
    // The stack pointer stays valid, since renumber refills the stacks where they are.
    if (nextOrder > lastOrder)
        renumber();
    stack->push(Open{node, static_cast<uint32_t>(nextOrder++)});
    settleTop(slot, *stack);
    // The latest opened lies deepest.
    if (slot < ownSlotBase) {
        deepestSlot = slot;
        deepestKnown = true;
    }
    // Kept only when the node bears the name given, which closing looks up.
    if (const StrStore *tagName = node->isElement() ? node->getTagName() : nullptr;
        tagName != nullptr && sameText(tagName->getString(), tagName->length(), name, length))
        recentOpen[recentOpenIndex(open)] = RecentOpen{node, tagName, static_cast<uint32_t>(length), slot};
    // Raised only after recentOpen was filled, so the element is stored under its depth before the
    // increment, which closedUpTo finds as open - 1.
    open++;
    if (isServerControlName(name, length))
        serverControls++;
}

// Entries below a top exist only as differences from the one above, so their orders cannot be
// changed in place. Orders 5, 70 and 900, in whichever stacks, become 1, 2 and 3, and nextOrder
// becomes 4.
void OpenElementIndex::renumber()
{
    // Each stack is taken out whole, numbered again among all and put back.
    std::vector<std::pair<Stack *, std::vector<Open>>> held;
    size_t count = 0;
    for (std::vector<Stack> *in : {&stacks, &ownStacks})
        for (Stack &stack : *in)
            if (!stack.empty()) {
                held.emplace_back(&stack, stack.entries());
                count += held.back().second.size();
            }
    // Pointers are taken only once held is complete, so that the lists they point into no longer
    // move.
    std::vector<Open *> entries;
    entries.reserve(count);
    for (auto &[stack, list] : held)
        for (Open &entry : list)
            entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const Open *a, const Open *b) { return a->order < b->order; });
    nextOrder = 1;
    for (Open *entry : entries)
        entry->order = static_cast<uint32_t>(nextOrder++);
    for (auto &[stack, list] : held) {
        stack->clear();
        for (const Open &entry : list)
            stack->push(entry);
    }
    settleTops();
}

// Walks from the innermost element outwards, excluding stop; a null stop means up to the root. The
// order matters, because only the top of a stack can be popped, and the parent links must still be
// intact.
void OpenElementIndex::closedUpTo(const ZrNodeClass *from, const ZrNodeClass *stop)
{
    for (const ZrNodeClass *node = from; node != nullptr && node != stop; node = node->getParent()) {
        const StrStore *name = node->isElement() ? node->getTagName() : nullptr;
        if (name == nullptr)
            continue;
        // The innermost open element lies at depth open - 1.
        const RecentOpen &seen = recentOpen[recentOpenIndex(open - 1)];
        // The remembered slot is used only if node, name and length all agree and the shared names
        // have not grown; otherwise the name is looked up again.
        const bool known = seen.node == node && seen.name == name && seen.length == name->length() &&
                           (shared ? shared->size() : 0) == recentSharedSize;
        const int32_t slot = known ? seen.slot : findSlot(name->getString(), name->length());
        if (slot < 0)
            continue;
        Stack &stack = *stackOf(slot);
        // An element that is not the top of its stack is passed over, and the counters stay
        // unchanged.
        if (!stack.empty() && stack.back().node == node) {
            stack.pop();
            settleTop(slot, stack);
            // Closing an element of another name leaves the deepest one where it was, so only this
            // case calls for a new search.
            if (slot == deepestSlot)
                deepestKnown = false;
            open--;
            if (isServerControlName(name->getString(), name->length()))
                serverControls--;
        }
    }
}

OpenElementIndex::Open OpenElementIndex::innermost(const wchar_t *name, size_t length) const
{
    return innermost(findSlot(name, length));
}

OpenElementIndex::Open OpenElementIndex::innermost(const wchar_t *name) const
{
    return name != nullptr ? innermost(name, std::wcslen(name)) : Open{};
}

// Meant for asking from within an element about others of the same name: if self is the innermost,
// the next one out is returned. If self lies further down the stack, the top is returned as usual.
OpenElementIndex::Open OpenElementIndex::innermostExcept(const wchar_t *name, const ZrNodeClass *self) const
{
    const int32_t slot = name != nullptr ? findSlot(name, std::wcslen(name)) : -1;
    const Stack *found = stackAt(slot);
    if (found == nullptr || found->empty())
        return Open{};
    const Stack &stack = *found;
    if (stack.back().node != self)
        return stack.back();
    return stack.belowTop();
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name, size_t length) const
{
    return static_cast<bool>(innermost(name, length));
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name) const
{
    return static_cast<bool>(innermost(name));
}
