// Phrasing and heading content, which read the engine's custom-element option.
#include "EngineMessagesFixture.h"

#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "engine/ElementPredicates.h"
#include "engine/EngineRun.h"

namespace {

using ContentModel = EngineMessages;

// Hands back the child node that was just added, so calls can be nested to build a path, as in an
// area inside a map inside the body.
ZrNodeClass *element(ZrNodeClass &parent, const wchar_t *name)
{
    return parent.addChildElement(name, 0);
}

// The meta, link and custom nodes are asked again after a change, so the answer has to come from
// the node's present attributes and the engine's present option.
TEST_F(ContentModel, PhrasingContent)
{
    option(ValidatorFlag2::customElements, false);
    ZrNodeClass body;
    body.setTagName(L"body");
    StrStoreEx blank;
    blank.setText(L"  ", false);
    EXPECT_TRUE(isPhrasingContent(body.addChildText(&blank, 0), &engine));
    EXPECT_TRUE(isPhrasingContent(element(body, L"SPAN"), &engine));
    EXPECT_FALSE(isPhrasingContent(element(body, L"div"), &engine));
    EXPECT_FALSE(isPhrasingContent(element(body, L"area"), &engine));
    // An area directly in the body was refused one line earlier. Here a map is its parent, so the
    // result depends on ancestors as well as on the tag name.
    EXPECT_TRUE(isPhrasingContent(element(*element(body, L"map"), L"area"), &engine));
    ZrNodeClass *meta = element(body, L"meta");
    EXPECT_FALSE(isPhrasingContent(meta, &engine));
    meta->addAttribute(L"itemprop", L"name");
    EXPECT_TRUE(isPhrasingContent(meta, &engine));
    ZrNodeClass *link = element(body, L"link");
    EXPECT_FALSE(isPhrasingContent(link, &engine));
    // The capital P is deliberate: the attribute has to be recognised whatever its case, as SPAN
    // is among the tag names.
    link->addAttribute(L"Property", L"og:title");
    EXPECT_TRUE(isPhrasingContent(link, &engine));
    EXPECT_TRUE(isPhrasingContent(element(body, L"tt"), &engine));
    EXPECT_FALSE(isPhrasingContent(nullptr, &engine));

    ZrNodeClass *custom = element(body, L"my-widget");
    ZrNodeClass *amp = element(body, L"amp-img");
    EXPECT_FALSE(isPhrasingContent(custom, &engine));
    EXPECT_FALSE(isPhrasingContent(custom, nullptr));
    // A null engine has no option to read, so my-widget is refused while amp-img is accepted on
    // its name alone.
    EXPECT_TRUE(isPhrasingContent(amp, nullptr));
    option(ValidatorFlag2::customElements, true);
    EXPECT_TRUE(isCustomElementsChecking(engine));
    EXPECT_TRUE(isPhrasingContent(custom, &engine));
}

TEST_F(ContentModel, HeadingContent)
{
    option(ValidatorFlag2::customElements, false);
    ZrNodeClass body;
    body.setTagName(L"body");
    EXPECT_TRUE(isHeadingContent(element(body, L"H2"), &engine));
    ZrNodeClass *group = element(body, L"hgroup");
    EXPECT_FALSE(isHeadingContent(group, &engine));
    // The h1 sits two levels below the hgroup, so looking at direct children would not find it.
    element(*element(*group, L"div"), L"h1");
    EXPECT_TRUE(isHeadingContent(group, &engine));
    EXPECT_FALSE(isHeadingContent(element(body, L"p"), &engine));

    ZrNodeClass *custom = element(body, L"my-heading");
    EXPECT_FALSE(isHeadingContent(custom, &engine));
    EXPECT_TRUE(isHeadingContent(element(body, L"amp-img"), nullptr));
    EXPECT_FALSE(isHeadingContent(custom, nullptr));
    option(ValidatorFlag2::customElements, true);
    EXPECT_TRUE(isHeadingContent(custom, &engine));
    EXPECT_FALSE(isHeadingContent(nullptr, &engine));
}

// The first check has to walk the whole chain before it can answer false, and the second finds its
// heading at the very bottom. One stack frame per level would mean 100000 nested calls.
TEST_F(ContentModel, HeadingGroupsSearchDeepTreesWithoutRecursion)
{
    ZrNodeClass group;
    group.setTagName(L"hgroup");
    ZrNodeClass *node = &group;
    for (int i = 0; i < 100000; ++i)
        node = element(*node, L"div");
    EXPECT_FALSE(isHeadingContent(&group, &engine));
    element(*node, L"h6");
    EXPECT_TRUE(isHeadingContent(&group, &engine));
}

}  // namespace
