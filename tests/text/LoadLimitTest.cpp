// The most bytes a load reads: files and streams past it fail with their own error, a file of
// exactly the limit loads, and a limit holds only while it lives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/ErrorStore.h"
#include "core/MessageIds.h"
#include "core/Utf8.h"
#include "tests/text/FileStoreTestSupport.h"
#include "text/FileStore.h"
#include "text/LoadLimit.h"

namespace {

// Gives an empty text when the store has no error, so it can also serve as the message of a failed
// check.
std::string errorText(const FileStore &store)
{
    StrStore text;
    if (store.getErrorInfo() != nullptr)
        store.getErrorInfo()->getText(text);
    return toUtf8StdString(text.getString());
}

// The limit is passed as it is worded in the message, such as "1000 bytes" or "2 MB".
std::string tooLarge(const std::string &limit)
{
    return std::to_string(MessageId::loadTooLargeError) + ": larger than " + limit + ", the most that is read";
}

TEST(LoadLimit, SourcesPastTheLimitFailAsTooLargeAndOneOfExactlyTheLimitLoads)
{
    struct Case {
        const char *label;
        std::string path;  // empty: a file of the size below
        size_t size;
        int flags;
        bool loads;
    };
    const std::vector<Case> cases = {
        {"a file one byte short of the limit", "", 999, 0, true},
        {"a file of exactly the limit", "", 1000, 0, true},
        {"a file one byte past it", "", 1001, 0, false},
        {"a file far past it", "", 100000, 0, false},
        {"a device that never ends", "/dev/zero", 0, 0, false},
        // Only the first block is wanted: the limit does not apply.
        {"the first block of a large file", "", 100000, FileStore::loadFirst2048Bytes, true},
    };
    // No load below is handed this object: it applies by being alive, so it has to outlast the
    // loop.
    const LoadLimit limit(1000);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        std::string path = c.path;
        if (path.empty()) {
            path = scratchPath("limit.txt");
            writeBytes(path, std::string(c.size, 'x'));
        }
        // A new store for each case keeps an error of one load from being read as that of the
        // next.
        FileStore store;
        const int loaded = store.loadFile(widen(path).c_str(), c.flags);
        EXPECT_EQ(loaded == FileStore::kLoadOk, c.loads) << errorText(store);
        // Checked for loads that succeed as well, so a store without an error must answer false.
        EXPECT_EQ(failedAsTooLarge(store), !c.loads);
        if (!c.loads) {
            EXPECT_EQ(errorText(store), tooLarge("1000 bytes"));
        } else if (c.flags == 0) {
            // The file is one run of x without a line end, so its first line is as long as the
            // file: 1000 for the case at the limit. The first-block case is left out, as it does
            // not read everything.
            EXPECT_EQ(store.getLine(0)->length(), c.size);
        }
    }
    std::remove(scratchPath("limit.txt").c_str());
}

TEST(LoadLimit, APipeThatGoesOnPastTheLimitFailsAtItAndALimitEndsWithItsScope)
{
    EXPECT_EQ(LoadLimit::current(), kDocumentMaxBytes);
    {
        const LoadLimit outer(int64_t{2} << 20);
        {
            const LoadLimit inner(4096);
            EXPECT_EQ(LoadLimit::current(), 4096);
            int ends[2];
            ASSERT_EQ(pipe(ends), 0);
            FILE *reader = fdopen(ends[0], "rb");
            // More than the limit, less than a pipe holds: the writer never blocks.
            const std::string bytes(5000, 'a');
            ASSERT_EQ(write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
            FileStore store;
            // The write end is still open, so the pipe never reports its end: a load that read on
            // past the 5000 bytes would wait forever instead of failing at 4096.
            EXPECT_NE(store.loadFileEx(&reader, true, EncodingSpec(), 0), FileStore::kLoadOk);
            EXPECT_TRUE(failedAsTooLarge(store));
            EXPECT_EQ(errorText(store), tooLarge("4096 bytes"));
            close(ends[1]);
        }
        // The end of the inner scope brings back the outer limit, not the default.
        EXPECT_EQ(LoadLimit::current(), int64_t{2} << 20);
        FileStore store;
        const std::string path = scratchPath("limit-mb.txt");
        // One byte past the limit: 2097153 against 2097152. The message gives this limit in MB,
        // while 4096 above is given in bytes.
        writeBytes(path, std::string((2 << 20) + 1, 'y'));
        EXPECT_NE(store.loadFile(widen(path).c_str(), 0), FileStore::kLoadOk);
        EXPECT_EQ(errorText(store), tooLarge("2 MB"));
        std::remove(path.c_str());
    }
    EXPECT_EQ(LoadLimit::current(), kDocumentMaxBytes);
}

}  // namespace
