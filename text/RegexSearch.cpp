#include "text/RegexSearch.h"

#include <boost/regex.hpp>

#include <clocale>
#include <cwchar>
#include <locale>
#include <string>

#include "core/StrStore.h"

namespace {

bool withinLimits(const wchar_t *text, size_t textLength, const wchar_t *pattern)
{
    return text != nullptr && pattern != nullptr && textLength <= kRegexMaxSubjectLength &&
           ::wcsnlen(pattern, kRegexMaxPatternLength + 1) <= kRegexMaxPatternLength;
}

// Case-insensitive matching follows the process locale, as the other wide comparisons do.
void compile(boost::wregex &re, const wchar_t *pattern, uint32_t options)
{
    boost::regex_constants::syntax_option_type flags = boost::regex_constants::ECMAScript;
    if (options & kRegexIgnoreCase) {
        flags |= boost::regex_constants::icase;
        const char *name = std::setlocale(LC_CTYPE, nullptr);
        try {
            if (name != nullptr)
                re.imbue(std::locale(name));
        } catch (const std::runtime_error &) {
            // A locale the C++ library cannot build: keep the classic one.
        }
    }
    re.assign(pattern, flags);
}

}  // namespace

bool regexSearch(const wchar_t *text, const wchar_t *pattern, uint32_t options)
{
    if (text == nullptr)
        return false;
    size_t n = ::wcsnlen(text, kRegexMaxSubjectLength + 1);
    if (!withinLimits(text, n, pattern))
        return false;
    try {
        boost::wregex re;
        compile(re, pattern, options);
        return boost::regex_search(text, text + n, re);
    } catch (const std::exception &) {
        return false;
    }
}

bool regexReplace(StrStore &text, const wchar_t *pattern, const wchar_t *format, uint32_t options)
{
    if (format == nullptr || !withinLimits(text.getString(), text.length(), pattern))
        return false;
    std::wstring result;
    try {
        boost::wregex re;
        compile(re, pattern, options);
        const wchar_t *begin = text.getString();
        result = boost::regex_replace(std::wstring(begin, text.length()), re, std::wstring(format));
    } catch (const std::exception &) {
        return false;
    }
    text.setStdWString(result);
    return true;
}
