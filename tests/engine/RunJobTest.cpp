#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "api/EngineState.h"
#include "api/IntegerValues.h"
#include "api/ReportText.h"
#include "core/StringArrayStore.h"
#include "tests/engine/RunFixture.h"
#include "text/FileStore.h"

namespace {

class RunJobTest : public RunFixture {};

TEST_F(RunJobTest, HandlesThatAreNotAJobOrAConfigurationAreRefused)
{
    int64_t job = newJob(6, writeFile("a.html", "<p>x</p>\n"), kNormalJob, kNormalFormat);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZEQRunJob(nullptr, configHandle, configHandle, 0), kRunJobNotAJob);
    EXPECT_EQ(ZEQRunJob(nullptr, job, job, 0), kRunJobNotAConfiguration);
    std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("Error in ZEQRunJob(): "), std::string::npos);
    EXPECT_NE(jobOf(job), nullptr);
}

TEST_F(RunJobTest, JobTypesWithoutARunLeaveNoResult)
{
    for (int32_t type : {17, -1, 0, 23}) {
        int64_t job = newJob(type, writeFile("a.html", "<p>x</p>\n"), kNormalJob, kNormalFormat);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(job), kRunJobBadType) << type;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error in ZEQRunJob(): bad (or not set) job type\n");
        ZEQFreeHandle(job, 0);
    }
    // Only the configuration is left: no result handle was kept.
    EXPECT_EQ(getHandle(configHandle + 1), nullptr);

    // Type 7 makes the configuration current and frees the job.
    int64_t job = newJob(7, "", kNormalJob, kNormalFormat);
    EXPECT_EQ(run(job), 0);
    EXPECT_EQ(jobOf(job), nullptr);
    EXPECT_EQ(EngineState::instance()->getCurrentConfig(), config());
}

TEST_F(RunJobTest, ConfigurationWithoutElementsRefusesValidationButNotALinkCheck)
{
    config()->borrowCfgStore(nullptr);
    config()->prepareStores(1);  // an empty database
    std::string path = writeFile("a.html", "<p>x</p>\n");
    int64_t job = newJob(6, path, kNormalJob, kNormalFormat);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(run(job), kRunJobNoElements);
    std::string shown = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(shown.find("Cannot perform the validation because there are no user defined tag names in the "
                         "configuration."),
              std::string::npos);
    StrStore error;
    jobOf(job)->settings.error.getText(error);
    EXPECT_NE(std::wstring(error.getString()).find(L"no user defined tag names in configuration"), std::wstring::npos);
    EXPECT_EQ(getHandle(job + 1), nullptr);  // the result was freed

    int64_t linkJob = newJob(8, path, kNormalJob, kNormalFormat);
    EXPECT_GE(run(linkJob), 0);
}

TEST_F(RunJobTest, AFileThatCannotBeLoadedIsReportedAndNotChecked)
{
    struct Case {
        std::string path;
        const wchar_t *expected;
    } cases[] = {
        {"", L"Error 2008052801: can't load the job source document because the filename is empty (not given)"},
        {(folder / "missing.html").string(), L"Error 2008052801: error loading the job source document (\""},
    };
    for (const auto &c : cases) {
        int64_t job = newJob(6, c.path, kListJob, kListFormat);
        int64_t handle = run(job);
        ASSERT_GE(handle, 0);
        const JobClass *loaded = jobOf(job);
        ASSERT_TRUE(loaded->errors);
        ASSERT_EQ(loaded->errors->getCount(), 1u);
        std::wstring text = loaded->errors->getString(0);
        EXPECT_EQ(text.rfind(c.expected, 0), 0u) << c.path;
        if (!c.path.empty()) {
            EXPECT_NE(text.find(L"\") - details: "), std::wstring::npos);
        }
        // The load error is the run's one message; the document is not checked further.
        ResultClass *result = resultOf(handle);
        ASSERT_EQ(result->messages->count(), 1u);
        EXPECT_TRUE(result->messages->at(0)->isError());
        EXPECT_STREQ(result->messages->at(0)->getText().getString(), text.c_str());
        EXPECT_EQ(lines(result->outputText).size(), 2u);  // the list form: an empty line, the message
    }
}

TEST_F(RunJobTest, ByteOrderMarksAndUnicodeCodePagesAreRecordedOnTheJob)
{
    int64_t job = newJob(6, writeFile("le.html", std::string("\xFF\xFE<\0p\0>\0\n\0", 10)), kNormalJob, kNormalFormat);
    ASSERT_GE(run(job), 0);
    EXPECT_EQ(jobOf(job)->settings.documentFlags & 0xF, 4u);
    EXPECT_NE(jobOf(job)->settings.jobFlags & kJobUnicodeCodePage, 0u);

    job = newJob(6, writeFile("plain.html", "<p>caf\xC3\xA9</p>\n"), kNormalJob, kNormalFormat);
    ASSERT_GE(run(job), 0);
    EXPECT_EQ(jobOf(job)->settings.documentFlags & 0xF, 8u);
}

TEST_F(RunJobTest, NothingIsWrittenWithoutAnOutputChoice)
{
    // Report to a file (jobFlags bit 8) but no file name and no standard output: nothing printed.
    int64_t job = newJob(6, writeFile("a.html", ""), 0x8, 0x0);
    ::testing::internal::CaptureStdout();
    int64_t result = run(job);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    ASSERT_GE(result, 0);

    // The standard output gets the report as UTF-8 lines.
    job = newJob(6, writeFile("b.html", ""), kListJob, kListFormat | 0x1);
    ::testing::internal::CaptureStdout();
    ASSERT_GE(run(job), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nWarning: Source document is empty.\n");
}

}  // namespace

namespace {

// The printed report without the lines that hold the time of the run.
std::string withoutTimes(const std::string &report)
{
    std::string kept;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        end = end == std::string::npos ? report.size() : end + 1;
        const std::string line = report.substr(start, end - start);
        if (line.find("Checked on ") == std::string::npos && line.find("lines checked:") == std::string::npos)
            kept += line;
        start = end;
    }
    return kept;
}

class ReportStreamingTest : public RunFixture {
protected:
    void TearDown() override
    {
        setReportStreaming(false);
        RunFixture::TearDown();
    }

    // Runs the page to the standard output; the printed text, and the result's report lines.
    std::pair<std::string, int64_t> runPrinted(const std::string &path, uint32_t jobFlags, uint32_t formatFlags)
    {
        const int64_t job = newJob(6, path, jobFlags, formatFlags);
        ::testing::internal::CaptureStdout();
        const int64_t result = run(job);
        std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_GE(result, 0);
        return {printed, result >= 0 ? resultOf(result)->outputText.getLineCount() : -1};
    }
};

TEST_F(ReportStreamingTest, AStreamedReportPrintsTheSameBytesAndOnlyTheCommandLineStreams)
{
    // A message on every line: the console report runs to many pieces.
    std::string page;
    for (int i = 0; i < 3000; i++)
        page += "<zz>x\x01<p>\n";
    const std::string path = writeFile("many.html", page);
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumErrors, 1000000), 0);
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumWarnings, 1000000), 0);
    struct Form {
        const char *name;
        uint32_t jobFlags, formatFlags;
        bool streams;
    } forms[] = {
        {"console text", 0x8, 0x1, true},
        {"normal console text", kNormalJob, 0x1, true},
        {"key and value", kKeyValueJob, kKeyValueFormat | 0x1, true},
        {"key and value, extended", kKeyValueJob, kKeyValueFormat | 0x1 | 0x4, true},
        {"JSON", kJsonJob, kJsonFormat | 0x1, true},
        {"list", kListJob, kListFormat | 0x1, true},
    };
    for (const Form &form : forms) {
        setReportStreaming(false);
        const auto kept = runPrinted(path, form.jobFlags, form.formatFlags);
        setReportStreaming(true);
        const auto streamed = runPrinted(path, form.jobFlags, form.formatFlags);
        ASSERT_GT(std::count(kept.first.begin(), kept.first.end(), '\n'), 5000) << form.name;
        EXPECT_EQ(withoutTimes(streamed.first), withoutTimes(kept.first)) << form.name;
        // The C interface's result keeps every line; a streamed one keeps what came after the
        // message list (the outline) and the last piece.
        EXPECT_EQ(kept.second, std::count(kept.first.begin(), kept.first.end(), '\n')) << form.name;
        EXPECT_EQ(form.streams ? streamed.second < kept.second / 2 : streamed.second == kept.second, true) << form.name;
    }

    // Lines of every length, beyond ASCII and with controls, print the same streamed.
    std::string mixed;
    const char *const pieces[] = {"", "a", "ab\xC3\xA9", "\xF0\x9D\x84\x9E", "\xC2\x85", "\t", "\x7F", "abcdefg\x02"};
    for (int i = 0; i < 3000; i++)
        mixed += std::string("<zz title=\"") + pieces[i % 8] + std::string(static_cast<size_t>(i % 19), 'q') +
                 pieces[(i / 8) % 8] + "\">x\x01<p>\n";
    const std::string mixedPath = writeFile("mixed.html", mixed);
    for (const Form &form : forms) {
        setReportStreaming(false);
        const auto kept = runPrinted(mixedPath, form.jobFlags, form.formatFlags);
        setReportStreaming(true);
        const auto streamed = runPrinted(mixedPath, form.jobFlags, form.formatFlags);
        EXPECT_EQ(withoutTimes(streamed.first), withoutTimes(kept.first)) << form.name;
    }

    // A report that is not printed is kept whole, streaming or not.
    setReportStreaming(true);
    const int64_t job = newJob(6, path, kNormalJob, kNormalFormat);
    const int64_t result = run(job);
    ASSERT_GE(result, 0);
    EXPECT_GT(resultOf(result)->outputText.getLineCount(), 5000);
}

// List lines that each quote a long name go out by their characters, long before 4096 of them
// are held, and print the same.
TEST_F(ReportStreamingTest, LongListLinesGoOutBeforeManyAreHeld)
{
    std::string page;
    for (int i = 0; i < 800; i++)
        page += "<p data-" + std::string(600, 'q') + std::to_string(i) + "x=\"1\" zz" + std::string(600, 'r') +
                "=\"2\">x\n";
    const std::string path = writeFile("long.html", page);
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumErrors, 1000000), 0);
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumWarnings, 1000000), 0);
    setReportStreaming(false);
    const auto kept = runPrinted(path, kListJob, kListFormat | 0x1);
    setReportStreaming(true);
    const auto streamed = runPrinted(path, kListJob, kListFormat | 0x1);
    ASSERT_GT(kept.first.size(), size_t{600000});
    EXPECT_LT(kept.second, 4096);
    EXPECT_EQ(withoutTimes(streamed.first), withoutTimes(kept.first));
    EXPECT_LT(streamed.second, kept.second / 2);
}

// The text report goes out in short pieces: each message holds a few lines of its own, and a
// page of messages in every line held thousands of them at its peak.
TEST_F(ReportStreamingTest, TextReportLinesGoOutInShortPieces)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title></head><body>\n";
    for (int i = 0; i < 150; i++)
        page += "<p><b>x\n";
    const std::string path = writeFile("pieces.html", page + "</body></html>\n");
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumErrors, 1000000), 0);
    ASSERT_EQ(ZEQSetInteger(configHandle, kIntMaximumWarnings, 1000000), 0);
    setReportStreaming(false);
    const auto kept = runPrinted(path, 0x8, 0x1);
    setReportStreaming(true);
    const auto streamed = runPrinted(path, 0x8, 0x1);
    ASSERT_GT(kept.second, 2000);
    EXPECT_LT(kept.second, 4096);
    EXPECT_EQ(withoutTimes(streamed.first), withoutTimes(kept.first));
    // Before, the whole report was held: fewer lines than a piece of 4096.
    EXPECT_LT(streamed.second, kept.second / 4);
}

TEST_F(ReportStreamingTest, ANestedRunsReportLeavesTheOuterReportStreaming)
{
    // A nested document's run makes a stream object of its own, which does not stream and
    // must not stop the page's report from streaming when it ends.
    setReportStreaming(true);
    FileStore outer;
    ReportStream page(outer, true);
    {
        FileStore inner;
        ReportStream nested(inner, false);
        inner.addLine(L"inner line", 0);
        streamReportLines(inner, 1);
        EXPECT_EQ(inner.getLineCount(), 1);
    }
    outer.addLine(L"outer line", 0);
    ::testing::internal::CaptureStdout();
    streamReportLines(outer, 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "outer line\n");
    EXPECT_EQ(outer.getLineCount(), 0);
}

}  // namespace
