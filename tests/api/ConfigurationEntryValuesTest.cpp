/*
 * Checks the settings a configuration keeps for single messages, by id or by text, and the lookup
 * of a mode's index by name. The message settings live as child entries of a tree: an entry
 * appears when a setting departs from its default and goes away when nothing in it differs any
 * more. The tests change settings through the handle and then count or read the entries in that
 * tree.
 */
#include "api/ConfigurationEntryValues.h"

#include <gtest/gtest.h>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/StringValues.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "tests/api/EngineTestSupport.h"

namespace {

class ConfigurationEntryValues : public EngineTest {
protected:
    // A new configuration gets an empty tree with a msgidcfgset root, because entries() follows
    // the set pointer without a null test. The tree is handed over to the configuration, and the
    // fixture doesn't delete it.
    void SetUp() override
    {
        EngineTest::SetUp();
        handle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
        config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
        auto *tree = new ZrNodeClass();
        tree->setTagName(L"msgidcfgset");
        config->adoptMsgIdCfgTree(tree);
    }

    int64_t get(int32_t id, int64_t msgId)
    {
        // Starts at -1, so a call that reports success without filling in the value shows up in
        // the comparison.
        int64_t value = -1;
        EXPECT_EQ(ZEQGetInteger2(handle, id, msgId, &value), 0);
        return value;
    }
    uint64_t entries() const { return config->getMsgIdCfgSet()->getChildCount(); }

    int64_t handle = -1;
    ConfigClass *config = nullptr;
};

TEST_F(ConfigurationEntryValues, DisablingMakesAnEntryAndEnablingRemovesIt)
{
    EXPECT_EQ(get(kIntMessageIdType, 2008071000), 5);
    EXPECT_EQ(get(kIntMessageIdEnabled, 2008071000), 1);

    // The default is enabled, so only the disabled state needs an entry. Enabling again leaves
    // nothing to record and the count returns to 0.
    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdEnabled, 2008071000, 0), 0);
    ASSERT_EQ(entries(), 1u);
    const ZrNodeClass *entry = config->getMsgIdCfgSet()->getChild(0);
    EXPECT_STREQ(entry->getAttributeValueText(L"id", 1), L"2008071000");
    EXPECT_STREQ(entry->getAttributeValueText(L"disable", 1), L"true");
    EXPECT_EQ(get(kIntMessageIdEnabled, 2008071000), 0);

    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdEnabled, 2008071000, 1), 0);
    EXPECT_EQ(entries(), 0u);
}

TEST_F(ConfigurationEntryValues, TypesAreKeptUntilTheDefaultComesBack)
{
    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdType, 12, 2), 0);
    EXPECT_EQ(get(kIntMessageIdType, 12), 2);
    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdType, 12, 9), 0);  // outside 1..5: nothing
    EXPECT_EQ(get(kIntMessageIdType, 12), 2);
    // 5 is the default type, so setting it removes the entry that held type 2. The value 9 before
    // it was ignored, yet the call still returned 0.
    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdType, 12, 5), 0);
    EXPECT_EQ(entries(), 0u);
    EXPECT_EQ(ZEQSetInteger2(handle, kIntMessageIdEnabled, 0, 0), 0);  // no id: nothing
    EXPECT_EQ(entries(), 0u);
}

TEST_F(ConfigurationEntryValues, FilteredReadingFollowsTheMessageIdFilterSwitch)
{
    ZEQSetInteger2(handle, kIntMessageIdEnabled, 7, 0);
    // With this output bit off, message 7 reads as enabled although its entry disables it. With
    // the bit on, the entry counts and the answer is 0.
    ZEQSetFlag(handle, kFlagOutput, 0x400000, 0);
    EXPECT_EQ(get(kIntMessageIdFiltered, 7), 1);
    ZEQSetFlag(handle, kFlagOutput, 0x400000, 1);
    EXPECT_EQ(get(kIntMessageIdFiltered, 7), 0);
}

TEST_F(ConfigurationEntryValues, ModeIndexByExactName)
{
    int64_t index = 5;
    // Returning 0 means the question was understood, not that the name was found. A name without
    // an index, or a missing database, gives -1 in the value.
    EXPECT_EQ(ZEQGetInteger4W(handle, kIntModeIndexByName, L"Full", &index), 0);
    EXPECT_EQ(index, -1);  // no database yet
    config->prepareStores(1);
    config->getCfgStore()->setStringValue(1, L"Errors only");
    // Names are added after "Full (all message types)": the index is the mode.
    EXPECT_EQ(ZEQGetInteger4W(handle, kIntModeIndexByName, L"Errors only", &index), 0);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ZEQGetInteger4W(handle, kIntModeIndexByName, L"Full (all message types)", &index), 0);
    EXPECT_EQ(index, 0);
    // The short name "Full" finds mode 0 just as the long name does, but case matters, so "full"
    // finds nothing.
    EXPECT_EQ(ZEQGetInteger4W(handle, kIntModeIndexByName, L"Full", &index), 0);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(ZEQGetInteger4W(handle, kIntModeIndexByName, L"full", &index), 0);
    EXPECT_EQ(index, -1);
}

}  // namespace

namespace {

TEST_F(ConfigurationEntryValues, MatchTextEntriesSwitchMessagesOffAndOn)
{
    int64_t value = -1;
    ASSERT_EQ(ZEQGetInteger4W(handle, kIntMessageTextEnabled, L"some text", &value), 0);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(ZEQSetInteger4(handle, kIntMessageTextEnabled, L"some text", 0), 0);
    EXPECT_EQ(entries(), 1u);
    // Unlike the mode names, message texts match without regard to case: the entry made for "some
    // text" answers for "SOME TEXT" too.
    ASSERT_EQ(ZEQGetInteger4W(handle, kIntMessageTextEnabled, L"SOME TEXT", &value), 0);
    EXPECT_EQ(value, 0);
    // Enabled again the entry has nothing left to say.
    EXPECT_EQ(ZEQSetInteger4(handle, kIntMessageTextEnabled, L"some text", 1), 0);
    EXPECT_EQ(entries(), 0u);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(ZEQSetInteger4(handle, 21005, L"x", 0), -3);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              errorLine("ZEQSetInteger4", "bad value identifier parameter passed to function"));
}

TEST_F(ConfigurationEntryValues, ExampleTextsChangeOnlyExistingEntries)
{
    EXPECT_EQ(ZEQGetString2W(handle, 11001, 2014060400), nullptr);
    // Setting an example text returns 0 even when no entry exists, but it creates none. Disabling
    // the message first makes the entry that can hold the text.
    EXPECT_EQ(ZEQSetString2(handle, 11001, 2014060400, L"an example"), 0);
    EXPECT_EQ(entries(), 0u);
    ASSERT_EQ(ZEQSetInteger2(handle, kIntMessageIdEnabled, 2014060400, 0), 0);
    EXPECT_EQ(ZEQSetString2(handle, 11001, 2014060400, L"an example"), 0);
    EXPECT_STREQ(ZEQGetString2W(handle, 11001, 2014060400), L"an example");
}

}  // namespace
