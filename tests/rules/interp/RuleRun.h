#pragma once
// An interpreter without an engine, with a user-functions program and a way to run program
// text and read its variables and status, as the rule-language tests need them.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/StrStoreEx.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

class RuleRun {
public:
    explicit RuleRun(const wchar_t *userFunctions = L"function zzNone() {}")
    {
        functions = std::make_unique<ZrProgramStore>(nullptr, 1);
        functions->tokenize(StrStoreEx(StrStore(userFunctions)), ZrProgramStore::buildFunctionTable);
        interpreter.setFunctionsProgram(functions.get());
    }

    // Tokenises and runs the text as one program under the program type; false when the text
    // does not tokenise.
    bool run(const wchar_t *text, uint32_t type = InterpreterW::programStartOfValidation)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(text)), 0);
        if (program->hasError())
            return false;
        interpreter.executeProgram(program.get(), type);
        return true;
    }

    // The value of one expression, evaluated with its value wanted.
    VarStore value(const wchar_t *expression)
    {
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(expression)), 0);
        VarStore result;
        if (program->hasError())
            return result;
        ZrProgramStore view(&interpreter.getStatus(), 0);
        view.attach(*program);
        interpreter.getStatus().clear();
        interpreter.evaluate(result, view, true);
        return result;
    }

    // The variable's value as "type:text" ("missing" when there is no such variable).
    std::wstring variable(const wchar_t *name)
    {
        SymbolValueEntry *entry = interpreter.getVariables().find(name);
        return entry != nullptr ? shown(entry->value) : L"missing";
    }

    static std::wstring shown(VarStore value)
    {
        std::wstring out = value.getTypeName();
        if (value.isString() || value.isNumber())
            out += std::wstring(L":") + value.getText();
        if (value.isArray()) {
            StrStore text;
            appendValue(text, value);
            out += std::wstring(L":") + text.getString();
        }
        return out;
    }

    // The answer of checkStringEx with the mode and number on the text.
    int64_t checkString(int32_t mode, int32_t number, const wchar_t *text)
    {
        StrStore value(text);
        return checkStringExRP(interpreter, mode, number, &value);
    }

    uint32_t code() { return interpreter.getStatus().getCode(); }
    std::wstring error()
    {
        StrStore text;
        interpreter.getStatus().getText(text);
        return text.getString();
    }

    InterpreterW interpreter;
    std::unique_ptr<ZrProgramStore> functions;
    std::unique_ptr<ZrProgramStore> program;
};

// The answer checkStringEx should give with the mode and number on the text.
struct StringCheckCase {
    int32_t mode;
    int32_t number;
    const wchar_t *text;
    int64_t answer;
};

// Checks each case's answer, all in the one run; failures show the number, mode and the text's
// start.
template <typename Cases>
void expectStringChecks(RuleRun &run, const Cases &cases)
{
    for (const StringCheckCase &c : cases)
        EXPECT_EQ(run.checkString(c.mode, c.number, c.text), c.answer)
            << c.number << " mode " << c.mode << " on \"" << std::wstring(c.text).substr(0, 30) << "\"";
}

// A program, and what one variable and the status code hold after it.
struct ProgramCase {
    const wchar_t *program;
    const wchar_t *variable;
    const wchar_t *expected;  // the variable as "type:text" (arrays in their concatenation form)
    uint32_t code = 0;
};

// Runs the case's program in a fresh interpreter and checks the variable and the status code.
inline void expectProgramCase(const ProgramCase &c)
{
    RuleRun run;
    ASSERT_TRUE(run.run(c.program)) << c.program;
    EXPECT_EQ(run.code(), c.code) << c.program << " " << run.error();
    EXPECT_EQ(run.variable(c.variable), c.expected) << c.program;
}
