#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeEngine.h"
#include "api/ExampleMessage.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "config/ZrNodeClass.h"

namespace {

class MessageIdConfigTest : public testing::Test {
protected:
    FakeEngine fake;
    MsgStore store{fake.engine()};
    ZrNodeClass set;

    void SetUp() override
    {
        set.setTagName(L"msgidcfgset");
        store.msgIdConfig = &set;
    }

    ZrNodeClass *entry(std::initializer_list<std::pair<const wchar_t *, const wchar_t *>> attributes)
    {
        ZrNodeClass *e = set.addChildElement(L"msgidcfg", 0);
        for (auto [name, value] : attributes)
            e->addAttribute(name, value);
        return e;
    }

    int32_t add(int32_t type, const wchar_t *text, int32_t id)
    {
        auto *m = new MessageClass(&store);
        LocStore where(3, 1);
        m->set(&where, 1, -1, type, text, id);
        return store.add_TakesMessage(&m);
    }

    void filtersOff() { fake.options[kFlagOutput] = 0x3DE0076B & ~0x400000; }
};

TEST_F(MessageIdConfigTest, AppliedEntriesRetypeAndDisable)
{
    entry({{L"id", L"2008071000"}, {L"msgtype", L"Warning"}});
    entry({{L"id", L"2008071001"}, {L"disable", L"TRUE"}});
    entry({{L"textmatch", L"exact TEXT"}, {L"disable", L"true"}});
    EXPECT_EQ(add(1, L"retyped", 2008071000), 0);
    EXPECT_TRUE(store.at(0)->isWarning());
    EXPECT_EQ(store.counts.warnings, 1u);
    EXPECT_EQ(add(1, L"disabled by id", 2008071001), MsgStore::addRejected);
    EXPECT_EQ(add(1, L"Exact text", 5), MsgStore::addRejected | MsgStore::addTextFiltered);
    EXPECT_EQ(add(1, L"exact text and more", 5), 0);
    EXPECT_EQ(store.counts.errors, 1u);
}

TEST_F(MessageIdConfigTest, WithFiltersOffEntriesOnlyAnnotate)
{
    filtersOff();
    entry({{L"id", L"2008071000"}, {L"msgtype", L"warning"}, {L"disable", L"yes"}});
    entry({{L"id", L"2008071002"}, {L"msgtype", L"default"}, {L"disable", L"false"}});
    EXPECT_EQ(add(1, L"[12] [3] The text.", 2008071000), 0);
    MessageClass *m = store.findById(2008071000);
    EXPECT_TRUE(m->isError());
    EXPECT_STREQ(m->getText().getString(), L"[12] [3] [FILTER: msgtype=\"warning\" disable=\"yes\"] The text.");
    ASSERT_TRUE(m->getTextBeforeFilter());
    EXPECT_STREQ(m->getTextBeforeFilter()->getString(), L"[12] [3] The text.");
    EXPECT_EQ(add(1, L"Untouched.", 2008071002), 0);
    EXPECT_STREQ(store.findById(2008071002)->getText().getString(), L"Untouched.");
    EXPECT_EQ(add(1, L"[FILTER: already] x", 2008071000), 0);
    EXPECT_EQ(store.countById(2008071000), 2);
    EXPECT_FALSE(store.forEach([](MessageClass *e) { return !e->getText().equals(L"[FILTER: already] x"); }));
}

TEST_F(MessageIdConfigTest, TextEntryWinsOnlyWhenItDoesSomething)
{
    entry({{L"id", L"7"}, {L"msgtype", L"comment"}});
    entry({{L"textmatch", L"same"}, {L"msgtype", L"default"}, {L"disable", L"false"}});
    EXPECT_EQ(add(1, L"same", 7), 0);
    EXPECT_TRUE(store.at(0)->isComment());

    entry({{L"textmatch", L"other"}, {L"msgtype", L"message"}});
    EXPECT_EQ(add(1, L"other", 7), 0);
    EXPECT_EQ(store.counts.messages, 1u);

    entry({{L"id", L"-1"}, {L"disable", L"true"}});
    EXPECT_EQ(add(2, L"no id", -1), MsgStore::addRejected);
    set.addChildElement(L"unrelated", 0)->addAttribute(L"id", L"8");
    EXPECT_EQ(add(2, L"not an entry", 8), 0);
}

MsgStore *walkStores[2];
void walk(ResultStoreVisitor visit, void *context)
{
    for (MsgStore *s : walkStores)
        if (!visit(s, context))
            return;
}

TEST_F(MessageIdConfigTest, ExampleMessagesComeFromTheFirstResultThatHasOne)
{
    store.msgIdConfig = nullptr;
    MsgStore second(fake.engine());
    auto *m = new MessageClass(&second);
    m->set(nullptr, 1, -1, 1, L"From the second result.", 42);
    second.add_TakesMessage(&m);
    walkStores[0] = &store;
    walkStores[1] = &second;
    ZrNodeClass *e = entry({{L"id", L"42"}});
    copyExampleMessage(e, 42);
    EXPECT_EQ(e->getAttributeValue(L"examplemsg", 1), nullptr);  // no walk installed
    ResultStoreWalk previous = setResultStoreWalk(&walk);
    copyExampleMessage(e, 42);
    ASSERT_NE(e->getAttributeValue(L"examplemsg", 1), nullptr);
    EXPECT_STREQ(e->getAttributeValue(L"examplemsg", 1)->getString(), L"From the second result.");

    add(1, L"Newer in the first.", 42);
    copyExampleMessage(e, 42);
    EXPECT_STREQ(e->getAttributeValue(L"examplemsg", 1)->getString(), L"From the second result.");
    copyExampleMessage(nullptr, 42);
    setResultStoreWalk(previous);
}

}  // namespace
