// The message tables against a hand-written expectation of every row, text, id, sentence and
// category, so that a slip in the table sources shows as a failing line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "engine/CheckReport.h"
#include "engine/MessageTable.h"
#include "rules/interp/MessageFlag.h"

namespace {

// Goes through StrStore, which takes the UTF-8 bytes and gives them back as wide characters. The
// result is copied into the returned string before the local store ends. The bytes are passed as a
// C string, so a NUL in the input would end the text there.
std::wstring wide(const std::string &utf8)
{
    StrStore text;
    text.setStringA(utf8.c_str());
    return text.getString();
}

// The way back from wide(), used wherever a text is compared or printed. getStringA may answer
// with memory that holder owns, so the characters must be copied into the returned std::string
// while holder still lives, which the return conversion does.
std::string narrow(const StrStore &text)
{
    std::unique_ptr<char[]> holder;
    return text.getStringA(holder);
}

// One kept line of message-tables.expect, split but not yet judged. words[0] is the kind of the
// line, and the test decides by it how many words must follow and what they mean.
struct Expectation {
    int line = 0;
    std::vector<std::string> words;                 // before " | "
    // Sorted by name, so argumentsOf can walk the map twice and meet the values in the same order
    // both times.
    std::map<std::string, std::wstring> arguments;  // ARG=VALUE words
    std::wstring text;                              // after " | "
};

// Reads the file line by line. "text errors 312 main text1=p | Hi" becomes the words text, errors,
// 312 and main, the argument text1 with the value p, and the text Hi. If the file cannot be
// opened, the first getline fails and the list comes back empty, which the caller has to check.
std::vector<Expectation> readExpectations()
{
    std::ifstream in(std::string(QM_TEST_DATA_DIR) + "/message-tables.expect");
    std::vector<Expectation> all;
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and '#' lines are skipped, so the number in a failure trace is the
        // one an editor shows.
        line++;
        if (raw.empty() || raw[0] == '#')
            continue;
        Expectation e;
        e.line = line;
        // Only the first " | " divides the line, and a later one belongs to the text. Without a
        // bar the position is npos, and the substr below then takes the whole line as words.
        const size_t bar = raw.find(" | ");
        std::istringstream head(raw.substr(0, bar));
        for (std::string word; head >> word;) {
            const size_t eq = word.find('=');
            // In a "row" line words such as flags=0x10 or info=5 belong to the marks column and
            // must stay words. In the other kinds the split is at the first '=', so a value may
            // itself contain '=', but it cannot contain a blank because the stream has already
            // split there.
            if (eq != std::string::npos && !e.words.empty() && e.words[0] != "row")
                e.arguments[word.substr(0, eq)] = wide(word.substr(eq + 1));
            else
                e.words.push_back(word);
        }
        if (bar != std::string::npos) {
            // A line break of the text is written as U+23CE, so that each fact keeps one line.
            std::string text = raw.substr(bar + 3);
            // The mark is several bytes long in UTF-8, so the replacement takes its length from
            // the same literal. Searching from the start each time still ends, because the
            // inserted line break never contains the mark.
            for (size_t at; (at = text.find("\u23CE")) != std::string::npos;)
                text.replace(at, std::string("\u23CE").size(), "\n");
            e.text = wide(text);
        }
        all.push_back(e);
    }
    return all;
}

// Maps the table word of an expectation line to its table. The four names are compared exactly,
// and any other word, "notes" among them, selects the notes table.
MessageTable::Table tableNamed(const std::string &name)
{
    if (name == "errors")
        return MessageTable::tableErrors;
    if (name == "messages")
        return MessageTable::tableMessages;
    if (name == "info")
        return MessageTable::tableInfo;
    if (name == "checks")
        return MessageTable::tableChecks;
    return MessageTable::tableNotes;
}

// A row by its number, or in the checks table by its name.
const MessageTable::Row *rowOf(const std::string &table, const std::string &key)
{
    // The numbered tables are looked up directly. std::stoi throws when the key does not begin
    // with a number, so a name is accepted for the checks table alone.
    if (table != "checks")
        return MessageTable::find(tableNamed(table), std::stoi(key));
    // Check rows are known by name in the expectation, so they are searched one after another.
    // rows() sets count, and null comes back when no name equals the key.
    size_t count = 0;
    const MessageTable::Row *rows = MessageTable::rows(MessageTable::tableChecks, count);
    for (size_t i = 0; i < count; i++)
        if (narrow(StrStore(rows[i].name())) == key)
            return &rows[i];
    return nullptr;
}

// Turns the ARG=VALUE words into compose arguments. The arguments point at characters that keep
// owns, so keep must stay alive and unchanged until compose has run. An argument name not listed
// here is passed over, and its field keeps its default.
MessageTable::Args argumentsOf(const Expectation &e, std::vector<std::wstring> &keep)
{
    MessageTable::Args args;
    keep.clear();
    // All values are stored before the first pointer is taken. Taking pointers while still adding
    // would leave them dangling as soon as the vector grew and moved its strings.
    for (const auto &[name, value] : e.arguments)
        keep.push_back(value);
    // Pairs each name with its copy in keep. This works because the second loop walks the
    // unchanged map in the same order as the first.
    size_t i = 0;
    for (const auto &[name, value] : e.arguments) {
        const wchar_t *text = keep[i++].c_str();
        if (name == "text1")
            args.text1 = text;
        else if (name == "text2")
            args.text2 = text;
        else if (name == "text3")
            args.text3 = text;
        else if (name == "element")
            args.element = text;
        else if (name == "attribute")
            args.attribute = text;
        else if (name == "value")
            args.value = text;
        else if (name == "int1")
            args.int1 = std::stoll(narrow(StrStore(text)));
    }
    return args;
}

// Writes a row's marks the way the expectation does: names joined by commas, in sorted order, or
// "-" when there are none. A row with markXhtml, markCss and infoFirst 5 gives "css,info=5,xhtml".
// A bit without an entry in names does not show in the result, so a new mark needs an entry here
// to be compared.
std::string marksOf(const MessageTable::Row &row)
{
    std::vector<std::string> marks;
    static const std::pair<uint32_t, const char *> names[] = {
        {MessageTable::markWcagNote, "wcag"},
        {MessageTable::markWcagWiden, "wcag-widen"},
        {MessageTable::markXhtml, "xhtml"},
        {MessageTable::markForced, "forced"},
        {MessageTable::markCss, "css"},
        {MessageTable::markRetired, "retired"},
        {MessageTable::markIdSwitch, "id-switch"},
    };
    for (const auto &[bit, name] : names)
        if (row.marks & bit)
            marks.push_back(name);
    // Zero stands for no value, so the info and flag parts appear only when the row sets them.
    if (row.infoFirst)
        marks.push_back("info=" + std::to_string(row.infoFirst));
    if (row.programFlag)
        marks.push_back("flag=" + std::to_string(row.programFlag));
    // The expected marks are sorted the same way, so neither the order in names nor the order
    // written in the file matters.
    std::sort(marks.begin(), marks.end());
    std::string out;
    for (const std::string &m : marks)
        out += (out.empty() ? "" : ",") + m;
    return out.empty() ? "-" : out;
}

// Two reserved values of the id stand for a rule instead of a fixed id. They are written as words
// in the expectation, and every other id as its plain number.
std::string idOf(int32_t id)
{
    if (id == MessageTable::idFromInt1)
        return "int1";
    if (id == MessageTable::idGiven)
        return "given";
    return std::to_string(id);
}

// A text of the layers below the engine by its key.
std::optional<TextRow> layerTextRow(const std::string &key)
{
    // The comparison is with a std::string, so it goes by characters and not by address. A key
    // that no row has gives an empty optional, which the test reports by name.
    for (uint16_t i = 0; i < textRowCount; i++)
        if (key == textRowKey(static_cast<TextRow>(i)))
            return static_cast<TextRow>(i);
    return std::nullopt;
}

// Indexed by the row's type number, so the order must follow the numeric values of the types.
// Index 0 is an empty name that no word of an expectation line can equal.
const char *const kTypeNames[] = {"", "error", "warning", "comment", "message"};

// Works in two directions. First every line of the file is checked against the tables, and its key
// is noted in seen. Then every entry of the tables must have its key there. The first pass finds
// wrong or vanished entries, the second finds entries that were added without a line.
TEST(MessageTable, EveryEntryMatchesItsExpectation)
{
    const std::vector<Expectation> all = readExpectations();
    // A file that is missing or cut short stops the test here, instead of producing one failure
    // for each table entry in the second pass.
    ASSERT_GT(all.size(), 300u);
    std::set<std::string> seen;
    // Declared outside the loop so that the strings outlive each compose call. argumentsOf clears
    // it before every use.
    std::vector<std::wstring> keep;
    for (const Expectation &e : all) {
        SCOPED_TRACE("message-tables.expect:" + std::to_string(e.line));
        const std::string &kind = e.words[0];
        if (kind == "row" || kind == "text" || kind == "id") {
            // Guards the reads of words[1] and words[2]. Each kind then asserts its exact number
            // of words before it reads further ones.
            ASSERT_GE(e.words.size(), 3u);
            const MessageTable::Row *row = rowOf(e.words[1], e.words[2]);
            ASSERT_NE(row, nullptr);
            if (kind == "row") {
                // The seven words are row, table, key, type, category, id and marks.
                ASSERT_EQ(e.words.size(), 7u);
                EXPECT_EQ(kTypeNames[row->type], e.words[3]);
                EXPECT_EQ(std::to_string(row->category), e.words[4]);
                EXPECT_EQ(idOf(row->msgId), e.words[5]);
                // The flag word is compared as a number; the other marks as written.
                std::vector<std::string> marks;
                // A line without a flags= word expects the row's flag word to be zero, so a flag
                // set by mistake still shows.
                int64_t flags = 0;
                std::istringstream list(e.words[6]);
                for (std::string mark; std::getline(list, mark, ',');) {
                    if (mark.rfind("flags=", 0) == 0)
                        flags = std::stoll(mark.substr(6), nullptr, 0);
                    else if (mark != "-")
                        marks.push_back(mark);
                }
                std::sort(marks.begin(), marks.end());
                std::string expected;
                for (const std::string &m : marks)
                    expected += (expected.empty() ? "" : ",") + m;
                EXPECT_EQ(marksOf(*row), expected.empty() ? "-" : expected);
                EXPECT_EQ(row->flagsWord, flags);
                // The keys put into seen must be spelled exactly as the second pass builds them:
                // "errors 312" for a row, with the text key after it for a text, or with " id "
                // and the id key after it for an id.
                seen.insert(e.words[1] + " " + e.words[2]);
            } else if (kind == "text") {
                // Four words, however many arguments the line gives, because ARG=VALUE words were
                // moved to the arguments map while reading.
                ASSERT_EQ(e.words.size(), 4u);
                const wchar_t *templateText = row->findText(wide(e.words[3]).c_str());
                ASSERT_NE(templateText, nullptr) << e.words[3];
                StrStore out;
                MessageTable::compose(out, templateText, argumentsOf(e, keep));
                // The expected text takes the same way through StrStore and narrow() as the
                // composed one, so a difference can only come from the text, and a failure prints
                // readable UTF-8.
                EXPECT_EQ(narrow(out), narrow(StrStore(e.text.c_str())));
                seen.insert(e.words[1] + " " + e.words[2] + " " + e.words[3]);
            } else {
                ASSERT_EQ(e.words.size(), 5u);
                // The second argument is what idFor answers when the row has no id for the key, so
                // a missing id shows as -1 against the expected number.
                EXPECT_EQ(row->idFor(wide(e.words[3]).c_str(), -1), std::stoi(e.words[4]));
                seen.insert(e.words[1] + " " + e.words[2] + " id " + e.words[3]);
            }
        } else if (kind == "sentence") {
            StrStore out;
            // No null check is needed, as sentence() throws for a name it does not know. The trace
            // still tells which line was being read.
            MessageTable::compose(out, MessageTable::sentence(wide(e.words[1]).c_str()), argumentsOf(e, keep));
            EXPECT_EQ(narrow(out), narrow(StrStore(e.text.c_str())));
            seen.insert("sentence " + e.words[1]);
        } else if (kind == "layer-text") {
            ASSERT_EQ(e.words.size(), 2u);
            const auto row = layerTextRow(e.words[1]);
            ASSERT_TRUE(row.has_value()) << e.words[1];
            EXPECT_EQ(narrow(StrStore(textRow(*row))), narrow(StrStore(e.text.c_str())));
            seen.insert("layer-text " + e.words[1]);
        } else if (kind == "category") {
            const MessageTable::Category *category = MessageTable::category(std::stoi(e.words[1]));
            ASSERT_NE(category, nullptr);
            // A category may have no word of its own, and the file writes "-" for that.
            EXPECT_EQ(category->word() ? narrow(StrStore(category->word())) : "-", e.words[2]);
            EXPECT_EQ(narrow(StrStore(category->text())), narrow(StrStore(e.text.c_str())));
            seen.insert("category " + e.words[1]);
        } else {
            // A non-fatal failure: a misspelt kind is reported with its line, and the remaining
            // lines are still checked.
            ADD_FAILURE() << "unknown line kind " << kind;
        }
    }

    // Nothing in the tables escapes the expectation.
    static const char *const tables[] = {"errors", "messages", "info", "notes", "checks"};
    // The loop casts its index to a Table, so this list must be in the order of the enum. The
    // assertion catches a table that is added without a name here, but not two names in the wrong
    // order.
    static_assert(std::size(tables) == MessageTable::tableCount);
    for (int t = 0; t < MessageTable::tableCount; t++) {
        size_t count = 0;
        const MessageTable::Row *rows = MessageTable::rows(static_cast<MessageTable::Table>(t), count);
        for (size_t i = 0; i < count; i++) {
            // Check rows are identified by name and the rest by number, just as rowOf reads them.
            const std::string key =
                std::string(tables[t]) + " " +
                (t == MessageTable::tableChecks ? narrow(StrStore(rows[i].name())) : std::to_string(rows[i].number));
            EXPECT_TRUE(seen.count(key)) << "no row line for " << key;
            for (uint32_t k = 0; k < rows[i].textCount; k++) {
                const std::string text = key + " " + narrow(StrStore(rows[i].textAt(k).key()));
                EXPECT_TRUE(seen.count(text)) << "no text line for " << text;
            }
            for (uint32_t k = 0; k < rows[i].idCount; k++) {
                const std::string id = key + " id " + narrow(StrStore(rows[i].idAt(k).key()));
                EXPECT_TRUE(seen.count(id)) << "no id line for " << id;
            }
        }
    }
    // Sentences, categories and layer texts stand outside the five tables, so each group gets its
    // own pass over the noted keys.
    for (size_t i = 0; i < MessageTable::sentenceCount; i++)
        EXPECT_TRUE(seen.count("sentence " + narrow(StrStore(MessageTable::sentences[i].name()))))
            << narrow(StrStore(MessageTable::sentences[i].name()));
    for (size_t i = 0; i < MessageTable::categoryCount; i++)
        EXPECT_TRUE(seen.count("category " + std::to_string(MessageTable::categories[i].number)));
    for (uint16_t i = 0; i < textRowCount; i++)
        EXPECT_TRUE(seen.count(std::string("layer-text ") + textRowKey(static_cast<TextRow>(i))))
            << textRowKey(static_cast<TextRow>(i));
}

// A sentence asked for through one buffer that holds each name in turn, twice over (the second
// time after every name was answered once), is the sentence named there at that moment.
TEST(MessageTable, ASentenceIsTheOneItsNameNamesAtEveryAddress)
{
    // One address holds every name in turn. A lookup that remembered its answer by the pointer
    // alone would return the sentence of the previous name here.
    wchar_t buffer[160];
    for (int round = 0; round < 2; round++) {
        for (size_t i = 0; i < MessageTable::sentenceCount; i++) {
            const wchar_t *name = MessageTable::sentences[i].name();
            // Strictly less, so that the terminator fits into the buffer as well.
            ASSERT_LT(std::wcslen(name), std::size(buffer));
            std::wcscpy(buffer, name);
            // Compares pointers, not characters: the lookup has to hand out the stored text
            // itself, whether the name comes from the buffer or from the table.
            EXPECT_EQ(MessageTable::sentence(buffer), MessageTable::sentences[i].text()) << narrow(StrStore(name));
            EXPECT_EQ(MessageTable::sentence(name), MessageTable::sentences[i].text()) << narrow(StrStore(name));
        }
    }
    // A name no sentence has, at an address that answered before.
    std::wcscpy(buffer, L"no-such-sentence");
    EXPECT_THROW(MessageTable::sentence(buffer), Exception);
}

TEST(MessageTable, LooksUpRowsTextsAndLists)
{
    // A number without a row gives null and does not throw, and the largest 32-bit number must do
    // so as well.
    EXPECT_EQ(MessageTable::find(MessageTable::tableErrors, 51), nullptr);
    EXPECT_EQ(MessageTable::find(MessageTable::tableErrors, 2147483647), nullptr);
    const MessageTable::Row *row = MessageTable::find(MessageTable::tableErrors, 312);
    ASSERT_NE(row, nullptr);
    // IMG has its own id in this row. div has none, so the fallback given as the second argument
    // comes back.
    EXPECT_EQ(row->idFor(L"IMG", -1), 2011041400);
    EXPECT_EQ(row->idFor(L"div", -1), -1);
    EXPECT_TRUE(row->listHas(L"endtag-names", L"DIV"));
    EXPECT_TRUE(row->listHas(L"endtag-names", L"time"));
    // "di" is only the beginning of a listed name, so a list must be matched by whole names. The
    // empty name is no member either.
    EXPECT_FALSE(row->listHas(L"endtag-names", L"di"));
    EXPECT_FALSE(row->listHas(L"endtag-names", L""));
    // text() throws for an unknown key, unlike findText(), which the first test expects to answer
    // null.
    EXPECT_THROW(row->text(L"no-such-text"), Exception);
    EXPECT_THROW(MessageTable::sentence(L"no-such-sentence"), Exception);
    EXPECT_EQ(MessageTable::categoryByWord(L"PARSINGCAT")->number, 59);
    EXPECT_EQ(MessageTable::categoryByWord(L"NOSUCHCAT"), nullptr);

    StrStore unknown;
    MessageTable::Args args;
    // A number that has no row still gets a message: the table's unknown text is a template, and
    // compose fills in args.number.
    args.number = 12345;
    MessageTable::compose(unknown, MessageTable::unknownText(MessageTable::tableErrors), args);
    EXPECT_STREQ(unknown.getString(), L"ValEngine::printError(): Internal error for error number 12345.");
}

TEST(MessageTable, TextsBeyondAsciiComeBackAsTheirWideCharacters)
{
    const wchar_t *quotes = MessageTable::check(CheckMessage::invalidQuotationCharacters).text(L"text");
    EXPECT_NE(std::wcsstr(quotes, L"U+2018 (\u2018), U+2019 (\u2019), U+201C (\u201C), or U+201D (\u201D)."), nullptr);
    const wchar_t *size = MessageTable::check(CheckMessage::cssBackgroundSizeAfterSlash).text(L"text");
    EXPECT_NE(std::wcsstr(size, L"<length-percentage [0,\u221E]>"), nullptr);
    // Asked again, the same widened text.
    EXPECT_EQ(MessageTable::check(CheckMessage::cssBackgroundSizeAfterSlash).text(L"text"), size);
}

TEST(MessageTable, ComposesArgumentsAndWords)
{
    const wchar_t mark = MessageTable::placeholderMark;
    // The template reads <1>i2 with a mark before 1, i and 2. Each mark and the character after it
    // are replaced together: 1 by text1, i by int1 and 2 by text2, which is left unset here.
    const std::wstring templateText = std::wstring(L"<") + mark + L"1>" + mark + L"i" + mark + L"2";
    MessageTable::Args args;
    args.text1 = L"p";
    args.int1 = -7;
    // Starts with a character of its own to show that compose appends to the store and does not
    // replace its content.
    StrStore out(L"x");
    MessageTable::compose(out, templateText.c_str(), args);
    EXPECT_STREQ(out.getString(), L"x<p>-7");  // a missing text reads as empty

    StrStore words(L"First.");
    // composeWord puts one space between what is there and the new word. It adds none for an empty
    // word, for a word that brings its own leading space, or into an empty store.
    MessageTable::composeWord(words, L"Second.", args);
    MessageTable::composeWord(words, L"", args);
    MessageTable::composeWord(words, L" Third.", args);
    EXPECT_STREQ(words.getString(), L"First. Second. Third.");
    StrStore empty;
    MessageTable::composeWord(empty, L"Only.", args);
    EXPECT_STREQ(empty.getString(), L"Only.");

    // A text given with its length keeps what follows a NUL in it, the NUL as U+FFFD.
    const wchar_t held[] = L"a\0b";
    args.text1 = held;
    // Counts a, the NUL and b, but not the terminator that the literal adds.
    args.text1Length = 3;
    StrStore counted;
    MessageTable::compose(counted, templateText.c_str(), args);
    EXPECT_STREQ(counted.getString(), L"<a\uFFFDb>-7");
}

// Where the marks stand in the template: at its ends, side by side, twice in a row, or last.
TEST(MessageTable, ComposesMarksWhereverTheyStand)
{
    const std::wstring m(1, MessageTable::placeholderMark);
    struct Case {
        std::wstring templateText;
        // Null marks the one long case, whose expected text is built in the loop.
        const wchar_t *expected;
    };
    // In the case of two marks before 1, the first mark takes the second as its selector. That
    // names no argument and yields nothing, so the 1 after it is plain text and the result is "1".
    const Case cases[] = {
        {L"", L""},
        {L"plain text", L"plain text"},
        {m + L"1", L"A"},
        {m + L"1" + m + L"2", L"AB"},
        {L"<" + m + L"1" + m + L"2>", L"<AB>"},
        {m + L"1 and " + m + L"2.", L"A and B."},
        // A mark that ends the text stays as it is.
        {L"end" + m, L"end\001"},
        {m, L"\001"},
        {m + L"1" + m, L"A\001"},
        // A mark takes the character after it, a second mark among them.
        {m + m + L"1", L"1"},
        {std::wstring(2000, L'x') + m + L"3" + std::wstring(2000, L'y'), nullptr},
    };
    MessageTable::Args args;
    args.text1 = L"A";
    args.text2 = L"B";
    args.text3 = L"C";
    for (const Case &c : cases) {
        StrStore out;
        MessageTable::compose(out, c.templateText.c_str(), args);
        // The long template has 4002 characters, of which the mark and its 3 give way to C, so
        // 4001 remain. Long plain runs must survive on both sides of a mark.
        const std::wstring expected = c.expected != nullptr
                                          ? std::wstring(c.expected)
                                          : std::wstring(2000, L'x') + L"C" + std::wstring(2000, L'y');
        // Built with length(), so that extra characters behind a NUL would make the comparison
        // fail as well.
        EXPECT_EQ(std::wstring(out.getString(), out.length()), expected) << c.templateText.size();
    }
}

// A check message is its row's texts in the row's order: the plain texts always, the named
// parts, "links" only with reference links, and "links-" parts only when named and on.
TEST(CheckMessages, ComposeTheirRowsTextsInTheRowsOrder)
{
    auto text = [](CheckMessage message, const CheckArgs &args, CheckParts parts, bool links) {
        return std::wstring(composeCheckMessage(message, args, parts, links).getString());
    };
    // The number does not choose the wording by itself. The caller names the part "one" or "many",
    // and int1 only fills in the digit.
    EXPECT_EQ(text(CheckMessage::altTooShort, {.text1 = L"ab", .int1 = 1}, {L"one"}, false),
              L"This alt text \"ab\" may be too short to be meaningful. This alt text is only 1 character long and "
              L"should probably be lengthened. This message is displayed up to 10 times.");
    EXPECT_EQ(text(CheckMessage::altTooShort, {.text1 = L"abc", .int1 = 3}, {L"many"}, true),
              L"This alt text \"abc\" may be too short to be meaningful. This alt text is only 3 characters long and "
              L"should probably be lengthened. Consider a longer and better description of the object. This message "
              L"is displayed up to 10 times.");
    // links-both is named while links are off, so its text is left out without an exception.
    EXPECT_EQ(text(CheckMessage::mediaOperatorMismatch, {}, {L"and", L"links-both"}, false),
              L"Expected \"or\" instead of \"and\" here.");
    EXPECT_EQ(text(CheckMessage::mediaOperatorMismatch, {}, {L"or", L"links-without-or"}, true),
              L"Expected \"and\" instead of \"or\" here. The \"or\" operator is not valid here (in "
              L"<media-condition-without-or>).");
    EXPECT_EQ(text(CheckMessage::mediaQueryListInvalid, {}, {}, true),
              L"Invalid <media-query-list>. Expected a valid comma-separated list of <media-query>'s.");
    EXPECT_THROW(composeCheckMessage(CheckMessage::altTooShort, {}, {L"no-such-part"}, false), Exception);
    // A missing part beside present ones still throws; a part named twice, or a link part while
    // links are off, is present all the same.
    EXPECT_THROW(composeCheckMessage(CheckMessage::altTooShort, {}, {L"one", L"no-such-part"}, false), Exception);
    // The unknown part is found whether it stands before or after a known one, so the check must
    // not stop at the first match.
    EXPECT_THROW(composeCheckMessage(CheckMessage::altTooShort, {}, {L"no-such-part", L"one"}, false), Exception);
    EXPECT_EQ(text(CheckMessage::mediaOperatorMismatch, {}, {L"and", L"and", L"links-both"}, false),
              L"Expected \"or\" instead of \"and\" here.");
}

// Ids with two meanings or two texts stay as they were: one id, its texts chosen by a part,
// and the rows that share texts under different ids.
TEST(CheckMessages, KeepTheIdsAndTextsTheyHadInCode)
{
    // Two checks report an invalid media feature value: the general one carries no id of its own,
    // the reduced-motion one a fixed id.
    EXPECT_EQ(MessageTable::check(CheckMessage::mediaFeatureInvalidValue).msgId, -1);
    EXPECT_EQ(MessageTable::check(CheckMessage::mediaReducedMotionInvalidValue).msgId, 2017021000);
    EXPECT_STREQ(composeCheckMessage(CheckMessage::mediaReducedMotionInvalidValue,
                                     {.text1 = L"prefers-reduced-motion", .text2 = L"yes", .text3 = L"media feature"},
                                     {L"prefers"}, false)
                     .getString(),
                 L"The \"prefers-reduced-motion\" media feature has an invalid value \"yes\". The expected value (when "
                 L"one is used) is \"no-preference\" or \"reduce\".");
    // The deprecated media type's display note follows after a space, as every other one does.
    EXPECT_STREQ(
        composeCheckMessage(CheckMessage::mediaTypeDeprecated, {.text1 = L"tv"}, {}, false).getString(),
        L"The \"tv\" media type has been deprecated in Media Queries 4 and should not be used. This message is "
        L"displayed up to 3 times.");
    // The row carries the id-switch mark, and its flag word must equal show and css combined, with
    // no other flag set.
    const MessageTable::Row &switched = MessageTable::check(CheckMessage::mediaExtraColon);
    EXPECT_TRUE(switched.has(MessageTable::markIdSwitch));
    EXPECT_EQ(switched.flagsWord, static_cast<int32_t>(flagWord(MessageFlag::show | MessageFlag::css)));
}

}  // namespace
