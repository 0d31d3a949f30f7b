#pragma once
// The font grammars: the font shorthand, font-family (also the @font-face descriptor, which takes
// one name and records it), font-size, font-size-adjust, font-stretch and font-width, font-style
// and font-weight (StyleGrammarFonts.cpp); font-feature-settings, font-variation-settings,
// font-variant and its longhands, font-kerning, font-language-override, font-optical-sizing,
// font-palette and font-synthesis (StyleGrammarFontFeatures.cpp). The @font-face descriptor
// checks call the same grammars.
#include <string_view>

class StyleObject;
struct StyleValueToken;

// ---- StyleGrammarFonts.cpp ----
// The text between a quoted token's quotes; an unquoted token's text as it stands.
std::wstring_view fontStringText(const StyleObject &object, const StyleValueToken &token);
// The token is one of the keywords of the table (ended by an empty text).
bool isFontKeyword(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table);
bool checkFont(StyleObject &object);
bool checkFontFamily(StyleObject &object);
bool checkFontSize(StyleObject &object);
bool checkFontSizeAdjust(StyleObject &object);
// font-stretch and font-width.
bool checkFontWidth(StyleObject &object);
bool checkFontStyle(StyleObject &object);
bool checkFontWeight(StyleObject &object);

// The checks of one family name (the quoted text without its quotes, or unquoted words joined
// with single spaces), at the token. Modes: quoted (a comma in the name; with
// FontNameCheck::thenMisspelling the misspelling check after it), whitespace (white space just
// inside the quotes), misspelling ("ariel" as a word). The callers run them only while reporting.
namespace FontNameCheck {
enum : int { quoted = 1, whitespace = 3, misspelling = 4 };
enum : int { thenMisspelling = 0x1, callerReportsGeneric = 0x2 };
}  // namespace FontNameCheck
void checkFontFamilyName(StyleObject &object, const StyleValueToken &token, std::wstring_view name, int mode,
                         int options);

// The note on an ambiguous "normal" in the font shorthand, for the component named (up to 10 a
// document); nothing for any other property.
void noteAmbiguousNormal(StyleObject &object, const StyleValueToken &token, const wchar_t *component);

// ---- StyleGrammarFontFeatures.cpp ----
// The property function of font-feature-settings and font-variation-settings: their grammars
// (the advisories of the properties come with their handlers).
bool checkFontFeatureSettings(StyleObject &object);
bool checkFontVariationSettings(StyleObject &object);
bool checkFontVariant(StyleObject &object);
bool checkFontVariantAlternates(StyleObject &object);
bool checkFontVariantCaps(StyleObject &object);
bool checkFontVariantEastAsian(StyleObject &object);
bool checkFontVariantEmoji(StyleObject &object);
bool checkFontLanguageOverride(StyleObject &object);
bool checkFontPalette(StyleObject &object);
bool checkFontSynthesis(StyleObject &object);
// The keyword sets of font-variant and its longhands; the combinations take each set at most
// once, in any order.
bool matchEastAsianVariantValues(StyleObject &object);
bool matchEastAsianWidthValues(StyleObject &object);
bool matchHistoricalLigValues(StyleObject &object);
// <common-lig-values> || <discretionary-lig-values> || <historical-lig-values> ||
// <contextual-alt-values>
bool matchLigatures(StyleObject &object);
// <numeric-figure-values> || <numeric-spacing-values> || <numeric-fraction-values> ||
// slashed-zero || ordinal
bool matchNumeric(StyleObject &object);
// <east-asian-variant-values> || <east-asian-width-values> || ruby
bool matchEastAsian(StyleObject &object);

// "features-opentype", "features-aat" or "features-graphite".
bool matchFontFeaturesTech(StyleObject &object);
// Once a document under accessibility checking: the note on emoji presentation, at the token
// (null: at the value).
void noteFontVariantEmojiAccess(StyleObject &object, const StyleValueToken *token);
// A string of 3 or 4 characters that, trailing white space removed, is at least 3 upper-case
// ASCII letters.
bool isOpenTypeLanguageTag(std::wstring_view text);
