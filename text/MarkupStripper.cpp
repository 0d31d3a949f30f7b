/*
 * One pass walks the line with current, while start marks where the markup being cut begins. At a
 * closing '>' the rest of the line moves down onto start, so "a<b>c" becomes "ac". The fields
 * outlive the call, so the caller keeps one object and only points current at the next line.
 */
#include "text/MarkupStripper.h"

#include <cwchar>

void MarkupStripper::removeThrough(wchar_t *last)
{
    std::wmemmove(start, last + 1, std::wcslen(last + 1) + 1);
    current = start;
    changed = true;
}

void MarkupStripper::stripLine()
{
    if (current == nullptr)
        return;
    // Markup left open by the line before is cut from this line's first character.
    if (start != nullptr)
        start = current;
    while (*current != 0) {
        const wchar_t c = *current;
        if (!inComment && start != nullptr && (c == L'"' || c == L'\'')) {
            if (quote == L'x' || quote == c) {
                inQuote = !inQuote;
                quote = inQuote ? c : L'x';
            }
            ++current;
        } else if (inQuote) {
            ++current;
        } else if (!inComment && c == L'<') {
            if (std::wcsncmp(current, L"<!--", 4) == 0) {
                inComment = true;
                if (start != nullptr) {
                    removeThrough(current + 3);
                } else {
                    start = current;
                    current += 4;
                }
            } else if (start != nullptr) {
                removeThrough(current);
            } else {
                start = current;
                ++current;
            }
        } else if (!inComment && c == L'>') {
            if (start != nullptr)
                removeThrough(current);
            else
                ++current;
            start = nullptr;
        } else if (inComment && c == L'-' && std::wcsncmp(current, L"-->", 3) == 0) {
            inComment = false;
            // Stops on the '>', which the next round removes together with the comment, as at the
            // end of a tag.
            current += 2;
        } else {
            ++current;
        }
    }
    if (start != nullptr && *start != 0) {
        *start = 0;
        changed = true;
    }
}
