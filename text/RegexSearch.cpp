/*
 * Compiles and runs wide-character patterns with Boost.Regex and turns its exceptions into false.
 * The free functions regexSearch and regexReplace build a RegexPattern for one call, while a
 * caller with many texts can keep one and compile only once. Compiled patterns are shared across
 * the process through a list guarded by a mutex, and each RegexPattern holds a reference to its
 * own. Limits on pattern and text length are checked before the library sees them.
 */
#include "text/RegexSearch.h"

#include <boost/regex.hpp>

#include <clocale>
#include <cwchar>
#include <locale>
#include <mutex>
#include <string>
#include <vector>

#include "core/StrStore.h"
#include "core/TextRows.h"

namespace {

// Case-insensitive matching follows the process locale, as the other wide comparisons do.
void compileInto(boost::wregex &re, const wchar_t *pattern, uint32_t options)
{
    boost::regex_constants::syntax_option_type flags = boost::regex_constants::ECMAScript;
    if (options & kRegexIgnoreCase) {
        flags |= boost::regex_constants::icase;
        const char *name = std::setlocale(LC_CTYPE, nullptr);
        try {
            // Has to come before assign, as imbue discards an expression the object already holds.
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
    RegexPattern compiled;
    // Counting stops one past the limit, which is enough for search to refuse the text without
    // walking all of it.
    return text != nullptr && compiled.compile(pattern, options) &&
           compiled.search(text, ::wcsnlen(text, kRegexMaxSubjectLength + 1));
}

bool regexReplace(StrStore &text, const wchar_t *pattern, const wchar_t *format, uint32_t options)
{
    RegexPattern compiled;
    return compiled.compile(pattern, options) && compiled.replace(text, format);
}

// Compiles directly and not through RegexPattern, whose compile drops the library's message.
bool regexCompiles(const wchar_t *pattern, uint32_t options, StrStore &description)
{
    description.clear();
    if (pattern == nullptr || ::wcsnlen(pattern, kRegexMaxPatternLength + 1) > kRegexMaxPatternLength) {
        description.setString(textRow(TextRow::regexPatternLongerThan16384Characters));
        return false;
    }
    try {
        // The result is thrown away; only whether assign throws matters.
        boost::wregex re;
        compileInto(re, pattern, options);
        // regex_error is a std::exception too, so its handler has to stand first or its message
        // would be lost.
        return true;
    } catch (const boost::regex_error &error) {
        const char *what = error.what();
        // The cast to unsigned char keeps bytes above 0x7F from turning into negative values.
        for (const char *p = what; *p != 0; ++p)
            description.appendChar(static_cast<wchar_t>(static_cast<unsigned char>(*p)));
        return false;
    } catch (const std::exception &) {
        description.setString(textRow(TextRow::regexPatternCouldCompiled));
        return false;
    }
}

struct RegexPattern::Compiled {
    boost::wregex re;
    std::wstring pattern;
    uint32_t options = 0;
    // The locale a case-insensitive pattern was compiled in (empty for the others).
    std::string locale;
};

RegexPattern::RegexPattern() = default;
RegexPattern::~RegexPattern() = default;

bool RegexPattern::compile(const wchar_t *pattern, uint32_t options)
{
    if (pattern == nullptr || ::wcsnlen(pattern, kRegexMaxPatternLength + 1) > kRegexMaxPatternLength) {
        compiled.reset();
        return false;
    }
    std::string locale;
    if (options & kRegexIgnoreCase) {
        const char *name = std::setlocale(LC_CTYPE, nullptr);
        locale = name != nullptr ? name : "";
    }
    // All three must agree. After a change of the process locale a case-insensitive pattern is
    // compiled anew, while the others, with an empty locale, still match.
    auto same = [&](const Compiled &c) { return c.options == options && c.pattern == pattern && c.locale == locale; };
    if (compiled && same(*compiled))
        return true;
    // Dropped before compiling, so after a failure no earlier pattern is left to search with.
    compiled.reset();
    // The patterns compiled in this process, shared: the rule programs compile the same few in
    // every run, and a compile costs more than most searches. A compiled pattern is only read
    // once made, which the regular-expression library allows from many threads at once.
    // Only short patterns are kept, so that what is kept stays small.
    static std::mutex sharedMutex;
    static std::vector<std::shared_ptr<const Compiled>> shared;
    constexpr size_t kSharedKept = 64, kSharedLength = 1024;
    const bool sharable = ::wcsnlen(pattern, kSharedLength + 1) <= kSharedLength;
    if (sharable) {
        std::lock_guard<std::mutex> lock(sharedMutex);
        for (const auto &kept : shared)
            if (same(*kept)) {
                compiled = kept;
                return true;
            }
    }
    // Runs without the lock, so a slow compile does not hold up other threads. Two threads may
    // therefore add the same pattern, and the look-up takes the first.
    try {
        auto fresh = std::make_shared<Compiled>();
        compileInto(fresh->re, pattern, options);
        fresh->pattern = pattern;
        fresh->options = options;
        fresh->locale = std::move(locale);
        compiled = fresh;
    } catch (const std::exception &) {
        return false;
    }
    if (!sharable)
        return true;
    std::lock_guard<std::mutex> lock(sharedMutex);
    // Drops the entry added first, however often it was used. A RegexPattern still holding it
    // keeps it alive through its shared_ptr.
    if (shared.size() >= kSharedKept)
        shared.erase(shared.begin());
    shared.push_back(compiled);
    return true;
}

bool RegexPattern::isCompiled() const
{
    return compiled != nullptr;
}

bool RegexPattern::search(const wchar_t *text, size_t length) const
{
    if (!compiled || text == nullptr || length > kRegexMaxSubjectLength)
        return false;
    try {
        return boost::regex_search(text, text + length, compiled->re);
    } catch (const std::exception &) {
        // Boost.Regex throws when a match becomes too complex, so false can also mean that the
        // search was given up.
        return false;
    }
}

bool RegexPattern::replace(StrStore &text, const wchar_t *format) const
{
    if (!compiled || format == nullptr || text.length() > kRegexMaxSubjectLength)
        return false;
    std::wstring result;
    try {
        const wchar_t *begin = text.getString();
        // The result is built apart from text, which stays unchanged on failure. The return is
        // true even when nothing matched.
        result = boost::regex_replace(std::wstring(begin, text.length()), compiled->re, std::wstring(format));
    } catch (const std::exception &) {
        return false;
    }
    text.setStdWString(result);
    return true;
}
