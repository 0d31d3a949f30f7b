/*
 * Checks the searches for characters and substrings, then the functions that take file names,
 * extensions, path segments and link targets out of text. Searches return an index, or -1 when
 * nothing matches; the extracting functions write to a StrStore passed by the caller, which is
 * often preloaded or reused so that leftovers would show. Several functions also accept their own
 * input as output.
 */
#include "text/TextSearch.h"

#include <gtest/gtest.h>

#include "core/StrStore.h"
#include "text/FilePaths.h"

namespace {

// The option bits of the two substring searches run opposite ways: findSubstringEx respects case
// unless 0x4 is set, while lastIndexOfString ignores case unless 0x2 is set.
TEST(TextSearch, CharactersAndSubstrings)
{
    // The result counts from the start of the text, not from the start position. A start beyond
    // the end finds nothing, and the terminator can't be searched for.
    EXPECT_EQ(findCharIndex(L"abcb", L'b', 2), 3);
    EXPECT_EQ(findCharIndex(L"abc", L'b', 5), -1);
    EXPECT_EQ(findCharIndex(L"abc", 0, 0), -1);
    EXPECT_STREQ(findCharPtr(L"abc", L'b'), L"bc");
    EXPECT_EQ(findCharPtr(L"abc", L'z'), nullptr);
    EXPECT_EQ(StrStore(L"a/b/c").lastIndexOfChar(L'/'), 3);
    EXPECT_EQ(StrStore(L"").lastIndexOfChar(L'/'), -1);

    EXPECT_EQ(findSubstringEx(L"xAbxab", L"ab", 0), 4);
    EXPECT_EQ(findSubstringEx(L"xAbxab", L"ab", 0x4), 1);
    EXPECT_EQ(findSubstringEx(L"xAbxaB", L"ab", 0x2), -1);
    // With 0x6 the match at 4 is returned, not the earlier one at 1.
    EXPECT_EQ(findSubstringEx(L"xAbxaB", L"ab", 0x6), 4);
    EXPECT_EQ(findSubstringEx(L"ab", L"abc", 0x2), -1);
    EXPECT_EQ(findNoCaseFrom(L"aXbxc", StrStore(L"x"), 2), 3);
    // The last argument limits the comparison to the first three characters, "wor", so "worms" is
    // found in "WORLD" at 6.
    EXPECT_EQ(findNoCaseFromEx(L"hello WORLD", L"worms", 0, 3), 6);
    EXPECT_EQ(findNoCaseFromEx(L"hello", L"", 0, 0), -1);
    EXPECT_EQ(lastIndexOfString(L"aBcabc", L"BC", 0), 4);
    EXPECT_EQ(lastIndexOfString(L"aBcabc", L"Bc", 0x2), 1);
    EXPECT_EQ(lastIndexOfString(L"ab", L"abc", 0), -1);
    EXPECT_TRUE(endsWithNoCase(L"file.HTML", L".html"));
    EXPECT_FALSE(endsWithNoCase(L"ml", L".html"));
    // Nine characters cover just "<!doctype", so the text needn't continue with html. A vertical
    // tab isn't HTML whitespace and isn't skipped, as the next check shows.
    EXPECT_TRUE(beginsWithNoCaseAfterHtmlSpace(L"\r\n\t <!DOCTYPE", L"<!doctype html", 9));
    EXPECT_FALSE(beginsWithNoCaseAfterHtmlSpace(L"\v<!doctype", L"<!doctype", 0));

    StrStore text(L"<a>Text</A> <a>more</a>");
    StrStore out(L"old");
    // Option 0 compares case, so "</A>" is passed over and the text runs to the last tag. Option 1
    // ignores case and stops at "</A>". If either mark is missing the output is emptied.
    EXPECT_STREQ(text.getStringBetween(out, L"<a>", L"</a>", 0).getString(), L"Text</A> <a>more");
    EXPECT_STREQ(text.getStringBetween(out, L"<a>", L"</a>", 1).getString(), L"Text");
    EXPECT_STREQ(text.getStringBetween(out, L"<b>", L"</a>", 1).getString(), L"");
    EXPECT_STREQ(text.getStringBetween(out, L"<a>", L"</b>", 1).getString(), L"");
    // Source and output are the same object here, so the source must not be overwritten before the
    // piece is taken.
    text.getStringBetween(text, L"<a>", L"</A>", 0);
    EXPECT_STREQ(text.getString(), L"Text");
}

// With no options the extension is whatever follows the last dot, even across a slash:
// "dir.b/file" gives "b/file". Bits 0x1 and 0x2 make the backslash and the slash end the search.
// Bit 0x4 treats the path as a URL and drops query and fragment first. Bit 0x8 steps over a
// language suffix, but "readme.en" keeps "en" because no other extension precedes it.
TEST(FilePaths, FileExtensions)
{
    struct Case {
        const wchar_t *path;
        uint32_t options;
        const wchar_t *extension;
    } cases[] = {
        {L"dir.b/file", 0, L"b/file"},
        {L"dir.b/file", 0x2, L""},
        {L"dir.b\\file", 0x1, L""},
        {L"  page.HTM ", 0, L"HTM"},
        {L"name.", 0, L""},
        {L".htaccess", 0, L"htaccess"},
        {L"noext", 0, L""},
        {L"http://x/a.php?b=c.d#e", 0x4, L"php"},
        {L"http://x/a.php#frag.x", 0x4, L"php"},
        {L"DATA:text/plain,a.b", 0x4, L""},
        {L"page.html.EN", 0x8, L"html"},
        {L"index.html.pt-br", 0x8, L"html"},
        {L"readme.en", 0x8, L"en"},
        {L"page.html.en", 0, L"en"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        StrStore out(L"x");
        EXPECT_STREQ(getFileExtension(out, c.path, c.options).getString(), c.extension);
    }
    StrStore self(L"a/b.c?d");
    EXPECT_STREQ(toFileExtension(self, 0x4).getString(), L"c");
}

TEST(FilePaths, UrlFileNamesAndFragments)
{
    StrStore out;
    // The query is dropped without any option, whereas a fragment goes only with option 2. A
    // trailing slash stays with the last segment, giving "b/".
    EXPECT_STREQ(getUrlFileName(out, L"http://a/b/c.htm?x=1", 0).getString(), L"c.htm");
    EXPECT_STREQ(getUrlFileName(out, L"http://a/b/", 0).getString(), L"b/");
    EXPECT_STREQ(getUrlFileName(out, L"c.htm#top", 2).getString(), L"c.htm");
    EXPECT_STREQ(getUrlFileName(out, L"c.htm#top", 0).getString(), L"c.htm#top");
    EXPECT_STREQ(getUrlFileName(out, L"", 0).getString(), L"");
    // The cut is at the last hash sign, so an earlier one remains in the text.
    EXPECT_STREQ(out.setWithoutFragment(L"a#b#c").getString(), L"a#b");
    EXPECT_STREQ(out.setWithoutFragment(nullptr).getString(), L"");
    EXPECT_TRUE(isStructuredDataVocabularyUrl(L"https://schema.org/Person"));
    EXPECT_FALSE(isStructuredDataVocabularyUrl(L"HTTPS://schema.org/Person"));
}

TEST(FilePaths, RemoveLastPathSegment)
{
    struct Case {
        const wchar_t *path;
        uint32_t options;
        int32_t result;
        const wchar_t *after;
    } cases[] = {
        {L"a/b/c", 0x2, 1, L"a/b"},
        {L"a/b/", 0x2, 1, L"a"},
        {L"http://host/dir", 0x2, 1, L"http://host"},
        {L"http://host", 0x2, 0, L"http://host"},
        {L"http://host/", 0x2, 0, L"http://host"},
        {L"C:\\dir\\file", 0x1, 1, L"C:\\dir"},
        {L"C:\\dir\\file", 0x3, 0, L"C:\\dir\\file"},
        {L"file", 0x2, 0, L"file"},
        {L"a/b", 0, -1, L"a/b"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        StrStore path(c.path);
        EXPECT_EQ(removeLastPathSegment(path, c.options), c.result);
        EXPECT_STREQ(path.getString(), c.after);
    }
}

// Option 0x1 recognises openWindow after "javascript:" and 0x2 recognises linkPage; with 0 neither
// is looked for. The argument must be in closed quotes.
TEST(FilePaths, ScriptLinkTargets)
{
    StrStore out;
    EXPECT_EQ(extractScriptLinkTarget(L"javascript:openWindow('page.htm', 'w')", out, 0x1), &out);
    EXPECT_STREQ(out.getString(), L"page.htm");
    EXPECT_EQ(extractScriptLinkTarget(L" JavaScript:void OPENWINDOW(\"a b\")", out, 0x1), &out);
    EXPECT_STREQ(out.getString(), L"a b");
    // An empty argument still counts as found, so callers must test the returned pointer, not the
    // text.
    EXPECT_EQ(extractScriptLinkTarget(L"javascript:openWindow('')", out, 0x1), &out);
    EXPECT_STREQ(out.getString(), L"");
    EXPECT_EQ(extractScriptLinkTarget(L"javascript:openWindow(page)", out, 0x1), nullptr);
    EXPECT_EQ(extractScriptLinkTarget(L"javascript:openWindow('page)", out, 0x1), nullptr);
    EXPECT_EQ(extractScriptLinkTarget(L"linkPage('x.htm')", out, 0x2), &out);
    EXPECT_STREQ(out.getString(), L"x.htm");
    EXPECT_EQ(extractScriptLinkTarget(L"linkPage('x.htm')", out, 0x1), nullptr);
    EXPECT_EQ(extractScriptLinkTarget(L"linkPage('x.htm')", out, 0), nullptr);
}

}  // namespace
