#include "api/EngineState.h"

#include <gtest/gtest.h>

#include "api/Handles.h"
#include "api/RunContext.h"

namespace {

ConfigClass *fakeConfig(uintptr_t n)
{
    return reinterpret_cast<ConfigClass *>(n);
}

TEST(EngineState, CurrentConfigIsRememberedOnlyOnce)
{
    EngineState state;
    EXPECT_EQ(state.currentConfigIndex(), -1);
    state.setCurrentConfig(3, fakeConfig(16));
    EXPECT_EQ(state.currentConfigIndex(), 3);
    EXPECT_EQ(state.getCurrentConfig(), fakeConfig(16));
    // A second configuration while one is remembered forgets both.
    state.setCurrentConfig(4, fakeConfig(32));
    EXPECT_EQ(state.currentConfigIndex(), 4);
    EXPECT_EQ(state.getCurrentConfig(), nullptr);
    state.setCurrentConfig(-1, fakeConfig(16));
    EXPECT_EQ(state.getCurrentConfig(), nullptr);
}

TEST(EngineState, InstanceIsWithdrawnWhenDestroyed)
{
    EXPECT_EQ(EngineState::instance(), nullptr);
    {
        EngineState state;
        EngineState::setInstance(&state);
        EXPECT_EQ(EngineState::instance(), &state);
        EXPECT_TRUE(state.isFlag80Clear());
        state.engineFlags = 0x80;
        EXPECT_FALSE(state.isFlag80Clear());
    }
    EXPECT_EQ(EngineState::instance(), nullptr);
}

TEST(EngineState, DefaultFilesLiveInTheCurrentDirectory)
{
    StrStore out(L"old");
    GlobalConfigClass::filePath(L"/ignored/dir", out, L"msgidcfg.xml");
    EXPECT_STREQ(out.getString(), L"./msgidcfg.xml");
}

TEST(RunContext, NegativeIndexesLeaveSlots)
{
    RunContext run;
    auto *marker = reinterpret_cast<ValidatorBaseClass *>(uintptr_t(64));
    run.job = marker;
    run.setHandles(0, -1, 5);
    EXPECT_EQ(run.configuration, nullptr);
    EXPECT_EQ(run.job, marker);
    EXPECT_EQ(run.result, nullptr);
}

}  // namespace
