#include "css/syntax/StyleTextReaders.h"

#include <cwchar>
#include <string>

#include "core/Exception.h"
#include "css/syntax/CssString.h"

namespace {

constexpr int64_t kNestedCommentLimit = 3;

bool startsAt(StyleText t, size_t p, const wchar_t *word)
{
    const size_t n = std::wcslen(word);
    return p + n <= t.limit && std::wmemcmp(t.text + p, word, n) == 0;
}

size_t skipSpace(StyleText t, size_t p)
{
    while (p < t.limit && isCssWhiteSpace(t.text[p]))
        ++p;
    return p;
}

size_t findWord(StyleText t, size_t from, const wchar_t *word)
{
    const size_t n = std::wcslen(word);
    for (size_t p = from; p + n <= t.limit; ++p) {
        if (t.text[p] == word[0] && std::wmemcmp(t.text + p, word, n) == 0)
            return p;
    }
    return t.limit;
}

}  // namespace

bool readStyleComment(StyleText t, size_t &pos, StyleSpan *comment, uint32_t *info, uint32_t flags,
                      StyleReporter &reporter)
{
    const bool quiet = (flags & commentQuiet) != 0;
    size_t p = skipSpace(t, pos);
    if (startsAt(t, p, L"/*")) {
        const size_t start = p;
        p += 2;
        while (p < t.limit && !(t.text[p] == L'*' && p + 1 < t.limit && t.text[p + 1] == L'/')) {
            if (t.text[p] == L'/' && p + 1 < t.limit && t.text[p + 1] == L'*' && !quiet) {
                if (reporter.bumpCounter(L"MSGSTORESTYLENESTEDCOMMENT_msgcount") <= kNestedCommentLimit &&
                    (reporter.report(CheckMessage::cssNestedComment, {}, {}, p, p + 1) & StyleReporter::notKept) != 0)
                    reporter.bumpCounter(L"MSGSTORESTYLENESTEDCOMMENT_msgcount", -1);
            }
            ++p;
        }
        if (p < t.limit) {
            p += 2;
        } else {
            if (info != nullptr)
                *info |= styleReadUnterminated;
            if (!quiet)
                reporter.engineError(346, L"", start, start + 2);
        }
        if (comment != nullptr)
            *comment = StyleSpan{static_cast<uint32_t>(start), static_cast<uint32_t>(p)};
        if ((flags & commentSkipSpaceAfter) != 0)
            p = skipSpace(t, p);
        pos = p;
        return true;
    }
    if (startsAt(t, p, L"//") && !(p > 0 && t.text[p - 1] == L':')) {
        if (!quiet || (flags & commentForceSlashes) != 0) {
            reporter.report(CheckMessage::cssSlashSlashComment, {}, {}, p, p + 1);
            if ((flags & (commentSkipSpaceAfter | commentMoveOnSpace)) != 0)
                pos = p + 2;
            else
                pos = p;
            return false;
        }
    }
    if ((flags & (commentSkipSpaceAfter | commentMoveOnSpace)) != 0)
        pos = p;
    return false;
}

bool skipStyleComment(StyleText t, size_t &pos, StyleSpan *comment, uint32_t *info, uint32_t flags,
                      StyleReporter &reporter)
{
    StyleSpan read;
    if (!readStyleComment(t, pos, &read, info, flags, reporter))
        return false;
    if (comment != nullptr)
        *comment = read;
    const std::wstring_view whole(t.text + read.begin, read.end - read.begin);
    if (whole == L"/*zeqignore*/" || whole == L"/*qorignore*/") {
        size_t end = findWord(t, pos, L"/*/zeqignore*/");
        size_t length = 14;
        if (end == t.limit) {
            end = findWord(t, pos, L"/*/qorignore*/");
        }
        if (end < t.limit) {
            size_t p = end + length;
            if ((flags & commentSkipSpaceAfter) != 0)
                p = skipSpace(t, p);
            pos = p;
            skipStyleComment(t, pos, nullptr, info, flags, reporter);
        }
    }
    return true;
}

bool readStyleQuoted(StyleText t, size_t &pos, StyleSpan *contents, uint32_t *info, uint32_t mode,
                     StyleReporter &reporter)
{
    const size_t p0 = skipSpace(t, pos);
    if (p0 >= t.limit || (t.text[p0] != L'"' && t.text[p0] != L'\'')) {
        if ((mode & quotedMayBeAbsent) != 0)
            return false;
        throw Exception(L"StyleChecker::c_str(): 2010010700");
    }
    const wchar_t quote = t.text[p0];
    size_t p = p0 + 1;
    while (p < t.limit && t.text[p] != quote) {
        if (t.text[p] == L'\\') {
            const wchar_t *cursor = t.text + p;
            skipCssEscape(cursor);
            p = static_cast<size_t>(cursor - t.text);
            if (p > t.limit)
                p = t.limit;
        } else {
            ++p;
        }
    }
    if (p >= t.limit) {
        if (info != nullptr)
            *info |= styleReadUnterminated;
        if ((mode & quotedQuiet) == 0) {
            const wchar_t quoteText[2] = {quote, 0};
            reporter.report(CheckMessage::cssUnterminatedString, {.text1 = quoteText}, {}, p0 + 1, p0 + 2);
        }
        return false;
    }
    if (contents != nullptr)
        *contents = StyleSpan{static_cast<uint32_t>(p0 + 1), static_cast<uint32_t>(p)};
    if (info != nullptr) {
        if (p == p0 + 2)
            *info |= styleReadSingleChar;
        if (p + 1 >= t.limit)
            *info |= styleReadAtEnd;
    }
    pos = p + 1;
    return true;
}
