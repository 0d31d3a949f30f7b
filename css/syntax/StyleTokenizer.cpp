#include "css/syntax/StyleTokenizer.h"


#include "core/AsciiCase.h"
#include "css/syntax/StyleNumberText.h"

namespace {

bool isDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f'; }
bool isNameStart(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_' || c >= 0x80; }
bool isNameChar(wchar_t c) { return isNameStart(c) || isDigit(c) || c == L'-'; }

bool startsEscape(std::wstring_view s, size_t i) { return i + 1 < s.size() && s[i] == L'\\' && s[i + 1] != L'\n'; }

bool startsIdent(std::wstring_view s, size_t i)
{
    if (i >= s.size())
        return false;
    if (s[i] == L'-') {
        if (i + 1 >= s.size())
            return false;
        return s[i + 1] == L'-' || isNameStart(s[i + 1]) || startsEscape(s, i + 1);
    }
    return isNameStart(s[i]) || startsEscape(s, i);
}

bool startsNumber(std::wstring_view s, size_t i)
{
    if (i >= s.size())
        return false;
    if (s[i] == L'+' || s[i] == L'-')
        ++i;
    if (i < s.size() && isDigit(s[i]))
        return true;
    return i + 1 < s.size() && s[i] == L'.' && isDigit(s[i + 1]);
}

size_t skipName(std::wstring_view s, size_t i)
{
    while (i < s.size()) {
        if (startsEscape(s, i))
            i += 2;
        else if (isNameChar(s[i]))
            ++i;
        else
            break;
    }
    return i;
}

size_t skipString(std::wstring_view s, size_t i)
{
    const wchar_t quote = s[i++];
    while (i < s.size() && s[i] != quote && s[i] != L'\n')
        i += s[i] == L'\\' && i + 1 < s.size() ? 2 : 1;
    return i < s.size() && s[i] == quote ? i + 1 : i;
}

size_t skipComment(std::wstring_view s, size_t i)
{
    const size_t close = s.find(L"*/", i + 2);
    return close == std::wstring_view::npos ? s.size() : close + 2;
}

// Past the ")" that closes the "(" before i, or the end of the text. A loop with a counter, so
// deep nesting costs no stack.
size_t skipArguments(std::wstring_view s, size_t i)
{
    size_t depth = 1;
    while (i < s.size()) {
        const wchar_t c = s[i];
        if (c == L'"' || c == L'\'') {
            i = skipString(s, i);
            continue;
        }
        if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
            i = skipComment(s, i);
            continue;
        }
        if (c == L'\\' && i + 1 < s.size()) {
            i += 2;
            continue;
        }
        ++i;
        if (c == L'(')
            ++depth;
        else if (c == L')' && --depth == 0)
            break;
    }
    return i;
}

// The one number reader's number; a '.' that no digit follows is left to the next token here.
size_t readNumber(std::wstring_view s, size_t i, StyleToken &t)
{
    StyleNumberText number;
    readStyleNumberText(s.data(), s.size(), i, number);
    t.value = number.value;
    t.integer = !number.exponent && (!number.point || number.pointWithoutDigits);
    t.negative = number.negative;
    return number.pointWithoutDigits ? number.end - 1 : number.end;
}

bool inList(std::wstring_view unit, std::initializer_list<const wchar_t *> list)
{
    for (const wchar_t *entry : list) {
        if (equalsNoCase(unit, entry))
            return true;
    }
    return false;
}

// Nested math functions are parsed again from their text; the depth keeps hostile nesting off
// the stack.
constexpr int kMathDepthLimit = 32;

bool isMathFunctionAt(std::wstring_view source, const StyleToken &token, int depth)
{
    if (token.kind != StyleTokenKind::function || depth > kMathDepthLimit)
        return false;
    const std::wstring_view text = token.text(source);
    const size_t open = text.find(L'(');
    if (!inList(text.substr(0, open), {L"calc", L"min", L"max", L"clamp"}) || text.back() != L')')
        return false;
    const std::wstring_view inner = text.substr(open + 1, text.size() - open - 2);
    const std::vector<StyleToken> parts = tokenizeStyle(inner);
    if (parts.empty())
        return false;
    for (const StyleToken &part : parts) {
        switch (part.kind) {
        case StyleTokenKind::number:
        case StyleTokenKind::percentage:
            break;
        case StyleTokenKind::dimension:
            if (!isLengthUnit(part.unit(inner)) && !isAngleUnit(part.unit(inner)) && !isTimeUnit(part.unit(inner)) &&
                !isFrequencyUnit(part.unit(inner)) && !isResolutionUnit(part.unit(inner)))
                return false;
            break;
        case StyleTokenKind::function:
            if (!isMathFunctionAt(inner, part, depth + 1))
                return false;
            break;
        case StyleTokenKind::delim: {
            const wchar_t c = inner[part.begin];
            if (c != L'+' && c != L'-' && c != L'*' && c != L'/' && c != L',' && c != L'(' && c != L')')
                return false;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

}  // namespace

std::vector<StyleToken> tokenizeStyle(std::wstring_view s)
{
    std::vector<StyleToken> tokens;
    size_t i = 0;
    while (i < s.size()) {
        const wchar_t c = s[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        if (c == L'/' && i + 1 < s.size() && s[i + 1] == L'*') {
            i = skipComment(s, i);
            continue;
        }
        StyleToken t;
        t.begin = i;
        if (startsNumber(s, i)) {
            i = readNumber(s, i, t);
            if (i < s.size() && s[i] == L'%') {
                t.kind = StyleTokenKind::percentage;
                ++i;
            } else if (startsIdent(s, i)) {
                t.kind = StyleTokenKind::dimension;
                t.unitBegin = i;
                i = skipName(s, i);
            } else {
                t.kind = StyleTokenKind::number;
            }
        } else if (startsIdent(s, i)) {
            i = skipName(s, i);
            t.kind = StyleTokenKind::ident;
            if (i < s.size() && s[i] == L'(') {
                t.kind = StyleTokenKind::function;
                i = skipArguments(s, i + 1);
            }
        } else if (c == L'"' || c == L'\'') {
            t.kind = StyleTokenKind::string;
            i = skipString(s, i);
        } else {
            t.kind = StyleTokenKind::delim;
            ++i;
        }
        t.end = i;
        tokens.push_back(t);
    }
    return tokens;
}

bool isLengthUnit(std::wstring_view unit)
{
    if (inList(unit, {L"em", L"rem", L"ex", L"rex", L"cap", L"rcap", L"ch", L"rch", L"ic", L"ric", L"lh", L"rlh",
                      L"cqw", L"cqh", L"cqi", L"cqb", L"cqmin", L"cqmax", L"cm", L"mm", L"q", L"in", L"pc", L"pt",
                      L"px"}))
        return true;
    // The viewport units, each also with the small, large and dynamic prefix.
    std::wstring_view base = unit;
    if (base.size() > 2 && inList(base.substr(0, 1), {L"s", L"l", L"d"}))
        base.remove_prefix(1);
    return inList(base, {L"vw", L"vh", L"vi", L"vb", L"vmin", L"vmax"});
}

bool isAngleUnit(std::wstring_view unit) { return inList(unit, {L"deg", L"grad", L"rad", L"turn"}); }
bool isTimeUnit(std::wstring_view unit) { return inList(unit, {L"s", L"ms"}); }
bool isFrequencyUnit(std::wstring_view unit) { return inList(unit, {L"hz", L"khz"}); }
bool isResolutionUnit(std::wstring_view unit) { return inList(unit, {L"dpi", L"dpcm", L"dppx", L"x"}); }

bool isMathFunction(std::wstring_view source, const StyleToken &token)
{
    return isMathFunctionAt(source, token, 0);
}

bool isQueryLength(std::wstring_view source, const StyleToken &token, bool nonNegative)
{
    switch (token.kind) {
    case StyleTokenKind::number:
        return token.value == 0;
    case StyleTokenKind::dimension:
        return isLengthUnit(token.unit(source)) && !(nonNegative && token.value < 0);
    case StyleTokenKind::function:
        return isMathFunction(source, token);
    default:
        return false;
    }
}
