// The check of the fuzz targets that run jobs: a run that writes no report stops the target.
#include <gtest/gtest.h>

#include "fuzz/ReportCheck.h"
#include "tests/engine/RunFixture.h"

namespace {

class FuzzReportCheckTest : public RunFixture {
protected:
    // A run of a small page as the targets run one, asking for the report or not.
    ResultClass *runPage(bool askForReport)
    {
        const int64_t job = newJob(6, writeFile("page.html", "<html><body><p>x</p></body></html>\n"), 0, 0);
        if (askForReport)
            askForTextReport(*jobOf(job));
        const int64_t result = run(job);
        return result >= 0 ? resultOf(result) : nullptr;
    }
};

TEST_F(FuzzReportCheckTest, ARunAskedForItsReportPassesTheCheck)
{
    ResultClass *result = runPage(true);
    ASSERT_NE(result, nullptr);
    EXPECT_GT(result->outputText.getLineCount(), 0);
    requireReport(result);  // returns: an abort here would end the test program
}

TEST_F(FuzzReportCheckTest, ARunThatWritesNoReportStopsTheTarget)
{
    ResultClass *result = runPage(false);
    ASSERT_NE(result, nullptr);
    ASSERT_EQ(result->outputText.getLineCount(), 0);
    EXPECT_DEATH(requireReport(result), "the run wrote no report");
}

TEST_F(FuzzReportCheckTest, NoResultOrAnEmptyOneStopsTheTarget)
{
    EXPECT_DEATH(requireReport(nullptr), "the run gave no result");
    const ResultClass empty;
    EXPECT_DEATH(requireReport(&empty), "the run wrote no report");
}

}  // namespace
