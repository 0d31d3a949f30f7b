#pragma once
// The open elements of the document outline by name: for each name (letter case folded) the
// stack of its open nodes, innermost last, each with the order in which it was opened. Open
// elements lie on one chain from the root, so of two open nodes the one opened later is nested
// inside the other. The element rules ask for the innermost open element of a name, and the
// end-tag rules whether one is open, without walking up an outline that may be 100,000 levels
// deep. Names are interned once as small numbers (slots), so that callers holding a slot look
// up in constant time. The names a configuration defines can be interned once for all its runs
// (Names, shared); the others get slots of the run apart from them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CfgStore;
class StrStore;
class ZrNodeClass;

class OpenElementIndex {
public:
    // An open element as the index answers it; its stacks keep it in 8 bytes (Stack).
    struct __attribute__((packed, aligned(4))) Open {
        ZrNodeClass *node = nullptr;
        uint32_t order = 0;  // later opened, deeper on the chain
        explicit operator bool() const { return node != nullptr; }
        // Both open: this one lies inside the other.
        bool isInside(const Open &other) const
        {
            return node != nullptr && other.node != nullptr && order > other.order;
        }
    };
    static_assert(sizeof(Open) == 12);

    // Slots shared by the runs of one configuration: the names it defines as elements (ASCII
    // case folded), each given a slot on first use and kept. A name the configuration does not
    // define never gets one, so a run's own names and the shared ones never meet.
    class Names {
    public:
        explicit Names(const CfgStore *cfg = nullptr) : cfg(cfg) {}
        // Interns a name without asking the configuration (a name it defines).
        int32_t intern(const wchar_t *name, size_t length);
        int32_t find(const std::wstring &folded) const;
        // The slot of the folded name when the configuration defines it, else -1.
        int32_t findOrInternDefined(const std::wstring &folded);
        size_t size() const { return slots.size(); }

    private:
        friend class OpenElementIndex;
        int32_t internFolded(const std::wstring &folded);
        const CfgStore *cfg;
        std::unordered_map<std::wstring, int32_t> slots;
    };

    OpenElementIndex() = default;
    // Entries are numbered again once a number would pass lastOrder (a small one tries that).
    explicit OpenElementIndex(uint32_t lastOrder) : lastOrder(lastOrder) {}

    void clear();
    // Takes its slots from the shared names from now on (null: none shared); what is open
    // stays open under its new slots.
    void useNames(std::shared_ptr<Names> names);
    const Names *sharedNames() const { return shared.get(); }
    // The slot of a name, made on first use; names differing only in ASCII case share one.
    int32_t slotOf(const wchar_t *name, size_t length);
    // -1 for a name never met.
    int32_t findSlot(const wchar_t *name, size_t length) const;
    void opened(const wchar_t *name, size_t length, ZrNodeClass *node);
    // The elements from 'from' up to, but not including, 'stop' were closed.
    void closedUpTo(const ZrNodeClass *from, const ZrNodeClass *stop);
    bool mayBeOpen(const wchar_t *name, size_t length) const;
    bool mayBeOpen(const wchar_t *name) const;
    // Inline: the placement rules ask it for every name of every candidate definition.
    Open innermost(int32_t slot) const
    {
        if (static_cast<uint32_t>(slot) < tops.size())
            return tops[static_cast<size_t>(slot)];
        const Stack *stack = stackAt(slot);
        return stack == nullptr || stack->empty() ? Open{} : stack->back();
    }
    Open innermost(const wchar_t *name, size_t length) const;
    Open innermost(const wchar_t *name) const;
    // The innermost open element of the name other than the given node (an element asking
    // whether it is nested in one of its own kind).
    Open innermostExcept(const wchar_t *name, const ZrNodeClass *self) const;
    // Inside svg or math (the innermost of either is open). Inline, and no look-up before either
    // name was met: every tag asks.
    bool inForeignContent() const
    {
        return (svgSlot >= 0 && static_cast<bool>(innermost(svgSlot))) ||
               (mathSlot >= 0 && static_cast<bool>(innermost(mathSlot)));
    }
    uint64_t openCount() const { return open; }
    // The shared slots that have an open element, in no order: the placement rules look at
    // these rather than at every name a definition lists.
    const std::vector<int32_t> &openSharedSlots() const { return openShared; }
    // The innermost of the open elements under shared slots, and its slot (-1 when none): the
    // placement rules ask it for every start tag. Known at once after an opening, found again
    // by one pass over the open shared slots after its element closed.
    struct Deepest {
        Open open;
        int32_t slot = -1;
    };
    Deepest deepestShared() const
    {
        if (!deepestKnown)
            findDeepestShared();
        return deepestSlot >= 0 ? Deepest{tops[static_cast<size_t>(deepestSlot)], deepestSlot} : Deepest{};
    }
    // An open element's name begins with "asp:" or "telerik:" (server controls).
    bool serverControlOpen() const { return serverControls != 0; }

private:
    // The open elements of one name, innermost last, at 8 bytes an entry: a document may leave
    // a million open. An entry is the node's address over 8 beside its order's step up from the
    // entry below; one whose address or step does not fit is kept whole aside (word 0), with
    // the order below it. The top is kept whole too.
    class Stack {
    public:
        Stack() = default;
        // The stack moved from is left empty, its top none, as push needs.
        Stack(Stack &&other) noexcept : words(std::move(other.words)), whole(std::move(other.whole)), top(other.top)
        {
            other.clear();
        }
        Stack &operator=(Stack &&other) noexcept
        {
            words = std::move(other.words);
            whole = std::move(other.whole);
            top = other.top;
            other.clear();
            return *this;
        }
        bool empty() const { return words.empty(); }
        size_t size() const { return words.size(); }
        Open back() const { return top; }
        // The entry below the top; none for fewer than two.
        Open belowTop() const;
        // Orders rise from the bottom up. Inline: every element opens and closes once.
        void push(const Open &entry)
        {
            const auto address = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(entry.node));
            // An order at or below the top's wraps to a step too large (top is none when empty).
            const uint64_t step = uint64_t{entry.order} - top.order;
            if ((address & kNotAddress) == 0 && step - 1 < kMostStep)
                words.push_back((address >> 3) << kStepBits | step);
            else
                pushWhole(entry);
            top = entry;
        }
        void pop()
        {
            const uint64_t word = words.back();
            words.pop_back();
            uint32_t below;
            if (word != 0) {
                below = top.order - static_cast<uint32_t>(word & kMostStep);
            } else {
                below = whole.back().orderBelow;
                whole.pop_back();
            }
            if (words.empty())
                top = Open{};
            else if (const uint64_t next = words.back(); next != 0)
                top = Open{nodeOf(next), below};
            else
                top = whole.back().entry;
        }
        void reserve(size_t n) { words.reserve(n); }
        size_t capacity() const { return words.capacity(); }
        // Bottom first.
        std::vector<Open> entries() const;
        // Keeps the room.
        void clear()
        {
            words.clear();
            whole.clear();
            top = Open{};
        }

    private:
        static constexpr int kStepBits = 20;
        static constexpr uint64_t kMostStep = (uint64_t{1} << kStepBits) - 1;
        // An address that fits: a multiple of 8 below 2^47.
        static constexpr uint64_t kNotAddress = ~((uint64_t{1} << (64 - kStepBits + 3)) - 1) | 7;
        struct Whole {
            Open entry;
            uint32_t orderBelow = 0;
        };
        uint32_t orderBelowTop() const;
        void pushWhole(const Open &entry);
        static ZrNodeClass *nodeOf(uint64_t word)
        {
            return reinterpret_cast<ZrNodeClass *>(static_cast<uintptr_t>((word >> kStepBits) << 3));
        }
        std::vector<uint64_t> words;
        std::vector<Whole> whole;
        Open top;
    };

    // The run's own slots start here; the shared ones below.
    static constexpr int32_t ownSlotBase = 1 << 24;

    void fold(const wchar_t *name, size_t length) const;
    // The slot a name was last found under, or -1; the recent names are forgotten whenever a
    // name may change its slot (new names, new shared names).
    int32_t recentSlot(const wchar_t *name, size_t length) const;
    // Remembers the slot of the name just folded into key.
    void rememberSlot(int32_t slot) const;
    void forgetRecent() const;
    // Numbers the open entries again from 1 in their order, once the numbers run out.
    void renumber();
    void noteForeign(int32_t slot) const;
    // Every opening and closing asks: inline while the stack is there, made otherwise.
    Stack *stackOf(int32_t slot)
    {
        if (slot < ownSlotBase) {
            if (static_cast<size_t>(slot) < stacks.size())
                return &stacks[static_cast<size_t>(slot)];
        } else if (static_cast<size_t>(slot - ownSlotBase) < ownStacks.size()) {
            return &ownStacks[static_cast<size_t>(slot - ownSlotBase)];
        }
        return makeStack(slot);
    }
    Stack *makeStack(int32_t slot);
    // Keeps the innermost of a shared slot in tops, and its place among the open shared slots,
    // after its stack changed.
    void settleTop(int32_t slot, const Stack &stack);
    void settleTops();
    void findDeepestShared() const;
    const Stack *stackAt(int32_t slot) const
    {
        if (slot < 0)
            return nullptr;
        const std::vector<Stack> &in = slot >= ownSlotBase ? ownStacks : stacks;
        const size_t at = static_cast<size_t>(slot >= ownSlotBase ? slot - ownSlotBase : slot);
        return at < in.size() ? &in[at] : nullptr;
    }

    std::shared_ptr<Names> shared;
    std::unordered_map<std::wstring, int32_t> slots;  // the run's own
    std::vector<Stack> stacks;                        // under shared slots
    std::vector<Stack> ownStacks;                     // under the run's own
    // The innermost of each shared slot, one read for the placement rules' many asks.
    std::vector<Open> tops;
    std::vector<int32_t> openShared;
    std::vector<uint32_t> openSharedOrder;  // beside openShared: the order of its innermost
    std::vector<int32_t> openSharedAt;      // by shared slot: its place in openShared, -1 when none
    // The shared slot of the innermost open element under any (-1: none), while known: the last
    // opened under a shared slot is the deepest until it closes.
    mutable int32_t deepestSlot = -1;
    mutable bool deepestKnown = true;
    mutable std::wstring key;
    // Recently looked-up names (ASCII folded) and their slots: every start and end tag asks for
    // the slot of its name, and most documents use a few dozen names. A name is kept in place,
    // without a block of its own; a longer one is not remembered.
    static constexpr size_t recentNameLength = 14;
    struct RecentName {
        std::array<wchar_t, recentNameLength> folded{};
        uint8_t length = 0;
        int32_t slot = -1;
    };
    static constexpr size_t recentCount = 64;
    mutable std::array<RecentName, recentCount> recent;
    // The slots of the elements opened last, by their depth among the open ones: most elements
    // close soon after they open, innermost first, and closing finds the slot without folding
    // the name again. The node tells an entry that a deeper or later element took; the name
    // record tells a node that took another name.
    struct RecentOpen {
        const ZrNodeClass *node = nullptr;
        const StrStore *name = nullptr;
        uint32_t length = 0;
        int32_t slot = -1;
    };
    static size_t recentOpenIndex(uint64_t depth) { return static_cast<size_t>(depth % recentCount); }
    mutable std::array<RecentOpen, recentCount> recentOpen;
    mutable size_t recentSharedSize = 0;
    uint64_t nextOrder = 1;
    uint64_t lastOrder = UINT32_MAX;  // the largest number an entry takes
    uint64_t open = 0;
    uint64_t serverControls = 0;
    // The slots of svg and math once made: foreign content is asked about for every tag.
    // Stacks are made on the first element opened under a slot.
    // Every name kept among the recent ones was noted here with its slot.
    mutable int32_t svgSlot = -1;
    mutable int32_t mathSlot = -1;
};
