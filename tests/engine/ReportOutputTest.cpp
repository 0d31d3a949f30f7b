/*
 * Runs small documents through the engine and compares the report left in the result's outputText,
 * in its normal, key-value, JSON and list forms. Plain cases use runDocument; cases that change a
 * job's settings go through newJob, then the change, then run, and look at resultOf only once the
 * handle is known not to be negative. JSON reports are turned into UTF-8 and handed to the
 * external jq program, so those tests need jq on the PATH. The last tests call writeReport
 * themselves to check when the report is written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cwctype>
#include <string>

#include "api/FlagValues.h"
#include "rules/lang/SymbolValueStore.h"
#include "tests/engine/RunFixture.h"

namespace {

class ReportOutputTest : public RunFixture {
protected:
    // Runs jq over the text; its output, or "(jq failed)".
    std::string jq(const std::string &json, const std::string &filter)
    {
        std::string input = writeFile("report.json", json);
        // The shell sees filter and path in single quotes, so backslashes and double quotes reach
        // jq unchanged, but neither may contain a single quote. With -c each result is one line,
        // which is why expected values end in a newline; strings keep their JSON quotes. Error
        // text joins the output through 2>&1 and so shows up in a failed comparison.
        std::string command = "jq -c '" + filter + "' '" + input + "' 2>&1";
        std::string out;
        if (FILE *pipe = popen(command.c_str(), "r")) {
            char buffer[4096];
            while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
                out.append(buffer, n);
            // The exit status is known only after the pipe is read to its end and closed. jq exits
            // with an error on text it cannot parse, so each successful query also shows that the
            // JSON is well formed.
            if (pclose(pipe) != 0)
                return "(jq failed) " + out;
        }
        return out;
    }
};

// Compared as a whole line, so a rule of 49 or 51 dashes fails too.
const std::wstring kDivider(50, L'-');

TEST_F(ReportOutputTest, NormalReportOfAnEmptyDocument)
{
    std::string path = writeFile("empty.html", "");
    ZEQSetFlag(configHandle, kFlagOutput, 0x40, 0);  // no structure tree, as without --tree
    ResultClass *result = runDocument("empty.html", "");
    auto report = lines(result->outputText);
    // Widens byte by byte, which gives the right name only while the path is plain ASCII.
    std::wstring name(path.begin(), path.end());
    ASSERT_EQ(report.size(), 24u);
    // "Checked on yyyy-MM-dd at HH:mm:ss."
    const std::wstring shape = L"Checked on 0000-00-00 at 00:00:00.";
    ASSERT_EQ(report[2].size(), shape.size());
    // A 0 in the shape stands for any digit; every other character must match exactly. The equal
    // sizes asserted before keep the index within both strings.
    for (size_t i = 0; i < shape.size(); i++)
        EXPECT_TRUE(shape[i] == L'0' ? iswdigit(report[2][i]) != 0 : report[2][i] == shape[i]) << i;
    // A fixed text takes the place of the date, so that the whole report can be compared in one go
    // at the end.
    report[2] = L"(date)";
    // The run time depends on the machine: its shape only.
    const std::wstring timed = L"     Number of lines checked: 0 in ";
    ASSERT_EQ(report[4].compare(0, timed.size(), timed), 0);
    // The prefix was asserted first because substr throws when the line is shorter than the
    // starting position.
    const std::wstring seconds = report[4].substr(timed.size());
    // Twelve characters are one digit, the point, two decimals and the eight of " seconds", as in
    // "0.00 seconds"; a run of ten seconds or more would fail. The size is tested first, so the
    // indexing stays in range.
    EXPECT_TRUE(seconds.size() == 12 && iswdigit(seconds[0]) && seconds[1] == L'.' && iswdigit(seconds[2]) &&
                iswdigit(seconds[3]) && seconds.substr(4) == L" seconds")
        << std::string(seconds.begin(), seconds.end());
    report[4] = L"     Number of lines checked: 0 in 0.00 seconds";
    const std::vector<std::wstring> expected = {
        L"",
        L"Checking \"" + name + L"\" (0 characters).",
        L"(date)",
        L"",
        L"     Number of lines checked: 0 in 0.00 seconds",
        L" Number of lines in document: 0",
        L"     Number of lines ignored: 0",
        L"Number of character entities: 0",
        L"        Number of start tags: 0",
        L"          Number of end tags: 0",
        L"Number of <% ... %> sections: 0",
        L"     Number of HTML comments: 0",
        L"",
        L"Number of validator comments: 0",
        L"          Number of messages: 0",
        L"            Number of errors: 0",
        L"          Number of warnings: 1",
        L"",
        kDivider,
        L"",
        L"[QOR] Warning number 1:",
        L"Source document is empty.",
        L"",
        kDivider,
    };
    EXPECT_EQ(report, expected);
}

TEST_F(ReportOutputTest, StatisticsDependOnTheDocumentKind)
{
    // No errors or warnings: the report says so first.
    auto report = lines(runDocument("page.html", "<p>x</p>\n")->outputText);
    ASSERT_GT(report.size(), 6u);
    EXPECT_EQ(report[4], L"[QOR] No errors or warnings were detected!");
    EXPECT_EQ(report[5], L"");
    // rfind from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(report[7].rfind(L" Number of lines in document: 1 (", 0), 0u);
    // The ending is 19 characters long, so finding it at size minus 19 means the line ends with
    // it. The percentage itself is left open.
    EXPECT_EQ(report[7].find(L"% of lines checked)"), report[7].size() - 19);

    // A style sheet has no line, ignore or tag statistics.
    report = lines(runDocument("style.css", "p { color: red }\n")->outputText);
    std::wstring text;
    for (const auto &line : report)
        text += line + L"\n";
    // The newlines on both sides make this match a whole line: a percentage after the 1, as the
    // HTML page has, would break it.
    EXPECT_NE(text.find(L"\n Number of lines in document: 1\n"), std::wstring::npos);
    for (const wchar_t *absent : {L"lines checked", L"lines ignored", L"start tags", L"HTML comments"})
        EXPECT_EQ(text.find(absent), std::wstring::npos) << std::string(absent, absent + wcslen(absent));

    // The JSON family keeps the line statistics but has no tag statistics.
    report = lines(runDocument("data.json", "{}\n")->outputText);
    text.clear();
    for (const auto &line : report)
        text += line + L"\n";
    EXPECT_NE(text.find(L"lines checked"), std::wstring::npos);
    EXPECT_EQ(text.find(L"start tags"), std::wstring::npos);
    EXPECT_EQ(text.find(L"HTML comments"), std::wstring::npos);
}

TEST_F(ReportOutputTest, KeyValueReport)
{
    ResultClass *result = runDocument("empty.html", "", kKeyValueJob, kKeyValueFormat);
    auto report = lines(result->outputText);
    ASSERT_FALSE(report.empty());
    EXPECT_EQ(report.front(), L"VALIDATOR=Quillmark on Linux");
    EXPECT_EQ(report[1], L"VERSION=2026");
    EXPECT_EQ(report.back(), L"ENDOFFILE=YES");
    std::wstring text;
    for (const auto &line : report)
        text += line + L"\n";
    // Each text spans several lines, so it fixes their order and that nothing stands between them,
    // not just their values. The 25 is the length of "Source document is empty.", the one message.
    for (const wchar_t *expected :
         {L"\nBYTESIZE=0\nCHARSIZE=0\nLINESCHECKED=0\nLINESINFILE=0\nLINESIGNORED=0\nNUMBEROFENTITIES=0\n",
          L"\nNUMBEROFERRORS=0\nNUMBEROFWARNINGS=1\nNUMBEROFLIMITNOTICES=0\nMAXMESSAGECHARS=25\nMESSAGETYPE="
          L"WARNING\nMESSAGENUMBER=1\n"})
        EXPECT_NE(text.find(expected), std::wstring::npos) << std::string(text.begin(), text.end());
    EXPECT_EQ(text.find(L"PERCENTLINESCHECKED"), std::wstring::npos);  // an empty document has none
}

TEST_F(ReportOutputTest, JsonReportIsValidForHostileNamesAndTexts)
{
    // A file name and a media type with quotes, backslashes, slashes and control characters.
    std::string name = "we\"ird\\name\x01\x1f\ttab\x7f.html";
    int64_t job = newJob(6, writeFile(name, "PNG\n"), kJsonJob, kJsonFormat);
    jobOf(job)->settings.setContentType(L"image/\x02\"x\\y\n");
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    std::string json = utf8(resultOf(handle)->outputText);
    // keys_unsorted gives the keys in the order they were written, where keys would sort them, so
    // this checks order as well as presence.
    EXPECT_EQ(jq(json, "keys_unsorted | join(\",\")"),
              "\"validator,version,filename,bytesize,charsize,lineschecked,percentlineschecked,linesinfile,"
              "linesignored,numberofentities,numberoftagnames,numberofclosingtags,serversections,"
              "numberofhtmlcomments,numberofvalidatorcomments,numberofmessages,numberoferrors,numberofwarnings,"
              "numberoflimitnotices,maxmessagechars,messages\"\n");
    EXPECT_EQ(jq(json, ".filename | endswith(\"/we\\\"ird\\\\name\\u0001\\u001f\\ttab\\u007f.html\")"), "true\n");
    // The number and the id come back without quotes, which shows that the report writes them as
    // JSON numbers and not as strings.
    EXPECT_EQ(jq(json, ".messages[0] | [.messagetype, .messagenumber, .messageid, .message]"),
              "[\"COMMENT\",1,2008061800,\"Cannot check documents of type \\\"image/\\u0002\\\"x\\\\y\\n\\\".\"]\n");
    EXPECT_EQ(jq(json, ".validator + \" \" + .version"), "\"Quillmark on Linux 2026\"\n");
}

TEST_F(ReportOutputTest, JsonReportWithoutMessagesAndWithoutTheList)
{
    config()->validator.outputFlags &= ~0x2;  // no closing comment either
    std::string json = utf8(runDocument("page.html", "<p>x</p>\n", kJsonJob, kJsonFormat)->outputText);
    // Searches the raw text because jq ignores line breaks: the empty list must still open and
    // close on lines of its own, as the last member.
    EXPECT_NE(json.find("\n\"messages\":[\n]\n}\n"), std::string::npos) << json;
    EXPECT_EQ(jq(json, ".messages | length"), "0\n");

    // Without the message list the last statistic has no comma and the object still parses.
    json = utf8(runDocument("empty.html", "", kJsonJob, kJsonFormat | 0x2)->outputText);
    // has tells a missing key from one that is null or empty. The warning below is still counted
    // although the list is left out.
    EXPECT_EQ(jq(json, "has(\"messages\")"), "false\n");
    EXPECT_EQ(jq(json, ".numberofwarnings"), "1\n");
}

TEST_F(ReportOutputTest, ListForm)
{
    ResultClass *result = runDocument("empty.html", "", kListJob, kListFormat);
    EXPECT_EQ(lines(result->outputText), (std::vector<std::wstring>{L"", L"Warning: Source document is empty."}));

    int64_t job = newJob(6, writeFile("b.html", ""), kListJob, kListFormat);
    jobOf(job)->settings.ensureVariables().setText(L"custommsgformat", L"%linenum%|%msgid%|%type%|%Type2%");
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    // The placeholders are filled in order: -1 for the line, the message id, then the type in
    // lower case and capitalised. The empty line that opens the default form is absent here.
    EXPECT_EQ(lines(resultOf(handle)->outputText), std::vector<std::wstring>{L"-1|2008071000|warning|Warning"});

    // An empty format is the default one; no messages give no text at all.
    config()->validator.outputFlags &= ~0x2;  // no closing comment either
    job = newJob(6, writeFile("c.html", "<p>x</p>\n"), kListJob, kListFormat);
    jobOf(job)->settings.ensureVariables().setText(L"custommsgformat", L"");
    handle = run(job);
    ASSERT_GE(handle, 0);
    EXPECT_EQ(resultOf(handle)->outputText.getLineCount(), 0);
}

TEST_F(ReportOutputTest, TheReportIsWrittenOnce)
{
    ResultClass *result = runDocument("empty.html", "");
    // The run has already written the report, so the request that follows must add no line.
    const int64_t written = result->outputText.getLineCount();
    result->engine->writeReport();
    EXPECT_EQ(result->outputText.getLineCount(), written);

    // A job that does not ask for the report at the end gets it on the first request.
    int64_t job = newJob(6, writeFile("b.html", ""), 0x1, 0x0);
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    ResultClass *later = resultOf(handle);
    // Nothing may be there before the request; otherwise the last line checked below could come
    // from the run itself.
    EXPECT_EQ(later->outputText.getLineCount(), 0);
    later->engine->writeReport();
    EXPECT_EQ(lines(later->outputText).back(), L"ENDOFFILE=YES");
}

TEST_F(ReportOutputTest, SetAsideTagsNeverMakeTheStartTagCountNegative)
{
    // Machine output without the report at the end of the run; it is written on request.
    int64_t job = newJob(6, writeFile("a.html", "<p>x</p>\n"), 0x1, 0x0);
    int64_t handle = run(job);
    ASSERT_GE(handle, 0);
    ResultClass *result = resultOf(handle);
    // Set between the run and the report, which works only because this job has not written its
    // report yet. The page has one start tag, so taking away 5 would give -4; the report must say
    // 0.
    result->counters[6] = 5;
    result->engine->writeReport();
    std::wstring text;
    for (const auto &line : lines(result->outputText))
        text += line + L"\n";
    EXPECT_NE(text.find(L"\nNUMBEROFTAGNAMES=0\n"), std::wstring::npos);
    // With no start tags counted, the percentage line is left out altogether.
    EXPECT_EQ(text.find(L"PERCENTCLOSED"), std::wstring::npos);
}

}  // namespace
