// The message-table generator refuses bad table sources, naming file and line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a new fixture object and with it an empty folder of its own. A test writes table
// sources there, runs the generator program as a separate process on the whole folder, and then
// looks at the exit status, the captured output and the generated files, which land in the same
// folder.
class MessageTableGenerator : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/qmmsggen-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    // Sources and generated files lie side by side in dir, so this one call clears both away.
    void TearDown() override { fs::remove_all(dir); }

    // The stream is a temporary that is closed at the end of the statement, so the text is on file
    // before a following run() reads it. Opening it again empties the file, which lets the loops
    // below reuse one name for every case.
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name) << text; }

    // Runs the generator on the folder; returns its exit status and leaves its output in said.
    int run()
    {
        // popen hands over only the standard output, so 2>&1 is needed to get the error lines into
        // said as well.
        const std::string command = std::string(QM_BINARY_DIR) + "/tools/msggen/qmmsggen --source " + dir.string() +
                                    " --output " + (dir / "out.cpp").string() + " --names " +
                                    (dir / "names.h").string() + " --check-names " + (dir / "checks.h").string() +
                                    " --text-names " + (dir / "texts.h").string() + " --text-data " +
                                    (dir / "texts.cpp").string() + " --id-names " + (dir / "ids.h").string() + " 2>&1";
        FILE *pipe = popen(command.c_str(), "r");
        if (pipe == nullptr)
            return -1;
        // Without this, a message from an earlier run could satisfy the search for the message of
        // the current case.
        said.clear();
        char buffer[4096];
        // The output is read to its end before pclose, so a generator that writes more than the
        // pipe can hold is not left blocked or cut off.
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            said.append(buffer, n);
        const int status = pclose(pipe);
        // pclose gives a wait status, not an exit code. The -1 for anything but a normal exit
        // cannot be taken for the 0 or 1 that the tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path dir;
    std::string said;
};

// Every test writes these categories to a.msgsrc, and the rows in b.msgsrc refer to them by name.
// PARSINGCAT shows up in the generated rows as 59, EITHERCAT as 29, and a category given as "-" as
// 0.
const char kCategories[] = "table categories\n0 - \"\"\n29 - name=EITHERCAT \"\"\n59 PARSINGCAT \"Parsing\"\n";

std::string contents(const fs::path &path)
{
    // A file that cannot be opened reads as an empty string. A search for expected text then fails
    // with a normal message instead of an exception.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// True when the generated source has a row line that starts with head, then the offset of its
// name, then the fields of rest, and ends with the name in a comment.
bool hasRow(const std::string &out, const std::string &head, const std::string &rest, const std::string &name)
{
    // The line break and four spaces tie the match to the start of a row. Head "7", rest "1, 59,
    // -1," and name "braceInTag" match a row such as {7, 120, 1, 59, -1, ...} whatever the offset
    // is. Head and rest go into the pattern as they are, so they must not hold characters with a
    // meaning in regular expressions.
    const std::regex line("\\n    \\{" + head + ", [0-9]+, " + rest + "[^\\n]*\\},  // " + name + "\\n");
    return std::regex_search(out, line);
}

TEST_F(MessageTableGenerator, WritesGoodTables)
{
    write("a.msgsrc", kCategories);
    // The second row holds letters of two, three and four UTF-8 bytes. U+00E9, for example, is C3
    // A9 in hexadecimal and so has to come out as \303\251.
    write("b.msgsrc", "table errors\nunknown \"Internal error for {number}.\"\n"
                      "7 error PARSINGCAT -1 name=braceInTag args=text1\n  text: \"Brace {{ and <{text1}>\"\n"
                      "8 error - -1 name=wideLetters\n  text: \"\u00e9 \u221e \U0001F600\"\n");
    ASSERT_EQ(run(), 0) << said;
    std::ifstream in(dir / "out.cpp");
    // The extra parentheses around the first iterator are needed: without them this line would
    // declare a function named out.
    const std::string out((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An octal escape takes at most three digits, so \0011 is the byte 1 followed by the character
    // 1; this pair stands where {text1} was. The doubled brace has become a single one.
    EXPECT_NE(out.find("\"Brace { and <\\0011>\\0\""), std::string::npos) << out;
    // Letters past ASCII as their UTF-8 bytes, in escapes that no digit after them can lengthen.
    EXPECT_NE(out.find("\"\\303\\251 \\342\\210\\236 \\360\\237\\230\\200\\0\""), std::string::npos) << out;
    // The type error is written as 1 and PARSINGCAT as 59; the -1 is carried over from the source
    // row.
    EXPECT_TRUE(hasRow(out, "7", "1, 59, -1,", "braceInTag")) << out;
    std::ifstream header(dir / "names.h");
    const std::string names((std::istreambuf_iterator<char>(header)), std::istreambuf_iterator<char>());
    EXPECT_NE(names.find("namespace EngineError {\nenum : int32_t {\n    braceInTag = 7,\n    wideLetters = 8,\n};"),
              std::string::npos)
        << names;
}

TEST_F(MessageTableGenerator, RefusesBadRowsWithFileAndLine)
{
    struct Case {
        const char *rows;
        const char *expected;
    };
    const Case cases[] = {
        {"7 error - -1 name=r7\n  text: \"a\"\n8 error - -1 name=r8\n  text: \"b\"\n7 warning - -1 name=r7\n  text: "
         "\"c\"\n",
         "b.msgsrc:7: duplicate number 7 in table errors"},
        {"7 error - -1\n  text: \"a\"\n", "b.msgsrc:3: row 7 has no name="},
        {"7 error - -1 name=Loud\n  text: \"a\"\n",
         "b.msgsrc:3: bad name \"Loud\" (lower camel case letters and digits)"},
        {"7 error - -1 name=same\n  text: \"a\"\n8 error - -1 name=same\n  text: \"b\"\n",
         "b.msgsrc:5: name same is already row 7"},
        {"7 error NOSUCHCAT -1 name=r7\n  text: \"a\"\n", "b.msgsrc:3: unknown category \"NOSUCHCAT\""},
        {"7 error - -1 name=r7 args=text1,text2\n  text: \"<{text1}>\"\n",
         "b.msgsrc:3: placeholders do not match args=: the texts quote text1, args= declares text1,text2"},
        {"7 error - -1 name=r7\n  text: \"<{text1}>\"\n",
         "b.msgsrc:3: placeholders do not match args=: the texts quote text1, args= declares (none)"},
        {"7 error - -1 name=r7 args=text1\n  text: \"<{txet1}>\"\n", "b.msgsrc:4: unknown placeholder {txet1}"},
        {"7 error - -1 name=r7\n  text: \"a { b\"\n", "b.msgsrc:4: unclosed placeholder"},
        {"7 fault - -1 name=r7\n  text: \"a\"\n", "b.msgsrc:3: unknown type \"fault\""},
        {"7 error - -1 name=r7 loud\n  text: \"a\"\n", "b.msgsrc:3: unknown mark \"loud\""},
        {"7 error - -1 name=r7 info=201\n  text: \"a\"\n", "b.msgsrc:3: info=201 names no informational message"},
        {"7 error - -1 name=r7\n", "b.msgsrc:3: row 7 has no text"},
        {"7 error - -1 name=r7\n  text: \"a\n", "b.msgsrc:4: missing closing quotation mark"},
    };
    write("a.msgsrc", kCategories);
    for (const Case &c : cases) {
        // The number in braces in the "unknown" text is well formed, so each refusal comes from
        // the rows of the case.
        write("b.msgsrc", std::string("table errors\nunknown \"x {number}\"\n") + c.rows);
        EXPECT_EQ(run(), 1) << c.expected;
        // Joining dir and the expected text gives the full path of the source followed by line and
        // message, which is exactly how the generator has to print it.
        EXPECT_NE(said.find(fs::path(dir / c.expected).string()), std::string::npos)
            << "expected " << c.expected << "\ngot " << said;
        // A refused source must leave no output behind. The check works for every case because no
        // run in this folder succeeds.
        EXPECT_FALSE(fs::exists(dir / "out.cpp"));
    }
}

TEST_F(MessageTableGenerator, WritesTheTextsOfTheLowerLayersInTheOrderOfTheirRows)
{
    write("a.msgsrc", kCategories);
    // The names are not in alphabetical order, so the test can tell source order from sorted
    // order. The backslashes are doubled for C++: the source file itself holds \" and \n as two
    // characters each.
    write("b.msgsrc", "table texts\nurl-tab-in-path \"invalid TAB in path\"\n"
                      "email-starts-with-at \" starts with \\\"@\\\" {{x} \u00e9\\\\ \"\n"
                      "summary-two-lines \"one\\ntwo\\n\"\n");
    ASSERT_EQ(run(), 0) << said;
    // The position in the enum is the position of the text in the data file, so both have to
    // follow the source rows. Each hyphen is dropped and the letter after it becomes a capital.
    EXPECT_NE(
        contents(dir / "texts.h")
            .find(
                "enum class TextRow : uint16_t {\n    urlTabInPath,\n    emailStartsWithAt,\n    summaryTwoLines,\n};"),
        std::string::npos)
        << contents(dir / "texts.h");
    // Spaces kept, a doubled brace one, letters past ASCII as universal names, quotes escaped.
    const std::string data = contents(dir / "texts.cpp");
    // \U takes exactly eight hexadecimal digits, so the characters after the letter cannot become
    // part of its code. The spaces at both ends of the text belong to it and must survive.
    EXPECT_NE(data.find("    L\"invalid TAB in path\",\n    L\" starts with \\\"@\\\" {x} \\U000000E9\\\\ \",\n"),
              std::string::npos)
        << data;
    // A line break as an octal escape.
    EXPECT_NE(data.find("    L\"one\\012two\\012\",\n"), std::string::npos) << data;
    // The names with their hyphens are written out too, in the same order as the texts.
    EXPECT_NE(data.find("    \"url-tab-in-path\",\n    \"email-starts-with-at\",\n"), std::string::npos) << data;
}

TEST_F(MessageTableGenerator, RefusesBadTextsWithFileAndLine)
{
    struct Case {
        const char *rows;
        const char *expected;
    };
    const Case cases[] = {
        {"a-b \"x\"\nc \"y\"\na-b \"z\"\n", "b.msgsrc:4: duplicate text a-b"},
        {"a-b \"<{text1}>\"\n", "b.msgsrc:2: placeholder {text1} is not allowed here"},
        {"aB \"x\"\n", "b.msgsrc:2: a text needs NAME \"text\""},
        {"a--b \"x\"\n", "b.msgsrc:2: a text needs NAME \"text\""},
        {"a-b \"x\n", "b.msgsrc:2: missing closing quotation mark"},
        {"a-b \"x\\ty\"\n", "b.msgsrc:2: unknown escape"},
    };
    write("a.msgsrc", kCategories);
    for (const Case &c : cases) {
        write("b.msgsrc", std::string("table texts\n") + c.rows);
        EXPECT_EQ(run(), 1) << c.expected;
        EXPECT_NE(said.find(fs::path(dir / c.expected).string()), std::string::npos)
            << "expected " << c.expected << "\ngot " << said;
        // texts.cpp is looked for here because it is the file these rows would have filled.
        EXPECT_FALSE(fs::exists(dir / "texts.cpp"));
    }
}

// Code names a message id by MessageId: a check row's id by the row's name, any other by its row
// of the ids table.
TEST_F(MessageTableGenerator, NamesMessageIdsByTheirCheckRowOrTheIdsTable)
{
    write("a.msgsrc", kCategories);
    // The second check row has "-" in place of an id. It is a valid row but has no number that a
    // constant could hold.
    write("b.msgsrc", "table checks\n2019000001 error - name=checked flags=show\n  text: \"One.\"\n"
                      "- warning - name=idless flags=show\n  text: \"Two.\"\n"
                      "table ids\n2011041119 name=writeStatisticsFault\n");
    ASSERT_EQ(run(), 0) << said;
    const std::string ids = contents(dir / "ids.h");
    // The constant of the check row comes first although its number is the larger one, so the list
    // is not sorted by id.
    EXPECT_NE(ids.find("namespace MessageId {\ninline constexpr int32_t checked = 2019000001;\n"
                       "inline constexpr int32_t writeStatisticsFault = 2011041119;\n}"),
              std::string::npos)
        << ids;
    // The row without an id must not appear at all, not even as a constant of -1.
    EXPECT_EQ(ids.find("idless"), std::string::npos) << ids;
}

TEST_F(MessageTableGenerator, RefusesBadIdNamesWithFileAndLine)
{
    struct Case {
        const char *rows;
        const char *expected;
    };
    const Case cases[] = {
        {"2011041119 name=first\n2011041119 name=second\n", "b.msgsrc:6: id 2011041119 is already named at"},
        {"2019000001 name=again\n", "b.msgsrc:5: id 2019000001 is the check row checked's"},
        {"2011041119 name=checked\n", "b.msgsrc:5: name checked is already the name of an id"},
        {"2011041119 name=Loud\n", "b.msgsrc:5: bad name \"Loud\""},
        {"2011041119\n", "b.msgsrc:5: an id needs NUMBER name=NAME"},
        {"2011041119 name=alone same-id\n", "b.msgsrc:5: same-id: no other row has the id 2011041119"},
        {"2011041119 name=first\n2011041119 name=checked same-id\n",
         "b.msgsrc:6: name checked is already the name of an id"},
        {"2011041119 name=first other\n", "b.msgsrc:5: an id needs NUMBER name=NAME"},
        {"x name=some\n", "b.msgsrc:5: an id needs NUMBER name=NAME"},
    };
    write("a.msgsrc", kCategories);
    for (const Case &c : cases) {
        // The check row is the same for every case and takes both the id 2019000001 and the name
        // "checked", so the cases can collide with either.
        write("b.msgsrc", std::string("table checks\n2019000001 error - name=checked flags=show\n  text: \"One.\"\n"
                                      "table ids\n") +
                              c.rows);
        EXPECT_EQ(run(), 1) << c.expected;
        EXPECT_NE(said.find(fs::path(dir / c.expected).string()), std::string::npos)
            << "expected " << c.expected << "\ngot " << said;
        EXPECT_FALSE(fs::exists(dir / "ids.h"));
    }
}

// An id with a second meaning keeps a name for each when the second row says so, beside a check
// row's name or another row of the ids table, in either order of the files.
TEST_F(MessageTableGenerator, IdRowsShareAnIdOnlyWhenTheySaySo)
{
    write("a.msgsrc", kCategories);
    // The marked row "later" is read before the unmarked row "first" in c.msgsrc. Whether its id
    // is shared can therefore be decided only after all sources are read.
    write("b.msgsrc", "table checks\n2019000001 error - name=checked flags=show\n  text: \"One.\"\n"
                      "table ids\n2011041120 name=later same-id\n2019000001 name=alsoChecked same-id\n");
    write("c.msgsrc", "table ids\n2011041120 name=first\n");
    ASSERT_EQ(run(), 0) << said;
    const std::string ids = contents(dir / "ids.h");
    // Each constant is searched for separately, so this test does not depend on their order.
    for (const char *line :
         {"inline constexpr int32_t checked = 2019000001;\n", "inline constexpr int32_t alsoChecked = 2019000001;\n",
          "inline constexpr int32_t later = 2011041120;\n", "inline constexpr int32_t first = 2011041120;\n"})
        EXPECT_NE(ids.find(line), std::string::npos) << line << ids;
}

// An id that two rows raise, each with its own text, stays the id of both when the second row
// says so.
TEST_F(MessageTableGenerator, CheckRowsShareAnIdOnlyWhenTheySaySo)
{
    write("a.msgsrc", kCategories);
    write("b.msgsrc", "table checks\n"
                      "2019000000 error - name=first flags=show\n  text: \"One.\"\n"
                      "2019000000 warning - name=again flags=show same-id\n  text: \"Two.\"\n");
    ASSERT_EQ(run(), 0) << said;
    const std::string out = contents(dir / "out.cpp");
    // The row without the mark keeps the id in both places: as its leading number and in the field
    // after the category.
    EXPECT_TRUE(hasRow(out, "2019000000", "1, 0, 2019000000,", "first")) << out;
    // The row that shares the id has -1 as its leading number, like a row without any id, so
    // 2019000000 leads one row only. The id itself is still kept in the later field.
    EXPECT_TRUE(hasRow(out, "-1", "2, 0, 2019000000,", "again")) << out;
    const std::string names = contents(dir / "checks.h");
    // "again" is listed before "first" although it was written after it, in keeping with its
    // leading -1 being lower than 2019000000. Both still show the shared id in their comment.
    EXPECT_NE(names.find("    again,  // 2019000000\n    first,  // 2019000000\n"), std::string::npos) << names;
}

// Check messages are keyed by id (or "-" for none), take their flag word by bit names and may
// borrow another row's texts by name; the names header lists them in table order.
TEST_F(MessageTableGenerator, WritesCheckMessagesByIdWithNamedFlags)
{
    write("a.msgsrc", kCategories);
    // The rows are given out of id order, and the last one has no text of its own: like=plain
    // lends it that of the row before.
    write("b.msgsrc", "table checks\n"
                      "2019000001 error PARSINGCAT name=second flags=show,css,wcag2LevelA id-switch args=text1\n"
                      "  text: \"<{text1}>\"\n  links-more: \" More.\"\n"
                      "- warning EITHERCAT name=plain flags=show\n  text: \"Plain.\"\n"
                      "2019000000 error - name=first flags=show like=plain\n");
    ASSERT_EQ(run(), 0) << said;
    const std::string out = contents(dir / "out.cpp");
    // The flag word is the sum of the named bits: show is 1, css is 2 and wcag2LevelA is 0x8000,
    // or 32768, which together make 32771.
    EXPECT_TRUE(hasRow(out, "2019000001", "1, 59, 2019000001, 0, 0, 32771, 0x40u, 0x1u,", "second")) << out;
    // A warning is written as 2. Without an id both the leading number and the id field are -1,
    // and the flag word 1 is show alone.
    EXPECT_TRUE(hasRow(out, "-1", "2, 29, -1, 0, 0, 1, 0x0u, 0x0u,", "plain")) << out;
    // The generator writes its own idea of the flag's value into the output as a compile-time
    // check. If MessageFlag is changed on one side only, the generated file no longer compiles.
    EXPECT_NE(out.find("static_assert(static_cast<uint32_t>(MessageFlag::wcag2LevelA) == 0x8000u);"),
              std::string::npos);
    const std::string names = contents(dir / "checks.h");
    // The order is that of the leading numbers: plain with -1, then the ids in rising order, and
    // not the order of the source.
    EXPECT_NE(names.find("enum class CheckMessage : int32_t {\n    plain,\n    first,  // 2019000000\n    second,  // "
                         "2019000001\n};"),
              std::string::npos)
        << names;
    // Only categories with a name can become constants, so number 0 is absent from the expected
    // text.
    EXPECT_NE(names.find("    EITHERCAT = 29,\n    PARSINGCAT = 59,\n"), std::string::npos) << names;
}

TEST_F(MessageTableGenerator, RefusesBadCheckMessagesWithFileAndLine)
{
    struct Case {
        const char *rows;
        const char *expected;
    };
    const Case cases[] = {
        {"7 error - name=r7 flags=show,loud\n  text: \"a\"\n", "b.msgsrc:2: unknown message flag \"loud\" in flags="},
        {"7 error - name=r7 like=nosuch\n", "b.msgsrc:2: like=nosuch names no row"},
        {"7 error -\n  text: \"a\"\n", "b.msgsrc:2: row 7 has no name="},
        {"7 error\n", "b.msgsrc:2: a row needs ID TYPE CATEGORY"},
        {"7 error - name=r7\n  text: \"a\"\n7 error - name=r8\n  text: \"b\"\n", "b.msgsrc:4: duplicate number 7"},
        {"7 error - name=r7 same-id\n  text: \"a\"\n", "b.msgsrc:2: same-id: no other row has the id 7"},
        {"- error - name=r7 same-id\n  text: \"a\"\n", "b.msgsrc:2: same-id: no other row has the id -1"},
    };
    write("a.msgsrc", kCategories);
    for (const Case &c : cases) {
        write("b.msgsrc", std::string("table checks\n") + c.rows);
        EXPECT_EQ(run(), 1) << c.expected;
        // The path is part of the search, so a message that names another file or line does not
        // pass.
        EXPECT_NE(said.find(fs::path(dir / c.expected).string()), std::string::npos)
            << "expected " << c.expected << "\ngot " << said;
    }
}

}  // namespace
