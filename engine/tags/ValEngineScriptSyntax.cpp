// Three small value grammars of the tag rules: the script syntax of event-handler values
// (balanced brackets, closed strings and comments, well-formed numbers), HTML lengths and
// multi-lengths, and MathML lengths.
#include <cwchar>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "engine/CheckReport.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageTable.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "engine/tags/ScriptScanner.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "text/NumberSyntax.h"

// Splits a script value into tokens to report unbalanced brackets, unclosed strings or comments
// and malformed numbers, and decides whether an attribute text is a length. checkScriptSyntax
// draws tokens from nextToken, which hands numbers to readNumber. Both leave their result in the
// scanner's token, flags and position, and the next call overwrites it, so a token must be judged
// before another is asked for. Findings pass through reportScriptSyntax to the engine's messages.
// The length tests keep no state and return false for a null text.
static void reportScriptSyntax(ValEngine &engine, ScriptScanner &scanner, const wchar_t *text, int32_t msgId,
                               bool wholeValue);

namespace {

bool isAsciiLetterChar(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}
bool isDigitCharacter(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}
bool isHexCharacter(wchar_t c)
{
    return isDigitCharacter(c) || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
}
// Only these five count as space between tokens; another blank character, such as a no-break
// space, becomes a one-character token in nextToken.
bool isScriptSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}
// Digits are allowed here because nextToken checks the first character on its own: "a1" is one
// identifier, while "1a" starts as a number.
bool isIdentifierPart(wchar_t c)
{
    return isAsciiLetterChar(c) || isDigitCharacter(c) || c == L'_' || c == L'$';
}

// The longest operator of the table that starts at p; 0 when the character is none of them.
int64_t operatorLength(const wchar_t *p)
{
    // Order matters, since the first match wins: three-character operators stand before
    // two-character ones, and those before single characters. With ">" placed first, ">>>" would
    // come out as three tokens. Operators that begin with a minus or a point are handled in
    // nextToken.
    static const wchar_t *const operators[] = {
        L">>>", L"!==", L"===", L"||", L"&&", L"++", L"+=", L"!=", L"%=", L"*=", L"==", L"<<", L"<=",
        L">>",  L">=",  L"/=",  L"|",  L"&",  L"+",  L"!",  L"%",  L"*",  L"=",  L"<",  L">",  L"/",
    };
    for (const wchar_t *op : operators) {
        const size_t n = std::wcslen(op);
        if (std::wcsncmp(p, op, n) == 0)
            return static_cast<int64_t>(n);
    }
    return 0;
}

const wchar_t *const kMathmlNamedSpaces[] = {
    L"veryverythinmathspace",
    L"verythinmathspace",
    L"thinmathspace",
    L"mediummathspace",
    L"thickmathspace",
    L"verythickmathspace",
    L"veryverythickmathspace",
    L"negativeveryverythinmathspace",
    L"negativeverythinmathspace",
    L"negativethinmathspace",
    L"negativemediummathspace",
    L"negativethickmathspace",
    L"negativeverythickmathspace",
    L"negativeveryverythickmathspace",
};

}  // namespace

// ---- The script scanner ----

ScriptScanner::ScriptScanner(ValEngine &owner, TagDisAtt &entry)
    : engine(owner), attribute(entry), value(entry.valueText())
{}

// Needs start to be on a digit, on a point followed by a digit, or on a minus followed by either;
// nextToken checks this. A malformed number does not stop the reading: it sets badNumber and goes
// on, so that the message can show the whole text.
void ScriptScanner::readNumber(int64_t start)
{
    const wchar_t *s = value.getString();
    const int64_t n = static_cast<int64_t>(value.length());
    int64_t i = start;
    if (s[i] == L'-')
        i++;
    bool octal = false;
    bool hex = false;
    // A leading zero chooses the base: "0x1F" is hex, "017" is octal, while "0.5" and a lone "0"
    // at the end of the value stay decimal.
    if (s[i] == L'0' && i + 1 < n && s[i + 1] != L'.') {
        if (s[i + 1] == L'x' || s[i + 1] == L'X') {
            hex = true;
            i += 2;
            if (i >= n || !isHexCharacter(s[i]))
                flags |= badNumber;
        } else {
            octal = true;
            i++;
        }
    }
    int points = 0;
    int exponents = 0;
    bool afterExponent = false;
    for (; i < n; i++) {
        const wchar_t c = s[i];
        if (c == L'.') {
            // A point is allowed once, in a decimal number and before the exponent, so "1.2.3",
            // "1e5.2" and "0x1.5" are all flagged.
            if (++points > 1 || afterExponent || octal || hex)
                flags |= badNumber;
            continue;
        }
        // The sign is consumed together with the exponent, which keeps "1e-5" a single token. In
        // hex the e is a digit, so "0x1e+2" stops after "0x1e" and the plus is the next token.
        if (!hex && c == L'e') {
            if (++exponents > 1)
                flags |= badNumber;
            afterExponent = true;
            if (i + 1 < n && (s[i + 1] == L'+' || s[i + 1] == L'-'))
                i++;
            continue;
        }
        // Hex letters do not end a decimal number, they spoil it: "12ab" is read to its end as one
        // bad number. The first character outside the hex digits ends the token and is left for
        // the next call.
        if (!isHexCharacter(c))
            break;
        if (octal && (c == L'8' || c == L'9' || !isDigitCharacter(c)))
            flags |= badNumber;
        else if (!hex && !isDigitCharacter(c))
            flags |= badNumber;
    }
    token.clear(true);
    token.appendRange(value, start, i - 1, 0);
    position = i;
}

// Returns false only when nothing but white space is left. Otherwise position moves on by at least
// one character, which is what ends the caller's loop.
bool ScriptScanner::nextToken()
{
    token.clear(true);
    flags = 0;
    const wchar_t *s = value.getString();
    const int64_t n = static_cast<int64_t>(value.length());
    while (position < n && isScriptSpace(s[position]))
        position++;
    if (position >= n)
        return false;
    const int64_t start = position;
    const wchar_t c = s[start];
    // One character is the default, so brackets, commas and characters that no branch knows become
    // tokens of length 1. The bracket count in checkScriptSyntax relies on this.
    int64_t end = start + 1;  // one past the token's last character
    if (isAsciiLetterChar(c) || c == L'_' || c == L'$') {
        while (end < n && isIdentifierPart(s[end]))
            end++;
    } else if (c == L'/' && start + 1 < n && s[start + 1] == L'*') {
        end = start + 2;
        while (end < n && !(s[end] == L'*' && end + 1 < n && s[end + 1] == L'/'))
            end++;
        if (end < n)
            end += 2;
        else
            flags |= unterminatedComment;
    } else if (c == L'"' || c == L'\'') {
        // A backslash takes the next character with it, so the escaped quote in 'it\'s' does not
        // close the string. A backslash at the very end moves by one only, which keeps end from
        // passing n.
        while (end < n && s[end] != c)
            end += s[end] == L'\\' && end + 1 < n ? 2 : 1;
        if (end < n)
            end++;
        else
            flags |= unterminatedString;
    } else if (c == L'-') {
        // A minus as the last character gives 0 here, matches no case and stays a one-character
        // token. "-5" and "-.5" are read as signed numbers, and "-." without a digit is flagged as
        // a bad number.
        const wchar_t next = start + 1 < n ? s[start + 1] : 0;
        if (next == L'-' || next == L'=') {
            end = start + 2;
        } else if (isDigitCharacter(next)) {
            readNumber(start);
            return true;
        } else if (next == L'.') {
            if (start + 2 < n && isDigitCharacter(s[start + 2])) {
                readNumber(start);
                return true;
            }
            end = start + 2;
            flags |= badNumber;
        }
    } else if (c == L'.' && !(start + 1 < n && isDigitCharacter(s[start + 1]))) {
        // the operator "."
    } else if (isDigitCharacter(c) || c == L'.') {
        // A point gets here only with a digit behind it, as in ".5", because the branch above has
        // already taken the bare point.
        readNumber(start);
        return true;
    } else if (int64_t length = operatorLength(s + start); length > 0) {
        end = start + length;
    }
    if (end > n)
        end = n;
    token.appendRange(value, start, end - 1, 0);
    position = end;
    return true;
}

// ---- Checking and reporting ----

static void reportScriptSyntax(ValEngine &engine, ScriptScanner &scanner, const wchar_t *text, int32_t msgId,
                               bool wholeValue)
{
    if (text == nullptr || text[0] == 0)
        return;
    LocStore location;
    // An unclosed bracket is known only after the scan, when nextToken has emptied the token, so
    // such a message takes the place of the whole attribute value.
    if (wholeValue)
        scanner.attribute.fillValueLocation(location);
    else
        scanner.token.getStringLocation(location);
    addMessageCategoryText(engine, 1, msgId, InterpreterW::msgError, L"Script Syntax", StrStore(text), &location);
}

void checkScriptSyntax(ValEngine &engine, ScriptScanner &scanner)
{
    try {
        // One counter per bracket kind; index k means the same kind in all five arrays, so their
        // order must agree.
        int64_t open[3] = {0, 0, 0};
        static const wchar_t openers[] = L"([{";
        static const wchar_t closers[] = L")]}";
        static const CheckMessage mismatched[] = {CheckMessage::scriptMismatchedParenthesis,
                                                  CheckMessage::scriptMismatchedBracket,
                                                  CheckMessage::scriptMismatchedBrace};
        static const CheckMessage unclosed[] = {CheckMessage::scriptUnclosedParenthesis,
                                                CheckMessage::scriptUnclosedBracket, CheckMessage::scriptUnclosedBrace};
        const auto reportRow = [&](CheckMessage message, bool wholeValue, const CheckArgs &args = {}) {
            const StrStore text = composeCheckMessage(message, args, {}, showMoreInfoLinks(engine));
            reportScriptSyntax(engine, scanner, text.getString(), MessageTable::check(message).msgId, wholeValue);
        };
        while (scanner.nextToken() && canContinue(engine)) {
            // Strings and comments arrive as longer tokens, so a bracket inside them is not
            // counted.
            if (scanner.token.length() == 1) {
                const wchar_t c = scanner.token.getString()[0];
                for (int k = 0; k < 3; k++) {
                    if (c == openers[k]) {
                        open[k]++;
                    } else if (c == closers[k]) {
                        // A closer without an opener is reported and leaves the count at 0. For
                        // ")(" the first character gives a mismatch, the second raises the count
                        // to 1 and is reported after the loop.
                        if (open[k] == 0)
                            reportRow(mismatched[k], false);
                        else
                            open[k]--;
                    }
                }
            }
            if ((scanner.flags & ScriptScanner::unterminatedComment) != 0)
                reportRow(CheckMessage::scriptUnterminatedComment, false);
            if ((scanner.flags & ScriptScanner::unterminatedString) != 0)
                reportRow(CheckMessage::scriptUnterminatedString, false);
            if ((scanner.flags & ScriptScanner::badNumber) != 0)
                reportRow(CheckMessage::scriptBadNumber, false, {.text1 = scanner.token.getString()});
        }
        // One message per kind, however many are open: "((" is reported once.
        for (int k = 0; k < 3; k++)
            if (open[k] > 0)
                reportRow(unclosed[k], true);
    } catch (const Exception &) {
        // A failure ends the scan; the value has been reported as far as it got.
    }
}

// ---- Lengths ----

bool isRelativeLength(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    const wchar_t *p = text;
    while (isDigitCharacter(*p))
        p++;
    // The digits are optional and the star must be last: "*" and "3*" pass, "3*4" and "**" do not.
    return p[0] == L'*' && p[1] == 0;
}

bool isLengthValue(const wchar_t *text)
{
    if (text == nullptr)
        return false;
    const size_t n = std::wcslen(text);
    if (n > 0 && text[n - 1] == L'%')
        return checkPercentage(text, nullptr, 1);
    int32_t info = 0;
    return parseIntText(text, &info, 0);
}

bool isMultiLengthValue(const wchar_t *text)
{
    // The minus is refused here, before the text is handed on, so a negative number fails whatever
    // isLengthValue would say of it.
    if (text == nullptr || text[0] == L'-')
        return false;
    const size_t n = std::wcslen(text);
    if (n > 0 && text[n - 1] == L'*')
        return isRelativeLength(text);
    return isLengthValue(text);
}

bool isMathmlLength(const wchar_t *text, uint32_t *flags)
{
    // Cleared before any return, so the caller never reads an old value. Bit 0x1 is set only for a
    // number without a unit, such as "1.5", which is accepted but left for the caller to judge.
    if (flags != nullptr)
        *flags = 0;
    if (text == nullptr)
        return false;
    StrStore trimmed(text);
    trimmed.trimHtmlWhitespace();
    const wchar_t *s = trimmed.getString();
    for (const wchar_t *space : kMathmlNamedSpaces)
        if (std::wcscmp(s, space) == 0)
            return true;
    const wchar_t *p = s;
    if (*p == L'-')
        p++;
    // Set by a digit on either side of the point, so ".5" and "5." are numbers, while "-", "." and
    // a bare "em" are refused below.
    bool digits = false;
    while (isDigitCharacter(*p)) {
        p++;
        digits = true;
    }
    if (*p == L'.') {
        p++;
        while (isDigitCharacter(*p)) {
            p++;
            digits = true;
        }
    }
    if (!digits)
        return false;
    if (*p == 0) {
        if (flags != nullptr)
            *flags |= 0x1;
        return true;
    }
    if (p[0] == L'%' && p[1] == 0)
        return true;
    static const wchar_t *const units[] = {L"em", L"ex", L"px", L"in", L"cm", L"mm", L"pt", L"pc"};
    // The whole rest of the text must equal the unit, in lower case: "2em" passes, "2 em", "2EM"
    // and "2emx" fail.
    for (const wchar_t *unit : units)
        if (std::wcscmp(p, unit) == 0)
            return true;
    return false;
}
