#pragma once
// Tests of the engine interface share the process-wide engine: each starts it and leaves no
// handle behind, so the tests pass alone and together.
#include <gtest/gtest.h>

#include <string>

#include "api/EngineLifecycle.h"
#include "api/Handles.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { ZEQInitializeEngine(); }
    void TearDown() override { ZEQFreeHandle(0, 1); }

    // The handle's own error line, as the interface writes it.
    static std::string errorLine(const char *function, const char *reason)
    {
        return std::string("Error in ") + function + "(): " + reason + "\n";
    }
};
