// Colour values: hexadecimal colours, vendor colours, transparent and currentcolor, the colour
// functions and the colour keywords, with the colour's value for the contrast checks.
#include <cmath>
#include <cstdio>
#include <string>

#include "core/AsciiCase.h"
#include "core/Exception.h"
#include "css/values/StyleRecognisers.h"
#include "vocab/ColorClass.h"
#include "vocab/ColorKeywords.h"
#include "vocab/StringCheckVocabularies.h"
#include "vocab/SupportNotes.h"

using namespace std::string_view_literals;

namespace {

// Either bit turns collecting on, and the bits set are handed to collectColor so that the value is
// stored with its use.
constexpr uint32_t kCollectBits = styleColorForeground | styleColorBackground;
// The function-token reader's mode of a colour.
constexpr uint32_t kReadColorFunction = 0x200;

// With computesColor false, the function is still accepted as a colour, but no value is noted for
// it even when the reader returns one.
struct ColorFunction {
    std::wstring_view name;
    bool computesColor;
};
// The first name the reader accepts ends the search, so the longer names stand before the shorter
// ones they begin with: rgba before rgb, hsla before hsl, color-contrast and color-mix before
// color.
const ColorFunction kColorFunctions[] = {
    {L"rgba"sv, true},       {L"rgb"sv, true},          {L"hsla"sv, true},
    {L"hsl"sv, true},        {L"hwb"sv, true},          {L"lab"sv, true},
    {L"lch"sv, true},        {L"device-cmyk"sv, false}, {L"color-contrast"sv, false},
    {L"color-mix"sv, false}, {L"color"sv, false},       {L"contrast-color"sv, false},
    {L"oklab"sv, true},      {L"oklch"sv, true},        {L"light-dark"sv, false},
    {L"if"sv, false},
};

// The letter o is let through with the hex digits so that a zero mistyped as o stays inside the
// colour. "#ffooff" then counts as six digits and gets note 344, where stopping at the o would
// give a wrong digit count.
bool isHexOrO(wchar_t c)
{
    return (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F') || c == L'o' || c == L'O';
}

// Only the text is lowered, so the word must be given in lower case. What follows the word isn't
// looked at: "transparentx" begins with transparent, and the caller finds the leftover "x" later.
bool beginsWith(StyleValueText t, size_t pos, std::wstring_view word)
{
    if (pos + word.size() > t.length)
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (asciiToLower(t.text[pos + i]) != word[i])
            return false;
    return true;
}

// The whole of the text from pos, less white space at its ends, equals the word.
bool wholeIs(StyleValueText t, size_t pos, std::wstring_view word)
{
    size_t end = t.length;
    while (end > pos && isStyleSpace(t.text[end - 1]))
        --end;
    return end - pos == word.size() && beginsWith(t, pos, word);
}

struct ColorState {
    StyleValueContext &ctx;
    uint32_t options;
    // Also true without a foreground or background bit when the context keeps a colour list.
    bool collecting;

    // A negative value means that no colour could be computed and is dropped here, so callers can
    // pass a lookup's result on unchecked.
    void noteValue(int32_t value, bool opaque = true) const
    {
        if (value < 0 || !collecting)
            return;
        ctx.collectColor(value, (options & kCollectBits) | (opaque ? 0 : styleColorNotOpaque));
    }
};

// Reports a hex colour of four or eight digits and offers another way to write it: the rgba()
// numbers when alpha is below 1, otherwise the forms ColorClass gives for the plain colour. digits
// is the index just past the "#".
void noteHexAlpha(StyleValueContext &ctx, StyleValueText t, size_t digits, int count)
{
    // The counter is bumped on each call, and the note is dropped once the count returned is above
    // 3.
    if (ctx.bumpCounter(L"csscolorrgbaorrrggbbaaused_msgcount") > 3)
        return;
    int red = 0, green = 0, blue = 0;
    double alpha = 1;
    const std::wstring hex(t.text + digits, static_cast<size_t>(count));
    std::wstring alternative;
    const wchar_t *part = nullptr;
    if (parseHexColorDigits(hex.c_str(), count, &red, &green, &blue, &alpha)) {
        if (alpha != 1) {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "%d,%d,%d,", red, green, blue);
            for (const char *c = buffer; *c != 0; ++c)
                alternative.push_back(static_cast<wchar_t>(*c));
            // Two decimals, written without the locale.
            const long hundredths = std::lround(alpha * 100);
            // The fraction is padded to two digits. Alpha 0.5 gives 50 hundredths and "0.50";
            // alpha 0.05 gives 5, which without the added zero would read "0.5".
            alternative += std::to_wstring(hundredths / 100) + L"." + (hundredths % 100 < 10 ? L"0" : L"") +
                           std::to_wstring(hundredths % 100);
            part = L"rgba";
        } else {
            // Alpha is 1 here, so the six-digit colour loses nothing.
            ColorClass colour((red << 16) | (green << 8) | blue);
            colour.formatFlags = ColorClass::formatAlternatives;
            alternative = colour.format().getString();
            part = L"forms";
        }
    }
    std::wstring note;
    if (ctx.referenceLinks()) {
        StrStore support;
        appendBrowserSupportNote(support, L"#RRGGBBAA", 0);
        note = support.getString();
    }
    CheckArgs args;
    // args holds bare pointers into alternative and note, so both strings must stay alive and
    // unchanged until report has been called.
    args.text1 = alternative.c_str();
    args.text3 = note.c_str();
    // part stays null when the digits could not be parsed; the message then goes out without a
    // named part and with an empty alternative.
    if (part != nullptr)
        ctx.report(CheckMessage::cssHexAlphaColor, args, {part}, 0, t.length);
    else
        ctx.report(CheckMessage::cssHexAlphaColor, args, {}, 0, t.length);
}

}  // namespace

// Tries each kind of colour at the first non-space character. The branch that recognises one moves
// pos past it and sets consumed; a branch that fails leaves pos alone, so the next can try the
// same text. What remains after pos then decides the result. valueType may be null; it is read on
// entry and set to 1 only on success, so a refusal leaves it as it was.
bool isStyleColor(StyleValueContext &ctx, StyleValueText t, uint32_t *valueType, uint32_t options)
{
    const uint32_t typeBefore = valueType != nullptr ? *valueType : 0;
    const ColorState state{ctx, options, (options & kCollectBits) != 0 || ctx.keepsColorList()};
    // 0 means valid; any other number is the note that explains the refusal.
    int32_t note = 0;
    // The quoted range is the whole value unless text after the colour is at fault, when it is
    // narrowed to begin there.
    size_t quoteBegin = 0;
    size_t quoteEnd = t.length;
    size_t pos = 0;
    try {
        while (pos < t.length && isStyleSpace(t.text[pos]))
            ++pos;
        const size_t start = pos;
        bool consumed = false;
        bool invalidHex = false;
        bool letterO = false;

        if (t.at(pos) == L'#') {
            size_t p = pos + 1;
            while (p < t.length && isHexOrO(t.text[p])) {
                letterO = letterO || t.text[p] == L'o' || t.text[p] == L'O';
                ++p;
            }
            const size_t count = p - pos - 1;
            consumed = true;
            // A lone "#" counts as a hex colour with a wrong digit count, so it gets note 345 and
            // isn't tried as a function or keyword.
            if (count == 0) {
                invalidHex = true;
            } else {
                const size_t digits = pos + 1;
                pos = p;
                if (count != 3 && count != 4 && count != 6 && count != 8) {
                    // An o has no digit value, so a colour containing one is never computed.
                    invalidHex = true;
                } else if (!letterO && state.collecting) {
                    const bool shortForm = count <= 4;
                    int32_t value = 0;
                    for (size_t i = 0; i < (shortForm ? 3u : 6u); ++i) {
                        const int digit = hexDigitValue(t.text[digits + i]);
                        // A short digit stands for the same digit twice, which is the digit times
                        // 17. "#f80" gives 255, 136 and 0, gathered as 0xFF8800; the long form
                        // takes in one digit, or four bits, at a time.
                        value = shortForm ? value * 256 + digit * 17 : value * 16 + digit;
                    }
                    // Opaque when the alpha digits, if any, are all f.
                    bool opaque = true;
                    for (size_t i = shortForm ? 3u : 6u; i < count; ++i)
                        opaque = opaque && hexDigitValue(t.text[digits + i]) == 15;
                    state.noteValue(value, opaque);
                }
                if ((count == 4 || count == 8) && (options & styleColorNotationNotes) != 0)
                    noteHexAlpha(ctx, t, digits, static_cast<int>(count));
            }
        } else if (t.at(pos) == L'-') {
            // Null means no known vendor prefix. An unknown prefix or name leaves consumed false,
            // and the text goes on to the functions and keywords below.
            const ColorKeywordTable *table = nullptr;
            static const ColorKeywordTable moz = ColorKeywordTable::vendorMoz, ms = ColorKeywordTable::vendorMs,
                                           webkit = ColorKeywordTable::vendorWebkit;
            if (beginsWith(t, pos, L"-moz-"sv))
                table = &moz;
            else if (beginsWith(t, pos, L"-ms-"sv))
                table = &ms;
            else if (beginsWith(t, pos, L"-webkit-"sv))
                table = &webkit;
            if (table != nullptr) {
                const ColorKeywordMatch match = matchColorKeyword(*table, t.text + pos, t.length - pos);
                if (match.length != 0) {
                    const std::wstring keyword(t.text + pos, match.length);
                    pos += match.length;
                    consumed = true;
                    ctx.noteColorName(keyword, 2);
                    if (state.collecting)
                        state.noteValue(colorNameToRgb(keyword.c_str()));
                    // The counter comes last in the condition, so only uses that could be reported
                    // count towards the limit of three.
                    if (std::wstring_view(match.keyword) == L"-moz-use-text-color" &&
                        (options & styleColorNotationNotes) != 0 &&
                        ctx.bumpCounter(L"csscolormozusetextcolorused_msgcount") <= 3) {
                        CheckArgs args;
                        args.text1 = keyword.c_str();
                        ctx.report(CheckMessage::cssMozUseTextColor, args, {}, 0, t.length);
                    }
                }
            }
        } else if (beginsWith(t, pos, L"transparent"sv)) {
            pos += 11;
            consumed = true;
            // wholeIs keeps the note back when more text follows, since the value is then refused
            // anyway. No value is noted for transparent, as it has no colour of its own to
            // compare.
            if (ctx.compatNote(7) && wholeIs(t, start, L"transparent"sv) &&
                (options & styleColorTransparentNote) != 0 && ctx.programFlag(kOldBrowserColorNotesFlag) &&
                ctx.bumpCounter(L"csscolortransparentused") <= 1) {
                const std::wstring token(t.text, t.length);
                CheckArgs args;
                args.text1 = token.c_str();
                ctx.report(CheckMessage::cssTransparentNote, args, {}, 0, t.length);
            }
        } else if (beginsWith(t, pos, L"currentcolor"sv)) {
            pos += 12;
            consumed = true;
            if (ctx.compatNote(7) && wholeIs(t, start, L"currentcolor"sv) &&
                (options & styleColorCurrentColorNote) != 0 && ctx.programFlag(kOldBrowserColorNotesFlag) &&
                ctx.bumpCounter(L"css_color_currentcolor_used_msgcount") <= 1) {
                const std::wstring token(t.text, t.length);
                CheckArgs args;
                args.text1 = token.c_str();
                ctx.report(CheckMessage::cssCurrentColorNote, args, {}, 0, t.length);
            }
        }

        // Without a "(" no function is read, and a letter begins only the names it begins: the
        // reader is asked only where it could answer yes (a refusal of it says nothing).
        if (!consumed && std::wstring_view(t.text + pos, t.length - pos).find(L'(') != std::wstring_view::npos) {
            // Of the caller's options, only styleColorFunctionNoDeclaration is passed to the
            // reader.
            const uint32_t mode = kReadColorFunction | (options & styleColorFunctionNoDeclaration);
            const bool letter = isAsciiLetter(t.at(pos));
            for (const ColorFunction &function : kColorFunctions) {
                size_t end = 0;
                int32_t colour = -1;
                if (letter && !beginsWith(t, pos, function.name))
                    continue;
                if (!ctx.readFunction(t.text, t.length, pos, function.name, mode, end, colour))
                    continue;
                // if() counts as a colour only where one is expected: the type on entry was 1, or
                // it was 0 and the outermost property names a colour. Otherwise the break leaves
                // pos and consumed untouched, and the value usually ends with note 342.
                if (function.name == L"if"sv &&
                    !(typeBefore == 1 || (typeBefore == 0 && ctx.outermostPropertyNamesColor())))
                    break;
                pos = end;
                consumed = true;
                // The colour may carry the styleColorNotOpaque flag beside its 24 colour bits. The
                // flag becomes the opaque argument and the mask leaves 0xRRGGBB; -1 is skipped
                // first, because its set bits would otherwise pass for white.
                if (function.computesColor && colour >= 0)
                    state.noteValue(colour & 0xffffff, (colour & static_cast<int32_t>(styleColorNotOpaque)) == 0);
                break;
            }
        }

        if (!consumed) {
            const wchar_t *rest = t.text + pos;
            const size_t restLength = t.length - pos;
            // Tables are tried in order and the first match wins. Names from the first two have a
            // fixed value; those from the system tables are recorded with mode 14 and give none.
            ColorKeywordMatch match = matchNamedColorKeyword(rest, restLength);
            int mode = 2;
            bool hasValue = true;
            if (match.length == 0)
                match = matchColorKeyword(ColorKeywordTable::rebeccaPurple, rest, restLength);
            if (match.length == 0) {
                mode = 14;
                hasValue = false;
                match = matchColorKeyword(ColorKeywordTable::system2, rest, restLength);
                if (match.length == 0)
                    match = matchColorKeyword(ColorKeywordTable::system4, rest, restLength);
            }
            if (match.length != 0) {
                const std::wstring keyword(rest, match.length);
                pos += match.length;
                consumed = true;
                ctx.noteColorName(keyword, mode);
                if (hasValue && state.collecting)
                    state.noteValue(colorNameToRgb(keyword.c_str()));
            }
        }

        // The order sets which fault is named when there are several: "#ffoof" has five digits and
        // an o, and gets 345, not 344. Leftover text is looked for only when the colour itself is
        // sound.
        if (!consumed) {
            note = 342;
        } else if (invalidHex) {
            note = 345;
        } else if (letterO) {
            note = 344;
        } else {
            // White space after the colour is allowed. For "red x" pos is 3 and rest becomes 4, so
            // note 343 quotes just the "x".
            size_t rest = pos;
            while (rest < t.length && isStyleSpace(t.text[rest]))
                ++rest;
            if (rest < t.length) {
                note = 343;
                quoteBegin = rest;
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(20110411105ULL, e);
    }

    // An excluded value is not judged: clearing the note sends it down the success path below, so
    // it is marked valid and returns true.
    if (note != 0 && ctx.hasDeclaration() && ctx.valueIsExcluded()) {
        ctx.setVarUsed();
        note = 0;
    }
    // The note is stored only when the caller asked for reports and there is a declaration;
    // otherwise false is the only sign of the refusal.
    if (note != 0) {
        if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
            ctx.addPendingNote(note, quoteBegin, quoteEnd, 0);
        return false;
    }
    if ((options & styleRecogniseReport) != 0 && ctx.hasDeclaration())
        ctx.setValid();
    if (valueType != nullptr)
        *valueType = 1;
    return true;
}
