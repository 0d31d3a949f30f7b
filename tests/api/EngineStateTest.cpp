/*
 * Checks the state the engine keeps for the whole process: the remembered configuration, the ring
 * of kept texts, the instance pointer, the global settings with their debug log, and start and
 * shutdown. The state tests work on an EngineState of their own, and the one that replaces the
 * shared instance pointer puts it back. The shutdown tests run in a child process, where they
 * gather their findings in one bool and hand it to the parent as the exit code.
 */
#include "api/EngineState.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "api/EngineLifecycle.h"
#include "api/HandleTable.h"
#include "api/Handles.h"
#include "api/ValidatorBaseClass.h"
#include "core/Exception.h"
#include "css/db/StyleStandardTitlePool.h"
#include "vocab/VocabularySets.h"

namespace {

// Makes a pointer that is only stored and compared. There is no object behind it, so it must never
// be followed.
ConfigClass *fakeConfig(uintptr_t n)
{
    return reinterpret_cast<ConfigClass *>(n);
}

TEST(EngineState, CurrentConfigIsRememberedOnlyOnce)
{
    EngineState state;
    EXPECT_EQ(state.currentConfigIndex(), -1);
    state.setCurrentConfiguration(3, fakeConfig(16));
    EXPECT_EQ(state.currentConfigIndex(), 3);
    EXPECT_EQ(state.getCurrentConfig(), fakeConfig(16));
    // A second configuration while one is remembered forgets both.
    state.setCurrentConfiguration(4, fakeConfig(32));
    // The index follows the new configuration while the pointer becomes null, so a valid index
    // does not imply a remembered pointer.
    EXPECT_EQ(state.currentConfigIndex(), 4);
    EXPECT_EQ(state.getCurrentConfig(), nullptr);
    // Once forgotten, the pointer does not come back, even when the configuration first remembered
    // is passed again.
    state.setCurrentConfiguration(-1, fakeConfig(16));
    EXPECT_EQ(state.getCurrentConfig(), nullptr);
}

TEST(EngineState, KeptTextsLiveForTheNextRingfulOfTexts)
{
    EngineState state;
    std::vector<const wchar_t *> kept;
    // Fills each slot exactly once, which brings the next slot back to 0.
    for (int i = 0; i < EngineState::kStringRingSize; i++)
        kept.push_back(state.keepString(StrStore(std::to_wstring(i).c_str())));
    EXPECT_EQ(state.nextRingSlot(), 0);
    // The caller's text is copied, not borrowed.
    StrStore source(L"latest");
    // This text takes slot 0 again, so kept[0] must not be read from here on; the loop below
    // starts at 1 for that reason.
    const wchar_t *latest = state.keepString(source);
    source.setString(L"changed");
    EXPECT_STREQ(latest, L"latest");
    EXPECT_EQ(state.nextRingSlot(), 1);
    // The first slot was reused; the 1023 texts after it are intact.
    for (int i = 1; i < EngineState::kStringRingSize; i++)
        ASSERT_STREQ(kept[i], std::to_wstring(i).c_str());
}

TEST(EngineState, EmptyAndNullTextsDoNotUseTheRing)
{
    EngineState state;
    // One real text moves the ring to slot 1. The three calls after it must leave it there, as an
    // empty or null text would otherwise push out a text still in use.
    state.keepStringA(L"x");
    EXPECT_STREQ(state.keepString(StrStore()), L"");
    EXPECT_STREQ(state.keepStringA(L""), L"");
    // Null stays null and does not turn into an empty text.
    EXPECT_EQ(state.keepStringA(nullptr), nullptr);
    EXPECT_EQ(state.nextRingSlot(), 1);
}

TEST(EngineState, InstanceIsWithdrawnWhenDestroyed)
{
    // The pointer is shared by the whole test program, so it is saved here and put back at the end
    // for the tests that follow.
    EngineState *previous = EngineState::instance();
    {
        EngineState state;
        EngineState::setInstance(&state);
        EXPECT_EQ(EngineState::instance(), &state);
        EXPECT_TRUE(state.isFlag80Clear());
        state.engineFlags = 0x80;
        EXPECT_FALSE(state.isFlag80Clear());
    }
    // The destructor at the end of the block cleared the pointer, which would otherwise lead to a
    // dead object.
    EXPECT_EQ(EngineState::instance(), nullptr);
    EngineState::setInstance(previous);
}

TEST(GlobalConfigClass, DefaultFilesLiveInTheCurrentDirectory)
{
    StrStore out(L"old");
    // The directory is ignored and the old content of out is replaced, not appended to.
    GlobalConfigClass::filePath(L"/ignored/dir", out, L"msgidcfg.xml");
    EXPECT_STREQ(out.getString(), L"./msgidcfg.xml");
    GlobalConfigClass::filePath(nullptr, out, L"qmcheckV260.cfg");
    EXPECT_STREQ(out.getString(), L"./qmcheckV260.cfg");
}

TEST(GlobalConfigClass, InitializeDropsOneTrailingBackslash)
{
    GlobalConfigClass config;
    // Written without escapes this ends in two backslashes; one goes and one stays.
    config.workDirectory.setString(L"C:\\work\\\\");
    config.initialize();
    EXPECT_STREQ(config.workDirectory.getString(), L"C:\\work\\");
}

// The debug log goes to a relative path, so the test writes in a scratch folder of its own.
TEST(GlobalConfigClass, DebugLogAppendsOneLinePerTextUnderItsFixedName)
{
    // The current directory belongs to the whole process. It is put back before the last check,
    // and later tests depend on that.
    const std::filesystem::path previous = std::filesystem::current_path();
    const std::filesystem::path scratch = std::filesystem::path(testing::TempDir()) / "qm_debug_log";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    GlobalConfigClass config;
    EXPECT_STREQ(config.debugLogName().getString(), L"./QORDebugLog-V260.txt");
    // The same object comes back each time, so the name is not built anew for each call.
    EXPECT_EQ(&config.debugLogName(), &config.debugLogName());
    // A null text writes no line and does not even create the file.
    DebugLog(config, nullptr);
    EXPECT_FALSE(std::filesystem::exists("QORDebugLog-V260.txt"));
    DebugLog(config, L"first");
    DebugLog(config, L"caf\u00e9");
    std::ifstream in("QORDebugLog-V260.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
    // Each line is a number, four blanks, the (DLL) mark and the text. The é must arrive as the
    // two UTF-8 bytes c3 a9.
    const std::regex line("[0-9]+    \\(DLL\\): first\n[0-9]+    \\(DLL\\): caf\xc3\xa9\n");
    EXPECT_TRUE(std::regex_match(text, line)) << text;
}

// The shutdown counter is process-wide, so these run in a fresh copy of the test program.
class EngineLifecycleDeathTest : public ::testing::Test {
protected:
    // In this style the child starts the test program anew instead of going on from a fork, so the
    // counter and other statics begin untouched.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineLifecycleDeathTest, OnlyTheFirstShutdownTearsDown)
{
    // The && chain stops at the first failure, so later calls are skipped and the exit code is 1.
    // The first shutdown answers 0 and empties the title pool; the next ones answer 2 and 3 and
    // leave a running engine behind.
    EXPECT_EXIT(
        {
            bool ok = ZEQInitializeEngine() == 1 && EngineState::instance() != nullptr;
            ok = ok && ZEQInitializeEngine() == 1;
            int64_t job = ZEQGetNewHandle(kNewJob);
            ok = ok && cssStandardTitlePool().intern(L"CSS Fonts Module Level 4") != nullptr;
            ok = ok && job == 0 && ZEQShutdownEngine() == 0;
            ok = ok && EngineState::instance() == nullptr && HandleTable::instance() == nullptr;
            ok = ok && cssStandardTitlePool().getCount() == 0;
            // A later call starts the engine again but only counts.
            ok = ok && ZEQShutdownEngine() == 2 && EngineState::instance() != nullptr;
            ok = ok && ZEQShutdownEngine() == 3 && HandleTable::instance() != nullptr;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineLifecycleDeathTest, ShutdownDeletesLockedHandlesToo)
{
    // The lock is never released, and the shutdown must still take down the whole handle table.
    EXPECT_EXIT(
        {
            ZEQInitializeEngine();
            int64_t result = ZEQGetNewHandle(kNewResult);
            ZEQHandle(result, kHandleLock);
            bool ok = ZEQShutdownEngine() == 0 && HandleTable::instance() == nullptr;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineLifecycleDeathTest, StartBuildsTheWordSetsOnceAndStartsAgainAfterTeardown)
{
    // The word sets outlive the teardown. The second start has to notice this and skip the build,
    // which would throw; the count of 387 shows that the set is still filled.
    EXPECT_EXIT(
        {
            bool ok = !areVocabularySetsBuilt();
            ok = ok && ZEQInitializeEngine() == 1 && areVocabularySetsBuilt();
            ok = ok && ZEQShutdownEngine() == 0;
            ok = ok && ZEQInitializeEngine() == 1 && EngineState::instance() != nullptr;
            ok = ok && metaNameSet.size() == 387;
            // Only a direct second build is refused.
            try {
                // Reaching the line after this call means that the second build was accepted,
                // which fails the test.
                buildVocabularySets();
                ok = false;
            } catch (const Exception &e) {
                ok = ok && std::wstring(e.getText()) == L"2018081400";
            }
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ValidatorBaseClass, TypeNames)
{
    EXPECT_STREQ(ValidatorBaseClass(ValidatorBaseClass::kindConfig).getTypeName(), L"config");
    EXPECT_STREQ(ValidatorBaseClass(ValidatorBaseClass::kindJob).getTypeName(), L"job");
    EXPECT_STREQ(ValidatorBaseClass(ValidatorBaseClass::kindResult).getTypeName(), L"result");
    // -1 stands for a kind not yet set and has its own name; a number outside the known kinds,
    // such as 3, gets the error text.
    EXPECT_STREQ(ValidatorBaseClass(-1).getTypeName(), L"not set");
    EXPECT_STREQ(ValidatorBaseClass(3).getTypeName(), L"error?? unknown type");
}

TEST(EngineLifecycle, DefaultLocaleWritesNumbersWithAPoint)
{
    // printf takes its decimal sign from the process locale; under one with a decimal comma this
    // would give 1,5.
    setDefaultLocale();
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", 1.5);
    EXPECT_STREQ(text, "1.5");
}

}  // namespace
