#pragma once
// The colour functions rgb(), rgba(), hsl(), hsla(), hwb(), lab(), lch(), oklab(), oklch() and
// color(), read character by character from the argument text the function-token reader found:
// their legacy comma form, the modern space form with "/" before the alpha, and the relative
// form "from <color>". Faults are reported where they are first met, then the function's syntax
// message; notes on the forms used follow a valid value. color-mix(), contrast-color(),
// color-contrast(), device-cmyk(), light-dark() and if() go to the function dispatcher.
#include <cstddef>
#include <cstdint>
#include <string_view>

class StyleFunctionTokenArgs;
class StyleObject;
struct StyleValueToken;

// The arguments of the record: true when they form the function's syntax (a name that is no
// colour function counts as valid). The record's colorValue gets the colour as 0xRRGGBB, -1 when
// it cannot be computed.
bool checkStyleColorFunction(StyleFunctionTokenArgs &record);

// The colour function at pos of the caller's token, read by the function-token reader in the
// mode (StyleReadMode, colour included) without copying the text: true when found (while quiet,
// when also valid); end is just past its ")" in the token, colour its value or -1.
bool readStyleColorToken(StyleObject &caller, const StyleValueToken &token, size_t pos, std::wstring_view name,
                         uint32_t mode, size_t &end, int32_t &colour);

// The dispatcher's colour names: the token's arguments checked by the colour reader, which
// reports by itself.
void checkStyleColorArguments(StyleObject &caller, const StyleValueToken &token);
