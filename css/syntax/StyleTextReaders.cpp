/*
 * Reads three small units of CSS text: one comment, one quoted string, one number. The comment and
 * string readers take the position by reference, scan with a copy and write it back at their
 * exits, so a caller goes on from where it then stands. skipStyleComment builds on
 * readStyleComment and adds the ignore markers. Numbers go in two steps: readStyleNumberText finds
 * the parts and, when asked, the value, and styleNumberInfo turns that record into bits about
 * range and what follows. Nothing is kept here between calls; the count of nested comments lives
 * in the reporter.
 */
#include "css/syntax/StyleTextReaders.h"

#include <charconv>
#include <cmath>
#include <cwchar>
#include <limits>
#include <string>

#include "core/Exception.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleNumberText.h"

namespace {

constexpr int64_t kNestedCommentLimit = 3;

// The words are literals of two characters, asked at nearly every token: compared in place.
template <size_t N>
bool startsAt(StyleText t, size_t p, const wchar_t (&word)[N])
{
    constexpr size_t n = N - 1;
    if (p + n > t.limit)
        return false;
    for (size_t k = 0; k < n; ++k)
        if (t.text[p + k] != word[k])
            return false;
    return true;
}

size_t skipSpace(StyleText t, size_t p)
{
    while (p < t.limit && isCssWhiteSpace(t.text[p]))
        ++p;
    return p;
}

// A miss answers t.limit, which no hit on a non-empty word can equal, because the whole word must
// fit before the limit. skipStyleComment tells the two apart that way.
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
        for (;;) {
            // Quiet, a "/*" inside is not looked for.
            p = quiet ? findStyleChar<L'*'>(t.text, p, t.limit) : findStyleChar<L'*', L'/'>(t.text, p, t.limit);
            if (p >= t.limit || (t.text[p] == L'*' && p + 1 < t.limit && t.text[p + 1] == L'/'))
                break;
            if (t.text[p] == L'/' && p + 1 < t.limit && t.text[p + 1] == L'*' && !quiet) {
                // The counter goes up before the report and is taken back when the reporter
                // answers notKept, so dropped messages do not use up the limit.
                if (reporter.bumpCounter(L"MSGSTORESTYLENESTEDCOMMENT_msgcount") <= kNestedCommentLimit &&
                    (reporter.report(CheckMessage::cssNestedComment, {}, {}, p, p + 1) & StyleReporter::notKept) != 0)
                    reporter.bumpCounter(L"MSGSTORESTYLENESTEDCOMMENT_msgcount", -1);
            }
            ++p;
        }
        // An unterminated comment still counts as read: it reaches to the limit, the result is
        // true, and only the info bit and the engine error tell the difference.
        if (p < t.limit) {
            p += 2;
        } else {
            if (info != nullptr)
                *info |= styleReadUnterminated;
            if (!quiet)
                reporter.engineError(346, L"", start, start + 2);
        }
        // The span includes both delimiters but not the white space skipped afterwards;
        // skipStyleComment compares it with whole markers.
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
            // The result is false, yet the position can move: with either flag it lands behind the
            // two slashes, and what follows them is left to be read as ordinary text.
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
            // A comment directly behind the end marker is skipped as well, and it may open another
            // ignored stretch. It gets no span, so the caller's span stays that of the first
            // marker.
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
    // A line break does not end the string here, unlike in the tokenizer's skipString; only the
    // same quote or the limit does.
    while (p < t.limit && t.text[p] != quote) {
        if (t.text[p] == L'\\') {
            const wchar_t *cursor = t.text + p;
            skipCssEscape(cursor);
            p = static_cast<size_t>(cursor - t.text);
            // skipCssEscape is given no limit, so its result is cut back to this one.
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
        // This counts raw characters: "a" has its quotes at p0 and p0 + 2. An escape takes at
        // least two characters and does not set the bit.
        if (p == p0 + 2)
            *info |= styleReadSingleChar;
        if (p + 1 >= t.limit)
            *info |= styleReadAtEnd;
    }
    pos = p + 1;
    return true;
}

namespace {

bool isNumberDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Digits that always make an integer below 2^53.
constexpr size_t kExactDigits = 15;
constexpr double kExactPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool isNumberSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

}  // namespace

bool readStyleNumberText(const wchar_t *text, size_t limit, size_t pos, StyleNumberText &out, bool convert)
{
    const StyleText t{text, limit};
    const wchar_t *s = t.text;
    auto at = [&](size_t q) -> wchar_t { return q < t.limit ? s[q] : 0; };
    auto digitAt = [&](size_t q) { return q < t.limit && isNumberDigit(s[q]); };
    out = StyleNumberText{};
    out.begin = pos;
    out.end = pos;
    size_t q = pos;
    if (at(q) == L'-' || at(q) == L'+')
        ++q;
    // A number needs a digit, or a point with a digit behind it, after the optional sign: "+.5"
    // passes, "." and "-" do not. On failure begin and end both stay at pos.
    if (!digitAt(q) && !(at(q) == L'.' && digitAt(q + 1)))
        return false;
    out.negative = s[pos] == L'-';
    // The mantissa's digits as one integer (it matters only while it has few of them) and
    // whether any is not a zero, gathered as the digits are read.
    uint64_t digits = 0;
    // Kept apart from digits because that integer wraps on long input: 18446744073709551616 leaves
    // it at 0 although the number is not zero.
    bool nonZero = false;
    auto readDigits = [&] {
        for (; digitAt(q); ++q) {
            digits = digits * 10 + static_cast<uint64_t>(s[q] - L'0');
            nonZero = nonZero || s[q] != L'0';
        }
    };
    out.intBegin = q;
    readDigits();
    out.intEnd = q;
    out.fracBegin = out.fracEnd = q;
    if (at(q) == L'.') {
        out.point = true;
        out.fracBegin = ++q;
        readDigits();
        out.fracEnd = q;
        out.pointWithoutDigits = out.fracEnd == out.fracBegin;
    }
    const size_t mantissaEnd = q;
    // The exponent is taken only when a digit follows the letter and its optional sign. "1e3" ends
    // after the 3; "1em" ends after the 1, with exponentLetter set but not exponent, which leaves
    // "em" as a unit.
    if (!out.pointWithoutDigits && (at(q) == L'e' || at(q) == L'E')) {
        out.exponentLetter = true;
        size_t r = q + 1;
        if (at(r) == L'-' || at(r) == L'+')
            ++r;
        if (digitAt(r)) {
            while (digitAt(r))
                ++r;
            q = r;
            out.exponent = true;
        }
    }
    out.end = q;
    out.zeroDigits = !nonZero;
    if (!convert)
        return true;

    // Most numbers have few digits. Up to 15 of them make an integer a double holds exactly, as
    // it holds the powers of ten up to 10^15: one division rounds the exact quotient once, to the
    // nearest double, which is what the full conversion below gives, bit for bit.
    if (!out.exponent && (out.intEnd - out.intBegin) + (out.fracEnd - out.fracBegin) <= kExactDigits) {
        // For "-1.25" digits is 125 and there are two fraction digits, so 125 / 100 gives 1.25 and
        // the sign is put on last.
        double value = static_cast<double>(digits);
        if (out.fracEnd > out.fracBegin)
            value /= kExactPowersOfTen[out.fracEnd - out.fracBegin];
        out.value = out.negative ? -value : value;
        return true;
    }

    // Not the locale's conversion: "1.5" is one and a half under any locale. The text is ASCII
    // by now; a leading point gets its zero so that from_chars reads it.
    char small[64];
    std::string large;
    // Two extra characters leave room for a minus and an added zero. A leading plus is not copied,
    // as from_chars does not accept one.
    const size_t need = out.end - out.intBegin + 2;
    char *ascii = small;
    if (need > sizeof small) {
        large.resize(need);
        ascii = large.data();
    }
    size_t n = 0;
    if (out.negative)
        ascii[n++] = '-';
    if (out.intEnd == out.intBegin)
        ascii[n++] = '0';
    for (size_t k = out.intBegin; k < out.end; ++k)
        ascii[n++] = static_cast<char>(s[k]);
    double value = 0;
    const auto [rest, error] = std::from_chars(ascii, ascii + n, value);
    (void)rest;
    if (error == std::errc::result_out_of_range) {
        // Too large or too small for a double: infinity or zero, with the sign.
        bool negativeExponent = false;
        if (out.exponent) {
            const size_t e = mantissaEnd + 1;
            negativeExponent = at(e) == L'-';
        }
        value = !out.zeroDigits && !negativeExponent ? std::numeric_limits<double>::infinity() : 0.0;
        if (out.negative)
            value = -value;
    } else if (error != std::errc()) {
        value = 0;
    }
    out.value = value;
    return true;
}

// The number must have been read with convert set, since the range bits are judged from its value.
uint32_t styleNumberInfo(const wchar_t *text, size_t limit, const StyleNumberText &number, bool askTextAfter)
{
    namespace I = StyleNumberInfo;
    uint32_t in = 0;
    if (number.point)
        in |= I::point;
    // Zero is judged by the digits, so "-0" and "0e5" count as zero and never as negative.
    if (number.zeroDigits) {
        in |= I::zero;
    } else {
        if (number.negative)
            in |= I::negative;
        // The fraction is cut off first: 760.9 does not set the bit, 761 does.
        if (std::trunc(number.value) > 760)
            in |= I::above760;
    }
    // This bit and the next are independent: 50 sets both, 1 only the second, -1 only the first.
    if (number.value < 0 || number.value > 1)
        in |= I::outsideZeroToOne;
    if (number.value >= 0 && number.value <= 100)
        in |= I::zeroToHundred;
    size_t q = number.end;
    if (q >= limit || text[q] == 0)
        in |= I::atEnd;
    else if (isNumberSpace(text[q]))
        in |= I::spaceAfter;
    // White space and comments do not count as text. An unclosed comment runs to the limit, so
    // nothing is found after it.
    if (askTextAfter) {
        for (;;) {
            while (q < limit && isNumberSpace(text[q]))
                ++q;
            if (q + 1 < limit && text[q] == L'/' && text[q + 1] == L'*') {
                q += 2;
                while (q < limit && !(text[q] == L'*' && q + 1 < limit && text[q + 1] == L'/'))
                    ++q;
                q = q < limit ? q + 2 : limit;
                continue;
            }
            break;
        }
        if (q < limit && text[q] != 0)
            in |= I::textAfter;
    }
    return in;
}
