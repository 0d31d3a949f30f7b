#include "api/Handles.h"

#include <gtest/gtest.h>

#include "api/HandleTable.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "EngineTestSupport.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using HandlesTest = EngineTest;

TEST_F(HandlesTest, NewHandlesTakeTheLowestEmptySlot)
{
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 0);
    EXPECT_EQ(ZEQGetNewHandle(kNewResult), 1);
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 2);
    EXPECT_EQ(ZEQFreeHandle(1, 0), 1);
    EXPECT_EQ(getHandle(1), nullptr);
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 1);
    EXPECT_EQ(getHandle(1)->handle, 1);
    // Job before result when both are asked for.
    int64_t both = ZEQGetNewHandle(kNewJob | kNewResult);
    EXPECT_NE(getHandleOfType(both, ValidatorBaseClass::kindJob), nullptr);
}

TEST_F(HandlesTest, LookupsAnswerOnlyTheKindAskedFor)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    int64_t result = ZEQGetNewHandle(kNewResult);
    EXPECT_NE(dynamic_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob)), nullptr);
    EXPECT_EQ(getHandleOfType(job, ValidatorBaseClass::kindResult), nullptr);
    EXPECT_EQ(getHandleOfType(job, ValidatorBaseClass::kindConfig), nullptr);
    EXPECT_NE(dynamic_cast<ResultClass *>(getHandleOfType(result, ValidatorBaseClass::kindResult)),
              nullptr);
    EXPECT_EQ(getHandleOfType(-1, ValidatorBaseClass::kindJob), nullptr);
    EXPECT_EQ(getHandleOfType(1 << 20, ValidatorBaseClass::kindJob), nullptr);
}

TEST_F(HandlesTest, CreationWithoutAKindFails)
{
    CaptureStderr();
    EXPECT_EQ(ZEQGetNewHandle(0), -2);
    EXPECT_EQ(ZEQGetNewHandle(kNewPrivate), -2);
    EXPECT_EQ(GetCapturedStderr(),
              errorLine("ZEQGetNewHandle", "could not allocate needed memory") +
                  errorLine("ZEQGetNewHandle", "could not allocate needed memory"));
}

TEST_F(HandlesTest, FreeingTwiceIsNoError)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    CaptureStderr();
    EXPECT_EQ(ZEQFreeHandle(job, 0), job);
    EXPECT_EQ(ZEQFreeHandle(job, 0), job);
    EXPECT_EQ(ZEQFreeHandle(-5, 0), -5);
    EXPECT_EQ(ZEQFreeHandle(999, 0), 999);
    EXPECT_EQ(GetCapturedStderr(), "");
    EXPECT_EQ(getHandle(job), nullptr);
}

TEST_F(HandlesTest, FreeingALockedHandleWaitsForTheLastUnlock)
{
    int64_t result = ZEQGetNewHandle(kNewResult);
    EXPECT_EQ(ZEQHandle(result, kHandleLock), result);
    EXPECT_EQ(ZEQHandle(result, kHandleLock), result);
    EXPECT_EQ(ZEQFreeHandle(result, 0), result);
    ValidatorBaseClass *object = getHandle(result);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->pendingFree, 1);
    EXPECT_EQ(ZEQHandle(result, kHandleUnlock), result);
    EXPECT_EQ(getHandle(result), object);
    EXPECT_EQ(ZEQHandle(result, kHandleUnlock), result);
    EXPECT_EQ(getHandle(result), nullptr);
    // The slot is free again.
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), result);
}

TEST_F(HandlesTest, LockAndUnlockInOneCallKeepTheHandle)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    EXPECT_EQ(ZEQHandle(job, kHandleLock | kHandleUnlock), job);
    EXPECT_EQ(getHandle(job)->lockCount.load(), 0);
    EXPECT_NE(getHandle(job), nullptr);
}

TEST_F(HandlesTest, UnlockingAnUnlockedHandleIsReported)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    CaptureStderr();
    EXPECT_EQ(ZEQHandle(job, kHandleUnlock), -1);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQHandle", "tried to unlock handle that isn't locked"));
    EXPECT_EQ(getHandle(job)->lockCount.load(), 0);
    // Locking afterwards counts from 0 again.
    ZEQHandle(job, kHandleLock);
    EXPECT_EQ(getHandle(job)->lockCount.load(), 1);
    ZEQHandle(job, kHandleUnlock);
    // A handle that names nothing is answered unchanged.
    EXPECT_EQ(ZEQHandle(77, kHandleUnlock), 77);
}

TEST_F(HandlesTest, FreeingAllSkipsEmptySlotsAndKeepsLockedHandles)
{
    int64_t first = ZEQGetNewHandle(kNewJob);
    int64_t locked = ZEQGetNewHandle(kNewResult);
    int64_t last = ZEQGetNewHandle(kNewJob);
    ZEQFreeHandle(first, 0);
    ZEQHandle(locked, kHandleLock);
    EXPECT_EQ(ZEQFreeHandle(0, 1), 0);
    EXPECT_EQ(getHandle(last), nullptr);
    ASSERT_NE(getHandle(locked), nullptr);
    EXPECT_EQ(getHandle(locked)->pendingFree, 1);
    ZEQHandle(locked, kHandleUnlock);
    EXPECT_EQ(getHandle(locked), nullptr);
}

TEST_F(HandlesTest, StoredSettingsAreReadOnlyFromConfigurations)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    CaptureStderr();
    EXPECT_EQ(ZEQReadFromRegistry(job), -1);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQReadFromRegistry", "bad handle"));
}

TEST(HandleTable, GrowsOnlyWhenAsked)
{
    HandleTable table;
    EXPECT_EQ(table.getCount(), 0);
    EXPECT_EQ(table.findFree(), -1);
    auto *job = new JobClass;
    EXPECT_FALSE(table.setAt(0, job, false));
    ASSERT_TRUE(table.setAt(0, job, true));
    EXPECT_GT(table.getCount(), 1);
    EXPECT_EQ(table.findFree(), 1);
    EXPECT_EQ(table.get(0), job);
    EXPECT_EQ(table.get(-1), nullptr);
    EXPECT_EQ(table.take(0), job);
    EXPECT_EQ(table.findFree(), 0);
    delete job;
}

}  // namespace
