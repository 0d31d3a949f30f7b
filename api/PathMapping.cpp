/*
 * Recognises Windows file paths and rewrites them with the entry that an installed lookup finds.
 * The lookup is one atomic pointer for the whole process; mapPath loads it once per call, so an
 * exchange by another thread cannot change it halfway. The result flags are stored in stages, so a
 * caller can tell a path without an entry from a text that is no path.
 */
#include "api/PathMapping.h"

#include <atomic>

#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

std::atomic<PathMappingLookup> theLookup{nullptr};

bool isAsciiLetter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
}

// A drive path ("C:\...") or a network path ("\\server\..."), not ending in a backslash
// before any query.
bool isWindowsFilePath(const wchar_t *text)
{
    // Each test stops at the first mismatch, so a text of one character is not read past its
    // terminator.
    bool drive = isAsciiLetter(text[0]) && text[1] == L':' && text[2] == L'\\';
    bool network = text[0] == L'\\' && text[1] == L'\\';
    if (!drive && !network)
        return false;
    const wchar_t *end = text;
    while (*end && *end != L'?')
        end++;
    // Reading one back is within the text, since both forms begin with at least two characters
    // other than a question mark. "C:\site\?x" is refused: a backslash stands before the query.
    return end[-1] != L'\\';
}

}  // namespace

PathMappingLookup setPathMappingLookup(PathMappingLookup lookup)
{
    return theLookup.exchange(lookup);
}

bool mapPath(StrStore &out, const wchar_t *input, StrStore &target, int *resultFlags, int mode)
{
    int flags = 0;
    if (resultFlags)
        *resultFlags = 0;
    out.setString(input ? input : L"");
    if (!input || !*input || !isWindowsFilePath(input))
        return false;
    flags |= pathMapWindowsPath;
    if (resultFlags)
        *resultFlags = flags;
    target.clear();
    StrStore prefix;
    PathMappingLookup lookup = theLookup.load();
    if (!lookup || !lookup(input, (mode & 1) != 0, target, prefix) || target.isEmpty())
        return false;
    if (beginsWithAsciiNoCase(target.getString(), L"http:") || beginsWithAsciiNoCase(target.getString(), L"https:")) {
        flags |= pathMapToWeb;
        out.replaceChar(L'\\', L'/');
        // The prefix must change along with the path, or the replacement below would no longer
        // find "C:\www\" in "C:/www/a.htm".
        prefix.replaceChar(L'\\', L'/');
    } else {
        out.replaceChar(L'/', L'\\');
        prefix.replaceChar(L'/', L'\\');
    }
    if (resultFlags)
        *resultFlags = flags;
    // An entry without a prefix matches everything but names nothing to replace.
    if (prefix.isNotEmpty())
        out.replaceAllNoCase(prefix.getString(), target.getString());
    return true;
}

void *getMainWindow()
{
    return nullptr;
}
