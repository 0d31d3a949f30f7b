/*
 * Checks how CfgStore turns stored texts into the programs in its numbered slots, and how
 * functions named after events are found in slot 9, the user functions. A slot is built when
 * getProgram asks for it and dropped when a text that feeds it changes. Building slot 9 also
 * indexes its functions by event and by tag or id, so the tests call getProgram(9) before they
 * look anything up. The last tests hand that program to the interpreter, which uses it but doesn't
 * own it.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/CfgStore.h"
#include "core/AsciiCase.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

TEST(CfgStorePrograms, SlotSourcesAndTheirDefaults)
{
    CfgStore cfg;
    // With no text stored, slot 0 falls back to a built-in statement that counts doctypes.
    EXPECT_TRUE(cfg.getProgram(0)->getSource().equals(L"#doctypecount++;"));
    // String 5 feeds slot 1. Text made only of white space counts as none, so the fallback stays.
    cfg.setStringValue(5, L"  \n");
    EXPECT_TRUE(cfg.getProgram(1)->getSource().equals(L"#xmldeclarationcount++;"));
    // Strings 3 and 19 both feed slot 0 and are joined in that order, replacing the fallback. The
    // slot was already built above, so this also shows that new text causes a rebuild.
    cfg.setStringValue(3, L"a();");
    cfg.setStringValue(19, L"b();");
    EXPECT_TRUE(cfg.getProgram(0)->getSource().equals(L"a();b();"));
    // The slots are 0 to 9; any number past them gives null.
    EXPECT_EQ(cfg.getProgram(10), nullptr);
}

TEST(CfgStorePrograms, GlobalProgramsFeedTheirSlots)
{
    CfgStore cfg;
    cfg.setGlobalProgram(3, L"start();");
    // Global program 3 feeds slot 5: the two numberings differ.
    ZrProgramStore *start = cfg.getProgram(5);
    EXPECT_TRUE(start->getSource().equals(L"start();"));
    cfg.setUnmodified(1);
    cfg.setGlobalProgram(3, L"start();");
    // Setting the same text again keeps the built program, so the pointer is still the same one. A
    // different text gives a new program.
    EXPECT_EQ(cfg.getProgram(5), start);
    cfg.setGlobalProgram(3, L"other();");
    EXPECT_TRUE(cfg.getProgram(5)->getSource().equals(L"other();"));
    cfg.setUnmodified(1);
    cfg.setGlobalProgram(0, L"stored");
    EXPECT_FALSE(cfg.isUnmodified());
    EXPECT_STREQ(cfg.getGlobalProgram(0), L"stored");
    // Out of range, one method gives null and the other an empty string, so only callers of the
    // first have to test for null.
    EXPECT_EQ(cfg.getGlobalProgram(10), nullptr);
    EXPECT_TRUE(cfg.globalProgramString(12).isEmpty());
}

TEST(CfgStorePrograms, EventFunctionsAreIndexedByName)
{
    CfgStore cfg;
    // Functions are indexed by the part of the name after the underscore: a tag name or a number.
    // The last two lines hold definitions inside a comment and a string, which must not be
    // indexed.
    cfg.setGlobalProgram(5, L"function onStartTag_P() {}\n"
                            L"function onStartTagPre_P() {}\n"
                            L"function onEndTag_td() {}\n"
                            L"function onMessageID_12() {}\n"
                            L"function onMessageID_x() {}\n"
                            L"function onMessageID_() {}\n"
                            L"function onAttributeValueID_7() {}\n"
                            L"/* function onAttributeID_3() {} */\n"
                            L"s = \"function onAttributeID_4\";\n");
    // Called for its effect: building the program fills the indexes used below.
    cfg.getProgram(9);
    ASSERT_NE(cfg.findTagEventFunction(CfgStore::onStartTag, L"p"), nullptr);
    EXPECT_STREQ(cfg.findTagEventFunction(CfgStore::onStartTag, L"p")->getString(), L"onStartTag_P");
    // The events with and without "Pre" have separate indexes, so each function is found only
    // under its own kind.
    EXPECT_STREQ(cfg.findTagEventFunction(CfgStore::onStartTagPre, L"P")->getString(), L"onStartTagPre_P");
    EXPECT_EQ(cfg.findTagEventFunction(CfgStore::onEndTag, L"p"), nullptr);
    // 5 is no event kind and gives null.
    EXPECT_EQ(cfg.findTagEventFunction(5, L"p"), nullptr);
    EXPECT_TRUE(cfg.hasOnEndTagFunctions());
    EXPECT_FALSE(cfg.hasOnEndTagPreFunctions());
    ASSERT_NE(cfg.findMessageEventFunction(12), nullptr);
    EXPECT_STREQ(cfg.findMessageEventFunction(12)->name.getString(), L"onMessageID_12");
    EXPECT_NE(cfg.findAttributeValueEventFunction(7), nullptr);
    EXPECT_FALSE(cfg.hasOnAttributeIDFunctions());
}

// A function that is removed from the user functions must not be found any more.
TEST(CfgStorePrograms, RebuildingTheUserFunctionsReplacesTheIndexes)
{
    CfgStore cfg;
    cfg.setGlobalProgram(5, L"function onStartTag_a() {}");
    cfg.getProgram(9);
    EXPECT_NE(cfg.findTagEventFunction(CfgStore::onStartTag, L"a"), nullptr);
    cfg.setGlobalProgram(5, L"function onStartTag_b() {}");
    // The changed text dropped the old program, and this call builds the new one and its indexes.
    // Without replacing them, onStartTag_a would still be found.
    cfg.getProgram(9);
    EXPECT_EQ(cfg.findTagEventFunction(CfgStore::onStartTag, L"a"), nullptr);
    EXPECT_NE(cfg.findTagEventFunction(CfgStore::onStartTag, L"b"), nullptr);
    // Resetting must empty the indexes along with the programs they point into.
    cfg.reset(0, true);
    EXPECT_FALSE(cfg.hasOnStartTagFunctions());
}

// The index by folded name must find what a walk of the definitions blind to ASCII case finds
// first: U+0130 is not "i", the Kelvin sign not "k", and "\u00e4" not "\u00c4".
TEST(CfgStorePrograms, TagEventLookupAgreesWithACaseBlindWalk)
{
    // P and p, and TD and td, differ only in case, so the first in this list has to win for every
    // spelling.
    const wchar_t *definitions[] = {L"P", L"p", L"\u00c4b", L"my_El", L"TD", L"td", L"h1", L"div", L"kbd"};
    std::wstring source;
    for (const wchar_t *name : definitions)
        source += std::wstring(L"function onStartTag_") + name + L"() {}\n";
    CfgStore cfg;
    cfg.setGlobalProgram(5, source.c_str());
    cfg.getProgram(9);
    // The plain reference: goes through the definitions in order and takes the first match, or
    // gives an empty string for none.
    auto walk = [&](const wchar_t *name) -> std::wstring {
        for (const wchar_t *definition : definitions)
            if (equalsAsciiNoCase(definition, name))
                return std::wstring(L"onStartTag_") + definition;
        return L"";
    };
    // Includes near misses such as "h", "h12" and "tdd", which share a beginning with a definition
    // but must find nothing, and an empty name.
    const wchar_t *lookups[] = {L"p",   L"P", L"\u00e4B", L"\u00c4B", L"MY_EL", L"td",  L"Td",       L"H1",      L"h",
                                L"h12", L"",  L"tdd",     L"\u00e4",  L"DIV",   L"KBD", L"d\u0130v", L"\u212abd"};
    for (const wchar_t *name : lookups) {
        const StrStore *found = cfg.findTagEventFunction(CfgStore::onStartTag, name);
        EXPECT_EQ(found != nullptr ? std::wstring(found->getString()) : std::wstring(), walk(name));
    }
}

// Found through the tag's element definition, a tag event is what the look-up by name finds,
// with the function's place in the user-functions program.
TEST(CfgStorePrograms, TagEventsThroughTheirDefinitionAgreeWithTheLookUpByName)
{
    CfgStore cfg;
    const int32_t p = cfg.addEntry(CfgStore::tagNames, L"p", -1, 0, 0, 0, 0);
    const int32_t td = cfg.addEntry(CfgStore::tagNames, L"TD", -1, 0, 0, 0, 0);
    const int32_t em = cfg.addEntry(CfgStore::tagNames, L"em", -1, 0, 0, 0, 0);
    // The helper in front shifts the event functions to indexes 1, 2 and 3, so an index counted
    // among event functions alone would be wrong.
    cfg.setGlobalProgram(5, L"function helper() {}\nfunction onEndTag_P() {}\nfunction onEndTag_td() {}\n"
                            L"function onEndTag_p() {}\n");
    ZrProgramStore *functions = cfg.getProgram(9);
    struct Case {
        const wchar_t *tag;
        int32_t definition;
        const wchar_t *function;  // null: none
    };
    // The definition id only helps the search; the tag name decides. "td" given with the id of p
    // still finds onEndTag_td, and the ids -1 and 99999, which belong to no tag, fall back to the
    // name.
    const Case cases[] = {
        {L"p", p, L"onEndTag_P"},    {L"P", p, L"onEndTag_P"},     {L"td", td, L"onEndTag_td"},
        {L"TD", td, L"onEndTag_td"}, {L"em", em, nullptr},         {L"td", p, L"onEndTag_td"},
        {L"p", -1, L"onEndTag_P"},   {L"p", 99999, L"onEndTag_P"}, {L"q", em, nullptr},
    };
    for (const Case &c : cases) {
        // Starts at a value that is neither an index nor -1, so the check for -1 below proves that
        // the call wrote it.
        int64_t entry = -2;
        const StrStore *found = cfg.findTagEventFunction(CfgStore::onEndTag, StrStore(c.tag), c.definition, &entry);
        const StrStore *byName = cfg.findTagEventFunction(CfgStore::onEndTag, c.tag);
        // Compares pointers: both ways must lead to the same stored name, not just to equal text.
        EXPECT_EQ(found, byName) << c.tag;
        if (c.function == nullptr) {
            EXPECT_EQ(found, nullptr) << c.tag;
            EXPECT_EQ(entry, -1) << c.tag;
            continue;
        }
        ASSERT_NE(found, nullptr) << c.tag;
        EXPECT_STREQ(found->getString(), c.function);
        EXPECT_STREQ(functions->getFunctionName(static_cast<uint64_t>(entry))->getString(), c.function);
    }
    // A definition added after the first tags asked is looked up by its name.
    const int32_t late = cfg.addEntry(CfgStore::tagNames, L"td", -1, 0, 0, 0, 0);
    int64_t entry = -2;
    const StrStore *found = cfg.findTagEventFunction(CfgStore::onEndTag, StrStore(L"td"), late, &entry);
    ASSERT_NE(found, nullptr);
    EXPECT_STREQ(found->getString(), L"onEndTag_td");
    EXPECT_STREQ(functions->getFunctionName(static_cast<uint64_t>(entry))->getString(), L"onEndTag_td");
}

// An index given as a hint runs only where it is a definition of the name; every definition
// of the name runs once, in order, from there.
TEST(CfgStorePrograms, AHintedStartRunsTheNamedFunctionsOnly)
{
    CfgStore cfg;
    // Each function adds a different power of ten, so the digits of the sum show which ones ran.
    cfg.setGlobalProgram(5, L"function other() { $n = $n + 100; }\nfunction event() { $n = $n + 1; }\n"
                            L"function event() { $n = $n + 10; }\n");
    InterpreterW *interpreter = cfg.getInterpreter();
    interpreter->setFunctionsProgram(cfg.getProgram(9));
    auto run = [&](int64_t start, int flags) {
        // The variable outlives a call, so it goes back to 0 before each run.
        interpreter->getVariables().findOrAdd(StrStore(L"n"))->value.setInt(0);
        VarStore result;
        interpreter->callUserFunction(result, StrStore(L"event"), start, flags);
        EXPECT_FALSE(interpreter->getStatus().isSet());
        return interpreter->getVariables().findOrAdd(StrStore(L"n"))->value.getInt();
    };
    // Start -1 searches from the beginning and runs both events: 1 + 10 = 11. With flag 16 a start
    // of 2 skips the first event and gives 10, while 0 points at "other", is not accepted as a
    // hint, and gives 11 again.
    EXPECT_EQ(run(-1, 0), 11);
    EXPECT_EQ(run(1, 16), 11);
    EXPECT_EQ(run(2, 16), 10);
    EXPECT_EQ(run(0, 16), 11);
    // Without the flag a start is taken as it is.
    EXPECT_EQ(run(0, 0), 111);
}

// The interpreter only shows the user-functions program; dropping the program takes it back.
TEST(CfgStorePrograms, TheInterpreterDoesNotKeepADroppedUserFunctionsProgram)
{
    CfgStore cfg;
    cfg.setGlobalProgram(5, L"function onConfigLoad() {}");
    InterpreterW *interpreter = cfg.getInterpreter();
    interpreter->setFunctionsProgram(cfg.getProgram(9));
    // Shows that the interpreter had the program, so that the null below means it was taken away.
    ASSERT_NE(interpreter->getFunctionsProgram(), nullptr);
    // Empty text drops the program in slot 9. The interpreter's pointer has to be cleared at the
    // same time, or it would point to a program the store no longer has.
    cfg.setGlobalProgram(5, L"");
    EXPECT_EQ(interpreter->getFunctionsProgram(), nullptr);
    // Without a user-functions program a call answers 2 and finds nothing to complain about.
    VarStore result;
    EXPECT_EQ(interpreter->callUserFunction(result, L"onConfigLoad", -1, 0), 2);
    EXPECT_FALSE(interpreter->getStatus().isSet());
}

}  // namespace
