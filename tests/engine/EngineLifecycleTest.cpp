#include <gtest/gtest.h>

#include "api/EngineState.h"
#include "api/FlagValues.h"
#include "core/Exception.h"
#include "engine/StyleLink.h"
#include "tests/engine/RunFixture.h"

namespace {

class EngineLifecycleTest : public RunFixture {
protected:
    // A result and job set up the way a run hands them to a new engine.
    ValEngine *startEngine(int64_t &job, int64_t &result)
    {
        job = newJob(6, writeFile("a.html", "<p>x</p>\n"), kNormalJob, kNormalFormat);
        result = ZEQGetNewHandle(kNewResult);
        RunContext context;
        context.configuration = config();
        context.job = jobOf(job);
        context.result = resultOf(result);
        auto *engine = new ValEngine();
        resultOf(result)->engine = engine;
        jobOf(job)->engine = engine;
        engine->copySettings(context);
        return engine;
    }
};

TEST_F(EngineLifecycleTest, InitializeWithoutItsFlagChangesNothing)
{
    int64_t job, result;
    ValEngine *engine = startEngine(job, result);
    EXPECT_EQ(engine->Initialize(0), 0);
    EXPECT_FALSE(engine->isInitialized());
    EXPECT_EQ(engine->getRunConfigHandle(), -1);
    EXPECT_FALSE(resultOf(result)->messages);
    // afterRun without a set-up gives nothing back.
    IntStore enabled;
    enabled.add(5);
    config()->getCfgStore()->setEnabledCategories(enabled);
    engine->afterRun();
    EXPECT_EQ(config()->getCfgStore()->enabledCategories().size(), 1u);
}

TEST_F(EngineLifecycleTest, InitializeRefusesAMissingJobOrConfiguration)
{
    int64_t job, result;
    ValEngine *engine = startEngine(job, result);
    RunContext context = engine->getJobContext();
    context.job = nullptr;
    engine->copySettings(context);
    EXPECT_EQ(engine->Initialize(1), -6);
    context.configuration = nullptr;
    engine->copySettings(context);
    EXPECT_EQ(engine->Initialize(1), -2);
    context.result = nullptr;
    context.configuration = config();
    context.job = jobOf(job);
    engine->copySettings(context);
    EXPECT_EQ(engine->Initialize(1), -2);
}

TEST_F(EngineLifecycleTest, TheRunsCopyOfTheConfigurationSeesItsElements)
{
    int64_t job, result;
    ValEngine *engine = startEngine(job, result);
    ASSERT_EQ(engine->Initialize(1), 0);
    ConfigClass *copy = engine->getRunConfig();
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, config());
    // Look-ups through the copy, and through the engine's current configuration (the copy,
    // since the caller's own is private), find the loaded elements.
    ASSERT_NE(copy->getCfgStore(), nullptr);
    EXPECT_TRUE(copy->getCfgStore()->hasOrdinaryTagNames());
    EXPECT_NE(copy->getCfgStore()->findTagName(L"p"), nullptr);
    ConfigClass *current = EngineState::instance()->getCurrentConfig();
    ASSERT_EQ(current, copy);
    EXPECT_EQ(current->getCfgStore(), config()->getCfgStore());

    // Options the run changes are changed in the copy only.
    engine->setRunOption(OutputFlag::comments, false);
    EXPECT_FALSE(engine->isOptionSet(OutputFlag::comments));
    EXPECT_EQ(ZEQGetFlag(configHandle, OutputFlag::comments), 1);

    // After the run the copy lets go of the database; freeing it leaves the database alone.
    engine->afterRun();
    EXPECT_EQ(copy->getCfgStore(), nullptr);
    ZEQFreeHandle(result, 0);
    ASSERT_NE(config()->getCfgStore(), nullptr);
    EXPECT_TRUE(config()->getCfgStore()->hasOrdinaryTagNames());
}

TEST_F(EngineLifecycleTest, AnOptionChangedDuringTheRunIsSeenAtTheNextQuestion)
{
    // Where an option's word lies is kept between questions; the word itself is read each time,
    // whatever changed it, and a later run's copy of the configuration is read afresh.
    for (int runNumber = 0; runNumber < 2; runNumber++) {
        int64_t job, result;
        ValEngine *engine = startEngine(job, result);
        ASSERT_EQ(engine->Initialize(1), 0);
        EXPECT_TRUE(engine->isOptionSet(OutputFlag::comments)) << runNumber;
        engine->setRunOption(OutputFlag::comments, false);
        EXPECT_FALSE(engine->isOptionSet(OutputFlag::comments)) << runNumber;
        engine->setRunOption(OutputFlag::comments, true);
        EXPECT_TRUE(engine->isOptionSet(OutputFlag::comments)) << runNumber;
        ConfigClass *copy = engine->getRunConfig();
        ASSERT_NE(copy, nullptr);
        copy->validator.outputFlags &= ~static_cast<int32_t>(optionMask(OutputFlag::comments));
        EXPECT_FALSE(engine->isOptionSet(OutputFlag::comments)) << runNumber;
        engine->afterRun();
        ZEQFreeHandle(result, 0);
    }
}

TEST_F(EngineLifecycleTest, OneEngineReadsEachRunsOwnCopyAndTheWordTheMaskNames)
{
    // The engine is used again for a second run after the caller changed its configuration:
    // the second run's questions are answered from the second copy, not from the first.
    int64_t job, result;
    ValEngine *engine = startEngine(job, result);
    for (const bool comments : {true, false}) {
        ZEQSetFlag(configHandle, OutputFlag::comments, comments ? 1 : 0);
        ASSERT_EQ(engine->Initialize(1), 0);
        EXPECT_EQ(engine->isOptionSet(OutputFlag::comments), comments);
        engine->afterRun();
    }
    ZEQSetFlag(configHandle, OutputFlag::comments, 1);

    // One identifier reads the link-checking word for some bits and the network word for the
    // others; a bit in either word is found only through its own word.
    ASSERT_EQ(engine->Initialize(1), 0);
    ConfigClass *copy = engine->getRunConfig();
    ASSERT_NE(copy, nullptr);
    struct Case {
        int32_t linkFlags;
        uint32_t networkFlags;
        uint32_t mask;
        bool set;
    };
    const Case cases[] = {
        {0x2, 0, 0x2, true},       {0x2, 0, 0x4, false},       {0, 0x4, 0x4, true},       {0, 0x4, 0x2, false},
        {0x8000, 0, 0x8000, true}, {0, 0x8000, 0x8000, false}, {0x4, 0x2, 0x8002, false}, {0, 0, 0x1, false},
    };
    for (const Case &c : cases) {
        copy->linkChecking.flags = c.linkFlags;
        copy->network.flags = c.networkFlags;
        EXPECT_EQ(engine->isOptionSet(kFlagLinkCheckingOrNetwork, c.mask), c.set)
            << std::hex << c.linkFlags << " " << c.networkFlags << " " << c.mask;
    }
    engine->afterRun();
    ZEQFreeHandle(result, 0);
}

TEST_F(EngineLifecycleTest, TheCallersConfigurationIsTheSameAfterARun)
{
    const int32_t outputWord = ZEQGetFlag(configHandle, kWordOutput, 0);
    const int32_t validatorWord = ZEQGetFlag(configHandle, kWordValidator, 0);
    // A ColdFusion page switches the server-code option on for its run.
    ResultClass *result = runDocument("page.cfm", "<p>x</p>\n");
    EXPECT_TRUE(result->engine->isOptionSet(ValidatorFlag::serverCodeInDocument));
    EXPECT_EQ(ZEQGetFlag(configHandle, kWordOutput, 0), outputWord);
    EXPECT_EQ(ZEQGetFlag(configHandle, kWordValidator, 0), validatorWord);
    EXPECT_EQ(ZEQGetFlag(configHandle, ValidatorFlag::serverCodeInDocument), 0);
}

TEST_F(EngineLifecycleTest, FreeingTheResultLeavesTheJobWithoutAnEngine)
{
    int64_t job = newJob(6, writeFile("a.html", "<p>x</p>\n"), kNormalJob, kNormalFormat);
    int64_t first = run(job);
    ASSERT_GE(first, 0);
    EXPECT_EQ(jobOf(job)->engine, resultOf(first)->engine);
    int64_t second = run(job);
    ASSERT_GE(second, 0);
    EXPECT_EQ(jobOf(job)->engine, resultOf(second)->engine);
    ZEQFreeHandle(second, 0);
    EXPECT_EQ(jobOf(job)->engine, nullptr);
    ZEQFreeHandle(first, 0);
    EXPECT_EQ(jobOf(job)->engine, nullptr);
}

TEST_F(EngineLifecycleTest, AJobFreedBeforeItsResultsIsForgottenByEveryEngine)
{
    int64_t job = newJob(6, writeFile("a.html", "<p>x</p>\n"), 0x1, 0x0);
    int64_t first = run(job);
    int64_t second = run(job);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    ZEQFreeHandle(job, 0);
    for (int64_t handle : {first, second}) {
        ValEngine *engine = resultOf(handle)->engine;
        EXPECT_EQ(engine->getJobContext().job, nullptr);
        engine->writeReport();  // nothing to write without the job
        EXPECT_EQ(resultOf(handle)->outputText.getLineCount(), 0);
    }
}

// A failure that escapes the run after the token loop (here the checks of the collected styles)
// used to leave no report at all, so that the page passed for one without findings: the report
// is written, with the internal error in it.
TEST_F(EngineLifecycleTest, AFailureAfterTheTokenLoopStillWritesTheReportWithTheError)
{
    const StyleCheckerCalls *installed = styleCheckerCalls();
    const StyleCheckerCalls saved = installed != nullptr ? *installed : StyleCheckerCalls{};
    static int stand;
    StyleCheckerCalls failing;
    failing.create = [](ValEngine *) { return reinterpret_cast<StyleChecker *>(&stand); };
    failing.destroy = [](StyleChecker *) {};
    failing.refreshSettings = [](StyleChecker *) {};
    failing.checkStyleRules = [](StyleChecker *) { throw Exception(L"checkStyleRules(): a test failure"); };
    setStyleCheckerCalls(failing);
    ZEQSetFlag(configHandle, StyleCheckerFlag::cssChecking, true);
    const ResultClass *result = runDocument("a.html", "<p>x</p>\n");
    const std::string report = result != nullptr ? utf8(result->outputText) : std::string();
    // The run's engine, which holds the stand-in checker, goes before the real calls come back.
    if (result != nullptr)
        ZEQFreeHandle(result->getHandle(), 0);
    setStyleCheckerCalls(saved);
    ASSERT_NE(result, nullptr);
    EXPECT_NE(report.find("2019070500: "), std::string::npos) << report;
    EXPECT_NE(report.find("a test failure"), std::string::npos) << report;
}

}  // namespace
