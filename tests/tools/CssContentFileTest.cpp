// The reader of the CSS database content file and the wide literals the database generator
// writes from it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/csscontent/CssContentFile.h"

namespace {

namespace fs = std::filesystem;

// Checks the reader of a tab-separated content file and the conversion of UTF-8 text to wide C++
// literals. The fixture gives each reader test one temporary path: a test writes text there,
// passes the path to the reader, and inspects the records and errors that come back. The literal
// tests need no file, and the last test reads the real content file from the source tree.
class CssContentFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time from
        // overwriting each other's file.
        path = (fs::temp_directory_path() / ("csscontent-" + std::to_string(::getpid()) + ".tsv")).string();
    }
    void TearDown() override { std::remove(path.c_str()); }

    void write(const std::string &text)
    {
        // Binary mode keeps the "\r\n" of a test line as written. Opening truncates the file, and
        // the stream closes on return, so the reader sees the whole new text and nothing older.
        std::ofstream out(path, std::ios::binary);
        out << text;
    }

    std::string path;
};

TEST_F(CssContentFileTest, RecordsAreReadWithTheirGrammarsTextsAndEscapes)
{
    // Fields in order: kind, name, at-rule, marks, first specification and grammar, second
    // specification and grammar, description, note. A "-" reads as empty text in the later fields,
    // but the at-rule keeps it.
    write("# generated\n"
          "property\tgap\t-\tS\tCSS Gaps\t\"<len>{1,2}\", where <len> = \"a | b\"\t-\t-\tThis shorthand property sets "
          "gaps.\\tSecond.\tA note with a \\\\ backslash.\n"
          "descriptor\tsrc\t@font-face\t-\t-\t<url>\tOld\t<uri>\tThis @font-face descriptor names a file.\t-\n"
          "function\tcalc\t-\t-\t-\tcalc( <calc-sum> )\t-\t-\t-\t-\r\n");
    std::vector<CssContentRecord> records;
    std::vector<std::string> errors;
    ASSERT_TRUE(readCssContent(path, records, errors));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(records.size(), 3u);

    const CssContentRecord &gap = records[0];
    EXPECT_EQ(gap.kind, "property");
    EXPECT_EQ(gap.atRule, "-");
    EXPECT_EQ(gap.marks, "S");
    EXPECT_EQ(gap.grammars[0].text, "\"<len>{1,2}\", where <len> = \"a | b\"");
    EXPECT_EQ(gap.grammars[0].specification, "CSS Gaps");
    EXPECT_TRUE(gap.grammars[1].text.empty());
    EXPECT_EQ(gap.description, "This shorthand property sets gaps.\tSecond.");
    EXPECT_EQ(gap.note, "A note with a \\ backslash.");

    const CssContentRecord &src = records[1];
    EXPECT_EQ(src.atRule, "@font-face");
    EXPECT_TRUE(src.grammars[0].specification.empty());
    EXPECT_EQ(src.grammars[1].text, "<uri>");
    EXPECT_EQ(src.grammars[1].specification, "Old");

    const CssContentRecord &calc = records[2];
    EXPECT_EQ(calc.grammars[0].text, "calc( <calc-sum> )");
    EXPECT_TRUE(calc.description.empty());
    EXPECT_TRUE(calc.note.empty());

    const auto index = indexCssContent(records);
    ASSERT_EQ(index.count({"descriptor", "src", "@font-face"}), 1u);
    // The index points into the vector, so the records must outlive it and must not be moved.
    EXPECT_EQ(index.at({"descriptor", "src", "@font-face"}), &records[1]);
    EXPECT_EQ(index.count({"property", "src", "-"}), 0u);
}

TEST_F(CssContentFileTest, MalformedLinesAreNamedAndSkipped)
{
    // The first case has nine fields, one too few. In the last, field 6 is "-" while field 8 holds
    // a grammar.
    const std::pair<std::string, std::string> cases[] = {
        {"property\tgap\t-\tS\t-\t\"x\"\t-\t-\t-\n", ":1: ten tab-separated fields expected"},
        {"property\tgap\t-\tS\t-\t\"x\\q\"\t-\t-\t-\t-\n", ":1: unknown escape"},
        {"property\tgap\t-\tS\t-\t\"x\"\t-\t-\t-\tends in \\\n", ":1: unknown escape"},
        {"selector\tgap\t-\tS\t-\t\"x\"\t-\t-\t-\t-\n", ":1: unknown kind \"selector\""},
        {"property\t-\t-\t-\t-\t\"x\"\t-\t-\t-\t-\n", ":1: a record without a name"},
        {"property\tgap\t-\t-\t-\t-\t-\t\"x\"\t-\t-\n", ":1: a second grammar without a first"},
    };
    for (const auto &[text, message] : cases) {
        write(text);
        std::vector<CssContentRecord> records;
        std::vector<std::string> errors;
        // A malformed line still gives true; only a file that can't be opened gives false, as the
        // end of this test shows.
        ASSERT_TRUE(readCssContent(path, records, errors));
        EXPECT_TRUE(records.empty()) << text;
        ASSERT_EQ(errors.size(), 1u) << text;
        EXPECT_EQ(errors[0], path + message);
    }
    std::vector<CssContentRecord> records;
    std::vector<std::string> errors;
    EXPECT_FALSE(readCssContent(path + ".missing", records, errors));
}

TEST(CssContentLiteral, TextsBecomeWideLiteralsIndependentOfTheSourceCharacterSet)
{
    // The bytes E2 88 9E decode to 0x2000 + 0x200 + 0x1E = 0x221E. Each byte of a cut-off or
    // overlong sequence becomes its own U+FFFD.
    const std::pair<std::string, std::string> cases[] = {
        {"", "L\"\""},
        {"auto | <length>", "L\"auto | <length>\""},
        {"\"a\" \\ b", "L\"\\\"a\\\" \\\\ b\""},
        {"one\ttwo\nthree", "L\"one\\ttwo\\nthree\""},
        {std::string("\x01") + "7", "L\"\\0017\""},
        {"<percentage [0,\xE2\x88\x9E]>", "L\"<percentage [0,\\u221E]>\""},
        {"B\xC3\xA9zier", "L\"B\\u00E9zier\""},
        {"\xF0\x9F\x98\x80", "L\"\\U0001F600\""},
        {"a\xFF" "b", "L\"a\\uFFFDb\""},
        {"\xE2\x88", "L\"\\uFFFD\\uFFFD\""},
        {"\xC0\xAF", "L\"\\uFFFD\\uFFFD\""},
    };
    for (const auto &[utf8, literal] : cases)
        EXPECT_EQ(cppWideLiteral(utf8), literal) << utf8;
    // What the compiler makes of such literals.
    EXPECT_STREQ(L"<percentage [0,\u221E]>", L"<percentage [0,∞]>");
    // An octal escape ends after three digits, so the 7 stays a separate character; "\x017" would
    // be read as the single character 0x17.
    EXPECT_STREQ(L"\0017", L"\x01" L"7");
}

TEST(CssContentCommitted, TheCommittedContentReadsWholeInTableOrder)
{
    std::vector<CssContentRecord> records;
    std::vector<std::string> errors;
    ASSERT_TRUE(readCssContent(QM_SOURCE_DIR "/data/css/content/css-content.tsv", records, errors));
    // The message is evaluated only on failure, so front() is never called on an empty vector.
    EXPECT_TRUE(errors.empty()) << errors.front();
    // Must stop the test on a mismatch, since the fixed indexes below rely on this size.
    ASSERT_EQ(records.size(), 861u);
    EXPECT_EQ(records.front().name, "accelerator");
    EXPECT_EQ(records[695].name, "zoom");
    EXPECT_EQ(records[695].atRule, "@viewport");
    EXPECT_EQ(records[696].name, "abs");
    EXPECT_EQ(records.back().name, "xywh");
    // Equal sizes mean that no two records share kind, name and at-rule.
    EXPECT_EQ(indexCssContent(records).size(), records.size());
}

}  // namespace
