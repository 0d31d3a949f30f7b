// What a run reads and reports where limits and declarations decide it, as a process: a page
// read in the encoding it declares, a style sheet's figures of lines checked, and sheets whose
// messages run past the limits or whose blocks nest past them.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "tests/cli/QmcheckRun.h"

namespace {

const std::string kFormat = "%linenum%:%colnum% %type% %msgtext%";

std::vector<std::string> listing(const FileList &files, const std::vector<std::string> &args)
{
    std::vector<std::string> all = {"-l", "-h", "-f", "--format", kFormat};
    all.insert(all.end(), args.begin(), args.end());
    const ProcessResult result = qmcheckOnFiles("qm_reading", files, all);
    EXPECT_EQ(result.exitCode, 0) << result.err << result.out.substr(0, 2000);
    std::vector<std::string> lines;
    size_t begin = 0;
    for (size_t end; (end = result.out.find('\n', begin)) != std::string::npos; begin = end + 1)
        if (end > begin)
            lines.push_back(result.out.substr(begin, end - begin));
    return lines;
}

TEST(ReadingAndLimits, APageIsReadInTheEncodingItDeclaresWhateverStandsFirst)
{
    // The bytes of the page's own encoding may follow the declaration closely: é is 0xE9.
    const std::vector<std::pair<const char *, std::string>> pages = {
        {"a meta element first", "<meta charset=\"iso-8859-1\">\n<title>caf\xE9</title>\n"},
        {"a title first", "<title>t</title><meta charset=\"iso-8859-1\"><p>caf\xE9</p>\n"},
    };
    for (const auto &[label, page] : pages) {
        SCOPED_TRACE(label);
        const ProcessResult result = qmcheckOnFiles("qm_encoding", {{"page.html", page}}, {"page.html"});
        EXPECT_EQ(result.exitCode, 0) << result.out.substr(0, 2000);
        EXPECT_EQ(result.out.find("UTF-8 encoding problem"), std::string::npos) << result.out.substr(0, 2000);
    }
}

TEST(ReadingAndLimits, AStyleSheetCheckedWholeCountsEveryLineChecked)
{
    const ProcessResult result = qmcheckOnFiles(
        "qm_sheet_lines", {{"a.css", "a { color: red; }\nb { color: blue; }\n\n"}}, {"-j", "--css", "a.css"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.out.find("\"lineschecked\":3,\n\"percentlineschecked\":100.0,\n\"linesinfile\":3,"),
              std::string::npos)
        << result.out;
}

TEST(ReadingAndLimits, MessagesPastTheLimitsAndBlocksPastTheNestingLimitLeaveTheReportAsItWas)
{
    const std::string nested = [] {
        std::string text;
        for (int i = 0; i < 300; i++)
            text += "a{";
        // Deep inside: a string that never ends and a rule without its '{', which every
        // enclosing block's scan steps over.
        text += "b{content:'x\n}c color:red}";
        for (int i = 0; i < 300; i++)
            text += "}";
        return text;
    }() + "\nc{colr:red}\n";
    const std::string unknown = "d{" + std::string(5000, 'q') + ":1}\ne{colr:red}\n";
    const std::string semicolons = std::string(3000, ';') + "\nf{colr:red}\n";

    // Reported once each, where they stand, and the rule after the nesting is checked.
    const std::vector<std::string> deep = listing({{"a.css", nested}}, {"--css", "a.css"});
    ASSERT_EQ(deep.size(), 6u);
    EXPECT_EQ(deep[0],
              "1:514 error Blocks are nested more than 256 levels deep here; the rest of this block is not checked.");
    EXPECT_EQ(deep[1],
              "1:612 error Found a quoted string with a start quotation mark (') but the matching end quotation "
              "mark was not found. Is it missing or misplaced?");
    EXPECT_EQ(deep[2],
              "2:313 error Found an extra or misplaced right curly brace. A missing left curly brace could also "
              "cause this error (check previous error messages).");
    EXPECT_EQ(deep[4],
              "3:3 error The \"colr\" property is not a recognized property. Should this property be \"color\"?");

    // A name far longer than any property's has no suggestion; a short one still has.
    const std::vector<std::string> longName = listing({{"a.css", unknown}}, {"--css", "a.css"});
    ASSERT_EQ(longName.size(), 5u);
    EXPECT_EQ(longName[1], "1:3 error The \"" + std::string(5000, 'q') +
                               "\" property is not a recognized property. Is it misspelled?");
    EXPECT_EQ(longName[3],
              "2:3 error The \"colr\" property is not a recognized property. Should this property be \"color\"?");

    // The first ten errors, then the notice; the thousands after are counted, and the rule after
    // them is never reached.
    const std::vector<std::string> stray = listing({{"a.css", semicolons}}, {"--css", "a.css"});
    ASSERT_EQ(stray.size(), 12u);
    EXPECT_EQ(stray[0], "-1:-1 error Terminating validation due to too many errors.");
    for (int i = 1; i <= 10; i++)
        EXPECT_EQ(stray[i], "1:" + std::to_string(i) +
                                " error Found an extra or misplaced semicolon. Semicolons should only be used to "
                                "terminate a declaration like in \"color: red;\".");
    EXPECT_EQ(stray[11], "-1:-1 comment [Info] CSS document detected.");
}

// A message's place reads back whole in the report however long the text it covers: values of
// the most characters a record holds in its own bits, one more, and far more.
TEST(ReadingAndLimits, AMessageOverALongValueReportsItsWholeLength)
{
    const size_t lengths[] = {16381, 16382, 40000};
    std::string page = "<!DOCTYPE html><html lang=\"en\"><head><title>t</title></head><body><p>\n";
    for (size_t length : lengths)
        page += "<img src=\"a.png\" width=\"" + std::string(length, 'x') + "\" alt=\"a picture\">\n";
    page += "</p></body></html>\n";
    const ProcessResult result =
        qmcheckOnFiles("qm_long_places", {{"page.html", page}},
                       {"-l", "-h", "-e", "--format", "%linenum%:%colnum%:%charlength%|%type%", "page.html"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    for (size_t k = 0; k < std::size(lengths); k++)
        EXPECT_NE(result.out.find(std::to_string(k + 2) + ":25:" + std::to_string(lengths[k]) + "|error\n"),
                  std::string::npos)
            << lengths[k] << "\n"
            << result.out.substr(0, 2000);
}

}  // namespace
