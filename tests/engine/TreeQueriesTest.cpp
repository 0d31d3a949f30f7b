// The document tree queries: the closed element's children and descendants, parents,
// ancestors and siblings, positions, counts and paths, also over very deep documents.
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "RuleQueriesFixture.h"
#include "core/WideText.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRules.h"

namespace {

// Each table row holds only an expression. Storing its value in $r lets the loops read every
// answer back through var(L"r").
std::wstring assignment(const wchar_t *expression)
{
    return std::wstring(L"$r = ") + expression + L";";
}

}  // namespace

// The ul is closed before the programs run, so they ask about an element that is no longer the
// current one. The last check asks the same question from a start-tag program, which must give the
// error 2013070200 instead of an answer.
TEST_F(RuleQueries, EndTagProgramsSeeTheClosedElementsChildren)
{
    open(L"html");
    open(L"body");
    open(L"ul", {{L"id", L"list"}});
    addText(L"x");
    open(L"li");
    close(L"li");
    addText(L" ");
    open(L"li", {{L"class", L"two"}});
    close(L"li");
    close(L"ul");
    // No attribute is passed here, while the ul was opened with an id. The hasAttForStartTag and
    // getAttValueForStartTag rows therefore have to find "list" on the closed element's own start
    // tag.
    tag({{L"ul", nullptr}});
    // The answers do not all count the same thing. hasChildElement('li') gives 2 because two li
    // children match, while isChildOf('ol', 'body') gives 2 because the second name is the one
    // that matches the parent. hasChildElement('ol', 'LI') and getAttValueForStartTag('ID', 0)
    // also fix that names match without regard to case. getNumAncestorElements(0) counts html and
    // body but not the ul itself.
    struct Case {
        const wchar_t *expression;
        const char *answer;
    } cases[] = {
        {L"hasChildElement('li')", "2"},
        {L"hasChildElement('ol', 'LI')", "2"},
        {L"hasChildElement('p')", "0"},
        {L"getNumChildElements('LI')", "2"},
        {L"hasDescendantElement('b', 'li')", "1"},
        {L"hasDescendantElement('b')", "0"},
        {L"getNumAncestorElements(0)", "2"},
        {L"CurrentParentTagName", "body"},
        {L"isChildOf('ol', 'body')", "2"},
        {L"hasAttForStartTag('id')", "1"},
        {L"hasAttForStartTag('class')", "0"},
        {L"getAttValueForStartTag('ID', 0)", "list"},
        {L"getAttIndexForStartTag('id')", "1"},
        {L"getAttValueForStartTag(1, 4)", "list"},
        {L"getAttValueForStartTag('href', 48)", "{{notfound}}"},
        {L"getTagName()", "ul"},
    };
    // The expression is streamed into each failure message, because all rows share these two
    // checks and the line number alone would not tell which one failed.
    for (const Case &c : cases) {
        EXPECT_EQ(run(assignment(c.expression).c_str(), InterpreterW::programEndTag), 0)
            << narrow(c.expression) << ": " << statusText();
        EXPECT_EQ(var(L"r"), c.answer) << narrow(c.expression);
    }
    // Outside end-tag programs the closed element is nobody's business.
    EXPECT_EQ(run(L"$r = hasChildElement('li');", InterpreterW::programStartTag), 2013070200);
}

// Here the second li is still open and is the node asked about. The first li and the text before
// it are there to show what the position queries count.
TEST_F(RuleQueries, StartTagProgramsSeeParentsAncestorsAndPositions)
{
    open(L"html");
    open(L"body");
    open(L"div", {{L"id", L"main"}});
    open(L"ul");
    addText(L"intro");
    open(L"li");
    close(L"li");
    open(L"li");
    tag({{L"li", nullptr}});
    // The ul holds the text "intro", a closed li and the current li. isNChildTag(2) matches
    // because plain counting skips text; with flag 1 the text counts too, so the same li becomes
    // child 3. isDescendantOf('li') is 0, since neither the element itself nor a sibling is an
    // ancestor. The four ancestors are html, body, div and ul, and the path ends in li[2] because
    // it too leaves the text out.
    struct Case {
        const wchar_t *expression;
        const char *answer;
    } cases[] = {
        {L"isChildOf('ol', 'ul')", "2"},
        {L"isChildOf('table')", "0"},
        {L"isDescendantOf('div')", "1"},
        {L"isDescendantOf('li')", "0"},
        {L"isDescendantOf('p', 'body')", "1"},
        {L"isInRangeEx(1, 'form', 'div')", "div"},
        {L"isNChildTag(2)", "2"},
        {L"isNChildTag(1)", "0"},
        {L"isNChildTag(3, 1)", "3"},
        {L"CurrentParentTagName", "ul"},
        {L"CurrentParentTagRequiresExplicitEndTag", "0"},  // the outline item gave no end-tag kind
        {L"isCurrentParentTagImplied", "0"},
        {L"isCurrentParentTagNotAMPElement", "1"},
        {L"getNumAncestorElements(0)", "4"},
        {L"getCurrentNodePath(1)", "/html[1]/body[1]/div[1]/ul[1]/li[2]"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(assignment(c.expression).c_str(), InterpreterW::programStartTag), 0)
            << narrow(c.expression) << ": " << statusText();
        EXPECT_EQ(var(L"r"), c.answer) << narrow(c.expression);
    }
    EXPECT_EQ(var(L"isinrangeexline"), "-1");  // the test's div has no source line
    // Without the argument 1 the path need not start at html: it begins at the div that has an id.
    EXPECT_EQ(run(L"$r = getCurrentNodePath();", InterpreterW::programStartTag), 0);
    // rfind with position 0 can match only at the start of the string, so this is a prefix test
    // that leaves the rest of the path open.
    EXPECT_EQ(var(L"r").rfind("//div[@id=", 0), 0u) << var(L"r");
}

TEST_F(RuleQueries, AnElementIsTheFirstChildWhenOnlyWhatTheFlagsLeaveUncountedPrecedesIt)
{
    // Each row puts nodes before a legend and asks for its position. With no flag, text is never
    // counted. Flag 1 counts text unless it is only white space: " " and "\n\t" leave the legend
    // first, but " " and "x" do not. Flag 2 leaves a script element uncounted, while flag 1 counts
    // it, so the same script gives 1 under one flag and 0 under the other.
    struct Case {
        std::initializer_list<const wchar_t *> before;  // text, or an element's name in <>
        const wchar_t *expression;
        const char *answer;
    } cases[] = {
        {{}, L"isNChildTag(1, 1)", "1"},
        {{L" ", L"\n\t"}, L"isNChildTag(1, 1)", "1"},
        {{L" ", L"x"}, L"isNChildTag(1, 1)", "0"},
        {{L"x"}, L"isNChildTag(1)", "1"},
        {{L"<p>", L" "}, L"isNChildTag(1, 1)", "0"},
        {{L"<script>"}, L"isNChildTag(1, 2)", "1"},
        {{L"<script>"}, L"isNChildTag(1, 1)", "0"},
        {{L"<p>"}, L"isNChildTag(2, 1)", "2"},
    };
    open(L"html");
    open(L"body");
    for (const Case &c : cases) {
        // A new fieldset for each row keeps the legends and nodes of earlier rows out of the
        // count.
        open(L"fieldset");
        for (const wchar_t *node : c.before) {
            if (node[0] != L'<') {
                addText(node);
                continue;
            }
            // Cuts off the angle brackets: "<script>" has 8 characters, so 6 are copied from the
            // second one on.
            const std::wstring name(node + 1, std::wcslen(node) - 2);
            open(name.c_str());
            close(name.c_str());
        }
        open(L"legend");
        tag({{L"legend", nullptr}});
        EXPECT_EQ(run(assignment(c.expression).c_str(), InterpreterW::programStartTag), 0)
            << narrow(c.expression) << ": " << statusText();
        EXPECT_EQ(var(L"r"), c.answer) << narrow(c.expression) << " after " << c.before.size() << " nodes";
        close(L"legend");
        close(L"fieldset");
    }
}

// The html element has no parent element, so each query must give an empty or zero answer and the
// program must still run without an error. The variable $never is never assigned, and 99999999999
// does not fit in 32 bits; both must lead to 0 as well.
TEST_F(RuleQueries, AnswersWithoutAParentOrNode)
{
    tag({{L"html", nullptr}});
    open(L"html");
    EXPECT_EQ(run(L"$a = CurrentParentTagName; $b = CurrentParentTagNameLine; $c = isChildOf($never, 'x');"
                  L"$d = getNumAncestorElements(0); $e = isNChildTag(99999999999);",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    EXPECT_EQ(var(L"a"), "");
    EXPECT_EQ(var(L"b"), "0");
    EXPECT_EQ(var(L"c"), "0");
    EXPECT_EQ(var(L"d"), "0");
    EXPECT_EQ(var(L"e"), "0");
}

// isDescendantOf asked at start tags as elements open and close in an irregular order (deeper,
// back up, on another branch, another name between): each answer is the plain walk's.
TEST_F(RuleQueries, AncestorsAskedTagAfterTagAnswerAsTheWalk)
{
    // Only four names are used, so the same name is often open at several levels at once and an
    // answer changes only when the last of them closes.
    static const wchar_t *const kNames[] = {L"div", L"option", L"select", L"p"};
    open(L"html");
    open(L"body");
    std::vector<const wchar_t *> openNames;
    // A fixed seed makes the sequence the same on every run, so a step number in a failure message
    // can be reproduced.
    uint32_t seed = 7;
    for (int step = 0; step < 400; step++) {
        // The product is meant to wrap at 32 bits, which unsigned arithmetic defines. From seed 7
        // the first value is 3429651764; shifted right by 8 and taken modulo 16 it gives 5, so
        // step 0 opens kNames[1], an option.
        seed = seed * 1103515245u + 12345u;
        // The lowest bits of such a generator repeat after very few steps, so they are shifted out
        // before the remainder is taken.
        const uint32_t r = (seed >> 8) % 16;
        // About 5 steps in 16 close the innermost element and the others open one, so the tree
        // tends to grow deeper while it keeps backing up. With nothing left to close, a low value
        // falls through and opens an element instead.
        if (r < 5 && !openNames.empty()) {
            close(openNames.back());
            openNames.pop_back();
            continue;
        }
        const wchar_t *name = kNames[r % std::size(kNames)];
        const ZrNodeClass *node = open(name);
        openNames.push_back(name);
        tag({{name, nullptr}});
        // "select" is asked twice in a row and once more after "div", so an answer remembered from
        // the last question, or kept under another name, would show up as wrong.
        for (const wchar_t *asked : {L"select", L"select", L"div", L"select", L"p"}) {
            bool expected = false;
            // The walk starts at the parent, since an element is not its own ancestor, and stops
            // before the topmost node, the one without a parent, which is never compared.
            for (const ZrNodeClass *up = node->getParent(); up != nullptr && up->getParent() != nullptr && !expected;
                 up = up->getParent())
                expected = up->isElement() && up->hasNameNoCase(StrStore(asked));
            const std::wstring source = std::wstring(L"$r = isDescendantOf('") + asked + L"');";
            ASSERT_EQ(run(source.c_str(), InterpreterW::programStartTag), 0) << statusText();
            EXPECT_EQ(var(L"r"), expected ? "1" : "0") << "step " << step << " " << narrow(asked);
        }
    }
}

// The same asked at end tags too, as runs of elements close outward one after another: each
// answer is the plain walk's from the closed element's parent.
TEST_F(RuleQueries, AncestorsAskedAtEndTagsOutwardAnswerAsTheWalk)
{
    // Doubled names make div and p more frequent than span, so that closing one of them often
    // leaves another of the same name open further out.
    static const wchar_t *const kNames[] = {L"div", L"p", L"span", L"p", L"div"};
    open(L"html");
    open(L"body");
    // Nodes are kept beside their names because the expected answer after a close is worked out
    // from the closed element's parent.
    std::vector<const ZrNodeClass *> openNodes;
    std::vector<const wchar_t *> openNames;
    uint32_t seed = 11;
    // Shared by the start-tag and end-tag steps: it walks up from the given node itself, so
    // callers must pass the parent of the element asked about. ASSERT_EQ returns only from this
    // lambda, so after a failed run the outer loop goes on with its next step.
    const auto expect = [this](const ZrNodeClass *from, uint32_t type, const char *where) {
        for (const wchar_t *asked : {L"div", L"div", L"p", L"div"}) {
            bool expected = false;
            for (const ZrNodeClass *up = from; up != nullptr && up->getParent() != nullptr && !expected;
                 up = up->getParent())
                expected = up->isElement() && up->hasNameNoCase(StrStore(asked));
            const std::wstring source = std::wstring(L"$r = isDescendantOf('") + asked + L"');";
            ASSERT_EQ(run(source.c_str(), type), 0) << statusText();
            EXPECT_EQ(var(L"r"), expected ? "1" : "0") << where << " " << narrow(asked);
        }
    };
    for (int step = 0; step < 300; step++) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t r = (seed >> 8) % 8;
        // Values 0, 1 and 2 close up to 1, 3 or 5 elements in a row; the run ends early when none
        // is left open.
        if (r < 3 && !openNodes.empty()) {
            // A run of closes, as end tags implied by an outer one give.
            for (uint32_t n = 1 + r * 2; n > 0 && !openNodes.empty(); n--) {
                close(openNames.back());
                // The parent has to be read before pop_back removes the entry it is reached
                // through.
                const ZrNodeClass *parent = openNodes.back()->getParent();
                openNodes.pop_back();
                openNames.pop_back();
                // The tag is called x whichever element was closed, so the right answer cannot
                // come from the tag's name and has to come from the tree.
                tag({{L"x", nullptr}});
                expect(parent, InterpreterW::programEndTag, ("end, step " + std::to_string(step)).c_str());
            }
            continue;
        }
        const wchar_t *name = kNames[r % std::size(kNames)];
        const ZrNodeClass *node = open(name);
        openNodes.push_back(node);
        openNames.push_back(name);
        tag({{name, nullptr}});
        expect(node->getParent(), InterpreterW::programStartTag, ("start, step " + std::to_string(step)).c_str());
    }
}

// With 100000 nested elements, a query that called itself once per level could exhaust the stack.
// Queries that go up, build a path and search downwards are each tried on the same tree.
TEST_F(RuleQueries, DeepDocumentsAreWalkedWithoutRecursion)
{
    constexpr int kDepth = 100000;
    for (int i = 0; i < kDepth; i++)
        open(L"div");
    // The span is opened and closed inside the innermost div. That div is then the current node
    // again, and the span is the deepest node for the downward search at the end to find.
    open(L"span");
    close(L"span");
    tag({{L"div", nullptr}});
    EXPECT_EQ(run(L"$a = isDescendantOf('p'); $b = getNumAncestorElements(0); $c = isInRangeEx(0, 'body');",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    EXPECT_EQ(var(L"a"), "0");
    // The innermost div is the one asked about and is not counted, which leaves 99999 ancestors.
    EXPECT_EQ(var(L"b"), std::to_string(kDepth - 1));
    // isInRangeEx answers with the name that matched, so no match is an empty string and not 0.
    EXPECT_EQ(var(L"c"), "");
    EXPECT_EQ(run(L"$p = getCurrentNodePath(1);", InterpreterW::programStartTag), 0) << statusText();
    // Each level adds at least one character to the path, so a path cut short on the way would
    // fail this lower bound.
    EXPECT_GT(var(L"p").size(), static_cast<size_t>(kDepth));
    // Closed again, the outermost element is the closed one and the whole tree lies below it.
    for (int i = 0; i < kDepth; i++)
        close(L"div");
    // The search starts at the outermost div and has to go down through all 100000 levels before
    // it meets the span.
    EXPECT_EQ(run(L"$d = hasDescendantElement('span');", InterpreterW::programEndTag), 0) << statusText();
    EXPECT_EQ(var(L"d"), "1");
}

TEST_F(RuleQueries, GetLocationKinds)
{
    job.document.addLine(L"<p>first</p>", 0);
    job.document.addLine(L"<p>last line</p>", 0);
    tag({{L"p", nullptr}});
    EXPECT_EQ(run(L"$a = getLocation(6, 3); $b = getLocation(6, 0); $c = getLocation(6, 1099511627776);"
                  L"$d = getLocation(14); $e = getLocation(99); $f2 = getLocation(13, 99999999999);",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    // The place is returned by value, so it stays as it was when a later run assigns the variable
    // again. The variable must already have been assigned by a program, because the result of find
    // is used unchecked.
    auto place = [&](const wchar_t *name) {
        return *engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
    };
    EXPECT_EQ(place(L"a").getLine(), 3);
    EXPECT_EQ(place(L"a").getColumn(), 1);
    EXPECT_FALSE(place(L"b").isValid());
    EXPECT_EQ(place(L"c").getLine(), 1099511627776);
    EXPECT_EQ(place(L"d").getLine(), 2);
    // The last line, "<p>last line</p>", has 16 characters, so kind 14 points just behind its
    // final character.
    EXPECT_EQ(place(L"d").getColumn(), 17);
    EXPECT_FALSE(place(L"e").isValid());
    EXPECT_FALSE(place(L"f2").isValid());
}

// The function changes the tree while a program runs: afterwards the div must no longer be the
// current node. From a comment program the call is refused with the same code as a closed-element
// query in a start-tag program.
TEST_F(RuleQueries, EndCurrentElementClosesTheCurrentNode)
{
    open(L"html");
    open(L"body");
    ZrNodeClass *div = open(L"div");
    tag({{L"div", nullptr}});
    EXPECT_EQ(run(L"endCurrentElement();", InterpreterW::programStartTag), 0) << statusText();
    EXPECT_NE(result.structure->getCurrentNode(), div);
    EXPECT_EQ(run(L"endCurrentElement();", InterpreterW::programComment), 2013070200);
}

// The same program runs twice, first with nothing recorded and then with four different places set
// by hand. Each kind gets its own line number, so a kind that reads the wrong slot is noticed.
TEST_F(RuleQueries, GetLocationReadsThePlacesTheEngineRecorded)
{
    tag({{L"p", nullptr}});
    const char *const program =
        "$text = getLocation(3); $cdata = getLocation(9); $plain = getLocation(11); $pi = getLocation(12);";
    // Widens the program one character at a time, which is correct only because it is plain ASCII.
    const std::wstring source(program, program + std::strlen(program));
    auto place = [&](const wchar_t *name) {
        return *engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
    };
    // Nothing recorded yet: nowhere.
    ASSERT_EQ(run(source.c_str(), InterpreterW::programStartTag), 0) << statusText();
    for (const wchar_t *name : {L"text", L"cdata", L"plain", L"pi"})
        EXPECT_FALSE(place(name).isValid()) << narrow(name);

    // Kind 3 reads this place, and kinds 9, 11 and 12 read the three slots filled below.
    engine.places().elementText = LocStore(4, 7);
    engine.places().tokenSlots[HtmlRunState::firstCdataSlot] = std::make_unique<LocStore>(5, 2);
    engine.places().tokenSlots[HtmlRunState::firstUncommentedCdataSlot] = std::make_unique<LocStore>(6, 3);
    engine.places().tokenSlots[HtmlRunState::firstXmlPiSlot] = std::make_unique<LocStore>(7, 1);
    ASSERT_EQ(run(source.c_str(), InterpreterW::programStartTag), 0) << statusText();
    EXPECT_EQ(place(L"text").getLine(), 4);
    EXPECT_EQ(place(L"text").getColumn(), 7);
    EXPECT_EQ(place(L"cdata").getLine(), 5);
    EXPECT_EQ(place(L"plain").getLine(), 6);
    EXPECT_EQ(place(L"pi").getLine(), 7);

    // Before any CSS text was parsed the CSS checker is nowhere: no place, and no error.
    EXPECT_EQ(run(L"$e = getLocation(5);", InterpreterW::programStartTag), 0) << statusText();
}

// Reading a text value also leaves a place behind, which getLocation(3) then returns. Each row
// therefore reads the value first and asks for the place second, within one program.
TEST_F(RuleQueries, TheClosedElementsTextRecordsWhereItBegins)
{
    open(L"html");
    open(L"body");
    open(L"p");
    StrStoreEx chars(L"  hello  ");
    chars.setBaseLoc(LocStore(3, 5));
    StructureItem item;
    item.kind = StructureItem::kindCharacterData;
    item.text = &chars;
    result.structure->addItem(&item);
    // End-tag programs run while the element is still open.
    tag({{L"p", nullptr}});
    auto place = [&](const wchar_t *name) {
        return *engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
    };
    // The text "  hello  " begins at column 5. Value 13 is trimmed, so its place is that of the h,
    // two characters on at column 7. Value 30 keeps the spaces and points at column 5. Integer
    // value 23 counts the 5 characters of "hello" but still leaves the place at the first
    // character of the whole text.
    struct Case {
        const wchar_t *source;
        const char *text;
        int64_t column;  // where getLocation(3) then points
    } cases[] = {
        {L"$s = getValueString(13); $l = getLocation(3);", "hello", 7},      // the first visible character
        {L"$s = getValueString(30); $l = getLocation(3);", "  hello  ", 5},  // the first character
        {L"$s = getValueInt(23); $l = getLocation(3);", "5", 5},
    };
    for (const Case &c : cases) {
        // Clears the place left by the previous row, which could otherwise satisfy the checks for
        // this one.
        engine.places().elementText.reset();
        ASSERT_EQ(run(c.source, InterpreterW::programEndTag), 0) << statusText();
        EXPECT_EQ(var(L"s"), c.text) << narrow(c.source);
        EXPECT_EQ(place(L"l").getLine(), 3) << narrow(c.source);
        EXPECT_EQ(place(L"l").getColumn(), c.column) << narrow(c.source);
    }
}

// The closed element's text is joined from several texts, some without places (a text without
// places drops the places of all texts before it in the located join). The text and the place
// left behind are those of the located join of the same texts.
TEST_F(RuleQueries, TheClosedElementsJoinedTextIsPlacedAsTheLocatedJoin)
{
    open(L"html");
    open(L"body");
    struct Piece {
        const wchar_t *text;  // "<" opens an element of the name after it, ">" closes it
        int64_t column;       // where the text begins on its line; 0: no places
    };
    struct Case {
        std::initializer_list<Piece> pieces;
        int64_t visibleColumn;  // where getValueString(13) leaves the place; 0: the tag's
        int64_t firstColumn;    // and getValueString(30)
    };
    // Longer than the pieces a text a byte a character is widened in.
    const std::wstring spaced = std::wstring(300, L' ') + L"caf\xE9";
    // Here 520 blanks come before the first visible character. Placed at column 5, the Z is
    // therefore expected at column 525.
    const std::wstring longer = std::wstring(520, L' ') + L"Zo\xEB " + std::wstring(200, L'x');
    // In the first row " \n go" begins at column 9, so its g is at 12; the newline counts as one
    // more column and does not start a new line. In the all-white row no character is visible, and
    // the place is that of the last one: the two blanks from column 20 end at 21. In the row with
    // " \v " at 6, trimming leaves no text, yet the vertical tab at 7 still stops the search for a
    // visible character.
    const Case cases[] = {
        {{{L"  ", 2}, {L"<b", 0}, {L" \n go", 9}, {L">b", 0}}, 12, 2},
        {{{L"  ", 0}, {L"<b", 0}, {L" \n go", 9}, {L">b", 0}}, 12, 0},  // only the first text unplaced
        {{{L"hi", 4}, {L" ", 0}}, 0, 0},                                // an unplaced text after it
        {{{L"hi", 4}, {L" ", 0}, {L"x", 30}}, 0, 0},                    // and placed ones after that
        {{{L" ", 0}, {L"x", 30}, {L" y", 40}}, 30, 0},
        {{{L" \t", 6}, {L"<i", 0}, {L"<b", 0}, {L"  ", 20}, {L">b", 0}, {L">i", 0}}, 21, 6},  // all white space
        {{{L"<i", 0}, {L">i", 0}}, 0, 0},                                                     // no text
        {{{L"<i", 0}, {L"<b", 0}, {L"deep", 11}, {L">b", 0}, {L">i", 0}, {L" end", 0}}, 0, 0},
        {{{L"<i", 0}, {L"<b", 0}, {L"deep", 11}, {L">b", 0}, {L">i", 0}, {L" end", 50}}, 11, 11},
        {{{spaced.c_str(), 3}}, 303, 3},
        {{{L"  ", 0}, {longer.c_str(), 5}, {L" \xE9\x0100", 900}}, 525, 0},
        {{{longer.c_str(), 7}, {L"\x0100 ", 0}}, 0, 0},
        {{{L" \v ", 6}, {L"<b", 0}, {L"\n", 20}, {L">b", 0}}, 7, 6},  // blank, a vertical tab visible
        {{{L"<b", 0}, {L" ", 4}, {L">b", 0}, {L"<i", 0}, {L"\t\v", 0}, {L">i", 0}, {L" ", 9}}, 0, 0},
    };
    // Every row gets an element name of its own, and the assertion below keeps the index k within
    // this array when rows are added.
    static const wchar_t *const kNames[] = {L"p",  L"div", L"li", L"dd", L"dt", L"td", L"th",
                                            L"h1", L"h2",  L"h3", L"h4", L"h5", L"h6", L"caption"};
    static_assert(std::size(kNames) >= std::size(cases));
    auto place = [&](const wchar_t *name) {
        return *engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
    };
    int64_t caseLine = 100;
    for (size_t k = 0; k < std::size(cases); k++) {
        const Case &c = cases[k];
        const std::string label = "case " + std::to_string(k);
        // Each row's texts lie on a line of their own, so a place left over from another row
        // cannot pass as the right one.
        caseLine++;
        ZrNodeClass *element = open(kNames[k]);
        for (const Piece &piece : c.pieces) {
            if (piece.text[0] == L'<') {
                open(piece.text + 1);
                continue;
            }
            if (piece.text[0] == L'>') {
                close(piece.text + 1);
                continue;
            }
            StrStoreEx chars(piece.text);
            // Column 0 skips setBaseLoc, which makes this a text without places.
            if (piece.column > 0)
                chars.setBaseLoc(LocStore(caseLine, piece.column));
            StructureItem item;
            item.kind = StructureItem::kindCharacterData;
            item.text = &chars;
            result.structure->addItem(&item);
        }
        tag({{kNames[k], nullptr}});
        // This is the fallback place, used when the join has none; it must be read after tag() has
        // set the current tag.
        const LocStore tagPlace = tagNameLocation(engine);
        StrStoreEx joined;
        element->getTextContent(&joined, 5, nullptr);
        for (const bool visible : {true, false}) {
            const std::string what = label + (visible ? " (13)" : " (30)");
            // The located join, placed as the value places it.
            LocStore expected;
            // An empty join or one without places leaves expected invalid, and the tag's place is
            // then used below.
            if (joined.hasLocData() && joined.isNotEmpty()) {
                int64_t first = 0;
                // The loop stops at the last character at the latest, so a text of nothing but
                // white space is placed at its final character and the index stays within the
                // string.
                while (visible && first + 1 < static_cast<int64_t>(joined.length()) &&
                       isHtmlWhitespace(joined.getString()[first]))
                    first++;
                joined.getLocationChecked(expected, first, 0);
            }
            if (!expected.isValid())
                expected = tagPlace;
            // A separate copy is trimmed, because joined must keep its full text and places for
            // the second pass.
            StrStore expectedText(joined.getString());
            if (visible)
                expectedText.trim();

            engine.places().elementText.reset();
            ASSERT_EQ(run(visible ? L"$s = getValueString(13); $l = getLocation(3);"
                                  : L"$s = getValueString(30); $l = getLocation(3);",
                          InterpreterW::programEndTag),
                      0)
                << what << ": " << statusText();
            EXPECT_EQ(var(L"s"), narrow(expectedText.getString())) << what;
            const LocStore got = place(L"l");
            EXPECT_EQ(got.getLine(), expected.getLine()) << what;
            EXPECT_EQ(got.getColumn(), expected.getColumn()) << what;
            if (visible) {
                // 58 reads up to the first character 13 keeps, and is placed as 13 when blank.
                engine.places().elementText.reset();
                ASSERT_EQ(run(L"$first = getValueString(58); $at = getLocation(3);", InterpreterW::programEndTag), 0)
                    << what << ": " << statusText();
                EXPECT_EQ(var(L"first"),
                          narrow(expectedText.isEmpty() ? L"" : std::wstring(1, expectedText.getString()[0]).c_str()))
                    << what;
                if (expectedText.isEmpty()) {
                    EXPECT_EQ(place(L"at").getLine(), got.getLine()) << what;
                    EXPECT_EQ(place(L"at").getColumn(), got.getColumn()) << what;
                }
            }
            // The columns written in the table check the result a second time, independently of
            // the join, so a mistake shared by the join and the engine would still be found.
            const int64_t column = visible ? c.visibleColumn : c.firstColumn;
            if (column > 0) {
                EXPECT_EQ(got.getLine(), caseLine) << what;
                EXPECT_EQ(got.getColumn(), column) << what;
            } else {
                EXPECT_EQ(got.getLine(), tagPlace.getLine()) << what;
                EXPECT_EQ(got.getColumn(), tagPlace.getColumn()) << what;
            }
        }
        // The element is closed only now, since both end-tag programs above have to run while it
        // is still open.
        close(kNames[k]);
    }
}

// Options nested through divs, asked from the innermost out as their end tags come: 58 keeps
// what it read of the inner ones, and answers at every level as 13's text and place say.
TEST_F(RuleQueries, NestedClosedTextsAnswerAsTheWholeText)
{
    constexpr int kDepth = 60;
    // The callbacks return the text and set its column through the reference; a null pointer means
    // no text at that level. In "visible only after", every level from 59 to 11 is blank, and from
    // level 10 outwards the answer is "t", because " t" is added once the div inside option 10 has
    // closed. An answer kept from an inner level must therefore not hide text that comes later.
    struct Case {
        const char *what;
        const wchar_t *(*before)(int level, int64_t &column);  // the text opening a level
        const wchar_t *(*after)(int level, int64_t &column);   // after the level's div closes
    } cases[] = {
        {"all blank", [](int k, int64_t &c) { return c = k + 1, L" "; }, nullptr},
        {"visible at the bottom", [](int k, int64_t &c) { return c = 5, k == kDepth - 1 ? L" x" : L"\n"; }, nullptr},
        {"a vertical tab, an unplaced text after it",
         [](int k, int64_t &c) { return c = k == 55 ? 0 : 3, k == 45 ? L"\v" : L" "; }, nullptr},
        {"vertical tabs, visible midway",
         [](int k, int64_t &c) { return c = 7, k == 30      ? L"\vy"
                                               : k % 3 == 0 ? L"\v"
                                                            : L"\t"; }, nullptr},
        {"visible only after", [](int, int64_t &c) { return c = 2, L" "; },
         [](int k, int64_t &c) { return c = 9, k == 10  ? L" t"
                                               : k == 5 ? L"\n"
                                                        : nullptr; }},
    };
    auto place = [&](const wchar_t *name) {
        return *engine.getInterpreter()->getVariables().find(name)->value.getLocationPtr();
    };
    open(L"html");
    open(L"body");
    int64_t line = 500;
    for (const Case &c : cases) {
        line++;
        // Column 0 means a text without places, as in the level 55 text of the third case, which
        // drops the places of the texts before it.
        const auto addPlaced = [&](const wchar_t *text, int64_t column) {
            StrStoreEx chars(text);
            if (column > 0)
                chars.setBaseLoc(LocStore(line, column));
            StructureItem item;
            item.kind = StructureItem::kindCharacterData;
            item.text = &chars;
            result.structure->addItem(&item);
        };
        for (int k = 0; k < kDepth; k++) {
            open(L"option");
            int64_t column = 0;
            if (const wchar_t *text = c.before(k, column))
                addPlaced(text, column);
            // The innermost option gets no div, so 60 options enclose one another through 59 divs,
            // and the closing loop skips the innermost level in the same way.
            if (k + 1 < kDepth)
                open(L"div");
        }
        // Going from the innermost level outwards makes each option's text contain everything
        // already asked about at the levels inside it.
        for (int k = kDepth - 1; k >= 0; k--) {
            if (k + 1 < kDepth) {
                // The div around the inner option has to close first, so that the text added next
                // belongs to option k itself and follows all that is nested in it.
                close(L"div");
                int64_t column = 0;
                if (const wchar_t *text = c.after != nullptr ? c.after(k, column) : nullptr)
                    addPlaced(text, column);
            }
            close(L"option");  // asked as the run asks: right after the end tag
            tag({{L"option", nullptr}});
            const std::string what = std::string(c.what) + ", level " + std::to_string(k);
            ASSERT_EQ(run(L"$s = getValueString(13); $l = getLocation(3);", InterpreterW::programEndTag), 0) << what;
            const std::string whole = var(L"s");
            // Taken before the next program runs, because that one records a place of its own.
            const LocStore wholePlace = place(L"l");
            ASSERT_EQ(run(L"$first = getValueString(58); $at = getLocation(3);", InterpreterW::programEndTag), 0)
                << what;
            // substr(0, 1) of an empty string is again empty, so blank levels need no separate
            // case here.
            EXPECT_EQ(var(L"first"), whole.substr(0, 1)) << what;
            if (whole.empty()) {
                EXPECT_EQ(place(L"at").getLine(), wholePlace.getLine()) << what;
                EXPECT_EQ(place(L"at").getColumn(), wholePlace.getColumn()) << what;
            }
        }
    }
}

// Value 28 lists the access keys in use and value 29 the free ones, both in one fixed order: 11
// punctuation marks, then digits, then letters. That is why the keys set as A, 7 and backslash
// come back as "\\7A". A is used twice but listed once, and the 47 free keys drop to 44.
TEST_F(RuleQueries, AccessKeysListedByUse)
{
    tag({{L"a", nullptr}});
    ASSERT_EQ(run(L"$used = getValueString(28); $free = getValueString(29);", InterpreterW::programStartTag), 0);
    EXPECT_EQ(var(L"used"), "(none to list)");
    EXPECT_EQ(var(L"free"), "`-=[]\\;',./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    engine.findings().accessKeyUses[L'A'] = 2;
    engine.findings().accessKeyUses[L'7'] = 1;
    engine.findings().accessKeyUses[L'\\'] = 1;
    ASSERT_EQ(run(L"$used = getValueString(28); $free = getValueString(29);", InterpreterW::programStartTag), 0);
    EXPECT_EQ(var(L"used"), "\\7A");
    EXPECT_EQ(var(L"free"), "`-=[];',./012345689BCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Marking every entry as used leaves no key free, so the free list has to give the same
    // placeholder text that the used list gave at the start.
    for (auto &uses : engine.findings().accessKeyUses)
        uses = 1;
    ASSERT_EQ(run(L"$free = getValueString(29);", InterpreterW::programStartTag), 0);
    EXPECT_EQ(var(L"free"), "(none to list)");
}
