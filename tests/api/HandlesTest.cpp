/*
 * Drives the handle functions from creation to release: creation fills the lowest empty slot of a
 * table, lookups answer by index and kind, locks postpone a free, and freeing unhooks the object
 * from whatever still points at it. The tests make public calls and then inspect the object behind
 * the number with getHandle or getHandleOfType. Several expect exact numbers such as 0, 1 and 2,
 * so they need the EngineTest fixture to start them with an empty table. The last test works on a
 * HandleTable of its own, without that fixture.
 */
#include "api/Handles.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EngineTestSupport.h"
#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineState.h"
#include "api/HandleTable.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunContext.h"
#include "engine/ValEngine.h"

namespace {

using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

using HandlesTest = EngineTest;

TEST_F(HandlesTest, NewHandlesTakeTheLowestEmptySlot)
{
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 0);
    EXPECT_EQ(ZEQGetNewHandle(kNewResult), 1);
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 2);
    // Opens a hole between slots 0 and 2, so the next creation has to answer 1 and not 3.
    EXPECT_EQ(ZEQFreeHandle(1, 0), 1);
    EXPECT_EQ(getHandle(1), nullptr);
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), 1);
    // The object carries its own slot number, which has to agree with the table when a slot is
    // used a second time.
    EXPECT_EQ(getHandle(1)->handle, 1);
    // Job before result when both are asked for.
    int64_t both = ZEQGetNewHandle(kNewJob | kNewResult);
    EXPECT_NE(getHandleOfType(both, ValidatorBaseClass::kindJob), nullptr);
}

TEST_F(HandlesTest, LookupsAnswerOnlyTheKindAskedFor)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    int64_t result = ZEQGetNewHandle(kNewResult);
    // The dynamic_cast checks the real class; a non-null answer alone would only show that the
    // kind matched.
    EXPECT_NE(dynamic_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob)), nullptr);
    EXPECT_EQ(getHandleOfType(job, ValidatorBaseClass::kindResult), nullptr);
    EXPECT_EQ(getHandleOfType(job, ValidatorBaseClass::kindConfig), nullptr);
    EXPECT_NE(dynamic_cast<ResultClass *>(getHandleOfType(result, ValidatorBaseClass::kindResult)), nullptr);
    // Indexes below and beyond the table (1 << 20 is 1048576) are answered with null, like an
    // empty slot.
    EXPECT_EQ(getHandleOfType(-1, ValidatorBaseClass::kindJob), nullptr);
    EXPECT_EQ(getHandleOfType(1 << 20, ValidatorBaseClass::kindJob), nullptr);
}

TEST_F(HandlesTest, CreationWithoutAKindFails)
{
    CaptureStderr();
    EXPECT_EQ(ZEQGetNewHandle(0), -2);
    // kNewPrivate names no kind by itself, so it fails with the same code and the same message as
    // 0.
    EXPECT_EQ(ZEQGetNewHandle(kNewPrivate), -2);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQGetNewHandle", "could not allocate needed memory") +
                                       errorLine("ZEQGetNewHandle", "could not allocate needed memory"));
}

TEST_F(HandlesTest, FreeingTwiceIsNoError)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    CaptureStderr();
    // The answer is the number passed in, whether the handle was live, already freed, negative or
    // past the table. A caller can't tell from it whether anything was freed.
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
    // Locks are counted: two locks need two unlocks before the postponed free takes place.
    EXPECT_EQ(ZEQHandle(result, kHandleLock), result);
    EXPECT_EQ(ZEQHandle(result, kHandleLock), result);
    EXPECT_EQ(ZEQFreeHandle(result, 0), result);
    // The free above answered as usual but only marked the object, which stays in the table with
    // pendingFree at 1.
    ValidatorBaseClass *object = getHandle(result);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->pendingFree, 1);
    EXPECT_EQ(ZEQHandle(result, kHandleUnlock), result);
    EXPECT_EQ(getHandle(result), object);
    // Takes the count from 1 to 0, which carries out the pending free. From here on the object
    // pointer must not be dereferenced.
    EXPECT_EQ(ZEQHandle(result, kHandleUnlock), result);
    EXPECT_EQ(getHandle(result), nullptr);
    // The slot is free again.
    EXPECT_EQ(ZEQGetNewHandle(kNewJob), result);
}

TEST_F(HandlesTest, LockAndUnlockInOneCallKeepTheHandle)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    // The count goes up and back to 0 within the call. As no free is pending, reaching 0 doesn't
    // release the handle.
    EXPECT_EQ(ZEQHandle(job, kHandleLock | kHandleUnlock), job);
    EXPECT_EQ(getHandle(job)->lockCount.load(), 0);
    EXPECT_NE(getHandle(job), nullptr);
}

TEST_F(HandlesTest, UnlockingAnUnlockedHandleIsReported)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    CaptureStderr();
    // The count has to stay at 0 when the unlock is refused. At -1, the next lock would only bring
    // it back to 0 and the handle would count as unlocked.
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
    // Leaves an empty slot in front of the other two, so that freeing everything has to get past
    // it.
    ZEQFreeHandle(first, 0);
    ZEQHandle(locked, kHandleLock);
    // The second argument 1 asks for all handles. Slot 0 is already empty, so the release of the
    // last handle can't come from the first argument.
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
    // The job is a live handle of the wrong kind, and it is refused with the same report as a bad
    // number.
    EXPECT_EQ(ZEQReadFromRegistry(job), -1);
    EXPECT_EQ(GetCapturedStderr(), errorLine("ZEQReadFromRegistry", "bad handle"));
}

// Answers null for a handle that isn't a configuration, because the kind is checked before the
// cast. The tests dereference the result directly, so they must pass a configuration's handle.
ConfigClass *configOf(int64_t handle)
{
    return static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
}

TEST_F(HandlesTest, FirstSharedConfigurationBecomesCurrent)
{
    EngineState &state = *EngineState::instance();
    // An index of -1 means that no configuration is current. The test needs this start, since a
    // configuration that is already current isn't replaced by a later one.
    ASSERT_EQ(state.currentConfigIndex(), -1);
    int64_t privateConfig = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ASSERT_NE(configOf(privateConfig), nullptr);
    // A private configuration counts as updated from the start and leaves the current index alone;
    // the shared one below differs in both.
    EXPECT_TRUE(configOf(privateConfig)->isUpdated());
    EXPECT_EQ(state.currentConfigIndex(), -1);
    // A configuration wins over a job when both are asked for.
    int64_t shared = ZEQGetNewHandle(kNewConfiguration | kNewJob);
    ASSERT_NE(configOf(shared), nullptr);
    EXPECT_FALSE(configOf(shared)->isUpdated());
    EXPECT_EQ(state.currentConfigIndex(), shared);
    EXPECT_EQ(state.getCurrentConfig(), configOf(shared));
    // Gives the configuration its store first. Without it, the comparison that follows could pass
    // on two null pointers.
    configOf(shared)->prepareStores(1);
    EXPECT_EQ(state.currentCfgStore(), configOf(shared)->getCfgStore());
    int64_t second = ZEQGetNewHandle(kNewConfiguration);
    EXPECT_EQ(state.currentConfigIndex(), shared);
    // Freeing the current configuration leaves none current.
    ZEQFreeHandle(shared, 0);
    EXPECT_EQ(state.currentConfigIndex(), -1);
    EXPECT_EQ(state.getCurrentConfig(), nullptr);
    EXPECT_EQ(state.currentCfgStore(), nullptr);
    // The second shared configuration is still alive, so the index of -1 shows that no other one
    // moves up when the current one is freed.
    EXPECT_NE(configOf(second), nullptr);
}

TEST_F(HandlesTest, AConfigurationCopyHoldsWhatCopyFromWouldGiveANewOne)
{
    int64_t sourceHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    ConfigClass &source = *configOf(sourceHandle);
    // Gives the source stores of its own, so that the null stores expected in the copy show they
    // aren't carried over.
    source.prepareStores(1);
    source.validator.validatorFlags = 0x1234;
    source.validator.errorsOrWarningsSound = L"ding.wav";
    source.output.limit = 7;  // the output options are not copied
    source.general.userFunctionsFile1 = L"uf.txt";
    source.general.flags = 0x55;
    source.network.texts[1] = L"8080";
    source.log.logFile = L"run.log";
    source.javascript.commandArgs = L"--strict";
    source.nsgmls.activeProfile = L"strict";
    source.php.timeout = 99;
    source.mobile.mobileFlags = 3;
    source.security.securityFlags = 4;
    source.searchEngine.keywordExcludeList = L"a,b";
    source.tidy.profiles.push(new StrStoreEx(L"tidy profile"));
    source.tidy.windowLeft = 5;
    source.spareWord = 11;
    source.cachedValues[0] = 12;
    // The yardstick for the copy: a new object filled by copyFrom. Comparing with the source
    // itself would fail for options that copyFrom leaves out, such as the output limit of 7.
    ConfigClass assigned;
    assigned.copyFrom(source);
    int64_t copyHandle = newConfigurationCopy(source);
    // Stops here on a negative answer, because configOf would give null and the next line
    // dereferences it.
    ASSERT_GE(copyHandle, 0);
    const ConfigClass &copy = *configOf(copyHandle);
    EXPECT_EQ(copy.getHandle(), copyHandle);
    EXPECT_EQ(copy.getCfgStore(), nullptr);
    EXPECT_EQ(copy.getMsgIdCfgSet(), nullptr);
    // The source is private and therefore marked updated; the copy doesn't take that mark over.
    EXPECT_FALSE(copy.isUpdated());
    // Pairs a label for the failure message with a reader that turns the field into text, so
    // numbers and strings pass through one loop.
    struct Field {
        const char *name;
        std::function<std::wstring(const ConfigClass &)> read;
    } fields[] = {
        {"validator flags", [](const ConfigClass &c) { return std::to_wstring(c.validator.validatorFlags); }},
        {"sound", [](const ConfigClass &c) { return std::wstring(c.validator.errorsOrWarningsSound.getString()); }},
        {"output limit", [](const ConfigClass &c) { return std::to_wstring(c.output.limit); }},
        {"user functions", [](const ConfigClass &c) { return std::wstring(c.general.userFunctionsFile1.getString()); }},
        {"general flags", [](const ConfigClass &c) { return std::to_wstring(c.general.flags); }},
        {"port", [](const ConfigClass &c) { return std::wstring(c.network.texts[1].getString()); }},
        {"log", [](const ConfigClass &c) { return std::wstring(c.log.logFile.getString()); }},
        {"script arguments", [](const ConfigClass &c) { return std::wstring(c.javascript.commandArgs.getString()); }},
        {"sgml profile", [](const ConfigClass &c) { return std::wstring(c.nsgmls.activeProfile.getString()); }},
        {"php timeout", [](const ConfigClass &c) { return std::to_wstring(c.php.timeout); }},
        {"mobile", [](const ConfigClass &c) { return std::to_wstring(c.mobile.mobileFlags); }},
        {"security", [](const ConfigClass &c) { return std::to_wstring(c.security.securityFlags); }},
        {"keywords", [](const ConfigClass &c) { return std::wstring(c.searchEngine.keywordExcludeList.getString()); }},
        {"tidy profiles", [](const ConfigClass &c) { return std::to_wstring(c.tidy.profiles.getCount()); }},
        {"tidy profile",
         [](const ConfigClass &c) {
             // An empty profile list reads as empty text, so a lost profile shows up as a mismatch
             // and not as an access to a missing entry.
             return c.tidy.profiles.getCount() > 0 ? std::wstring(c.tidy.profiles.get(0)->getString()) : L"";
         }},
        {"tidy window", [](const ConfigClass &c) { return std::to_wstring(c.tidy.windowLeft); }},
        {"spare word", [](const ConfigClass &c) { return std::to_wstring(c.spareWord); }},
        {"cached value", [](const ConfigClass &c) { return std::to_wstring(c.cachedValues[0]); }},
        {"registry key", [](const ConfigClass &c) { return std::wstring(c.registryKey.getString()); }},
    };
    for (const Field &field : fields)
        EXPECT_EQ(field.read(copy), field.read(assigned)) << field.name;
    // The copy's profile is its own.
    EXPECT_NE(copy.tidy.profiles.get(0), source.tidy.profiles.get(0));
}

// Load hook that fails whatever the handle and flags are.
int failingLoad(void *, int64_t, uint32_t)
{
    return -3;
}
// Load hook that succeeds only when it is called with flags of 1, and then answers the handle. Any
// other flags give -9, so a creation that succeeds also proves what was passed.
int goodLoad(void *, int64_t handle, uint32_t flags)
{
    return flags == 1 ? static_cast<int>(handle) : -9;
}

TEST_F(HandlesTest, StoredSettingsAndConfigurationLoadOnCreation)
{
    // The hook outlasts the test, so the former one is kept and put back at the end. The checks in
    // between are EXPECT and not ASSERT, because an ASSERT would leave the test before that
    // happens.
    ConfigurationOperationFn previous = setConfigurationOperationHook(failingLoad);
    EXPECT_EQ(ZEQGetNewHandle(kNewConfiguration | kNewReadStoredSettings), 0);
    // Without kNewReadStoredSettings nothing is loaded.
    EXPECT_EQ(ZEQGetNewHandle(kNewConfiguration | kNewLoadConfiguration), 1);
    CaptureStderr();
    // The hook's -3 reaches the caller as -5. Only this combination of both flags makes the load
    // count; each flag without the other created a handle above, even with the failing hook.
    EXPECT_EQ(ZEQGetNewHandle(kNewConfiguration | kNewReadStoredSettings | kNewLoadConfiguration), -5);
    EXPECT_EQ(GetCapturedStderr(),
              errorLine("ZEQGetNewHandle", "ZEQHTMLConfiguration() failed loading configuration file"));
    // The failed handle was freed again.
    EXPECT_EQ(getHandle(2), nullptr);
    setConfigurationOperationHook(goodLoad);
    // Slot 2 was given back by the failed creation, so this call takes it again.
    EXPECT_EQ(ZEQGetNewHandle(kNewConfiguration | kNewReadStoredSettings | kNewLoadConfiguration), 2);
    setConfigurationOperationHook(previous);
}

TEST_F(HandlesTest, FreedResultTakesItsEngineFromJobsAndRun)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    int64_t result = ZEQGetNewHandle(kNewResult);
    // Allocated with new and handed to the result; the test has no delete of its own. The job
    // points at the same engine, and that pointer has to be cleared when the result goes.
    auto *engine = new ValEngine;
    static_cast<ResultClass *>(getHandle(result))->engine = engine;
    static_cast<JobClass *>(getHandle(job))->engine = engine;
    ZEQFreeHandle(result, 0);
    EXPECT_EQ(static_cast<JobClass *>(getHandle(job))->engine, nullptr);
}

TEST_F(HandlesTest, FreedJobIsForgottenByItsEngine)
{
    int64_t job = ZEQGetNewHandle(kNewJob);
    // A local engine, in contrast to the test above: the job merely points at it, so freeing the
    // job must leave the engine alone and only clear its way back to the job.
    ValEngine engine;
    RunContext run;
    // The job has to be in the run record before copySettings, which is how the engine comes to
    // know it. The two -1 arguments leave the other places unset.
    run.setHandles(-1, job, -1);
    engine.copySettings(run);
    static_cast<JobClass *>(getHandle(job))->engine = &engine;
    ZEQFreeHandle(job, 0);
    EXPECT_EQ(engine.getJobContext().job, nullptr);
}

TEST_F(HandlesTest, RunRecordFindsItsHandlesByKind)
{
    int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    int64_t job = ZEQGetNewHandle(kNewJob);
    int64_t result = ZEQGetNewHandle(kNewResult);
    RunContext run;
    run.setHandles(config, job, result);
    EXPECT_EQ(run.configuration, getHandle(config));
    // Compared as base pointers, the type that getHandle answers.
    EXPECT_EQ(static_cast<ValidatorBaseClass *>(run.job), getHandle(job));
    EXPECT_EQ(static_cast<ValidatorBaseClass *>(run.result), getHandle(result));
    // Wrong kinds find nothing; negative indexes leave their slots.
    run.setHandles(job, -1, config);
    EXPECT_EQ(run.configuration, nullptr);
    EXPECT_NE(run.job, nullptr);
    EXPECT_EQ(run.result, nullptr);

    // An engine going away is forgotten by the job and result that point at it.
    run.setHandles(-1, -1, result);
    // The result was set again just above because the call before it had cleared it; the job is
    // still the one from the first call.
    ValEngine engine;
    ValEngine other;
    run.job->engine = &engine;
    run.result->engine = &other;
    // Only pointers equal to the given engine are cleared: the job loses its engine, while the
    // result keeps the other one.
    run.detach(&engine);
    EXPECT_EQ(run.job->engine, nullptr);
    EXPECT_EQ(run.result->engine, &other);
    // The result handle outlives the engines declared here, so its pointer has to be cleared
    // before the test ends.
    run.detach(&other);
    EXPECT_EQ(run.result->engine, nullptr);
}

TEST(HandleTable, GrowsOnlyWhenAsked)
{
    HandleTable table;
    EXPECT_EQ(table.getCount(), 0);
    // -1 stands for no empty slot, which is also the answer for a table without slots.
    EXPECT_EQ(table.findFree(), -1);
    auto *job = new JobClass;
    // Slot 0 doesn't exist yet and growing isn't allowed, so the table refuses and the job stays
    // with the test.
    EXPECT_FALSE(table.setAt(0, job, false));
    ASSERT_TRUE(table.setAt(0, job, true));
    // Growing adds more than the one slot asked for, which is why slot 1 is free right afterwards.
    EXPECT_GT(table.getCount(), 1);
    EXPECT_EQ(table.findFree(), 1);
    EXPECT_EQ(table.get(0), job);
    EXPECT_EQ(table.get(-1), nullptr);
    // take empties the slot and hands the object back, so the test deletes it at the end.
    EXPECT_EQ(table.take(0), job);
    EXPECT_EQ(table.findFree(), 0);
    delete job;
}

}  // namespace
