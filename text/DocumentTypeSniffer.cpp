/*
 * Guesses the kind of a text from the first telling characters in its lines. The class scans once,
 * on the first question, and keeps the answer as bits in results. The scan position, cur and
 * lineIndex, is shared: lookAtLines() starts each line, lookAtLine() walks through it, and
 * decideAfterBrace() may move on to later lines. The free functions are tests of their own; the
 * class uses isLinkCheckList() to tell a list of links from a script comment.
 */
#include "text/DocumentTypeSniffer.h"

#include <cwchar>
#include <iterator>
#include <string>

#include "core/AsciiCase.h"
#include "core/WideText.h"

namespace {

// Stored without the '@', since the comparison starts behind it. Only the beginning has to match,
// so "page" also accepts longer words that start with it.
const wchar_t *const cssSniffAtRules[] = {
    L"charset", L"font-face", L"import", L"media", L"namespace", L"page", L"phonetic-alphabet", L"",
};

const wchar_t *const linkListSchemes[] = {
    L"http:", L"https:", L"mailto:", L"ftp:", L"mms:", L"rtsp:", L"telnet:", L"gopher:", L"",
};

// Compared with case and after any opening parentheses, so "(function" is recognised by its first
// entry.
const wchar_t *const scriptBeginnings[] = {
    L"function", L"window.", L"this.", L"$(", L"getElement", L"var ", L"",
};

bool beginsWithOneOf(const wchar_t *text, const wchar_t *const *list, bool ignoreCase)
{
    // The closing empty string must be caught before the comparison, because every text begins
    // with an empty one.
    for (; (*list)[0] != 0; ++list) {
        if (ignoreCase ? beginsWithAsciiNoCase(text, *list) : beginsWith(text, *list))
            return true;
    }
    return false;
}

const wchar_t *skipWhitespace(const wchar_t *p)
{
    while (*p && isWhitespaceChar(*p))
        ++p;
    return p;
}

}  // namespace

// The lines are not owned and must live until the look is made. Their count is taken now, so lines
// appended before the first question are not looked at.
DocumentTypeSniffer::DocumentTypeSniffer(const FileStore *lineList)
    : lines(lineList), lineCount(lineList ? static_cast<uint64_t>(lineList->getLineCount()) : 0)
{}

uint32_t DocumentTypeSniffer::look()
{
    if ((results & resultLooked) == 0) {
        // The looked bit is set even if nothing is recognised, so an undecided text is not scanned
        // again.
        results = (results | resultLooked) & ~(resultJson | resultCss | resultJavaScript);
        lookAtLines();
    }
    return results;
}

const wchar_t *DocumentTypeSniffer::lineText(uint64_t index) const
{
    const LineRef line = lines->getLine(static_cast<int64_t>(index));
    return line ? line->getString() : L"";
}

void DocumentTypeSniffer::lookAtLines()
{
    // Without lines, lineCount is 0 and the body never runs, which is why lineText() can use lines
    // untested.
    for (lineIndex = lines != nullptr ? static_cast<uint64_t>(lines->firstHeldLine()) : 0; lineIndex < lineCount;
         ++lineIndex) {
        decided = false;
        if (lookAtLine())
            return;
    }
}

// True when the line ends the look (with or without an answer).
bool DocumentTypeSniffer::lookAtLine()
{
    cur = skipWhitespace(lineText(lineIndex));
    if (*cur == 0)
        return false;
    const wchar_t *afterParens = cur;
    while (*afterParens == L'(')
        ++afterParens;
    if (beginsWith(cur, L"/*JS*/") || beginsWith(cur, L"/*QORJS*/") ||
        beginsWithOneOf(afterParens, scriptBeginnings, false)) {
        results |= resultJavaScript;
        decided = true;
        return true;
    }
    // The leftmost telling character wins. A line without one returns false and the look goes on
    // with the next line.
    for (; *cur; ++cur) {
        wchar_t c = *cur;
        // Markup ends the look with no kind set, so isCss(), isJson() and isJavaScript() all
        // answer false.
        if (c == L'<') {
            decided = true;
            return true;
        }
        if (c == L'{') {
            ++cur;
            decideAfterBrace();
            decided = true;
            return true;
        }
        // An '@' that no listed rule follows is passed over, as in a mail address.
        if (c == L'@' && beginsWithOneOf(cur + 1, cssSniffAtRules, true)) {
            results |= resultCss;
            decided = true;
            return true;
        }
        if (c == L'/' && cur[1] == L'*') {
            results |= resultCss;
            decided = true;
            return true;
        }
        if (c == L'/' && cur[1] == L'/') {
            // The "//" may belong to a URL, so the whole list is tested before the line is taken
            // for a script comment. A link list shows only in getResults().
            results |= isLinkCheckList(lines, nullptr) ? resultLinkList : resultJavaScript;
            decided = true;
            return true;
        }
    }
    return false;
}

// Looks for the first character after the brace that is not white space, across line ends. A quote
// means JSON, as in { "a": 1 }; anything else means CSS, including "{}" and a text that ends after
// the brace.
void DocumentTypeSniffer::decideAfterBrace()
{
    for (;;) {
        cur = skipWhitespace(cur);
        if (*cur != 0 || lineIndex + 1 >= lineCount)
            break;
        cur = lineText(++lineIndex);
    }
    results |= *cur == L'"' ? resultJson : resultCss;
}

bool beginsWithHtml5Doctype(const FileStore *lines)
{
    if (lines == nullptr)
        return false;
    for (uint64_t i = static_cast<uint64_t>(lines->firstHeldLine()); i < static_cast<uint64_t>(lines->getLineCount());
         ++i) {
        const LineRef line = lines->getLine(static_cast<int64_t>(i));
        // Blank lines are skipped, but the first line with content decides, so a comment in front
        // of the doctype gives false.
        if (line == nullptr || !line->hasNonHtmlWhitespace())
            continue;
        return beginsWithAsciiNoCase(line->getString(), L"<!doctype html");
    }
    return false;
}

bool isLinkCheckList(const FileStore *lines, bool *markerFound)
{
    if (markerFound)
        *markerFound = false;
    if (lines == nullptr || static_cast<uint64_t>(lines->getLineCount()) == 0)
        return false;
    uint64_t count = static_cast<uint64_t>(lines->getLineCount());
    // A final line end can leave an empty last line, which must not fail the scheme test: three
    // links and an empty line count as 3. Longer lists are judged by their first 10 lines.
    if (count <= 10) {
        const LineRef last = lines->getLine(static_cast<int64_t>(count - 1));
        if (last == nullptr || last->isEmpty())
            --count;
    } else {
        count = 10;
    }
    const LineRef first = lines->getLine(static_cast<int64_t>(0));
    // The marker settles it whatever the other lines contain.
    if (first != nullptr && first->equals(L"ZEQJOBTYPELINKCHECKTEXTLIST")) {
        if (markerFound)
            *markerFound = true;
        return true;
    }
    if (count == 0)
        return false;
    for (uint64_t i = 0; i < count; ++i) {
        const LineRef line = lines->getLine(static_cast<int64_t>(i));
        // One line that does not fit is enough for false, and so is a blank line between links.
        if (line == nullptr || !beginsWithOneOf(line->getString(), linkListSchemes, true))
            return false;
    }
    return true;
}

bool isRandomLinkCheckList(const FileStore *lines, int *flags)
{
    const LineRef first = lines ? lines->getLine(0) : LineRef();
    if (first == nullptr)
        return false;
    if (!first->equals(L"QORJOBTYPELINKCHECKTEXTRANDOM") && !first->equals(L"ZEQJOBTYPELINKCHECKTEXTRANDOM"))
        return false;
    if (flags)
        *flags |= 1;
    return true;
}

const StrStore &htmlFileExtensions()
{
    // A function-local static is initialised once, thread-safely.
    static const StrStore list(L"htm,html,shtm,shtml,asa,asp,aspx,cfm,cfml,dwt,inc,jsp,php,php3,php4,rt,sgml,sgm,smi,"
                               L"smil,tpl,vtm,vtml,wml,xhtml");
    return list;
}

int isHtmlFileExtension(const StrStore &extension)
{
    // A value of its own lets callers tell a missing extension from one that is not HTML.
    if (extension.isEmpty())
        return 10;
    // Asked for every job: the list (lower case already) is bracketed once, and a short name is
    // folded in place.
    static const std::wstring list = L"," + std::wstring(htmlFileExtensions().getString()) + L",";
    const size_t length = std::wcslen(extension.getString());
    wchar_t shortItem[32];
    std::wstring longItem;
    wchar_t *item = shortItem;
    // The two commas count too: 30 characters still fit the array, 31 need the string.
    if (length + 2 > std::size(shortItem)) {
        longItem.resize(length + 2);
        item = longItem.data();
    }
    item[0] = L',';
    for (size_t i = 0; i < length; i++)
        item[i + 1] = asciiToLower(extension.getString()[i]);
    item[length + 1] = L',';
    // The commas on both sides make only whole entries match: ",htm," is found, ",ht," is not. The
    // item has no closing zero, so its length must be passed.
    return list.find(item, 0, length + 2) != std::wstring::npos ? 1 : -1;
}
