// The open elements by name, with and without names shared by the runs of one configuration.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "config/ZrNodeClass.h"
#include "engine/html/OpenElementIndex.h"

namespace {

std::shared_ptr<const OpenElementIndex::Names> sharedNames(std::initializer_list<const wchar_t *> names)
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

TEST(OpenElementIndex, SharedNamesKeepTheirSlotsAndOtherNamesFollowThem)
{
    const auto shared = sharedNames({L"html", L"BODY", L"svg", L"body", L"p"});
    EXPECT_EQ(shared->size(), 4u);  // body twice in other case
    OpenElementIndex index;
    index.useNames(shared);
    const struct {
        const wchar_t *name;
        int32_t slot;
    } cases[] = {{L"html", 0},   {L"body", 1},   {L"Body", 1},  {L"SVG", 2}, {L"p", 3},
                 {L"x-made", 4}, {L"X-MADE", 4}, {L"other", 5}, {L"p", 3},   {L"", 6}};
    for (const auto &c : cases)
        EXPECT_EQ(index.slotOf(c.name, std::wcslen(c.name)), c.slot) << std::wstring(c.name).size();
    EXPECT_EQ(index.findSlot(L"x-made", 6), 4);
    EXPECT_EQ(index.findSlot(L"never", 5), -1);
    // A run's own names go with clear; the shared ones stay.
    index.clear();
    EXPECT_EQ(index.findSlot(L"x-made", 6), -1);
    EXPECT_EQ(index.findSlot(L"P", 1), 3);
    EXPECT_EQ(index.slotOf(L"other", 5), 4);
}

// Taking other names while elements are open keeps each open under its new slot, whichever
// names it had before: none, shared ones, or the run's own.
TEST(OpenElementIndex, NamesTakenWhileElementsAreOpenKeepThemOpen)
{
    const std::shared_ptr<const OpenElementIndex::Names> namesets[] = {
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

}  // namespace
