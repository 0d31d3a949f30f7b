#include <gtest/gtest.h>

#include "api/FlagValues.h"
#include "api/MessageClass.h"
#include "rules/interp/InterpreterW.h"
#include "tests/engine/RunFixture.h"

namespace {

// The interpreter's message entry during a run whose document gave no messages of its own.
class InterpreterMessagesTest : public RunFixture {
protected:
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

    int32_t add(uint32_t flags, int32_t kind, const wchar_t *text, const LocStore *where = nullptr)
    {
        return engine->getInterpreter()->addMessage(flags, 2024010100, kind, 0, StrStore(text), where);
    }

    void setRunOption(bool moreInformation) { engine->setRunOption(kFlagOutput, 0x200, moreInformation); }

    ValEngine *engine = nullptr;
    MsgStore *store = nullptr;
};

TEST_F(InterpreterMessagesTest, KindsFlagsAndTexts)
{
    LocStore where(3, 4);
    EXPECT_EQ(add(0x0, InterpreterW::msgError, L"hidden"), 0);  // no show bit
    EXPECT_EQ(add(0x1, InterpreterW::msgNone, L"none"), 4);
    EXPECT_EQ(store->count(), 0u);

    EXPECT_EQ(add(0x1, InterpreterW::msgError, L"an error", &where), 0);
    EXPECT_EQ(add(0x401 | 0x2, InterpreterW::msgWarning, L"a CSS warning"), 0);
    EXPECT_EQ(add(0x1, InterpreterW::msgComment, L"a comment", &where), 0);
    ASSERT_EQ(store->count(), 3u);
    const MessageClass *error = store->findById(2024010100);
    ASSERT_NE(error, nullptr);
    for (uint64_t i = 0; i < store->count(); i++) {
        const MessageClass *m = store->at(i);
        if (m->isError()) {
            EXPECT_EQ(m->getLineNum(), 3);
            EXPECT_EQ(m->engineCode, -1);
        } else if (m->isWarning()) {
            EXPECT_TRUE(m->isForced());
            EXPECT_TRUE(m->isCss());
        } else {
            EXPECT_TRUE(m->isComment());
            EXPECT_FALSE(m->hasLocation());  // comments carry none
            EXPECT_EQ(m->engineCode, 226);
        }
    }
}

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
        EXPECT_STREQ(store->at(0)->text.getString(), c.stored) << c.moreInformation;
    }
}

TEST_F(InterpreterMessagesTest, LevelsSwitchedOffHideTheirMessages)
{
    engine->setRunOption(kFlagValidator3, 0x2, false);  // WCAG 2 level A checks off
    EXPECT_EQ(add(0x8011, InterpreterW::msgWarning, L"level A"), 0);
    EXPECT_EQ(store->count(), 0u);
    engine->setRunOption(kFlagValidator3, 0x2 | 0x10, true);
    EXPECT_EQ(add(0x8011, InterpreterW::msgWarning, L"level A"), 0);
    ASSERT_EQ(store->count(), 1u);
    EXPECT_STREQ(store->at(0)->getCategoryText(), L"No Category (Level A)");
    EXPECT_TRUE(store->at(0)->hasCategoryBits(MessageClass::categoryAccessibility | MessageClass::categoryWcag2Rule));
}

}  // namespace
