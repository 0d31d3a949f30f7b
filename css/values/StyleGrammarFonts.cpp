// The font shorthand, font-family with its name advisories, and the size, weight, style and
// width grammars the shorthand is made of.
#include "css/values/StyleGrammarFonts.h"

#include <string>
#include <unordered_set>

#include "core/StrStore.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "css/values/StyleVendorExtension.h"
#include "vocab/WordTests.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kFontId = CssPropertyId::font;

const wchar_t *const kSystemFonts[] = {L"caption",       L"icon",       L"menu", L"message-box",
                                       L"small-caption", L"status-bar", L""};
// The shorthand takes only these two variant words; the wider caps list belongs to the
// font-variant grammars.
const wchar_t *const kVariantCss2[] = {L"normal", L"small-caps", L""};
// In the shorthand the width can be one of these words only. checkFontWidth, for the property
// itself, also takes a percentage.
const wchar_t *const kWidthKeywords[] = {
    L"normal",        L"ultra-condensed", L"extra-condensed", L"condensed",      L"semi-condensed",
    L"semi-expanded", L"expanded",        L"extra-expanded",  L"ultra-expanded", L""};
// semi-condensed is left out on purpose of the note: it equals 87.5%, the value at which the
// percentage test in checkFontWidth stops.
const wchar_t *const kCondensedKeywords[] = {L"ultra-condensed", L"extra-condensed", L"condensed", L""};
const wchar_t *const kAbsoluteSizes[] = {L"xx-small", L"x-small",  L"small",     L"medium", L"large",
                                         L"x-large",  L"xx-large", L"xxx-large", L""};
const wchar_t *const kRelativeSizes[] = {L"larger", L"smaller", L""};
const wchar_t *const kFontMetrics[] = {L"ex-height", L"cap-height", L"ch-width", L"ic-width", L"ic-height", L""};

const wchar_t *const kWidthComponent = L"font-width/font-stretch";

bool isAsciiSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

// The wider generic-name test: the generic families, "-apple-system..." and "BlinkMacSystemFont".
bool isGenericFamilyName(const std::wstring &name)
{
    return isGenericFontFamily(name.c_str()) || isAppleSystemFontName(name.c_str()) ||
           isBlinkMacSystemFont(name.c_str());
}

// A counted note with the browser-support note of the feature as text1.
void supportNote(StyleObject &object, const StyleValueToken *at, CheckMessage message, const wchar_t *counter,
                 const wchar_t *feature)
{
    // The counter is asked only while reporting and allows three notes for each counter name.
    if (object.isQuiet() || !object.countNote(counter, 3))
        return;
    StrStore support;
    appendSupportLinkFor(object, support, feature);
    // The argument points into support, which has to live until the report call is done. A store
    // without a string gives empty text.
    const CheckArgs args{.text1 = support.getString() != nullptr ? support.getString() : L""};
    // Without a token the note is placed on the whole value, as for the two-value
    // font-size-adjust.
    if (at != nullptr) {
        object.report(message, at, args);
    } else {
        const LocStore where = object.getValueLocation();
        object.reportAt(message, &where, args);
    }
}

// The family names one font-family value has met: compared as written (after joining).
struct FamilyState {
    // One state is shared by all items of a value. Generic names have a set of their own, while
    // quoted and unquoted family names share the other, so "Foo" in quotes followed by a bare Foo
    // is a repeat.
    std::unordered_set<std::wstring> generic;
    std::unordered_set<std::wstring> names;
    bool genericSeen = false;
};

// A name met again gives the message, a new one is kept.
void noteRepeat(StyleObject &object, std::unordered_set<std::wstring> &seen, const std::wstring &name,
                CheckMessage message, const StyleValueToken &at)
{
    // insert gives false in second when the name was there already, so the lookup and the storing
    // are one step.
    if (!seen.insert(name).second)
        object.report(message, &at, {.text1 = name.c_str()});
}

// The joined words of an unquoted family name: its advisories.
void checkUnquotedName(StyleObject &object, const StyleValueToken &first, const std::wstring &name)
{
    // The searched word has five letters, so a shorter name cannot hold it. This is a rough test
    // on a lower-case copy; checkFontFamilyName then decides whether it is a word of its own.
    if (name.size() >= 5) {
        std::wstring lower(name);
        for (wchar_t &c : lower)
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c + 32);
        if (lower.find(L"ariel") != std::wstring::npos)
            checkFontFamilyName(object, first, name, FontNameCheck::misspelling, 0);
    }
    // An object without a rule is treated like a style attribute when the links of the message are
    // chosen.
    const bool attributeRule = object.rule == nullptr || object.rule->isStyleAttributeRule();
    const CheckParts parts{attributeRule ? L"links-attribute" : L"links-sheet"};
    const CheckArgs args{.text1 = name.c_str()};
    // At most one of the three advisories is given, and spaces come first: "Foo 5" is noted for
    // its space, "Foo5" for its digit.
    if (name.find(L' ') != std::wstring::npos) {
        if (object.countNote(L"css_font_family_name_has_whitespace_msgcount", 3))
            object.report(CheckMessage::cssFontFamilyUnquotedSpaces, &first, args, parts);
    } else if (name.find_first_of(L"0123456789") != std::wstring::npos) {
        if (object.countNote(L"css_font_family_name_has_digits_msgcount", 3))
            object.report(CheckMessage::cssFontFamilyUnquotedDigits, &first, args, parts);
    } else if (name.size() == 5 && object.isKeyword(first, L"fixed"sv)) {
        object.report(CheckMessage::cssFontFamilyFixed, &first);
    }
}

// <family-item>: a math or substitution function, a quoted name, a generic name or unquoted
// words.
bool matchFamilyItem(StyleObject &object, FamilyState &state)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // Functions are tried before names, so a math or substitution function can fill the place of a
    // whole item.
    if (object.isFunctionToken(*token) && checkStyleMathToken(&object, *token))
        return object.accept();
    // The word bold in first place makes the item fail, so a weight written behind the size is not
    // taken for a family name.
    if (object.isKeyword(*token, L"bold"sv))
        return object.restorePos(saved);
    // In a font-face context the name defines a family instead of choosing one. The tests for
    // generic names and repeats are skipped there, and the name is handed to the reporter.
    const bool fontFace = isFontFaceContext(object);
    const bool reporting = object.isReporting();
    if (object.isQuoted(*token)) {
        const std::wstring name(fontStringText(object, *token));
        if (reporting) {
            // The white space test runs on its own; the quoted test looks for a comma and goes on
            // to the misspelling because of the option. The generic message is left to the code
            // below, which has its own counter.
            checkFontFamilyName(object, *token, name, FontNameCheck::whitespace, 0);
            checkFontFamilyName(object, *token, name, FontNameCheck::quoted,
                                FontNameCheck::thenMisspelling | FontNameCheck::callerReportsGeneric);
        }
        if (fontFace) {
            if (reporting && object.getValArgs() != nullptr)
                object.getValArgs()->addFontFamilyName(name);
            return object.accept();
        }
        if (reporting) {
            // A quoted generic name is an ordinary family name. It is noted here and kept among
            // the names, and genericSeen stays false, so the list may still be told that it has no
            // generic family.
            if (isGenericFamilyName(name) && object.countNote(L"css_font_family_generic_quoted_msgcount", 10))
                object.report(CheckMessage::cssFontFamilyGenericQuoted, token, {.text1 = name.c_str()});
            noteRepeat(object, state.names, name, CheckMessage::cssFontFamilyRepeated, *token);
        }
        return object.accept();
    }
    const std::wstring written(object.tokenText(*token));
    if (!fontFace && isGenericFamilyName(written)) {
        // Set while quiet too, since it is a fact about the value and not a message.
        state.genericSeen = true;
        if (reporting)
            noteRepeat(object, state.generic, written, CheckMessage::cssFontFamilyGenericRepeated, *token);
        return object.accept();
    }
    // The first word is put back so that matchCustomIdentEx can judge it by the same rule as the
    // words after it.
    object.ungetToken();
    if (!matchCustomIdentEx(object, 0))
        return object.restorePos(saved);
    // The words of one name: bounded by the value's own tokens.
    std::wstring name = written;
    // The words are joined by one space however they were spaced in the source, so "Times   New
    // Roman" and "Times New Roman" become the same name for the repeat test.
    while (matchCustomIdentEx(object, 0)) {
        name += L' ';
        name += object.tokenText(*object.lastToken());
    }
    if (reporting)
        checkUnquotedName(object, *token, name);
    if (fontFace) {
        if (reporting && object.getValArgs() != nullptr)
            object.getValArgs()->addFontFamilyName(name);
    } else if (reporting) {
        noteRepeat(object, state.names, name, CheckMessage::cssFontFamilyRepeated, *token);
    }
    return object.accept();
}

// The number of font-weight: digits, an optional leading minus and decimal point; no exponent,
// sign or unit. False for any other text.
bool readWeightNumber(std::wstring_view text, double &value)
{
    // The form is checked here before the number is read. "700" and "-100" pass, the latter to be
    // judged by the range test in checkFontWeight. "+400", "1e3" and "12px" fail at the first
    // character that does not belong, which lets 12px go on to the font size.
    size_t i = 0;
    if (i < text.size() && text[i] == L'-')
        ++i;
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c >= L'0' && c <= L'9')
            digits = true;
        else if (c == L'.' && !point)
            point = true;
        else
            return false;
    }
    // Text such as "-" or "." has passed the loop without a digit and is no number.
    if (!digits)
        return false;
    const StyleNumberRead read = readStyleNumber({text.data(), text.size()}, 0);
    value = read.value;
    return true;
}

// The shorthand's components before the size: style, variant, weight and width.
const wchar_t *const kComponentNames[] = {L"<'font-style'>", L"<font-variant-css2>", L"<'font-weight'>",
                                          L"<font-width-css3>"};

// One of the shorthand's components before the size, by its index.
bool matchComponent(StyleObject &object, int index)
{
    return index == 0   ? checkFontStyle(object)
           : index == 1 ? matchKeywordTable(object, kVariantCss2)
           : index == 2 ? checkFontWeight(object)
                        : matchKeywordTable(object, kWidthKeywords);
}

// The component taken already that the next token would be again (it is then consumed); -1
// when none.
int repeatedComponent(StyleObject &object, const StyleValueToken *const taken[4])
{
    // Tries the matchers of the components already taken on the next token. After "italic 700",
    // another italic matches component 0. On a match the cursor stays behind the component; after
    // a failure it goes back before the next try.
    const uint64_t saved = object.getPos();
    // The matchers also give notes. Quiet keeps this trial from raising them; checkFont matches
    // again when it keeps the component.
    const StyleObjectQuietGuard quiet(object);
    for (int i = 0; i < 4; ++i) {
        if (taken[i] == nullptr)
            continue;
        if (matchComponent(object, i))
            return i;
        object.restorePos(saved);
    }
    return -1;
}

}  // namespace

// Removes the quotes and nothing else: escapes stay as written. A string without its closing quote
// keeps its last character, because that is removed only when it equals the opening one.
std::wstring_view fontStringText(const StyleObject &object, const StyleValueToken &token)
{
    std::wstring_view text = object.tokenText(token);
    if (!object.isQuoted(token) || text.empty())
        return text;
    const wchar_t quote = text.front();
    text.remove_prefix(1);
    if (!text.empty() && text.back() == quote)
        text.remove_suffix(1);
    return text;
}

bool isFontKeyword(const StyleObject &object, const StyleValueToken &token, const wchar_t *const *table)
{
    // The table has to end with the empty string. A quoted token matches no entry, so "sub" in
    // quotes is not the keyword.
    for (; **table != 0; ++table)
        if (!object.isQuoted(token) && equalsTableWord(object.tokenText(token), *table))
            return true;
    return false;
}

// ---- Name advisories ----

void checkFontFamilyName(StyleObject &object, const StyleValueToken &token, std::wstring_view name, int mode,
                         int options)
{
    StyleReporter *reporter = object.getValArgs();
    // The location is used only when valid; the engine errors below otherwise get null as their
    // place.
    LocStore where = object.tokenLocation(token);
    const LocStore *place = where.isValid() ? &where : nullptr;
    const std::wstring text(name);
    switch (mode) {
    case FontNameCheck::quoted:
        if (reporter != nullptr && text.find(L',') != std::wstring::npos)
            reporter->engineError(StyleEngineError::fontNameWithComma, &object, place, text.c_str(), nullptr, 0);
        // The call goes one level deep only, since it asks for the misspelling test and passes no
        // options.
        if ((options & FontNameCheck::thenMisspelling) != 0)
            checkFontFamilyName(object, token, name, FontNameCheck::misspelling, 0);
        break;
    case FontNameCheck::whitespace:
        if (reporter != nullptr && !text.empty() && (isAsciiSpace(text.front()) || isAsciiSpace(text.back()))) {
            const std::wstring_view written = object.tokenText(token);
            // The message shows the quote the author used, which is the first character of the
            // token; an empty token gets the double quote.
            const wchar_t quote[] = {written.empty() ? L'"' : written.front(), 0};
            reporter->engineError(StyleEngineError::whitespaceAround, &object, place, text.c_str(), quote, 0);
        }
        break;
    case FontNameCheck::misspelling: {
        // Only the first "ariel" counts, and only as a word of its own.
        size_t at = std::wstring::npos;
        // Comparing i + 5 with the size keeps the unsigned arithmetic from wrapping for names
        // under five letters, for which the loop does not run.
        for (size_t i = 0; i + 5 <= text.size(); ++i) {
            size_t k = 0;
            // Setting bit 0x20 turns a capital ASCII letter into its small one: A is 0x41 and
            // becomes 0x61.
            while (k < 5 && (text[i + k] | 0x20) == L"ariel"[k])
                ++k;
            if (k == 5) {
                at = i;
                break;
            }
        }
        if (at == std::wstring::npos)
            break;
        // A word ends at a space or at an edge of the name. "Ariel Black" has a space at index 5
        // and is reported; "Arielle" has a letter there and is not.
        const bool before = at == 0 || text[at - 1] == L' ';
        const bool after = at + 5 == text.size() || text[at + 5] == L' ';
        if (before && after)
            object.report(CheckMessage::noteArielMisspelled, &token);
        break;
    }
    default: break;
    }
}

void noteAmbiguousNormal(StyleObject &object, const StyleValueToken &token, const wchar_t *component)
{
    // The style, weight and width grammars also serve their own properties, where normal has one
    // meaning. Only in the font shorthand, outside function arguments, could it stand for several
    // components.
    if (object.isQuiet() || !object.isPropertyId(kFontId) || isFunctionArgs(object))
        return;
    if (!object.countNote(L"css_font_normal_keyword_ambiguity_msgcount", 10))
        return;
    const std::wstring written(object.tokenText(token));
    object.report(CheckMessage::cssFontNormalAmbiguous, &token, {.text1 = written.c_str(), .text2 = component});
}

namespace {

// A value that is one keyword with a known vendor prefix (-apple-system-body), outside standards
// mode: a vendor system font, which the vendor rule answers for. Beside other parts
// ("bold -webkit-foo") the size is still missing.
bool leftToVendorRule(StyleObject &object)
{
    const StyleReporter *reporter = object.getValArgs();
    if (reporter != nullptr && reporter->standardsCompliant())
        return false;
    // The count covers the whole value, so token 0 below is its only token.
    if (object.tokenCount() != 1)
        return false;
    const StyleValueToken &token = *object.tokenAt(0);
    return token.kind == StyleTokenKind::ident && !object.isQuoted(token) &&
           knownVendorPrefixKind(object.tokenText(token)) != 0;
}

}  // namespace

// ---- Property grammars ----

bool checkFontFamily(StyleObject &object)
{
    // The state lives as long as this one value. The lambda refers to it, so names collected by
    // earlier items are seen by later ones.
    FamilyState state;
    auto item = [&state](StyleObject &o) { return matchFamilyItem(o, state); };
    // The bounds 1 and 1 allow a single family here; the call below has 0 as its upper bound,
    // which means no limit.
    if (isFontFaceContext(object))
        return matchCommaList(object, item, 1, 1, nullptr, 0);
    if (!matchCommaList(object, item, 1, 0, nullptr, 0))
        return false;
    // A var() may bring the generic family with it, so a value that uses one is not told that it
    // lacks it.
    if (object.isReporting() && !state.genericSeen && !object.usesVarFunction() &&
        object.countNote(L"css_font_family_no_generic_font_name_msgcount", 10))
        object.report(CheckMessage::cssFontFamilyNoGeneric, object.firstToken());
    return true;
}

bool checkFont(StyleObject &object)
{
    const uint64_t start = object.getPos();
    // A system font is a complete value: no size or family is asked for after it.
    if (matchKeywordTable(object, kSystemFonts))
        return true;
    // style, variant, weight, width: the token each was taken from.
    const StyleValueToken *taken[4] = {nullptr, nullptr, nullptr, nullptr};
    bool size = false;
    int components = 0;
    // Components come before the size, so the loop ends once the size is taken. In "700 12px
    // serif" the first pass takes 700 as the weight; in the second, 12px fits no component and
    // becomes the size. Ten passes leave room for repeated components, which are reported and
    // stepped over.
    for (int pass = 0; pass < 10 && !size; ++pass) {
        const uint64_t before = object.getPos();
        if (taken[0] == nullptr && checkFontStyle(object)) {
            // The token at the old position is kept and not the last one, because a style may be
            // longer than one token, as in "oblique 10deg". The weight below can be a function and
            // is handled the same way.
            taken[0] = object.tokenAt(before);
        } else if (taken[1] == nullptr && matchKeywordTable(object, kVariantCss2)) {
            taken[1] = object.lastToken();
            if (object.isKeyword(*taken[1], L"normal"sv))
                noteAmbiguousNormal(object, *taken[1], L"font-variant");
        } else if (taken[2] == nullptr && checkFontWeight(object)) {
            taken[2] = object.tokenAt(before);
        } else if (taken[3] == nullptr && matchKeywordTable(object, kWidthKeywords)) {
            taken[3] = object.lastToken();
            if (object.isKeyword(*taken[3], L"normal"sv))
                noteAmbiguousNormal(object, *taken[3], kWidthComponent);
        } else if (checkFontSize(object)) {
            size = true;
        } else {
            // Nothing free fits the token and it is no size. Either it repeats a component, or the
            // part before the size is over.
            const int repeated = repeatedComponent(object, taken);
            if (repeated < 0)
                break;
            // A "normal" taken earlier may stand for any component still free: "normal italic"
            // is a normal variant, weight or width and an italic style.
            int free = 0;
            // In "normal italic 12px serif" normal was first taken as the style. italic then
            // repeats component 0, and free becomes 1. The token of normal moves to place 1, the
            // variant, and italic is recorded as the style.
            while (free < 4 && taken[free] != nullptr)
                ++free;
            if (free < 4 && object.isKeyword(*taken[repeated], L"normal"sv)) {
                // The trial in repeatedComponent was quiet, so the component is matched once more
                // from its start to give its own notes.
                object.restorePos(before);
                matchComponent(object, repeated);
                taken[free] = taken[repeated];
                taken[repeated] = object.tokenAt(before);
                ++components;
                continue;
            }
            // While quiet a repeat is a plain failure: the loop ends without a size and the whole
            // value is refused.
            if (object.isQuiet()) {
                object.restorePos(before);
                break;
            }
            const std::wstring earlier(object.tokenText(*taken[repeated]));
            reportDuplicateComponent(object, kComponentNames[repeated], earlier.c_str());
            // The repeated component stays consumed, so the next pass goes on behind it. It is not
            // added to components.
            continue;
        }
        // The size is counted here as well, so a value such as "12px" ends with components at 1;
        // the choice of the family message below depends on that.
        ++components;
    }
    // A var() may stand for any part: failing is then the runner's question, not an error.
    if (!size) {
        if (object.isReporting() && !object.usesVarFunction() && !leftToVendorRule(object)) {
            const LocStore where = object.getValueLocation();
            object.reportAt(CheckMessage::cssFontSizeMissing, &where);
        }
        return object.restorePos(start);
    }
    // The line height is optional and peeking does not move the cursor, so without a slash the
    // family is read from the same place.
    const StyleValueToken *slash = object.peekToken();
    if (slash != nullptr && object.isDelimiter(*slash, L'/')) {
        const uint64_t atSlash = object.getPos();
        object.skipToken();
        if (!checkLineHeight(object)) {
            // While quiet, or with a var() that may supply the missing part, the value simply does
            // not match. Otherwise the message is given here and the method ends with acceptAt at
            // the slash, not with a failure.
            if (object.isQuiet() || object.usesVarFunction())
                return object.restorePos(start);
            object.report(CheckMessage::cssFontLineHeightExpected, slash);
            return object.acceptAt(atSlash);
        }
    }
    const uint64_t family = object.getPos();
    if (!checkFontFamily(object)) {
        if (object.isQuiet() || object.usesVarFunction())
            return object.restorePos(start);
        // A value that is one token and only a size gets a message of its own; any other value is
        // told that the family is missing.
        if (components == 1 && object.tokenCount() == 1) {
            const LocStore where = object.getLocation();
            object.reportAt(CheckMessage::cssFontOnlySize, &where);
        } else {
            const LocStore where = object.getValueLocation();
            object.reportAt(CheckMessage::cssFontFamilyMissing, &where);
        }
        return object.acceptAt(family);
    }
    if (usesViewportUnit(object))
        addViewportFontSizeNote(object);
    return true;
}

bool checkFontSize(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // The token was only looked at. It is put back for the matchers, while the pointer goes on
    // being used for the keyword tests and messages.
    object.ungetToken();
    if (matchKeywordTable(object, kAbsoluteSizes)) {
        if (object.isKeyword(*token, L"xxx-large"sv) && compatibilityNotes(object))
            supportNote(object, token, CheckMessage::cssFontSizeXxxLarge, L"css_font_size_xxx_large_used_msgcount",
                        L"xxx-large");
        return true;
    }
    // The two wrong words are treated differently: big gets its message and fails, while bigger,
    // below, is reported and consumed as if it were a size. While quiet, bigger gets no special
    // treatment and has to pass the later matchers.
    if (object.isKeyword(*token, L"big"sv)) {
        object.report(CheckMessage::cssFontSizeBig, token);
        return object.restorePos(saved);
    }
    if (matchKeywordTable(object, kRelativeSizes))
        return true;
    if (object.isKeyword(*token, L"bigger"sv) && object.isReporting()) {
        object.report(CheckMessage::cssFontSizeBigger, token);
        object.skipToken();
        return object.accept();
    }
    if (matchKeywordText(object, L"math"sv))
        return true;
    if (!matchNonNegativeLengthPercentage(object))
        return object.restorePos(saved);
    if (usesViewportUnit(object))
        addViewportFontSizeNote(object);
    return true;
}

bool checkFontSizeAdjust(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (matchKeywordText(object, L"none"sv) || matchNonNegativeNumber(object))
        return true;
    // A metric name is optional and needs a value after it. "ex-height 0.5" sets both flags,
    // "from-font" alone sets only second, and "ex-height" alone leaves second false, so the cursor
    // goes back.
    const bool metric = matchKeywordTable(object, kFontMetrics);
    const bool second = matchKeywordText(object, L"from-font"sv) || matchNonNegativeNumber(object);
    if (metric && second && compatibilityNotes(object))
        supportNote(object, nullptr, CheckMessage::cssFontSizeAdjustTwoValues,
                    L"css_font_size_adjust_two_value_syntax_compat_msgcount", L"font-size-adjust two-value");
    return second ? object.accept() : object.restorePos(saved);
}

bool checkFontWidth(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // normal is tested apart from the table, which holds it too, because it needs the note on its
    // ambiguity.
    if (object.isKeyword(*token, L"normal"sv)) {
        noteAmbiguousNormal(object, *token, kWidthComponent);
        return object.accept();
    }
    if (isFontKeyword(object, *token, kWidthKeywords)) {
        if (isFontKeyword(object, *token, kCondensedKeywords))
            addCondensedFontNote(object, *token);
        return object.accept();
    }
    object.ungetToken();
    if (token->kind == StyleTokenKind::percentage && !object.isQuoted(*token)) {
        const std::wstring_view text = object.tokenText(*token);
        const StyleNumberRead read = readStyleNumber({text.data(), text.size()}, 0);
        // Condensed means above 0 and below 87.5 percent: 75% gets the note, 87.5% does not. The
        // note is given before the value is matched, and reading the number does not move the
        // cursor.
        if ((read.flags & StyleNumberFlag::noNumber) == 0 && read.value > 0 && read.value < 87.5)
            addCondensedFontNote(object, *token);
    }
    uint32_t options = 0x1003400;
    // The quiet state is passed on as an option, so that the value matcher gives no messages of
    // its own either.
    if (object.isQuiet())
        options |= StyleValueOption::quiet;
    if (object.matchValueType(nullptr, StyleValueMask::percentage, options))
        return true;
    return object.restorePos(saved);
}

bool checkFontStyle(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"italic"sv)) {
        addItalicTextNote(object, *token);
        return object.accept();
    }
    if (object.isKeyword(*token, L"normal"sv)) {
        noteAmbiguousNormal(object, *token, L"font-style");
        return object.accept();
    }
    if (!object.isKeyword(*token, L"oblique"sv))
        return object.restorePos(saved);
    addItalicTextNote(object, *token);
    // The angle is optional, and oblique alone is accepted. Its position is kept so that the
    // support note can point at the angle and not at the keyword.
    const uint64_t angleAt = object.getPos();
    if (matchAngle(object) && compatibilityNotes(object))
        supportNote(object, object.tokenAt(angleAt), CheckMessage::cssFontStyleObliqueAngle,
                    L"css_font_style_oblique_angle_used_msgcount", L"oblique <angle>");
    return object.accept();
}

bool checkFontWeight(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    if (object.isKeyword(*token, L"bolder"sv) || object.isKeyword(*token, L"lighter"sv) ||
        object.isKeyword(*token, L"bold"sv))
        return object.accept();
    if (object.isKeyword(*token, L"normal"sv)) {
        noteAmbiguousNormal(object, *token, L"font-weight");
        return object.accept();
    }
    if (object.isFunctionToken(*token)) {
        // calc() and the other math functions give a <number> too.
        object.restorePos(saved);
        // The function is read again from its start as a number. The range test below is for
        // written numbers and is not reached on this path.
        return matchNumber(object) || object.restorePos(saved);
    }
    double value = 0;
    if (object.isQuoted(*token) || !readWeightNumber(object.tokenText(*token), value))
        return object.restorePos(saved);
    noteStyleNumberWriting(object, *token);
    // Both ends belong to the range: 1 and 1000 are accepted, 0.5 and 1001 are not.
    if (value >= 1 && value <= 1000)
        return object.accept();
    // In the shorthand a 0 is refused without a message, so that checkFont can try it as the size.
    // For font-weight itself a 0 is reported while reporting, like any other number outside the
    // range.
    if (object.isQuiet() || (value == 0 && object.isPropertyId(kFontId)))
        return object.restorePos(saved);
    object.report(CheckMessage::cssFontWeightRange, token);
    // After its message the number is accepted, so the value is not refused a second time as a
    // grammar error.
    return object.accept();
}
