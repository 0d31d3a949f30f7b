// convertString applies every conversion whose bit is set, in a fixed order; convertStringEx
// applies one numbered conversion. Both copy the text into the result first.
#include <cwchar>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/general/StringChecks.h"
#include "rules/interp/InterpreterW.h"
#include "text/CharacterReferences.h"
#include "text/Escapes.h"
#include "text/FilePaths.h"

namespace {

// The first quoted text after the "(" of a "linkpage" call; anything else gives the empty text.
void scriptLinkTarget(StrStore &result)
{
    // Only leading white space may stand before the name. The result is replaced at the end by
    // whatever was found, so each failed step below leaves the empty text.
    const wchar_t *p = result.getString();
    while (isWhitespaceChar(*p))
        ++p;
    StrStore target;
    if (beginsWithAsciiNoCase(p, L"linkpage")) {
        // The search starts behind the 8 characters of the name, so other characters may stand
        // between the name and its parenthesis.
        const wchar_t *open = std::wcschr(p + 8, L'(');
        if (open != nullptr) {
            const wchar_t *quote = open + 1;
            while (*quote != 0 && *quote != L'"' && *quote != L'\'')
                ++quote;
            if (*quote != 0) {
                // The closing quote must be of the same kind as the opening one: ("it's.htm")
                // gives it's.htm, and an unclosed quote gives the empty text.
                const wchar_t *close = std::wcschr(quote + 1, *quote);
                if (close != nullptr)
                    target.setStringN(quote + 1, static_cast<size_t>(close - quote - 1));
            }
        }
    }
    result = target;
}

// Keeps what follows the first "charset=", whose length is the 8 added below: "text/html;
// charset=utf-8" gives "utf-8". Without that word the result becomes empty.
void afterCharset(StrStore &result)
{
    int64_t at = result.findNoCase(L"charset=");
    StrStore rest;
    if (at >= 0)
        rest.setString(result.getString() + at + 8);
    result = rest;
}

// Every run of white space becomes one space (remove: no space at all).
void replaceSpaceRuns(StrStore &result, bool remove, bool (*space)(wchar_t))
{
    StrStore out;
    out.reserve(result.length());
    // True while the last character read was a space, so a run writes its one space at its first
    // character. A run at the start or end also leaves one space.
    bool inRun = false;
    for (const wchar_t *p = result.getString(); *p != 0; ++p) {
        if (space(*p)) {
            if (!inRun && !remove)
                out.appendChar(L' ');
            inRun = true;
            continue;
        }
        inRun = false;
        out.appendChar(*p);
    }
    result = out;
}

// Takes out U+0020 alone; tabs and line breaks stay.
void removeSpaces(StrStore &result)
{
    StrStore out;
    out.reserve(result.length());
    for (const wchar_t *p = result.getString(); *p != 0; ++p)
        if (*p != L' ')
            out.appendChar(*p);
    result = out;
}

void trimWide(StrStore &result)
{
    const wchar_t *s = result.getString();
    size_t first = 0, last = result.length();
    while (first < last && isWhitespaceChar(s[first]))
        ++first;
    while (last > first && isWhitespaceChar(s[last - 1]))
        --last;
    // Nothing to trim, so the text is left as it is without a copy.
    if (first == 0 && last == result.length())
        return;
    // s points into the result's own text, so the cut goes through a second store before the
    // result is replaced.
    StrStore out;
    out.setStringN(s + first, last - first);
    result = out;
}

void trimHtml(StrStore &result)
{
    const wchar_t *s = result.getString();
    size_t first = 0, last = result.length();
    while (first < last && isHtmlSpace(s[first]))
        ++first;
    while (last > first && isHtmlSpace(s[last - 1]))
        --last;
    StrStore out;
    out.setStringN(s + first, last - first);
    result = out;
}

// From U+00C0 to the end of Latin Extended-A, which adds accented letters to those isWideLetter
// accepts.
bool isLatinLetter(wchar_t c)
{
    return c >= 0xC0 && c <= 0x17F;
}

void keepLetters(StrStore &result, bool digits)
{
    StrStore out;
    for (const wchar_t *p = result.getString(); *p != 0; ++p) {
        if (isWideLetter(*p) || isLatinLetter(*p) || (digits && std::iswdigit(static_cast<wint_t>(*p))))
            out.appendChar(*p);
    }
    result = out;
}

void clearSuggestion(StrStore &result)
{
    // The value is copied because the result is emptied next; a value that matches no branch
    // leaves it empty.
    StrStore value(result);
    result.clear();
    if (value.equalsNoCase(L"all")) {
        result.setString(textRow(TextRow::conversionLikeStyleClearBoth));
    } else if (value.equalsNoCase(L"none") || value.equalsNoCase(L"left") || value.equalsNoCase(L"right")) {
        // The value goes into the suggestion in lower case, so LEFT is written as left, and the
        // quote closes the attribute text.
        value.toLowerCase();
        result.setString(textRow(TextRow::conversionLikeStyleClear)).append(value).appendChar(L'"');
    }
}

// Drops the character as well as all that follows it; a text without it stays whole.
void cutAt(StrStore &result, wchar_t c)
{
    int64_t at = result.findChar(c);
    if (at >= 0)
        result.truncateTo(static_cast<size_t>(at));
}

void fileExtension(StrStore &result)
{
    trimWide(result);
    // A data: URL holds its content instead of a path, so it has no extension to find.
    if (result.beginsWithNoCase(L"data:")) {
        result.clear();
        return;
    }
    // The path is copied because getFileExtension writes to the result while it reads the path.
    StrStore path(result);
    getFileExtension(result, path.getString(), 6);
}

// Trimmed; beyond 100 characters cut to 100 (never inside a surrogate pair) and "..." added.
void shorten(StrStore &result)
{
    trimWide(result);
    constexpr size_t limit = 100;
    if (result.length() <= limit)
        return;
    size_t cut = limit;
    const wchar_t *s = result.getString();
    // If s[99] and s[100] are the two halves of a pair, the cut moves to 99 and the half at the
    // end goes too. Reading s[100] is within the text because its length is above 100 here.
    if (s[cut - 1] >= 0xD800 && s[cut - 1] <= 0xDBFF && s[cut] >= 0xDC00 && s[cut] <= 0xDFFF)
        --cut;
    result.truncateTo(cut);
    result.append(L"...");
}

}  // namespace

// The order matters because each step works on what the one before it left. With bits 0x8 and
// 0x10, "a", tab, "b" first gets a space for the tab and then loses it, giving "ab"; with 0x10
// alone the tab stays.
void convertString(StrStore &result, int32_t bits, const StrStore &text)
{
    result = text;
    if (bits & 0x1)
        decodeCharacterReferences(result, 0);
    if (bits & 0x20)
        urlDecode(result, 0);
    if (bits & 0x2)
        scriptLinkTarget(result);
    if (bits & 0x4)
        afterCharset(result);
    if (bits & 0x8)
        replaceSpaceRuns(result, false, isHtmlSpace);
    if (bits & 0x10)
        removeSpaces(result);
    if (bits & 0x10000)
        trimWide(result);
}

void convertStringEx(InterpreterW &interpreter, StrStore &result, int32_t number, const StrStore &text)
{
    result = text;
    switch (number) {
    case 1: keepLetters(result, false); break;
    case 2: keepLetters(result, true); break;
    case 3: fileExtension(result); break;
    case 4: clearSuggestion(result); break;
    // The two cuts together end the text before whichever character comes first: "a?b,c" becomes
    // "a?b" and then "a".
    case 5:
        cutAt(result, L',');
        cutAt(result, L'?');
        break;
    // Trimming comes first, since a run at either end would otherwise survive as one space.
    case 6:
        trimHtml(result);
        replaceSpaceRuns(result, false, isHtmlSpace);
        break;
    // The trimmed text is the fallback when there is no engine or service, when resolving fails,
    // or when it gives an empty text.
    case 7: {
        const StringCheckServices &services = stringCheckServices();
        StrStore resolved;
        if (interpreter.getEngine() != nullptr && services.resolveAgainstDocument != nullptr &&
            services.resolveAgainstDocument(*interpreter.getEngine(), text, resolved) && resolved.isNotEmpty())
            result = resolved;
        else
            trimWide(result);
        break;
    }
    case 8: cutAt(result, L'?'); break;
    case 9: replaceSpaceRuns(result, true, isHtmlSpace); break;
    case 10: shorten(result); break;
    // An unknown number leaves the copied text unchanged.
    default: break;
    }
}
