#pragma once
// Removes tags and comments from the lines of a document in place. One stripper serves one
// pass over one document: a tag, a quoted attribute value or a comment may go on over lines.

class MarkupStripper {
public:
    // current must point at the start of a line's text (0-terminated, editable). The line's
    // stored length is stale afterwards.
    void stripLine();

    wchar_t *start = nullptr;    // the tag or comment being removed; null outside markup
    wchar_t *current = nullptr;  // the character being examined
    wchar_t quote = L'x';        // the quote that opened the current value; 'x' for none
    bool inQuote = false;
    bool inComment = false;
    bool changed = false;  // something was removed

private:
    // Removes start through last (inclusive) and goes on at start.
    void removeThrough(wchar_t *last);
};
