/*
 * Exercises the markup tree node through its attributes, namespace prefixes, text extraction,
 * source places, searches, walks, copies and paths. Trees are either put together by hand, naming
 * a node and adding children to it, or read by parse, which turns the given node into the
 * outermost element and answers 0 on success. The tag name sits at entry 0 of the attributes, so
 * real attributes start at index 1, while child indexes start at 0 and the numbers in paths at 1.
 * Flags are plain numbers, and the expected results show what a bit changes.
 */
#include "config/ZrNodeClass.h"

#include <gtest/gtest.h>

#include "MarkupTestSupport.h"
#include "config/ZrNodeWalk.h"
#include "core/Exception.h"

using markup_test::parse;
using markup_test::written;

namespace {

// The place given is that of the first character; the places of later characters are worked out
// from it.
StrStoreEx locatedText(const wchar_t *text, int64_t line, int64_t column)
{
    StrStoreEx out;
    out.setText(text, false);
    out.setBaseLoc(LocStore(line, column));
    return out;
}

// Returns the new child so that calls can be nested to build deeper trees. Callers don't delete
// it, since it lives in the tree under parent.
ZrNodeClass *addElement(ZrNodeClass &parent, const wchar_t *name)
{
    return parent.addChildElement(name, 0);
}

TEST(ZrNodeClass, FirstAttributeIsTheTagNameAndEmptyNamesAreDropped)
{
    ZrNodeClass node;
    // An empty name is dropped before it can become the tag name, so the node is still no element
    // and the next name added takes that role.
    node.addAttribute(new NodeAttributeClass(L""));
    EXPECT_FALSE(node.isElement());
    node.addAttribute(L"div", L"ignored");
    node.addAttribute(L"class", L"x");
    ASSERT_TRUE(node.isElement());
    EXPECT_STREQ(node.getTagName()->getString(), L"div");
    // The count leaves out the tag name: div and class were both accepted, yet the answer is 1.
    EXPECT_EQ(node.getAttributeCount(), 1u);
    EXPECT_STREQ(node.getAttributeValueText(L"class", 1), L"x");
    // Entry 0 is skipped by the searches that skip it.
    EXPECT_FALSE(node.hasAttribute(L"div"));
    EXPECT_NE(node.findAttribute(L"div", 0u), nullptr);
}

TEST(ZrNodeClass, NamespaceDeclarations)
{
    struct Case {
        const wchar_t *name;
        const wchar_t *prefix;  // null: no declaration
    } cases[] = {{L"xmlns", L""}, {L"xmlns:p", L"p"}, {L"xmlns:", nullptr}, {L"xmlnsx", nullptr}};
    for (const Case &c : cases) {
        // A fresh node for each case keeps one declaration from answering for the next name.
        ZrNodeClass node;
        node.setTagName(L"svg");
        node.addAttribute(c.name, L"urn:x");
        ZrNodeClass *child = addElement(node, L"g");
        if (c.prefix) {
            EXPECT_TRUE(node.declaresNamespacePrefix(StrStore(c.prefix))) << c.name;
            // The child declares nothing itself, so the prefix can only come from its parent.
            EXPECT_TRUE(child->isNamespacePrefixInScope(StrStore(c.prefix))) << c.name;
        } else {
            // A bare colon or a longer word must not pass as the default namespace, hence the
            // empty prefix; x is what a careless cut after "xmlns" would leave of the last name.
            EXPECT_FALSE(node.declaresNamespacePrefix(StrStore(L""))) << c.name;
            EXPECT_FALSE(node.declaresNamespacePrefix(StrStore(L"x"))) << c.name;
        }
    }
}

TEST(ZrNodeClass, RemovingANamespaceAttributeDropsItsDeclaration)
{
    ZrNodeClass node;
    node.setTagName(L"svg");
    node.addAttribute(L"xmlns:p", L"urn:x");
    node.removeAttribute(L"xmlns:p");
    EXPECT_FALSE(node.declaresNamespacePrefix(StrStore(L"p")));
    EXPECT_EQ(node.getAttributeCount(), 0u);
}

TEST(ZrNodeClass, ValuesAreDecodedOnRequestAndKeepTheirPlaces)
{
    ZrNodeClass node;
    node.setTagName(L"a");
    node.addAttribute(locatedText(L"title", 3, 4), locatedText(L"x &amp; y", 3, 11));
    node.addAttribute(locatedText(L"href", 3, 20), locatedText(L"page.html", 3, 26));
    EXPECT_STREQ(node.getAttributeValueText(L"title", 1), L"x & y");
    NodeAttributeClass *href = node.findAttribute(L"href", 1u);
    ASSERT_NE(href, nullptr);
    const StrStore *value = href->getValue();
    // This value holds no reference to decode, and getValue hands back the very object that
    // rawValue does.
    EXPECT_EQ(value, href->rawValue());
    LocStore place;
    // Index 2 of a value that starts at column 26 lies at 26 + 2 = 28.
    href->rawValue()->getLocation(place, 2, 0);
    EXPECT_EQ(place.getLine(), 3);
    EXPECT_EQ(place.getColumn(), 28);
    href->getNameLocation(place);
    EXPECT_EQ(place.getColumn(), 20);
}

TEST(ZrNodeClass, AttributeQueries)
{
    ZrNodeClass node;
    node.setTagName(L"p");
    node.addAttribute(L"ID", L"Main Part");
    node.addAttribute(L"size", int64_t{42});
    node.addAttribute(L"blank", L"  ");
    // No search yields -5, so the 1 checked below must have been written by the call.
    int64_t index = -5;
    EXPECT_TRUE(node.getAttributeIndexNoCase(StrStore(L"id"), &index));
    EXPECT_EQ(index, 1);
    EXPECT_TRUE(node.findAttributeWithValue(StrStore(L"main"), &index));
    EXPECT_EQ(index, 0);
    // The entry is stored as ID. With 0 the lower case name finds nothing, while 2 on the next
    // line ignores case.
    EXPECT_EQ(node.getAttributeValue(L"id", 0), nullptr);
    EXPECT_STREQ(node.getAttributeValueText(L"id", 2), L"Main Part");
    // Adding 8 makes a value of nothing but blanks read as null instead of two spaces.
    EXPECT_EQ(node.getAttributeValueText(L"blank", 2 | 8), nullptr);
    EXPECT_EQ(node.getAttributeInteger(L"size", 1 | 4), 42);
    // Text that is no number gives -1, as does a missing attribute below, so the answer alone
    // doesn't tell the two apart.
    EXPECT_EQ(node.getAttributeInteger(L"ID", 1 | 4), -1);
    EXPECT_EQ(node.getAttributeInteger(L"none", 1), -1);
    StrStore out;
    node.setAttribute(L"title", L"a\"<b>'&", 1);
    // As the count leaves out entry 0, it is also the index of the last attribute: ID, size, blank
    // and title make 4, and title is entry 4.
    int64_t titleEntry = static_cast<int64_t>(node.getAttributeCount());
    EXPECT_EQ(node.getNameValueText(out, 3, titleEntry, 1), 0);
    // The double quote, < and & are escaped. The > and the apostrophe stay as they are, since
    // neither can end a value in double quotes.
    EXPECT_STREQ(out.getString(), L"\"a&quot;&lt;b>'&amp;\"");
    EXPECT_EQ(node.getNameValueText(out, 2, 99, 0), -2);
}

TEST(ZrNodeClass, NodePaths)
{
    ZrNodeClass root;
    root.setTagName(L"body");
    addElement(root, L"div");
    ZrNodeClass *second = addElement(root, L"div");
    ZrNodeClass *inner = addElement(*second, L"p");
    StrStore path;
    root.getNodePath(path, 0);
    // The top node is written as a bare slash without its name, which is why body is missing from
    // the longer paths too.
    EXPECT_STREQ(path.getString(), L"/");
    second->getNodePath(path, 0);
    EXPECT_STREQ(path.getString(), L"/div[2]");
    inner->getNodePath(path, 0);
    EXPECT_STREQ(path.getString(), L"/div[2]/p[1]");

    // An id replaces the steps above and including its element. The quotes follow the id: x gets
    // single ones, it's gets double ones, and an id with both kinds fits neither, so the path
    // falls back to positions.
    struct Case {
        const wchar_t *id;
        const wchar_t *expected;
    } cases[] = {{L"x", L"//div[@id='x']/p[1]"}, {L"it's", L"//div[@id=\"it's\"]/p[1]"}, {L"'\"", L"/div[2]/p[1]"}};
    for (const Case &c : cases) {
        second->setAttribute(L"id", c.id, 1);
        inner->getNodePath(path, 0);
        EXPECT_STREQ(path.getString(), c.expected) << c.id;
    }
    inner->getNodePath(path, 1);
    EXPECT_STREQ(path.getString(), L"/div[2]/p[1]");
}

TEST(ZrNodeClass, TextContentWithCommentsKeepsPlaces)
{
    ZrNodeClass root;
    root.setTagName(L"p");
    // A comment is stored with its "!--" and "--" but without the angle brackets, so the letter b
    // stands at column 3 + 3 = 6.
    StrStoreEx a = locatedText(L"a", 1, 1), b = locatedText(L"!--b--", 1, 3), c = locatedText(L"c", 1, 10);
    root.addChild(new ZrNodeClass());
    root.lastChild()->setText(&a, 0);
    root.addChild(new ZrNodeClass());
    root.lastChild()->setText(&b, 1 | 2);
    root.addChild(new ZrNodeClass());
    root.lastChild()->setText(&c, 0);

    // With 1 the comment comes out as stored, adding 4 leaves it out, and adding 2 keeps its text
    // but cuts the marks.
    struct Case {
        int flags;
        const wchar_t *expected;
    } cases[] = {{1, L"a!--b--c"}, {5, L"ac"}, {3, L"abc"}};
    for (const Case &k : cases) {
        StrStoreEx out;
        int state = -1;
        EXPECT_EQ(root.getTextContent(&out, k.flags, &state), 0);
        EXPECT_STREQ(out.getString(), k.expected) << k.flags;
        LocStore place;
        // The last character is c in all three results, though its index is 7, 1 or 2. It must
        // report column 10 whatever was cut before it.
        out.getLocation(place, static_cast<int64_t>(out.length() - 1), 0);
        EXPECT_EQ(place.getColumn(), 10) << k.flags;
        if (k.flags == 3) {
            out.getLocation(place, 1, 0);
            EXPECT_EQ(place.getColumn(), 6);  // b after "!--"
            EXPECT_EQ(state, 2);
        }
    }
    ZrNodeClass empty;
    empty.setTagName(L"br");
    // An element without children answers 1 instead of 0, and a null output is accepted.
    EXPECT_EQ(empty.getTextContent(nullptr, 1, nullptr), 1);
}

TEST(ZrNodeClass, TextContentWrappedCommentsAndPlaceholdersKeepPlaces)
{
    ZrNodeClass root;
    root.setTagName(L"p");
    StrStoreEx a = locatedText(L"a", 2, 1), b = locatedText(L"!--b--", 2, 3), c = locatedText(L"c", 2, 10);
    root.addChild(new ZrNodeClass());
    root.lastChild()->setText(&a, 0);
    root.addChild(new ZrNodeClass());
    root.lastChild()->setText(&b, 1 | 2);
    root.addChild(new ZrNodeClass());
    // Text set with 0x20 comes out as {text} only if getTextContent is given 0x20 as well; the
    // first call below lacks it and yields c.
    root.lastChild()->setText(&c, 0x20);
    StrStoreEx out;
    EXPECT_EQ(root.getTextContent(&out, 1 | 0x40, nullptr), 0);
    EXPECT_STREQ(out.getString(), L"a<!--b-->c");
    // The call replaces what out still holds from the one before.
    EXPECT_EQ(root.getTextContent(&out, 1 | 0x20, nullptr), 0);
    EXPECT_STREQ(out.getString(), L"a!--b--{text}");
    LocStore place;
    out.getLocation(place, int64_t{0}, 0);
    EXPECT_EQ(place.getLine(), 2);
    EXPECT_EQ(place.getColumn(), 1);
    // The result has 13 characters and {text} is 6 of them, so index 7 is its opening brace, which
    // takes the column of the c it stands for.
    out.getLocation(place, static_cast<int64_t>(out.length() - 6), 0);
    EXPECT_EQ(place.getColumn(), 10);
}

TEST(ZrNodeClass, TextContentTestMode)
{
    ZrNodeClass root;
    EXPECT_EQ(parse(root, L"<p> <!--x--> </p>", 1), 0);
    // Adding 8 turns the call into a test that needs no output: blanks and a comment give 1, while
    // words give 0.
    EXPECT_EQ(root.getTextContent(nullptr, 1 | 8, nullptr), 1);
    ZrNodeClass plain;
    EXPECT_EQ(parse(plain, L"<p> words </p>", 1), 0);
    EXPECT_EQ(plain.getTextContent(nullptr, 1 | 8, nullptr), 0);
}

TEST(ZrNodeClass, ContentTests)
{
    // Blanks, a comment and a nested element holding just a tab don't amount to content. A CDATA
    // section does, and so does a character reference one level down.
    ZrNodeClass onlyComments;
    ASSERT_EQ(parse(onlyComments, L"<div> <!-- c --> <span>\t</span> </div>", 1), 0);
    EXPECT_FALSE(onlyComments.hasContent(0));
    ZrNodeClass withCdata;
    ASSERT_EQ(parse(withCdata, L"<div> <![CDATA[x]]> </div>", 1), 0);
    EXPECT_TRUE(withCdata.hasContent(0));
    ZrNodeClass reference;
    ASSERT_EQ(parse(reference, L"<div><b>&#x41;</b></div>", 1), 0);
    EXPECT_TRUE(reference.hasContent(0));
    EXPECT_TRUE(reference.hasContentBelow(nullptr));
}

// Leaves in document order with "^" for a child of the walked node; a stop ends the walk
// before it, wherever it stands.
TEST(ZrNodeClass, LeafWalkEntersElementsWhenAskedAndEndsAtTheStop)
{
    ZrNodeClass p;
    ASSERT_EQ(parse(p, L"<p>a<b>b<i>c</i></b>d<a>e</a>f</p>", 1), 0);
    const ZrNodeClass *link = p.findDescendant(StrStore(L"a"));
    const ZrNodeClass *italic = p.findDescendant(StrStore(L"i"));
    // A null stop means no stop in the table below, so a failed search would quietly turn a stop
    // case into a full walk.
    ASSERT_TRUE(link != nullptr && italic != nullptr);
    // clang-format off
    struct Case {
        bool enter;
        const ZrNodeClass *stop;
        const wchar_t *expected;
        bool done;
    } cases[] = {
        {true, nullptr, L"^a b c ^d e ^f", true},
        {false, nullptr, L"^a ^d ^f", true},
        {true, link, L"^a b c ^d", false},
        {true, italic, L"^a b", false},
        {false, italic, L"^a ^d ^f", true},  // not entered, so never met
    };
    // clang-format on
    std::vector<ZrNodeClass::WalkFrame> stack;
    // The cases share one stack, so a walk that ended early must not leave frames behind that
    // disturb the next.
    for (const Case &c : cases) {
        std::wstring seen;
        StrStore text;
        const bool done = p.walkLeavesBelow(stack, c.enter, c.stop, [&](const ZrNodeClass &leaf, bool top) {
            leaf.getText(text);
            seen += (seen.empty() ? L"" : L" ") + std::wstring(top ? L"^" : L"") + text.getString();
            return true;
        });
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(done, c.done) << c.expected;
    }
    // The leaf ends the walk by answering false.
    int calls = 0;
    // The answer is true for the first leaf and false for the second, so four of the six leaves
    // are never visited.
    EXPECT_FALSE(p.walkLeavesBelow(stack, true, nullptr, [&](const ZrNodeClass &, bool) { return ++calls < 2; }));
    EXPECT_EQ(calls, 2);
}

TEST(ZrNodeClass, RemoveChildRenumbersLaterSiblings)
{
    ZrNodeClass root;
    root.setTagName(L"ul");
    addElement(root, L"li");
    ZrNodeClass *middle = addElement(root, L"li");
    ZrNodeClass *last = addElement(root, L"li");
    root.removeChild(middle);
    EXPECT_EQ(root.getChildCount(), 2u);
    // The index of last drops from 2 to 1, and the child list and the link to the previous sibling
    // must agree with it.
    EXPECT_EQ(root.getIndexInParent(last), 1);
    EXPECT_EQ(root.getChild(1), last);
    EXPECT_EQ(last->previousSibling(0), root.firstChild());
}

TEST(ZrNodeClass, CopyIsDeepButWithoutNamespacesAndEndTag)
{
    ZrNodeClass source;
    ASSERT_EQ(parse(source, L"<r xmlns:p=\"u\" a=\"1\"><e>x &amp;lt; y</e><f/></r>", 1), 0);
    // Gives the source an end tag place, so that the 0 read from the copy shows it wasn't carried
    // over.
    source.setEndTagLocation(new LocStore(4, 2));
    // Copying a node onto itself must not clear it first, or both children would be lost.
    source.copyFrom(source);
    EXPECT_EQ(source.getChildCount(), 2u);

    ZrNodeClass copy(source);
    // The two count as equal although the copy lacks the prefix declaration and the end tag place,
    // so equals can't be used to check those.
    EXPECT_TRUE(copy.equals(source));
    EXPECT_EQ(copy.getChildCount(), 2u);
    EXPECT_FALSE(copy.declaresNamespacePrefix(StrStore(L"p")));
    EXPECT_EQ(copy.getEndTagLine(), 0);
    // Copied children must point to their new parent; a pointer to source would dangle once source
    // is gone.
    EXPECT_EQ(copy.firstChild()->getParent(), &copy);
    // The reader decoded "&amp;lt;" once; the copy must keep "&lt;" as it is.
    EXPECT_STREQ(copy.firstChild()->firstChild()->getDecodedText()->getString(), L"x &lt; y");
    EXPECT_EQ(written(copy, 0, 0), written(source, 0, 0));
}

TEST(ZrNodeClass, CopyFromOwnDescendant)
{
    ZrNodeClass root;
    ASSERT_EQ(parse(root, L"<a><b><c/></b></a>", 1), 0);
    // The argument lives inside root, so its data has to be taken before the old children of root
    // are freed. Afterwards root itself is b, and c is its direct child.
    root.copyFrom(*root.firstChild());
    EXPECT_STREQ(root.getTagName()->getString(), L"b");
    ASSERT_EQ(root.getChildCount(), 1u);
    EXPECT_STREQ(root.firstChild()->getTagName()->getString(), L"c");
}

TEST(ZrNodeClass, SearchesInDocumentOrder)
{
    ZrNodeClass root;
    ASSERT_EQ(parse(root,
                    L"<html><head><title>t</title></head><body><p id=\"1\"/><div><p id=\"2\"/></div>"
                    L"<table><tr><td><th/></td></tr></table></body></html>",
                    1 | 4),
              0);
    ZrNodeClass *head = root.firstChild();
    ZrNodeClass *body = root.lastChild();
    ZrNodeClass *p1 = body->findDescendant(StrStore(L"p"));
    ASSERT_NE(p1, nullptr);
    EXPECT_STREQ(p1->getAttributeValueText(L"id", 1), L"1");
    ZrNodeClass *p2 = p1->findNextElement(nullptr, L"p", nullptr, 0);
    ASSERT_NE(p2, nullptr);
    EXPECT_STREQ(p2->getAttributeValueText(L"id", 1), L"2");
    // The list ends with an empty string. Elements named in it are not entered, and as the second
    // p stands inside the div, nothing is left to find.
    const wchar_t *skipDiv[] = {L"div", L""};
    EXPECT_EQ(p1->findNextElement(nullptr, L"p", skipDiv, 0), nullptr);
    // The first argument limits the search: it stays inside head and doesn't go on to the p
    // elements in body.
    EXPECT_EQ(head->findNextElement(head, L"p", nullptr, 0), nullptr);
    EXPECT_EQ(p2->findPreviousElement(L"p", nullptr, 0), p1);
    EXPECT_EQ(p2->findPreviousElement(L"title", nullptr, 0), head->firstChild());
    // The node itself counts; its children are left out with flag 1.
    EXPECT_EQ(p2->findPrecedingElement(StrStore(L"p"), 1), p2);
    EXPECT_EQ(p2->getParent()->findPrecedingElement(StrStore(L"p"), 1), p1);
    EXPECT_EQ(p2->getParent()->findPrecedingElement(StrStore(L"p"), 0), p2);
    EXPECT_EQ(p2->findPrecedingElement(StrStore(L"title"), 1), head->firstChild());
    EXPECT_EQ(p2->findAncestorOrSelf(L"body", 0), body);
    // Ancestors are counted: div, body and html make 3.
    EXPECT_EQ(p2->getDepth(0), 3);
    EXPECT_EQ(p2->getDepth(2), 2);
    EXPECT_TRUE(p2->hasAncestorNamedPrefix(L"bo", 0));
    const wchar_t *table[] = {L"table", L""};
    ZrNodeClass *cell = body->findDescendant(StrStore(L"td"));
    EXPECT_TRUE(cell->hasAncestorNamedInList(table));
    // The table does hold a th, but inside a td, and with 1 that one doesn't count.
    EXPECT_FALSE(body->lastChild()->containsHeaderCell(1));
    EXPECT_EQ(findElementByName(&root, L"th"), cell->firstChild());
}

TEST(ZrNodeClass, ChildWithAttributeSearchesDeeperWithFlag4)
{
    ZrNodeClass set;
    ASSERT_EQ(parse(set, L"<set><g><entry id=\"7\"/></g><entry id=\"8\"/><entry id=\"7\" x=\"y\"/></set>", 1 | 4), 0);
    int64_t index = 0;
    ZrNodeClass *found = set.findChildWithAttribute(L"entry", L"id", L"7", &index, 0);
    ASSERT_NE(found, nullptr);
    // The direct children are g at 0, the entry with id 8 at 1 and the match at 2; the entry
    // inside g is passed over.
    EXPECT_EQ(index, 2);
    EXPECT_TRUE(found->hasAttribute(L"x"));
    index = 0;
    found = set.findChildWithAttribute(L"entry", L"id", L"7", &index, 4);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(index, 0);
    // The nested entry comes first in document order, and the lack of x proves that it was found,
    // not the later sibling with the same id.
    EXPECT_FALSE(found->hasAttribute(L"x"));
}

TEST(ZrNodeClass, AncestorWithAttributeTokens)
{
    ZrNodeClass root;
    ASSERT_EQ(parse(root, L"<div role=\" main  note \"><p/></div>", 1), 0);
    // This list ends with a null pointer, unlike the lists of element names, which end with an
    // empty string.
    const wchar_t *values[] = {L"note", nullptr};
    ZrNodeClass *p = root.firstChild();
    EXPECT_FALSE(p->hasAncestorWithAttribute(nullptr, L"ROLE", values, 0));
    // With 1 the value is matched word by word despite its uneven blanks, and the name is accepted
    // in another case; the same query with 0 fails.
    EXPECT_TRUE(p->hasAncestorWithAttribute(nullptr, L"ROLE", values, 1));
    // Without a list of values, having the attribute at all is enough.
    EXPECT_TRUE(p->hasAncestorWithAttribute(nullptr, L"role", nullptr, 0));
    EXPECT_FALSE(p->hasAncestorWithAttribute(nullptr, L"lang", nullptr, 0));
}

TEST(ZrNodeClass, StepUpMovesToTheParentsNextChildAndStopsAtTheTopOrALooseNode)
{
    ZrNodeClass root, loose;
    addElement(root, L"li");
    // The b goes into the second li, so middle is child 1 of root and inner is child 0 of middle.
    // A step up yields that index plus one: 2 from middle, 1 from inner.
    const ZrNodeClass *inner = addElement(*addElement(root, L"li"), L"b");
    const ZrNodeClass *middle = inner->getParent();
    // parent null: the walk ends there and leaves node and next as they were.
    struct Case {
        const ZrNodeClass *from, *top, *parent;
        uint64_t next;
    };
    const Case cases[] = {
        {middle, &root, &root, 2},     // past the last child: the caller sees the end
        {inner, &root, middle, 1},     // one level at a time
        {inner, middle, middle, 1},    // the top's own children still lead back to it
        {middle, middle, nullptr, 0},  // the top ends the walk
        {&root, &root, nullptr, 0},    // the root as its own top too
        {&loose, &root, nullptr, 0},   // a node with no parent, though it is not the top
    };
    for (const Case &c : cases) {
        const ZrNodeClass *node = c.from;
        // None of the cases yields 7, so finding it afterwards shows that next was not written.
        uint64_t next = 7;
        EXPECT_EQ(stepUpToNextSibling(node, next, c.top), c.parent != nullptr);
        EXPECT_EQ(node, c.parent != nullptr ? c.parent : c.from);
        EXPECT_EQ(next, c.parent != nullptr ? c.next : 7u);
    }
}

// Hostile documents can nest arbitrarily deep; no walk may recurse per level.
TEST(ZrNodeClass, VeryDeepTreesAreWalkedWithoutRecursion)
{
    constexpr int depth = 100000;
    auto *root = new ZrNodeClass();
    root->setTagName(L"div");
    ZrNodeClass *node = root;
    // Only the innermost element is a span, so finding it takes a search down through all 100000
    // levels.
    for (int i = 0; i < depth; ++i)
        node = addElement(*node, i + 1 == depth ? L"span" : L"div");
    EXPECT_EQ(root->findDescendant(StrStore(L"span")), node);
    EXPECT_EQ(node->getDepth(0), depth);
    EXPECT_FALSE(root->hasContent(0));
    // There is no p in the tree, so the search has to climb the whole chain before it gives up.
    EXPECT_EQ(node->findPrecedingElement(StrStore(L"p"), 0), nullptr);
    // The copy is destroyed at the end of the test, which puts the destructor through the same
    // depth as delete root does.
    ZrNodeClass copy(*root);
    EXPECT_NE(copy.findDescendant(StrStore(L"span")), nullptr);
    FileStore out;
    root->toXmlText(&out, -1, 0);
    EXPECT_EQ(out.getLineCount(), 1);
    StrStore path;
    node->getNodePath(path, 0);
    // The root's name is left out, so 99999 steps of "/div[1]" with 7 characters and one
    // "/span[1]" with 8 make 699993 + 8 = 700001.
    EXPECT_EQ(path.length(), static_cast<size_t>((depth - 1) * 7 + 8));
    delete root;
}

}  // namespace
