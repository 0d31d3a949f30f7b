// The configuration's programs are tokenised once, on first use; a broken one is reported
// with the tokenizer's own error and kept.
#include <gtest/gtest.h>

#include <string>

#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "core/MessageIds.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

TEST(ProgramTokenizing, SlotsAreTokenisedAndABrokenOneIsReportedOnce)
{
    CfgStore cfg;
    // The text set under 3 is fetched under 5, and the next test sets 5 and fetches 9: the two
    // calls do not share one numbering.
    cfg.setGlobalProgram(3, L"if (a) { b();");
    testing::internal::CaptureStderr();
    ZrProgramStore *program = cfg.getProgram(5);
    // Asked for a second time inside the same capture, so a repeated report would show up as a
    // second line in the text compared below.
    cfg.getProgram(5);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->getStatus()->getCode(), uint32_t{MessageId::unclosedBraceError});
    EXPECT_EQ(said, "Error Tokenizing a Tag Name Program or User Function: 2011062901: mismatched curly braces; "
                    "found left brace(s) with no matching right brace(s) (source: ...if (a)  [[[ { ]]]  b();...)\n");
    // The tokens are still readable although the program has an error.
    EXPECT_EQ(program->getToken(0)->getKind(), tkIf);

    // New text for the slot discards the tokenised program together with its error. The four
    // tokens are the name, two parentheses and the semicolon.
    cfg.setGlobalProgram(3, L"b();");
    testing::internal::CaptureStderr();
    program = cfg.getProgram(5);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(program->hasError());
    EXPECT_EQ(program->getCount(), 4u);
}

TEST(ProgramTokenizing, EventFunctionsComeFromTheFunctionTable)
{
    CfgStore cfg;
    // One event function name stands inside a string and another inside a comment. A plain text
    // search would find both, but neither may be reported as a function.
    cfg.setGlobalProgram(5, L"function onStartTag_p() { s = 'function onEndTag_p'; }\n"
                            L"x = \"}\"; // function onStartTagPre_p\n"
                            L"function onMessageID_7() {}");
    ZrProgramStore *program = cfg.getProgram(9);
    EXPECT_EQ(program->findFunction(L"onStartTag_p", 0), 0);
    EXPECT_EQ(program->getFunctionStart(1), 16);
    // The tag name matches in any letter case.
    EXPECT_NE(cfg.findTagEventFunction(CfgStore::onStartTag, L"P"), nullptr);
    EXPECT_EQ(cfg.findTagEventFunction(CfgStore::onEndTag, L"p"), nullptr);
    EXPECT_FALSE(cfg.hasOnStartTagPreFunctions());
    EXPECT_NE(cfg.findMessageEventFunction(7), nullptr);

    // Functions of a program that could not be tokenised are not indexed.
    cfg.setGlobalProgram(5, L"function onStartTag_p() { )");
    testing::internal::CaptureStderr();
    cfg.getProgram(9);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("2011070300"), std::string::npos);
    EXPECT_FALSE(cfg.hasOnStartTagFunctions());
}

TEST(ProgramTokenizing, EntryProgramsAreTokenisedOnFirstRequest)
{
    TagDefinition definition;
    std::wcsncpy(definition.name, L"p", TagDefinition::nameCapacity - 1);
    TagStore entry(definition);
    entry.setStringStore(L"checkTagContents(1, 0x89, -1, \"ol\", \"li\");", 2);
    entry.setStringStore(L"x = 'unended;", 1);
    // Capturing starts after both sources are set, so the error is seen only if tokenising waits
    // for getProgram.
    testing::internal::CaptureStderr();
    ZrProgramStore *end = entry.getProgram(2);
    ZrProgramStore *start = entry.getProgram(1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(end->hasError());
    EXPECT_EQ(end->getToken(0)->getKind(), tkCheckTagContents);
    EXPECT_EQ(end->getToken(1)->getIntValue(), 1);
    // The indexes show how tokens are counted here: the first argument directly follows the
    // function name, commas take a place each, and the minus sign belongs to its number.
    EXPECT_EQ(end->getToken(5)->getIntValue(), -1);
    EXPECT_EQ(start->getStatus()->getCode(), 98012904u);
    EXPECT_EQ(said, "Error Tokenizing a Tag Name Program: 98012904: missing closing quotation mark for a string "
                    "(source: ...x =  [[[ ' ]]] unended;...)\n");
}

}  // namespace
