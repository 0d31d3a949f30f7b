/*
 * Checks the store that builds the outline of a document. Items enter one at a time through
 * addItem, which grows a tree under a root of the store's own and keeps counts of item types and
 * tag names. The helper Outline fills the items and hands them over in document order; the tests
 * then print the tree, look up the source lines of printed lines, search for open or named
 * elements, or read the counters. reset has to come before the first item, because without a root
 * items are counted but not placed.
 */
#include "api/StructureStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "api/MessageClass.h"
#include "api/ResultClass.h"
#include "core/ErrorStore.h"
#include "engine/EngineMessages.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "text/FileStore.h"

namespace {

// Builds documents item by item, as the engine hands them over.
class Outline {
public:
    Outline() : own(std::make_unique<StructureStore>(nullptr, nullptr)), store(*own)
    {
        EXPECT_TRUE(store.reset(&error));
    }
    // Builds into a store that a result made.
    explicit Outline(StructureStore *other) : store(*other) {}

    // endClass becomes option 0 of the item and, in these tests, takes three values: 0 for an
    // element that requires an end tag, 1 for one whose end tag is optional and 2 for one closed
    // at once. A line of -1 leaves the tag without a source position.
    ZrNodeClass *start(const wchar_t *name, int64_t line = -1, int64_t column = 1, int endClass = 0)
    {
        return add(StructureItem::kindStartTag, name, line, column,
                   [endClass](StructureItem &item) { item.setOption(0, static_cast<int8_t>(endClass)); });
    }
    // A start tag that is not in the source: it has no position, carries the implied mark and
    // requires an end tag.
    ZrNodeClass *implied(const wchar_t *name)
    {
        return add(StructureItem::kindImpliedStartTag, name, -1, -1, [](StructureItem &item) {
            item.setOption(0, 0);
            item.setImplied();
        });
    }
    // Returns the element that the end tag closed, or null when no open element has that name.
    ZrNodeClass *end(const wchar_t *name, int64_t line = -1, int64_t column = 1)
    {
        return add(StructureItem::kindEndTag, name, line, column,
                   [](StructureItem &item) { item.setEndTagInSource(); });
    }
    // Closes an element by omission. The item is marked implied and not as standing in the source,
    // which keeps it out of endTagsInSource.
    ZrNodeClass *impliedEnd(const wchar_t *name)
    {
        return add(StructureItem::kindEndTag, name, -1, -1, [](StructureItem &item) { item.setImplied(); });
    }
    // Serves the item kinds that are not tags; the caller names the kind, and the name argument of
    // add then carries the content.
    ZrNodeClass *text(int32_t kind = StructureItem::kindCharacterData, const wchar_t *content = L"x")
    {
        return add(kind, content, -1, -1, [](StructureItem &) {});
    }

    // Copies the printed lines into plain strings, so that whole prints can be compared with one
    // list and stay valid after the FileStore is gone.
    std::vector<std::wstring> print(unsigned mode)
    {
        FileStore out;
        store.printStructure(out, mode);
        std::vector<std::wstring> lines;
        for (int64_t i = 0; i < out.getLineCount(); ++i)
            lines.emplace_back(out.getLine(i)->getString());
        return lines;
    }

    // Declared before own, so it is destroyed after the store that records errors into it.
    ErrorStore error;
    // Empty when the outline builds into a store made by a result; that store must then outlive
    // this object. It stands before the reference because members are initialised in order of
    // declaration.
    std::unique_ptr<StructureStore> own;
    StructureStore &store;

private:
    // The item refers to a text that lives just for this call, so whatever the store keeps must
    // not point at it afterwards.
    template <class F>
    ZrNodeClass *add(int32_t kind, const wchar_t *name, int64_t line, int64_t column, F fill)
    {
        StrStoreEx text;
        text.setText(name, true);
        // Without this step the text has no location, which is how tags from nowhere in the source
        // are expressed.
        if (line >= 0)
            text.setBaseLoc(LocStore(line, column));
        StructureItem item;
        item.kind = kind;
        item.text = &text;
        // Runs after kind and text are set, so that the caller's options have the last word.
        fill(item);
        return store.addItem(&item);
    }
};

// The document of the examples: every tag from the source, one per line.
void buildExample(Outline &d)
{
    d.start(L"html", 1);
    d.start(L"head", 2);
    d.start(L"title", 3);
    d.text();
    d.end(L"title", 3, 20);
    d.end(L"head", 4);
    d.start(L"body", 5);
    d.start(L"p", 6);
    d.text();
    d.start(L"br", 7, 1, 2);
    d.text();
    d.end(L"p", 8);
    d.end(L"body", 9);
    d.end(L"html", 10);
}

using Lines = std::vector<std::wstring>;

TEST(StructureStore, PrintsTheTreeInBothForms)
{
    Outline d;
    buildExample(d);
    // Text nodes are not printed. An element without element children takes one line, with its end
    // beside its start, while one with children gets an end line of its own.
    EXPECT_EQ(d.print(StructureStore::printNoLeadingLine),
              (Lines{L"<html>", L"| <head>", L"| | <title> </title>", L"| </head>", L"| <body>", L"| | <p>",
                     L"| | | <br />", L"| | </p>", L"| </body>", L"</html>"}));
    // The compact form moves end tags up behind the line before them, which shortens the ten lines
    // above to six.
    EXPECT_EQ(d.print(StructureStore::printNoLeadingLine | StructureStore::printCompact),
              (Lines{L"<html>", L"| <head>", L"| | <title> </title> </head>", L"| <body>", L"| | <p>",
                     L"| | | <br /> </p> </body> </html>"}));
    // What --tree shows by default: a leading empty line, source lines and implied marks.
    EXPECT_EQ(
        d.print(StructureStore::printLineNumbers | StructureStore::printImpliedMarks),
        (Lines{L"", L"<html> (1)", L"| <head> (2)", L"| | <title> (3) </title> (3)", L"| </head> (4)", L"| <body> (5)",
               L"| | <p> (6)", L"| | | <br /> (7)", L"| | </p> (8)", L"| </body> (9)", L"</html> (10)"}));
    // The line map points each structure line at its element in the document.
    EXPECT_EQ(d.store.itemLine(3), 3);
    EXPECT_EQ(d.store.itemChar(3), 1);
    EXPECT_EQ(d.store.itemLine(7), 7);
    EXPECT_EQ(d.store.itemLine(0), -1);
    EXPECT_EQ(d.store.itemLine(11), -1);
    // Counter 0 holds the six start tags and counter 4 the five end tags; the br has no end tag to
    // count.
    EXPECT_EQ(d.store.getTypeCounter(0), 6);
    EXPECT_EQ(d.store.getTypeCounter(4), 5);
}

TEST(StructureStore, ImpliedElementsPrintMarksAndHaveNoLines)
{
    Outline d;
    d.implied(L"html");
    d.implied(L"body");
    d.start(L"p", 1);
    d.impliedEnd(L"p");
    d.impliedEnd(L"body");
    d.impliedEnd(L"html");
    EXPECT_EQ(d.print(StructureStore::printNoLeadingLine | StructureStore::printImpliedMarks |
                      StructureStore::printLineNumbers),
              (Lines{L"<html> (i)", L"| <body> (i)", L"| | <p> (1) </p> (i)", L"| </body> (i)", L"</html> (i)"}));
    EXPECT_EQ(d.store.itemLine(0), -1);
    EXPECT_EQ(d.store.itemLine(1), -1);
    EXPECT_EQ(d.store.itemLine(2), 1);
    // Two implied start tags were added; the three implied end tags do not raise this counter.
    EXPECT_EQ(d.store.getTypeCounter(9), 2);
}

TEST(StructureStore, TopLevelTreesAreSeparatedAndPartialRunsMarked)
{
    Outline d;
    // A comment and a text before the first element leave nothing in the print, not even a
    // separator.
    d.text(StructureItem::kindDeclaration, L"!-- before --");
    d.text();
    d.start(L"a");
    d.end(L"a");
    d.start(L"b");
    const std::wstring partial = L"--- partial structure because validation terminated ---";
    // The separator stands between the two top-level trees and not after the last. The b was left
    // open without children and prints as a self-closing tag.
    EXPECT_EQ(d.print(StructureStore::printNoLeadingLine), (Lines{L"<a> </a>", L"---", L"<b />"}));
    EXPECT_EQ(d.print(StructureStore::printNoLeadingLine | StructureStore::printPartial),
              (Lines{partial, L"<a> </a>", L"---", L"<b />", partial}));
}

TEST(StructureStore, AppendingContinuesAnOpenReport)
{
    Outline d;
    d.start(L"p");
    FileStore out;
    out.addLine(L"report", FileStore::addLeaveOpen);
    d.store.printStructure(out, StructureStore::printAppend);
    ASSERT_EQ(out.getLineCount(), 2);
    EXPECT_STREQ(out.getLine(0)->getString(), L"report");
    EXPECT_STREQ(out.getLine(1)->getString(), L"<p />");
}

TEST(StructureStore, EndTagsCloseByNameWithoutCase)
{
    Outline d;
    ZrNodeClass *div = d.start(L"DIV", 1);
    d.start(L"span", 1);
    // The end tag reaches past the open span to the DIV, and the current node goes back to the
    // root, so the next item would be a new top-level element.
    EXPECT_EQ(d.end(L"div", 2, 5), div);
    EXPECT_EQ(d.store.getCurrentNode(), d.store.getRoot());
    // This flag tells an element that met its end tag from one that was merely passed over when
    // its parent closed, as the span below was.
    EXPECT_TRUE(div->isFlag200());
    EXPECT_EQ(div->getEndTagLocation().getLine(), 2);
    // The span was left open inside.
    ZrNodeClass *span = div->getChild(0);
    EXPECT_FALSE(span->isFlag200());
    EXPECT_FALSE(span->isFlag100());
}

TEST(StructureStore, StrayEndTagChangesOnlyCounters)
{
    Outline d;
    ZrNodeClass *p = d.start(L"p");
    EXPECT_EQ(d.end(L"table"), nullptr);
    // The root's name would match if the search for an open element went up that far, and closing
    // the root would leave later items without a parent.
    EXPECT_EQ(d.end(StructureStore::kRootName), nullptr);  // the store's own root is no element of the document
    EXPECT_EQ(d.store.getCurrentNode(), p);
    EXPECT_EQ(d.store.getTypeCounter(4), 2);
    EXPECT_FALSE(d.store.getRoot()->isFlag200());
}

TEST(StructureStore, ElementClosedAtOnceIsNotEntered)
{
    Outline d;
    ZrNodeClass *p = d.start(L"p");
    ZrNodeClass *br = d.start(L"br", -1, 1, 2);
    // The p stays current while the br becomes the last node. The two differ after an element
    // closed at once, which is why the img below becomes a sibling of the br and not its child.
    EXPECT_EQ(d.store.getCurrentNode(), p);
    EXPECT_EQ(d.store.getLastNode(), br);
    // Value 0 of a node returns the option 0 given with its start tag.
    EXPECT_EQ(br->getValue(0), 2);
    EXPECT_EQ(br->getValue(1), -1);
    EXPECT_NE(d.store.getStateFlags() & StructureStore::stateClosedAtOnce, 0u);
    ZrNodeClass *img = d.start(L"img", -1, 1, 2);
    EXPECT_EQ(img->getParent(), p);
}

// The message goes through the run's interpreter into the result's message store.
TEST(StructureStore, ContentOfAnElementThatMustBeEmptyIsReportedOnceAndPlacedBeside)
{
    // The whole chain is needed: the context names the result, the interpreter is attached to the
    // engine, and starting the run makes both the message store and the structure store.
    ResultClass result;
    result.engine = new ValEngine();
    result.engine->run().context.result = &result;
    attachEngine(*result.engine->getInterpreter(), result.engine);
    ASSERT_EQ(result.initialize(ResultClass::initRun), 0);
    Outline d(result.structure.get());
    ZrNodeClass *p = d.start(L"p");
    ZrNodeClass *hr = d.start(L"hr", 4, 2);
    // The flag is set after the start tag went in, because the rule is tested when the next item
    // arrives.
    hr->setFlags(ZrNodeClass::flagMustBeEmpty);
    // This text breaks the rule. The message is raised, and the text goes under the p, as a
    // sibling of the hr.
    ZrNodeClass *text = d.text();
    d.text(StructureItem::kindDeclaration);
    d.end(L"p");

    // One message for two items: the declaration that followed the text did not raise another.
    ASSERT_EQ(result.messages->count(), 1u);
    const MessageClass *m = result.messages->get(0);
    EXPECT_EQ(m->getType(), MessageClass::typeError);
    EXPECT_EQ(m->getMsgId(), -1);
    EXPECT_STREQ(m->getText().getString(),
                 L"The \"hr\" element must be empty. It must be self-closing (<hr/>), or have a "
                 L"start tag immediately followed by its end tag (<hr></hr>).");
    // The message points at the start tag of the hr, since the text was added without a position.
    EXPECT_EQ(m->getLineNum(), 4);
    EXPECT_EQ(text->getParent(), p);
    EXPECT_FALSE(hr->hasChildren());
    EXPECT_FALSE(hr->isFlag200());

    // An end tag does not trigger it.
    d.start(L"br")->setFlags(ZrNodeClass::flagMustBeEmpty);
    d.end(L"br");
    EXPECT_EQ(result.messages->count(), 1u);
}

TEST(StructureStore, TextItemsBecomeTextNodesWithTheirKind)
{
    Outline d;
    d.start(L"div");
    struct Case {
        int32_t kind;
        uint32_t flags;
    } cases[] = {
        {StructureItem::kindCharacterData, 0},
        {StructureItem::kindDeclaration, ZrNodeClass::flagComment | ZrNodeClass::flagCommentDelimited},
        {StructureItem::kindRawText, ZrNodeClass::flagTextLike},
        {StructureItem::kindCdata, ZrNodeClass::flagCdata | ZrNodeClass::flagCdataDelimited},
    };
    for (const Case &c : cases) {
        ZrNodeClass *node = d.text(c.kind);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isOneLineText());
        // The mask limits the comparison to the low eight flag bits, where these kinds are told
        // apart.
        EXPECT_EQ(node->getFlags() & 0xff, c.flags) << c.kind;
    }
    StructureItem placeholder;
    placeholder.kind = StructureItem::kindCharacterData;
    // No text is attached to this item; the placeholder flag alone is enough to get a node.
    placeholder.textFlags = StructureItem::textPlaceholder;
    ZrNodeClass *node = d.store.addItem(&placeholder);
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->isPlaceholder());
    // Character references are only counted; kinds 1 and 2 do nothing.
    EXPECT_EQ(d.text(StructureItem::kindCharacterReference), nullptr);
    EXPECT_EQ(d.text(1), nullptr);
    // The character reference raised its counter although it made no node.
    EXPECT_EQ(d.store.getTypeCounter(3), 1);
    // Four kinds and the placeholder make five children; the reference and the item of kind 1
    // added nothing to the tree.
    EXPECT_EQ(d.store.getRoot()->getChild(0)->getChildCount(), 5u);
}

TEST(StructureStore, ItemsBeforeResetOnlyCount)
{
    StructureStore store(nullptr, nullptr);
    // Before the first item there are no counters to read, hence -1 and not 0.
    EXPECT_EQ(store.getTypeCounter(0), -1);
    StrStoreEx name;
    name.setText(L"p", true);
    StructureItem item;
    item.text = &name;
    // There is no root yet, so no node comes back, but the type and the name are recorded all the
    // same.
    EXPECT_EQ(store.addItem(&item), nullptr);
    EXPECT_EQ(store.getTypeCounter(0), 1);
    EXPECT_EQ(store.getNameCount(), 1u);

    ErrorStore error;
    EXPECT_TRUE(store.reset(&error));
    for (size_t kind = 0; kind <= 9; ++kind)
        EXPECT_EQ(store.getTypeCounter(kind), 0);
    // After a reset the counters 0 to 9 exist, and an index past them answers -1.
    EXPECT_EQ(store.getTypeCounter(10), -1);
    EXPECT_EQ(store.getCurrentNode(), store.getRoot());
    EXPECT_STREQ(store.getRoot()->getTagName()->getString(), StructureStore::kRootName);
    // Incrementing a counter past the end extends the row, and the skipped counter 11 is filled
    // with 0.
    store.incrementTypeCounter(12);
    EXPECT_EQ(store.getTypeCounter(12), 1);
    EXPECT_EQ(store.getTypeCounter(11), 0);
}

TEST(StructureStore, TagNamesAreCountedInCaseInsensitiveOrder)
{
    Outline d;
    d.implied(L"body");
    d.start(L"P");
    d.end(L"p");
    d.start(L"p");
    d.impliedEnd(L"p");
    d.start(L"a");
    // "P" and "p" share one entry, which keeps the spelling met first.
    ASSERT_EQ(d.store.getNameCount(), 3u);
    EXPECT_STREQ(d.store.getNameEntry(0)->name.getString(), L"a");
    EXPECT_STREQ(d.store.getNameEntry(1)->name.getString(), L"body");
    const StructureNameEntry *p = d.store.getNameEntry(2);
    EXPECT_STREQ(p->name.getString(), L"P");
    EXPECT_EQ(p->startTagsAll, 2);
    EXPECT_EQ(p->startTagsInSource, 2);
    // Two end tags closed a p, but the second was implied and does not count as standing in the
    // source.
    EXPECT_EQ(p->endTagsInSource, 1);
    EXPECT_EQ(d.store.getNameEntry(1)->startTagsAll, 1);
    // The body was implied, so it appears among all start tags but not among those in the source.
    EXPECT_EQ(d.store.getNameEntry(1)->startTagsInSource, 0);
}

TEST(StructureStore, ANameUseIsCountedOnlyForANameInTheListAndNotWhenOnlyLooked)
{
    Outline d;
    d.start(L"p");
    d.start(L"P");
    // With true as the second argument the call just asks whether the name is listed; the count is
    // still 2 further down.
    EXPECT_TRUE(d.store.countNameUse(StrStore(L"p"), true));
    // An unknown name is refused and not added to the list, so the number of names stays 1.
    EXPECT_FALSE(d.store.countNameUse(StrStore(L"div"), false));
    EXPECT_EQ(d.store.getNameCount(), 1u);
    EXPECT_EQ(d.store.getNameEntry(0)->uses, 2);  // the two start tags
    EXPECT_TRUE(d.store.countNameUse(StrStore(L"P"), false));
    EXPECT_EQ(d.store.getNameEntry(0)->uses, 3);
}

TEST(StructureStore, NamesMetInTurnKeepTheirOwnCountsThoughTheyLookAlike)
{
    // Alike in length and first letter, in length, first and last letter ("main", "mean": the
    // end tag "main" is met while "mean" is the latest), or in case only. The end tag "sectiox"
    // comes before any such start tag.
    struct Step {
        const wchar_t *start;
        const wchar_t *end;
    } steps[] = {
        {L"td", L"TD"},
        {L"tr", L"tr"},
        {L"th", nullptr},
        {L"TD", L"td"},
        {L"a", L"A"},
        {L"q", L"q"},
        {L"A", L"a"},
        {L"section", L"sectiox"},
        {L"sectiox", L"SECTION"},
        {L"\u00C4x", L"\u00C4x"},
        {L"main", L"MAIN"},
        {L"mean", L"main"},
    };
    Outline d;
    // The body is the one name missing from the table of counts, which is why the expected number
    // of names is one higher than the table's size.
    d.start(L"body");
    for (const Step &step : steps) {
        d.start(step.start);
        if (step.end != nullptr)
            d.end(step.end);
    }
    // An end tag whose name is not yet listed is not counted later: "sectiox" ends with one start
    // and no end. "main" has two ends, one of them met while "mean" was open.
    struct Count {
        const wchar_t *name;
        int64_t starts, ends;
    } counts[] = {
        {L"td", 2, 2},      {L"tr", 1, 1},      {L"th", 1, 0},      {L"a", 2, 2},    {L"q", 1, 1},
        {L"section", 1, 1}, {L"sectiox", 1, 0}, {L"\u00C4x", 1, 1}, {L"main", 1, 2}, {L"mean", 1, 0},
    };
    ASSERT_EQ(d.store.getNameCount(), std::size(counts) + 1);
    for (const Count &c : counts) {
        const int64_t at = d.store.findNameEntry(StrStore(c.name));
        // A name that is not found gives a negative index, so the sign is checked before the cast
        // to an unsigned type.
        ASSERT_GE(at, 0) << c.name;
        const StructureNameEntry *entry = d.store.getNameEntry(static_cast<uint64_t>(at));
        EXPECT_EQ(entry->startTagsInSource, c.starts) << c.name;
        EXPECT_EQ(entry->endTagsInSource, c.ends) << c.name;
    }
}

TEST(StructureStore, StartTagsCountForTheirOwnNameAcrossAResetAndManyNames)
{
    // A new document's pool may hand out the old one's memory for other names; then more names
    // than the store keeps at hand, met in turn.
    Outline d;
    // Closed at once, like the other tags of this test, so the tree stays flat however many names
    // follow.
    d.start(L"first", 1, 1, 2);
    EXPECT_TRUE(d.store.reset(&d.error));
    for (const wchar_t *name : {L"later", L"LATER", L"other"})
        d.start(name, 1, 1, 2);
    std::vector<std::wstring> names;
    for (int i = 0; i < 80; ++i)
        names.push_back(L"e" + std::to_wstring(i));
    // The 80 names come round in the same order, so 79 others lie between two uses of a name.
    // Three rounds must give a count of 3 and not fresh entries.
    for (int round = 0; round < 3; ++round)
        for (const std::wstring &name : names)
            d.start(name.c_str(), 1, 1, 2);
    struct Count {
        std::wstring name;
        int64_t starts;
    };
    // "first" was met before the reset and still has its count, so the list of names survives a
    // reset, although the type counters go back to zero.
    std::vector<Count> counts = {{L"first", 1}, {L"later", 2}, {L"other", 1}};
    for (const std::wstring &name : names)
        counts.push_back({name, 3});
    for (const Count &c : counts) {
        const int64_t at = d.store.findNameEntry(StrStore(c.name.c_str()));
        ASSERT_GE(at, 0) << c.name;
        EXPECT_EQ(d.store.getNameEntry(static_cast<uint64_t>(at))->startTagsAll, c.starts) << c.name;
    }
}

// Elements whose option 0 is 0 (end tag required) are the candidates.
TEST(StructureStore, UnclosedElementsAreFoundLastChildFirst)
{
    Outline d;
    ZrNodeClass *top = d.start(L"div");
    ZrNodeClass *a = d.start(L"a");
    ZrNodeClass *a1 = d.start(L"a1");
    d.end(L"a1");
    ZrNodeClass *a2 = d.start(L"a2");
    d.end(L"a2");
    d.end(L"a");
    ZrNodeClass *b = d.start(L"b");
    ZrNodeClass *b1 = d.start(L"b1");
    d.end(L"b1");
    ZrNodeClass *b2 = d.start(L"b2");
    d.end(L"b2");
    d.end(L"b");
    std::vector<ZrNodeClass *> order;
    // With true as the second argument the search skips elements already marked as reported.
    // Setting the mark in the loop is what makes it end; otherwise the same element would be found
    // again and again.
    while (ZrNodeClass *found = d.store.findUnclosedElement(top, true, false)) {
        order.push_back(found);
        found->setSecondFlags(found->getSecondFlags() | StructureStore::reportedUnclosed);
    }
    // A parent comes before its children, and the last child before the earlier ones: b, then b2
    // and b1, then a with a2 and a1. The start node itself is not a candidate.
    EXPECT_EQ(order, (std::vector<ZrNodeClass *>{b, b2, b1, a, a2, a1}));
    // The same search from the root meets the open top element first.
    EXPECT_EQ(d.store.findUnclosedElement(d.store.getRoot(), true, false), top);
    // This mark excludes the top element in the next search too. That search passes false for the
    // reported marks, so b is found again although the loop marked it.
    top->setSecondFlags(StructureStore::notReported);
    EXPECT_EQ(d.store.findUnclosedElement(d.store.getRoot(), false, false), b);
    // Open-only ignores those marks but skips elements that were ended, and elements whose
    // end tag is optional are never candidates.
    EXPECT_EQ(d.store.findUnclosedElement(d.store.getRoot(), false, true), top);
    // Opened inside the top element, which is still current; b was ended and is therefore skipped
    // when open elements are asked for.
    ZrNodeClass *open = d.start(L"open");
    // End class 1 keeps the li out of the search, so the one below "open" finds nothing.
    ZrNodeClass *optional = d.start(L"li", -1, 1, 1);
    EXPECT_EQ(d.store.findUnclosedElement(top, false, true), open);
    EXPECT_EQ(d.store.findUnclosedElement(open, false, true), nullptr);
    EXPECT_EQ(optional->getValue(0), 1);
    EXPECT_EQ(d.store.findUnclosedElement(nullptr, false, false), nullptr);
}

TEST(StructureStore, FindNodeSearchesBackwardsFromTheLastElement)
{
    Outline d;
    EXPECT_EQ(d.store.findNode(StrStore(L"p")), nullptr);
    ZrNodeClass *first = d.start(L"p");
    d.end(L"p");
    ZrNodeClass *div = d.start(L"div");
    // Stands inside the div and was met later than the first p, so it is the nearest match going
    // backwards, in spite of its capital letter.
    ZrNodeClass *inner = d.implied(L"P");
    d.start(L"span");
    EXPECT_EQ(d.store.findNode(StrStore(L"p")), inner);
    // Passes over the implied P and goes on to the p that came from the source.
    EXPECT_EQ(d.store.findNodeNotImplied(StrStore(L"p")), first);
    EXPECT_EQ(d.store.findNode(StrStore(L"DIV")), div);
    EXPECT_EQ(d.store.findNode(StrStore(L"table")), nullptr);
    // The root takes part in the tree but is not an element of the document, so its name must find
    // nothing.
    EXPECT_EQ(d.store.findNode(StrStore(StructureStore::kRootName)), nullptr);
}

// Right after an end tag findNode answers the element the tag closed, even when an element of
// the same name stands inside it; after any other item it searches backwards again.
TEST(StructureStore, FindNodeAnswersTheElementAnEndTagClosed)
{
    Outline d;
    ZrNodeClass *outer = d.start(L"li");
    d.text();
    d.start(L"ul");
    ZrNodeClass *inner = d.start(L"LI");
    d.end(L"li");
    EXPECT_EQ(d.store.findNode(StrStore(L"li")), inner);
    d.end(L"ul");
    d.text();
    EXPECT_EQ(d.store.findNode(StrStore(L"li")), inner);
    EXPECT_EQ(d.end(L"li"), outer);
    EXPECT_EQ(d.store.findNode(StrStore(L"li")), outer);
    EXPECT_EQ(d.store.findNode(StrStore(L"LI")), outer);
    // Another name is still searched for.
    EXPECT_NE(d.store.findNode(StrStore(L"ul")), nullptr);
    // Closed by omission, the same.
    ZrNodeClass *p = d.start(L"p");
    d.start(L"p");
    EXPECT_EQ(d.impliedEnd(L"p"), d.store.findNode(StrStore(L"p")));
    d.text();
    EXPECT_NE(d.store.findNode(StrStore(L"p")), p);
}

// findNode walks in place; after every item of a nesting document it must answer as the
// tree's own backward search does, for names in either case, beyond ASCII and absent; right
// after an end tag it answers the closed element for its own name.
TEST(StructureStore, FindNodeAgreesWithTheTreeSearchAfterEveryItem)
{
    struct Step {
        char what;  // s start, i implied start, e end, E implied end, t text
        const wchar_t *name;
    };
    const std::vector<Step> steps = {{'s', L"html"},
                                     {'s', L"body"},
                                     {'s', L"div"},
                                     {'s', L"p"},
                                     {'t', L"a"},
                                     {'s', L"b"},
                                     {'t', L"b"},
                                     {'e', L"b"},
                                     {'e', L"p"},
                                     {'s', L"P"},
                                     {'s', L"\u00c9t\u00e9"},
                                     {'t', L"c"},
                                     {'s', L"span"},
                                     {'e', L"span"},
                                     {'e', L"\u00e9T\u00c9"},
                                     {'E', L"p"},
                                     {'s', L"ul"},
                                     {'i', L"li"},
                                     {'s', L"p"},
                                     {'t', L"d"},
                                     {'s', L"li"},
                                     {'s', L"div"},
                                     {'s', L"p"},
                                     {'e', L"p"},
                                     {'e', L"div"},
                                     {'t', L"e"},
                                     {'e', L"ul"},
                                     {'e', L"div"},
                                     {'s', L"table"},
                                     {'i', L"tbody"},
                                     {'s', L"tr"},
                                     {'s', L"td"},
                                     {'t', L"f"},
                                     {'s', L"td"},
                                     {'s', L"p"},
                                     {'E', L"table"},
                                     {'s', L"div"},
                                     {'t', L"g"}};
    const wchar_t *const names[] = {L"p",
                                    L"P",
                                    L"div",
                                    L"li",
                                    L"td",
                                    L"span",
                                    L"b",
                                    L"\u00e9t\u00e9",
                                    L"\u00c9T\u00c9",
                                    L"table",
                                    L"html",
                                    L"body",
                                    L"x",
                                    StructureStore::kRootName};
    Outline d;
    for (const Step &step : steps) {
        // Set anew for each step, because the special answer for a closed element lapses with the
        // next item.
        ZrNodeClass *closed = nullptr;
        switch (step.what) {
        case 's': d.start(step.name); break;
        case 'i': d.implied(step.name); break;
        case 'e': closed = d.end(step.name); break;
        case 'E': closed = d.impliedEnd(step.name); break;
        default: d.text(StructureItem::kindCharacterData, step.name); break;
        }
        ZrNodeClass *last = d.store.getLastNode();
        ASSERT_NE(last, nullptr);
        for (const wchar_t *name : names) {
            const StrStore wanted(name);
            // The tree's own search is the reference. The two corrections below cover the cases
            // where findNode differs from it.
            ZrNodeClass *expected = last->findPrecedingElement(wanted, 0);
            // A closed element may contain a later one of the same name, which the backward search
            // would meet first.
            if (closed != nullptr && closed->hasNameNoCase(wanted))
                expected = closed;
            // The tree search may arrive at the root, which findNode does not hand out.
            if (expected == d.store.getRoot())
                expected = nullptr;
            EXPECT_EQ(d.store.findNode(wanted), expected) << step.name << " / " << name;
        }
    }
}

TEST(StructureStore, ForeignContentIsFoundThroughAncestors)
{
    Outline d;
    EXPECT_FALSE(d.store.isInMathOrSvg());
    d.start(L"SVG");
    d.start(L"g");
    EXPECT_TRUE(d.store.isInMathOrSvg());
    EXPECT_TRUE(d.store.isInSvg());
    EXPECT_FALSE(d.store.isInMath());
    // Closing the svg also leaves the g that was open inside it, so the math element that follows
    // is not within an svg.
    d.end(L"svg");
    d.start(L"math");
    EXPECT_TRUE(d.store.isInMath());
    EXPECT_FALSE(d.store.isInSvg());
}

// The answers come from the latest asked node where the walk meets it or its parent: after
// any mix of deeper, sibling, closing and repeated asks, and across a reset whose pool hands the
// old nodes' memory out again, they are the full walk's.
TEST(StructureStore, ForeignContentAnswersMatchTheWholeAncestorWalk)
{
    // The plain version of the question, used as the reference: it starts at the node itself and
    // goes up to the root without remembering anything.
    const auto walked = [](const ZrNodeClass *node, const wchar_t *name) {
        for (; node != nullptr; node = node->getParent())
            if (node->isElement() && node->getTagName() != nullptr && node->getTagName()->equalsNoCase(name))
                return true;
        return false;
    };
    const wchar_t *const names[] = {L"svg", L"math", L"g", L"div", L"MATH", L"p"};
    Outline d;
    // A fixed seed makes the sequence the same in each run, so a failing round and step can be
    // reached again.
    uint32_t seed = 12345;
    for (int round = 0; round < 3; ++round) {
        for (int step = 0; step < 3000; ++step) {
            seed = seed * 1103515245u + 12345u;
            // The upper half of the number is used because the low bits of such a generator repeat
            // after a short period.
            const uint32_t pick = (seed >> 16) % 16;
            const ZrNodeClass *top = d.store.getCurrentNode();
            int depth = 0;
            // Counts the open elements below the root, which decides whether there is something to
            // close.
            for (const ZrNodeClass *node = top; node != d.store.getRoot(); node = node->getParent())
                depth++;
            // Of the 16 picks, 0 to 6 open an element, 7 to 11 aim at the current one, 12 and 13
            // climb half the depth first, and 14 and 15 change nothing. With nothing open, an
            // element is started whatever the pick.
            if (pick < 7 || depth == 0) {
                d.start(names[pick % 6]);
            } else if (pick < 14) {
                // One level, or several at once.
                for (int up = pick < 12 ? 0 : depth / 2; up > 0; up--)
                    top = top->getParent();
                // End tags work by name, so the nearest open element of that name closes. That can
                // be a deeper one than the node chosen above.
                d.end(std::wstring(top->getTagName()->getString()).c_str());
            }  // else: the same node asked again
            const ZrNodeClass *current = d.store.getCurrentNode();
            const bool svg = walked(current, L"svg"), math = walked(current, L"math");
            const std::string where = "round " + std::to_string(round) + " step " + std::to_string(step);
            // The three questions are put to the same node in turn, so an answer remembered for
            // svg must not leak into the one for math.
            ASSERT_EQ(d.store.isInSvg(), svg) << where;
            ASSERT_EQ(d.store.isInMath(), math) << where;
            ASSERT_EQ(d.store.isInMathOrSvg(), svg || math) << where;
        }
        EXPECT_TRUE(d.store.reset(&d.error));
    }
}

TEST(StructureStore, NodeTextOfNothingIsEmpty)
{
    Outline d;
    StrStoreEx out;
    // The text and the count start with old values, so the checks show that a call without a node
    // clears both.
    out.setText(L"old", true);
    int count = 7;
    EXPECT_EQ(d.store.nodeText(out, nullptr, 1, &count), -2);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(out.isEmpty());
    ZrNodeClass *p = d.start(L"p");
    d.text(StructureItem::kindCharacterData, L"ab");
    // The count pointer may be null, as it is here.
    EXPECT_GE(d.store.nodeText(out, p, 1, nullptr), 0);
    EXPECT_STREQ(out.getString(), L"ab");
}

TEST(StructureStore, PropertyNamesAreKeptOncePerContext)
{
    Outline d;
    StrStoreEx color;
    color.setText(L"Color", true);
    StrStoreEx empty;
    // Of the five calls two are kept: the name in context 1 and the same name in context 2. The
    // repeated pair, the empty text and the null pointer are ignored.
    d.store.addNameEntry(&color, 1);
    d.store.addNameEntry(&color, 1);
    d.store.addNameEntry(&color, 2);
    d.store.addNameEntry(&empty, 1);
    d.store.addNameEntry(nullptr, 1);
    EXPECT_EQ(d.store.getPropertyNameCount(), 2u);
    // Context 2 leads to entry 1, while context 0 accepts a name from any context and stops at
    // entry 0. A context that was not used for the name finds nothing.
    EXPECT_EQ(d.store.findName(L"color", 2, false), 1);
    EXPECT_EQ(d.store.findName(L"color", 0, false), 0);
    // With true as the last argument, context 1 leads past entry 0, which has that very context,
    // to entry 1.
    EXPECT_EQ(d.store.findName(L"color", 1, true), 1);
    EXPECT_EQ(d.store.findName(L"color", 3, false), -1);
    EXPECT_EQ(d.store.findName(L"margin", 0, false), -1);
}

TEST(StructureStore, APropertyNameGivenAsTextSharesTheKeysOfTheStoredOnes)
{
    Outline d;
    StrStoreEx color;
    color.setText(L"color", true);
    d.store.addNameEntry(&color, 1);
    // The rows build on one another: each count includes the names kept by the rows before it, so
    // their order matters. A row that repeats the count of the row above adds nothing.
    const struct {
        std::wstring_view name;
        unsigned char context;
        uint64_t count;  // names kept after it
    } cases[] = {
        {L"COLOR", 1, 1},
        {std::wstring_view(L"color\0x", 7), 1, 1},  // the key ends at the NUL
        {L"", 1, 1},
        {L"--Brand-Color", 2, 2},
        {L"--brand-color", 2, 2},
        {L"--brand-color", 3, 3},
        {L"Color", 0, 3},  // context 0 matches a name kept in any context
        {L"margin", 0, 4},
        // Capitals in the first characters and past them, ASCII and not.
        {L"--FARBE-\u00c4hnlich", 1, 5},
        {L"--farbe-\u00e4HNLICH", 1, 5},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        d.store.addNameEntry(cases[i].name, cases[i].context);
        EXPECT_EQ(d.store.getPropertyNameCount(), cases[i].count) << "case " << i;
    }
    // Entry 0 is the first color, entry 1 the brand name in context 2 and entry 2 the same name in
    // context 3.
    EXPECT_EQ(d.store.findName(L"--BRAND-COLOR", 3, false), 2);
}

// The set rehashes its keys from their text as it grows: a name met again after many others
// must still be found by the hash its lookup carries.
TEST(StructureStore, PropertyNamesMetAgainAfterTheSetGrewAreNotKeptTwice)
{
    Outline d;
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 500; ++i) {
            // The rounds differ in the capital N alone, so the second round must meet the 500
            // names of the first.
            const std::wstring name = (round == 0 ? L"--Name-" : L"--name-") + std::to_wstring(i);
            // The context depends on the index and not on the round: index 4 is in context 2 both
            // times, so a repeated name has a repeated context as well.
            d.store.addNameEntry(name, static_cast<unsigned char>(1 + i % 3));
        }
        // Checked after both rounds: the first time it shows that no two names were merged, the
        // second that none was added.
        EXPECT_EQ(d.store.getPropertyNameCount(), 500u) << "round " << round;
    }
}

TEST(StructureStore, CustomElementsCountUsesAndKeepTheFirstPlace)
{
    Outline d;
    // A location that was not filled in counts as invalid, which is how the call says that there
    // is no custom element.
    LocStore where;
    d.store.getCustomElementLocation(where);
    EXPECT_FALSE(where.isValid());
    EXPECT_EQ(d.store.getCustomElement(0), nullptr);
    StrStoreEx plain;
    plain.setText(L"my-card", true);
    // This first use has no position. The second use of the same name supplies one, so the entry
    // ends with two uses and the place 5, 3.
    d.store.addCustomElement(&plain);
    StrStoreEx placed;
    placed.setText(L"my-card", true);
    placed.setBaseLoc(LocStore(5, 3));
    d.store.addCustomElement(&placed);
    StrStoreEx other;
    other.setText(L"My-Card", true);
    other.setBaseLoc(LocStore(9, 1));
    // Custom element names are compared with their case, unlike tag names, so this becomes entry 1
    // of its own.
    d.store.addCustomElement(&other);
    EXPECT_EQ(d.store.findCustomElement(StrStore(L"my-card")), 0);
    EXPECT_EQ(d.store.findCustomElement(StrStore(L"My-Card")), 1);
    EXPECT_EQ(d.store.findCustomElementEntry(StrStore(L"my-card"))->uses, 2);
    EXPECT_EQ(d.store.findCustomElementEntry(StrStore(L"x-y")), nullptr);
    d.store.getCustomElementLocation(where);
    EXPECT_EQ(where.getLine(), 5);
    EXPECT_EQ(where.getColumn(), 3);
}

TEST(StructureStore, ErrorsGoToTheAttachedRecord)
{
    StructureStore store(nullptr, nullptr);
    ErrorStore error;
    // Resetting is what attaches the error record; the store below skips it and therefore has
    // none.
    ASSERT_TRUE(store.reset(&error));
    store.setError(StructureStore::kResetCounterError, L"text");
    EXPECT_EQ(error.getCode(), StructureStore::kResetCounterError);
    StructureStore unattached(nullptr, nullptr);
    unattached.setError(1, L"nowhere");  // nothing to record into
}

// A hostile document nests without end: building, searching, printing and destroying the
// outline must not recurse per level, and the indentation stops growing.
TEST(StructureStore, DeepDocumentsPrintWithoutRecursion)
{
    constexpr int depth = 100000;
    // Kept on the heap so that the tree can be destroyed at a chosen point inside the test.
    auto d = std::make_unique<Outline>();
    for (int i = 0; i < depth; ++i)
        d->start(L"div", i + 1);
    EXPECT_EQ(d->store.findUnclosedElement(d->store.getRoot(), false, true)->getValue(0), 0);
    // An absent name forces the search through the whole depth of the tree.
    EXPECT_EQ(d->store.findNode(StrStore(L"nothing")), nullptr);
    FileStore out;
    d->store.printStructure(out, StructureStore::printNoLeadingLine | StructureStore::printLineNumbers);
    // Every element but the innermost has children, so it gets an end text.
    ASSERT_EQ(out.getLineCount(), 2 * depth - 1);
    std::wstring prefix;
    // The indentation stops at this level. If it grew with the depth, the size of the print would
    // grow with the square of the depth.
    for (int i = 0; i < StructureStore::kMaxPrintedLevel; ++i)
        prefix += L"| ";
    // 99999 start lines come first, so the innermost element has index 99999 and fits on one line.
    // As many end lines follow, which makes 199999 in all.
    EXPECT_EQ(std::wstring(out.getLine(depth - 1)->getString()), prefix + L"<div /> (100000)");
    EXPECT_EQ(std::wstring(out.getLine(depth)->getString()), prefix + L"</div>");
    // The last line closes the outermost element and so has no indentation.
    EXPECT_EQ(std::wstring(out.getLine(2 * depth - 2)->getString()), L"</div>");
    EXPECT_EQ(d->store.itemLine(depth - 1), depth);
    // Destroys the outline here, since taking down 100000 nested nodes is itself one of the steps
    // under test.
    d.reset();
}

}  // namespace
