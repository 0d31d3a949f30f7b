/*
 * Builds small ZrNodeClass trees in memory and checks how single nodes are classified: as flow
 * content, as interactive content, as labelable, or by the kind of phrasing parent they lead to.
 * The helpers append a child and hand back its pointer, so a test can hang further nodes or
 * attributes on it. Several predicates depend on ancestors or attributes, so tests call the same
 * predicate again after changing the node, and the order of the statements matters.
 */
#include "config/ElementPredicates.h"

#include <gtest/gtest.h>

#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"

namespace {

ZrNodeClass *element(ZrNodeClass &parent, const wchar_t *name)
{
    return parent.addChildElement(name, 0);
}

ZrNodeClass *text(ZrNodeClass &parent, const wchar_t *content)
{
    // The store is a local that is gone when the helper returns, while the new node is used
    // afterwards, so this works only if the tree does not hold on to the pointer.
    StrStoreEx value;
    value.setText(content, false);
    return parent.addChildText(&value, 0);
}

TEST(ElementPredicates, FlowContent)
{
    ZrNodeClass body;
    body.setTagName(L"body");
    EXPECT_TRUE(isFlowContent(text(body, L" x ")));
    // Text counts only if it holds more than white space: " x " passes because of the x.
    EXPECT_FALSE(isFlowContent(text(body, L" \n\t")));
    EXPECT_TRUE(isFlowContent(element(body, L"DIV")));
    EXPECT_FALSE(isFlowContent(element(body, L"li")));
    EXPECT_FALSE(isFlowContent(element(body, L"area")));
    // An area needs a map above it, but not as its direct parent: the span in between does not
    // matter.
    ZrNodeClass *map = element(body, L"map");
    EXPECT_TRUE(isFlowContent(element(*element(*map, L"span"), L"area")));
    ZrNodeClass *style = element(body, L"style");
    EXPECT_FALSE(isFlowContent(style));
    // The same style element changes its answer once it has the attribute, whose name matches in
    // any letter case.
    style->addAttribute(L"Scoped", L"");
    EXPECT_TRUE(isFlowContent(style));
    EXPECT_FALSE(isFlowContent(nullptr));
}

TEST(ElementPredicates, InteractiveContent)
{
    ZrNodeClass body;
    body.setTagName(L"body");
    ZrNodeClass *a = element(body, L"a");
    // Both outputs start with values that no call should leave behind, so the checks below show
    // that a negative answer overwrites them too.
    int32_t flags = -1;
    const wchar_t *attribute = L"stale";
    EXPECT_FALSE(isInteractiveContentByName(a, 0, &flags, &attribute));
    EXPECT_FALSE(a->isInteractiveContent(0, &flags, &attribute));
    EXPECT_EQ(flags, 0);
    EXPECT_EQ(attribute, nullptr);
    a->addAttribute(L"tabindex", L"0");
    EXPECT_TRUE(a->isInteractiveContent(0, &flags, &attribute));
    EXPECT_EQ(flags, interactiveByTabindex);
    EXPECT_STREQ(attribute, L"tabindex");
    // The node still has its tabindex but no href yet, so ignoring tabindex leaves nothing that
    // makes it interactive.
    EXPECT_FALSE(a->isInteractiveContent(interactiveIgnoreTabindex, &flags, &attribute));
    // With both attributes present href takes precedence: the tabindex flag is gone, and the
    // reason is given in lower case although the attribute was added as HREF.
    a->addAttribute(L"HREF", L"/x");
    EXPECT_TRUE(a->isInteractiveContent(0, &flags, &attribute));
    EXPECT_EQ(flags, 0);
    EXPECT_STREQ(attribute, L"href");

    // The reason is an attribute name only where that attribute decides, as with controls or
    // usemap. Elements that are interactive by name alone, such as textarea, and negative answers
    // both report nullptr.
    const struct {
        const wchar_t *name, *attribute, *value;
        bool interactive;
        const wchar_t *reason;
    } cases[] = {
        {L"video", L"controls", L"", true, L"controls"}, {L"audio", nullptr, nullptr, false, nullptr},
        {L"img", L"usemap", L"#m", true, L"usemap"},     {L"object", nullptr, nullptr, false, nullptr},
        {L"input", nullptr, nullptr, true, nullptr},     {L"input", L"type", L"HIDDEN", false, nullptr},
        {L"input", L"type", L"text", true, nullptr},     {L"textarea", nullptr, nullptr, true, nullptr},
        {L"details", nullptr, nullptr, true, nullptr},   {L"div", nullptr, nullptr, false, nullptr},
    };
    for (const auto &c : cases) {
        ZrNodeClass *node = element(body, c.name);
        if (c.attribute != nullptr)
            node->addAttribute(c.attribute, c.value);
        // Set again for each row, so that a row expecting nullptr fails if the predicate leaves
        // the output untouched.
        attribute = L"stale";
        EXPECT_EQ(node->isInteractiveContent(0, nullptr, &attribute), c.interactive) << c.name;
        EXPECT_STREQ(attribute, c.reason) << c.name;
    }
    ZrNodeClass *textNode = text(body, L"x");
    EXPECT_FALSE(textNode->isInteractiveContent(0, nullptr, nullptr));
}

TEST(ElementPredicates, InteractiveContentExceptionsAndLabelableElements)
{
    ZrNodeClass form;
    form.setTagName(L"form");
    // Rows come in contrasting pairs: a select of size 2 is an exception and one of size 1 is not,
    // and a span becomes one through tabindex, even with -1. An input without a type gives the
    // same answer as a text input.
    const struct {
        const wchar_t *name, *attribute, *value;
        bool exception;
    } cases[] = {
        {L"a", nullptr, nullptr, true},         {L"button", nullptr, nullptr, true},
        {L"th", nullptr, nullptr, true},        {L"input", L"type", L"Checkbox", true},
        {L"input", L"type", L"text", false},    {L"input", nullptr, nullptr, false},
        {L"select", L"size", L"2", true},       {L"select", L"size", L"1", false},
        {L"select", nullptr, nullptr, false},   {L"select", L"multiple", L"", true},
        {L"textarea", nullptr, nullptr, false}, {L"span", L"tabindex", L"-1", true},
        {L"span", nullptr, nullptr, false},
    };
    for (const auto &c : cases) {
        ZrNodeClass *node = element(form, c.name);
        if (c.attribute != nullptr)
            node->addAttribute(c.attribute, c.value);
        EXPECT_EQ(isInteractiveContentException(node), c.exception) << c.name << " " << (c.value ? c.value : L"");
    }

    ZrNodeClass *hidden = element(form, L"input");
    hidden->addAttribute(L"type", L"HIDDEN");
    EXPECT_FALSE(isLabelableElement(hidden, 0));
    // The flag spares only the check of the name, which is why a div passes with it below. The
    // hidden type is still tested and still refuses the input.
    EXPECT_FALSE(isLabelableElement(hidden, labelableNameChecked));
    EXPECT_TRUE(isLabelableElement(element(form, L"input"), 0));
    EXPECT_TRUE(isLabelableElement(element(form, L"Meter"), 0));
    EXPECT_FALSE(isLabelableElement(element(form, L"div"), 0));
    EXPECT_TRUE(isLabelableElement(element(form, L"div"), labelableNameChecked));
    EXPECT_FALSE(isLabelableElement(nullptr, 0));
}

TEST(ElementPredicates, PhrasingParentKinds)
{
    ZrNodeClass body;
    body.setTagName(L"body");
    ZrNodeClass *p = element(body, L"p");
    ZrNodeClass *a = element(*p, L"a");
    // The chain is body, p, a, my-widget. Looking through from my-widget skips it and the a, both
    // transparent, and stops at p.
    ZrNodeClass *custom = element(*a, L"my-widget");
    ZrNodeClass *legend = element(body, L"legend");
    const ZrNodeClass *found = nullptr;

    EXPECT_EQ(getPhrasingParentKind(p, &found, 0), phrasingParentPhrasing);
    EXPECT_EQ(found, p);
    EXPECT_EQ(getPhrasingParentKind(a, &found, 0), phrasingParentTransparent);
    EXPECT_EQ(found, a);
    EXPECT_EQ(getPhrasingParentKind(custom, &found, 0), phrasingParentTransparent);
    EXPECT_EQ(getPhrasingParentKind(custom, &found, phrasingParentLookThrough), phrasingParentPhrasing);
    EXPECT_EQ(found, p);
    EXPECT_EQ(getPhrasingParentKind(legend, &found, 0), phrasingParentLegendOrSummary);
    // No kind does not mean no node: body is not transparent, so the search ends there and reports
    // it. A text node, by contrast, clears the output.
    EXPECT_EQ(getPhrasingParentKind(&body, &found, 0), phrasingParentNone);
    EXPECT_EQ(found, &body);
    EXPECT_EQ(getPhrasingParentKind(text(*p, L"x"), &found, 0), phrasingParentNone);
    EXPECT_EQ(found, nullptr);

    // Looking through to a root that is transparent itself finds no parent.
    ZrNodeClass slot;
    slot.setTagName(L"slot");
    found = &slot;
    EXPECT_EQ(getPhrasingParentKind(element(slot, L"ins"), &found, phrasingParentLookThrough), phrasingParentNone);
    EXPECT_EQ(found, nullptr);
}

TEST(ElementPredicates, DeepTreesAreWalkedWithoutRecursion)
{
    ZrNodeClass root;
    root.setTagName(L"div");
    ZrNodeClass *node = element(root, L"map");
    // Puts 100000 ins elements between map and area, so a predicate that called itself once per
    // level could run out of stack.
    for (int i = 0; i < 100000; ++i)
        node = element(*node, L"ins");
    ZrNodeClass *area = element(*node, L"area");
    EXPECT_TRUE(isFlowContent(area));
    const ZrNodeClass *found = nullptr;
    // Every ins and the map are looked through up to the div. It is not transparent, so it is
    // reported as found, unlike the slot root in the test before.
    EXPECT_EQ(getPhrasingParentKind(node, &found, phrasingParentLookThrough), phrasingParentNone);
    EXPECT_EQ(found, &root);
}

}  // namespace
