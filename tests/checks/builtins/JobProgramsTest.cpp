// The job-level programs as a configuration's load program runs them (no engine), the flag sets
// of setFlag on a configuration handle, the numbered texts that need no engine and the advice
// tables.
#include <gtest/gtest.h>

#include <cwchar>
#include <string>

#include "api/ConfigClass.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "checks/builtins/AttributeAdvice.h"
#include "checks/builtins/JobPrograms.h"
#include "config/CfgStore.h"
#include "core/MessageIds.h"
#include "tests/rules/interp/RuleRun.h"

namespace {

// Runs the built-in job programs and text lookups in an interpreter without running a document.
// The fixture creates a private configuration and gives the interpreter its database and handle,
// so what a load program writes can be read back through the store, and flag changes through the
// handle. The other tests use a bare interpreter and pass input through variables or direct
// arguments. The event mode decides which calls are allowed, so it has to be set before a call is
// tested. A refused call shows in the interpreter's status, which is checked apart from the return
// value.
std::wstring statusText(const ErrorStore &status)
{
    StrStore text;
    status.getText(text);
    return text.getString();
}

// A private configuration handle and its database, as a configuration's load program sees them.
class ConfigLoadRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZEQInitializeEngine();
        // A new private handle for each test keeps flags and lists changed by one test out of the
        // next.
        handle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        ASSERT_GE(handle, 0);
        config = static_cast<ConfigClass *>(getHandleOfType(handle, 0));
        ASSERT_NE(config, nullptr);
        // The stores are prepared before the pointer to the database is fetched; the lists are
        // then cleared so that the counts in the tests start from zero.
        config->prepareStores(1);
        cfg = config->getCfgStore();
        cfg->clearLists();
        // Both links are needed: list and text programs write to this store, while the setFlag
        // tests check their changes through the handle.
        run.interpreter.cfg = cfg;
        run.interpreter.setConfigHandle(handle);
    }
    // config and cfg were obtained through the handle, so they must not be used once it is freed.
    void TearDown() override { ZEQFreeHandle(handle, 0); }

    // Both checks are needed, because a run can return true and still leave an error status, as
    // the refused setFlag test shows.
    bool load(const wchar_t *program)
    {
        return run.run(program, InterpreterW::programConfigLoad) && !run.interpreter.getStatus().isSet();
    }

    // Asks the interpreter directly, without a program, so the event mode must already suit the
    // number asked for.
    std::wstring text(int64_t number)
    {
        StrStore out;
        run.interpreter.getValueString(out, number);
        return out.getString();
    }

    // Negative means no handle; SetUp checks for that before using it.
    int64_t handle = -1;
    ConfigClass *config = nullptr;
    CfgStore *cfg = nullptr;
    // The same interpreter serves all steps of a test, which is why tests set its event mode, or
    // clear its status, where a step depends on it.
    RuleRun run;
};

}  // namespace

// Index 0 belongs to the full mode, so the first name passed lands at 1 and the third at 3.
TEST_F(ConfigLoadRun, ModeNamesKeepTheirOrderAfterTheFullMode)
{
    ASSERT_TRUE(load(L"setValueString(2, 'Errors only', 'Errors and warnings only', 'Accessibility messages only');"))
        << statusText(run.interpreter.getStatus());
    EXPECT_STREQ(cfg->getModeName(0), L"Full (all message types)");
    EXPECT_STREQ(cfg->getModeName(1), L"Errors only");
    EXPECT_STREQ(cfg->getModeName(2), L"Errors and warnings only");
    EXPECT_STREQ(cfg->getModeName(3), L"Accessibility messages only");
    // Front-inserted lists stay so; 10 with an empty text empties its list.
    ASSERT_TRUE(load(L"setValueString(14, 'a', '', 'b'); setValueString(10, '');"));
    // The empty text is skipped and each new one goes to the front: 'a' goes in, then 'b' before
    // it, so the count is 2 and index 0 holds b.
    EXPECT_EQ(cfg->getStringList(14).getCount(), 2u);
    EXPECT_STREQ(cfg->getStringList(14).getString(0), L"b");
    EXPECT_EQ(cfg->getStringList(10).getCount(), 0u);
    // Number 21 collects instead of replacing: the second call appends its text after a comma.
    ASSERT_TRUE(load(L"setValueString(21, 'x'); setValueString(21, 'y');"));
    EXPECT_STREQ(cfg->getUserText().getString(), L"x,y");
}

TEST_F(ConfigLoadRun, OutsideALoadProgramTheConfigurationListsStayAsTheyAre)
{
    // The run itself must succeed: in a start-of-validation program these calls leave the
    // configuration alone without ending the program.
    ASSERT_TRUE(run.run(L"setValueString(3, '!DOCTYPE x'); setValueStringEx(3, 58, 0, 'z');",
                        InterpreterW::programStartOfValidation));
    EXPECT_EQ(cfg->getStringList(3).getCount(), 0u);
    // Null means that no description was stored, which differs from a stored empty text.
    EXPECT_EQ(cfg->getFlagDescription(58), nullptr);
}

TEST_F(ConfigLoadRun, Program256InstallsTheDocTypesOfEachEnabledGroup)
{
    ASSERT_TRUE(load(L"runProgram(256);")) << statusText(run.interpreter.getStatus());
    const StringArrayStore &recommended = cfg->getStringList(3);
    // The count and the indexes below fix the order of the groups, so adding or moving a
    // declaration in program 256 means updating them together.
    EXPECT_EQ(recommended.getCount(), 49u);
    EXPECT_STREQ(recommended.getString(0),
                 L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"");
    EXPECT_STREQ(recommended.getString(25), L"!DOCTYPE HTML SYSTEM \"about:legacy-compat\"");
    EXPECT_STREQ(recommended.getString(43),
                 L"!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"DTD/xhtml1-strict.dtd\"");
    EXPECT_STREQ(recommended.getString(47), L"!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.1//EN\" "
                                            L"\"http://www.openmobilealliance.org/tech/DTD/xhtml-mobile11.dtd\"");
    // The short HTML5 declaration is kept apart in list 22 and is not part of the 49.
    ASSERT_EQ(cfg->getStringList(22).getCount(), 1u);
    EXPECT_STREQ(cfg->getStringList(22).getString(0), L"!DOCTYPE html");
    // Program 256 also fills program slots: slot 0 counts DOCTYPE declarations and slot 1 XML
    // declarations. The first is compared by its beginning because more code may follow.
    EXPECT_TRUE(cfg->getSlotSource(0).beginsWith(L"$doctypecount++;"));
    EXPECT_STREQ(cfg->getSlotSource(1).getString(), L"$xmldeclarationcount++;");

    // The count is what remains with that flag off: flag 78 takes 10 of the 49 entries away, flags
    // 100 and 120 take 3 each.
    struct Group {
        int32_t flag;
        uint64_t count;
    } groups[] = {{78, 39}, {100, 46}, {120, 46}};
    for (const Group &group : groups) {
        // Without this the entries of the previous load would still be in the list and spoil the
        // count.
        cfg->clearLists();
        ASSERT_GE(ZEQSetFlag(handle, kFlagProgramByNumber, static_cast<uint32_t>(group.flag), 0), 0);
        ASSERT_TRUE(load(L"runProgram(256);"));
        EXPECT_EQ(cfg->getStringList(3).getCount(), group.count) << group.flag;
        // Switched on again so that the next round measures one missing group and not two.
        ASSERT_GE(ZEQSetFlag(handle, kFlagProgramByNumber, static_cast<uint32_t>(group.flag), 1), 0);
    }
}

TEST_F(ConfigLoadRun, Program258KeepsTheCommentProgramAnd256ReplacesIt)
{
    // setValueString number 6 writes program slot 2. Program 258 runs after it in the same load
    // and must leave the existing source in place.
    ASSERT_TRUE(load(L"setValueString(6, '$mine = 1;'); runProgram(258);"));
    EXPECT_STREQ(cfg->getSlotSource(2).getString(), L"$mine = 1;");
    // The order of the two loads matters: 256 has to meet the slot still holding '$mine = 1;' to
    // show that it overwrites it.
    ASSERT_TRUE(load(L"runProgram(256);"));
    EXPECT_TRUE(cfg->getSlotSource(2).beginsWith(L"$commentnotchecked = 0;"));
}

TEST_F(ConfigLoadRun, ObsoleteAlignProgramsGoOnlyToEntriesNamedAsTheirIds)
{
    cfg->addEntry(CfgStore::attributeValues, L"absmiddle", 1042, 0, 0, 0, 0);
    cfg->addEntry(CfgStore::attributeValues, L"texttop", 1040, 0, 0, 0, 0);
    cfg->addEntry(CfgStore::attributeValues, L"left", 1044, 0, 0, 0, 0);
    // Entry 1044 gets a program beforehand, so the last check can tell a cleared program from one
    // that was not there.
    cfg->setTagStringStore(CfgStore::attributeValues, CfgStore::byId, 1044, 0, L"$x = 1;");
    run.interpreter.setEventMode(InterpreterW::programConfigLoad);
    installObsoleteAlignProgram(cfg, 1042, L"absmiddle");
    // The name is compared without regard to case: TEXTTOP matches the entry texttop.
    installObsoleteAlignProgram(cfg, 1040, L"TEXTTOP");
    // Entry 1044 is named left, not absbottom, so it must not receive the align program.
    installObsoleteAlignProgram(cfg, 1044, L"absbottom");
    EXPECT_EQ(cfg->getValue(CfgStore::attributeValues, CfgStore::byId, 1042, 2), 1);
    EXPECT_EQ(cfg->getValue(CfgStore::attributeValues, CfgStore::byId, 1040, 2), 1);
    // The installed program is recognised by the message id it contains, so its remaining wording
    // can change freely.
    EXPECT_NE(
        std::wstring(cfg->getTagStringStore(CfgStore::attributeValues, CfgStore::byId, 1042, 0)).find(L"2002071604"),
        std::wstring::npos);
    // On a name mismatch the entry's value 2 stays 0 and its earlier '$x = 1;' is emptied.
    EXPECT_EQ(cfg->getValue(CfgStore::attributeValues, CfgStore::byId, 1044, 2), 0);
    EXPECT_STREQ(cfg->getTagStringStore(CfgStore::attributeValues, CfgStore::byId, 1044, 0), L"");
}

TEST_F(ConfigLoadRun, Program257DescribesEveryFlag)
{
    ASSERT_TRUE(load(L"runProgram(257);"));
    // The rows take in both number ranges, and numbers marked as not used still carry a text of
    // their own.
    struct Case {
        int64_t flag;
        const wchar_t *text;
    } cases[] = {
        {1, L"(not used; obsolete in v21+)"},
        {3, L"(not used in v20.02+)"},
        {11, L"(not used)"},
        {58, L"Uncheck to force \"errors only\" validation"},
        {65, L"Warning message if DOCTYPE is not recognized"},
        {114, L"(not used; obsolete in v24.00+)"},
        {135, L"(not used; obsolete in v21+)"},
        {600, L"(not used)"},
        {611, L"Proprietary CSS property messages (for properties starting with \"-\")"},
        {615, L"(not used; obsolete in v24.00+)"},
    };
    for (const Case &c : cases) {
        const StrStore *text = cfg->getFlagDescription(c.flag);
        // The lookup answers null where nothing is stored, so it is tested before the text is
        // read.
        ASSERT_NE(text, nullptr) << c.flag;
        EXPECT_STREQ(text->getString(), c.text) << c.flag;
    }
    // The two ranges hold 179 + 60 = 239 numbers, of which 151 must have a description; "(not
    // used)" texts count, null does not. Describing one more flag changes this total.
    int described = 0;
    for (int64_t flag = 1; flag <= 179; flag++)
        described += cfg->getFlagDescription(flag) != nullptr ? 1 : 0;
    for (int64_t flag = 600; flag <= 659; flag++)
        described += cfg->getFlagDescription(flag) != nullptr ? 1 : 0;
    EXPECT_EQ(described, 151);
}

TEST_F(ConfigLoadRun, SetFlagIsRefusedWhileTheConfigurationLoads)
{
    // The program still runs to its end and returns true; the refusal is visible in the status
    // code alone.
    EXPECT_TRUE(run.run(L"$r = setFlag(1, 2, 1);", InterpreterW::programConfigLoad));
    EXPECT_EQ(run.interpreter.getStatus().getCode(), MessageId::programTypeRefusedError);
}

TEST_F(ConfigLoadRun, SetFlagReadsAndChangesTheSetsOfTheConfiguration)
{
    InterpreterW &in = run.interpreter;
    in.setEventMode(InterpreterW::programStartOfValidation);
    // Starting from a known 0 makes the next answer meaningful: setFlag returns the value from
    // before the change, so it gives 0 while the bit becomes 1.
    ASSERT_GE(ZEQSetFlag(handle, kFlagValidator, 0x20000, 0), 0);
    EXPECT_EQ(in.setFlag(1, 0x20000, 1), 0);
    EXPECT_EQ(ZEQGetFlag(handle, kFlagValidator, 0x20000), 1);
    EXPECT_EQ(in.setFlag(1, 0x20000, 5), 1);  // only reads
    EXPECT_EQ(ZEQGetFlag(handle, kFlagValidator, 0x20000), 1);

    const int32_t word = ZEQGetFlag(handle, kWordValidator, 0);
    // Set 50 addresses the whole word instead of a bit. The old word comes back widened as
    // unsigned, so the expected value goes through uint32_t before int64_t to avoid sign
    // extension.
    EXPECT_EQ(in.setFlag(50, 0, 1234), static_cast<int64_t>(static_cast<uint32_t>(word)));
    EXPECT_EQ(ZEQGetFlag(handle, kWordValidator, 0), 1234);
    // A word with bit 31 set is a word, not a failure.
    ASSERT_GE(ZEQSetFlag(handle, kWordValidator, 0, static_cast<int32_t>(0x80000001u)), 0);
    // The old word must come back as 2147483649. Sign-extended it would be -2147483647, which a
    // caller could mistake for an error.
    EXPECT_EQ(in.setFlag(50, 0, 7), 0x80000001);
    EXPECT_FALSE(in.getStatus().isSet()) << statusText(in.getStatus());

    ASSERT_GE(ZEQSetFlag(handle, kFlagProgramByNumber, 42, 0), 0);
    EXPECT_EQ(in.setFlag(8, 42, 1), 0);
    // A flag changed through set 8 is seen at once by isFlagSet. Number 200 was not touched here
    // and must answer 1 as well.
    EXPECT_EQ(run.value(L"isFlagSet(42)").getInt(), 1);
    EXPECT_EQ(run.value(L"isFlagSet(200)").getInt(), 1);

    EXPECT_EQ(in.setFlag(300, 2, -1), -1);  // the run state needs an engine
    // 18 is not a flag set that setFlag accepts: the answer is -1, and the status carries both the
    // code and a readable message.
    EXPECT_EQ(in.setFlag(18, 1, 1), -1);
    EXPECT_EQ(in.getStatus().getCode(), 99090901u);
    EXPECT_NE(statusText(in.getStatus()).find(L"bad flagset for setFlag()"), std::wstring::npos);
}

TEST_F(ConfigLoadRun, NoFlagSetReachesThePermissionWords)
{
    InterpreterW &in = run.interpreter;
    in.setEventMode(InterpreterW::programStartOfValidation);
    // The word is saved before the sweep, since the rule is that it stays unchanged whatever its
    // starting value is.
    const int32_t word = ZEQGetFlag(handle, kWordUfSecurity, 0);
    // Tries 401 set numbers with a single bit and with all 32 bits, once with 1, which switches a
    // bit on, and once with 0xFF, which would show up if a set wrote a whole word.
    for (int64_t set = 0; set <= 400; set++) {
        for (int64_t flag : {int64_t{1}, int64_t{0xFFFFFFFF}}) {
            // Many of these numbers are refused; clearing the status keeps an earlier error from
            // influencing the next call.
            in.getStatus().clear();
            in.setFlag(set, flag, 1);
            in.getStatus().clear();
            in.setFlag(set, flag, 0xFF);
        }
    }
    EXPECT_EQ(ZEQGetFlag(handle, kFlagUfSecurity, 1), 0);
    EXPECT_EQ(ZEQGetFlag(handle, kWordUfSecurity, 0), word);
}

TEST_F(ConfigLoadRun, SetFlagExSwitchesValueEntriesAndRefusesTheRest)
{
    cfg->addEntry(CfgStore::attributeValues, L"absmiddle", 1042, 0, 0, 0, 0);
    // Value 2 of the entry is the switch that setFlagEx changes, so it is put at 0 to fix the
    // first answer.
    cfg->setValue(CfgStore::attributeValues, CfgStore::byId, 1042, 2, 0);
    run.interpreter.setEventMode(InterpreterW::programConfigLoad);
    // Unlike setFlag, setFlagEx works while a configuration loads. It also answers the earlier
    // state: 0 here, then 1 when the entry is switched off again.
    EXPECT_EQ(run.value(L"setFlagEx(1, 1, 1042, 1)").getInt(), 0) << statusText(run.interpreter.getStatus());
    EXPECT_EQ(run.value(L"setFlagEx(1, 1, 1042, 0)").getInt(), 1);
    // Each remaining call has one thing wrong: an id that does not exist, a second argument of 2,
    // then first arguments of 2 and 3. All answer -1.
    EXPECT_EQ(run.value(L"setFlagEx(1, 1, 99999, 1)").getInt(), -1);
    EXPECT_EQ(run.value(L"setFlagEx(1, 2, 1042, 1)").getInt(), -1);
    EXPECT_EQ(run.value(L"setFlagEx(2, 3, 1, 1)").getInt(), -1);
    EXPECT_EQ(run.value(L"setFlagEx(3, 1, 1, 1)").getInt(), -1);
}

TEST_F(ConfigLoadRun, DocTypeAdviceComparesWithTheInstalledLists)
{
    // The advice compares with the lists that program 256 fills, so they must be loaded first.
    ASSERT_TRUE(load(L"runProgram(256);"));
    // Single quotes count as double quotes, and the case of the short HTML5 form is ignored. A
    // lower-case "public" is recognised but earns the hint about case, and an HTML 4.0 strict
    // identifier paired with the loose DTD is not recognised at all.
    struct Case {
        const wchar_t *declaration;
        const wchar_t *advice;  // empty: none; else its beginning
        const wchar_t *part;    // a piece it must hold, or null
    } cases[] = {
        {L"!DOCTYPE html", L"", nullptr},
        {L"!doctype HTML", L"", nullptr},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"", L"", nullptr},
        {L"!DOCTYPE HTML PUBLIC '-//W3C//DTD HTML 4.01//EN' 'http://www.w3.org/TR/html4/strict.dtd'", L"", nullptr},
        {L"!DOCTYPE html public \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"",
         L"This document's DOCTYPE declaration is recognized but without a recommended case-sensitive match. The "
         L"recommended declaration is \"<!DOCTYPE HTML PUBLIC",
         nullptr},
        {L"!DOCTYPE", L"This document's DOCTYPE declaration is not recognized and may not be valid.",
         L" The unrecognized DOCTYPE declaration is: \"<!DOCTYPE>\". Should this be <!DOCTYPE html> instead?"},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Strict//EN\"",
         L"This document's DOCTYPE declaration is not recognized and may not be valid. For HTML 4.01 Strict "
         L"documents, use \"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
         L"\"http://www.w3.org/TR/html4/strict.dtd\">\".",
         nullptr},
        // HTML 4.0 in the dated and the undated forms its Recommendation gives; a system identifier
        // of another version's DTD is still not recognised.
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\"", L"",
         nullptr},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" "
         L"\"http://www.w3.org/TR/1998/REC-html40-19980424/strict.dtd\"",
         L"", nullptr},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Frameset//EN\" \"http://www.w3.org/TR/REC-html40/frameset.dtd\"",
         L"", nullptr},
        {L"!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/loose.dtd\"",
         L"This document's DOCTYPE declaration is not recognized and may not be valid.", nullptr},
        {L"!DOCTYPE html SYSTEM \"https://www.w3.org/x.dtd\"",
         L"This document's DOCTYPE declaration is not recognized and may not be valid. Use \"http://www.w3.org\"",
         nullptr},
    };
    for (const Case &c : cases) {
        // Text 8 takes its input from this variable and answers only in a DOCTYPE program, so both
        // are set before asking.
        run.interpreter.getVariables().setStringValue(L"doctypestring", StrStore(c.declaration));
        run.interpreter.setEventMode(InterpreterW::programDocType);
        const std::wstring advice = text(8);
        if (*c.advice == 0) {
            EXPECT_EQ(advice, L"") << c.declaration;
        } else {
            // Position 0 means that the advice starts with the expected text; what follows is left
            // open.
            EXPECT_EQ(advice.find(c.advice), 0u) << c.declaration << L"\n" << advice;
        }
        if (c.part != nullptr) {
            EXPECT_NE(advice.find(c.part), std::wstring::npos) << advice;
        }
    }
    // A long declaration is not repeated; a megabyte one with quotes and "4.01" is advised at once.
    std::wstring longer = L"!DOCTYPE x" + std::wstring(300, L'y');
    // With more than 300 characters the declaration must not be quoted back in the advice, unlike
    // the short "!DOCTYPE" row above.
    run.interpreter.getVariables().setStringValue(L"doctypestring", StrStore(longer.c_str()));
    EXPECT_EQ(text(8).find(L"unrecognized DOCTYPE declaration is"), std::wstring::npos);
    std::wstring huge = L"!DOCTYPE html PUBLIC '4.01 strict";
    // Each round closes one quoted piece and opens another, adding 12 characters, so the text
    // passes 1.2 million. A scan that went back over the text for each quote would make this test
    // crawl.
    for (int i = 0; i < 100000; i++)
        huge += L"' 'xyzabcdef";
    run.interpreter.getVariables().setStringValue(L"doctypestring", StrStore(huge.c_str()));
    EXPECT_EQ(text(8).find(L"This document's DOCTYPE declaration is not recognized and may not be valid. For HTML 4.01 "
                           L"Strict documents"),
              0u);
    // Only DOCTYPE programs may ask.
    run.interpreter.setEventMode(InterpreterW::programStartTag);
    // In a start-tag program the request gives an empty text and sets the error status.
    EXPECT_EQ(text(8), L"");
    EXPECT_EQ(run.interpreter.getStatus().getCode(), MessageId::programTypeError);
}

TEST(ValueStrings, NumbersWithoutTextAreEmptyAndFixedTextsStand)
{
    RuleRun run;
    for (int64_t number : {2, 27, 131, 59, 200, -1}) {
        // Starting with "old" shows that a number without a text empties the output instead of
        // leaving it untouched.
        StrStore out(L"old");
        run.interpreter.getValueString(out, number);
        EXPECT_TRUE(out.isEmpty()) << number;
    }
    StrStore out;
    run.interpreter.getValueString(out, 25);
    EXPECT_EQ(std::wstring(out.getString()).find(L"It is recommended that frames not be used"), 0u);
    // With no document type known, the text with the article falls back to "an unknown".
    run.interpreter.getValueString(out, 15);
    EXPECT_STREQ(out.getString(), L"an unknown");
    // The type is handed over as a variable, by pointer; the value 4 makes text 19 answer "XHTML".
    const int32_t xhtml = 4;
    run.interpreter.getVariables().setIntValue(L"documenttype", &xhtml);
    run.interpreter.getValueString(out, 19);
    EXPECT_STREQ(out.getString(), L"XHTML");
    // Text 40 gives the part after the last dot and keeps its case: the dot in the folder a.b is
    // passed over and HTML is returned.
    run.interpreter.getVariables().setStringValue(L"getvaluestring40input", StrStore(L"/a.b/c/page.HTML"));
    run.interpreter.getValueString(out, 40);
    EXPECT_STREQ(out.getString(), L"HTML");
    // The colour name is repeated as written, while its hex value is looked up.
    run.interpreter.getVariables().setStringValue(L"getvaluestring31colorname", StrStore(L"Red"));
    run.interpreter.getValueString(out, 31);
    EXPECT_STREQ(out.getString(), L" The color \"Red\" is equivalent to \"#FF0000\" in HTML/CSS.");
    run.interpreter.getValueString(out, 1);
    // Text 1 may be empty in this setting; the check also keeps length() - 1 from running below
    // zero.
    if (out.isNotEmpty()) {
        EXPECT_EQ(out.getString()[out.length() - 1], L'/');
    }
}

TEST(ValueStrings, ListsThatNeedNoDocument)
{
    RuleRun run;
    StrStore out;
    run.interpreter.getValueString(out, 54);
    const std::wstring keywords = out.getString();
    EXPECT_EQ(keywords.find(L"\"allow-downloads-without-user-activation\", \"allow-downloads\", \"allow-forms\""), 0u);
    // Compares the last position of the tail with total length minus tail length, so the list must
    // end exactly there, with "and" before its last item.
    EXPECT_EQ(keywords.rfind(L", and \"allow-top-navigation-to-custom-protocols\""),
              keywords.size() - std::wcslen(L", and \"allow-top-navigation-to-custom-protocols\""));
    // Without a document no access key is in use.
    run.interpreter.getValueString(out, 28);
    EXPECT_STREQ(out.getString(), L"(none to list)");
    // As no key is in use, the list of free keys is complete: 11 punctuation marks, 10 digits and
    // 26 letters.
    run.interpreter.getValueString(out, 29);
    EXPECT_STREQ(out.getString(), L"`-=[]\\;',./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Text 52 has nothing to report without a document and must be empty.
    run.interpreter.getValueString(out, 52);
    EXPECT_TRUE(out.isEmpty());
}

TEST(AttributeAdvice, CssAdviceByAttributeName)
{
    RuleRun run;
    // Null means that the element or value is not given. The attribute name is repeated as written
    // (WIDTH), a valign value is lower-cased, and " 100 " on pre is trimmed and gets em. The value
    // auto gives no example, and type has advice for ol but none for div.
    struct Case {
        const wchar_t *attribute;
        const wchar_t *element;
        const wchar_t *value;
        const wchar_t *advice;
    } cases[] = {
        {L"align", L"img", L"right", L"Consider using the CSS \"float: right\" instead."},
        {L"align", L"img", L"middle",
         L"Consider using the \"vertical-align\" CSS property with the value central or middle instead."},
        {L"cellspacing", nullptr, nullptr,
         L"Instead of the \"cellspacing\" attribute, consider using the \"border-spacing\" CSS property."},
        {L"width", L"td", L"50%",
         L"Instead of the \"width\" attribute, consider using the \"width\" CSS property, like style=\"width: 50%\"."},
        {L"width", L"pre", L" 100 ",
         L"Instead of the \"width\" attribute, consider using the \"width\" CSS property, like style=\"width: "
         L"100em\"."},
        {L"WIDTH", L"td", L"auto", L"Instead of the \"WIDTH\" attribute, consider using the \"width\" CSS property."},
        {L"valign", nullptr, L"TOP",
         L"Instead of valign=\"top\", consider using CSS like style=\"vertical-align: top\"."},
        {L"topmargin", nullptr, nullptr,
         L"Use the \"margin-top\" CSS property instead of the obsolete proprietary \"topmargin\" attribute."},
        {L"rightmargin", nullptr, nullptr,
         L"Use the \"margin-right\" CSS property instead of the obsolete proprietary IE \"rightmargin\" attribute."},
        {L"marginwidth", nullptr, nullptr,
         L"Use the \"margin\" CSS properties instead of the \"marginwidth\" attribute."},
        {L"name", L"a", nullptr,
         L"Consider using the \"id\" attribute instead of (or in addition to) the \"name\" attribute."},
        {L"type", L"ol", nullptr,
         L"Instead of the \"type\" attribute, consider using the \"list-style-type\" CSS property."},
        {L"type", L"div", nullptr, L""},
        {L"datafld", nullptr, nullptr, L""},
        {L"charoff", nullptr, nullptr, L"Use CSS instead."},
        {L"rules", nullptr, nullptr,
         L"Instead of the \"rules\" attribute, use CSS like \"border-color: black\" and the \"border-style\" property "
         L"on the appropriate table elements."},
    };
    for (const Case &c : cases) {
        // The old text must be replaced even where there is no advice, as in the rows that expect
        // an empty result.
        StrStore out(L"old");
        getAttributeCssAdvice(run.interpreter, out, c.attribute, c.element, c.value, 0);
        EXPECT_STREQ(out.getString(), c.advice) << c.attribute;
    }
    StrStore fallback, numbered;
    // The pair align and div has no advice of its own, so it must give the same text as number 34,
    // which must not be empty.
    getAttributeCssAdvice(run.interpreter, fallback, L"align", L"div", L"right", 0);
    run.interpreter.getValueString(numbered, 34);
    EXPECT_STREQ(fallback.getString(), numbered.getString());
    EXPECT_TRUE(fallback.isNotEmpty());
}

TEST(AttributeAdvice, ObsoleteElementsAndTheirIds)
{
    RuleRun run;
    // The id is both input and output: -1 asks for a default, and some elements fill one in. For
    // center, -1 becomes 2018102500 while a given 77 stays. With flags 0, keygen and menuitem get
    // no advice and no id; with flags 1 they get both.
    struct Case {
        const wchar_t *element;
        uint32_t flags;
        int32_t idBefore;
        const wchar_t *advice;
        int32_t idAfter;
    } cases[] = {
        {L"BLINK", 0, -1, L"Use CSS animations instead.", -1},
        {L"acronym", 0, -1, L"Use <abbr> instead.", -1},
        {L"center", 0, -1, L"Use CSS instead.", 2018102500},
        {L"center", 0, 77, L"Use CSS instead.", 77},
        {L"keygen", 0, -1, L"", -1},
        {L"menuitem", 0, -1, L"", -1},
        {L"keygen", 1, -1, L"This element was removed in HTML5 and has limited or no support.", 2019061403},
        {L"menuitem", 1, -1, L"To implement a custom context menu, use script to handle the contextmenu event.",
         2019061404},
        {L"big", 0, -1, L"", -1},
        {L"font", 0, -1, L"", -1},
        {L"rtc", 0, -1, L"Provide the ruby base directly inside the <ruby> element or use nested <ruby> elements.",
         2022110206},
        {L"u", 0, -1, L"Use CSS instead, like \"text-decoration: underline\".", -1},
        {L"div", 0, -1, L"", -1},
    };
    for (const Case &c : cases) {
        StrStore out(L"old");
        // A local copy is passed because the call may write through the pointer.
        int32_t id = c.idBefore;
        getObsoleteElementAdvice(run.interpreter, out, c.element, &id, c.flags);
        EXPECT_STREQ(out.getString(), c.advice) << c.element;
        EXPECT_EQ(id, c.idAfter) << c.element;
    }
}

TEST(JobPrograms, ModeAndSummaryProgramsNeedAnEngine)
{
    RuleRun run;
    // Several programs can be run with one call. Without an engine these three must do nothing and
    // report no error.
    ASSERT_TRUE(run.run(L"runProgram(128, 150, 160);"));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusText(run.interpreter.getStatus());
    // Parsing: setClosed takes one integer, spellCheckOp further words only for 2 and 3.
    EXPECT_TRUE(run.run(L"setClosed(1); spellCheckOp(2, 'a', 'b');", InterpreterW::programStartTag));
    EXPECT_FALSE(run.interpreter.getStatus().isSet()) << statusText(run.interpreter.getStatus());
    // Operation 1 accepts no further word. The run still returns true, and the error appears in
    // the status.
    EXPECT_TRUE(run.run(L"spellCheckOp(1, 'word');", InterpreterW::programStartTag));
    EXPECT_TRUE(run.interpreter.getStatus().isSet());
}
