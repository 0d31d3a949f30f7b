/*
 * Resolves references against a base by cutting and joining text, without a parsed URL record.
 * resolveRelativeUrl trims both sides, settles on one separator, shortens the base, joins the two
 * and has normalizeDotSegments collapse the result; a reference starting with "//" first tries
 * resolveNetworkPathReference. Both cutting steps use ComponentDropper, which protects the host or
 * server. The remaining functions test for schemes, drive letters and backslashes or find http
 * URLs in running text.
 */
#include "text/UrlResolution.h"

#include <cwchar>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "core/Utf16.h"
#include "core/WideText.h"
#include "text/FilePaths.h"
#include "text/UrlCharacters.h"

namespace {

// Drops path components from the end of a text. The component after the first doubled
// separator (the host after "scheme://", the server after "\\") is never dropped. The
// position of that pair is kept up to date, so that dropping many components stays linear.
class ComponentDropper {
public:
    // Keeps a reference to the text. While the dropper is in use the text may be changed only
    // through it, or firstDouble no longer fits.
    ComponentDropper(StrStore &text, wchar_t separator) : text(text), separator(separator)
    {
        firstDouble = findDouble(0);
    }

    // One trailing separator goes, then everything from the last separator on; false when
    // nothing could be dropped.
    bool dropLast()
    {
        if (text.endsWithChar(separator)) {
            text.removeLast(1);
            truncated();
        }
        int64_t last = text.lastIndexOfChar(separator);
        if (last < 0 || last == firstDouble)
            return false;
        text.truncateTo(static_cast<size_t>(last));
        truncated();
        return true;
    }

    void append(const wchar_t *start, size_t count)
    {
        size_t old = text.length();
        text.append(start, static_cast<int64_t>(count));
        // A pair can straddle the joint, so the search starts just before it and not in the new
        // text alone.
        if (firstDouble < 0)
            firstDouble = findDouble(old > 0 ? old - 1 : 0);
    }

private:
    // Index of the second character of the first doubled separator at or after from.
    int64_t findDouble(size_t from) const
    {
        const wchar_t *t = text.getString();
        for (size_t i = from < 1 ? 1 : from; i < text.length(); ++i) {
            if (t[i] == separator && t[i - 1] == separator)
                return static_cast<int64_t>(i);
        }
        return -1;
    }
    void truncated()
    {
        // Once the second separator of the pair is cut off there is no pair left, since none came
        // before it. A later append may find a new one.
        if (firstDouble >= static_cast<int64_t>(text.length()))
            firstDouble = -1;
    }

    StrStore &text;
    wchar_t separator;
    int64_t firstDouble;
};

bool beginsWithTwo(const wchar_t *text, wchar_t a, wchar_t b)
{
    return text[0] == a && text[1] == b;
}

}  // namespace

void normalizeDotSegments(StrStore &out, const wchar_t *text, int32_t kind, int32_t *status)
{
    if (kind != 1 && kind != 2)
        throw Exception(textRow(TextRow::urlResolutionDotSegmentKind));
    const wchar_t sep = kind == 1 ? L'\\' : L'/';
    if (text == nullptr)
        text = L"";
    // Built apart from out because text may point into out, as when resolveRelativeUrl normalizes
    // its base in place. The move must come after the last read of text.
    StrStore q;
    ComponentDropper components(q, sep);
    int32_t result = 0;
    size_t start = 0;
    size_t i = 0;
    while (text[i]) {
        if (text[i] == sep && text[i + 1] == L'.') {
            if (text[i + 2] == L'.' && text[i + 3] == sep) {
                // The separator after the dots is kept as the start of the next piece. For
                // "/a/b/../c" the piece "/a/b" is appended and cut to "/a", then scanning resumes
                // at the '/' before 'c', which gives "/a/c".
                components.append(text + start, i - start);
                start = i + 3;
                if (!components.dropLast()) {
                    result = -2;
                    break;
                }
                i = start;
                continue;
            }
            if (text[i + 2] == sep) {
                components.append(text + start, i - start);
                start = i + 2;
                i = start;
                continue;
            }
        }
        ++i;
    }
    if (result == 0)
        components.append(text + start, std::wcslen(text + start));
    else
        q.clear();
    if (status != nullptr)
        *status = result;
    out.move(q);
}

void resolveNetworkPathReference(StrStore &out, const StrStore &base, const StrStore &reference, int32_t *status)
{
    if (status != nullptr)
        *status = 0;
    StrStore result;
    if (startsWithDriveLetter(base.getString(), 1)) {
        result.setString(L"file:");
    } else {
        int64_t colon = base.findChar(L':');
        int64_t slashes = base.find(L"//");
        // The "//" must directly follow the first ':'. If it does not, out stays empty with status
        // 0, which tells resolveRelativeUrl to go on with its general way.
        if (colon < 0 || slashes <= 0 || slashes != colon + 1) {
            out.clear();
            return;
        }
        result.setStringN(base.getString(), static_cast<size_t>(colon + 1));
    }
    result.append(reference);
    if (reference.findChar(L'/', 2) < 0)
        result.appendChar(L'/');
    normalizeDotSegments(out, result.getString(), 2, status);
}

int32_t resolveRelativeUrl(StrStore &out, const wchar_t *base, const wchar_t *reference, uint32_t flags)
{
    out.clear();
    StrStore ref(reference != nullptr ? reference : L"");
    stripUrlEdges(ref);
    StrStore b(base != nullptr ? base : L"");
    int32_t code = 0;

    if (flags & resolveKindFromBase) {
        // The first slash or backslash in the base decides; a base with neither counts as a
        // backslash path.
        const wchar_t *first = base != nullptr ? std::wcspbrk(base, L"/\\") : nullptr;
        flags |= first != nullptr && *first == L'/' ? resolveSlash : resolveBackslash;
    }
    // Slashes inside a query must not count as path separators when components are dropped. A
    // reference that is only a fragment keeps the query.
    if (b.hasChar(L'?') && !ref.startsWithChar(L'#'))
        b.truncateAtChar(L'?');
    stripUrlEdges(b);

    if (beginsWithTwo(ref.getString(), L'/', L'/')) {
        int32_t status = 0;
        resolveNetworkPathReference(out, b, ref, &status);
        if (status < 0) {
            out.clear();
            return resolveDotSegmentsFailed;
        }
        if (out.isNotEmpty())
            return resolveOk;
    }

    const bool refHasScheme = hasUrlScheme(ref.getString());
    // An absolute reference stands alone: with the base emptied and no separator added, only its
    // dot segments are collapsed.
    if (refHasScheme) {
        b.clear();
    } else {
        if (flags & resolveRelativeIsBase) {
            out.setString(base != nullptr ? base : L"");
            return resolveOk;
        }
        if (flags & resolveWriteBackslash) {
            ref.replaceChar(L'/', L'\\');
            flags = (flags | resolveBackslash) & ~resolveSlash;
        }
    }
    if (!(flags & (resolveBackslash | resolveSlash)))
        throw Exception(textRow(TextRow::urlResolutionFlagRequired));
    // If both separator flags are set, the backslash wins.
    const int32_t kind = (flags & resolveBackslash) ? 1 : 2;
    const wchar_t sep = kind == 1 ? L'\\' : L'/';

    bool separatorBetween = !refHasScheme;
    if (flags & resolveBaseIsDocument) {
        const bool endsWithSeparator = b.endsWithChar(sep);
        if ((flags & resolveKeepDocumentForFragment) && ref.startsWithChar(L'#')) {
            // "page.htm" and "#top" are joined directly as "page.htm#top". If the base ends with a
            // separator, one is still needed, because the trailing one is removed below.
            separatorBetween = separatorBetween && endsWithSeparator;
        } else if (!endsWithSeparator) {
            ComponentDropper(b, sep).dropLast();
        }
    }

    if (b.endsWithChar(sep))
        b.removeLast(1);
    stripUrlEdges(b);
    int32_t status = 0;
    normalizeDotSegments(b, b.getString(), kind, &status);
    if (status < 0)
        code = resolveDotSegmentsFailed;

    // The reference is consumed from the front by moving an offset, not by copying.
    size_t refStart = 0;
    const wchar_t *r = ref.getString();
    ComponentDropper components(b, sep);
    if (code == 0 && r[0] == sep) {
        while (components.dropLast()) {
        }
        refStart = 1;
    }
    while (code == 0) {
        const wchar_t *rest = r + refStart;
        if (rest[0] == L'.' && rest[1] == L'.' && rest[2] == sep) {
            refStart += 3;
            if (!components.dropLast())
                code = resolveAboveRoot;
        } else if (rest[0] == L'.' && rest[1] == sep) {
            refStart += 2;
        } else {
            break;
        }
    }

    if (code < 0) {
        out.clear();
        return code;
    }
    StrStore joined;
    joined.reserve(b.length() + ref.length() + 2);
    joined.append(b);
    if (separatorBetween)
        joined.appendChar(sep);
    joined.append(r + refStart);
    normalizeDotSegments(out, joined.getString(), kind, &status);
    if (status < 0)
        code = resolveDotSegmentsFailed;
    return code;
}

bool hasUrlScheme(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    StrStore trimmed(text);
    stripUrlEdges(trimmed);
    const wchar_t *p = trimmed.getString();
    if (!isUrlAsciiLetter(static_cast<uint32_t>(*p)))
        return false;
    // Stops at the terminator at the latest. A drive such as "C:\x" also passes as having a
    // scheme.
    while (isUrlAsciiAlphanumeric(static_cast<uint32_t>(*p)) || *p == L'+' || *p == L'-' || *p == L'.')
        ++p;
    return *p == L':';
}

int64_t findUrlInText(const StrStore &text, int64_t from, const wchar_t **last)
{
    const wchar_t *t = text.getString();
    const int64_t n = static_cast<int64_t>(text.length());
    if (from < 0)
        from = 0;
    // One scan finds the earlier of "http://" and "https://".
    int64_t start = -1;
    for (int64_t i = from; i + 7 <= n; ++i) {
        if (t[i] == L'h' && std::wcsncmp(t + i, L"http", 4) == 0 &&
            (std::wcsncmp(t + i + 4, L"://", 3) == 0 || std::wcsncmp(t + i + 4, L"s://", 4) == 0)) {
            start = i;
            break;
        }
    }
    if (start < 0)
        return -1;
    int64_t p = start + 7;
    bool hashSeen = false;
    while (p < n) {
        size_t units;
        const uint32_t c = codePointAt(t, static_cast<size_t>(n), static_cast<size_t>(p), units);
        const int64_t width = static_cast<int64_t>(units);
        if (isUrlCodePoint(c)) {
            p += width;
        } else if (c == '#' && !hashSeen) {
            hashSeen = true;
            ++p;
        } else if (c == '%' && p + 2 < n && isUrlHexDigit(static_cast<uint32_t>(t[p + 1])) &&
                   isUrlHexDigit(static_cast<uint32_t>(t[p + 2]))) {
            p += 3;
        } else {
            break;
        }
    }
    int64_t end = p - 1;
    switch (t[end]) {
    case L')':
    case L',':
    case L'.':
    case L':':
    case L';': --end; break;
    default: break;
    }
    if (last != nullptr)
        *last = t + end;
    return start;
}

bool startsWithDriveLetter(const wchar_t *text, uint32_t flags)
{
    if (text == nullptr || !isAlphaChar(text[0]) || text[1] != L':')
        return false;
    // Flag 1 demands a backslash after the colon and takes precedence; flag 2 accepts the letter
    // and colon alone. With neither the answer is false.
    if (flags & 1)
        return text[2] == L'\\';
    return (flags & 2) != 0;
}

bool endsWithBackslash(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    return text[std::wcslen(text) - 1] == L'\\';
}

bool pathEndsWithBackslash(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0)
        return false;
    const wchar_t *query = std::wcschr(text, L'?');
    // Only the part before the '?' counts, so "C:\dir\?x" ends with a backslash; a text that
    // starts with '?' does not.
    size_t n = query != nullptr ? static_cast<size_t>(query - text) : std::wcslen(text);
    return n > 0 && text[n - 1] == L'\\';
}

bool isWindowsFilePath(const wchar_t *text)
{
    if (text == nullptr || text[0] == 0 || pathEndsWithBackslash(text))
        return false;
    return startsWithDriveLetter(text, 1) || beginsWithTwo(text, L'\\', L'\\');
}
