// The job-level programs, the numbered texts and the flag sets inside a run: the mode comments
// with their prefixes and the option changes of each mode, the document type descriptions, the
// run-state flag set and the CSS advice for the current tag.
#include <gtest/gtest.h>

#include <string>

#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "config/CfgStore.h"
#include "config/ValidatorConfigClass.h"
#include "engine/ValEngine.h"
#include "engine/refs/ReferenceState.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarSet.h"
#include "tests/engine/HtmlRunFixture.h"

namespace {

// Runs small HTML pages through the engine with short rule programs installed in the
// configuration, then checks what the run left behind. One helper installs a start program and
// sets the job's mode, and the tests read the messages, option bits or run flags of the result.
// The other installs an end program that stores its answer in a variable, which is read back from
// the interpreter afterwards. Programs and options go into the configuration before the run
// starts, and the result's engine must still exist when a test looks into it.
constexpr uint32_t kPartialFormat = 0x200;

class JobProgramRun : public HtmlRunFixture {
protected:
    // Runs a small document with the start program given and the job's mode index.
    ResultClass *runMode(int32_t mode, bool partial, const wchar_t *startProgram)
    {
        // Slot 3 holds the start program here and slot 2 the end program in endVariable; both must
        // be filled before the run.
        config()->getCfgStore()->setGlobalProgram(3, startProgram);
        const int64_t job =
            newJob(6, writeFile("page.html", "<p>x</p>\n"), kNormalJob, partial ? kPartialFormat : kNormalFormat);
        // The mode is a property of the job, so it is set between creating the job and running it.
        EXPECT_GE(ZEQSetInteger(job, kIntModeIndex, mode), 0);
        const int64_t result = run(job);
        EXPECT_GE(result, 0);
        // A negative result is an error code and not a handle, so callers get null and must test
        // it before use.
        return result >= 0 ? resultOf(result) : nullptr;
    }

    // Runs the document and answers the text variable the end program left.
    std::wstring endVariable(const std::string &page, const wchar_t *endProgram, const wchar_t *name,
                             uint32_t docTypeFlags = 1024)
    {
        config()->getCfgStore()->setGlobalProgram(2, endProgram);
        ResultClass *result = html(page, docTypeFlags);
        // The bracketed markers keep a failed run and an unset variable apart from a variable that
        // holds an empty text.
        if (result == nullptr || result->engine == nullptr)
            return L"(no run)";
        const SymbolValueEntry *entry = result->engine->getInterpreter()->getVariables().find(name);
        if (entry == nullptr)
            return L"(missing)";
        // The entry is const and may hold a number, so a copy is converted to text and the
        // engine's own variable keeps its type.
        VarStore copy(entry->value);
        copy.convertToString();
        return copy.getStringIfString() != nullptr ? copy.getStringIfString()->getString() : L"";
    }

    // Answers the first message with this id; "(none)" lets a test state that a message must be
    // absent.
    static std::string commentWithId(const ResultClass *result, int32_t id)
    {
        for (const Seen &m : seen(result))
            if (m.id == id)
                return m.text;
        return "(none)";
    }
};

}  // namespace

// The prefix order differs by mode: mode 1 puts [58] before [PARTIAL], mode 7 puts [PARTIAL]
// before [112], and mode 6 shows no prefix even for a partial job. Setting $jobsubtypesetbyflag to
// 0 before program 128 drops both the flag number and the sentence on how to disable the mode.
TEST_F(JobProgramRun, ModeCommentsCarryTheirPrefixes)
{
    option(OutputFlag::comments, true);
    option(OutputFlag::moreInfo, false);
    struct Case {
        int32_t mode;
        bool partial;
        const wchar_t *program;
        int32_t id;
        const char *text;
    } cases[] = {
        {1, false, L"runProgram(128);", 2002071602,
         "[58] \"Errors only\" mode enabled. Check (enable) flag 58 to disable this mode."},
        {1, true, L"runProgram(128);", 2002071602,
         "[58] [PARTIAL] \"Errors only\" mode enabled. Check (enable) flag 58 to disable this mode."},
        {1, true, L"$jobsubtypesetbyflag = 0; runProgram(128);", 2002071602, "[PARTIAL] \"Errors only\" mode enabled."},
        {2, false, L"$jobsubtypesetbyflag = 0; runProgram(128);", 2002071603,
         "\"Errors and warnings only\" mode enabled."},
        {7, true, L"runProgram(128);", 2005051901,
         "[PARTIAL] [112] \"HTML Tidy messages only\" mode enabled. Check (enable) flag 112 to disable this mode."},
        {6, true, L"runProgram(128);", 2002072900, "\"Standards-compliant check\" mode enabled."},
        {4, true, L"runProgram(128);", 2002091800, "[PARTIAL] \"Deprecation messages only\" mode enabled."},
        {12, false, L"runProgram(128);", 2015091500, "\"JSHint messages only\" mode enabled."},
    };
    for (const Case &c : cases) {
        // Set again for each row, because mode 1 is itself expected to switch comments off during
        // a run.
        option(OutputFlag::comments, true);
        ResultClass *result = runMode(c.mode, c.partial, c.program);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(commentWithId(result, c.id), c.text) << c.mode;
    }
    // With moreInfo on, the text gains a second sentence; the rows above ran with it off and
    // expect the short form.
    option(OutputFlag::moreInfo, true);
    ResultClass *result = runMode(3, false, L"runProgram(128);");
    EXPECT_EQ(commentWithId(result, 2002082800),
              "\"Accessibility messages only\" mode enabled. Only messages in accessibility related categories will "
              "be displayed (if any).");
    // Mode 0 is the full mode and 13 lies one past the highest mode in the table, so neither may
    // announce a mode. The ids are those of modes 1, 2, 6 and 12.
    for (int32_t mode : {0, 13}) {
        result = runMode(mode, false, L"runProgram(128);");
        ASSERT_NE(result, nullptr);
        for (int32_t id : {2002071602, 2002071603, 2002072900, 2015091500})
            EXPECT_EQ(commentWithId(result, id), "(none)") << mode;
    }
}

TEST_F(JobProgramRun, ModesChangeTheRunsOptions)
{
    struct Case {
        int32_t mode;
        int32_t option;
        uint32_t mask;
        bool on;
    } cases[] = {
        {1, kFlagOutput, optionMask(OutputFlag::warnings), false},
        {1, kFlagOutput, optionMask(OutputFlag::messages), false},
        {1, kFlagOutput, optionMask(OutputFlag::comments), false},
        {1, kFlagValidator, 0x2, true},
        {1, kFlagValidator, 0x400, true},
        {1, kFlagValidator, 0x400000, false},
        {2, kFlagOutput, optionMask(OutputFlag::warnings), true},
        {2, kFlagOutput, optionMask(OutputFlag::messages), false},
        {5, kFlagSearchEngine, 0x10000, true},
        {5, kFlagTidy, 0x1, false},
        {7, kFlagTidy, 0x1, true},
        {10, kFlagJavaScript, 0x10000, true},
        {11, kFlagJsLint, 0x1, true},
        {8, kFlagValidator, 0x2000000, false},
    };
    for (const Case &c : cases) {
        // The option starts at the opposite of the expected value, so a row can pass only if the
        // run changed it. For mode 2, warnings start off and must end on.
        option(c.option, c.mask, !c.on);
        ResultClass *result = runMode(c.mode, false, L"$jobsubtypesetbyflag = 0; runProgram(128);");
        ASSERT_NE(result, nullptr);
        ASSERT_NE(result->engine, nullptr);
        // Read from the engine and not from the configuration, since the mode changes the options
        // of the run.
        EXPECT_EQ(result->engine->isOptionSet(c.option, c.mask), c.on) << c.mode << " " << c.option << " " << c.mask;
    }
    struct RunCase {
        int32_t mode;
        uint32_t bits;
        uint32_t expected;
    } runCases[] = {
        {3, 0x20 | 0x80000, 0x80000}, {7, 0x20, 0x20}, {10, 0x20 | 0x200000, 0x20 | 0x200000}, {6, 0x20, 0}};
    // Bits named in the mask but not in the expected value must be clear: mode 3 needs 0x80000 set
    // and 0x20 unset.
    for (const RunCase &c : runCases) {
        ResultClass *result = runMode(c.mode, false, L"runProgram(128);");
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->engine->run().flags & c.bits, c.expected) << c.mode;
    }
}

TEST_F(JobProgramRun, RunStateFlagSetReadsAndSetsItsBits)
{
    // setFlag answers the value from before the call, and -1 as third argument only reads. So $a
    // is 0, $b reads the 1 just set, $c is -1 because bit 8 is refused, $d is the old 1 and $e
    // reads 0. Starting $r with '' makes + join texts.
    const std::wstring answer =
        endVariable("<p>x</p>\n",
                    L"$a = setFlag(300, 2, 1); $b = setFlag(300, 2, -1); $c = setFlag(300, 8, 1); "
                    L"$d = setFlag(300, 2, 0); $e = setFlag(300, 2, -1); $r = '' + $a; $r = $r + ':' + $b; "
                    L"$r = $r + ':' + $c; $r = $r + ':' + $d; $r = $r + ':' + $e;",
                    L"r");
    EXPECT_EQ(answer, L"0:1:-1:1:0");
}

TEST_F(JobProgramRun, DocumentTypeDescriptions)
{
    // Number 14 gives the description, 15 adds the fitting article ("an HTML5" but "a strict XHTML
    // 1.0"), and 19 puts the version before the variant.
    const wchar_t *program = L"$r = getValueString(14) + '|' + getValueString(15) + '|' + getValueString(19);";
    EXPECT_EQ(endVariable("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                          "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<p>x</p>\n",
                          program, L"r"),
              L"strict XHTML 1.0|a strict XHTML 1.0|XHTML 1.0 Strict");
    EXPECT_EQ(endVariable("<!DOCTYPE html>\n<p>x</p>\n", program, L"r"), L"HTML5|an HTML5|HTML5");
    // A public identifier without a system identifier is enough for the description.
    EXPECT_EQ(
        endVariable("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\n<p>x</p>\n", program, L"r"),
        L"transitional HTML 4.01|a transitional HTML 4.01|HTML 4.01 Transitional");
}

TEST_F(JobProgramRun, CssAdviceUsesTheCurrentTagsValue)
{
    config()->getCfgStore()->addEntry(CfgStore::attributes, L"border", -1, 0, 0, 0, 0);
    config()->getCfgStore()->addEntry(CfgStore::attributes, L"hspace", -1, 0, 0, 0, 0);
    config()->getCfgStore()->addEntry(CfgStore::attributes, L"bgcolor", -1, 0, 0, 0, 0);
    // Numbers 39 and 37 answer for border and hspace; 17 must stay empty for these tags, which
    // leaves the text ending in a bar.
    const wchar_t *program = L"$r = getValueString(39) + '|' + getValueString(37) + '|' + getValueString(17);";
    // A border of 0 is suggested without unit or line style, and the 5px of hspace is carried into
    // both margin examples.
    EXPECT_EQ(endVariable("<img border=\"0\" hspace=\"5px\" alt=\"\">\n", program, L"r"),
              L" Instead of the \"border\" attribute, consider using the border CSS properties. Example: "
              L"style=\"border: 0\".| Instead of the \"hspace\" attribute, consider using the \"margin\", "
              L"\"margin-left\", and/or \"margin-right\" CSS properties. Example: style=\"margin: 0 5px\" or "
              L"style=\"margin-left: 5px; margin-right: 5px\".|");
    // Here 2 becomes "2px solid", while "auto" holds no length, so the example uses 10px.
    EXPECT_EQ(endVariable("<img border=\"2\" hspace=\"auto\" alt=\"\">\n", program, L"r"),
              L" Instead of the \"border\" attribute, consider using the border CSS properties. Example: "
              L"style=\"border: 2px solid\".| Instead of the \"hspace\" attribute, consider using the \"margin\", "
              L"\"margin-left\", and/or \"margin-right\" CSS properties. Example: style=\"margin: 0 10px\" or "
              L"style=\"margin-left: 10px; margin-right: 10px\".|");
}

TEST_F(JobProgramRun, LargeClassListsStayWhole)
{
    ResultClass *result = html("<p>x</p>\n");
    ASSERT_NE(result, nullptr);
    ASSERT_NE(result->engine, nullptr);
    // 100,000 class names in one text, and again: each name once, case kept apart.
    std::wstring names;
    // The names run from c0 to c99999, so c1 is already present when the second text arrives.
    for (int i = 0; i < 100000; i++)
        names += L"c" + std::to_wstring(i) + L" ";
    InterpreterW *in = result->engine->getInterpreter();
    in->setValueString(23, StrStore(names.c_str()));
    in->setValueString(23, StrStore(L"  C1 c1  "));
    const VarSet *set = result->engine->referenceChecks().usedClasses.getSet();
    ASSERT_NE(set, nullptr);
    // The second call adds to the set: C1 is new and c1 a duplicate, giving 100,000 + 1. The extra
    // blanks must not count as names.
    EXPECT_EQ(set->size(), 100001u);
    // Surrounding blanks are dropped here too, leaving the single id "main".
    in->setValueString(24, StrStore(L"  main  "));
    ASSERT_NE(result->engine->referenceChecks().usedIds.getSet(), nullptr);
    EXPECT_EQ(result->engine->referenceChecks().usedIds.getSet()->size(), 1u);
}
