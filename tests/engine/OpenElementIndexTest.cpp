// The open elements by name, with and without names shared by the runs of one configuration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "config/CfgStore.h"
#include "config/ZrNodeArena.h"
#include "config/ZrNodeClass.h"
#include "core/SanitizerBuild.h"
#include "engine/html/OpenElementIndex.h"
#include "tests/support/HeapInUse.h"

namespace {

std::shared_ptr<OpenElementIndex::Names> sharedNames(std::initializer_list<const wchar_t *> names)
{
    auto made = std::make_shared<OpenElementIndex::Names>();
    for (const wchar_t *name : names)
        made->intern(name, std::wcslen(name));
    return made;
}

// Opens a chain of elements below root, one per name, and returns them innermost last.
std::vector<ZrNodeClass *> openChain(OpenElementIndex &index, ZrNodeClass &root,
                                     std::initializer_list<const wchar_t *> names)
{
    std::vector<ZrNodeClass *> nodes;
    ZrNodeClass *parent = &root;
    for (const wchar_t *name : names) {
        parent = parent->addChildElement(name, 0);
        index.opened(name, std::wcslen(name), parent);
        nodes.push_back(parent);
    }
    return nodes;
}

#if !QM_ADDRESS_SANITIZER
// Opens count elements named p and b in turn below root, in an index sharing both names, and
// returns the heap in use just before the openings; nodes receives them innermost last. The
// nodes are cut from the pool one after another, as the HTML run's are: what an entry costs
// depends on how far its node lies from the one below, and nodes taken one by one from a heap
// that earlier tests of the process left in pieces lie anywhere.
double openAlternatingChain(OpenElementIndex &index, ZrNodeArena &pool, ZrNodeClass &root,
                            std::vector<ZrNodeClass *> &nodes, size_t count)
{
    root.useArena(&pool);
    root.setTagName(L"root");
    ZrNodeClass *parent = &root;
    for (size_t i = 0; i < count; i++)
        nodes.push_back(parent = parent->addChildElement(i % 2 == 0 ? L"p" : L"b", 0));
    index.useNames(sharedNames({L"p", L"b"}));
    const double before = heapBytesInUse();
    for (ZrNodeClass *node : nodes)
        index.opened(node->getTagName()->getString(), 1, node);
    return before;
}
#endif

TEST(OpenElementIndex, SharedNamesKeepTheirSlotsAndARunsOwnNamesGetOthers)
{
    const auto shared = sharedNames({L"html", L"BODY", L"svg", L"body", L"p"});
    EXPECT_EQ(shared->size(), 4u);  // body twice in other case
    OpenElementIndex index;
    index.useNames(shared);
    const struct {
        const wchar_t *name;
        int32_t slot;  // -1: the run's own
    } cases[] = {{L"html", 0}, {L"body", 1},    {L"Body", 1},   {L"SVG", 2},
                 {L"p", 3},    {L"x-made", -1}, {L"other", -1}, {L"", -1}};
    std::vector<int32_t> own;
    for (const auto &c : cases) {
        const int32_t slot = index.slotOf(c.name, std::wcslen(c.name));
        EXPECT_EQ(index.findSlot(c.name, std::wcslen(c.name)), slot);
        if (c.slot >= 0) {
            EXPECT_EQ(slot, c.slot);
        } else {
            EXPECT_GT(slot, 3);
            for (int32_t other : own)
                EXPECT_NE(slot, other);
            own.push_back(slot);
        }
    }
    EXPECT_EQ(index.slotOf(L"X-MADE", 6), own[0]);
    EXPECT_EQ(shared->size(), 4u);  // a run's own names stay its own
    EXPECT_EQ(index.findSlot(L"never", 5), -1);
    // A run's own names go with clear; the shared ones stay.
    index.clear();
    EXPECT_EQ(index.findSlot(L"x-made", 6), -1);
    EXPECT_EQ(index.findSlot(L"P", 1), 3);
}

// With a configuration, the names it defines (whatever their ASCII case) become shared when a
// run first meets them, for every later run too; other names stay each run's own.
TEST(OpenElementIndex, NamesTheConfigurationDefinesAreSharedOnFirstUse)
{
    CfgStore cfg;
    for (const wchar_t *name : {L"div", L"Span", L"x-\u00C9l", L"svg"})
        cfg.addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
    auto names = std::make_shared<OpenElementIndex::Names>(&cfg);
    ZrNodeClass root;
    root.setTagName(L"root");
    for (int run = 0; run < 2; run++) {
        OpenElementIndex index;
        index.useNames(names);
        const std::vector<ZrNodeClass *> nodes =
            openChain(index, root, {L"DIV", L"unknown", L"span", L"x-\u00C9L", L"x-\u00E9l", L"SVG"});
        EXPECT_EQ(names->size(), 4u) << run;  // div, span, x-\u00C9l and svg
        const struct {
            const wchar_t *name;
            bool shared;
        } cases[] = {{L"div", true},        {L"SPAN", true},     {L"x-\u00C9l", true}, {L"X-\u00C9L", true},
                     {L"x-\u00E9l", false}, {L"unknown", false}, {L"svg", true}};
        for (const auto &c : cases) {
            const std::wstring folded = [&] {
                std::wstring out = c.name;
                for (wchar_t &ch : out)
                    if (ch >= L'A' && ch <= L'Z')
                        ch = static_cast<wchar_t>(ch - L'A' + L'a');
                return out;
            }();
            EXPECT_EQ(names->find(folded) >= 0, c.shared) << run;
            EXPECT_TRUE(index.innermost(c.name, std::wcslen(c.name))) << run;
        }
        EXPECT_EQ(index.innermost(L"x-\u00C9l").node, nodes[3]);
        EXPECT_EQ(index.innermost(L"x-\u00E9l").node, nodes[4]);
        EXPECT_TRUE(index.inForeignContent());
    }
    const std::wstring withNul(L"div\0x", 5);
    EXPECT_EQ(names->findOrInternDefined(withNul), -1);
    EXPECT_EQ(names->findOrInternDefined(L""), -1);
    EXPECT_EQ(OpenElementIndex::Names().findOrInternDefined(L"div"), -1);  // no configuration
}

// Taking other names while elements are open keeps each open under its new slot, whichever
// names it had before: none, shared ones, or the run's own.
TEST(OpenElementIndex, NamesTakenWhileElementsAreOpenKeepThemOpen)
{
    const std::shared_ptr<OpenElementIndex::Names> namesets[] = {
        nullptr, sharedNames({L"div", L"svg"}), sharedNames({L"math", L"span", L"x-a", L"div"}), nullptr};
    OpenElementIndex index;
    ZrNodeClass root;
    root.setTagName(L"root");
    const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"x-a", L"svg", L"Div", L"span"});
    for (const auto &names : namesets) {
        index.useNames(names);
        EXPECT_EQ(index.sharedNames(), names.get());
        EXPECT_EQ(index.openCount(), 5u);
        EXPECT_EQ(index.innermost(L"div").node, nodes[3]);
        EXPECT_EQ(index.innermostExcept(L"DIV", nodes[3]).node, nodes[0]);
        EXPECT_EQ(index.innermost(L"x-a").node, nodes[1]);
        EXPECT_EQ(index.innermost(L"span").node, nodes[4]);
        EXPECT_FALSE(index.innermost(L"math"));
        EXPECT_TRUE(index.inForeignContent());
        EXPECT_TRUE(index.innermost(L"span").isInside(index.innermost(L"div")));
    }
    // Closing down to the svg leaves div and x-a open, and foreign content behind.
    index.useNames(namesets[2]);
    index.closedUpTo(nodes[4], nodes[1]);
    EXPECT_EQ(index.openCount(), 2u);
    EXPECT_FALSE(index.inForeignContent());
    EXPECT_EQ(index.innermost(L"div").node, nodes[0]);
    EXPECT_FALSE(index.innermost(L"span"));
    // A slot the run made but never opened anything under answers nothing.
    EXPECT_FALSE(index.innermost(index.slotOf(L"q", 1)));
    EXPECT_FALSE(index.innermost(index.slotOf(L"math", 4)));
}

// Names are looked up again and again, in any letter case; a name the shared names take on
// later answers with their slot from then on, and foreign content is noticed however svg and
// math were asked for before.
TEST(OpenElementIndex, RepeatedLookUpsFollowTheSlotsAsTheyChange)
{
    const auto shared = sharedNames({L"div", L"p"});
    OpenElementIndex index;
    index.useNames(shared);
    ZrNodeClass root;
    root.setTagName(L"root");
    EXPECT_EQ(index.findSlot(L"svg", 3), -1);
    EXPECT_FALSE(index.innermost(L"Svg"));
    const int32_t own = index.slotOf(L"x-a", 3);
    EXPECT_GT(own, 1);
    for (const wchar_t *name : {L"x-a", L"X-A", L"x-A"}) {
        EXPECT_EQ(index.findSlot(name, 3), own) << name;
        EXPECT_EQ(index.slotOf(name, 3), own) << name;
    }
    for (const wchar_t *name : {L"P", L"p", L"DIV", L"x-b", L"x-a2", L"x"}) {
        const int32_t slot = index.slotOf(name, std::wcslen(name));
        EXPECT_EQ(index.findSlot(name, std::wcslen(name)), slot) << name;
        EXPECT_EQ(index.slotOf(name, std::wcslen(name)), slot) << name;
    }
    EXPECT_EQ(index.findSlot(L"x-\u00C1", 3), -1);

    // The shared names take on x-a: it moves to their slot.
    const int32_t taken = shared->intern(L"X-A", 3);
    EXPECT_EQ(index.findSlot(L"x-a", 3), taken);
    EXPECT_EQ(index.slotOf(L"x-A", 3), taken);

    const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"SVG"});
    EXPECT_TRUE(index.inForeignContent());
    EXPECT_EQ(index.innermost(L"svg").node, nodes[1]);
    index.closedUpTo(nodes[1], nodes[0]);
    EXPECT_FALSE(index.inForeignContent());
    EXPECT_FALSE(index.innermost(L"svg"));
    openChain(index, root, {L"math"});
    EXPECT_TRUE(index.inForeignContent());

    // A cleared index starts its own names afresh.
    index.clear();
    EXPECT_EQ(index.findSlot(L"svg", 3), -1);
    EXPECT_EQ(index.findSlot(L"x-b", 3), -1);
    EXPECT_EQ(index.findSlot(L"x-a", 3), taken);
}

// Names past the length the recent names hold in place are looked up in full every time; two of
// one length with the same first and last letters fall on one recent place.
TEST(OpenElementIndex, LongNamesKeepTheirOwnSlots)
{
    OpenElementIndex index;
    index.useNames(sharedNames({L"p"}));
    ZrNodeClass root;
    root.setTagName(L"root");
    const wchar_t *const names[] = {L"x-abcdefghijkl", L"x-abcdefghijklm", L"x-abcdefghijkzm", L"x-abcdefghijklmnopq"};
    std::vector<int32_t> slots;
    for (const wchar_t *name : names)
        slots.push_back(index.slotOf(name, std::wcslen(name)));
    for (size_t i = 0; i < slots.size(); i++)
        for (size_t j = i + 1; j < slots.size(); j++)
            EXPECT_NE(slots[i], slots[j]) << i << " " << j;
    for (int round = 0; round < 2; round++) {
        for (size_t i = 0; i < slots.size(); i++) {
            std::wstring upper = names[i];
            std::transform(upper.begin(), upper.end(), upper.begin(), [](wchar_t c) { return std::towupper(c); });
            EXPECT_EQ(index.findSlot(names[i], std::wcslen(names[i])), slots[i]) << i;
            EXPECT_EQ(index.slotOf(upper.c_str(), upper.size()), slots[i]) << i;
        }
    }
    const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"x-abcdefghijklm", L"X-ABCDEFGHIJKZM"});
    EXPECT_EQ(index.innermost(L"x-abcdefghijklm").node, nodes[0]);
    EXPECT_EQ(index.innermost(L"x-abcdefghijkzm").node, nodes[1]);
    index.closedUpTo(nodes[1], nodes[0]);
    EXPECT_FALSE(index.innermost(L"X-abcdefghijkzm"));
    EXPECT_EQ(index.innermost(L"X-abcdefghijklm").node, nodes[0]);
}

TEST(OpenElementIndex, NestingHoldsWhenTheOrderNumbersAreGivenAgain)
{
    // Numbers run out after eight: the ninth opening numbers the six open entries again.
    OpenElementIndex index(8);
    ZrNodeClass root;
    root.setTagName(L"root");
    std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"p", L"div", L"b"});
    index.closedUpTo(nodes[3], nodes[1]);  // b and the inner div close
    nodes.resize(2);
    ZrNodeClass *parent = nodes[1];
    for (const wchar_t *name : {L"i", L"div", L"p", L"span", L"b"}) {
        parent = parent->addChildElement(name, 0);
        index.opened(name, std::wcslen(name), parent);
        nodes.push_back(parent);
    }
    EXPECT_EQ(index.openCount(), 7u);
    // The innermost of each name against the innermost of every other: deeper is inside.
    const std::vector<std::pair<const wchar_t *, size_t>> innermost = {
        {L"div", 3}, {L"p", 4}, {L"i", 2}, {L"span", 5}, {L"b", 6}};
    for (const auto &[name, depth] : innermost) {
        EXPECT_EQ(index.innermost(name).node, nodes[depth]) << name;
        EXPECT_LE(index.innermost(name).order, 8u) << name;
        for (const auto &[other, otherDepth] : innermost)
            EXPECT_EQ(index.innermost(name).isInside(index.innermost(other)), depth > otherDepth)
                << name << " in " << other;
    }
    EXPECT_TRUE(index.innermostExcept(L"div", nodes[3]).node == nodes[0]);
    EXPECT_TRUE(index.innermost(L"span").isInside(index.innermostExcept(L"p", nodes[4])));
}

// The shared slots said to be open are those with an innermost element, whatever opened,
// closed, took other names or was cleared before.
TEST(OpenElementIndex, OpenSharedSlotsAreThoseWithAnInnermostElement)
{
    const auto first = sharedNames({L"div", L"p", L"span"});
    const auto second = sharedNames({L"span", L"x-a", L"div", L"b"});
    OpenElementIndex index;
    ZrNodeClass root;
    root.setTagName(L"root");
    auto holds = [&](const char *when) {
        std::vector<int32_t> expected;
        const OpenElementIndex::Names *names = index.sharedNames();
        for (int32_t slot = 0; names != nullptr && slot < static_cast<int32_t>(names->size()); slot++)
            if (index.innermost(slot))
                expected.push_back(slot);
        std::vector<int32_t> found = index.openSharedSlots();
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected) << when;
    };
    index.useNames(first);
    const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"x-a", L"p", L"DIV", L"span"});
    holds("opened");
    EXPECT_EQ(index.openSharedSlots().size(), 3u);
    index.closedUpTo(nodes[4], nodes[2]);  // span and the inner div
    holds("closed down to p");
    index.useNames(second);
    holds("other names");
    index.closedUpTo(nodes[2], nodes[0]);
    holds("closed down to the outer div");
    EXPECT_EQ(index.openSharedSlots().size(), 1u);
    index.clear();
    holds("cleared");
    EXPECT_TRUE(index.openSharedSlots().empty());
}

}  // namespace

// Closing finds each element under the slot of its own name: after many opens and closes of
// nodes that share places, for a node opened under a name it does not bear, and for a name the
// shared names take on while its element is open.
TEST(OpenElementIndex, ClosingFollowsTheNameEachElementBears)
{
    const auto shared = sharedNames({L"div"});
    OpenElementIndex index;
    index.useNames(shared);
    ZrNodeClass root;
    root.setTagName(L"root");
    for (int round = 0; round < 300; round++) {
        const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"x-a", L"Li"});
        index.closedUpTo(nodes[2], nodes[0]);
        ASSERT_EQ(index.openCount(), 1u) << round;
        ASSERT_FALSE(index.innermost(L"li")) << round;
        index.closedUpTo(nodes[0], &root);
        ASSERT_EQ(index.openCount(), 0u) << round;
    }
    // Opened as span but named div: closing looks for a div, and the span stays open.
    ZrNodeClass *named = root.addChildElement(L"div", 0);
    index.opened(L"span", 4, named);
    index.closedUpTo(named, &root);
    EXPECT_EQ(index.innermost(L"span").node, named);
    EXPECT_EQ(index.openCount(), 1u);
    // x-b is taken by the shared names while open: its element is no longer found to close.
    index.clear();
    index.useNames(shared);
    const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"x-b"});
    shared->intern(L"x-b", 3);
    index.closedUpTo(nodes[0], &root);
    EXPECT_EQ(index.openCount(), 1u);
}

// The innermost open element under a shared slot, as the placement rules ask for it, is the one
// of highest order among the shared slots' innermost, after every kind of change: openings and
// closings in and out of order, the run's own names, elements that do not bear their name,
// numbers given again, other names and clearing.
TEST(OpenElementIndex, TheDeepestSharedElementFollowsEveryChange)
{
    const auto first = sharedNames({L"div", L"p", L"span", L"b"});
    const auto second = sharedNames({L"b", L"x-a", L"div"});
    OpenElementIndex index(12);
    ZrNodeClass root;
    root.setTagName(L"root");
    auto holds = [&](const std::string &when) {
        OpenElementIndex::Deepest expected;
        const OpenElementIndex::Names *names = index.sharedNames();
        for (int32_t slot = 0; names != nullptr && slot < static_cast<int32_t>(names->size()); slot++)
            if (const OpenElementIndex::Open open = index.innermost(slot);
                open && (!expected.open || open.isInside(expected.open)))
                expected = {open, slot};
        const OpenElementIndex::Deepest found = index.deepestShared();
        EXPECT_EQ(found.slot, expected.slot) << when;
        EXPECT_EQ(found.open.node, expected.open.node) << when;
    };
    index.useNames(first);
    holds("nothing open");
    std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", L"p", L"x-a", L"span", L"DIV", L"x-b"});
    holds("opened, a run's own name innermost");
    index.closedUpTo(nodes[5], nodes[3]);  // x-b and the inner div
    holds("closed down to span");
    index.closedUpTo(nodes[3], nodes[1]);  // span and x-a
    holds("closed down to p");
    // Named b, opened as span: closing it leaves the span open and the deepest as it was.
    ZrNodeClass *named = nodes[1]->addChildElement(L"b", 0);
    index.opened(L"span", 4, named);
    holds("opened under another name");
    index.closedUpTo(named, nodes[1]);
    holds("closed under its own name");
    for (int round = 0; round < 4; round++) {
        ZrNodeClass *parent = nodes[1];
        std::vector<ZrNodeClass *> more;
        for (const wchar_t *name : {L"b", L"x-a", L"p", L"b"}) {
            parent = parent->addChildElement(name, 0);
            index.opened(name, std::wcslen(name), parent);
            more.push_back(parent);
            holds("opened again, round " + std::to_string(round));
        }
        index.closedUpTo(more[3], more[1]);
        holds("closed the inner b and p, round " + std::to_string(round));
        index.closedUpTo(more[1], nodes[1]);
        holds("closed to the first p, round " + std::to_string(round));
    }
    index.useNames(second);
    holds("other names");
    index.closedUpTo(nodes[1], &root);
    holds("closed to the root");
    openChain(index, root, {L"x-a", L"b"});
    index.useNames(first);
    holds("first names again");
    index.clear();
    holds("cleared");
}

// A name left open many times over: the innermost of its elements and the one below it hold at
// every depth, while it grows, shrinks and grows again, and after its stack moves to other names.
TEST(OpenElementIndex, ANameOpenManyTimesOverKeepsItsOrderAtEveryDepth)
{
    OpenElementIndex index;
    index.useNames(sharedNames({L"b"}));
    ZrNodeClass root;
    root.setTagName(L"root");
    std::vector<ZrNodeClass *> nodes;
    auto openTo = [&](size_t depth) {
        while (nodes.size() < depth) {
            ZrNodeClass *parent = nodes.empty() ? &root : nodes.back();
            nodes.push_back(parent->addChildElement(nodes.size() % 7 == 3 ? L"x-own" : L"b", 0));
            index.opened(nodes.back()->getTagName()->getString(), nodes.back()->getTagName()->length(), nodes.back());
        }
    };
    auto holds = [&](const char *when) {
        ZrNodeClass *innermostB = nullptr, *belowB = nullptr;
        for (ZrNodeClass *node : nodes)
            if (node->getTagName()->equals(L"b")) {
                belowB = innermostB;
                innermostB = node;
            }
        ASSERT_EQ(index.innermost(L"b").node, innermostB) << when << " " << nodes.size();
        if (innermostB != nullptr) {
            ASSERT_EQ(index.innermostExcept(L"b", innermostB).node, belowB) << when << " " << nodes.size();
        }
        ASSERT_EQ(index.openCount(), nodes.size()) << when;
    };
    auto closeTo = [&](size_t depth) {
        while (nodes.size() > depth) {
            ZrNodeClass *node = nodes.back();
            nodes.pop_back();
            index.closedUpTo(node, node->getParent());
            holds("closing");
        }
    };
    for (const size_t depth : {1u, 5u, 13u, 29u, 2100u}) {
        openTo(depth);
        holds("opened");
    }
    closeTo(1000);
    openTo(1600);
    holds("opened again");
    index.useNames(sharedNames({L"x-own", L"b"}));
    holds("other names");
    closeTo(0);
    openTo(40);
    holds("opened from nothing");
}

// Server controls ("asp:" and "telerik:" in any ASCII case) are noticed while one is open; names
// that only come near are not.
TEST(OpenElementIndex, AnOpenServerControlIsNoticedUntilItCloses)
{
    const struct {
        const wchar_t *name;
        bool control;
    } cases[] = {{L"asp:Label", true}, {L"ASP:x", true},       {L"asp:", true},     {L"telerik:RadGrid", true},
                 {L"TeleriK:x", true}, {L"asp", false},        {L"aspx:a", false},  {L"as:p", false},
                 {L"x:asp:a", false},  {L"telerikx:a", false}, {L"telerik", false}, {L"t:lerik:a", false}};
    for (const auto &c : cases) {
        OpenElementIndex index;
        index.useNames(sharedNames({L"div"}));
        ZrNodeClass root;
        root.setTagName(L"root");
        const std::vector<ZrNodeClass *> nodes = openChain(index, root, {L"div", c.name, L"div"});
        EXPECT_EQ(index.serverControlOpen(), c.control) << c.name;
        index.closedUpTo(nodes[2], nodes[0]);
        EXPECT_FALSE(index.serverControlOpen()) << c.name;
    }
}

// A name opened again after many other elements opened and closed meanwhile: the step between
// its entries' orders may pass what an entry's word holds, and such an entry is kept whole.
// Every entry still answers its node and order, as the innermost and the one below it, while
// they close one by one, also after the orders were numbered again halfway.
TEST(OpenElementIndex, EntriesFarApartInOrderKeepTheirNodesAndOrders)
{
    constexpr uint32_t kField = 1u << 20;  // the steps an entry's word holds end just below
    const uint32_t gaps[] = {0, 3, kField + 7, 1, kField - 2, kField - 1, 0, kField, 5};
    for (const uint32_t lastOrder : {UINT32_MAX, 2 * kField}) {
        OpenElementIndex index(lastOrder);
        ZrNodeClass root;
        root.setTagName(L"root");
        std::vector<ZrNodeClass *> ps;
        std::vector<uint32_t> orders;
        ZrNodeClass *parent = &root;
        for (const uint32_t gap : gaps) {
            ZrNodeClass *spacer = parent->addChildElement(L"b", 0);
            for (uint32_t i = 0; i < gap; i++) {
                index.opened(L"b", 1, spacer);
                index.closedUpTo(spacer, parent);
            }
            parent = parent->addChildElement(L"p", 0);
            index.opened(L"p", 1, parent);
            ps.push_back(parent);
            orders.push_back(index.innermost(L"p").order);
        }
        // Numbered again, the orders read while opening no longer hold: nesting does.
        const bool renumbered = lastOrder != UINT32_MAX;
        if (!renumbered) {
            for (size_t k = 1; k < ps.size(); k++)
                EXPECT_EQ(orders[k] - orders[k - 1], gaps[k] + 1) << k;
        }
        for (size_t k = ps.size(); k-- > 0;) {
            const OpenElementIndex::Open top = index.innermost(L"p");
            ASSERT_EQ(top.node, ps[k]) << k;
            if (!renumbered) {
                EXPECT_EQ(top.order, orders[k]) << k;
            }
            const OpenElementIndex::Open below = index.innermostExcept(L"p", ps[k]);
            if (k == 0) {
                EXPECT_FALSE(below) << k;
            } else {
                ASSERT_EQ(below.node, ps[k - 1]) << k;
                EXPECT_TRUE(top.isInside(below)) << k;
                EXPECT_FALSE(below.isInside(top)) << k;
                if (!renumbered) {
                    EXPECT_EQ(below.order, orders[k - 1]) << k;
                }
            }
            index.closedUpTo(ps[k], ps[k]->getParent());
            EXPECT_EQ(index.openCount(), k) << k;
        }
        EXPECT_FALSE(index.innermost(L"p"));
        EXPECT_FALSE(index.mayBeOpen(L"b"));
    }
}

// An open element costs 8 bytes of its name's stack, whatever the page leaves open: the shape of
// a page whose every line opens two elements it never closes kept 12 bytes per element open.
TEST(OpenElementIndex, AnOpenElementCostsEightBytes)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    // Two names, 2^16 each: each stack's room ends exactly full.
    constexpr size_t kEach = size_t{1} << 16;
    ZrNodeArena pool;
    ZrNodeClass root;
    std::vector<ZrNodeClass *> nodes;
    OpenElementIndex index;
    const double before = openAlternatingChain(index, pool, root, nodes, 2 * kEach);
    EXPECT_LE((heapBytesInUse() - before) / static_cast<double>(nodes.size()), 8.25);
    EXPECT_EQ(index.openCount(), nodes.size());
    EXPECT_EQ(index.innermost(L"p").node, nodes[2 * kEach - 2]);
    EXPECT_EQ(index.innermostExcept(L"b", nodes.back()).node, nodes[2 * kEach - 3]);
#endif
}

// A deep stack takes 4 bytes an open element at any depth, not only where a doubling block
// ends full, and gives its room back as its elements close.
TEST(OpenElementIndex, AnOpenElementCostsFourBytesAtAnyDepth)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    constexpr size_t kEach = size_t{1} << 16;
    for (const size_t each : {kEach + 1, kEach + kEach / 2, 3 * kEach - 5}) {
        ZrNodeArena pool;
        ZrNodeClass root;
        std::vector<ZrNodeClass *> nodes;
        OpenElementIndex index;
        const double before = openAlternatingChain(index, pool, root, nodes, 2 * each);
        // Beyond 4 bytes each, at most the unused end of each name's last chunk of 16 KB and the chunks' heads.
        EXPECT_LE(heapBytesInUse() - before, 4.0 * static_cast<double>(nodes.size()) + 2 * 18.0 * 1024) << each;
        EXPECT_EQ(index.innermostExcept(L"p", nodes[2 * each - 2]).node, nodes[2 * each - 4]) << each;
        index.closedUpTo(nodes.back(), &root);
        EXPECT_EQ(index.openCount(), 0u) << each;
        EXPECT_LE(heapBytesInUse() - before, 64.0 * 1024) << each;
    }
#endif
}

// Nodes that lie far apart, either way, or many openings apart: an entry whose steps down to the
// one below do not fit its word keeps that one whole. Every entry answers its node and order as
// it closes, also after the orders were numbered again.
TEST(OpenElementIndex, EntriesFarApartInAddressKeepTheirNodes)
{
    constexpr size_t kReach = size_t{8} << 20;  // addresses this far apart take a whole entry
    const size_t s = (sizeof(ZrNodeClass) + 7) / 8 * 8;
    const struct {
        size_t at;     // from the start of the room
        uint32_t gap;  // openings of another name before it
    } cases[] = {
        {0, 0},
        {s, 0},
        {s + kReach - 8, 0},          // the farthest up that fits
        {3 * s + 2 * kReach - 8, 0},  // farther
        {3 * s + kReach - 8, 0},      // the farthest down that fits
        {3 * s - 16, 0},              // farther down
        {8 * s, 2046},                // the most openings apart that fit
        {9 * s, 2047},                // one more
        {10 * s, 0},
    };
    for (const uint32_t lastOrder : {UINT32_MAX, 3000u}) {
        const std::unique_ptr<std::byte[]> room(new std::byte[2 * kReach + 16 * s]);
        std::vector<ZrNodeClass *> ps;
        std::vector<uint32_t> orders;
        OpenElementIndex index(lastOrder);
        ZrNodeClass spacer;
        spacer.setTagName(L"b");
        for (const auto &c : cases) {
            for (uint32_t i = 0; i < c.gap; i++) {
                index.opened(L"b", 1, &spacer);
                index.closedUpTo(&spacer, nullptr);
            }
            ZrNodeClass *node = new (room.get() + c.at) ZrNodeClass();
            node->setTagName(L"p");
            index.opened(L"p", 1, node);
            ps.push_back(node);
            orders.push_back(index.innermost(L"p").order);
        }
        const bool renumbered = lastOrder != UINT32_MAX;
        for (size_t k = ps.size(); k-- > 0;) {
            const OpenElementIndex::Open top = index.innermost(L"p");
            ASSERT_EQ(top.node, ps[k]) << k;
            const OpenElementIndex::Open below = index.innermostExcept(L"p", ps[k]);
            if (k == 0) {
                EXPECT_FALSE(below);
            } else {
                ASSERT_EQ(below.node, ps[k - 1]) << k;
                EXPECT_TRUE(top.isInside(below)) << k;
                if (!renumbered) {
                    EXPECT_EQ(top.order, orders[k]) << k;
                    EXPECT_EQ(below.order, orders[k - 1]) << k;
                }
            }
            index.closedUpTo(ps[k], nullptr);
            EXPECT_EQ(index.openCount(), k) << k;
        }
        EXPECT_FALSE(index.innermost(L"p"));
        for (ZrNodeClass *node : ps)
            node->~ZrNodeClass();
    }
}
