#include "api/MsgStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "FakeEngine.h"
#include "api/MessageClass.h"
#include "api/MessageRecordPool.h"
#include "core/SanitizerBuild.h"
#include "tests/support/HeapInUse.h"

namespace {

class MsgStoreTest : public testing::Test {
protected:
    FakeEngine fake;
    MsgStore store{fake.engine()};

    // Adds a message and returns the store's answer.
    int32_t add(int32_t type, const wchar_t *text, int64_t line = -1, int64_t column = -1, int32_t id = -1,
                uint32_t status = 0, int32_t code = -1, uint32_t categories = 0)
    {
        auto *m = new MessageClass(&store);
        LocStore where(line, column);
        int32_t n = 0;
        if (uint32_t *count = store.counts.ofType(type))
            n = static_cast<int32_t>(*count) + 1;
        m->set(&where, n, code, type, text, id);
        m->status |= status;
        m->categories |= categories;
        int32_t result = store.add_TakesMessage(&m);
        EXPECT_EQ(m, nullptr);
        return result;
    }

    std::vector<std::wstring> texts() const
    {
        std::vector<std::wstring> out;
        store.forEach([&](MessageClass *m) {
            out.push_back(m->getText().getString());
            return true;
        });
        return out;
    }
};

TEST_F(MsgStoreTest, RefusesWithoutEngineOrMessage)
{
    MsgStore orphan(nullptr);
    auto *m = new MessageClass(&orphan);
    testing::internal::CaptureStderr();
    EXPECT_THROW(orphan.add_TakesMessage(&m), Exception);
    EXPECT_THROW(store.add_TakesMessage(nullptr), Exception);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Exception: 2011041170: "), std::string::npos);
    EXPECT_NE(err.find("valargs or msg is nullptr"), std::string::npos);
    EXPECT_NE(m, nullptr);  // left with the caller
    delete m;
}

TEST_F(MsgStoreTest, ErrorLimitRejectsButCodes50And90AndExemptPass)
{
    for (int i = 1; i <= 10; i++)
        EXPECT_EQ(add(1, (L"E" + std::to_wstring(i)).c_str(), i), 0);
    EXPECT_EQ(add(1, L"E11", 11), MsgStore::addRejected);
    EXPECT_EQ(store.errorLimitReached, 1);
    EXPECT_EQ(add(1, L"Terminating", -1, -1, -1, 0, 50), 0);
    EXPECT_EQ(add(1, L"Code 90", 12, -1, -1, 0, 90), 0);
    EXPECT_EQ(add(1, L"Exempt", 13, -1, -1, MessageClass::statusExempt), 0);
    EXPECT_EQ(add(1, L"Forced", 14, -1, -1, MessageClass::statusForced), 0);
    // The two limit notices are listed but counted apart from the errors.
    EXPECT_EQ(store.counts.errors, 12u);
    EXPECT_EQ(store.limitNotices, 2u);
    EXPECT_EQ(store.count(), 14u);
    EXPECT_EQ(store.rejectedCount(), 1u);
    EXPECT_EQ(store.firstErrorLine, 1);
    store.reset();
    EXPECT_EQ(store.limitNotices, 0u);
    // A notice alone sets no first error line.
    EXPECT_EQ(add(1, L"Code 90", 12, -1, -1, 0, 90), 0);
    EXPECT_EQ(store.counts.errors, 0u);
    EXPECT_EQ(store.firstErrorLine, 0);
}

TEST_F(MsgStoreTest, RejectedMessagesPastTheKeptNumberAreCountedButNotKept)
{
    for (int i = 1; i <= 10; i++)
        add(1, (L"E" + std::to_wstring(i)).c_str(), i);
    const uint64_t past = MsgStore::kKeptRejected + 5;
    for (uint64_t i = 0; i < past; i++)
        EXPECT_EQ(add(1, (L"Refused " + std::to_wstring(i)).c_str(), static_cast<int64_t>(i) + 11),
                  MsgStore::addRejected);
    EXPECT_EQ(store.rejectedCount(), past);
    ASSERT_NE(store.rejectedAt(0), nullptr);
    EXPECT_EQ(std::wstring(store.rejectedAt(0)->getText().getString()), L"Refused 0");
    ASSERT_NE(store.rejectedAt(MsgStore::kKeptRejected - 1), nullptr);
    EXPECT_EQ(store.rejectedAt(MsgStore::kKeptRejected), nullptr);
    EXPECT_EQ(store.count(), 10u);
    store.reset();
    EXPECT_EQ(store.rejectedCount(), 0u);
}

TEST_F(MsgStoreTest, OutputSwitchesAndForcedMessages)
{
    fake.options[kFlagOutput] = 0;  // every type switched off
    EXPECT_EQ(add(3, L"comment"), MsgStore::addRejected);
    EXPECT_EQ(add(3, L"forced comment", -1, -1, -1, MessageClass::statusForced), 0);
    EXPECT_EQ(add(4, L"forced message", -1, -1, -1, MessageClass::statusForced), 0);
    EXPECT_EQ(add(2, L"forced warning", 1, -1, -1, MessageClass::statusForced), MsgStore::addRejected);
    EXPECT_EQ(add(1, L"forced error", 1, -1, -1, MessageClass::statusForced), MsgStore::addRejected);
    EXPECT_EQ(add(7, L"odd type"), 0);  // no gate for unknown types
    EXPECT_EQ(store.counts.comments, 1u);
    EXPECT_EQ(store.counts.messages, 1u);

    fake.options[kFlagOutput] = 8;
    fake.options[kIntMaximumWarnings] = 1;
    EXPECT_EQ(add(2, L"w1", 1), 0);
    EXPECT_EQ(add(2, L"w2", 2), MsgStore::addRejected);
    EXPECT_EQ(store.warningLimitReached, 1);
    EXPECT_EQ(add(2, L"w3 forced", 3, -1, -1, MessageClass::statusForced), 0);
    EXPECT_EQ(store.counts.warnings, 2u);
}

TEST_F(MsgStoreTest, RepeatOfEitherOfTheLastTwoIsDroppedButCounted)
{
    EXPECT_EQ(add(1, L"A", 1), 0);
    EXPECT_EQ(add(1, L"A", 1), MsgStore::addRejected | MsgStore::addRepeated);
    EXPECT_EQ(add(1, L"B", 2), 0);
    EXPECT_EQ(add(1, L"A", 1), MsgStore::addRejected | MsgStore::addRepeated);
    EXPECT_EQ(add(1, L"C", 3), 0);
    EXPECT_EQ(add(1, L"D", 4), 0);
    EXPECT_EQ(add(1, L"A", 1), 0);  // no longer among the last two
    EXPECT_EQ(store.count(), 5u);
    EXPECT_EQ(store.counts.errors, 7u);
}

TEST_F(MsgStoreTest, FirstLinesIgnoreMessagesWithoutALine)
{
    add(2, L"no line warning");
    EXPECT_EQ(store.firstWarningLine, 0);
    add(1, L"e20", 20);
    add(1, L"no line error");
    EXPECT_EQ(store.firstErrorLine, 20);
    add(1, L"e7", 7);
    add(2, L"w9", 9);
    EXPECT_EQ(store.firstErrorLine, 7);
    EXPECT_EQ(store.firstWarningLine, 9);
}

TEST_F(MsgStoreTest, ReportOrder)
{
    add(3, L"comment 1", 1);
    add(1, L"error 50", 50);
    add(4, L"message 5", 5);
    add(2, L"warning 5", 5);
    add(1, L"error 5 col 9", 5, 9);
    add(1, L"error 5 col 3", 5, 3);
    add(3, L"comment 2 first", -1, -1, -1, MessageClass::statusFirstComment);
    add(2, L"first of all", 99, -1, -1, MessageClass::statusFirst);
    add(1, L"no line", -1);
    EXPECT_EQ(texts(),
              (std::vector<std::wstring>{L"first of all", L"no line", L"error 5 col 3", L"error 5 col 9", L"warning 5",
                                         L"message 5", L"error 50", L"comment 2 first", L"comment 1"}));
}

// Messages added in any order (past the limits) list in report order across many chunks of the list: the sorted
// insert's probes find them by the chunk they probed last as well as afresh.
TEST_F(MsgStoreTest, ManyMessagesInAnyOrderListByLine)
{
    constexpr int kCount = 5000;
    std::vector<int> lines;
    for (int i = 0; i < kCount; i++)
        lines.push_back((i * 7919) % kCount + 1);  // each line once, scattered
    for (int line : lines)
        add(MessageClass::typeError, (L"At " + std::to_wstring(line)).c_str(), line, 1, -1, MessageClass::statusExempt);
    ASSERT_EQ(store.count(), static_cast<uint64_t>(kCount));
    for (int i = 0; i < kCount; i++)
        ASSERT_EQ(store.at(static_cast<uint64_t>(i))->getLineNum(), i + 1) << i;
    EXPECT_EQ(texts().back(), L"At " + std::to_wstring(kCount));
}

TEST_F(MsgStoreTest, CompareLocationTable)
{
    struct Row {
        int64_t colA, lenA, colB, lenB, expected;
    } rows[] = {
        {-1, -1, 3, -1, 1},                    // without a column comes later
        {3, -1, -1, -1, -1}, {4, 5, 4, 2, 3},  // same column: shorter first
        {2, 10, 5, 1, 1},                      // the second starts inside the first
        {5, 1, 2, 10, -1},   {2, 1, 5, 1, -3}, {7, -1, 7, -1, 0},
    };
    for (const Row &r : rows) {
        MessageClass a(nullptr), b(nullptr);
        LocStore placeA(1, r.colA), placeB(1, r.colB);
        placeA.setLength(r.lenA);
        placeB.setLength(r.lenB);
        a.setLocation(placeA);
        b.setLocation(placeB);
        EXPECT_EQ(MsgStore::compareLocation(&a, &b), r.expected) << r.colA << "/" << r.colB;
    }
}

TEST_F(MsgStoreTest, MergedRepeatsGetTheirSummaryOnce)
{
    store.flags |= MsgStore::flagMergeRepeats;
    add(1, L"Same id.", 3, 1, 2013073001);
    add(2, L"Other.", 5, 1, 2013073002);
    add(1, L"Same id again.", 7, 4, 2013073001);
    add(1, L"Same id.", 9, 2, 2013073001);
    add(1, L"no id", 10, 1);
    add(1, L"NO ID", 11, 1);
    add(1, L"no id, other text", 12, 1);
    EXPECT_EQ(store.count(), 4u);
    EXPECT_EQ(store.rejectedCount(), 3u);
    EXPECT_EQ(store.counts.errors, 6u);
    store.finishRepeats();
    store.finishRepeats();
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"Same id. Message repeated 2 times for (line:char): 7:4, 9:2.",
                                                  L"Other.", L"no id Message repeated 1 time for (line:char): 11:1.",
                                                  L"no id, other text"}));
}

// A repeat merged past the kept rejected ones is deleted at once: the program that sees each
// added message sees only the messages still alive.
TEST_F(MsgStoreTest, MergedRepeatsPastTheKeptOnesReachNoProgram)
{
    store.flags |= MsgStore::flagMergeRepeats;
    fake.messageAddedProgram = true;
    fake.options[kIntMaximumErrors] = 100000;
    const uint64_t repeats = MsgStore::kKeptRejected + 5;
    for (uint64_t i = 0; i <= repeats; i++)
        add(1, L"Same.", static_cast<int64_t>(i + 1), 1, 2013073001);
    EXPECT_EQ(store.count(), 1u);
    EXPECT_EQ(store.rejectedCount(), repeats);
    EXPECT_EQ(fake.added.size(), MsgStore::kKeptRejected + 1);
}

// Stored texts rest packed; every way of reading one gives the text as it was set, whatever its
// characters, and the first reader or editor unpacks it for good.
TEST_F(MsgStoreTest, StoredTextsReadBackWhole)
{
    const std::wstring odd = std::wstring(L"a\u00e9\u20ac b") + wchar_t(0x10FFFF) + wchar_t(0x7FFFFFFF) + L"\u4e2d";
    add(1, odd.c_str(), 1, 1);
    add(1, L"Plain.", 2, 1);
    MessageClass *first = store.at(0);
    ASSERT_TRUE(first->isTextPacked());
    EXPECT_EQ(first->textLength(), odd.size());
    EXPECT_EQ(store.longestText(), odd.size());
    StrStore scratch;
    EXPECT_EQ(std::wstring(first->textIn(scratch).getString()), odd);
    EXPECT_TRUE(first->isTextPacked());
    // A repeat of a stored message is known as one, packed or not.
    EXPECT_EQ(add(1, odd.c_str(), 1, 1), MsgStore::addRejected | MsgStore::addRepeated);
    const wchar_t *p = first->getText().getString();
    EXPECT_FALSE(first->isTextPacked());
    EXPECT_EQ(std::wstring(p), odd);
    EXPECT_EQ(add(1, odd.c_str(), 1, 1), MsgStore::addRejected | MsgStore::addRepeated);
    EXPECT_EQ(add(1, L"a\u00e9\u20ac c", 1, 1), 0);
    EXPECT_EQ(texts().size(), 3u);
}

// Packed texts share their start and end with recent texts of the store. Whatever shares with
// what, and whichever message goes first, each reads back as it was set, and equality holds
// exactly between equal texts.
TEST_F(MsgStoreTest, SharedPackedTextsReadBackWhole)
{
    fake.options[kIntMaximumErrors] = 100000;
    const std::wstring head = L"The <p> element cannot be used here; it was started in line ";
    const std::wstring tail = L" where it must not be used.";
    std::vector<std::wstring> expected;
    auto addText = [&](const std::wstring &text) {
        const int64_t line = static_cast<int64_t>(expected.size()) + 1;
        ASSERT_EQ(add(1, text.c_str(), line, 1), 0) << line;
        expected.push_back(text);
    };
    const std::wstring cases[] = {
        head + L"1" + tail,
        head + L"2" + tail,                       // a middle of its own
        head + L"2" + tail,                       // equal to a recent text
        head + tail,                              // nothing between start and end
        head + L"1" + tail + L"!",                // a longer end
        head.substr(0, 10),                       // all of it the start of a recent text
        L"Other." + tail,                         // only the end shared
        head + L"\u20ac\U0010FFFF" + tail,        // characters of several bytes in the middle
        head + L"\u20ac\U0010FFFE" + tail,        // differing inside a character's bytes
        std::wstring(L"Unlike any other text."),  // nothing shared
        std::wstring(L"Short"),
        // Ends shared past what a packed text counts: it shares less and keeps the rest.
        std::wstring(70000, L'x') + L"A",
        std::wstring(70000, L'x') + L"B",
        std::wstring(70000, L'x') + L"A",
        L"C" + std::wstring(70000, L'x') + L"A",
        std::wstring(70000, L'x') + L"-" + std::wstring(70000, L'x') + L"A",
    };
    for (const std::wstring &text : cases)
        addText(text);
    // More texts than the store keeps as bases, so that older bases are let go while messages
    // still share them.
    for (int i = 0; i < 40; i++)
        addText(std::to_wstring(i) + L" distinct start, one end: " + tail + std::to_wstring(i % 3));
    ASSERT_EQ(store.count(), expected.size());
    StrStore scratch;
    for (uint64_t i = 0; i < expected.size(); i++) {
        const MessageClass *m = store.at(i);
        EXPECT_TRUE(m->isTextPacked()) << i;
        EXPECT_EQ(m->textLength(), expected[i].size()) << i;
        EXPECT_EQ(std::wstring(m->textIn(scratch).getString()), expected[i]) << i;
        for (uint64_t j = 0; j < expected.size(); j++)
            EXPECT_EQ(m->textEquals(*store.at(j)), expected[i] == expected[j]) << i << " " << j;
    }
    // Unpacking or editing one message leaves those that share its bytes whole.
    store.at(0)->editText().append(L" Edited.");
    expected[0] += L" Edited.";
    EXPECT_EQ(store.at(2)->getText().getString(), expected[2]);
    EXPECT_TRUE(store.at(1)->textEquals(*store.at(2)));
    // The messages go before the bases they were packed against.
    MsgStore later(fake.engine());
    later.takeMessagesFrom(store, nullptr);
    store.reset();
    EXPECT_EQ(texts(), std::vector<std::wstring>{});
    ASSERT_EQ(later.count(), expected.size());
    for (uint64_t i = 0; i < expected.size(); i++)
        EXPECT_EQ(std::wstring(later.at(i)->getText().getString()), expected[i]) << i;
}

TEST_F(MsgStoreTest, CategoryFilters)
{
    store.categoryMasks.add(0x2);
    EXPECT_EQ(add(1, L"css", 1, -1, -1, 0, -1, 0x1), MsgStore::addRejected);
    EXPECT_EQ(add(1, L"access", 2, -1, -1, 0, -1, 0x2), 0);
    fake.runFlags = 0x80000;
    EXPECT_EQ(add(1, L"The attribute \"aria-x\" is bad.", 3, -1, -1, 0, -1, 0x1), 0);
    store.categoryMasks.clear();

    store.categoryList.appendString(L"images");
    auto addWithCategory = [&](const wchar_t *text, const wchar_t *category, int32_t type = 1) {
        auto *m = new MessageClass(&store);
        LocStore where(40, -1);
        StrStore t(text), c(category);
        m->setWithCategory(&where, 1, -1, type, &t, &c, -1);
        return store.add_TakesMessage(&m);
    };
    EXPECT_EQ(addWithCategory(L"a", L"Images"), 0);
    EXPECT_EQ(addWithCategory(L"b", L"Images and more"), MsgStore::addRejected);
    EXPECT_EQ(addWithCategory(L"c", L""), MsgStore::addRejected);
    store.categoryList.clear();

    store.categoryList2.appendString(L"TABLE");
    EXPECT_EQ(addWithCategory(L"d", L"Data tables"), 0);
    EXPECT_EQ(addWithCategory(L"e", L"Forms", 3), MsgStore::addRejected);
    fake.options[kFlagValidator2] = 0x60;
    EXPECT_EQ(addWithCategory(L"f", L"Forms", 2), 0);  // errors and warnings pass with both bits
    EXPECT_EQ(addWithCategory(L"g", L"Forms", 3), MsgStore::addRejected);
}

TEST_F(MsgStoreTest, ClosedStoreTakesOnlyForcedMessages)
{
    store.close();
    EXPECT_EQ(add(1, L"x", 1), MsgStore::addRejected);
    EXPECT_EQ(add(1, L"y", 1, -1, -1, MessageClass::statusForced), 0);
    store.reset();
    EXPECT_TRUE(store.isClosed());
    EXPECT_EQ(store.count(), 0u);
    EXPECT_EQ(store.counts.errors, 0u);
}

TEST_F(MsgStoreTest, EventsSeeChangeAndCancelMessages)
{
    fake.addingFunction = 4;
    fake.idPrograms[2013073001] = 9;
    std::vector<std::wstring> seen;
    fake.program = [&](bool adding, int64_t index, SymbolValueStore &vars) {
        const wchar_t *prefix = adding ? L"oma_" : L"omid_";
        std::wstring p(prefix);
        seen.push_back(p + std::to_wstring(index) + L":" + vars.getVariableWcs((p + L"msgtext").c_str()) + L":" +
                       std::to_wstring(vars.getVariableInt((p + L"msgid").c_str())));
        if (!adding) {
            vars.setText(L"omid_msgtext", L"changed by id");
            vars.setVariableInt(L"omid_msgtype", 2);
        } else {
            EXPECT_EQ(vars.getVariableInt(L"oma_msgflags"), 0x10000);
            if (std::wstring(vars.getVariableWcs(L"oma_msgtext")) == L"cancel me")
                vars.setVariableInt(L"oma_cancel", 1);
        }
    };
    auto *m = new MessageClass(&store);
    LocStore where(1, -1);
    m->set(&where, 1, -1, 1, L"original", 2013073001);
    m->setFlags(0x10000);
    EXPECT_EQ(store.add_TakesMessage(&m), 0);
    ASSERT_EQ(store.count(), 1u);
    EXPECT_EQ(std::wstring(store.at(0)->getText().getString()), L"changed by id");
    EXPECT_TRUE(store.at(0)->isWarning());
    EXPECT_EQ(store.counts.warnings, 1u);

    m = new MessageClass(&store);
    m->set(&where, 1, -1, 1, L"cancel me", 5);
    m->setFlags(0x10000);
    EXPECT_EQ(store.add_TakesMessage(&m), MsgStore::addRejected);
    EXPECT_EQ(store.counts.errors, 0u);
    EXPECT_EQ(seen, (std::vector<std::wstring>{L"omid_9:original:2013073001", L"oma_4:changed by id:2013073001",
                                               L"oma_4:cancel me:5"}));
    EXPECT_EQ(fake.findAddingCalls, 1);  // looked up once
}

TEST_F(MsgStoreTest, EventProgramsThatAddMessagesDoNotRaiseEventsAgain)
{
    fake.addingFunction = 1;
    int calls = 0;
    fake.program = [&](bool, int64_t, SymbolValueStore &) {
        calls++;
        add(3, L"added by the event");
    };
    add(1, L"outer", 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(store.count(), 2u);
    EXPECT_EQ(store.flags & MsgStore::flagEventsRunning, 0u);

    fake.program = [&](bool, int64_t, SymbolValueStore &) { throw Exception(L"boom"); };
    testing::internal::CaptureStderr();
    EXPECT_THROW(add(1, L"throws", 2), Exception);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.flags & MsgStore::flagEventsRunning, 0u);
}

TEST_F(MsgStoreTest, MessageIdProgramsForMissingIdsAndBelowMinusOne)
{
    fake.idPrograms[0] = 3;
    fake.addingFunction = 2;
    std::vector<int64_t> ran;
    fake.program = [&](bool, int64_t index, SymbolValueStore &) { ran.push_back(index); };
    add(1, L"no id", 1, -1, -1);
    EXPECT_EQ(ran, (std::vector<int64_t>{3, 2}));
    ran.clear();
    add(1, L"odd id", 2, -1, -5);
    EXPECT_TRUE(ran.empty());
}

TEST_F(MsgStoreTest, AddedAndCssHooksAndSuffix)
{
    fake.messageAddedProgram = true;
    add(1, L"css error", 1, -1, -1, 0, -1, MessageClass::categoryCss);
    add(2, L"css warning", 2, -1, -1, 0, -1, MessageClass::categoryCss);
    add(1, L"tidy", 3, -1, -1, 0, -1, MessageClass::categoryTidy);
    EXPECT_EQ(store.cssErrorCount, 1u);
    EXPECT_EQ(fake.cssErrors, (std::vector<std::wstring>{L"css error"}));
    EXPECT_EQ(store.tidyCounts.errors, 1u);
    EXPECT_EQ(fake.added.size(), 3u);

    auto *m = new MessageClass(&store);
    m->set(nullptr, 1, -1, 2, L"Nested problem.", -1);
    store.add_TakesMessage(&m, L"(in data: URL)");
    EXPECT_TRUE(store.findById(-1));
    EXPECT_EQ(std::wstring(store.at(0)->getText().getString()), L"Nested problem. (in data: URL)");
}

// The listed comments' codes are kept beside the list: they follow pushes, sorted inserts,
// messages taken by another store and a reset.
TEST_F(MsgStoreTest, CommentNumbersFollowTheList)
{
    for (int i = 0; i < 3000; i++)
        add(1, L"fault", i + 1, 1, -1, 0, 112);
    EXPECT_FALSE(store.hasCommentNumber(112));
    add(3, L"note", -1, -1, -1, 0, 17);
    add(3, L"note", -1, -1, -1, 0, 17);
    EXPECT_TRUE(store.hasCommentNumber(17));
    EXPECT_FALSE(store.hasCommentNumber(18));
    auto *pushed = new MessageClass(&store);
    pushed->set(nullptr, 9, 18, 3, L"pushed", -1);
    store.push(pushed);
    EXPECT_TRUE(store.hasCommentNumber(18));

    MsgStore later(fake.engine());
    later.takeMessagesFrom(store, nullptr);
    EXPECT_FALSE(store.hasCommentNumber(17));
    EXPECT_TRUE(later.hasCommentNumber(17));
    EXPECT_TRUE(later.hasCommentNumber(18));
    EXPECT_FALSE(later.hasCommentNumber(112));
    later.reset();
    EXPECT_FALSE(later.hasCommentNumber(17));
}

TEST_F(MsgStoreTest, QueriesByIndexIdAndCode)
{
    add(1, L"e", 2, -1, 100);
    add(3, L"c", 1, -1, 200, 0, 226);
    add(1, L"e2", 3, -1, 100);
    EXPECT_EQ(store.typeOfIndex(1), 1);
    EXPECT_EQ(store.typeOfIndex(3), 3);
    EXPECT_EQ(store.typeOfIndex(4), -1);
    EXPECT_EQ(store.typeOfIndex(0), -1);
    EXPECT_EQ(store.countById(100), 2);
    EXPECT_EQ(store.appendTextToId(L"More.", 100), 2);
    EXPECT_EQ(std::wstring(store.findById(100)->getText().getString()), L"e More.");
    EXPECT_TRUE(store.hasCommentNumber(226));
    EXPECT_FALSE(store.hasCommentNumber(1));
    EXPECT_EQ(store.longestText(), 8u);  // "e2 More."
    store.setMessageLine(1, 40);
    EXPECT_EQ(store.at(0)->getLineNum(), 40);
    EXPECT_THROW(store.setMessageLine(9, 1), Exception);

    auto *w = new MessageClass(&store);
    w->set(nullptr, 1, 61, 2, L"warning", -1);
    w->setAuxText(L"value");
    store.add_TakesMessage(&w);
    EXPECT_TRUE(store.hasWarningWithText(61, L"value"));
    EXPECT_FALSE(store.hasWarningWithText(61, L"Value"));
    EXPECT_EQ(store.getJobHandle(), -1);
}

TEST_F(MsgStoreTest, NestedStoresMergeLocationsAndHandOverMessages)
{
    MsgStore nested(fake.engine());
    auto *m = new MessageClass(&nested);
    LocStore inner(1, 2);
    m->set(&inner, 1, -1, 1, L"inner", -1);
    nested.add_TakesMessage(&m);
    m = new MessageClass(&nested);
    LocStore later(9, 2);
    m->set(&later, 1, -1, 1, L"later", -1);
    nested.add_TakesMessage(&m);
    LocStore outer(5, 10);
    nested.mergeNestedLocations(outer);
    EXPECT_EQ(nested.at(0)->getLineNum(), 5);
    EXPECT_EQ(nested.at(1)->getLineNum(), 9);
    store.takeMessagesFrom(nested, L"[nested]");
    EXPECT_EQ(nested.count(), 0u);
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"inner [nested]", L"later [nested]"}));
    EXPECT_EQ(store.at(0)->getStore(), &store);  // rebound: the nested store may go first
    EXPECT_EQ(store.at(1)->getStore(), &store);
}

TEST_F(MsgStoreTest, ReportCursorAndCompact)
{
    add(1, L"one", 1);
    add(1, L"two", 2);
    EXPECT_EQ(store.atCursor(), nullptr);
    store.setCursor(0);
    EXPECT_EQ(std::wstring(store.atCursor()->getText().getString()), L"one");
    store.advanceCursor();
    store.advanceCursor();
    EXPECT_EQ(store.atCursor(), nullptr);
    store.compact();
    EXPECT_EQ(texts(), (std::vector<std::wstring>{L"one", L"two"}));
}

TEST(MessageList, InsertsKeepOrderAcrossChunks)
{
    MessageList list;
    std::vector<MessageClass *> expected;
    // Alternate front, middle and back inserts so that chunks split in several places.
    for (int i = 0; i < 3000; i++) {
        auto *m = new MessageClass(nullptr);
        m->number = i;
        size_t at = i % 3 == 0 ? 0 : i % 3 == 1 ? expected.size() / 2 : expected.size();
        list.insertAt(m, at);
        expected.insert(expected.begin() + static_cast<ptrdiff_t>(at), m);
    }
    ASSERT_EQ(list.size(), expected.size());
    for (size_t i = 0; i < expected.size(); i++)
        ASSERT_EQ(list.at(i), expected[i]) << i;
    size_t walked = 0;
    list.forEach([&](MessageClass *m) { return m == expected[walked++]; });
    EXPECT_EQ(walked, expected.size());
    EXPECT_EQ(list.get(expected.size()), nullptr);
    std::vector<MessageClass *> released = list.releaseAll();
    EXPECT_EQ(released, expected);
    EXPECT_TRUE(list.isEmpty());
    for (MessageClass *m : released)
        delete m;
}

// A listed message costs its record of 24 bytes and 4 bytes of the list (40 and 8, then 32 and 4,
// then 28 and 4 were most of what a page with a message every few bytes held): records and texts
// come from the shared slots, so the heap grows by the list alone, and records lie 24 bytes
// apart there.
TEST(MessageList, AListedMessageCostsItsRecordAndFourBytesOfList)
{
    EXPECT_LE(sizeof(MessageClass), 24u);
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitized build takes every record from the heap";
#else
    constexpr int kCount = 200000;
    // The process's first record makes the table of kinds and the pool, which every later one
    // shares.
    delete new MessageClass(nullptr);
    const double before = heapBytesInUse();
    {
        MessageList list;
        for (int i = 0; i < kCount; i++) {
            auto *m = new MessageClass(nullptr);
            m->number = i;
            list.push(m);
        }
        EXPECT_LE((heapBytesInUse() - before) / kCount, 4.5);
        for (int i = 0; i < kCount; i += 997)
            ASSERT_EQ(list.at(static_cast<uint64_t>(i))->number, i);
        // The range's bytes per record: the steps between neighbouring slots (a slot reused from
        // an earlier test may stand far off; such a step counts as one record's room).
        std::vector<uint32_t> handles;
        list.forEach([&](MessageClass *m) {
            handles.push_back(messageSlotHandle(m));
            return true;
        });
        std::sort(handles.begin(), handles.end());
        double units = 0;
        for (size_t i = 1; i < handles.size(); i++)
            units += std::min<uint32_t>(handles[i] - handles[i - 1], 16);
        EXPECT_LE(units * message_slots::kUnit / static_cast<double>(handles.size() - 1), 24.0);
    }
#endif
}

// Each order of inserts splits its chunks its own way (appends keep full chunks whole); the
// list keeps the order all the same, also when a full chunk takes more in its middle later.
// The list reads as expected by place and by its walk.
void expectHolds(MessageList &list, const std::vector<MessageClass *> &expected, const char *name)
{
    ASSERT_EQ(list.size(), expected.size()) << name;
    for (size_t i = 0; i < expected.size(); i++)
        ASSERT_EQ(list.at(i), expected[i]) << name << " " << i;
    std::vector<MessageClass *> walked;
    list.forEach([&](MessageClass *m) {
        walked.push_back(m);
        return true;
    });
    EXPECT_EQ(walked, expected) << name;
}

TEST(MessageList, EveryInsertOrderKeepsTheOrder)
{
    struct Row {
        const char *name;
        size_t (*place)(size_t i, size_t size);
    } rows[] = {
        {"appends", [](size_t, size_t size) { return size; }},
        {"prepends", [](size_t, size_t) { return size_t{0}; }},
        {"appends, then into the middle", [](size_t i, size_t size) { return i < 2000 ? size : (i * 7919) % size; }},
        {"one before the end", [](size_t, size_t size) { return size == 0 ? 0 : size - 1; }},
    };
    for (const Row &r : rows) {
        MessageList list;
        std::vector<MessageClass *> expected;
        for (size_t i = 0; i < 3000; i++) {
            auto *m = new MessageClass(nullptr);
            m->number = static_cast<int32_t>(i);
            const size_t at = r.place(i, expected.size());
            list.insertAt(m, at);
            expected.insert(expected.begin() + static_cast<ptrdiff_t>(at), m);
        }
        ASSERT_NO_FATAL_FAILURE(expectHolds(list, expected, r.name));
    }
}

// The list keeps a chunk's handles as runs or as 16-bit steps from its first: records far apart
// in the slots (other slots taken between them) keep their order by every insert order: appends
// start a chunk, inserts among near ones make the chunk keep whole handles.
TEST(MessageList, RecordsFarApartKeepTheirOrder)
{
    constexpr size_t kCount = 3000;
    std::vector<void *> between;
    // Records in runs of farEvery; each run stands past a 16-bit step of 4-byte units from the
    // one before.
    auto makeRecords = [&](size_t farEvery) {
        std::vector<MessageClass *> made;
        for (size_t i = 0; i < kCount; i++) {
            if (farEvery != 0 && i % farEvery == 0)
                for (int k = 0; k < 300; k++)
                    between.push_back(takeMessageSlot(512));
            made.push_back(new MessageClass(nullptr));
            made.back()->number = static_cast<int32_t>(i);
        }
        return made;
    };
    struct Row {
        const char *name;
        size_t farEvery;
        // The record taken i-th and the place it goes to.
        size_t (*pick)(size_t i);
        size_t (*place)(size_t i, size_t size);
    } rows[] = {
        {"appends of runs", 100, [](size_t i) { return i; }, [](size_t, size_t size) { return size; }},
        {"far ones by turns", kCount / 2, [](size_t i) { return i % 2 == 0 ? i / 2 : kCount / 2 + i / 2; },
         [](size_t, size_t size) { return size; }},
        {"runs into the middle", 100, [](size_t i) { return (i * 37) % kCount; },
         [](size_t i, size_t size) { return i < 1000 ? size : (i * 7919) % size; }},
        {"prepends of runs", 100, [](size_t i) { return i; }, [](size_t, size_t) { return size_t{0}; }},
    };
    for (const Row &r : rows) {
        std::vector<MessageClass *> made = makeRecords(r.farEvery);
        MessageList list;
        std::vector<MessageClass *> expected;
        for (size_t i = 0; i < kCount; i++) {
            MessageClass *m = made[r.pick(i)];
            const size_t at = r.place(i, expected.size());
            list.insertAt(m, at);
            expected.insert(expected.begin() + static_cast<ptrdiff_t>(at), m);
        }
        ASSERT_NO_FATAL_FAILURE(expectHolds(list, expected, r.name));
        EXPECT_EQ(list.releaseAll(), expected) << r.name;
        for (MessageClass *m : made)
            delete m;
        for (void *slot : between)
            giveMessageSlot(slot, 512);
        between.clear();
    }
}

TEST(MessageList, RecordsMadeInTurnCostTwoBytesOfList)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitized build takes every record from the heap";
#else
    // The bytes of the second 100,000 messages: what the process's first records and lists make
    // once (the table of kinds, the pool, the allocator's caches) is not the list's.
    constexpr int kCount = 100000;
    MessageList list;
    auto pushMore = [&list] {
        for (int i = 0; i < kCount; i++) {
            auto *m = new MessageClass(nullptr);
            m->number = static_cast<int32_t>(list.size());
            list.push(m);
        }
    };
    pushMore();
    const double before = heapBytesInUse();
    pushMore();
    EXPECT_LE((heapBytesInUse() - before) / kCount, 2.3);
    for (uint64_t i = 0; i < list.size(); i += 997)
        ASSERT_EQ(list.at(i)->number, static_cast<int32_t>(i));
#endif
}

// Records made in turn lie evenly spaced in the slots, and a later pass's records sorted among
// them make a few such runs by turns: a chunk keeps these as runs, with no cells, and goes back to
// cells when an insert breaks them. Each sequence of changes must read back, after every step,
// as a plain vector of the same inserts.
TEST(MessageList, RunsOfHandlesReadBackAfterEveryChange)
{
    enum Kind { append, appendFar, beforeLast, middle, front, byTurns, shrink, clear, release };
    struct Step {
        Kind kind;
        size_t count;
    };
    struct Row {
        const char *name;
        std::vector<Step> steps;
    } rows[] = {
        {"one run, split by appends", {{append, 1500}}},
        {"a run broken at its end, then on", {{append, 300}, {appendFar, 1}, {append, 700}}},
        {"far records by turns", {{append, 200}, {appendFar, 40}, {append, 40}}},
        {"before the last one, as a run's summary stays last", {{append, 1}, {beforeLast, 1400}}},
        {"a later pass by turns among the first", {{append, 1200}, {byTurns, 1200}}},
        {"by turns, then appends and a second pass", {{append, 600}, {byTurns, 300}, {append, 300}, {byTurns, 500}}},
        {"inserts in the middle of runs", {{append, 800}, {middle, 50}, {append, 100}, {front, 30}}},
        {"prepends", {{front, 700}}},
        {"settled again, then broken", {{append, 700}, {byTurns, 700}, {shrink, 0}, {middle, 3}, {append, 20}}},
        {"cleared and used again", {{append, 900}, {clear, 0}, {append, 10}, {byTurns, 10}, {appendFar, 2}}},
        {"released and used again", {{append, 600}, {middle, 5}, {release, 0}, {beforeLast, 40}, {append, 600}}},
    };
    std::vector<void *> between;
    for (const Row &r : rows) {
        MessageList list;
        std::vector<MessageClass *> expected;
        auto make = [&] {
            auto *m = new MessageClass(nullptr);
            m->number = static_cast<int32_t>(expected.size());
            return m;
        };
        auto put = [&](MessageClass *m, size_t at) {
            list.insertAt(m, at);
            expected.insert(expected.begin() + static_cast<ptrdiff_t>(std::min(at, expected.size())), m);
        };
        for (size_t s = 0; s < r.steps.size(); s++) {
            const Step &step = r.steps[s];
            for (size_t i = 0; i < step.count; i++) {
                switch (step.kind) {
                case append: put(make(), expected.size()); break;
                case appendFar:
                    // Past a 16-bit step of 4-byte units from the record before.
                    for (int k = 0; k < 300; k++)
                        between.push_back(takeMessageSlot(512));
                    put(make(), expected.size());
                    break;
                case beforeLast: put(make(), expected.empty() ? 0 : expected.size() - 1); break;
                case middle: put(make(), expected.size() / 2); break;
                case front: put(make(), 0); break;
                case byTurns:
                    // After the i-th of the records there before, or at the end past them.
                    put(make(), std::min(2 * i + 1, expected.size()));
                    break;
                default: break;
                }
            }
            if (step.kind == shrink)
                list.shrinkToFit();
            if (step.kind == clear) {
                list.clear();
                expected.clear();
            }
            if (step.kind == release) {
                EXPECT_EQ(list.releaseAll(), expected) << r.name;
                for (MessageClass *m : expected)
                    delete m;
                expected.clear();
            }
            ASSERT_NO_FATAL_FAILURE(expectHolds(list, expected, r.name)) << "step " << s;
            EXPECT_EQ(list.get(expected.size()), nullptr) << r.name;
        }
        EXPECT_EQ(list.releaseAll(), expected) << r.name;
        for (MessageClass *m : expected)
            delete m;
        for (void *slot : between)
            giveMessageSlot(slot, 512);
        between.clear();
    }
}

// Evenly spaced records, and a later pass's records by turns among them, keep no cells: what the
// list costs is its chunks' heads, a fraction of a byte a message. Weighed past a first batch,
// whose list and allocator caches are made once.
TEST(MessageList, RunsOfRecordsCostAFractionOfAByte)
{
#if QM_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitized build takes every record from the heap";
#else
    constexpr size_t kCount = 50000;
    const auto make = [] {
        std::vector<MessageClass *> made;
        for (size_t i = 0; i < kCount; i++)
            made.push_back(new MessageClass(nullptr));
        return made;
    };
    const std::vector<MessageClass *> warm = make(), first = make(), later = make();
    {
        MessageList list;
        for (MessageClass *m : warm)
            list.push(m);
        const double before = heapBytesInUse();
        for (MessageClass *m : first)
            list.push(m);
        EXPECT_LE((heapBytesInUse() - before) / kCount, 0.5);
        for (size_t i = 0; i < kCount; i++)
            list.insertAt(later[i], kCount + 2 * i + 1);
        EXPECT_LE((heapBytesInUse() - before) / (2 * kCount), 0.5);
        for (uint64_t i = 0; i < kCount; i += 997)
            ASSERT_EQ(list.at(i), warm[i]) << i;
        for (uint64_t i = 0; i < 2 * kCount; i += 991)
            ASSERT_EQ(list.at(kCount + i), i % 2 ? later[i / 2] : first[i / 2]) << i;
        list.releaseAll();
    }
    for (const std::vector<MessageClass *> *made : {&warm, &first, &later})
        for (MessageClass *m : *made)
            delete m;
#endif
}

}  // namespace

// A record keeps its store as the store's number among the live stores: numbers stay distinct
// while their stores live, past the first chunks of the table, and come back once a store ends.
TEST(MsgStoreSlots, RecordsFindTheirStoreByItsNumber)
{
    FakeEngine fake;
    EXPECT_EQ(MsgStore::ofSlot(0), nullptr);
    std::vector<std::unique_ptr<MsgStore>> stores;
    std::vector<std::unique_ptr<MessageClass>> records;
    std::set<uint32_t> numbers;
    for (int i = 0; i < 5000; i++) {
        stores.push_back(std::make_unique<MsgStore>(fake.engine()));
        records.push_back(std::make_unique<MessageClass>(stores.back().get()));
        EXPECT_NE(stores.back()->slot(), 0u);
        EXPECT_TRUE(numbers.insert(stores.back()->slot()).second) << i;
    }
    for (size_t i = 0; i < stores.size(); i++) {
        ASSERT_EQ(records[i]->getStore(), stores[i].get()) << i;
        ASSERT_EQ(MsgStore::ofSlot(stores[i]->slot()), stores[i].get()) << i;
    }
    // Every other store ends; the new ones take their numbers again.
    std::set<uint32_t> freed;
    for (size_t i = 0; i < stores.size(); i += 2) {
        freed.insert(stores[i]->slot());
        records[i]->setStore(nullptr);
        EXPECT_FALSE(records[i]->hasStore());
        stores[i].reset();
    }
    for (size_t i = 0; i < stores.size(); i += 2) {
        stores[i] = std::make_unique<MsgStore>(fake.engine());
        EXPECT_EQ(freed.erase(stores[i]->slot()), 1u) << i;
        records[i]->setStore(stores[i].get());
    }
    for (size_t i = 0; i < stores.size(); i++)
        ASSERT_EQ(records[i]->getStore(), stores[i].get()) << i;
}

// A record keeps its id, code, flags, type and store as one kind; a change of one leaves the
// others as they were, also for a record whose kind the full table cannot take (flags of its
// own), and a record keeps its kind when it is handed to another store.
TEST(MsgStoreSlots, KindPartsStayApartThroughEachOthersChanges)
{
    FakeEngine fake;
    MsgStore first(fake.engine()), second(fake.engine());
    struct Kind {
        int32_t id, code;
        uint32_t flags;
        int32_t type;
        MsgStore *store;
    };
    auto expect = [](const MessageClass &m, const Kind &k, const char *step) {
        EXPECT_EQ(m.getMsgId(), k.id) << step;
        EXPECT_EQ(m.getEngineCode(), k.code) << step;
        EXPECT_EQ(m.getFlags(), k.flags) << step;
        EXPECT_EQ(m.getType(), k.type) << step;
        EXPECT_EQ(m.getStore(), k.store) << step;
        EXPECT_EQ(m.hasStore(), k.store != nullptr) << step;
    };
    // Common flags, then flags of each record's own past what the table of kinds holds.
    std::vector<std::unique_ptr<MessageClass>> records;
    for (uint32_t i = 0; i < 20000; i++) {
        const uint32_t flags = i < 10 ? 0x38000u : 0x40000000u + i;
        auto m = std::make_unique<MessageClass>(&first);
        const LocStore where(i + 1, 1, 1);  // not a repeat of the one before
        m->set(&where, 1, 7, MessageClass::typeWarning, L"Text", 2008122900);
        m->setFlags(flags);
        Kind k{2008122900, 7, flags, MessageClass::typeWarning, &first};
        if (i % 997 != 0 && i != 19999) {
            records.push_back(std::move(m));
            continue;
        }
        expect(*m, k, "set");
        m->setType(MessageClass::typeError);
        k.type = MessageClass::typeError;
        expect(*m, k, "type");
        m->setStore(&second);
        k.store = &second;
        expect(*m, k, "store");
        m->setEngineCode(-1);
        k.code = -1;
        expect(*m, k, "code");
        m->setType(INT32_MIN);
        k.type = INT32_MIN;
        m->setStore(nullptr);
        k.store = nullptr;
        expect(*m, k, "wide type, no store");
        m->setType(MessageClass::typeError);
        k.type = MessageClass::typeError;
        m->status |= MessageClass::statusForced;  // past the store's limit on errors
        const MessageClass *raw = m.get();
        MessageClass *handed = m.release();
        second.add_TakesMessage(&handed);
        k.store = &second;
        bool found = false;
        for (uint64_t at = 0; at < second.count(); at++)
            if (second.at(at) == raw) {
                found = true;
                expect(*raw, k, "added");
            }
        EXPECT_TRUE(found) << i;
    }
}

namespace {

TEST(MsgStoreLimits, AMessagePastTheLimitIsCountedUnmadeOnlyWhenNothingCouldKeepIt)
{
    struct Case {
        const char *label;
        uint64_t rejected = MsgStore::kKeptRejected;  // errors rejected before
        int64_t addingFunction = -1;
        int64_t programFor = -1;  // the id an id program sees
        bool categoryFilter = false;
        bool errorsOff = false;
        int32_t type = MessageClass::typeError;
        bool forced = false;
        bool turnedAway = true;
    };
    const std::vector<Case> cases = {
        {.label = "an error past the limit"},
        {.label = "a forced error", .forced = true, .turnedAway = false},
        {.label = "a warning below its own limit", .type = MessageClass::typeWarning, .turnedAway = false},
        {.label = "a comment", .type = MessageClass::typeComment, .turnedAway = false},
        {.label = "an error while rejected ones are still kept to be read", .rejected = 5, .turnedAway = false},
        {.label = "an error an onMessageAdding program sees", .addingFunction = 3, .turnedAway = false},
        {.label = "an error whose id has a program", .programFor = 7, .turnedAway = false},
        {.label = "an error another id's program does not see", .programFor = 8},
        {.label = "an error under a category filter", .categoryFilter = true, .turnedAway = false},
        {.label = "an error while errors are switched off", .errorsOff = true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        FakeEngine fake;
        fake.addingFunction = c.addingFunction;
        if (c.programFor >= 0)
            fake.idPrograms[c.programFor] = 1;
        MsgStore store(fake.engine());
        for (uint64_t i = 0; i < 10 + c.rejected; i++) {
            auto *m = new MessageClass(&store);
            LocStore where(static_cast<int64_t>(i) + 1, 1);
            m->set(&where, 1, -1, MessageClass::typeError, L"E", 5);
            store.add_TakesMessage(&m);
        }
        if (c.categoryFilter)
            store.categoryMasks.addUnique(1);
        if (c.errorsOff)
            fake.options[kFlagOutput] &= ~int64_t{optionMask(OutputFlag::errors)};
        const uint64_t before = store.rejectedCount();
        EXPECT_EQ(store.turnsAwayUnmade(c.type, 7, c.forced), c.turnedAway);
        EXPECT_EQ(store.rejectedCount(), before + (c.turnedAway ? 1 : 0));
        if (c.turnedAway) {
            EXPECT_EQ(store.errorLimitReached, 1);
        }
    }
}

}  // namespace
