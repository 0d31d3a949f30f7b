#pragma once
// Table rows for the built-in families: a program, the variable it leaves and the status code.
#include <gtest/gtest.h>

#include <string>

#include "tests/rules/interp/RuleRun.h"

struct BuiltinCase {
    const wchar_t *program;
    const wchar_t *expected;  // $r as "type:text" (arrays in their concatenation form)
    uint32_t code = 0;
};

inline void checkCases(std::initializer_list<BuiltinCase> cases, uint32_t permissions = 0)
{
    for (const BuiltinCase &c : cases) {
        RuleRun run;
        run.interpreter.setPermissionWord(permissions);
        ASSERT_TRUE(run.run(c.program)) << c.program;
        EXPECT_EQ(run.code(), c.code) << c.program << " " << run.error();
        EXPECT_EQ(run.variable(L"r"), c.expected) << c.program;
    }
}
