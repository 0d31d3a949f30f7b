/*
 * Checks how messages raised by rule programs reach the message store of a run: which are hidden,
 * promoted, split into statement and explanation, given a category or renumbered. The fixture runs
 * a tiny document, keeps the engine and store of that run and empties the store, so a test counts
 * only what it adds itself. Tests either call the message functions directly or execute rule text
 * in the engine's interpreter, then read the store or the rule variables. Options, run flags and
 * variables live in the engine and outlast a single call, so looped cases reset the store and set
 * what they depend on first.
 */
#include <gtest/gtest.h>

#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "core/StrStoreEx.h"
#include "engine/EngineMessages.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"
#include "tests/engine/RunFixture.h"

namespace {

std::wstring statusText(const ErrorStore &status)
{
    StrStore text;
    status.getText(text);
    // The std::wstring copies the characters out before the local StrStore that holds them is
    // destroyed.
    return text.getString();
}

// The interpreter's message entry during a run whose document gave no messages of its own.
class InterpreterMessagesTest : public RunFixture {
protected:
    // The document must run first, because both the engine and the store are taken from its
    // result.
    void SetUp() override
    {
        RunFixture::SetUp();
        ResultClass *result = runDocument("a.html", "<p>x</p>\n", 0x1, 0x0);
        ASSERT_NE(result, nullptr);
        engine = result->engine;
        store = result->messages.get();
        // The summary's closing comment is the run's own; the tests start from an empty store.
        ASSERT_EQ(store->count(), 1u);
        store->reset();
    }

    // Uses one fixed id and category number 0, so messages added this way differ only in flags,
    // kind, text and place. Returns the answer of addMessage unchanged; a null place means the
    // message has no location.
    int32_t add(uint32_t flags, int32_t kind, const wchar_t *text, const LocStore *where = nullptr)
    {
        return addMessage(*engine->getInterpreter(), flags, 2024010100, kind, 0, StrStore(text), where);
    }

    // Runs rule text in the engine's interpreter as a start-of-validation program.
    void runRule(const wchar_t *text)
    {
        // Replaces and destroys the program of an earlier call. The ASSERT on the tokenize result
        // leaves only this helper when it fails: the test is marked as failed but goes on, with
        // the new program never executed.
        program = std::make_unique<ZrProgramStore>(nullptr, 1);
        program->tokenize(StrStoreEx(StrStore(text)), 0);
        ASSERT_FALSE(program->hasError());
        engine->getInterpreter()->executeProgram(program.get(), InterpreterW::programStartOfValidation);
    }

    // Held by the fixture so that the program outlives runRule and is still there while a test
    // inspects the interpreter's status and variables.
    std::unique_ptr<ZrProgramStore> program;

    void setRunOption(bool moreInformation) { engine->setRunOption(OutputFlag::moreInfo, moreInformation); }

    // Neither pointer owns anything; both are valid only as long as the run's result is.
    ValEngine *engine = nullptr;
    MsgStore *store = nullptr;
};

TEST_F(InterpreterMessagesTest, KindsFlagsAndTexts)
{
    LocStore where(3, 4);
    // An answer of 0 does not prove that a message was stored, since a hidden one gives 0 too.
    // That is why the store's count is checked next to the answers; msgNone gives 4 and stores
    // nothing either.
    EXPECT_EQ(add(0x0, InterpreterW::msgError, L"hidden"), 0);  // no show bit
    EXPECT_EQ(add(0x1, InterpreterW::msgNone, L"none"), 4);
    EXPECT_EQ(store->count(), 0u);

    EXPECT_EQ(add(0x1, InterpreterW::msgError, L"an error", &where), 0);
    EXPECT_EQ(add(0x401 | 0x2, InterpreterW::msgWarning, L"a CSS warning"), 0);
    EXPECT_EQ(add(0x1, InterpreterW::msgComment, L"a comment", &where), 0);
    ASSERT_EQ(store->count(), 3u);
    // All three messages share the id that add() passes, so this lookup shows only that the id was
    // stored. The loop below tells them apart by kind and so does not depend on their order in the
    // store.
    const MessageClass *error = store->findById(2024010100);
    ASSERT_NE(error, nullptr);
    for (uint64_t i = 0; i < store->count(); i++) {
        const MessageClass *m = store->at(i);
        if (m->isError()) {
            EXPECT_EQ(m->getLineNum(), 3);
            EXPECT_EQ(m->getEngineCode(), -1);
        } else if (m->isWarning()) {
            EXPECT_TRUE(m->isForced());
            EXPECT_TRUE(m->isCss());
        } else {
            EXPECT_TRUE(m->isComment());
            EXPECT_FALSE(m->hasLocation());  // comments carry none
            EXPECT_EQ(m->getEngineCode(), 226);
        }
    }
}

// The first "||" ends the statement and the second ends the explanation; what follows is the tail.
// With the option off, "Short.|| Longer.|| Tail" loses the middle part and becomes "Short. Tail".
// Without a second marker the explanation runs to the end of the text. With the option on, only
// the first two markers are removed, so a third one stays in the stored text.
TEST_F(InterpreterMessagesTest, StatementAndExplanation)
{
    struct Case {
        bool moreInformation;
        const wchar_t *text;
        const wchar_t *stored;
    } cases[] = {
        {false, L"Short.|| Longer.||", L"Short."},
        {false, L"Short.|| Longer.|| Tail", L"Short. Tail"},
        {false, L"Short.|| Longer.", L"Short."},
        {true, L"Short.|| Longer.||", L"Short. Longer."},
        {true, L"Short.|| Longer.|| More.|| End", L"Short. Longer. More.|| End"},
        {true, L"||Only explanation", L"Only explanation"},
    };
    for (const auto &c : cases) {
        setRunOption(c.moreInformation);
        store->reset();
        ASSERT_EQ(add(0x2000001, InterpreterW::msgError, c.text), 0);
        ASSERT_EQ(store->count(), 1u);
        EXPECT_STREQ(store->at(0)->getText().getString(), c.stored) << c.moreInformation;
    }
}

TEST_F(InterpreterMessagesTest, LevelsSwitchedOffHideTheirMessages)
{
    engine->setRunOption(ValidatorFlag3::wcag2LevelA, false);  // WCAG 2 level A checks off
    EXPECT_EQ(add(0x8011, InterpreterW::msgWarning, L"level A"), 0);
    EXPECT_EQ(store->count(), 0u);
    // Two separate switches: one lets level A messages through, the other appends " (Level A)" to
    // the category text. Category number 0 then reads "No Category" so that the suffix has
    // something to follow.
    engine->setRunOption(ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelNames, true);
    EXPECT_EQ(add(0x8011, InterpreterW::msgWarning, L"level A"), 0);
    ASSERT_EQ(store->count(), 1u);
    EXPECT_STREQ(store->at(0)->getCategoryText(), L"No Category (Level A)");
    EXPECT_TRUE(store->at(0)->hasCategoryBits(MessageClass::categoryAccessibility | MessageClass::categoryWcag2Rule));
}

// A category given as a rule value is read where it lies: kept as it is, suffixed when level
// names are on, and none at all when empty or when it begins with a NUL (read up to the NUL).
TEST_F(InterpreterMessagesTest, ACategoryGivenAsARuleValueIsReadUpToANul)
{
    struct Case {
        const wchar_t *text;
        // Given explicitly because a length found by scanning would stop at the NUL. For "a" NUL
        // "b" it is 3, all three characters are put into the rule value, and the stored category
        // is still only "a".
        size_t length;
        uint32_t flags;
        const wchar_t *stored;
        bool has;
    } cases[] = {
        {L"House Rules", 11, 0x1, L"House Rules", true},
        {L"House Rules", 11, 0x8011, L"House Rules (Level A)", true},
        {L"", 0, 0x1, L"", false},
        {L"\0x", 2, 0x1, L"", false},
        {L"a\0b", 3, 0x1, L"a", true},
    };
    // Level names are on for every row, yet only the row with flags 0x8011 gets the suffix; with
    // flags 0x1 "House Rules" stays as it is.
    engine->setRunOption(ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelNames, true);
    for (const Case &c : cases) {
        store->reset();
        StrStore held;
        held.setStringN(c.text, c.length);
        VarStore category;
        category.setStrStore(held);
        ASSERT_EQ(addMessageCatVar(*engine->getInterpreter(), c.flags, 5, InterpreterW::msgWarning, &category,
                                   StrStore(L"text"), nullptr),
                  0);
        ASSERT_EQ(store->count(), 1u) << c.stored;
        EXPECT_STREQ(store->at(0)->getCategoryText(), c.stored);
        // Checked apart from the text, because an empty text alone would not tell a missing
        // category from an empty one.
        EXPECT_EQ(store->at(0)->hasCategoryText(), c.has) << c.stored;
    }
    engine->setRunOption(ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelNames, false);
}

// Each row follows one message through hiding, promotion and category naming. For example, flags
// 0x4000101 on warning 2002071604 store error 2002071605 in standards-compliant mode, but leave
// kind and id alone otherwise. Flags 0x40001 raise a message to a warning, while an error stays an
// error.
TEST_F(InterpreterMessagesTest, FunnelStepsByFlagsAndOptions)
{
    struct Case {
        uint32_t flags;
        int32_t kind;
        int32_t id;
        int32_t category;
        bool standardsCompliant;
        uint32_t validator2;  // 1021 bits switched on
        uint32_t validator3;  // 1035 bits switched on
        int32_t result;
        int32_t type;  // 0: nothing stored
        int32_t storedId;
        const wchar_t *categoryText;
    } cases[] = {
        // WCAG 1.0 priority 1 with its checks off: hidden.
        {0x21, InterpreterW::msgWarning, 7, 3, false, 0, 0, 0, 0, 0, L""},
        // On, with the priority suffix option.
        {0x21, InterpreterW::msgWarning, 7, 3, false, 0x800000 | 0x4000000, 0, 0, MessageClass::typeWarning, 7,
         L"Accessibility Tips (Priority 1)"},
        {0x8011, InterpreterW::msgWarning, 7, 0, false, 0, 0x2 | 0x10, 0, MessageClass::typeWarning, 7,
         L"No Category (Level A)"},
        // Promotions only in standards-compliant mode; the id rises with 0x4000000.
        {0x4000101, InterpreterW::msgWarning, 2002071604, 0, true, 0, 0, 0, MessageClass::typeError, 2002071605, L""},
        {0x4000101, InterpreterW::msgWarning, 2002071604, 0, false, 0, 0, 0, MessageClass::typeWarning, 2002071604,
         L""},
        {0x40001, InterpreterW::msgMessage, 5, 30, true, 0, 0, 0, MessageClass::typeWarning, 5, L"Tips"},
        {0x40001, InterpreterW::msgError, 5, 0, true, 0, 0, 0, MessageClass::typeError, 5, L""},
        // Unknown category numbers.
        {0x1, InterpreterW::msgMessage, 5, 200, false, 0, 0, 0, MessageClass::typeMessage, 5, L"Unknown Category"},
        {0x1, InterpreterW::msgMessage, 5, -3, false, 0, 0, 0, MessageClass::typeMessage, 5, L"Unknown Category"},
    };
    for (const Case &c : cases) {
        store->reset();
        // Options persist from row to row, so all four are switched off before the row's own bits
        // go on; otherwise a row expected to be hidden could pass because of an earlier one.
        engine->setRunOption(ValidatorFlag2::wcag1Priority1 | ValidatorFlag2::wcag1PriorityNames, false);
        engine->setRunOption(ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelNames, false);
        if (c.validator2 != 0)
            engine->setRunOption(kFlagValidator2, c.validator2, true);
        if (c.validator3 != 0)
            engine->setRunOption(kFlagValidator3, c.validator3, true);
        // Run-state bit 0x1: standards-compliant mode.
        engine->run().flags = c.standardsCompliant ? (engine->run().flags | 0x1u) : (engine->run().flags & ~0x1u);
        const int32_t answer =
            addMessage(*engine->getInterpreter(), c.flags, c.id, c.kind, c.category, StrStore(L"text"), nullptr);
        EXPECT_EQ(answer, c.result) << std::hex << c.flags;
        // Type 0 marks a hidden message. Its answer is 0 like that of a stored one, so only the
        // empty store shows the difference.
        if (c.type == 0) {
            EXPECT_EQ(store->count(), 0u) << std::hex << c.flags;
            continue;
        }
        ASSERT_EQ(store->count(), 1u) << std::hex << c.flags;
        const MessageClass *m = store->at(0);
        EXPECT_EQ(m->getType(), c.type) << std::hex << c.flags;
        EXPECT_EQ(m->getMsgId(), c.storedId) << std::hex << c.flags;
        EXPECT_STREQ(m->getCategoryText(), c.categoryText) << std::hex << c.flags;
    }
    engine->run().flags &= ~0x1u;
}

TEST_F(InterpreterMessagesTest, MessageAndMessageExFromRuleCode)
{
    // The first argument of MessageEx decides which others follow: 5 is followed by id, kind,
    // category and text, 13 leaves out the category, and 1 leaves out the id. A category can be a
    // number or a text. Assigning $TIPS changes the text of category 30 for later messages only:
    // 2014012800 keeps "Tips" and 2014012801 gets "My Tips".
    runRule(L"$a = MessageEx(5, 2014012800, MSG_MESSAGE, 30, 'x');"
            L"$b = MessageEx(13, 2012070401, MSG_ERROR, 'y');"
            L"$TIPS = 'My Tips'; MessageEx(5, 2014012801, MSG_MESSAGE, 30, 'z');"
            L"$c = Message(1, MSG_WARNING, 'w'); $d = Message(0, MSG_WARNING, 'hidden');"
            L"MessageEx(1, MSG_MESSAGE, 'Own Category', 'v');");
    ASSERT_FALSE(engine->getInterpreter()->getStatus().isSet());
    // Six messages are raised, but the one with first argument 0 is not shown.
    ASSERT_EQ(store->count(), 5u);
    const MessageClass *tips = store->findById(2014012800);
    ASSERT_NE(tips, nullptr);
    EXPECT_TRUE(tips->isMessage());
    EXPECT_STREQ(tips->getCategoryText(), L"Tips");
    const MessageClass *error = store->findById(2012070401);
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isError());
    EXPECT_FALSE(error->hasCategoryText());
    EXPECT_STREQ(store->findById(2014012801)->getCategoryText(), L"My Tips");
    SymbolValueStore &variables = engine->getInterpreter()->getVariables();
    EXPECT_EQ(variables.getVariableInt(L"a"), 0);
    EXPECT_EQ(variables.getVariableInt(L"d"), 0);
    // This message was raised without an id, so it can only be found by its category text.
    bool own = false;
    for (uint64_t i = 0; i < store->count(); i++)
        own = own || std::wcscmp(store->at(i)->getCategoryText(), L"Own Category") == 0;
    EXPECT_TRUE(own);

    // A bad kind stops the program; a missing parenthesis names the built-in.
    runRule(L"Message(1, 512, 'bad kind');");
    EXPECT_EQ(engine->getInterpreter()->getStatus().getCode(), 98081404);
    // The missing comma gets past tokenize, as runRule asserts, and becomes an error only when the
    // program is executed.
    runRule(L"$r = MessageEx(9, MSG_ERROR 'no comma');");
    EXPECT_NE(statusText(engine->getInterpreter()->getStatus()).find(L" for MessageEx()"), std::wstring::npos);
}

// The rule program gives the id; the text is the checks table's, through the seam below the engine.
TEST_F(InterpreterMessagesTest, CheckArrayKeysRaisesTheGivenIdWithTheRowText)
{
    // The keys of the array are checked, not its values. In $a the key "x" is allowed and "z" is
    // not, which gives the singular wording; in $b both keys are refused, which gives the plural.
    // That $b lacks the allowed "x" and "y" raises no message of its own, so two messages are
    // stored in all.
    runRule(L"$a['z'] = 1; $a['x'] = 2; $r = checkArrayKeys(3, 1, 2024010102, $a, 'x');"
            L"$b['p'] = 1; $b['q'] = 1; $s = checkArrayKeys(3, 1, 2024010103, $b, 'x', 'y');");
    ASSERT_FALSE(engine->getInterpreter()->getStatus().isSet()) << statusText(engine->getInterpreter()->getStatus());
    ASSERT_EQ(store->count(), 2u);
    const MessageClass *one = store->findById(2024010102);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(one->isError());
    EXPECT_STREQ(one->getText().getString(),
                 L"The following component is invalid or not recognized: \"z\". The following "
                 L"component is allowed here: \"x\".");
    const MessageClass *many = store->findById(2024010103);
    ASSERT_NE(many, nullptr);
    EXPECT_STREQ(many->getText().getString(),
                 L"The following components are invalid or not recognized: \"p\" and \"q\". "
                 L"The following components are allowed here: \"x\" and \"y\".");
    EXPECT_EQ(engine->getInterpreter()->getVariables().getVariableInt(L"r"), 0);
}

TEST_F(InterpreterMessagesTest, CategoriesAndTheirSavedSets)
{
    CfgStore *cfg = engine->getCfgStore();
    ASSERT_NE(cfg, nullptr);
    IntStore before;
    cfg->getEnabledCategories(before);
    // The first push saves the original set and the second saves the emptied one. The first pop
    // therefore returns to no active categories, and the second to the original set. The third pop
    // finds nothing saved and changes nothing, and switching on number 10000 has no effect, so the
    // set read afterwards must equal the one read before.
    runRule(L"pushActiveCategories(); activateCategory(-1, 0); $empty = isCatActive(8);"
            L"pushActiveCategories(); activateCategories(1, 8, 2); $two = isCatActive(8) + isCatActive(2);"
            L"popActiveCategories(); $afterPop = isCatActive(8); popActiveCategories(); popActiveCategories();"
            L"activateCategory(10000, 1); $far = isCatActive(10000);"
            L"$name = getMessageCategory(30) + '/' + getMessageCategory(75) + '/' + getMessageCategory(0);");
    ASSERT_FALSE(engine->getInterpreter()->getStatus().isSet());
    SymbolValueStore &variables = engine->getInterpreter()->getVariables();
    EXPECT_EQ(variables.getVariableInt(L"empty"), 0);
    EXPECT_EQ(variables.getVariableInt(L"afterPop"), 0);
    EXPECT_EQ(variables.getVariableInt(L"far"), 0);
    EXPECT_EQ(variables.find(L"name")->value.getText(), std::wstring(L"Tips/htmx/"));
    IntStore after;
    cfg->getEnabledCategories(after);
    // Must stop the test on a mismatch, because the loop reads both sets by the same index.
    ASSERT_EQ(after.size(), before.size());  // the first push saved what the second pop restored
    for (uint64_t i = 0; i < before.size(); i++)
        EXPECT_EQ(after.get(i), before.get(i));
}

TEST_F(InterpreterMessagesTest, ClearMessagesEmptiesTheStoreButNotUnderItsOwnEvents)
{
    add(0x1, InterpreterW::msgError, L"first");
    runRule(L"clearMessages();");
    EXPECT_EQ(store->count(), 0u);
    add(0x1, InterpreterW::msgError, L"numbered again");
    ASSERT_EQ(store->count(), 1u);
    // Clearing also restarts the numbering: the message added afterwards gets number 1, not 2.
    EXPECT_EQ(store->at(0)->number, 1);
}

TEST_F(InterpreterMessagesTest, CountersCountPerRun)
{
    InterpreterW &in = *engine->getInterpreter();
    // A counter comes into being at its first increment, which gives 1. The second gives 2, and
    // adding 5 through the other function gives 7, so both work on the same variable.
    EXPECT_EQ(incrementMsgCount(in, L"p_msgcount"), 1);
    EXPECT_EQ(incrementMsgCount(in, L"p_msgcount"), 2);
    EXPECT_EQ(addToIntVariableByStr(in, StrStore(L"p_msgcount"), 5), 7);
    in.getVariables().findOrAdd(L"f_msgcount")->value.setFloat(1.5);
    // A variable that already holds a float is refused with an exception rather than converted to
    // a count.
    EXPECT_THROW(incrementMsgCount(in, L"f_msgcount"), Exception);
    // Names come from document text: any first letter, and any length.
    const std::wstring huge(1 << 20, L'n');
    for (const std::wstring &name :
         {std::wstring(L"\u00c4rger_msgcount"), std::wstring(L"9_msgcount"), std::wstring(L"_"), huge}) {
        // Starting at 1 shows that the name was new. The StrStore variant then gives 2, so both
        // variants reach the same counter, even for a name of 1,048,576 characters.
        EXPECT_EQ(incrementMsgCount(in, name.c_str()), 1);
        EXPECT_EQ(incrementMsgCountByStr(in, StrStore(name.c_str())), 2);
    }
    // Attaching the engine again drops the counters, so p_msgcount restarts at 1 instead of going
    // on from 7 to 8.
    attachEngine(in, engine);  // the next document
    EXPECT_EQ(incrementMsgCount(in, L"p_msgcount"), 1);
}

}  // namespace
