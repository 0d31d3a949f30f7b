// Programs 22, 94 and 95: the robots directives of $contentvalue (general, Googlebot, or after
// a leading crawler name). The findings go to a rule variable as text; the configuration
// decides how to report them.
#include "checks/programs/RobotsDirectivePrograms.h"

#include <cwchar>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "checks/programs/CheckPrograms.h"
#include "core/AsciiCase.h"
#include "core/ProblemList.h"
#include "core/TextRows.h"
#include "core/WideText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// The first problems of a list, and a count of the rest.
struct ListedProblems {
    std::vector<std::wstring> listed;
    ProblemCounter counter;

    void push_back(std::wstring problem)
    {
        // The counter is asked for each problem, listed or not, because its unlisted() number ends
        // the result text.
        if (counter.admit())
            listed.push_back(std::move(problem));
    }
};

// Compared whole with lower-cased tokens, so entries must be lower case. Directives that take a
// value are matched by prefix in checkRobotsDirectives instead.
const wchar_t *const kGeneral[] = {L"all",          L"archive",
                                   L"follow",       L"index",
                                   L"noarchive",    L"nofollow",
                                   L"noimageclick", L"noimageindex",
                                   L"noindex",      L"none",
                                   L"noodp",        L"notranslate",
                                   L"nosnippet",    L"noydir",
                                   L"serve",        L"indexifembedded",
                                   L"nocache",      L"nositelinkssearchbox"};
// Lacks "index", "follow" and "archive" among others, so these are reported as not recognized when
// addressed to Googlebot.
const wchar_t *const kGooglebot[] = {
    L"all",       L"noindex",         L"nofollow", L"none",        L"noarchive",   L"nositelinkssearchbox",
    L"nosnippet", L"indexifembedded", L"noodp",    L"notranslate", L"noimageindex"};

// Changes ASCII letters only and keeps the length, so an offset found in the lowered text also
// fits the original.
std::wstring lowered(const std::wstring &text)
{
    std::wstring out = text;
    for (wchar_t &c : out)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
    return out;
}

std::wstring trimmed(const std::wstring &text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isHtmlWhitespace(text[begin]))
        begin++;
    while (end > begin && isHtmlWhitespace(text[end - 1]))
        end--;
    return text.substr(begin, end - begin);
}

bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Optional white space, an optional "-", digits (with one "." and a digit when allowed), optional
// white space.
bool isNumber(const std::wstring &text, bool fraction)
{
    // With fraction set, "-1", "10" and " 2.5 " pass, while "", "-", "5." and ".5" fail: digits
    // are needed before the point and after it. Without it, "2.5" stops at the point and fails the
    // final test.
    const std::wstring t = trimmed(text);
    size_t i = 0;
    if (i < t.size() && t[i] == L'-')
        i++;
    const size_t digits = i;
    while (i < t.size() && isDigit(t[i]))
        i++;
    if (i == digits)
        return false;
    if (fraction && i < t.size() && t[i] == L'.') {
        i++;
        const size_t after = i;
        while (i < t.size() && isDigit(t[i]))
            i++;
        if (i == after)
            return false;
    }
    return i == t.size();
}

bool isGoogleCrawler(const std::wstring &name)
{
    const std::wstring n = lowered(trimmed(name));
    // rfind with position 0 tests for a prefix: "googlebot-news" matches, "googlebotnews" does
    // not.
    return n == L"googlebot" || n.rfind(L"googlebot-", 0) == 0 || n == L"mediapartners-google" ||
           n == L"adsbot-google" || n == L"mediapartners";
}

std::wstring quoted(const std::wstring &text)
{
    return L"\"" + text + L"\"";
}

}  // namespace

namespace checks {

// Returns the problems joined by ", ". The tokens are judged one by one first; conflicts are
// looked for afterwards, since they need the complete set of directives in whatever order they
// were written.
std::wstring checkRobotsDirectives(const std::wstring &content, int32_t number)
{
    bool google = number == 94;
    std::wstring text = content;
    if (number == 95) {
        // Only the first colon can end a crawler name. "googlebot: noindex" selects the Googlebot
        // list and leaves " noindex"; another name is cut off too, but keeps the general list.
        const size_t colon = text.find(L':');
        if (colon != std::wstring::npos && colon > 0) {
            const std::wstring name = text.substr(0, colon);
            // A directive with a value ("max-snippet:-1") names no crawler.
            const std::wstring directive = lowered(name);
            const bool valued = directive == L"max-image-preview" || directive == L"max-snippet" ||
                                directive == L"max-video-preview" || directive == L"unavailable_after";
            // A space or comma before the colon means that it belongs to a later directive, as in
            // "noindex, max-snippet:5"; the text then stays whole.
            if (!valued && name.find_first_of(L" ,") == std::wstring::npos) {
                google = isGoogleCrawler(name);
                text = text.substr(colon + 1);
            }
        }
    }
    // Added to the messages on unrecognized and missing directives, but not to those on values,
    // repeats or conflicts.
    const std::wstring suffix = google ? textRow(TextRow::robotsForGooglebot) : L"";
    std::vector<std::wstring> tokens;
    // Empty pieces are kept so that misplaced commas can be reported: "a,,b" gives three tokens,
    // "a," gives two. There is at least one token even for empty text.
    for (size_t start = 0;;) {
        const size_t comma = text.find(L',', start);
        tokens.push_back(text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    ListedProblems problems;
    // seen holds the normalised keys for the repeat and conflict tests; repeated holds those
    // already reported, so a third "noindex" adds no further message.
    std::unordered_set<std::wstring> seen, repeated;
    for (size_t k = 0; k < tokens.size(); k++) {
        std::wstring token = trimmed(tokens[k]);
        std::wstring key = lowered(token);
        bool known = false;
        const wchar_t *const *list = google ? kGooglebot : kGeneral;
        const size_t count = google ? std::size(kGooglebot) : std::size(kGeneral);
        for (size_t i = 0; i < count && !known; i++)
            known = key == list[i];
        if (!known) {
            struct Valued {
                const wchar_t *prefix;
                const wchar_t *normalised;
            };
            static const Valued valued[] = {{L"max-image-preview:", L"max-image-preview:[setting]"},
                                            {L"max-snippet:", L"max-snippet:[number]"},
                                            {L"max-video-preview:", L"max-video-preview:[number]"},
                                            {L"unavailable_after:", L"unavailable_after:[date/time]"}};
            for (const Valued &v : valued) {
                const size_t n = std::wcslen(v.prefix);
                if (key.compare(0, n, v.prefix) != 0)
                    continue;
                const std::wstring rest = token.substr(n);
                // The fifth character tells the prefixes apart: i, s or v after "max-". The
                // fourth, "unavailable_after:", has an "a" there and its value is not checked.
                if (v.prefix[4] == L'i') {
                    const std::wstring setting = lowered(trimmed(rest));
                    if (setting != L"none" && setting != L"standard" && setting != L"large")
                        problems.push_back(textRow(TextRow::robotsMaxImagePreviewInvalid));
                } else if (v.prefix[4] == L's') {
                    if (!isNumber(rest, false))
                        problems.push_back(textRow(TextRow::robotsMaxSnippetInvalid));
                } else if (v.prefix[4] == L'v') {
                    if (!isNumber(rest, true))
                        problems.push_back(textRow(TextRow::robotsMaxVideoPreviewInvalid));
                }
                // Replacing the value makes "max-snippet:5, max-snippet:10" a repeat. A wrong
                // value still counts as a known directive, so it gets only the message about its
                // value.
                token = key = v.normalised;
                known = true;
                break;
            }
        }
        // The position decides the wording for an empty token: in ",a,,b," they are reported as
        // missing before the first comma, after a comma and after the last comma. A lone empty
        // token means there are no directives.
        const bool last = k + 1 == tokens.size();
        if (!known && !token.empty())
            problems.push_back(quoted(token) + textRow(TextRow::robotsNotARecognizedDirective) + suffix);
        else if (!known && last)
            problems.push_back(
                (k > 0 ? textRow(TextRow::robotsMissingAfterLastComma) : textRow(TextRow::robotsNoDirectivesFound)) +
                suffix);
        else if (!known)
            problems.push_back((k == 0 ? textRow(TextRow::robotsMissingBeforeFirstComma)
                                       : textRow(TextRow::robotsMissingAfterAComma)) +
                               suffix);
        // An empty token is already reported as missing; it is no directive that repeats.
        if (token.empty())
            continue;
        // Unrecognized tokens are entered too, so they can repeat and take part in the conflict
        // tests below.
        if (!seen.insert(key).second && repeated.insert(key).second)
            problems.push_back(L"the " + quoted(token) + textRow(TextRow::robotsDirectiveMoreThanOnce));
    }
    // Names passed here must be lower case, like the keys in seen.
    auto used = [&](const wchar_t *name) { return seen.count(name) != 0; };
    auto conflict = [&](const wchar_t *a, const wchar_t *b) {
        if (used(a) && used(b))
            problems.push_back(quoted(a) + L" and " + quoted(b) + textRow(TextRow::robotsConflictingDirectives));
    };
    conflict(L"follow", L"nofollow");
    conflict(L"index", L"noindex");
    conflict(L"archive", L"noarchive");
    if (used(L"indexifembedded") && !used(L"noindex"))
        problems.push_back(textRow(TextRow::robotsIndexifembeddedWithoutNoindex));
    if (used(L"nocache"))
        problems.push_back(textRow(TextRow::robotsNocacheUseNoarchive));
    if (used(L"noodp"))
        problems.push_back(textRow(TextRow::robotsNoodpObsolete));
    if (used(L"noydir"))
        problems.push_back(textRow(TextRow::robotsNoydirObsolete));
    // Each clash gives its own problem: "all, nofollow, noindex" yields two.
    for (const wchar_t *other : {L"nofollow", L"noindex", L"none"})
        if (used(L"all") && used(other))
            problems.push_back(textRow(TextRow::robotsAllConflictsWith) + quoted(other));
    // "none" already stands for both of these, so they are called unnecessary rather than
    // conflicting.
    for (const wchar_t *other : {L"nofollow", L"noindex"})
        if (used(L"none") && used(other))
            problems.push_back(textRow(TextRow::robotsNoneMakesUnnecessary) + quoted(other) +
                               textRow(TextRow::robotsIsUnnecessary));
    std::wstring result;
    for (const std::wstring &problem : problems.listed) {
        if (!result.empty())
            result += L", ";
        result += problem;
    }
    StrStore more;
    appendUnlistedProblems(more, problems.counter.unlisted(), L", ");
    result += more.getString();
    return result;
}

// An undefined or empty contentvalue is not judged and gives an empty result.
int64_t runRobotsProgram(InterpreterW &interpreter, int32_t number)
{
    SymbolValueStore &variables = interpreter.getVariables();
    const wchar_t *content =
        variables.isVariableDefined(L"contentvalue") ? variables.getVariableWcs(L"contentvalue") : nullptr;
    const std::wstring result =
        content != nullptr && content[0] != 0 ? checkRobotsDirectives(content, number) : std::wstring();
    const wchar_t *name = number == 94   ? L"runprogram94result"
                          : number == 95 ? L"runprogram95result"
                                         : L"runprogram22result";
    // Set even when the result is empty, so that findings of an earlier run do not remain in the
    // variable.
    variables.setText(name, result.c_str());
    return 0;
}

int64_t runProgram22(InterpreterW &interpreter)
{
    return runRobotsProgram(interpreter, 22);
}
int64_t runProgram94(InterpreterW &interpreter)
{
    return runRobotsProgram(interpreter, 94);
}
int64_t runProgram95(InterpreterW &interpreter)
{
    return runRobotsProgram(interpreter, 95);
}

}  // namespace checks
