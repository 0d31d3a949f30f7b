// The attribute search of the whole-document checks, which leaves bare elements alone, against
// the full one, which gives them a record of their own name first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/programs/ElementWalk.h"
#include "config/ZrNodeArena.h"
#include "config/ZrNodeClass.h"

namespace {

// Name and value of a found record, "-" for none.
std::wstring described(NodeAttributeClass *record)
{
    if (record == nullptr)
        return L"-";
    const StrStore *value = record->getValue();
    return std::wstring(record->name.getString()) + L"=" + (value != nullptr ? value->getString() : L"(none)");
}

TEST(AttributeNoCase, FindsWhatTheFullSearchFinds)
{
    ZrNodeArena arena;
    ZrNodeClass root;
    root.useArena(&arena);
    root.setTagName(L"body");
    std::vector<ZrNodeClass *> nodes{&root};
    nodes.push_back(root.addChildElement(L"div", 0));            // a bare outline element
    nodes.push_back(root.addChildElement(L"popovertarget", 0));  // named like the attribute
    nodes.push_back(root.addChildElement(L"PopoverTarget", 0));
    ZrNodeClass *button = root.addChildElement(L"button", 0);
    button->addAttribute(L"POPOVERTARGET", L"menu1");
    button->addAttribute(L"id", L"b1");
    nodes.push_back(button);
    ZrNodeClass *input = root.addChildElement(L"input", 0);
    input->addAttribute(L"list", L"d1");
    input->addAttribute(L"popovertarget", L"");
    nodes.push_back(input);
    ZrNodeClass *named = root.addChildElement(L"headers", 0);
    named->addAttribute(L"headers", L"h1 h2");
    nodes.push_back(named);
    const wchar_t *const names[] = {L"popovertarget", L"PopoverTarget", L"id",     L"list", L"headers",
                                    L"div",           L"body",          L"button", L"for",  L"popovertarge"};
    // All fast answers first: the full search changes a bare element's form.
    std::vector<std::wstring> fast;
    for (ZrNodeClass *node : nodes)
        for (const wchar_t *name : names)
            fast.push_back(described(checks::attributeNoCase(*node, name)));
    size_t k = 0;
    for (ZrNodeClass *node : nodes)
        for (const wchar_t *name : names)
            EXPECT_EQ(fast[k++], described(node->findAttributeNoCaseWcs(name, 0)))
                << node->getTagName()->getString() << " / " << name;
}

}  // namespace
