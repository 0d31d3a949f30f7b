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
    // The open elements of one name, innermost last, at 4 bytes an entry: a document may leave
    // a million open. An entry's word tells the entry below it from its own: the step down in
    // address (in units of 8) beside the step down in order. Where either does not fit, the word
    // is 0 and the entry below is kept whole aside. The top is kept whole; the bottom's word says
    // nothing. The words lie in chunks that grow to a most size and never move, so a deep stack
    // has no half-empty block and no copy on growing.
    class Stack {
    public:
        Stack() = default;
        Stack(const Stack &) = delete;
        Stack &operator=(const Stack &) = delete;
        // The stack moved from is left empty, its top none, as push needs.
        Stack(Stack &&other) noexcept { take(other); }
        Stack &operator=(Stack &&other) noexcept
        {
            if (this != &other) {
                release();
                take(other);
            }
            return *this;
        }
        ~Stack() { release(); }
        bool empty() const { return count == 0; }
        size_t size() const { return count; }
        Open back() const { return top; }
        // The entry below the top; none for fewer than two.
        Open belowTop() const;
        // Orders rise from the bottom up. Inline: every element opens and closes once.
        void push(const Open &entry)
        {
            uint32_t word = kBottom;
            if (count > 0) {
                const uint64_t step = uint64_t{entry.order} - top.order;
                const int64_t apart = static_cast<int64_t>(reinterpret_cast<intptr_t>(entry.node)) -
                                      static_cast<int64_t>(reinterpret_cast<intptr_t>(top.node));
                if ((apart & 7) == 0 && static_cast<uint64_t>(apart + kReach) < 2 * kReach && step - 1 < kMostStep)
                    word = static_cast<uint32_t>(static_cast<uint64_t>(apart >> 3) << kStepBits) |
                           static_cast<uint32_t>(step);
                else
                    word = pushWhole();
            }
            if (used == room)
                grow();
            words[used++] = word;
            ++count;
            top = entry;
        }
        void pop()
        {
            const uint32_t word = words[--used];
            if (--count == 0) {
                top = Open{};
            } else if (word != 0) {
                // The step down in address is signed: the arithmetic shift keeps its sign.
                const intptr_t apart = static_cast<intptr_t>(static_cast<int32_t>(word) >> kStepBits) * 8;
                top = Open{reinterpret_cast<ZrNodeClass *>(reinterpret_cast<intptr_t>(top.node) - apart),
                           top.order - (word & kMostStep)};
            } else {
                top = whole.back();
                whole.pop_back();
            }
            if (used == 0 && count > 0)
                stepDown();
        }
        // Bottom first.
        std::vector<Open> entries() const;
        // Keeps the first chunk.
        void clear();

    private:
        static constexpr int kStepBits = 11;
        static constexpr uint32_t kMostStep = (uint32_t{1} << kStepBits) - 1;
        // Addresses this far apart or farther, either way, take a whole entry.
        static constexpr int64_t kReach = int64_t{8} << (31 - kStepBits);
        static constexpr uint32_t kBottom = 1;
        static constexpr uint32_t kFirstRoom = 4;
        static constexpr uint32_t kMostRoom = 4096;
        // A chunk's words follow its head.
        struct Chunk {
            Chunk *below;
            uint32_t room;
            uint32_t used;  // while another lies above it
        };
        static uint32_t *wordsOf(Chunk *chunk) { return reinterpret_cast<uint32_t *>(chunk + 1); }
        uint32_t pushWhole();
        void grow();
        void stepDown();
        void release();
        void take(Stack &other);
        Chunk *chunk = nullptr;  // the top's
        Chunk *spare = nullptr;  // the one above it, emptied: kept against a push that follows
        uint32_t *words = nullptr;
        uint32_t used = 0;
        uint32_t room = 0;
        size_t count = 0;
        std::vector<Open> whole;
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
