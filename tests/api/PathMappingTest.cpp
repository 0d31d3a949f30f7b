/*
 * Checks how mapPath rewrites a Windows path with the help of a replaceable lookup function. The
 * fixture installs a lookup with fixed entries and puts the former one back afterwards, since the
 * installed function would otherwise outlast the test. A table of inputs is checked for return
 * value, flags and output text, and a separate test runs with no lookup installed.
 */
#include "api/PathMapping.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"

namespace {

// Two entries: a site mapped to a web address and a share mapped to another folder.
bool lookup(const wchar_t *text, bool preferWeb, StrStore &target, StrStore &prefix)
{
    StrStore t(text);
    if (t.beginsWithNoCase(L"C:\\site")) {
        // The prefix differs in case from the text tested above, so removing it from the input
        // must not depend on an exact match.
        prefix.setString(L"c:\\SITE");
        target.setString(preferWeb ? L"https://example.test" : L"http://example.test");
        return true;
    }
    if (t.beginsWithNoCase(L"\\\\share")) {
        prefix.setString(L"\\\\share");
        target.setString(L"D:/mirror");
        return true;
    }
    if (t.beginsWithNoCase(L"C:\\blank")) {
        prefix.setString(L"C:\\blank");
        return true;  // an entry without a target
    }
    return false;
}

class PathMappingTest : public testing::Test {
protected:
    void SetUp() override { previous = setPathMappingLookup(&lookup); }
    void TearDown() override { setPathMappingLookup(previous); }
    PathMappingLookup previous = nullptr;
};

TEST_F(PathMappingTest, MapsWindowsPathsOnly)
{
    // A web target turns the backslashes of the rest into slashes, the query included: x=a\b
    // becomes x=a/b. The folder target does the reverse to the rest but keeps its own slash in
    // D:/mirror.
    struct Row {
        const wchar_t *input;
        int mode;
        bool mapped;
        int flags;
        const wchar_t *output;
    } rows[] = {
        {L"C:\\site\\page.html", 0, true, 3, L"http://example.test/page.html"},
        {L"C:\\Site\\dir\\page.html?x=a\\b", 1, true, 3, L"https://example.test/dir/page.html?x=a/b"},
        {L"\\\\share\\docs/a.html", 0, true, 1, L"D:/mirror\\docs\\a.html"},
        {L"C:\\blank\\a.html", 0, false, 1, L"C:\\blank\\a.html"},
        {L"C:\\other\\a.html", 0, false, 1, L"C:\\other\\a.html"},
        {L"C:\\site\\", 0, false, 0, L"C:\\site\\"},
        {L"C:\\site\\?q", 0, false, 0, L"C:\\site\\?q"},
        {L"/home/page.html", 0, false, 0, L"/home/page.html"},
        {L"1:\\x.html", 0, false, 0, L"1:\\x.html"},
        {L"", 0, false, 0, L""},
    };
    for (const Row &r : rows) {
        StrStore out, target;
        // No row expects -7, so a call that leaves the flags unwritten fails.
        int flags = -7;
        EXPECT_EQ(mapPath(out, r.input, target, &flags, r.mode), r.mapped) << r.input;
        EXPECT_EQ(flags, r.flags) << r.input;
        EXPECT_STREQ(out.getString(), r.output);
    }
    StrStore out, target;
    EXPECT_FALSE(mapPath(out, nullptr, target, nullptr, 0));
    EXPECT_TRUE(mapPath(out, L"C:\\site\\a", target, nullptr, 0));
    EXPECT_STREQ(target.getString(), L"http://example.test");
    EXPECT_EQ(getMainWindow(), nullptr);
}

TEST(PathMapping, WithoutLookupNothingIsMapped)
{
    PathMappingLookup previous = setPathMappingLookup(nullptr);
    StrStore out, target;
    int flags = 0;
    EXPECT_FALSE(mapPath(out, L"C:\\site\\page.html", target, &flags, 0));
    EXPECT_EQ(flags, 1);
    EXPECT_STREQ(out.getString(), L"C:\\site\\page.html");
    setPathMappingLookup(previous);
}

}  // namespace
