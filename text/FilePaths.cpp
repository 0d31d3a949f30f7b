/*
 * Takes paths and URL texts apart by scanning for separators, mostly from the end backwards.
 * getFileExtension can pass a URL through getUrlFileName first and calls itself once more when a
 * language suffix hides the extension; toFileExtension is its in-place form. Beyond two constant
 * tables the functions share no state.
 */
#include "text/FilePaths.h"

#include <cwchar>

#include "core/StrStore.h"
#include "core/WideText.h"
#include "text/WordLists.h"

namespace {

const wchar_t *const languageSuffixes[] = {
    L"dk", L"nl", L"en", L"ee",    L"fr", L"de", L"el", L"he", L"it", L"ja", L"kr", L"nn",
    L"no", L"po", L"pt", L"pt-br", L"lu", L"ca", L"es", L"se", L"cz", L"ru", L"tw", L"",
};

const wchar_t *const structuredDataBaseUrls[] = {
    L"http://schema.org",
    L"https://schema.org",
    L"",
};

const wchar_t *skipSpace(const wchar_t *p)
{
    while (*p && isWhitespaceChar(*p))
        ++p;
    return p;
}

}  // namespace

StrStore &getUrlFileName(StrStore &out, const wchar_t *url, uint32_t flags)
{
    if (url == nullptr || url[0] == 0) {
        out.clear();
        return out;
    }
    int64_t n = static_cast<int64_t>(std::wcslen(url));
    int64_t end = n;         // exclusive
    int64_t search = n - 2;  // where the look for the segment's start begins
    // A '?' counts when no '/' follows it: "a/b?x=1" ends at 3 and gives "b". A '/' as the last
    // character stops this scan at once, and the search from n - 2 steps over it.
    for (int64_t i = n - 1; i >= 0; --i) {
        if (url[i] == L'?') {
            end = i;
            search = i - 1;
            break;
        }
        if (url[i] == L'/')
            break;
    }
    int64_t begin = 0;
    for (int64_t i = search; i >= 0; --i) {
        if (url[i] == L'/') {
            begin = i + 1;
            break;
        }
    }
    if (flags & 2) {
        for (int64_t i = end - 1; i >= begin; --i) {
            if (url[i] == L'/')
                break;
            if (url[i] == L'#') {
                end = i;
                break;
            }
        }
    }
    // Built aside before out changes, since url may point into out's characters. A '/' right
    // before the '?' leaves nothing to take, so "b/?q" gives an empty name.
    StrStore name;
    if (end > begin)
        name.setStringN(url + begin, static_cast<size_t>(end - begin));
    out.move(name);
    return out;
}

// Clears out before reading path, so path must not point into out; toFileExtension copies its text
// first for this reason. Without 0x1 and 0x2 a folder's dot counts too: "dir.d/file" gives
// "d/file".
StrStore &getFileExtension(StrStore &out, const wchar_t *path, uint32_t options)
{
    out.clear();
    if (path == nullptr)
        return out;
    StrStore copy(path);
    copy.trim();
    if (options & 0x4) {
        if (copy.beginsWithNoCase(L"data:"))
            return out;
        int64_t query = copy.findChar(L'?');
        if (query >= 0)
            copy.truncateTo(static_cast<size_t>(query));
        StrStore name;
        getUrlFileName(name, copy.getString(), 0);
        copy.setWithoutFragment(name.getString());
    }
    for (int64_t i = static_cast<int64_t>(copy.length()) - 1; i >= 0; --i) {
        wchar_t c = copy.getString()[i];
        if (((options & 0x3) != 0 && c == L'\\') || ((options & 0x2) != 0 && c == L'/'))
            break;
        if (c == L'.') {
            out.setString(copy.getString() + i + 1);
            break;
        }
    }
    // "index.html.en" first gives "en"; without it and the dot, "index.html" gives "html" in a
    // second call, made without 0x8 so that one suffix at most is looked through. For "readme.en"
    // the inner result is empty and "en" stays.
    if ((options & 0x8) && out.isNotEmpty() && isStringInListNoCase(out.getString(), languageSuffixes)) {
        StrStore stripped(path);
        stripped.removeSuffixNoCase(out.getString());
        stripped.removeTrailingChar(L'.');
        StrStore inner;
        getFileExtension(inner, stripped.getString(), options & ~0x8u);
        if (inner.isNotEmpty())
            out.move(inner);
    }
    return out;
}

StrStore &toFileExtension(StrStore &text, uint32_t options)
{
    StrStore path(static_cast<const StrStoreBase &>(text));
    return getFileExtension(text, path.getString(), options);
}

bool isStructuredDataVocabularyUrl(const wchar_t *text)
{
    return findPrefixInList(text, structuredDataBaseUrls, nullptr);
}

int32_t removeLastPathSegment(StrStore &path, uint32_t options)
{
    wchar_t separator;
    if (options & 0x2)
        separator = L'/';
    else if (options & 0x1)
        separator = L'\\';
    else
        return -1;
    path.trim();
    path.removeTrailingChar(separator);
    int64_t last = path.lastIndexOfChar(separator);
    if (last < 0)
        return 0;
    const wchar_t *text = path.getString();
    if (last > 0 && text[last - 1] == separator) {
        wchar_t twice[3] = {separator, separator, 0};
        int64_t firstDouble = findString(text, twice);
        if (firstDouble < 0 || firstDouble >= last - 1)
            return 0;
    }
    path.truncateTo(static_cast<size_t>(last));
    return 1;
}

StrStore *extractScriptLinkTarget(const wchar_t *text, StrStore &out, uint32_t options)
{
    if (text == nullptr)
        return nullptr;
    const wchar_t *p = skipSpace(text);
    if (options & 0x1) {
        if (!beginsWithNoCase(p, L"javascript"))
            return nullptr;
        int64_t at = findStringNoCase(p, L"openwindow");
        if (at < 0)
            return nullptr;
        p += at + 10;
    } else if (options & 0x2) {
        if (!beginsWithNoCase(p, L"linkpage"))
            return nullptr;
        p += 8;
    } else {
        return nullptr;
    }
    const wchar_t *paren = std::wcschr(p, L'(');
    if (paren == nullptr)
        return nullptr;
    const wchar_t *quote = std::wcspbrk(paren + 1, L"\"'");
    if (quote == nullptr)
        return nullptr;
    // The literal closes at the kind of quote that opened it, so the other kind may stand inside.
    // A null result leaves out as it was.
    const wchar_t *close = std::wcschr(quote + 1, *quote);
    if (close == nullptr)
        return nullptr;
    out.setStringN(quote + 1, static_cast<size_t>(close - quote - 1));
    return &out;
}
