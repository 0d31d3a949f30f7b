#pragma once
// Cursor functions over CSS escapes and identifiers (the CSS 2.1 tokenizer grammar). Each moves
// the cursor over what it accepts and says whether it accepted anything; on failure the cursor
// stays where it was. Texts end with a 0.
#include <cstdint>

// '\' and one to six hexadecimal digits, then one white-space character (CR LF counts as one).
bool consumeCssHexEscape(const wchar_t *&cursor);
// A hexadecimal escape, or '\' and any character but the end, LF, CR and FF.
bool consumeCssEscape(const wchar_t *&cursor);
// An ASCII letter, '_' or an escape; non-ASCII characters do not start a name.
bool consumeCssNameStart(const wchar_t *&cursor);
// An ASCII letter, digit, '-' or '_', a non-ASCII character or an escape.
bool consumeCssNameChar(const wchar_t *&cursor);
// An optional '-', a name start, then name characters.
bool consumeCssIdentifier(const wchar_t *&cursor);
// Above U+009F.
inline bool isCssNonAscii(uint32_t c)
{
    return c > 0x9F;
}
