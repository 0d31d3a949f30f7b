// The links table's cells as rule programs read and write them, whatever form the table keeps
// them in: texts and numbers, a write that changes a cell's type, copies, sizes, rows added
// after a program wrote past the end, status updates, and a table cleared for a new document;
// and what a row costs.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "RuleQueriesFixture.h"
#include "core/MessageIds.h"
#include "core/SanitizerBuild.h"
#include "engine/EngineEvents.h"
#include "engine/LinksTable.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/LinkState.h"
#include "engine/links/Links.h"
#include "engine/refs/References.h"
#include "tests/support/HeapInUse.h"

namespace {

class LinksTableCells : public RuleQueries {
protected:
    // A row as the engine adds one; line 0 adds no place.
    void addRow(const wchar_t *url, const wchar_t *type, int64_t line = 0, int64_t column = 0, uint32_t kind = 0)
    {
        const StrStore text(url);
        AddLinkArgsClass args(&text, kind);
        args.typeText.append(type);
        if (line > 0)
            args.getLocation() = LocStore(line, column);
        ASSERT_EQ(addLink(engine, args), 0) << narrow(url);
    }
    void markRow(const wchar_t *url, const wchar_t *status)
    {
        const StrStore text(url);
        AddLinkArgsClass args(&text, AddLinkArgsClass::kindStatusUpdate | 0x20);
        args.statusText = status;
        ASSERT_EQ(addLink(engine, args), 0) << narrow(url);
    }
    // Each column as json_encode writes it, one per line.
    std::string table()
    {
        const std::wstring source = L"$col = $links; $out = json_encode($col);"
                                    L"$col = $linkstypes; $out = $out + '\n' + json_encode($col);"
                                    L"$col = $links_flags; $out = $out + '\n' + json_encode($col);"
                                    L"$col = $links_line; $out = $out + '\n' + json_encode($col);"
                                    L"$col = $links_char; $out = $out + '\n' + json_encode($col);"
                                    L"$col = $links_statusint_loc; $out = $out + '\n' + json_encode($col);"
                                    L"$col = $links_statusstring_loc; $out = $out + '\n' + json_encode($col);";
        EXPECT_EQ(run(source.c_str(), InterpreterW::programStartTag), 0) << statusText();
        return var(L"out");
    }
    void addFourRows()
    {
        addRow(L"https://example.org/a", L"a href", 3, 5);
        addRow(L"caf\u00E9.html", L"img src");
        addRow(L"\u0100.html", L"a href", 7, 1);
        addRow(L"page.html#x", L"link href", 9, 2);
    }
};

}  // namespace

// Every column reads as the values the rows were added with: texts beyond ASCII and beyond
// U+00FF, a row without a place (no line or character), and the marks of a status update.
TEST_F(LinksTableCells, ProgramsReadTheRowsAsAdded)
{
    addFourRows();
    markRow(L"page.html#x", L"not found");
    EXPECT_EQ(table(), "[\"https:\\/\\/example.org\\/a\",\"caf\u00E9.html\",\"\u0100.html\",\"page.html#x\"]\n"
                       "[\"a href\",\"img src\",\"a href\",\"link href\"]\n"
                       "[0,0,0,33]\n"
                       "[3,null,7,9]\n"
                       "[5,null,1,2]\n"
                       "[null,null,null,3]\n"
                       "[null,null,null,\"not found\"]");
    ASSERT_EQ(run(L"$n = $links.arrayLength() + '/' + $links_line.arrayLength() + '/' + $links_char.lastIndex();"
                  L"$kinds = $links[1].isString() + ',' + $links_line[0].isInt() + ',' + $links_flags[3].isInt()"
                  L" + ',' + $links_line[1].isSet() + ',' + $linkstypes[2].isString();"
                  L"$sum = $links_line[0] + $links_char[0];"
                  L"$found = array_search($links, 'page.html#x') + ',' + array_search($linkstypes, 'img src');",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    EXPECT_EQ(var(L"n"), "4/4/3");
    EXPECT_EQ(var(L"kinds"), "1,1,1,0,1");
    EXPECT_EQ(var(L"sum"), "8");
    EXPECT_EQ(var(L"found"), "3,1");
}

// A program's writes stay what it wrote, also where a cell changes its type, and a copy of a
// column is a value of its own. Rows the engine adds afterwards go on after the longest column
// as before, also where a program wrote a column past the table's end.
TEST_F(LinksTableCells, ProgramWritesCopiesAndLaterRows)
{
    addFourRows();
    ASSERT_EQ(run(L"$copy = $links; $copy[0] = 'changed'; $copy[4] = 'more';"
                  L"$links_line[0] = 'top'; $links[1] = $links[1] + '?v=2'; $linkstypes[3] = 42;"
                  L"$links_flags[5] = 1; $kept = json_encode($copy);",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    EXPECT_EQ(var(L"kept"), "[\"changed\",\"caf\u00E9.html\",\"\u0100.html\",\"page.html#x\",\"more\"]");
    addRow(L"next.html", L"a href", 11, 4);
    markRow(L"next.html", L"seen");
    EXPECT_EQ(table(), "[\"https:\\/\\/example.org\\/a\",\"caf\u00E9.html?v=2\",\"\u0100.html\",\"page.html#x\","
                       "\"next.html\"]\n"
                       "[\"a href\",\"img src\",\"a href\",42,\"a href\"]\n"
                       "[0,0,0,0,33,1]\n"
                       "[\"top\",null,7,9,11]\n"
                       "[5,null,1,2,4]\n"
                       "[null,null,null,null,3]\n"
                       "[null,null,null,null,\"seen\"]");
    ASSERT_EQ(run(L"$types = $linkstypes[3].isInt() + ',' + $links_line[0].isString() + ',' + $links_line[4].isInt();",
                  InterpreterW::programStartTag),
              0)
        << statusText();
    EXPECT_EQ(var(L"types"), "1,1,1");
}

// A table emptied for a new document (the ignore-document comment) starts again at row 0, and
// a status update finds the new rows, not the old ones.
TEST_F(LinksTableCells, AClearedTableStartsAgain)
{
    addFourRows();
    engine.rules().linksTable.clear();
    addRow(L"page.html#x", L"a href", 20, 1);
    addRow(L"other.html", L"img src");
    markRow(L"page.html#x", L"gone");
    EXPECT_EQ(table(), "[\"page.html#x\",\"other.html\"]\n"
                       "[\"a href\",\"img src\"]\n"
                       "[33,0]\n"
                       "[20]\n"
                       "[1]\n"
                       "[3]\n"
                       "[\"gone\"]");
}

// What a row of the table costs: a page of links keeps a row per link to its end. A URL of 40
// characters, its type, kind and place take some 60 bytes with the room the columns grow into;
// a value per cell (24 bytes), a text object per text (24) and wide texts took over 400.
TEST_F(LinksTableCells, ARowCostsLittleMoreThanItsCharacters)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer's allocator keeps its own books";
#else
    auto addRows = [this](int from, int to) {
        for (int i = from; i < to; i++) {
            std::wstring url = L"https://example.org/articles/page-" + std::to_wstring(100000 + i);
            url.resize(40, L'x');
            addRow(url.c_str(), L"a href", i + 1, 5);
        }
    };
    constexpr int kRows = 20000;
    addRows(0, kRows);
    const double before = heapBytesInUse();
    addRows(kRows, 3 * kRows);
    const double perRow = (heapBytesInUse() - before) / (2 * kRows);
    EXPECT_LT(perRow, 120.0);
    EXPECT_EQ(engine.rules().linksTable.variable(LinksTable::links)->arraySize(), uint64_t{3 * kRows});
#endif
}

// A style sheet's links to fragments of the page are judged at the end by their own URLs and
// places, whatever a program did to the published table in between: emptied it (the next
// status update makes the index anew), rebuilt it with other rows, or wrote over a fragment's
// row. Each case expects the two fragments the page lacks, where the sheet has them, with their
// characters.
TEST_F(LinksTableCells, FragmentLinksOutliveWhatProgramsDoToTheTable)
{
    struct Case {
        const char *what;
        const wchar_t *program;
        bool rowsAfter;  // the engine adds rows and a status update after the program
    } cases[] = {
        {"untouched", L"$n = 1;", true},
        {"emptied, rows after", L"$links = array();", true},
        {"shortened, rows after", L"$links = array($links[0]);", true},
        {"rebuilt with other rows", L"$links = array('a.html', 'b.html#here', 'c.html#top', 'd.html');", false},
        // The end's first report then makes the index anew while the fragments are walked.
        {"shortened to other fragments", L"$links = array('#gone', 'x.html', '#lost');", false},
        {"a fragment's row written over", L"$links[0] = 'page.html#here'; $links[2] = 'x.html';", true},
    };
    for (const Case &c : cases) {
        store().reset();
        engine.rules().linksTable.clear();
        engine.linkRows() = LinkState();
        SymbolValueStore &variables = ruleVariables(engine);
        variables.findOrAdd(L"idattusedarray")->value.makeArray();
        variables.addArrayValue(L"idattusedarray", L"here");
        auto addFragment = [&](const wchar_t *url, int64_t line) {
            const StrStore text(url);
            AddLinkArgsClass args(&text, 0);
            args.setSameDocument();
            args.getLocation() = LocStore(line, 3);
            ASSERT_EQ(addLink(engine, args), 0);
        };
        addFragment(L"#\u0100ne", 2);  // kept wide
        addRow(L"page.html", L"a href", 3, 1);
        addFragment(L"#tw\u00F6", 4);  // kept a byte a character
        addFragment(L"#here", 5);
        addRow(L"other.html", L"img src", 6, 1);
        markRow(L"other.html", L"seen");
        ASSERT_EQ(run(c.program, InterpreterW::programStartTag), 0) << statusText();
        if (c.rowsAfter) {
            addRow(L"late.html", L"a href", 7, 1);
            markRow(L"late.html", L"seen");
        }
        checkIdReferences(engine);
        std::vector<std::pair<int64_t, std::string>> found;
        for (MessageClass *m : withId(MessageId::reportBadIdReferenceId2))
            found.emplace_back(m->getLineNum(), text(m));
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found.size(), 2u) << c.what;
        if (found.size() != 2)
            continue;
        EXPECT_EQ(found[0].first, 2) << c.what;
        EXPECT_NE(found[0].second.find(narrow(L"\"\u0100ne\"")), std::string::npos)
            << c.what << ": " << found[0].second;
        EXPECT_EQ(found[1].first, 4) << c.what;
        EXPECT_NE(found[1].second.find(narrow(L"\"tw\u00F6\"")), std::string::npos)
            << c.what << ": " << found[1].second;
    }
}
