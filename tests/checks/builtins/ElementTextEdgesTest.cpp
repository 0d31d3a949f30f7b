// The ends of an element's text read from its texts one by one, against building the whole text
// as the end-tag text value does and decoding it.
#include <gtest/gtest.h>

#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "checks/builtins/ElementTextEdges.h"
#include "config/ZrNodeArena.h"
#include "config/ZrNodeClass.h"
#include "core/StrStoreEx.h"
#include "core/WideText.h"
#include "engine/tags/TagRuleState.h"
#include "text/CharacterReferences.h"

namespace {

// What the whole text gives: its first place as the end-tag value sets it, then the decoded
// text up to a NUL.
ElementTextEdges slowEdges(const ZrNodeClass &element, bool &hasReferenceOrNul)
{
    StrStoreEx text;
    element.getTextContent(&text, 37, nullptr);
    hasReferenceOrNul = text.findChar(L'&') >= 0 || std::wcslen(text.getString()) != text.length();
    ElementTextEdges edges;
    if (text.hasLocData() && text.isNotEmpty())
        text.getLocationChecked(edges.place, 0, 0);
    StrStore plain(text.getString());
    decodeCharacterReferences(plain, 0);
    if (plain.isEmpty())
        return edges;
    const wchar_t *chars = plain.getString();
    edges.empty = false;
    edges.first = chars[0];
    edges.last = chars[plain.length() - 1];
    for (size_t i = 0; i < plain.length(); i++)
        edges.onlyHtmlSpace = edges.onlyHtmlSpace && isHtmlWhitespace(chars[i]);
    return edges;
}

struct Item {
    int depth;            // 0: a child of the element under test
    const wchar_t *text;  // null: an element named "span"
    uint32_t flags = 0;   // setText's flags: 1|2 comment, 4 text-like, 8 CDATA, 0x20 placeholder
    int64_t line = -1;    // -1: a text without places
    size_t length = 0;    // of a text with a NUL inside
};

void build(ZrNodeClass &top, const std::vector<Item> &items)
{
    std::vector<ZrNodeClass *> open{&top};
    for (const Item &item : items) {
        open.resize(static_cast<size_t>(item.depth) + 1);
        ZrNodeClass *parent = open.back();
        if (item.text == nullptr) {
            open.push_back(parent->addChildElement(L"span", 0));
            continue;
        }
        StrStoreEx located;
        if (item.length > 0)
            located.setRange(item.text, item.text + item.length - 1, false);
        else
            located.setText(item.text, false);
        if (item.line >= 0)
            located.setBaseLoc(LocStore(item.line, 3));
        ZrNodeClass *child = parent->addChildText(&located, item.flags);
        open.push_back(child);
    }
}

const std::vector<std::vector<Item>> &edgeCases()
{
    static const std::wstring longText = L" " + std::wstring(300, L'x') + L"y ";
    static const std::vector<std::vector<Item>> cases = {
        {},
        {{0, L"", 0, 2}},
        {{0, L" lead", 0, 2}},
        {{0, L"trail ", 0, 2}},
        {{0, L" both ", 0, 2}},
        {{0, L"  \n\t", 0, 2}},
        {{0, L"\u2003wide\u00A0", 0, 2}},  // beyond HTML white space
        {{0, L"\u2003", 0, 2}},
        {{0, nullptr}, {1, L" in span", 0, 4}, {0, L"after ", 0, 5}},
        {{0, L"", 0, 1}, {0, nullptr}, {1, nullptr}, {2, L" deep", 0, 7}, {0, L" ", 0, 8}},
        {{0, L" x ", 1 | 2, 1}, {0, L"text", 0, 2}, {0, L"!-- note --", 1 | 2, 3}},  // comments are left out
        {{0, L"!--# include --", 1 | 2, 4}, {0, L" after", 0, 5}},                   // a placeholder comment
        {{0, L"x", 0x20, 4}, {0, L"tail ", 0, 5}},
        {{0, L" raw", 4, 6}, {0, L"cdata ", 8 | 0x10, 7}},
        {{0, L" first", 0, 2}, {0, L"unplaced ", 0, -1}},  // a later text without places drops them all
        {{0, L" unplaced", 0, -1}, {0, L"placed ", 0, 3}},
        {{0, L"", 0, -1}, {0, L" placed", 0, 3}},  // an empty text changes nothing
        {{0, L"x", 0x20, -1}, {0, L"unplaced", 0, -1}},
        {{0, L"&nbsp;x", 0, 2}},  // references and NULs may need the whole text
        {{0, L"a &amp;", 0, 2}},
        {{0, L"&", 0, 2}, {0, L"#32; b", 0, 3}},
        {{0, L" a &amp; b ", 0, 2}},
        {{0, L" &#32; ", 0, 2}},
        {{0, L"x&am", 0, 2}, {0, L"p; y ", 0, 3}},  // a reference across two texts
        {{0, L" AT&T", 0, 2}, {0, L";", 0, 3}},
        {{0, L" a&b;", 0, 2}},
        {{0, L"a\0b ", 0, 2, 4}},
        {{0, L" a", 0, 2}, {0, L"b\0 ", 0, 3, 3}},
        {{0, nullptr}, {1, L" \u00E9t\u00E9 ", 0, 2}},
        // Elements of a few short texts beside one whose long text is worth keeping, deep down.
        {{0, nullptr},
         {1, L"a", 0, 2},
         {0, nullptr},
         {1, nullptr},
         {2, longText.c_str(), 0, 3},
         {1, L"b", 0, 4},
         {0, nullptr},
         {1, nullptr},
         {2, L" c", 0, 5},
         {0, L"d ", 0, 6}},
    };
    return cases;
}

TEST(ElementTextEdges, AgreeWithTheWholeText)
{
    const std::vector<std::vector<Item>> &cases = edgeCases();
    for (bool pooled : {false, true}) {
        for (size_t k = 0; k < cases.size(); k++) {
            ZrNodeArena arena;
            ZrNodeClass root;
            if (pooled)
                root.useArena(&arena);
            ZrNodeClass *element = root.addChildElement(L"p", 0);
            build(*element, cases[k]);
            bool needsWhole = false;
            const ElementTextEdges slow = slowEdges(*element, needsWhole);
            ElementTextEdges fast;
            const bool answered = elementTextEdges(*element, fast);
            // Only a reference or a NUL needs the whole text.
            if (!needsWhole) {
                EXPECT_TRUE(answered) << "case " << k << (pooled ? " pooled" : "");
                EXPECT_TRUE(fast.spaceKnown) << "case " << k;
            }
            if (!answered)
                continue;
            EXPECT_EQ(fast.empty, slow.empty) << "case " << k;
            EXPECT_EQ(fast.first, slow.first) << "case " << k;
            EXPECT_EQ(fast.last, slow.last) << "case " << k;
            if (fast.spaceKnown) {
                EXPECT_EQ(fast.onlyHtmlSpace, slow.onlyHtmlSpace) << "case " << k;
            }
            EXPECT_EQ(fast.place.isValid(), slow.place.isValid()) << "case " << k;
            EXPECT_EQ(fast.place.getLine(), slow.place.getLine()) << "case " << k;
            EXPECT_EQ(fast.place.getColumn(), slow.place.getColumn()) << "case " << k;
        }
    }
}

void expectSameEdges(const ElementTextEdges &a, const ElementTextEdges &b, const std::string &where)
{
    EXPECT_EQ(a.empty, b.empty) << where;
    EXPECT_EQ(a.first, b.first) << where;
    EXPECT_EQ(a.last, b.last) << where;
    EXPECT_EQ(a.spaceKnown, b.spaceKnown) << where;
    EXPECT_EQ(a.onlyHtmlSpace, b.onlyHtmlSpace) << where;
    EXPECT_EQ(a.place.getLine(), b.place.getLine()) << where;
    EXPECT_EQ(a.place.getColumn(), b.place.getColumn()) << where;
}

// Elements closed from the innermost out, as end tags ask: what the run keeps of the inner ones
// gives the outer ones the same edges as reading every text again.
TEST(ElementTextEdges, KeptSummariesGiveTheSameEdgesForEveryNestedElement)
{
    const std::vector<std::vector<Item>> &cases = edgeCases();
    for (size_t k = 0; k < cases.size(); k++) {
        ZrNodeClass root;
        ZrNodeClass *element = root.addChildElement(L"p", 0);
        build(*element, cases[k]);
        std::vector<const ZrNodeClass *> innermostFirst;
        std::function<void(const ZrNodeClass *)> collect = [&](const ZrNodeClass *n) {
            for (uint64_t i = 0; i < n->getChildCount(); i++)
                if (n->childAt(static_cast<int64_t>(i))->isElement())
                    collect(n->childAt(static_cast<int64_t>(i)));
            innermostFirst.push_back(n);
        };
        collect(element);
        TagRuleState run;
        for (const ZrNodeClass *n : innermostFirst) {
            ElementTextEdges plain, kept;
            const bool plainAnswered = elementTextEdges(*n, plain);
            EXPECT_EQ(elementTextEdges(*n, kept, run), plainAnswered) << "case " << k;
            if (plainAnswered)
                expectSameEdges(kept, plain, "case " + std::to_string(k));
        }
    }
}

TEST(ElementTextEdges, AnElementThatGainedAChildIsReadAgain)
{
    ZrNodeClass root;
    ZrNodeClass *element = root.addChildElement(L"li", 0);
    ZrNodeClass *inner = element->addChildElement(L"span", 0);
    build(*inner, {{0, L"inner", 0, 2}});
    TagRuleState run;
    ElementTextEdges edges;
    ASSERT_TRUE(elementTextEdges(*inner, edges, run));
    ASSERT_TRUE(elementTextEdges(*element, edges, run));
    EXPECT_EQ(edges.last, L'r');
    // Text added after the inner element once both were read.
    build(*element, {{0, L"tail ", 0, 4}});
    ASSERT_TRUE(elementTextEdges(*element, edges, run));
    EXPECT_EQ(edges.last, L' ');
    EXPECT_EQ(edges.first, L'i');
}

// What a parent took in is read again from the texts when it is asked for once more.
TEST(ElementTextEdges, AnInnerElementAskedAfterItsParentIsReadAgain)
{
    ZrNodeClass root;
    ZrNodeClass *element = root.addChildElement(L"li", 0);
    build(*element, {{0, L"head ", 0, 1}});
    ZrNodeClass *inner = element->addChildElement(L"span", 0);
    build(*inner, {{0, L"inner", 0, 7}});
    TagRuleState run;
    ElementTextEdges edges, again, plain;
    ASSERT_TRUE(elementTextEdges(*inner, edges, run));
    ASSERT_TRUE(elementTextEdges(*element, edges, run));
    ASSERT_TRUE(elementTextEdges(*element, again, run));
    expectSameEdges(again, edges, "the parent twice");
    ASSERT_TRUE(elementTextEdges(*inner, again, run));
    ASSERT_TRUE(elementTextEdges(*inner, plain));
    expectSameEdges(again, plain, "the inner element again");
    EXPECT_EQ(again.first, L'i');
}

// An element of texts alone, short or long (kept or read again), gives the same edges asked
// twice and through its parent as reading the texts does.
TEST(ElementTextEdges, ElementsOfTextsAloneAgreeAskedAgainAndThroughTheirParent)
{
    const std::wstring longText = L" " + std::wstring(300, L'x') + L"y ";
    std::vector<Item> manyComments;
    for (int i = 0; i < 300; i++)
        manyComments.push_back({0, L"!-- c --", 1 | 2, 3});
    manyComments.push_back({0, L"z", 0, 4});
    const std::vector<std::vector<Item>> texts = {
        {{0, L"ab", 0, 2}},
        {{0, longText.c_str(), 0, 2}},
        manyComments,
    };
    for (size_t k = 0; k < texts.size(); k++) {
        ZrNodeClass root;
        ZrNodeClass *element = root.addChildElement(L"li", 0);
        build(*element, {{0, L"head ", 0, 1}});
        ZrNodeClass *inner = element->addChildElement(L"span", 0);
        build(*inner, texts[k]);
        TagRuleState run;
        ElementTextEdges plainInner, plainOuter, edges;
        ASSERT_TRUE(elementTextEdges(*inner, plainInner));
        ASSERT_TRUE(elementTextEdges(*element, plainOuter));
        for (int round = 0; round < 2; round++) {
            ASSERT_TRUE(elementTextEdges(*inner, edges, run));
            expectSameEdges(edges, plainInner, "case " + std::to_string(k) + " inner");
        }
        ASSERT_TRUE(elementTextEdges(*element, edges, run));
        expectSameEdges(edges, plainOuter, "case " + std::to_string(k) + " outer");
    }
}

// A summary is read only when an element above it is asked for, at end tags of the names the
// checks run at: a page of elements under others of other names keeps a bounded number of
// them, and under an element of an asked name every one stays until it is read.
TEST(ElementTextEdges, SummariesAreKeptOnlyBelowElementsOfAskedNames)
{
    const std::vector<Item> paragraph = {
        {0, L"head ", 0, 1}, {0, nullptr}, {1, L"inner text", 0, 2}, {0, L" tail", 0, 3}};
    ZrNodeClass root;
    TagRuleState run;
    ZrNodeClass *division = root.addChildElement(L"div", 0);
    for (int i = 0; i < 10000; i++) {
        ZrNodeClass *p = division->addChildElement(i % 2 == 0 ? L"p" : L"P", 0);
        build(*p, paragraph);
        ElementTextEdges kept, plain;
        ASSERT_TRUE(elementTextEdges(*p, kept, run));
        ASSERT_TRUE(elementTextEdges(*p, plain));
        expectSameEdges(kept, plain, "p " + std::to_string(i));
        ASSERT_TRUE(elementTextEdges(*p, kept, run));  // asked again at the same end tag
        expectSameEdges(kept, plain, "p again " + std::to_string(i));
    }
    EXPECT_LE(keptTextEdgeSummaries(run), 1024u);

    ZrNodeClass *first = root.addChildElement(L"li", 0);
    build(*first, paragraph);
    ElementTextEdges edges;
    ASSERT_TRUE(elementTextEdges(*first, edges, run));
    // Below a list item, directly and deeper than an element of another name.
    ZrNodeClass *item = root.addChildElement(L"LI", 0);
    ZrNodeClass *inside = item->addChildElement(L"div", 0);
    for (int i = 0; i < 5000; i++) {
        ZrNodeClass *p = (i % 2 == 0 ? item : inside)->addChildElement(L"p", 0);
        build(*p, paragraph);
        ASSERT_TRUE(elementTextEdges(*p, edges, run));
    }
    EXPECT_EQ(keptTextEdgeSummaries(run), 5000u);
    ElementTextEdges kept, plain;
    ASSERT_TRUE(elementTextEdges(*item, kept, run));
    ASSERT_TRUE(elementTextEdges(*item, plain));
    expectSameEdges(kept, plain, "the list item");
    EXPECT_LE(keptTextEdgeSummaries(run), 1u);
}

}  // namespace
