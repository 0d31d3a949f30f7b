// How the fuzz targets compare two runs' messages: record by record with the texts packed, the
// elapsed time left out. A comparison that calls two different runs the same hides a broken
// invariant; one that calls two equal runs different stops the target for nothing.
#include <gtest/gtest.h>

#include "fuzz/MessageCompare.h"
#include "tests/engine/RunFixture.h"

namespace {

class FuzzMessageCompareTest : public RunFixture {
protected:
    const MsgStore *messagesOf(const std::string &name, const std::string &page)
    {
        ResultClass *result = runDocument(name, page);
        return result != nullptr ? result->messages.get() : nullptr;
    }
};

TEST_F(FuzzMessageCompareTest, RunsOfPagesCompareAsTheirMessageLinesDo)
{
    const std::string page = "<html><body><p>x</p><zz>y</zz></body></html>\n";
    struct Case {
        const char *what;
        std::string other;
    };
    const Case cases[] = {
        {"the same page", page},
        {"another unknown element in the same place", "<html><body><p>x</p><yy>y</yy></body></html>\n"},
        {"the same message a line lower", "\n<html><body><p>x</p><zz>y</zz></body></html>\n"},
        {"the same message a column further", "<html><body><p>xx</p><zz>y</zz></body></html>\n"},
        {"a message more", "<html><body><p>x</p><zz>y</zz><zz>y</zz></body></html>\n"},
        {"no messages", "<html><body><p>x</p></body></html>\n"},
    };
    const MsgStore *first = messagesOf("first.html", page);
    ASSERT_NE(first, nullptr);
    ASSERT_GT(first->count(), 0u);
    for (size_t i = 0; i < std::size(cases); i++) {
        const MsgStore *other = messagesOf("other" + std::to_string(i) + ".html", cases[i].other);
        ASSERT_NE(other, nullptr) << cases[i].what;
        const bool sameLines = messageLines(first) == messageLines(other);
        EXPECT_EQ(sameMessages(first, other), sameLines) << cases[i].what;
        EXPECT_EQ(sameMessages(other, first), sameLines) << cases[i].what;
        EXPECT_EQ(sameLines, i == 0) << cases[i].what << "\n" << messageLines(other);
    }
    EXPECT_TRUE(sameMessages(nullptr, nullptr));
    EXPECT_FALSE(sameMessages(first, nullptr));
}

TEST_F(FuzzMessageCompareTest, OnlyTheLeadingElapsedSecondsOfASummaryAreMasked)
{
    struct Case {
        std::string line, masked;
    };
    const Case cases[] = {
        {"[Info] 0.03s, 2 errors", "[Info] #s, 2 errors"},
        {"[Info] 12s", "[Info] #s"},
        {"[Info] 0.03 seconds", "[Info] 0.03 seconds"},  // no unit right after the number
        {"[Info] s, 2 errors", "[Info] s, 2 errors"},    // no number
        {"[Info] 0.03", "[Info] 0.03"},                  // ends at the number
        {"[Warning] 0.03s", "[Warning] 0.03s"},
        {"Took [Info] 0.03s", "Took [Info] 0.03s"},
    };
    for (const Case &c : cases) {
        std::string line = c.line;
        maskElapsedTime(line);
        EXPECT_EQ(line, c.masked) << c.line;
    }
}

}  // namespace
