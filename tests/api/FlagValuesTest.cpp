/*
 * Reads and changes flag words through the interface, by identifier and mask, and compares them
 * with the fields of the job, result or engine state behind them. Refusals are checked by their
 * negative code and by the error line on stderr, which some of them do not write. The fixture
 * frees the handles after each test, but the engine-wide words outlive it.
 */
#include "api/FlagValues.h"

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "api/EngineState.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using FlagValuesTest = EngineTest;

// The handle must be a live job: the pointer is followed unchecked, and the reference is good only
// until the handle is freed.
JobClass &jobOf(int64_t handle)
{
    return *static_cast<JobClass *>(getHandleOfType(handle, ValidatorBaseClass::kindJob));
}

ResultClass &resultOf(int64_t handle)
{
    return *static_cast<ResultClass *>(getHandleOfType(handle, ValidatorBaseClass::kindResult));
}

TEST_F(FlagValuesTest, JobWordsStartEmptyAndChangeByMask)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    // Three identifiers, each with a word of its own. As every round expects to start from 0, a
    // word shared by two of them would show in the second round.
    const int32_t ids[] = {kFlagJob, kFlagJobFormat, kFlagJobDocument};
    for (int32_t id : ids) {
        SCOPED_TRACE(id);
        EXPECT_EQ(ZEQGetFlag(job, id, 0xffffffff), 0);
        // 0x810 sets the bits 0x800 and 0x10 in one call; clearing 0x10 afterwards must leave
        // 0x800.
        EXPECT_EQ(ZEQSetFlag(job, id, 0x810, 1), 0);
        EXPECT_EQ(ZEQGetFlag(job, id, 0x10), 1);
        EXPECT_EQ(ZEQGetFlag(job, id, 0x800), 1);
        EXPECT_EQ(ZEQGetFlag(job, id, 0x1), 0);
        EXPECT_EQ(ZEQSetFlag(job, id, 0x10, 0), 0);
        EXPECT_EQ(ZEQGetFlag(job, id, 0x10), 0);
        EXPECT_EQ(ZEQGetFlag(job, id, 0x800), 1);
    }
    const JobSettings &s = jobOf(job).settings;
    EXPECT_EQ(s.jobFlags, 0x800u);
    EXPECT_EQ(s.formatFlags, 0x800u);
    EXPECT_EQ(s.documentFlags, 0x800u);
}

TEST_F(FlagValuesTest, DocumentToolFlagIsReadOnlyAndTakesMaskOneOnly)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    // The answer is worked out from the job type: 6 is no document tool, 11 is one.
    jobOf(job).settings.jobType = 6;
    EXPECT_EQ(ZEQGetFlag(job, kFlagJobIsTool, 1), 0);
    jobOf(job).settings.jobType = 11;
    EXPECT_EQ(ZEQGetFlag(job, kFlagJobIsTool, 1), 1);
    CaptureStderr();
    // A wrong mask gives -6 without an error line, while the attempt to set the flag gives -4 with
    // one.
    EXPECT_EQ(ZEQGetFlag(job, kFlagJobIsTool, 2), -6);
    EXPECT_EQ(GetCapturedStderr(), "");
    CaptureStderr();
    EXPECT_EQ(ZEQSetFlag(job, kFlagJobIsTool, 1, 1), -4);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQSetFlag", "bad value identifier parameter passed to function"));
}

TEST_F(FlagValuesTest, ResultWordAndItsFailureTest)
{
    int64_t result = ZEQGetNewHandle(kNewResult);
    EXPECT_EQ(ZEQGetFlag(result, kWordResult, 0), 0);
    // Without messages nothing counts as a problem.
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 1), 0);
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 2), 0);
    // A run without tool output is no failure; the failed output file below is.
    EXPECT_EQ(ZEQSetFlag(result, kFlagResult, kResultNoToolOutput, 1), 0);
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 2), 0);
    EXPECT_EQ(ZEQSetFlag(result, kFlagResult, kResultOutputFileFailed, 1), 0);
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 2), 1);
    // The two bits set above, read as one word: 0x10 and 0x4 make 0x14.
    EXPECT_EQ(ZEQGetFlag(result, kWordResult, 0), 0x14);
    // For the whole word the last argument is the new value and the mask plays no part: 0x14
    // becomes 1, not 0xff. Bit 1 alone also counts as a failed run.
    EXPECT_EQ(ZEQSetFlag(result, kWordResult, 0xff, 1), 0);
    EXPECT_EQ(resultOf(result).flags, 1);
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 2), 1);
    EXPECT_EQ(ZEQGetFlag(result, kFlagResult, 1), 1);
    CaptureStderr();
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 4), -7);
    EXPECT_EQ(GetCapturedStderr(), "");
}

TEST_F(FlagValuesTest, WarningsAloneCountAsProblems)
{
    int64_t result = ZEQGetNewHandle(kNewResult);
    ResultClass &r = resultOf(result);
    r.messages = std::make_unique<MsgStore>(nullptr);
    // Comments and plain messages do not count for mask 1; a single warning or error does. Each is
    // tried with the other at zero.
    r.messages->counts.comments = 3;
    r.messages->counts.messages = 1;
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 1), 0);
    r.messages->counts.warnings = 2;
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 1), 1);
    r.messages->counts.warnings = 0;
    r.messages->counts.errors = 1;
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 1), 1);
    // Messages do not fail the run.
    EXPECT_EQ(ZEQGetFlag(result, kFlagResultProblems, 2), 0);
}

TEST_F(FlagValuesTest, UnknownIdentifiersAnswerTheKindsCode)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    int64_t result = ZEQGetNewHandle(kNewResult);
    // Identifiers that are unknown or belong to another kind. The code depends on the handle: -4
    // for a job, -5 for a result.
    struct Case {
        int64_t handle;
        int32_t id;
        int32_t code;
    } cases[] = {
        {job, 2004, -4},    {job, kFlagResult, -4}, {job, kFlagValidator, -4},
        {result, 3003, -5}, {result, kFlagJob, -5}, {result, kFlagResultProblems, -5},
    };
    std::string expected;
    CaptureStderr();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        // This one can be read on a result, so only setting it is refused and only one error line
        // is expected.
        if (c.id != kFlagResultProblems) {
            EXPECT_EQ(ZEQGetFlag(c.handle, c.id, 1), c.code);
            expected += errorLine("ZEQGetFlag", "bad value identifier parameter passed to function");
        }
        EXPECT_EQ(ZEQSetFlag(c.handle, c.id, 1, 1), c.code);
        expected += errorLine("ZEQSetFlag", "bad value identifier parameter passed to function");
    }
    EXPECT_EQ(GetCapturedStderr(), expected);
    // The refused calls must not have touched the words either.
    EXPECT_EQ(jobOf(job).settings.jobFlags, 0u);
    EXPECT_EQ(resultOf(result).flags, 0);
}

TEST_F(FlagValuesTest, FreedHandleIsABadHandle)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    // The number stays in the variable, but both calls must now refuse it with -2.
    ZEQFreeHandle(job, 0);
    CaptureStderr();
    EXPECT_EQ(ZEQGetFlag(job, kFlagJob, 1), -2);
    EXPECT_EQ(ZEQSetFlag(job, kFlagJob, 1, 1), -2);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetFlag", "bad handle") + errorLine("ZEQSetFlag", "bad handle"));
}

TEST_F(FlagValuesTest, EngineWideWords)
{
    EngineState &state = *EngineState::instance();
    // Earlier tests may have left bits in these shared words, so they are cleared before and
    // after.
    state.engineFlags = 0;
    state.engineFlags2 = 0;
    EXPECT_EQ(ZEQSetFlag2(kFlagEngine, 0x80, 1), 0);
    EXPECT_TRUE(!state.isFlag80Clear());
    EXPECT_EQ(ZEQGetFlag2(kFlagEngine, 0x80), 1);
    EXPECT_EQ(ZEQGetFlag2(kFlagEngine, 0x1), 0);
    EXPECT_EQ(ZEQSetFlag2(kFlagEngine2, 0x6, 1), 0);
    // 0x6 without 0x2 leaves 0x4.
    EXPECT_EQ(ZEQSetFlag2(kFlagEngine2, 0x2, 0), 0);
    EXPECT_EQ(state.engineFlags2, 0x4u);
    // This identifier reads as 0 even with a full mask, and setting it is refused below.
    EXPECT_EQ(ZEQGetFlag2(kFlagEngineZero, 0xffffffff), 0);
    EXPECT_EQ(ZEQSetFlag6(kFlagEngineReserved), -1);
    CaptureStderr();
    EXPECT_EQ(ZEQGetFlag2(26003, 1), -3);
    EXPECT_EQ(ZEQSetFlag2(kFlagEngineZero, 1, 1), -3);
    EXPECT_EQ(ZEQSetFlag6(26000), -3);
    const char *reason = "bad value identifier parameter passed to function";
    EXPECT_EQ(GetCapturedStderr(),
              errorLine("ZEQGetFlag2", reason) + errorLine("ZEQSetFlag2", reason) + errorLine("ZEQSetFlag6", reason));
    state.engineFlags = 0;
    state.engineFlags2 = 0;
}

}  // namespace
