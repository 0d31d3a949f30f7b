#pragma once
// The colour keyword tables of CSS beyond the named colours (vocab/NamedColors.h): the system
// colours of CSS 2 and of CSS Color 4 and the vendor colours, with one index that finds the
// longest keyword a text begins with. Keywords compare ignoring ASCII case.
#include <cstddef>
#include <cstdint>

// The tables end with a null entry and keep the mixed-case spelling the notes recommend.
extern const wchar_t *const htmlBasicColors[];     // the 16 colour names of HTML 4
extern const wchar_t *const cssSystemColors2[];    // the CSS 2 system colours (28)
extern const wchar_t *const cssSystemColors4[];    // the CSS Color 4 system colours (19)
extern const wchar_t *const mozVendorColors[];     // 42 "-moz-" colours
extern const wchar_t *const msVendorColors[];      // 1 "-ms-" colour
extern const wchar_t *const webkitVendorColors[];  // 5 "-webkit-" colours

enum class ColorKeywordTable : uint8_t {
    named,          // the named colours less "rebeccapurple"
    rebeccaPurple,  // "rebeccapurple" alone
    system2,
    system4,
    vendorMoz,
    vendorMs,
    vendorWebkit,
};

struct ColorKeywordMatch {
    size_t length = 0;                 // letters of the matched keyword; 0 for none
    const wchar_t *keyword = nullptr;  // the table's spelling
};

// The longest keyword of the table that the text begins with. Every keyword of these tables
// that a text begins with is a prefix of the longest one, so the longest is the match however
// the table is ordered, and "-webkit-text-fill-color" is never cut short to "-webkit-text".
ColorKeywordMatch matchColorKeyword(ColorKeywordTable table, const wchar_t *text);
// The same on the first length characters of the text (no end mark needed).
ColorKeywordMatch matchColorKeyword(ColorKeywordTable table, const wchar_t *text, size_t length);
// A named colour that letters follow is given up when a longer CSS 2 system colour stands at
// the same place ("GrayText" is a system colour, not "gray" and text).
ColorKeywordMatch matchNamedColorKeyword(const wchar_t *text);
ColorKeywordMatch matchNamedColorKeyword(const wchar_t *text, size_t length);

// The whole text is a system colour of either table; the answer is the table's spelling.
const wchar_t *findSystemColor(const wchar_t *name);
const wchar_t *findSystemColor2(const wchar_t *name);
const wchar_t *findSystemColor4(const wchar_t *name);
// A CSS 2 system colour that CSS Color 4 dropped.
const wchar_t *findDeprecatedSystemColor(const wchar_t *name);
