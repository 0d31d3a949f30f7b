// The basic value-type matchers shared by the property and function grammars.
#include "css/values/StyleBasicMatchers.h"

#include <memory>
#include <string>

#include "core/AsciiCase.h"
#include "core/WideText.h"
#include "css/db/StylePropertyAnswers.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleSubGrammars.h"
#include "css/values/StyleValueRunner.h"

using namespace std::string_view_literals;

namespace {

// Type masks and options of the value-type checker.
namespace Mask {
// Each value is one bit, so a matcher that takes several types joins them: length | percentage is
// 0x3.
enum : uint32_t {
    length = 0x1,
    percentage = 0x2,
    color = 0x8,
    angle = 0x20,
    image = 0x10000,
    integer = 0x40000,
    anyNumber = 0x100000,
};
}  // namespace Mask
namespace Range {
// A range travels in its own argument, apart from the type mask. positiveInteger contains the
// nonNegative bit 0x1000000 together with two further bits.
enum : uint32_t {
    any = 0,
    nonNegative = 0x1000000,
    positiveInteger = 0x9000004,
};
}  // namespace Range

// The mask-based wrappers below all come through here, so they share the null first argument and
// differ in mask and range alone.
bool matchType(StyleObject &object, uint32_t mask, uint32_t range)
{
    return object.matchValueType(nullptr, mask, range);
}

// The closing L"" is the end mark. The tables are handed on as bare pointers without a count, so a
// new word has to go before it.
const wchar_t *const kLineStyles[] = {L"none",   L"hidden", L"dotted", L"dashed", L"solid", L"double",
                                      L"groove", L"ridge",  L"inset",  L"outset", L""};
const wchar_t *const kLineWidths[] = {L"thin", L"medium", L"thick", L""};
const wchar_t *const kFontTechColors[] = {L"color-COLRv0", L"color-COLRv1", L"color-SVG",
                                          L"color-sbix",   L"color-CBDT",   L""};
// Refused by matchIdentEx under refuseQueryWords. The list differs from kQueryWords, which serves
// matchCustomIdentEx: "only" and "layer" stand here alone, "none" stands there alone.
const wchar_t *const kMediaQueryWords[] = {L"and", L"not", L"only", L"or", L"layer", L""};
const wchar_t *const kQueryWords[] = {L"none", L"and", L"not", L"or", L""};

// Whole words are compared, not prefixes. With anyCase the text is folded, so "SPAN" finds "span";
// without it the spelling has to agree to the letter.
bool inTable(std::wstring_view text, const wchar_t *const *table, bool anyCase)
{
    // The empty word ends the table, so no word is empty: the first character rules most words
    // out before their length is measured.
    if (text.empty())
        return false;
    const wchar_t first = anyCase ? asciiToLower(text[0]) : text[0];
    // The walk ends at the entry whose first character is the terminator. A table without that
    // entry would be read past its end.
    for (const wchar_t *const *entry = table; **entry != 0; ++entry) {
        if ((anyCase ? asciiToLower(**entry) : **entry) != first)
            continue;
        if (anyCase ? equalsTableWord(text, *entry) : text == *entry)
            return true;
    }
    return false;
}

// The lexical identifier test on a token: not quoted, not empty, no leading digit (nor '-' and a
// digit), name characters and escapes only.
bool isIdentifierToken(const StyleObject &object, const StyleValueToken &token)
{
    if (object.isQuoted(token))
        return false;
    const std::wstring_view text = object.tokenText(token);
    // The size test guards text[1]. "-1a" is refused here, while "--1" goes on because its second
    // character is a dash and not a digit.
    if (text.empty() || isDigitChar(text[0]) || (text[0] == L'-' && text.size() > 1 && isDigitChar(text[1])))
        return false;
    // One pass for the common token without escapes; a backslash anywhere sends it to the reader.
    size_t i = 0;
    while (i < text.size() && text[i] != L'\\' && isCssNameChar(text[i]))
        ++i;
    if (i == text.size())
        return true;
    // The scan stopped on a backslash or on a character that no name may hold. With no backslash
    // from here on it was the latter, and the token fails without a copy being made.
    if (text.find(L'\\', i) == std::wstring_view::npos)
        return false;
    // Escapes read on to the end of their text: a terminated copy keeps them inside the token.
    const std::wstring copy(text);
    // The reading starts again at the first character, and skipCssNameChar itself moves p; the
    // loop has no step of its own.
    const wchar_t *p = copy.c_str();
    while (*p != 0)
        if (!skipCssNameChar(p))
            return false;
    return true;
}

// An identifier other than "default" and the CSS-wide keywords.
bool isCustomIdentToken(const StyleObject &object, const StyleValueToken &token)
{
    // Compared as whole words, so "revert-layer" needs its own entry beside "revert", and an
    // identifier such as "initial-x" stays allowed.
    static const wchar_t *const excluded[] = {L"default",      L"inherit", L"initial", L"revert",
                                              L"revert-layer", L"unset",   L""};
    return isIdentifierToken(object, token) && !inTable(object.tokenText(token), excluded, true);
}

// The words a property reserves from its <custom-ident>s: exact and any-case lists.
struct CustomIdentExclusion {
    // Compared with the id of the declaration's property; the names beside the rows of kExclusions
    // are comments and take no part in the lookup.
    uint32_t propertyId;
    // Neither list may be null, since inTable reads the first entry at once. A property without
    // words of one kind points to kEmpty.
    const wchar_t *const *anyCase;
    const wchar_t *const *exact;
};

// Serves in both columns of kExclusions, with different results: for animation-name "None" is
// reserved as well, for view-transition-name only the exact "none" is.
const wchar_t *const kNone[] = {L"none", L""};
// Holds nothing but the end mark, so a lookup in it fails for whatever text is given.
const wchar_t *const kEmpty[] = {L""};
const wchar_t *const kContainerNameWords[] = {L"none", L"and", L"not", L"or", L""};
// Keywords, so excluded in any case: "Span a" is a span.
const wchar_t *const kGridLineWords[] = {L"span", L"auto", L""};
const wchar_t *const kListStyleTypeWords[] = {L"none", L"inline", L"outside", L""};
const wchar_t *const kScrollTimelineWords[] = {L"none",   L"local", L"defer", L"ancestor", L"block",
                                               L"inline", L"x",     L"y",     L""};
// The transition row pairs this list with kTransitionExact: "Ease" is reserved because case is
// folded here, while "Normal" stays free because that list is compared exactly.
const wchar_t *const kTransitionAnyCase[] = {L"ease",        L"linear",     L"ease-in",  L"ease-out",
                                             L"ease-in-out", L"step-start", L"step-end", L""};
const wchar_t *const kTransitionExact[] = {L"normal", L"allow-discrete", L""};
const wchar_t *const kTransitionPropertyWords[] = {L"all", L"none", L""};
const wchar_t *const kWillChangeWords[] = {
    L"all", L"auto", L"contents", L"inherit", L"initial", L"none", L"scroll-position", L"unset", L"will-change", L""};

// @counter-style's descriptors reserve "none" only there.
constexpr uint32_t kCounterStyleOnly[] = {243, 670, 692};
constexpr uint8_t kCounterStyleContext = static_cast<uint8_t>(StyleDeclContext::counterStyle);

// isReservedIdent stops at the first row with the property's id, so a property needs a single row
// holding both of its lists; a second row for the same id would have no effect. The order of the
// rows does not matter.
const CustomIdentExclusion kExclusions[] = {
    {11, kNone, kEmpty},                          // animation
    {18, kNone, kEmpty},                          // animation-name
    {224, kNone, kEmpty},                         // counter-increment
    {225, kNone, kEmpty},                         // counter-reset
    {226, kNone, kEmpty},                         // counter-set
    {190, kContainerNameWords, kEmpty},           // container-name
    {243, kNone, kEmpty},                         // fallback
    {670, kNone, kEmpty},                         // speak-as
    {692, kNone, kEmpty},                         // system
    {311, kGridLineWords, kEmpty},                // grid-area
    {315, kGridLineWords, kEmpty},                // grid-column
    {317, kGridLineWords, kEmpty},                // grid-column-end
    {321, kGridLineWords, kEmpty},                // grid-column-start
    {323, kGridLineWords, kEmpty},                // grid-row
    {325, kGridLineWords, kEmpty},                // grid-row-end
    {329, kGridLineWords, kEmpty},                // grid-row-start
    {392, kEmpty, kListStyleTypeWords},           // list-style-type
    {654, kEmpty, kScrollTimelineWords},          // scroll-timeline
    {656, kEmpty, kScrollTimelineWords},          // scroll-timeline-name
    {753, kTransitionAnyCase, kTransitionExact},  // transition
    {757, kTransitionPropertyWords, kEmpty},      // transition-property
    {779, kEmpty, kNone},                         // view-transition-name
    {794, kEmpty, kWillChangeWords},              // will-change
};

// True means that the word may not serve as a <custom-ident> here. The caller has already passed
// it through isCustomIdentToken, so the CSS-wide keywords are not repeated in the tables.
bool isReservedIdent(const StyleObject &object, std::wstring_view text)
{
    const uint32_t id = object.getPropertyId();
    for (const CustomIdentExclusion &row : kExclusions) {
        if (row.propertyId != id)
            continue;
        // For the three descriptor ids the row counts only inside @counter-style. Elsewhere the
        // answer is false at once, and "none" is an ordinary name.
        for (uint32_t only : kCounterStyleOnly)
            if (only == id && !isContextId(object, kCounterStyleContext))
                return false;
        // A property that has a row is decided by it; the reversed() test below is reached by
        // properties without one.
        return inTable(text, row.anyCase, true) || inTable(text, row.exact, false);
    }
    // reversed(<counter-name>) may not name "none" either.
    return object.isFunctionNamed(L"reversed"sv) && equalsNoCase(text, L"none"sv);
}

// A function token whose text begins with "--" and a third character that is no digit.
bool isCustomFunctionToken(const StyleObject &object, const StyleValueToken &token)
{
    const std::wstring_view name = functionName(object, token);
    // The size test comes before the indexing, so name[2] exists when it is read. "--a" passes,
    // "--" is too short and "--1a" fails on its digit.
    return object.isFunctionToken(token) && name.size() > 2 && name[0] == L'-' && name[1] == L'-' &&
           !isDigitChar(name[2]);
}

// A name whose last five characters are "color", in any case.
bool endsWithColor(std::wstring_view name)
{
    // The size test has to come first: for a shorter name the subtraction would wrap round and
    // substr would throw. "color" and "Background-Color" pass, "colors" does not.
    return name.size() >= 5 && equalsNoCase(name.substr(name.size() - 5), L"color");
}

// Needs a test by id because the name ends in "olors", which endsWithColor refuses.
constexpr uint32_t kOverrideColorsId = 521;

}  // namespace

// ---- Thin wrappers ----

bool matchAngle(StyleObject &object)
{
    return matchType(object, Mask::angle, Range::any);
}
bool matchAngleOrNumber(StyleObject &object)
{
    // Both types are asked for in one call, so a token is judged once against the joined mask.
    return matchType(object, Mask::anyNumber | Mask::angle, Range::any);
}
bool matchAnglePercentage(StyleObject &object)
{
    return matchType(object, Mask::angle | Mask::percentage, Range::any);
}
bool matchImage(StyleObject &object)
{
    return matchType(object, Mask::image, Range::any);
}
bool matchAnyInteger(StyleObject &object)
{
    return matchType(object, Mask::integer, Range::any);
}
bool matchInteger(StyleObject &object)
{
    // The non-negative range is part of this matcher although its name does not say so. A grammar
    // that allows negative integers has to call matchAnyInteger.
    return matchType(object, Mask::integer, Range::nonNegative);
}
bool matchPositiveInteger(StyleObject &object)
{
    return matchType(object, Mask::integer, Range::positiveInteger);
}
bool matchLength(StyleObject &object)
{
    return matchType(object, Mask::length, Range::any);
}
bool matchNonNegativeLength(StyleObject &object)
{
    return matchType(object, Mask::length, Range::nonNegative);
}
bool matchLengthPercentage(StyleObject &object)
{
    return matchType(object, Mask::length | Mask::percentage, Range::any);
}
bool matchNonNegativeLengthPercentage(StyleObject &object)
{
    return matchType(object, Mask::length | Mask::percentage, Range::nonNegative);
}
bool matchLineStyle(StyleObject &object)
{
    return matchKeywordTable(object, kLineStyles);
}
bool matchLineWidth(StyleObject &object)
{
    // The keywords are tried first; when none fits the cursor has not moved, so the length check
    // sees the same token.
    return matchKeywordTable(object, kLineWidths) || matchNonNegativeLength(object);
}
bool matchFontTechColor(StyleObject &object)
{
    return matchKeywordTable(object, kFontTechColors);
}

// ---- Colours ----

bool matchColor(StyleObject &object)
{
    // The substitutes are tried after the checker has refused the token, so a real colour never
    // depends on the property's name.
    return matchType(object, Mask::color, Range::any) || matchColorVariable(object);
}

bool matchColorVariable(StyleObject &object)
{
    // The name test applies to plain declarations alone; override-colors is admitted by its id,
    // without that condition.
    const bool allowed = object.isPropertyId(kOverrideColorsId) ||
                         (isPlainDeclaration(object) && endsWithColor(object.asPropertyName()));
    if (!allowed)
        return false;
    if (matchVarToken(object))
        return true;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // A custom function counts as a match whatever checkFunction finds in it: the call is made for
    // its reports, and its result does not decide the match.
    if (token != nullptr && isCustomFunctionToken(object, *token)) {
        checkFunction(object, *token);
        return object.accept();
    }
    // restorePos puts the cursor back and gives false, which makes it the failing exit throughout
    // these matchers. It also covers the case of no token at all.
    return object.restorePos(saved);
}

// Reads "in", then tries a rectangular space, a polar space and a custom name in that order. A
// failure after "in" gives "in" back too, so the caller finds the value as it was.
bool matchColorInterpolationMethod(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (!matchKeywordText(object, L"in"sv))
        return false;
    // Kept now because lastToken moves on with every match, and the note below has to point at
    // "in".
    const StyleValueToken *in = object.lastToken();
    if (object.isReporting() && compatibilityNotes(object)) {
        // Inside color-mix() and palette-mix() the method is as old as the function itself.
        const std::wstring_view name = object.asPropertyName();
        // The counter is asked last, so color-mix() and palette-mix() do not reach it and cannot
        // use up the note that another function would get.
        if (!equalsNoCase(name, L"color-mix") && !equalsNoCase(name, L"palette-mix") &&
            object.countNote(L"css_color_interpolation_method_compat_msgcount", 1)) {
            StrStore support;
            appendSupportLinkFor(object, support, L"interpolation color space");
            CheckArgs args;
            // args holds a bare pointer into support, which therefore has to live until the report
            // is made. A missing string becomes empty text, not null.
            args.text1 = support.getString() != nullptr ? support.getString() : L"";
            object.report(CheckMessage::cssColorInterpolationMethodNote, in, args);
        }
    }
    if (matchRectangularColorSpace(object)) {
        if (object.isReporting()) {
            // Copied before the hue method is tried: a match there moves lastToken off the colour
            // space that the message names.
            const std::wstring written(object.tokenText(*object.lastToken()));
            // Only a whole hue method is misplaced here; its forgiving forms are for polar spaces.
            bool hueMethod = false;
            {
                // The inner braces end the quiet stretch before the report below; with the guard
                // still alive that message would be lost.
                const StyleObjectQuietGuard quiet(object);
                hueMethod = matchHueInterpolationMethod(object);
            }
            // For "in srgb shorter hue" written holds "srgb", and the message points at "hue", the
            // last token taken. The method as a whole still matches, so the caller does not add a
            // second complaint.
            if (hueMethod) {
                CheckArgs args;
                args.text1 = written.c_str();
                object.report(CheckMessage::cssHueMethodWithRectangularSpace, object.lastToken(), args);
            }
        }
        return object.accept();
    }
    if (matchPolarColorSpace(object)) {
        // The result is dropped on purpose because the hue method is optional: "in hsl" and "in
        // hsl longer hue" both match.
        matchHueInterpolationMethod(object);
        return object.accept();
    }
    // A custom colour space, named by an @color-profile rule.
    if (matchDashedIdent(object))
        return object.accept();
    if (object.isReporting()) {
        // When the value ends after "in" there is no next token, and the message is placed on the
        // last one taken.
        const StyleValueToken *at = object.peekToken();
        object.report(CheckMessage::cssColorSpaceExpected, at != nullptr ? at : object.lastToken());
    }
    return object.restorePos(saved);
}

// ---- Identifiers ----

bool matchIdent(StyleObject &object)
{
    return matchIdentEx(object, 0);
}

bool matchIdentEx(StyleObject &object, int options)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // Nothing was taken at the end of the value, so there is no position to restore.
    if (token == nullptr)
        return false;
    bool ok = isIdentifierToken(object, *token);
    // Whole words in any case are refused: "AND" fails, "android" is still an identifier.
    if (ok && (options & StyleMatchOption::refuseQueryWords) != 0)
        ok = !inTable(object.tokenText(*token), kMediaQueryWords, true);
    return object.acceptOrRestore(ok, saved);
}

// Works on a token already in the caller's hands and leaves the cursor alone. False means that the
// token is no identifier and that nothing was reported about it.
bool checkIdentToken(StyleObject &object, const StyleValueToken &token)
{
    if (isIdentifierToken(object, token))
        return true;
    if (object.isQuiet() || !tokenHasLocation(object, token))
        return false;
    // The message takes a terminated string, which a view into the token's text need not be. The
    // copy has to outlive the report.
    const std::wstring written(object.tokenText(token));
    CheckArgs args;
    args.text1 = written.c_str();
    object.report(CheckMessage::cssBadIdentifier, &token, args);
    return true;
}

bool matchCustomIdent(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // The token may still be ident(...). matchFunctionToken reads its token itself, so the cursor
    // has to go back first.
    if (!isCustomIdentToken(object, *token)) {
        object.restorePos(saved);
        return matchFunctionToken(object, L"ident"sv);
    }
    // A reserved word fails for good, without a try at ident(). In animation-name "none" passes
    // the identifier test, is found in kNone and is given back.
    return object.acceptOrRestore(!isReservedIdent(object, object.tokenText(*token)), saved);
}

// Unlike matchCustomIdent, this one applies no property's reserved words and takes no ident(...);
// the query words are refused on request.
bool matchCustomIdentEx(StyleObject &object, int options)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    bool ok = isCustomIdentToken(object, *token);
    if (ok && (options & StyleMatchOption::refuseQueryWords) != 0)
        ok = !inTable(object.tokenText(*token), kQueryWords, true);
    return object.acceptOrRestore(ok, saved);
}

bool matchDashedIdent(StyleObject &object)
{
    // Without options a bare "--" is accepted, since it passes the identifier test and begins with
    // two dashes. matchCustomPropertyName is the variant that refuses it.
    return matchDashedIdentEx(object, 0);
}

bool matchCustomPropertyName(StyleObject &object)
{
    return matchDashedIdentEx(object, StyleMatchOption::refuseBareDashes);
}

bool matchDashedIdentEx(StyleObject &object, int options)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // Has to come before the general test, which would accept "--". A quoted token is let through
    // here because isCustomIdentToken refuses it anyway.
    if ((options & StyleMatchOption::refuseBareDashes) != 0 && !object.isQuoted(*token) && text == L"--"sv)
        return object.restorePos(saved);
    if (isCustomIdentToken(object, *token) && text.starts_with(L"--"))
        return object.accept();
    // A name built by ident(...) is accepted in place of a written one, whatever the name turns
    // out to be; its dashes are not tested here.
    object.restorePos(saved);
    return matchFunctionToken(object, L"ident"sv);
}

// ---- Function tokens ----

bool matchFunctionToken(StyleObject &object, std::wstring_view name)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    const std::wstring_view text = object.tokenText(*token);
    // Only the start is compared, because the text of a function token goes on with its
    // parenthesis. This also bounds the index used below.
    if (object.isQuoted(*token) || text.size() < name.size() || !equalsNoCase(text.substr(0, name.size()), name))
        return object.restorePos(saved);
    // The parenthesis has to follow the name directly. With the name "ident", the text "identity("
    // has an "i" at index 5 and is refused, "ident(" matches.
    if (object.isFunctionToken(*token) && text.size() > name.size() && text[name.size()] == L'(') {
        checkFunction(object, *token);
        return object.accept();
    }
    // Reports a name set apart from its parenthesis, as in "ident (a)". The match fails all the
    // same; a longer word sharing the prefix is dropped by that function's own comparison.
    checkFunctionNameSpace(object, *token, name, 0);
    return object.restorePos(saved);
}

void checkFunctionNameSpace(StyleObject &object, const StyleValueToken &token, std::wstring_view name, int options)
{
    // The whole text has to equal the name here, so callers may pass a token of which they have
    // compared only the beginning.
    if (object.isQuiet() || object.isQuoted(token) || !equalsNoCase(object.tokenText(token), name))
        return;
    // With spaceAfterParenSeen the caller has already met the parenthesis, as
    // matchDeclarationValue has, and the look ahead is left out.
    if ((options & StyleMatchOption::spaceAfterParenSeen) == 0) {
        const StyleValueToken *next = object.getValueToken(&token);
        if (next == nullptr || !object.isDelimiter(*next, L'('))
            return;
    }
    // The message shows the name in lower case, so "VAR (" is reported as "var". The copy also
    // supplies the terminated string.
    std::wstring lower(object.tokenText(token));
    for (wchar_t &c : lower)
        c = asciiToLower(c);
    CheckArgs args;
    args.text1 = lower.c_str();
    object.report(CheckMessage::cssFunctionNameSpace, &token, args);
}

// ---- Others ----

bool matchDecibel(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    // An optional sign, digits with at most one point, then exactly "dB": no exponent. A '+'
    // is a sign as in any <number> ("+3dB" raises the volume).
    const std::wstring_view text = object.tokenText(*token);
    // digits counts both sides of the point. ".5dB" has one and passes, "-.dB" has none and fails.
    size_t p = 0, digits = 0;
    if (p < text.size() && (text[p] == L'-' || text[p] == L'+'))
        ++p;
    for (; p < text.size() && isDigitChar(text[p]); ++p)
        ++digits;
    if (p < text.size() && text[p] == L'.')
        for (++p; p < text.size() && isDigitChar(text[p]); ++p)
            ++digits;
    // What is left after the number has to be the unit exactly. "-1.5dB" stops at index 4 and
    // leaves "dB"; "3e2dB" leaves "e2dB" and fails. p is at most the text's size, so substr cannot
    // throw.
    if (object.isQuoted(*token) || digits == 0 || text.substr(p) != L"dB")
        return object.restorePos(saved);
    return true;
}

// Checks just the shape of the declaration: an identifier, a colon and at least one value token
// with its parentheses closed. Whether the value suits the property is left to the queued check.
bool matchDeclaration(StyleObject &object, int options)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *name = object.nextToken();
    if (name == nullptr)
        return false;
    if (!isIdentifierToken(object, *name))
        return object.restorePos(saved);
    const StyleValueToken *colon = object.nextToken();
    if (colon == nullptr || !object.isDelimiter(*colon, L':'))
        return object.restorePos(saved);
    // first and last mark the ends of the value. The token that ends the scan is not recorded, so
    // neither ";" nor the outer ")" falls inside the span.
    const StyleValueToken *first = nullptr;
    const StyleValueToken *last = nullptr;
    uint64_t depth = 0;
    bool seen = false;
    for (const StyleValueToken *token = object.nextToken(); token != nullptr; token = object.nextToken()) {
        // Ends the scan at any depth. If a "(" is still open, the depth test after the loop turns
        // this into a failure.
        if (object.isDelimiter(*token, L';')) {
            if ((options & StyleMatchOption::takeSemicolon) == 0)
                object.ungetToken();
            break;
        }
        if (object.isDelimiter(*token, L')')) {
            // A ")" without a partner in the value closes the condition around the declaration, so
            // it is handed back for the caller to read.
            if (depth == 0) {
                object.ungetToken();
                break;
            }
            --depth;
        } else {
            if (object.isDelimiter(*token, L'('))
                ++depth;
            seen = true;
        }
        if (first == nullptr)
            first = token;
        last = token;
    }
    // Catches "name:" with nothing after it as well as an unclosed "(". Past this point first and
    // last are both set, which the span below relies on.
    if (!seen || depth != 0)
        return object.restorePos(saved);
    if ((options & StyleMatchOption::queueDeclaration) != 0 && object.isReporting() && object.getValArgs() != nullptr) {
        const StrStoreEx *source = object.source;
        if (source != nullptr) {
            auto declaration = std::make_unique<StyleObject>(object.getValArgs());
            // Token offsets count from the start of the value, while the new object needs places
            // in the source. For "color: red" with a base of 40 the name covers 40 to 45 and the
            // value 47 to 50, ends excluded.
            const int64_t base = object.value.begin;
            declaration->setPropertyName(*source, static_cast<size_t>(base + name->offset),
                                         static_cast<size_t>(base + name->offset + name->length));
            declaration->setValueSpan(*source, base + first->offset, base + last->offset + last->length);
            object.getValArgs()->queueDeclaration(declaration);
        }
    }
    return object.accept();
}

namespace {

// The notations that can make a value unparseable, or that a later substitution reads: a bad
// url() and a malformed var() or env().
bool isParsedInOwnValue(std::wstring_view name)
{
    return equalsAsciiNoCase(name, L"url") || equalsAsciiNoCase(name, L"var") || equalsAsciiNoCase(name, L"env");
}

}  // namespace

// Scans to the end of the value or to the first token that cannot belong to it. reason doubles as
// the state: null means that nothing is wrong so far, and its text goes into the message.
bool matchDeclarationValue(StyleObject &object, int options)
{
    const StyleValueToken *token = object.nextToken();
    // An empty value is no <declaration-value>; it fails here without a message.
    if (token == nullptr)
        return false;
    uint64_t parens = 0, brackets = 0, braces = 0;
    // The bracket opened last, of whatever kind; it gives the place for a message about one left
    // unclosed.
    const StyleValueToken *opening = nullptr;
    const wchar_t *reason = nullptr;
    const StyleValueToken *stopped = nullptr;
    // The cursor stays just past the token where a failure stopped the scan.
    for (; token != nullptr && reason == nullptr; token = reason == nullptr ? object.nextToken() : token) {
        // Strings are skipped whole, so a ";" or a bracket inside quotes neither ends the value
        // nor changes a count.
        if (object.isQuoted(*token))
            continue;
        // A function token brings its own parentheses along, so it bypasses the counters. With
        // ownValueOnly, notations other than url(), var() and env() pass unchecked.
        if (object.isFunctionToken(*token)) {
            if ((options & StyleMatchOption::ownValueOnly) == 0 || isParsedInOwnValue(functionName(object, *token)))
                checkFunction(object, *token);
            continue;
        }
        // Brackets, ";" and "!" are tokens of one character, so a longer token cannot affect the
        // balance.
        if (token->length != 1)
            continue;
        // Only a top-level ';' or '!' ends the value: inside a block of any of the three kinds
        // both are just tokens of it.
        const bool topLevel = parens == 0 && brackets == 0 && braces == 0;
        switch (object.tokenText(*token)[0]) {
        case L'!':
            if (topLevel)
                reason = L"bang";
            break;
        case L'(':
            ++parens;
            opening = token;
            if (object.isReporting()) {
                // "name (": the name of a known function written apart from its parenthesis.
                const StyleValueToken *before = object.tokenBeforeLast();
                // For "(" as the first token there is no name before it, and a string before it is
                // no function name either.
                if (before != nullptr && before != token && !object.isQuoted(*before)) {
                    const std::wstring name(object.tokenText(*before));
                    if (isStyleFunctionName(name.c_str()))
                        checkFunctionNameSpace(object, *before, name, StyleMatchOption::spaceAfterParenSeen);
                }
            }
            break;
        case L')':
            // A closer without an open partner stops the scan at once; this also keeps the
            // unsigned counter from wrapping below zero.
            if (parens == 0)
                reason = L"rparen";
            else
                --parens;
            break;
        case L';':
            if (topLevel) {
                // The ";" goes back to the caller. All three counters are zero at top level, so
                // the value can be accepted without the test for unclosed brackets.
                if ((options & StyleMatchOption::stopAtSemicolon) != 0) {
                    object.ungetToken();
                    return object.accept();
                }
                reason = L"semicolon";
            }
            break;
        case L'[':
            ++brackets;
            opening = token;
            break;
        case L'{':
            ++braces;
            opening = token;
            break;
        case L']':
            if (brackets == 0)
                reason = L"rbracket";
            else
                --brackets;
            break;
        case L'}':
            if (braces == 0)
                reason = L"rbrace";
            else
                --braces;
            break;
        default: break;
        }
        if (reason != nullptr)
            stopped = token;
    }
    const StyleValueToken *at = stopped;
    // The scan ran to the end, so what can still be wrong is an open bracket. One reason is given:
    // parentheses come before square brackets, and those before braces.
    if (reason == nullptr) {
        if (parens > 0)
            reason = L"lparen";
        else if (brackets > 0)
            reason = L"lbracket";
        else if (braces > 0)
            reason = L"lbrace";
        at = opening;
    }
    if (reason == nullptr)
        return object.accept();
    // The result does not depend on reporting: a quiet run fails in the same way, without the
    // message.
    if (object.isReporting()) {
        const CheckMessage message = object.isFunctionNamed(L"var") ? CheckMessage::cssVarDeclarationValueError
                                                                    : CheckMessage::cssDeclarationValueError;
        if (at != nullptr) {
            object.report(message, at, {}, {reason});
        } else {
            const LocStore where = object.getValueLocation();
            object.reportAt(message, &where, {}, {reason});
        }
    }
    // The cursor is not put back, so a caller that wants to try another grammar has to save the
    // position beforehand and restore it.
    return false;
}

bool skipValue(StyleObject &object)
{
    // Called for its effect on the object, as the result is unused; it comes before consumeAll,
    // which moves past the tokens.
    object.getTokens();
    object.consumeAll();
    return object.accept();
}
