/*
 * Cuts style text into tokens on demand: the caller's mode bits choose where a token ends, and one
 * read position, pos, carries over from call to call. scanToken does the main work on index spans;
 * getCssString and scanKeyword build on it, copying the span into a CssString and setting its
 * string marks. Strings, numbers, combinators and plain tokens have readers of their own that move
 * the same pos. When a reader finds nothing, pos stays put, so another reader can be tried at the
 * same place. scanstart is set while separators are skipped and goes into the copied tokens, so a
 * span has to be copied before the next scan.
 */
#include "css/syntax/StyleScanner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "core/NumberFormat.h"
#include "core/WideText.h"
#include "css/syntax/StyleCharScan.h"
#include "css/syntax/StyleNumberText.h"
#include "vocab/CssEscapes.h"

namespace {

// The characters at which a scan looks closer; between them it advances without looking. Code
// points above 127 are never special.
constexpr bool kSpecial[128] = {
    // NUL, tab, line feed, form feed, carriage return
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    true,
    true,
    false,
    true,
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    //     !      "      #      $      %      &      '      (      )      *      +      ,      -      .      /
    true,
    false,
    true,
    true,
    true,
    false,
    false,
    true,
    true,
    true,
    true,
    true,
    true,
    false,
    true,
    true,
    //                                                      :      ;      <      =      >      ?
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    true,
    true,
    true,
    true,
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    //                                                                    [      \      ]      ^
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    true,
    true,
    true,
    true,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    //                                                                    {      |      }      ~
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    false,
    true,
    true,
    true,
    true,
    false,
};

bool isSpecial(wchar_t c)
{
    // The cast comes first because wchar_t is signed on some platforms: a negative value becomes a
    // large one and fails the range test instead of indexing before the table.
    return static_cast<uint32_t>(c) < 128 && kSpecial[c];
}

bool isQuote(wchar_t c)
{
    return c == L'"' || c == L'\'';
}

bool isOperatorChar(wchar_t c)
{
    // Tests one character, so a scan that loops over it takes a whole run such as "=~", whether or
    // not the run is a valid operator.
    return c == L'=' || c == L'~' || c == L'|' || c == L'^' || c == L'*' || c == L'$';
}

bool isAsciiDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

wchar_t foldAscii(wchar_t c)
{
    // Letters outside A to Z stay as they are, so the result does not depend on the locale.
    return c >= L'A' && c <= L'Z' ? c + 32 : c;
}

// The text needs no NUL at its end, the word does. Both lengths must agree: "ur" against "url"
// fails at the end because word[2] is 'l', and "urls" fails inside the loop because word[3] is 0,
// which also keeps the loop from reading past the word.
bool equalsAsciiNoCase(const wchar_t *text, size_t length, const wchar_t *word)
{
    for (size_t k = 0; k < length; ++k) {
        if (word[k] == 0 || foldAscii(text[k]) != foldAscii(word[k]))
            return false;
    }
    return word[length] == 0;
}

// In these modes scanToken deals with parentheses, escapes and quoted strings before it looks at
// the mode's own end characters.
constexpr uint32_t kBalancedModes = scanCompound | scanListItem | scanPseudo | scanPrelude | scanCondition;
constexpr int64_t kDigitWarningLimit = 5;

}  // namespace

// ---- The scanner ----

StyleScanner::StyleScanner(const StrStoreEx &text, StyleReporter &reporter)
    : StyleScanner(text, 0, text.length(), reporter)
{}

// Positions are indexes into the whole text, not offsets from start. The limit is cut to the
// text's length; a start at or past the limit is not corrected and simply makes the scans find
// nothing.
StyleScanner::StyleScanner(const StrStoreEx &text, size_t start, size_t limit, StyleReporter &reporter)
    : pos(start), start(start), scanstart(static_cast<int64_t>(start)),
      source(&text), t{text.getString(), limit < text.length() ? limit : text.length()}, reporter(reporter)
{}

// A null text becomes an empty one. source stays null, so tokens get no places, digit warnings are
// off and the line break test in checkBadEscape does not apply.
StyleScanner::StyleScanner(const wchar_t *text, size_t limit, StyleReporter &reporter)
    : t{text != nullptr ? text : L"", text != nullptr ? limit : 0}, reporter(reporter)
{}

void StyleScanner::copyToken(CssString &token, size_t begin, size_t end) const
{
    token.reset();
    // The end is exclusive here, but both copies below are given the last character's position:
    // begin 4 and end 7 pass 4 and 6. An empty span has no last character and must skip them.
    if (end > begin) {
        if (source != nullptr && source->hasLocData()) {
            token.appendRange(*source, static_cast<int64_t>(begin), static_cast<int64_t>(end) - 1, 0);
        } else {
            StrStore plain(t.text + begin, t.text + end - 1, StrStore::flags_t{});
            token.StrStore::append(plain);
        }
    }
    token.scanstart = scanstart;
    // Set for an empty token too, so that its place in the text is still known.
    token.sourceptr = t.text + begin;
}

// Moves only the caller's p, not pos. skipped is set to true but never cleared, so the caller must
// start it at false.
void StyleScanner::skipSpaceAndComments(size_t &p, uint32_t mode, bool *skipped)
{
    const wchar_t *s = t.text;
    scanstart = static_cast<int64_t>(p);
    for (;;) {
        while (p < t.limit && isCssWhiteSpace(s[p])) {
            ++p;
            if (skipped != nullptr)
                *skipped = true;
        }
        if ((mode & scanNoComments) == 0 && p + 1 < t.limit && s[p] == L'/' && (s[p + 1] == L'*' || s[p + 1] == L'/')) {
            // The comment reader works on a copy, so when it declines, p still stands at the '/'
            // and the token begins there.
            size_t q = p;
            if (skipStyleComment(t, q, nullptr, nullptr, (mode & scanQuiet) != 0 ? uint32_t{commentQuiet} : 0u,
                                 reporter)) {
                p = q;
                scanstart = static_cast<int64_t>(p);
                if (skipped != nullptr)
                    *skipped = true;
                continue;
            }
        }
        return;
    }
}

// Expects p at the opening quote and answers one past the closing one, or the NUL or limit where
// an unterminated string stops.
size_t StyleScanner::skipQuotedQuietly(size_t p) const
{
    const wchar_t *s = t.text;
    const wchar_t quote = s[p++];
    // A backslash takes the next character with it, so an escaped quote does not close the string.
    // A backslash in the last place before the limit counts alone, which keeps p from passing the
    // limit.
    while (p < t.limit && s[p] != 0 && s[p] != quote)
        p += s[p] == L'\\' && p + 1 < t.limit ? 2 : 1;
    return p < t.limit && s[p] == quote ? p + 1 : p;
}

void StyleScanner::checkBadEscape(size_t &cursor, uint32_t mode)
{
    const size_t at = cursor;
    const wchar_t *after = t.text + at;
    // A whole sheet's lines are joined by spaces: a backslash before the space that stands for a
    // line break escapes the line break, which no escape may.
    const bool beforeLineBreak = at + 2 < t.limit && t.text[at + 1] == L' ' && source != nullptr &&
                                 source->hasLocData() &&
                                 source->locationAt(static_cast<int64_t>(at + 1), 0).getLine() !=
                                     source->locationAt(static_cast<int64_t>(at + 2), 0).getLine();
    // A backslash that the limit of the text ends is no escape, whatever follows in memory.
    if (!beforeLineBreak && at + 1 < t.limit && consumeCssEscape(after)) {
        // consumeCssEscape is given only a pointer and not the limit, so its end is cut back here.
        const size_t end = static_cast<size_t>(after - t.text);
        cursor = end < t.limit ? end : t.limit;
        return;
    }
    // The quiet test stands first so that a quiet scan does not ask firstBadEscapeAt about this
    // place; a later call that is not quiet can then still report it.
    if ((mode & scanQuiet) == 0 && reporter.firstBadEscapeAt(at))
        reporter.report(CheckMessage::cssBadEscape, {}, {}, at, at + 1);
    // Stepping over the lone backslash keeps the calling loops moving.
    cursor = at + 1;
}

void StyleScanner::reportBadEscapes(size_t end)
{
    const wchar_t *s = t.text;
    if (end > t.limit)
        end = t.limit;
    // Starts at pos and leaves it alone, so the call has to come before pos is moved past the
    // stretch to be checked.
    size_t p = pos;
    while (p < end) {
        const wchar_t c = s[p];
        if (c == L'\\') {
            checkBadEscape(p, 0);
        } else if (c == L'"' || c == L'\'') {
            // This may run past end, up to the text's limit; the loop then just stops.
            p = skipQuotedQuietly(p);
        } else if (c == L'/' && p + 1 < end && s[p + 1] == L'*') {
            const wchar_t *cursor = s + p;
            skipCssComment(cursor);
            // The comment skipper knows neither end nor the limit, hence the cut.
            p = std::min(static_cast<size_t>(cursor - s), end);
        } else {
            // Searching from p + 1 steps over the current character, which may be a '/' that opens
            // no comment and would otherwise be found again forever.
            p = findStyleChar<L'\\', L'"', L'\'', L'/'>(s, p + 1, end);
        }
    }
}

// Skips separators, then tries the starts that are tokens by themselves: a stray comment end, a
// quoted string, an attribute operator. Otherwise it walks from one special character to the next
// until the mode ends the token. The mode tests run in a fixed order and most finish with a break
// or continue, so when several context bits are set the earlier test decides.
bool StyleScanner::scanToken(StyleSpan &token, uint32_t *infoOut, uint32_t mode)
{
    // These contexts hold several words, so white space must not end them.
    if ((mode & (scanListItem | scanPrelude | scanCondition)) != 0)
        mode |= scanKeepSpace;
    if ((mode & scanAttributeValue) != 0)
        mode |= scanStrings;
    const bool quiet = (mode & scanQuiet) != 0;
    const bool balanced = (mode & kBalancedModes) != 0;
    uint32_t info = 0;
    if (infoOut != nullptr)
        *infoOut = 0;
    token = StyleSpan{};
    const wchar_t *s = t.text;
    auto at = [&](size_t q) -> wchar_t { return q < t.limit ? s[q] : 0; };

    size_t p = pos;
    // Most tokens follow their separator directly: nothing to skip.
    if (p < t.limit && !isCssWhiteSpace(s[p]) && s[p] != L'/')
        scanstart = static_cast<int64_t>(p);
    else
        skipSpaceAndComments(p, mode, nullptr);
    if (p >= t.limit || s[p] == 0)
        return false;
    // Publishes the span, moves pos and hands out the information together, so the early returns
    // cannot leave one of them behind.
    const auto take = [&](size_t begin, size_t end) {
        token = StyleSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(end)};
        pos = end;
        if (infoOut != nullptr)
            *infoOut = info;
        return true;
    };

    // A stray comment end.
    if (s[p] == L'*' && at(p + 1) == L'/')
        return take(p, p + 2);
    // The span leaves out the quotes while pos goes behind the closing one. That is why an empty
    // string gives an empty span and still moves on.
    if ((mode & scanStrings) != 0 && (mode & scanAttributeOperator) == 0 && isQuote(s[p])) {
        size_t q = p;
        StyleSpan contents;
        if (!readStyleQuoted(t, q, &contents, nullptr, quotedMayBeAbsent | (quiet ? uint32_t{quotedQuiet} : 0u),
                             reporter)) {
            // Both an unterminated string and the end of the text answer false; this bit is what
            // tells them apart.
            if (infoOut != nullptr)
                *infoOut = scanInfoUnterminated;
            return false;
        }
        info |= scanInfoString | (s[p] == L'"' ? uint32_t{scanInfoDoubleQuoted} : 0u);
        token = contents;
        pos = q;
        if (infoOut != nullptr)
            *infoOut = info;
        return true;
    }
    if ((mode & scanAttributeOperator) != 0) {
        size_t q = p;
        while (q < t.limit && isOperatorChar(s[q]))
            ++q;
        // With no operator character here the answer is false, with an empty token and pos
        // unmoved.
        return q > p && take(p, q);
    }

    const size_t begin = p;
    // depth is counted only in the balanced modes.
    size_t depth = 0;
    // brackets is counted only for scanCompound. While one is open, white space stays in the
    // token, so "[a = b]" is not split.
    size_t brackets = 0;
    while (p < t.limit) {
        const wchar_t c = s[p];
        if (!isSpecial(c)) {
            // Most of a token is a run of name characters, which no mode looks into.
            p = skipAsciiNameChars(s, p + 1, t.limit);
            continue;
        }
        if (c == 0)
            break;
        // Runs before the mode rules so that their end characters do not count inside parentheses
        // or strings. In ":not(a, b)" the '(' raises depth to 1, the comma and space are stepped
        // over, and the ')' brings depth back to 0.
        if (balanced) {
            if (c == L'(') {
                ++depth;
                ++p;
                continue;
            }
            if (c == L')') {
                // A ')' without its '(' ends the token. As the first character it gives an empty
                // token.
                if (depth == 0)
                    break;
                --depth;
                ++p;
                continue;
            }
            if (c == L'\\') {
                checkBadEscape(p, mode);
                continue;
            }
            if (isQuote(c)) {
                // A string is passed as a unit, so a ')' or ';' within it changes nothing.
                p = skipQuotedQuietly(p);
                continue;
            }
            // Without scanPrelude or scanCondition, an unclosed '(' takes the rest of the text
            // into the token, up to a NUL or the limit.
            if (depth > 0) {
                // Inside parentheses a prelude ends only at '{', a condition at ';'.
                if (((mode & scanPrelude) != 0 && c == L'{') ||
                    ((mode & (scanPrelude | scanCondition)) == scanCondition && c == L';'))
                    break;
                if (c == L'/' && at(p + 1) == L'*') {
                    const wchar_t *cursor = s + p;
                    skipCssComment(cursor);
                    p = static_cast<size_t>(cursor - s);
                    // The skipper does not know the limit and may go beyond it.
                    p = p > t.limit ? t.limit : p;
                } else {
                    ++p;
                }
                continue;
            }
        }
        if (isCssWhiteSpace(c)) {
            if ((mode & scanKeepSpace) == 0 && brackets == 0)
                break;
            ++p;
            continue;
        }
        if (c == L'/') {
            if (at(p + 1) == L'*') {
                // In these modes the comment becomes part of the token. Otherwise the token ends
                // before it, and the next scan meets the comment as a separator.
                if ((mode & (scanCompound | scanListItem | scanPrelude | scanNoComments)) == 0)
                    break;
                const wchar_t *cursor = s + p;
                skipCssComment(cursor);
                p = static_cast<size_t>(cursor - s);
                p = p > t.limit ? t.limit : p;
                continue;
            }
            // A '/' at the start is a token by itself, so the scan always gets past it.
            if (p == begin) {
                ++p;
                break;
            }
            // A condition such as "16/9" keeps its '/', while a value such as "12px/1.5" comes out
            // as "12px", "/" and "1.5".
            if ((mode & (scanPrelude | scanCondition)) != 0) {
                ++p;
                continue;
            }
            break;
        }
        // Passed over quietly whatever the caller's mode says, so a bad escape in a name is left
        // for reportBadEscapes.
        if (c == L'\\' && (mode & (kBalancedModes)) == 0 &&
            (mode & (scanTypeSelector | scanAttributeName | scanClassName | scanIdName | scanAttributeValue |
                     scanDottedName | scanUntilComma)) != 0) {
            // Names: an escape is a name character, a lone backslash is taken.
            checkBadEscape(p, scanQuiet);
            continue;
        }
        if ((mode & scanCompound) != 0) {
            // Inside brackets a '~' is no combinator: "[a=~b]" is one attribute selector whose
            // operator is wrong.
            if (c == L'{' || c == L'>' || c == L'+' || c == L',' || (c == L'|' && at(p + 1) == L'|') ||
                (c == L'~' && at(p + 1) != L'=' && brackets == 0))
                break;
            // An unmatched ']' is not counted: brackets is unsigned, and going below zero would
            // wrap to a huge count that keeps all later white space in the token.
            if (c == L'[')
                ++brackets;
            else if (c == L']' && brackets > 0)
                --brackets;
            ++p;
            continue;
        }
        // Only a comma outside parentheses ends an item: ":is(a, b), c" gives ":is(a, b)" first.
        if ((mode & scanListItem) != 0) {
            if (c == L',')
                break;
            ++p;
            continue;
        }
        if ((mode & scanTypeSelector) != 0) {
            if (c == L'|') {
                ++p;
                continue;
            }
            // A '*' can be the prefix or the name. In "*|a" the first one is followed by '|' and
            // the scan goes on; in "a|*" it is taken and closes the token; in "a*" the token ends
            // before it.
            if (c == L'*') {
                if (p == begin && at(p + 1) == L'|') {
                    ++p;
                    continue;
                }
                if (p == begin || s[p - 1] == L'|')
                    ++p;
                break;
            }
            // A '.' ends the name only if a class name can follow: "p.x" stops after "p", while
            // "a.5" stays whole.
            if (c == L'[' || c == L'#' || c == L':' || (c == L'.' && isCssIdentStartOrEscapeAt(p + 1)))
                break;
            // Any other character belongs to the name, so that the type selector check sees what
            // was written there: "<p", "<!--", "a.5", "(".
            ++p;
            continue;
        }
        if ((mode & scanAttributeName) != 0) {
            // A '|' ends the name only as part of "|=". In "ns|a|=b" the first '|' is followed by
            // 'a' and stays, so the name is "ns|a".
            if (c == L'~' || c == L'=' || c == L']' || c == L'^' || c == L'$' ||
                ((c == L'|' || c == L'*') && at(p + 1) == L'='))
                break;
            ++p;
            continue;
        }
        // The modes tested above decide about '*' themselves. For those below, a leading '*' is a
        // token of its own and a later one ends the token, except in scanPseudo: "2*3" as a value
        // gives "2", "*" and "3".
        if (c == L'*') {
            if (p == begin) {
                ++p;
                break;
            }
            if ((mode & scanPseudo) == 0)
                break;
            ++p;
            continue;
        }
        // The scan has to begin behind the '.', since a '.' at the start would end the token at
        // once, empty. The same holds for '#' with scanIdName and ':' with scanPseudo.
        if ((mode & scanClassName) != 0) {
            if (c == L'.' || c == L'#' || c == L'[' || c == L':')
                break;
            ++p;
            continue;
        }
        if ((mode & scanPseudo) != 0) {
            if (c == L'.' || c == L'#' || c == L'[' || c == L':' || c == L'{' || c == L'}')
                break;
            ++p;
            continue;
        }
        if ((mode & scanIdName) != 0) {
            if (c == L'.' || c == L'#' || c == L'[' || c == L':')
                break;
            ++p;
            continue;
        }
        if ((mode & scanAttributeValue) != 0) {
            if (c == L']')
                break;
            ++p;
            continue;
        }
        if ((mode & scanPrelude) != 0) {
            // These count only outside parentheses; the balanced block has already dealt with the
            // inside, where only '{' ends a prelude.
            if (c == L';' || c == L'{' || c == L'}')
                break;
            ++p;
            continue;
        }
        if ((mode & scanDottedName) != 0) {
            // Any special character other than the point ends the name, so "a.b(" gives "a.b".
            // Escapes were taken further up.
            if (c != L'.')
                break;
            ++p;
            continue;
        }
        if ((mode & scanCondition) != 0) {
            // With scanComparison, "width < 3" stops at the '<', so the caller can read the
            // operator next.
            if (c == L';' || ((mode & scanComparison) != 0 && (c == L'<' || c == L'>' || c == L'=')))
                break;
            ++p;
            continue;
        }
        if ((mode & scanUntilComma) != 0) {
            if (c == L',')
                break;
            ++p;
            continue;
        }
        // A value token.
        if (c == L'(') {
            // A '(' behind other characters is taken for a function's. At the start it is tried
            // only with scanGroupedValue; without it "(a)" comes out as "(", "a" and ")".
            if (p > begin || (mode & scanGroupedValue) != 0) {
                uint32_t options = notationValueOptions | (quiet ? uint32_t{notationQuiet} : 0u);
                static const wchar_t *const whole[] = {L"url", L"rgb", L"hsl", L"hwb"};
                for (const wchar_t *name : whole) {
                    if (p - begin == 3 && equalsAsciiNoCase(s + begin, 3, name))
                        options |= notationWholeArguments;
                }
                // The memo lives in the scanner, so later calls over the same text can use the
                // parentheses already matched.
                const size_t after = readFunctionNotation(t, p, options, notations);
                if (after != 0) {
                    p = after;
                    break;
                }
            }
            // No notation was found. A '(' at the start then stands alone, and one behind a name
            // becomes an ordinary character of the token.
            ++p;
            if (p == begin + 1)
                break;
            continue;
        }
        // A delimiter is a token when it comes first and otherwise ends the one before it: "a:b"
        // gives "a", ":" and "b".
        if (c == L',' || c == L';' || c == L'{' || c == L'}' || c == L')' || c == L'[' || c == L']' || c == L':' ||
            c == L'<' || c == L'>' || c == L'|') {
            if (p == begin)
                ++p;
            break;
        }
        if (c == L'\\') {
            checkBadEscape(p, mode);
            continue;
        }
        // What is left, such as '#', '+' or '.', belongs to the token, so "#fff" and "1.5" stay
        // whole.
        ++p;
    }

    if (p == begin) {
        // The first character ends the token: an empty token, and the read position stays.
        token = StyleSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(begin)};
        if (infoOut != nullptr)
            *infoOut = info;
        return true;
    }
    size_t end = p;
    // Trims the span but not pos, which is set from p below: for "width < 3" the token is "width"
    // and pos stands at the '<'. A prelude keeps its trailing white space.
    if ((mode & scanKeepSpace) != 0 && (mode & scanPrelude) == 0) {
        while (end > begin && isCssWhiteSpace(s[end - 1]))
            --end;
    }
    token = StyleSpan{static_cast<uint32_t>(begin), static_cast<uint32_t>(end)};
    pos = p;
    if (infoOut != nullptr)
        *infoOut = info;
    return true;
}

bool StyleScanner::isCssIdentStartOrEscapeAt(size_t p) const
{
    if (p >= t.limit)
        return false;
    // Most names start with a letter: no escape or sign to look past.
    if (const wchar_t c = t.text[p]; (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c > 0xA0)
        return true;
    // The readers below want a NUL-ended text: look at a short copy when the limit cuts the text.
    wchar_t window[16] = {};
    // Fifteen characters at most leave the last of the 16 zeroed places as the NUL.
    const size_t n = std::min<size_t>(t.limit - p, 15);
    std::memcpy(window, t.text + p, n * sizeof(wchar_t));
    return isCssIdentStartOrEscape(window);
}

bool StyleScanner::getCssString(CssString &token, uint32_t *info, uint32_t mode)
{
    StyleSpan span;
    uint32_t scanned = 0;
    const bool found = scanToken(span, &scanned, mode);
    // Handed out before the result is tested, so a caller also learns that a string was
    // unterminated.
    if (info != nullptr)
        *info = scanned;
    if (!found) {
        token.reset();
        return false;
    }
    makeCssString(token, span, scanned);
    return true;
}

void StyleScanner::makeCssString(CssString &token, const StyleSpan &span, uint32_t info) const
{
    // The copy takes scanstart from the scanner, not from the span. After a further scan the token
    // would get the later one's value.
    copyToken(token, span.begin, span.end);
    markStringToken(token, info);
}

void StyleScanner::markStringToken(CssString &token, uint32_t info)
{
    // Both marks are cleared first, so that marks from an earlier use of the token do not stay.
    // The token flags below are only ever added.
    uint32_t marks = token.getUserFlags() & ~(cssMarkQuoted | cssMarkDoubleQuoted);
    if ((info & scanInfoString) != 0) {
        marks |= cssMarkQuoted | ((info & scanInfoDoubleQuoted) != 0 ? uint32_t{cssMarkDoubleQuoted} : 0u);
        token.addTokenFlags(cssTokenNotFunction | cssTokenNotDashedFunction);
    }
    token.setUserFlags(marks);
}

bool StyleScanner::c_str(CssString *token, uint32_t *info, uint32_t mode)
{
    size_t p = pos;
    StyleSpan contents;
    uint32_t read = 0;
    const bool found = readStyleQuoted(t, p, &contents, &read, mode, reporter);
    // Filled in on failure too, while pos moves only on success.
    if (info != nullptr)
        *info = read;
    if (!found)
        return false;
    // With a null token the string is just read past.
    if (token != nullptr) {
        copyToken(*token, contents.begin, contents.end);
        // The contents begin right behind the opening quote, so the character before them tells
        // which kind it was.
        const wchar_t quote = t.text[contents.begin - 1];
        markStringToken(*token, scanInfoString | (quote == L'"' ? uint32_t{scanInfoDoubleQuoted} : 0u));
    }
    pos = p;
    return true;
}

// Whole and fraction digits have separate counters, so many warnings of one kind do not silence
// the other.
void StyleScanner::reportDigits(size_t first, size_t count, bool fraction)
{
    const wchar_t *counter = fraction ? L"getnum_too_many_digits_after_decimal_warning_msgcount"
                                      : L"getnum_too_many_digits_warning_msgcount";
    if (reporter.bumpCounter(counter) > kDigitWarningLimit)
        return;
    const CheckMessage message = fraction ? CheckMessage::cssTooManyFractionDigits : CheckMessage::cssTooManyDigits;
    // A message the run did not keep leaves its allowance unused.
    if ((reporter.report(message, {.int1 = static_cast<int64_t>(count)}, {}, first, first + count) &
         StyleReporter::notKept) != 0)
        reporter.bumpCounter(counter, -1);
}

// On failure the comments and white space passed are not consumed: pos and value are left alone,
// and info holds notFound, with skippedBefore if there were any.
bool StyleScanner::scanStyleNumber(CssString *token, double *value, uint32_t *info, uint32_t flags)
{
    const wchar_t *s = t.text;
    uint32_t in = 0;
    size_t p = pos;
    // Comments, and white space around them, whether or not a comment was found.
    while (skipStyleComment(t, p, nullptr, nullptr, commentQuiet | commentMoveOnSpace, reporter)) {
    }
    while (p < t.limit && isCssWhiteSpace(s[p]))
        ++p;
    if (p != pos)
        in |= StyleNumberInfo::skippedBefore;
    StyleNumberText number;
    if (!readStyleNumberText(t.text, t.limit, p, number, value != nullptr || info != nullptr)) {
        if (info != nullptr)
            *info = in | StyleNumberInfo::notFound;
        return false;
    }
    if (number.exponentLetter)
        in |= StyleNumberInfo::exponentLetter;
    // fracBegin is where digits would have started, so the place reported is the point just before
    // it.
    if (number.pointWithoutDigits)
        reporter.engineError(360, L"", number.fracBegin - 1, number.fracBegin);
    const size_t q = number.end;
    const size_t intStart = number.intBegin;
    const size_t intDigits = number.intEnd - number.intBegin;
    const size_t fracStart = number.fracBegin;
    const size_t fracDigits = number.fracEnd - number.fracBegin;

    if (value != nullptr || info != nullptr) {
        if (value != nullptr)
            *value = number.value;
        in |= styleNumberInfo(t.text, t.limit, number, (flags & numberFlagTextAfter) != 0);
    }
    if (token != nullptr)
        copyToken(*token, p, q);
    pos = q;
    // Warnings need places to point at, so a text without them gets none.
    if ((flags & numberFlagDigitWarnings) != 0 && source != nullptr && source->hasLocData()) {
        // The two parts are judged apart: "1234567.5" has 7 whole digits and 1 fraction digit, so
        // only the first is reported.
        if (intDigits >= 7)
            reportDigits(intStart, intDigits, false);
        if (fracDigits >= 7)
            reportDigits(fracStart, fracDigits, true);
    }
    if (info != nullptr)
        *info = in;
    return true;
}

bool StyleScanner::readCombinator(CssString &token)
{
    StyleSpan span;
    if (!readCombinator(span))
        return false;
    // The information is 0 because a combinator is never a string.
    makeCssString(token, span, 0);
    return true;
}

// A written combinator wins over the white space before it. In "a > b" with pos at 1, p moves to 2
// and the span is [2, 3), leaving the next space for the following scan. In "a b" nothing is
// written, so the span is the skipped stretch [1, 2).
bool StyleScanner::readCombinator(StyleSpan &span)
{
    const wchar_t *s = t.text;
    size_t p = pos;
    bool skipped = false;
    skipSpaceAndComments(p, scanQuiet, &skipped);
    // White space at the end of the text joins nothing, so it is no combinator.
    if (p >= t.limit || s[p] == 0)
        return false;
    size_t end = p;
    if (s[p] == L'>' || s[p] == L'+' || s[p] == L'~')
        end = p + 1;
    else if (s[p] == L'|' && p + 1 < t.limit && s[p + 1] == L'|')
        end = p + 2;
    if (end > p) {
        span = StyleSpan{static_cast<uint32_t>(p), static_cast<uint32_t>(end)};
        pos = end;
        return true;
    }
    if (!skipped)
        return false;
    span = StyleSpan{static_cast<uint32_t>(pos), static_cast<uint32_t>(p)};
    pos = p;
    return true;
}

std::unique_ptr<CssString> StyleScanner::getSimpleToken()
{
    const wchar_t *s = t.text;
    auto at = [&](size_t q) -> wchar_t { return q < t.limit ? s[q] : 0; };
    size_t p = pos;
    skipSpaceAndComments(p, scanQuiet, nullptr);
    const wchar_t c = at(p);
    if (c == 0)
        return nullptr;
    auto token = std::make_unique<CssString>();
    if (isQuote(c)) {
        size_t q = p;
        StyleSpan contents;
        // An unterminated string gives null as well, with pos still before it.
        if (!readStyleQuoted(t, q, &contents, nullptr, quotedMayBeAbsent | quotedQuiet, reporter))
            return nullptr;
        copyToken(*token, contents.begin, contents.end);
        markStringToken(*token, scanInfoString | (c == L'"' ? uint32_t{scanInfoDoubleQuoted} : 0u));
        pos = q;
        return token;
    }
    // One character is the default and the branches below can only lengthen it. c is known not to
    // be 0 here, which the wcschr test needs, as it would otherwise match the NUL that ends its
    // list.
    size_t q = p + 1;
    if (c == L'*' && at(p + 1) == L'/') {
        q = p + 2;
    } else if (std::wcschr(L"#()+,/:;>[\\]{}<", c) != nullptr) {
        // '<' too: a token that moved nothing would stop no caller's loop.
    } else if (isOperatorChar(c)) {
        while (isOperatorChar(at(q)))
            ++q;
    } else if (isAsciiDigit(c) || c == L'.') {
        // Digits and points form one run and a unit is left for the next call: "12px" gives "12"
        // and then "px".
        while (isAsciiDigit(at(q)) || at(q) == L'.')
            ++q;
    } else {
        // Stops at any special character, so "a.b" gives "a", "." and "b".
        while (at(q) != 0 && !isSpecial(at(q)))
            ++q;
    }
    copyToken(*token, p, q);
    markStringToken(*token, 0);
    pos = q;
    return token;
}

bool StyleScanner::scanKeyword(CssString &token, const wchar_t *keyword, uint32_t *info, uint32_t mode)
{
    const size_t saved = pos;
    // A null keyword fails before anything is scanned. A quoted string never matches, even if its
    // contents spell the keyword.
    if (keyword != nullptr && getCssString(token, info, mode) && !token.isQuotedToken() &&
        equalsAsciiNoCase(token.getString(), token.length(), keyword))
        return true;
    // Only the read position is put back: token and info still describe what was read, and
    // scanstart may have moved.
    pos = saved;
    return false;
}

bool StyleScanner::isPreludeEmpty() const
{
    const wchar_t *s = t.text;
    // Looks from start, not pos, so the answer is the same however far the scan has gone.
    size_t p = start;
    while (p < t.limit && s[p] != 0) {
        if (isCssWhiteSpace(s[p])) {
            ++p;
        } else if (s[p] == L'/' && p + 1 < t.limit && s[p + 1] == L'*') {
            p += 2;
            while (p < t.limit && s[p] != 0 && !(s[p] == L'*' && p + 1 < t.limit && s[p + 1] == L'/'))
                ++p;
            p = p < t.limit && s[p] != 0 ? p + 2 : t.limit;
        } else {
            return false;
        }
    }
    return true;
}

bool StyleScanner::isFunctionAtPos(const wchar_t *name) const
{
    if (name == nullptr)
        return false;
    const wchar_t *s = t.text;
    size_t p = pos;
    while (p < t.limit && isCssWhiteSpace(s[p]))
        ++p;
    const size_t n = std::wcslen(name);
    // The length test comes first, so the comparison never reads past the limit.
    if (n == 0 || p + n > t.limit || !equalsAsciiNoCase(s + p, n, name))
        return false;
    p += n;
    // White space may stand between name and '(', so "url (" matches "url"; comments are not
    // looked past.
    while (p < t.limit && isCssWhiteSpace(s[p]))
        ++p;
    return p < t.limit && s[p] == L'(';
}

bool readUrlTokens(StrStoreEx &out, const std::vector<CssString> &tokens, size_t &index)
{
    out.clear(true);
    out.clearLocData();
    if (index >= tokens.size())
        return false;
    // The string is the whole argument, and index goes just behind it without a look at what
    // follows. In the unquoted case it stops on the ')' itself.
    if (tokens[index].isQuotedToken()) {
        out = tokens[index];
        ++index;
        return true;
    }
    const size_t first = index;
    // The tokens are joined with nothing between them: "a", ".", "png" and ")" from index 0 give
    // "a.png" and index 3. A ')' right away gives an empty text and true.
    for (size_t k = index; k < tokens.size(); ++k) {
        const CssString &token = tokens[k];
        if (token.isQuotedToken())
            break;
        if (token.length() == 1 && token.getString()[0] == L')') {
            index = k;
            return true;
        }
        out.append(static_cast<const StrStoreEx &>(token));
    }
    // Drops the part already joined, so a failed call leaves no half argument behind.
    out.clear(true);
    out.clearLocData();
    index = first;
    return false;
}
