#pragma once
// ASCII-only case folding for fixed ASCII vocabularies (charset names, markup keywords), so
// that matching never depends on the process locale.
#include <cstddef>
#include <cstdint>
#include <cwctype>
#include <string>
#include <string_view>

inline wchar_t asciiToLower(wchar_t c)
{
    return c >= L'A' && c <= L'Z' ? c + 32 : c;
}
inline wchar_t asciiToUpper(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? c - 32 : c;
}
inline char asciiToLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}
// The fold of the case-blind keys: ASCII by ASCII rules, whatever the locale, and every other
// character as the library folds it.
inline wchar_t foldAsciiThenWide(wchar_t c)
{
    return static_cast<uint32_t>(c) < 0x80 ? asciiToLower(c)
                                           : static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
}

// Both texts 0-terminated; null never matches.
inline bool equalsAsciiNoCase(const wchar_t *a, const wchar_t *b)
{
    if (a == nullptr || b == nullptr)
        return false;
    for (; *a && *b; ++a, ++b) {
        if (asciiToLower(*a) != asciiToLower(*b))
            return false;
    }
    return *a == *b;
}

// The text begins with prefix, ignoring ASCII case; null never matches.
template <typename Char>
inline bool beginsWithAsciiNoCaseOf(const Char *text, const Char *prefix)
{
    if (text == nullptr || prefix == nullptr)
        return false;
    for (; *prefix; ++text, ++prefix) {
        if (*text == 0 || asciiToLower(*text) != asciiToLower(*prefix))
            return false;
    }
    return true;
}

inline bool beginsWithAsciiNoCase(const wchar_t *text, const wchar_t *prefix)
{
    return beginsWithAsciiNoCaseOf(text, prefix);
}

inline bool beginsWithAsciiNoCase(const char *text, const char *prefix)
{
    return beginsWithAsciiNoCaseOf(text, prefix);
}

// Equal texts, ignoring ASCII case.
inline bool equalsAsciiNoCase(std::wstring_view a, std::wstring_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (asciiToLower(a[i]) != asciiToLower(b[i]))
            return false;
    return true;
}

inline bool beginsWithAsciiNoCase(std::wstring_view text, std::wstring_view prefix)
{
    return text.size() >= prefix.size() && equalsAsciiNoCase(text.substr(0, prefix.size()), prefix);
}

// A copy of the text with its ASCII capitals lowered.
inline std::wstring asciiLowered(std::wstring_view text)
{
    std::wstring out(text);
    for (wchar_t &c : out)
        c = asciiToLower(c);
    return out;
}

// The text with its ASCII capitals lowered, written over out, whose room is kept from call to call.
inline void asciiLowerInto(std::wstring &out, std::wstring_view text)
{
    out.resize(text.size());
    wchar_t *to = out.data();
    for (size_t i = 0; i < text.size(); i++)
        to[i] = asciiToLower(text[i]);
}
