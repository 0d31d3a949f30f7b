// The scanner's function notations: a balanced run is one token, so that a value such as
// rgb(1, 2, 3) or calc(1px + (2px)) reaches the value checks whole; they check the notation.
#include <algorithm>

#include "css/syntax/StyleScanner.h"

namespace {

bool isQuote(wchar_t c)
{
    return c == L'"' || c == L'\'';
}

// Past the quoted string, comment or escape at p, or 0 when none starts there.
size_t skipUnit(StyleText t, size_t p)
{
    const wchar_t *s = t.text;
    const wchar_t c = s[p];
    if (isQuote(c)) {
        ++p;
        while (p < t.limit && s[p] != 0 && s[p] != c)
            p += s[p] == L'\\' && p + 1 < t.limit ? 2 : 1;
        return p < t.limit && s[p] == c ? p + 1 : p;
    }
    if (c == L'/' && p + 1 < t.limit && s[p + 1] == L'*') {
        p += 2;
        while (p < t.limit && s[p] != 0 && !(s[p] == L'*' && p + 1 < t.limit && s[p + 1] == L'/'))
            ++p;
        return p < t.limit && s[p] != 0 ? p + 2 : p;
    }
    if (c == L'\\' && p + 1 < t.limit)
        return p + 2;
    return 0;
}

// One past the ')' that closes the '(' at open, or 0 when the text ends first.
size_t matchingParenthesis(StyleText t, size_t open)
{
    size_t depth = 0;
    size_t p = open;
    while (p < t.limit && t.text[p] != 0) {
        if (const size_t after = skipUnit(t, p); after != 0) {
            p = after;
            continue;
        }
        const wchar_t c = t.text[p++];
        if (c == L'(')
            ++depth;
        else if (c == L')' && --depth == 0)
            return p;
    }
    return 0;
}

}  // namespace

size_t readFunctionNotation(StyleText t, size_t open, uint32_t, FunctionNotationMemo &memo)
{
    if (open >= t.limit || t.text[open] != L'(')
        return 0;
    // A pass from an earlier '(' saw this one unless a string or comment hid it from that pass.
    if (memo.from != SIZE_MAX && open >= memo.from) {
        const auto found = std::lower_bound(memo.opens.begin(), memo.opens.end(), open);
        if (found != memo.opens.end() && *found == open)
            return memo.ends[static_cast<size_t>(found - memo.opens.begin())];
    }
    // Most notations close: a counter finds the ')' without a list. Only when none closes this one
    // does a pass learn every '(' its ')', so that a text of many unclosed '(' is read once.
    if (const size_t end = matchingParenthesis(t, open); end != 0)
        return end;
    // One pass to the end of the text with an explicit stack: every '(' learns its ')'.
    memo.from = open;
    memo.opens.clear();
    memo.ends.clear();
    std::vector<size_t> stack;
    const wchar_t *s = t.text;
    size_t p = open;
    while (p < t.limit && s[p] != 0) {
        const wchar_t c = s[p];
        if (c == L'(') {
            stack.push_back(memo.opens.size());
            memo.opens.push_back(p);
            memo.ends.push_back(0);
            ++p;
        } else if (c == L')') {
            ++p;
            if (!stack.empty()) {
                memo.ends[stack.back()] = p;
                stack.pop_back();
            }
        } else if (const size_t after = skipUnit(t, p); after != 0) {
            p = after;
        } else {
            ++p;
        }
    }
    return memo.ends.empty() ? 0 : memo.ends.front();
}
