/*
 * Pins down the edge cases of the core helpers for name tables, bounded wide copies, NUL searches,
 * bit counts, random numbers, sleeping, console output and files. The earlier tests work on local
 * values, while the file tests share a fixture that makes a scratch folder before each test and
 * deletes it afterwards. They hand wide paths to the helpers and then mostly look at the disk
 * through std::filesystem with UTF-8 byte names, so the name conversion is checked independently
 * of the helpers.
 */
#include "core/SystemUtil.h"

#include "core/DateTime.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

TEST(FindKeyName, ScansToTheEndEntry)
{
    // The empty name ends the table, and its value 0 repeats that of "(auto)", so looking up 0
    // also shows that the first match wins.
    const KeyName doctypes[] = {{L"(auto)", 0}, {L"HTML5", 1}, {L"XHTML5", 2}, {L"Polyglot", 3}, {L"", 0}};
    EXPECT_STREQ(findKeyName(doctypes, 2), L"XHTML5");
    EXPECT_STREQ(findKeyName(doctypes, 0), L"(auto)");
    EXPECT_EQ(findKeyName(doctypes, 7), nullptr);
    // The search for 2 must not reach L"b" behind the null name, although that entry has the value
    // sought.
    const KeyName endsWithNull[] = {{L"a", 1}, {nullptr, 2}, {L"b", 2}};
    EXPECT_EQ(findKeyName(endsWithNull, 2), nullptr);
    EXPECT_EQ(findKeyName(nullptr, 1), nullptr);
}

TEST(CopyWideBounded, Capacities)
{
    struct Case {
        size_t capacity;
        const wchar_t *expected;
        bool result;
    };
    // Capacity counts the terminator: "abc" needs 4, so 3 keeps only "ab" and reports the cut with
    // false.
    const Case cases[] = {{5, L"abc", true}, {4, L"abc", true}, {3, L"ab", false}, {1, L"", false}};
    for (const Case &c : cases) {
        wchar_t dst[8];
        // The fill turns dst[c.capacity] into a sentinel; the largest capacity, 5, still indexes
        // inside the eight elements.
        std::wmemset(dst, L'#', 8);
        EXPECT_EQ(copyWideBounded(dst, L"abc", c.capacity), c.result) << c.capacity;
        EXPECT_STREQ(dst, c.expected) << c.capacity;
        EXPECT_EQ(dst[c.capacity], L'#') << "wrote past capacity " << c.capacity;
    }
    // With capacity 0 there is no room even for a terminator, so the buffer must stay as it was.
    wchar_t untouched[2] = {L'#', L'#'};
    EXPECT_FALSE(copyWideBounded(untouched, L"abc", 0));
    EXPECT_EQ(untouched[0], L'#');
}

TEST(ContainsNul, AllWidths)
{
    const uint16_t units16[] = {0x41, 0x00, 0x42};
    EXPECT_TRUE(containsNul16(units16, 3));
    // The count bounds the search: the zero at index 1 lies outside a range of one unit.
    EXPECT_FALSE(containsNul16(units16, 1));
    EXPECT_FALSE(containsNul16(nullptr, 3));
    const uint8_t units8[] = {'a', 'b', 0};
    EXPECT_TRUE(containsNul8(units8, 3));
    EXPECT_FALSE(containsNul8(units8, 2));
    EXPECT_FALSE(containsNul8(nullptr, 0));
    const uint32_t units32[] = {0x1F600, 0};
    EXPECT_TRUE(containsNul32(units32, 2));
    EXPECT_FALSE(containsNul32(units32, 1));
}

TEST(CountBits, Values)
{
    EXPECT_EQ(countBits(0), 0u);
    EXPECT_EQ(countBits(0xFFFFFFFFFFFFFFFFull), 64u);
    EXPECT_EQ(countBits(0x8000000000000001ull), 2u);
}

TEST(Random, BoundsAndSeeding)
{
    seedRandomOnce();
    seedRandomOnce();
    // Bounds of zero or less leave no range to draw from and give 0.
    EXPECT_EQ(randomBelow(0), 0);
    EXPECT_EQ(randomBelow(-3), 0);
    EXPECT_EQ(randomBelow(1), 0);
    for (int i = 0; i < 100; ++i) {
        int32_t r = randomBelow(6);
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 6);
    }
}

TEST(SleepMs, PausesAtLeastTheTime)
{
    auto start = std::chrono::steady_clock::now();
    sleepMs(0);
    sleepMs(-100);
    sleepMs(5);
    // Only the lower bound is checked, since a sleep may overrun on a busy machine.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(5));
}

TEST(PrintToConsole, ChoosesTheStreamByHandle)
{
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    printToConsole(L"to out \u00E9", kStdoutHandle, 0);
    printToConsole(L"to err", kStderrHandle, 0);
    printToConsole(L"nowhere", 0, 0);
    printToConsole(nullptr, kStdoutHandle, 0);
    // Both streams are captured together, so the text with handle 0 and the null text must leave
    // no trace in either.
    std::string err = ::testing::internal::GetCapturedStderr();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "to out \xC3\xA9\n");
    EXPECT_EQ(err, "to err\n");
}

TEST(PrintToConsole, DateTimePrefix)
{
    // Static storage lets the lambda below read the value without a capture.
    static std::time_t fixed;
    std::tm when{};
    // Years count from 1900 and months from 0, so 126 and 2 mean March 2026.
    when.tm_year = 126;
    when.tm_mon = 2;
    when.tm_mday = 7;
    when.tm_hour = 9;
    when.tm_min = 5;
    when.tm_sec = 3;
    when.tm_isdst = -1;
    fixed = std::mktime(&when);
    setDateTimeClock([] { return fixed; });
    ::testing::internal::CaptureStdout();
    printToConsole(L"started", kStdoutHandle, 1);
    std::string out = ::testing::internal::GetCapturedStdout();
    // Drops the fixed clock before the check, so that it does not stay set for later tests.
    setDateTimeClock(nullptr);
    EXPECT_EQ(out, "2026-03-07 09:05:03: started\n");
}

class FileUtilTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("qm_systemutil_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The wide path of a file in the scratch folder (whose own path is ASCII).
    std::wstring in(const wchar_t *name) const
    {
        std::wstring out;
        // Joining an empty name leaves a trailing separator, so the file name can simply be
        // appended.
        for (char c : (dir / "").string())
            out += wchar_t(static_cast<unsigned char>(c));
        return out + name;
    }

    fs::path dir;
};

TEST_F(FileUtilTest, OpensNonAsciiNamesAsUtf8)
{
    std::wstring path = in(L"caf\u00E9.html");
    FILE *f = openFileW(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fputs("<p>", f);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(dir / "caf\xC3\xA9.html"));

    f = openFileW(path.c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
    std::fclose(f);
    EXPECT_STREQ(buf, "<p>");

    // An astral name, also when it comes as a UTF-16 surrogate pair.
    std::wstring astral = in(L"\U0001F600.txt");
    // Where wchar_t has 32 bits this is a different string from the one above, yet it must open
    // the same file.
    std::wstring paired = in(L"\xD83D\xDE00.txt");
    f = openFileW(astral.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    f = openFileW(paired.c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(FileUtilTest, OpenFailuresGiveNull)
{
    EXPECT_EQ(openFileW(in(L"missing.html").c_str(), L"rb"), nullptr);
    EXPECT_EQ(errno, ENOENT);
    // A lone surrogate has no UTF-8 form, so even opening for writing must fail.
    std::wstring lone = in(L"bad\xD800name");
    EXPECT_EQ(openFileW(lone.c_str(), L"wb"), nullptr);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(openFileW(nullptr, L"rb"), nullptr);
}

TEST_F(FileUtilTest, DeleteWithRetry)
{
    std::ofstream(dir / "gone \xC3\xBC.txt") << "x";
    EXPECT_TRUE(deleteFileWithRetry(in(L"gone \u00FC.txt").c_str()));
    EXPECT_FALSE(fs::exists(dir / "gone \xC3\xBC.txt"));

    EXPECT_FALSE(deleteFileWithRetry(in(L"never.txt").c_str(), kDeleteAttempts, 0));
    EXPECT_FALSE(deleteFileWithRetry(L""));
    EXPECT_FALSE(deleteFileWithRetry(nullptr));
}

TEST_F(FileUtilTest, Rename)
{
    std::ofstream(dir / "a.txt") << "x";
    EXPECT_TRUE(renameFile(in(L"a.txt").c_str(), in(L"\u00E9t\u00E9.txt").c_str()));
    EXPECT_FALSE(fs::exists(dir / "a.txt"));
    EXPECT_TRUE(fs::exists(dir / "\xC3\xA9t\xC3\xA9.txt"));
    // The first rename has already moved a.txt away, so the source is missing here.
    EXPECT_FALSE(renameFile(in(L"a.txt").c_str(), in(L"b.txt").c_str()));
    EXPECT_FALSE(renameFile(nullptr, L"x"));
    EXPECT_FALSE(renameFile(L"", L"x"));
}

}  // namespace
