// The CSS database rows against a hand-written transcription of the rows and their order and
// against the data files read apart from the generator, the index against the tables, and the generator's refusals of bad rows and its filling of rows
// from content files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "tests/css/db/DataFileReaders.h"
#include "tests/css/db/GeneratorRun.h"

namespace {

namespace fs = std::filesystem;
using cssdbtest::runGenerator;
using cssdbtest::TempDir;

// The text must not be null. Characters are cut to one byte, which suits ASCII names.
std::string narrow(const wchar_t *text)
{
    std::string out;
    for (; *text != 0; ++text)
        out += static_cast<char>(*text);
    return out;
}

using cssdbtest::atRuleOf;

// A row as the expectation writes it.
std::string describe(const char *table, const StylePropertyRowData &row)
{
    std::string marks;
    // Puts a blank before each mark except the first, so the result needs no trimming.
    const auto mark = [&](bool on, const char *letters) {
        if (on)
            marks += (marks.empty() ? "" : " ") + std::string(letters);
    };
    namespace F = StylePropertyFlag;
    // The marks are added in the order PC, PE, S, E, O, A, P. normalised() uses the same order,
    // and the two have to be changed together because their results are compared as whole strings.
    mark((row.flags & F::pseudoClassFunction) != 0, "PC");
    mark((row.flags & F::pseudoElementFunction) != 0, "PE");
    mark(row.flags & F::shorthand, "S");
    mark(row.flags & F::experimental, "E");
    mark(row.flags & F::obsolete, "O");
    mark(row.flags & F::avoid, "A");
    // A row with a syntax counts as proprietary even when the flag is not set.
    mark((row.flags & F::proprietary) != 0 || row.syntax() != nullptr, "P");
    return std::string(table) + " " + narrow(row.name()) + " " + atRuleOf(row.kind) + " " +
           (marks.empty() ? "-" : marks);
}

// The expectation's marks in one order, whatever order the line gives them.
std::string normalised(const std::string &line)
{
    std::vector<std::string> words;
    std::string word;
    for (std::istringstream in(line); in >> word;)
        words.push_back(word);
    // Too short to have a marks column; the line is left as it is, so a failed search for it shows
    // the text of the file.
    if (words.size() < 4)
        return line;
    std::string out = words[0] + " " + words[1] + " " + words[2] + " ";
    std::string marks;
    // Going through the fixed list instead of the words sets the order and drops repeats: marks "P
    // S" become "S P". A "-" is not in the list, so it leaves the marks empty and is written again
    // below.
    for (const char *letters : {"PC", "PE", "S", "E", "O", "A", "P"})
        if (std::find(words.begin() + 3, words.end(), letters) != words.end())
            marks += (marks.empty() ? "" : " ") + std::string(letters);
    return out + (marks.empty() ? "-" : marks);
}

}  // namespace

namespace {

// The rows of the generated tables as the transcription writes them, the property table first.
std::vector<std::string> presentRows()
{
    // The order, properties and then functions, matters to the callers: they compare by place or
    // search forwards.
    std::vector<std::string> present;
    for (const StylePropertyRowData &row : stylePropertyTableRows())
        present.push_back(describe("property-table", row));
    for (const StylePropertyRowData &row : styleFunctionTableRows())
        present.push_back(describe("function-table", row));
    return present;
}

}  // namespace

// The transcription records the rows that exist: each must still be there as written and in that
// order; rows added later stand between them.
TEST(StylePropertyRows, EveryRowTheTranscriptionHoldsIsThereAsWrittenAndInItsOrder)
{
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/style-property-rows.expect");
    // Without this a file that cannot be opened would give an empty expectation, and the test
    // would pass without comparing anything.
    ASSERT_TRUE(in.good());
    std::vector<std::string> expected;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#')
            expected.push_back(normalised(line));
    const std::vector<std::string> present = presentRows();
    ASSERT_LE(expected.size(), present.size());
    // The first place not yet used. Searching from here makes this a test for a subsequence: with
    // A, B, C present, the expectation A, C matches at 0 and 2, while C, A fails because the
    // search for A starts after C.
    size_t at = 0;
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto found = std::find(present.begin() + static_cast<std::ptrdiff_t>(at), present.end(), expected[i]);
        // Has to stop the test: going one beyond the end would give the next search an invalid
        // start.
        ASSERT_NE(found, present.end()) << "transcribed row " << i << " \"" << expected[i]
                                        << "\" is gone, changed or out of its order";
        at = static_cast<size_t>(found - present.begin()) + 1;
    }
}

// Every row of the data files, read apart from the generator, is the generated row at its place.
TEST(StylePropertyRows, EveryRowOfTheDataFilesIsTheGeneratedRowAtItsPlace)
{
    std::vector<std::string> fromFiles;
    for (const cssdbtest::SourceRow &row : cssdbtest::readTableRows())
        fromFiles.push_back(describeSourceRow(row));
    const std::vector<std::string> present = presentRows();
    // Unlike the transcription, the data files must account for the whole of the tables, so the
    // sizes are equal and rows are compared place by place.
    ASSERT_EQ(present.size(), fromFiles.size());
    for (size_t i = 0; i < present.size(); ++i)
        EXPECT_EQ(present[i], fromFiles[i]) << "row " << i;
}

TEST(StylePropertyRows, TheIndexListsEveryRowOnceUnderItsLowerCaseNameInTableOrder)
{
    const auto properties = stylePropertyTableRows();
    const auto functions = styleFunctionTableRows();
    const auto index = styleNameIndex();
    const auto positions = styleNameIndexRows();
    // One counter for each row of both tables, in the numbering the index uses: property rows
    // first, function rows after them.
    std::vector<int> seen(properties.size() + functions.size(), 0);
    for (size_t i = 0; i < index.size(); ++i) {
        if (i > 0) {
            // Strictly ascending, so the names are sorted and no name has two entries; rows that
            // share a name have to be gathered under one.
            EXPECT_LT(std::wcscmp(index[i - 1].name(), index[i].name()), 0) << narrow(index[i].name());
        }
        for (size_t k = 0; k < index[i].count; ++k) {
            // An entry owns the stretch of positions from first up to, but not including, first +
            // count.
            const uint16_t position = positions[index[i].first + k];
            // Checked before the position is used as an index into the counters and the tables.
            ASSERT_LT(position, seen.size());
            if (k > 0) {
                // Within one name the rows keep the order of the tables, so a property row comes
                // before a function row of the same name.
                EXPECT_LT(positions[index[i].first + k - 1], position);
            }
            ++seen[position];
            // Positions beyond the property table continue in the function table: with 3
            // properties, position 4 is function row 1.
            const StylePropertyRowData &row =
                position < properties.size() ? properties[position] : functions[position - properties.size()];
            std::wstring lower = row.name();
            // Lowers ASCII letters alone, independent of the locale.
            for (wchar_t &c : lower)
                c = c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c;
            EXPECT_EQ(lower, index[i].name());
        }
    }
    // 0 would be a row that cannot be found by name, 2 a row listed twice.
    for (size_t i = 0; i < seen.size(); ++i)
        EXPECT_EQ(seen[i], 1) << "row " << i;
}

TEST(StylePropertyRows, TheGeneratorRefusesBadRowsNamingFileAndLine)
{
    struct Case {
        const char *rows;
        const char *content;  // content/a.csscontent, or null
        const char *said;
    };
    const Case cases[] = {
        {"property\n", nullptr, "bad.cssrows:1: a head line is KIND NAME"},
        {"# c\nvalue color\n", nullptr, "bad.cssrows:2: unknown kind \"value\""},
        {"property Color\n", nullptr, "malformed name \"Color\""},
        {"function rgb()\n", nullptr, "malformed name \"rgb()\""},
        {"property -\n", nullptr, "malformed name \"-\""},
        {"descriptor src\n", nullptr, "a descriptor names its at-rule"},
        {"property color @font-face\n", nullptr, "only a descriptor"},
        {"function calc @font-face\n", nullptr, "only a descriptor"},
        {"descriptor src @media\n", nullptr, "unknown at-rule \"@media\""},
        {"property color sticky\n", nullptr, "unknown mark \"sticky\""},
        {"property color pseudo-class\n", nullptr, "is for function rows"},
        {"  grammar x\n", nullptr, "bad.cssrows:1: a field line before any head line"},
        {"property color\n  grammar\n", nullptr, "bad.cssrows:2: a field line is KEY TEXT"},
        {"property color\n  grammar a\\nb\n", nullptr, "a backslash is"},
        {"property color\n  colour red\n", nullptr, "unknown field \"colour\""},
        {"property color\n  standard CSS\n", nullptr, "names the standard of the grammar line before it"},
        {"property color\n  grammar a\n  grammar b\n  grammar c\n", nullptr, "bad.cssrows:4: a row has at most two"},
        {"property color\n  note n\n  description d\n", nullptr, "one description, before any note"},
        {"property color\n  syntax s\n  grammar g\n", nullptr, "a row with a syntax has no grammar"},
        {"property color\n  description a\x01z\n", nullptr, "a control character"},
        {"property color\nproperty color\n", nullptr, "bad.cssrows:2: the row of"},
        {"property color\n", "property colour\n  note n\n", "a.csscontent:1: no row \"property colour\" to fill"},
        {"property color\n", "property color\nproperty color\n", "a.csscontent:2: a second entry"},
        {"property color\n", "property color shorthand\n", "unknown mark \"shorthand\""},
        {"property color\n", "property color\n  syntax s\n", "unknown field \"syntax\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.rows);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        // The folder gets no numbering file, so these cases also rely on errors in rows and
        // content being reported in spite of that. The file's name is part of the expected
        // messages.
        std::ofstream(dir.path / "bad.cssrows") << c.rows;
        if (c.content != nullptr) {
            // The stream does not create folders, so this has to come before the content file is
            // written.
            fs::create_directory(dir.path / "content");
            std::ofstream(dir.path / "content" / "a.csscontent") << c.content;
        }
        int status = 0;
        const std::string said = runGenerator(dir.path, status);
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir.path / "out.cpp"));
    }
}

TEST(StylePropertyRows, ContentFillsOnlyWhatARowLeavesOpen)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Each row closes something different: a is bare, b has its grammar, c has a note, d is marked
    // whole, e has a syntax, f is proprietary and g is a function under an at-rule. The content
    // below offers each of them a grammar and mostly more, so what is missing from the output was
    // held back by the row.
    std::ofstream(dir.path / "t.cssrows") << "property a\n"
                                             "property b\n  grammar own\n"
                                             "property c\n  note own\n"
                                             "property d whole\n"
                                             "property e\n  syntax own\n"
                                             "property f proprietary\n"
                                             "function g @supports\n";
    // This run has to succeed, so the other inputs are the real ones.
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-ids.cssids", dir.path / "property-ids.cssids");
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-notes.cssnotes", dir.path / "property-notes.cssnotes");
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-dispatch.cssdispatch",
                  dir.path / "property-dispatch.cssdispatch");
    fs::create_directory(dir.path / "content");
    std::ofstream(dir.path / "content" / "x.csscontent")
        << "property a\n  grammar ga\n  standard Sa\n  description da\n  note na\n"
           "property b\n  grammar gb\n  description db\n"
           "property c\n  grammar gc\n  description dc\n"
           "property d\n  grammar gd\n  description dd\n"
           "property e\n  grammar ge\n  note ne\n"
           "property f\n  grammar gf\n  description df\n"
           "function g @supports\n  grammar gg\n";
    int status = 0;
    const std::string said = runGenerator(dir.path, status);
    ASSERT_EQ(status, 0) << said;
    std::ifstream in(dir.path / "out.cpp");
    // The eight captured numbers are the name, two grammars, two standards and three texts of a
    // row. In the rows expected below these places hold literals or nullptr, so they do not depend
    // on how the generated file numbers its texts.
    const std::string text = cssdbtest::spellTexts(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()),
        std::regex(R"(\{(\d+), K::\w+, [^{]+, \{(\d+), (\d+)\}, \{(\d+), (\d+)\}, (\d+), (\d+), (\d+)\})"));
    // F::described tells how to read the two texts before the syntax: with it the first is a
    // description, as "da" before the note "na"; without it the first is already a note, as "own"
    // in c. Row c takes the grammar but not the description, because it has text of its own; e
    // takes the note but no grammar, because it has a syntax; f takes the description but no
    // grammar; d takes nothing.
    const char *const rows[] = {
        "{L\"a\", K::styleRule, F::described, {L\"ga\", nullptr}, {L\"Sa\", nullptr}, L\"da\", L\"na\", nullptr}",
        "{L\"b\", K::styleRule, F::described, {L\"own\", nullptr}, {nullptr, nullptr}, L\"db\", nullptr, nullptr}",
        "{L\"c\", K::styleRule, 0, {L\"gc\", nullptr}, {nullptr, nullptr}, L\"own\", nullptr, nullptr}",
        "{L\"d\", K::styleRule, 0, {nullptr, nullptr}, {nullptr, nullptr}, nullptr, nullptr, nullptr}",
        "{L\"e\", K::styleRule, 0, {nullptr, nullptr}, {nullptr, nullptr}, L\"ne\", nullptr, L\"own\"}",
        "{L\"f\", K::styleRule, F::proprietary | F::described, {nullptr, nullptr}, {nullptr, nullptr}, L\"df\", "
        "nullptr, nullptr}",
        "{L\"g\", K::supports, F::function, {L\"gg\", nullptr}, {nullptr, nullptr}, nullptr, nullptr, nullptr}",
    };
    // Each row is searched from the start, so this checks what the rows hold and not their order.
    for (const char *row : rows)
        EXPECT_NE(text.find(row), std::string::npos) << row << "\n" << text;
}

TEST(StylePropertyRows, TheGeneratorRefusesBadDispatchLinesNamingFileAndLine)
{
    struct Case {
        const char *lines;
        std::string said;
    };
    // The lines are checked against the real numbering, in which id 1 is accelerator. A line with
    // "when=" is a variant of the id on the line before, so it is refused as the first line. "1
    // accelerator own" is a good line, but the file then stops at id 1 while the numbering goes
    // on, and that is the error reported.
    const Case cases[] = {
        {"# c\n1 accelerator sticky\n", "property-dispatch.cssdispatch:2: unknown kind \"sticky\""},
        {"1 accent-color own\n", "the numbering names id 1 \"accelerator\""},
        {"2 accent-color own\n", "id 2 where 1 belongs"},
        {"1 accelerator\n", "expected ID NAME KIND"},
        {"1 accelerator types mask=size options=0x1\n", "unknown type \"size\""},
        {"1 accelerator types mask=-\n", "needs mask= and options="},
        {"1 accelerator types mask=- options=x1\n", "malformed option word"},
        {"1 accelerator shared colour\n", "no property is named \"colour\""},
        {"1 accelerator function\n", "function needs a name"},
        {"1 accelerator shared color hack-auto\n", "unexpected \"hack-auto\""},
        {"1 accelerator own\n1 accelerator types when=-o- mask=- options=0x1\n", "unknown prefix condition"},
        {"1 accelerator types when=-ms- mask=- options=0x1\n", "the id of the line before"},
        {"1 accelerator own\n", "ids end at 1, not at " + std::to_string(kLastStylePropertyId)},
        {"1 accelerator keywords\n", "the grammar of \"accelerator\" is not a list of keywords"},
        {"1 accelerator keywords mask=-\n", "unexpected \"mask=-\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines);
        TempDir dir;
        ASSERT_FALSE(dir.path.empty());
        // The grammar mixes a keyword with a value type on purpose: the "keywords" case needs a
        // property whose grammar is not purely a list of keywords.
        std::ofstream(dir.path / "t.cssrows")
            << "property accelerator\n  grammar \"true | <length>\"\nproperty color\n";
        fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-ids.cssids", dir.path / "property-ids.cssids");
        std::ofstream(dir.path / "property-dispatch.cssdispatch") << c.lines;
        int status = 0;
        const std::string said = runGenerator(dir.path, status);
        EXPECT_NE(status, 0);
        EXPECT_NE(said.find(c.said), std::string::npos) << said;
        EXPECT_FALSE(fs::exists(dir.path / "out.cpp"));
    }
}

TEST(StylePropertyRows, AKeywordGrammarTakesTheKeywordsOfItsPropertysGrammarAndSharesThem)
{
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // The capital in "False" shows that keywords are taken over in the case the grammar has.
    std::ofstream(dir.path / "t.cssrows") << "property accelerator\n  grammar \"true | False\"\nproperty color\n";
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-ids.cssids", dir.path / "property-ids.cssids");
    fs::copy_file(fs::path(QM_SOURCE_DIR) / "data/css/property-notes.cssnotes", dir.path / "property-notes.cssnotes");
    std::ifstream in(fs::path(QM_SOURCE_DIR) / "data/css/property-dispatch.cssdispatch");
    std::string dispatch;
    // The real dispatch file is used with three lines exchanged, since a shorter one would be
    // refused for ending before the last id. The line of id 1 is matched whole; for ids 2 and 3
    // rfind at position 0 tests just the beginning, so the rest of those lines may change.
    for (std::string line; std::getline(in, line);) {
        if (line == "1 accelerator own")
            line = "1 accelerator keywords";
        else if (line.rfind("2 accent-color ", 0) == 0)
            line = "2 accent-color shared accelerator";
        else if (line.rfind("3 additive-symbols ", 0) == 0)
            line = "3 additive-symbols keywords keywords=a,B";
        // Lines that were not exchanged pass through as they are, in their order.
        dispatch += line + "\n";
    }
    std::ofstream(dir.path / "property-dispatch.cssdispatch") << dispatch;
    int status = 0;
    const std::string said = runGenerator(dir.path, status);
    ASSERT_EQ(status, 0) << said;
    std::ifstream out(dir.path / "out.cpp");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    // Id 1 takes its keywords from its grammar. Id 2 is written as shared, but comes out as a
    // keywords record with an equal table of its own, since the grammar it shares is a keyword
    // list. Id 3 names its keywords in the line and takes those. A table ends with an empty
    // string, and the number in the trailing comment is the id.
    const char *const expected[] = {
        // In the grammar's order and case, a table per line.
        "kKeywords0[] = {L\"true\", L\"False\", L\"\"};",
        "kKeywords1[] = {L\"true\", L\"False\", L\"\"};",
        "kKeywords2[] = {L\"a\", L\"B\", L\"\"};",
        "{StyleDispatchKind::keywords, 0, 0, nullptr, {kKeywords0, 0x0, 0x0}, nullptr, 0},  // 1",
        "{StyleDispatchKind::keywords, 0, 0, nullptr, {kKeywords1, 0x0, 0x0}, nullptr, 0},  // 2",
        "{StyleDispatchKind::keywords, 0, 0, nullptr, {kKeywords2, 0x0, 0x0}, nullptr, 0},  // 3",
    };
    for (const char *line : expected)
        EXPECT_NE(text.find(line), std::string::npos) << line;
}
