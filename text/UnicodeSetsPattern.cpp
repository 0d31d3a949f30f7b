/*
 * Decides whether a wide string is a well-formed JavaScript regular expression under the v flag,
 * without building or running it. A first scan counts the capturing groups; a recursive descent
 * then reads alternatives, terms, atoms and classes, moving one shared index forward. Group names
 * and \k references are collected on the way and matched up at the end, so a reference may come
 * before its group. The class readers also report whether a class can match something other than a
 * single character, because such a class may not be negated.
 */
#include "text/UnicodeSetsPattern.h"

#include <cwchar>
#include <cwctype>
#include <string>
#include <vector>

#include "core/Utf16.h"
#include "core/WideText.h"
#include "text/RegexPropertyNames.h"

namespace {

bool isIn(wchar_t c, const wchar_t *set)
{
    // wcschr also finds the terminator, so without the test for 0 the end of the text would count
    // as a member of every set.
    return c != 0 && std::wcschr(set, c) != nullptr;
}

int hexValue(wchar_t c)
{
    // The caller must have checked isHexDigitChar: whatever is neither a digit nor "a" to "f" is
    // taken as "A" to "F".
    return isDigitChar(c) ? c - L'0' : (c >= L'a' && c <= L'f') ? c - L'a' + 10 : c - L'A' + 10;
}

// The value of the four hexadecimal digits at p, or -1; nothing past a NUL is read.
int32_t fourHexDigits(const wchar_t *p)
{
    int32_t value = 0;
    for (size_t i = 0; i < 4; i++) {
        if (!isHexDigitChar(p[i]))
            return -1;
        // "00E9" goes through 0, 0, 14 and ends at 14 * 16 + 9 = 233.
        value = value * 16 + hexValue(p[i]);
    }
    return value;
}

// One pass over the text; every reader answers false at the first fault.
class Reader {
public:
    explicit Reader(const wchar_t *text) : s(text) {}

    bool pattern()
    {
        // Groups are counted before parsing because \2 may stand ahead of the group it refers to.
        countGroups();
        // A stray ")" ends the outermost disjunction early; the test for the terminator then
        // refuses the pattern. Names are compared last, once all groups have been read.
        return disjunction() && s[at] == 0 && namesReferredExist();
    }

private:
    const wchar_t *s;
    // Index of the next unread character; it never moves back.
    size_t at = 0;
    // Open disjunctions and classes counted together. A reader that fails leaves it raised, which
    // does not matter because the failure ends the parse.
    int depth = 0;
    int groups = 0;
    std::vector<std::wstring> names;
    std::vector<std::wstring> referred;

    wchar_t peek(size_t ahead = 0) const
    {
        // Looking ahead goes character by character, so a request beyond the end gives 0 instead
        // of reading past the terminator.
        for (size_t i = 0; i < ahead; i++)
            if (s[at + i] == 0)
                return 0;
        return s[at + ahead];
    }
    bool eat(wchar_t c)
    {
        // Refusing 0 keeps the index from stepping over the terminator.
        if (s[at] != c || c == 0)
            return false;
        at++;
        return true;
    }

    // Capturing groups, for the range of \1...\N: an opening parenthesis that is not escaped,
    // not in a class and not followed by "?" (or by "?<" and a name).
    void countGroups()
    {
        // A depth rather than a flag, since classes nest under the v flag: in "[[(]](a)" the first
        // parenthesis is still inside a class and only the second one counts.
        int inClass = 0;
        for (size_t i = 0; s[i] != 0; i++) {
            if (s[i] == L'\\') {
                // A backslash at the very end has nothing to skip, and skipping would pass the
                // terminator.
                if (s[i + 1] != 0)
                    i++;
            } else if (s[i] == L'[') {
                inClass++;
            } else if (s[i] == L']' && inClass > 0) {
                inClass--;
            } else if (s[i] == L'(' && inClass == 0) {
                // "(a)" and "(?<n>a)" count; "(?:a)", "(?=a)" and "(?<=a)" do not.
                if (s[i + 1] != L'?' || (s[i + 2] == L'<' && s[i + 3] != L'=' && s[i + 3] != L'!'))
                    groups++;
            }
        }
    }

    bool namesReferredExist() const
    {
        for (const std::wstring &name : referred) {
            bool found = false;
            for (const std::wstring &have : names)
                found = found || have == name;
            if (!found)
                return false;
        }
        return true;
    }

    // Groups, assertions and classes all recurse through here, so this limit bounds the stack used
    // by nested input.
    bool deeper() { return ++depth <= kUnicodeSetsMaxDepth; }

    bool disjunction()
    {
        if (!deeper())
            return false;
        if (!alternative())
            return false;
        while (eat(L'|'))
            if (!alternative())
                return false;
        depth--;
        return true;
    }

    bool alternative()
    {
        // Stops at "|" or ")" without consuming it. Nothing at all is a valid alternative, so
        // "a||b" and "()" pass.
        while (peek() != 0 && peek() != L'|' && peek() != L')')
            if (!term())
                return false;
        return true;
    }

    bool term()
    {
        const wchar_t c = peek();
        // Returning without a quantifier makes "^*" fail: the next term starts at "*", which atom
        // refuses.
        if (c == L'^' || c == L'$') {
            at++;
            return true;
        }
        // Tested ahead of atom because characterEscape does not accept "b"; inside a class operand
        // reads \b as a character instead.
        if (c == L'\\' && (peek(1) == L'b' || peek(1) == L'B')) {
            at += 2;
            return true;
        }
        if (c == L'(' && peek(1) == L'?') {
            const wchar_t k = peek(2);
            const bool lookbehind = k == L'<' && (peek(3) == L'=' || peek(3) == L'!');
            if (k == L'=' || k == L'!' || lookbehind) {
                // Steps over "(?=" or "(?!", three characters, or "(?<=" or "(?<!", four.
                at += lookbehind ? 4 : 3;
                // Assertions take no quantifier with the u and v flags.
                return disjunction() && eat(L')');
            }
        }
        if (!atom())
            return false;
        return quantifier();
    }

    bool quantifier()
    {
        const wchar_t c = peek();
        if (c == L'*' || c == L'+' || c == L'?') {
            at++;
        } else if (c == L'{') {
            at++;
            unsigned long low = 0, high = 0;
            if (!number(low))
                return false;
            // "{3}" gives 3 and 3, "{3,}" leaves high at the largest unsigned long, and "{3,5}"
            // reads 5. "{5,3}" is refused because high is below low.
            high = low;
            if (eat(L',')) {
                high = ~0ul;
                if (isDigitChar(peek()) && !number(high))
                    return false;
            }
            if (!eat(L'}') || high < low)
                return false;
        } else {
            return true;
        }
        // The lazy mark is optional, so the result of eat is ignored.
        eat(L'?');
        return true;
    }

    bool number(unsigned long &value)
    {
        if (!isDigitChar(peek()))
            return false;
        value = 0;
        while (isDigitChar(peek())) {
            // Further digits are consumed but no longer added once the value reaches 100000000. It
            // therefore stays below 1000000000 and fits 32 bits however long the number is.
            if (value < 100000000ul)
                value = value * 10 + static_cast<unsigned long>(peek() - L'0');
            at++;
        }
        return true;
    }

    bool atom()
    {
        const wchar_t c = peek();
        // Quantifier signs and closing brackets are refused where an atom should start, not read
        // as literals.
        switch (c) {
        case L'.': at++; return true;
        case L'(': return group();
        case L'[': {
            at++;
            // Only an enclosing class needs to know about strings, so the answer is dropped here.
            bool strings = false;
            return classContents(strings);
        }
        case L'\\': at++; return atomEscape();
        case L'*':
        case L'+':
        case L'?':
        case L'{':
        case L'}':
        case L']':
        case L')':
        case L'|':
        case 0: return false;
        default: at++; return true;
        }
    }

    bool group()
    {
        // term has already dealt with lookbehind, so a "<" after "(?" starts a group name here.
        at++;  // (
        if (eat(L'?')) {
            if (eat(L':')) {
            } else if (peek() == L'<') {
                at++;
                std::wstring name;
                if (!groupName(name))
                    return false;
                names.push_back(name);
            } else if (!modifiers()) {
                return false;
            }
        }
        return disjunction() && eat(L')');
    }

    // (?ims-ims: ... ): each flag once, at least one, none on both sides.
    bool modifiers()
    {
        // Shared by both sides of the "-", so "(?i-s:a)" passes and "(?i-i:a)" fails. "(?-:a)"
        // fails too, as it has no flag.
        std::wstring seen;
        bool any = false;
        for (int side = 0; side < 2; side++) {
            while (isIn(peek(), L"ims")) {
                if (seen.find(peek()) != std::wstring::npos)
                    return false;
                seen.push_back(peek());
                at++;
                any = true;
            }
            if (side == 0 && !eat(L'-'))
                break;
        }
        return any && eat(L':');
    }

    // After "<": an identifier and ">".
    bool groupName(std::wstring &name)
    {
        while (peek() != L'>') {
            const wchar_t c = peek();
            const bool start = name.empty();
            // The end of the text is not an allowed character, so a name without its ">" fails
            // here and the loop ends. Digits are allowed after the first character.
            const bool ok = c == L'$' || c == L'_' || isAsciiLetter(c) || (!start && isDigitChar(c)) || c >= 0x80;
            if (!ok)
                return false;
            name.push_back(c);
            at++;
        }
        at++;
        return !name.empty();
    }

    bool atomEscape()
    {
        const wchar_t c = peek();
        if (c >= L'1' && c <= L'9') {
            unsigned long n = 0;
            // All following digits belong to the number: with two groups "\2" passes, while "\12"
            // asks for group 12 and fails.
            number(n);
            return n <= static_cast<unsigned long>(groups);
        }
        if (c == L'k') {
            at++;
            std::wstring name;
            if (!eat(L'<') || !groupName(name))
                return false;
            // Only noted here, since the group may come later; namesReferredExist looks it up
            // after the parse.
            referred.push_back(name);
            return true;
        }
        bool strings = false;
        if (classEscape(strings))
            return true;
        return characterEscape();
    }

    // \d \D \s \S \w \W \p{...} \P{...}; strings tells a property of strings.
    bool classEscape(bool &strings)
    {
        const wchar_t c = peek();
        // strings is left untouched on this path, so callers set it to false beforehand.
        if (isIn(c, L"dDsSwW")) {
            at++;
            return true;
        }
        if (c != L'p' && c != L'P')
            return false;
        at++;
        if (!eat(L'{'))
            return false;
        std::wstring name, value;
        bool hasValue = false;
        while (peek() != L'}') {
            const wchar_t k = peek();
            // The first "=" sends the characters after it to value: "a=b" gives the name "a" and
            // the value "b".
            if (k == L'=' && !hasValue) {
                hasValue = true;
            } else if (isAsciiLetter(k) || isDigitChar(k) || k == L'_') {
                (hasValue ? value : name).push_back(k);
            } else {
                return false;
            }
            at++;
        }
        at++;
        const RegexPropertyKind kind = hasValue ? regexPropertyKind(name, value) : regexPropertyKind(name);
        if (kind == RegexPropertyKind::unknown)
            return false;
        strings = kind == RegexPropertyKind::ofStrings;
        return !(strings && c == L'P');
    }

    // What stands for one character after a backslash, outside a class.
    bool characterEscape()
    {
        const wchar_t c = peek();
        if (isIn(c, L"fnrtv")) {
            at++;
            return true;
        }
        if (c == L'c') {
            if (!isAsciiLetter(peek(1)))
                return false;
            at += 2;
            return true;
        }
        if (c == L'0') {
            at++;
            // "\0" stands for NUL only when no digit follows, so "\01" is refused.
            return !isDigitChar(peek());
        }
        if (c == L'x') {
            if (!isHexDigitChar(peek(1)) || !isHexDigitChar(peek(2)))
                return false;
            at += 3;
            return true;
        }
        if (c == L'u')
            return unicodeEscape();
        // Punctuation outside this list may not be escaped here: "\-" fails outside a class, while
        // operand accepts it inside one.
        if (isIn(c, L"^$\\.*+?()[]{}|/")) {
            at++;
            return true;
        }
        return false;
    }

    bool unicodeEscape()
    {
        at++;  // u
        if (eat(L'{')) {
            unsigned long value = 0;
            if (!isHexDigitChar(peek()))
                return false;
            while (isHexDigitChar(peek())) {
                value = value * 16 + static_cast<unsigned long>(hexValue(peek()));
                // Checking after every digit keeps the value small enough not to overflow, and
                // still lets any number of leading zeros through.
                if (value > 0x10FFFF)
                    return false;
                at++;
            }
            return eat(L'}');
        }
        const int32_t lead = fourHexDigits(s + at);
        if (lead < 0)
            return false;
        at += 4;
        // A high and a low surrogate escaped one after the other are one character.
        if (isHighSurrogate(static_cast<uint32_t>(lead)) && peek() == L'\\' && peek(1) == L'u') {
            const int32_t trail = fourHexDigits(s + at + 2);
            if (trail >= 0 && isLowSurrogate(static_cast<uint32_t>(trail)))
                at += 6;
        }
        return true;
    }

    // A class after "[", to its "]": a union of operands and ranges, or operands joined by
    // "&&" or by "--" alone. strings tells whether it may match a string other than one character.
    bool classContents(bool &strings)
    {
        if (!deeper())
            return false;
        const bool negated = eat(L'^');
        strings = false;
        // An immediate "]" is accepted, so "[]" and "[^]" both pass.
        if (!eat(L']')) {
            bool first = false, range = false;
            if (!operandOrRange(first, range))
                return false;
            strings = first;
            const bool and2 = peek() == L'&' && peek(1) == L'&';
            const bool minus2 = peek() == L'-' && peek(1) == L'-';
            if (and2 || minus2) {
                // A range has to be wrapped in its own class to be an operand: "[a-z&&b]" fails
                // and "[[a-z]&&b]" passes.
                if (range)
                    return false;
                const wchar_t op = peek();
                // The loop follows one operator only. In "[a&&b--c]" it stops at "--", and the "]"
                // expected next is not there.
                while (peek() == op && peek(1) == op) {
                    at += 2;
                    // A third "&" is refused, so "&&&" is not read as an operator and a literal.
                    if (op == L'&' && peek() == L'&')
                        return false;
                    bool next = false, single = false;
                    if (!operand(next, single))
                        return false;
                    // An intersection can hold longer strings only if both sides can. For "--" the
                    // answer of the first operand stands, as subtracting adds nothing.
                    if (op == L'&')
                        strings = strings && next;
                }
                if (!eat(L']'))
                    return false;
            } else {
                while (!eat(L']')) {
                    // Once a union has begun, a doubled operator is no longer allowed: "[ab&&c]"
                    // fails. The end of the text is refused here as well.
                    if (peek() == 0 || (peek() == L'&' && peek(1) == L'&') || (peek() == L'-' && peek(1) == L'-'))
                        return false;
                    bool next = false;
                    if (!operandOrRange(next, range))
                        return false;
                    // One operand that can match other strings is enough for the whole union.
                    strings = strings || next;
                }
            }
        }
        depth--;
        // Checked only now because strings is known once the whole class has been read.
        if (negated && strings)
            return false;
        strings = strings && !negated;
        return true;
    }

    bool operandOrRange(bool &strings, bool &range)
    {
        bool single = false;
        range = false;
        if (!operand(strings, single))
            return false;
        // A "-" after a class or a set such as \d does not make a range. "--" is left for
        // classContents, which treats it as subtraction.
        if (!single || peek() != L'-' || peek(1) == L'-')
            return true;
        // Kept aside because reading the second operand overwrites lastLow. "a-z" compares 97 with
        // 122 and passes, "a-a" passes too, and "z-a" fails.
        const unsigned long low = lastLow;
        at++;
        bool endStrings = false, endSingle = false;
        if (!operand(endStrings, endSingle) || !endSingle || lastLow < low)
            return false;
        range = true;
        return true;
    }

    // Value of the latest single operand; meaningful only right after operand has set single.
    unsigned long lastLow = 0;

    // The character a single operand starting at place stands for (for range ends).
    unsigned long rangeValue(size_t place) const
    {
        // Reads an already accepted escape a second time for its value, so hexadecimal digits are
        // not checked again for \x.
        const wchar_t c = s[place];
        if (c != L'\\')
            return static_cast<unsigned long>(c);
        const wchar_t e = s[place + 1];
        switch (e) {
        case L'f': return 0x0C;
        case L'n': return 0x0A;
        case L'r': return 0x0D;
        case L't': return 0x09;
        case L'v': return 0x0B;
        case L'b': return 0x08;
        case L'0': return 0;
        // Upper and lower case give the same control character: "A" is 65 and "a" is 97, and both
        // leave 1.
        case L'c': return static_cast<unsigned long>(s[place + 2] % 32);
        case L'x': return static_cast<unsigned long>(hexValue(s[place + 2]) * 16 + hexValue(s[place + 3]));
        case L'u': {
            unsigned long value = 0;
            size_t i = place + 2;
            const bool braced = s[i] == L'{';
            if (braced)
                i++;
            // With braces the digits run up to the "}", otherwise exactly four are taken.
            for (int n = 0; isHexDigitChar(s[i]) && (braced || n < 4); n++, i++)
                value = value * 16 + static_cast<unsigned long>(hexValue(s[i]));
            // Mirrors unicodeEscape: an escaped pair becomes one value, so range ends are compared
            // as whole characters and not by their first half.
            if (!braced && isHighSurrogate(static_cast<uint32_t>(value)) && s[i] == L'\\' && s[i + 1] == L'u') {
                const int32_t low = fourHexDigits(s + i + 2);
                if (low >= 0 && isLowSurrogate(static_cast<uint32_t>(low)))
                    value = combineSurrogates(static_cast<uint32_t>(value), static_cast<uint32_t>(low));
            }
            return value;
        }
        default: return static_cast<unsigned long>(e);
        }
    }

    // One operand: a nested class, \q{...}, a class escape or one character (single).
    bool operand(bool &strings, bool &single)
    {
        strings = false;
        single = false;
        const wchar_t c = peek();
        if (c == L'[') {
            at++;
            return classContents(strings);
        }
        if (c == L'\\') {
            const size_t start = at;
            at++;
            if (peek() == L'q' && peek(1) == L'{') {
                at += 2;
                return stringDisjunction(strings);
            }
            if (classEscape(strings))
                return true;
            const wchar_t e = peek();
            // Inside a class \b is a character, and these punctuators may be escaped in addition
            // to those characterEscape accepts.
            if (e == L'b' || isIn(e, L"&-!#%,:;<=>@`~")) {
                at++;
            } else if (!characterEscape()) {
                return false;
            }
            single = true;
            // start still points at the backslash, from which rangeValue works out the character.
            lastLow = rangeValue(start);
            return true;
        }
        if (!setCharacter())
            return false;
        single = true;
        lastLow = static_cast<unsigned long>(c);
        return true;
    }

    // A character that stands for itself in a class: no syntax character and no doubled
    // reserved punctuator.
    bool setCharacter()
    {
        const wchar_t c = peek();
        if (c == 0 || isIn(c, L"()[]{}/-\\|"))
            return false;
        // One "&" or "!" is an ordinary character, but two alike in a row are refused, so "[a!b]"
        // passes and "[a!!b]" fails. A bare "-" is already refused above.
        if (isIn(c, L"&!#$%*+,.:;<=>?@^`~") && peek(1) == c)
            return false;
        at++;
        return true;
    }

    // After "\q{": strings of class characters split by "|", to "}".
    bool stringDisjunction(bool &strings)
    {
        int length = 0;
        for (;;) {
            const wchar_t c = peek();
            if (c == L'}' || c == L'|') {
                // Any alternative that is not exactly one character long, the empty one included,
                // makes this a set of strings: "\q{ab|c}" does, "\q{a|b}" does not.
                strings = strings || length != 1;
                length = 0;
                at++;
                if (c == L'}')
                    return true;
                continue;
            }
            if (c == L'\\') {
                at++;
                const wchar_t e = peek();
                if (e == L'b' || isIn(e, L"&-!#%,:;<=>@`~"))
                    at++;
                else if (!characterEscape())
                    return false;
            } else if (!setCharacter()) {
                return false;
            }
            // An escape counts as one character however many it takes to write, an escaped
            // surrogate pair included.
            length++;
        }
    }
};

}  // namespace

bool isUnicodeSetsPattern(const wchar_t *pattern, size_t maxLength)
{
    // A pattern of exactly maxLength characters is still read. Beyond that the answer is false
    // whether or not the syntax is valid.
    if (pattern == nullptr || std::wcslen(pattern) > maxLength)
        return false;
    Reader reader(pattern);
    return reader.pattern();
}
