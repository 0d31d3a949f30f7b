// The fill, filter and flexbox grammars.
#include "css/values/StyleGrammarFlex.h"
#include "core/MessageIds.h"

#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/db/StylePropertyIds.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleGrammarMisc.h"
#include "css/values/StyleGrammarViewTimeline.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"
#include "text/TextUtils.h"

using namespace std::string_view_literals;

namespace {

// data/css/property-ids.cssids
constexpr uint32_t kFilterId = CssPropertyId::filter;
constexpr int32_t kFilterVendorNoteId = MessageId::filterVendorNote;
constexpr int64_t kIeFilterLimit = 3;

const wchar_t *const kAnimationFill[] = {L"freeze", L"remove", L""};
const wchar_t *const kFillRules[] = {L"nonzero", L"evenodd", L""};
const wchar_t *const kFlexDirections[] = {L"row", L"column", L""};
const wchar_t *const kReversedFlexDirections[] = {L"row-reverse", L"column-reverse", L""};
const wchar_t *const kFlexWraps[] = {L"nowrap", L"wrap", L"wrap-reverse", L""};
// The empty string ends the table: isFilterFunction stops at the entry whose first character is
// zero, so a new name has to go in before it.
const wchar_t *const kFilterFunctions[] = {L"url",         L"blur",      L"brightness", L"contrast",
                                           L"drop-shadow", L"grayscale", L"hue-rotate", L"invert",
                                           L"opacity",     L"saturate",  L"sepia",      L""};

// A quoted token is refused before its name is read, and the name has to equal a table entry as a
// whole.
bool isFilterFunction(const StyleObject &object, const StyleValueToken &token)
{
    if (!object.isFunctionToken(token) || object.isQuoted(token))
        return false;
    const std::wstring_view name = functionName(object, token);
    for (const wchar_t *const *entry = kFilterFunctions; **entry != 0; ++entry)
        if (equalsTableWord(name, *entry))
            return true;
    return false;
}

// The value is written in the old IE filter syntax: tested once on a copy without white space.
bool isIeFilterSyntax(std::wstring_view value)
{
    // White space is dropped first so that spacing cannot hide a pattern: "Alpha( Opacity = 50 )"
    // packs to "Alpha(Opacity=50)", which holds both "alpha(" and "opacity=" when case is ignored.
    // The word alpha( alone is not enough; it needs opacity= or enabled= somewhere in the same
    // value.
    std::wstring packed;
    packed.reserve(value.size());
    for (const wchar_t c : value)
        if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r' && c != L'\f')
            packed.push_back(c);
    return containsAsciiNoCase(packed, L"progid:") || containsAsciiNoCase(packed, L"Microsoft") ||
           (containsAsciiNoCase(packed, L"alpha(") &&
            (containsAsciiNoCase(packed, L"opacity=") || containsAsciiNoCase(packed, L"enabled="))) ||
           containsAsciiNoCase(packed, L"gray()");
}

bool matchFlexGrowFactor(StyleObject &object)
{
    return object.matchValueType(nullptr, StyleValueMask::number, StyleValueOption::nonNegative);
}

bool matchFlexDirection(StyleObject &object)
{
    // The plain keywords are tried first, so the code below is reached with a reversed keyword or
    // with no direction at all, and row or column never raises the accessibility note.
    if (matchKeywordTable(object, kFlexDirections))
        return true;
    if (!matchKeywordTable(object, kReversedFlexDirections))
        return false;
    const StyleReporter *reporter = object.getValArgs();
    // countNote stands last in the condition, so the counter is touched only when the reporter,
    // the WCAG 2 option and the reporting state would let the message out.
    if (object.isReporting() && reporter != nullptr && reporter->accessibilityOptions().wcag2Accessibility() &&
        object.countNote(L"css_flex_dir_prop_nav_access_msgcount", 3))
        object.report(CheckMessage::cssFlexDirectionReverse, object.lastToken());
    return true;
}

bool matchFlexWrap(StyleObject &object)
{
    return matchKeywordTable(object, kFlexWraps);
}

bool matchFlexBasis(StyleObject &object)
{
    return matchKeywordText(object, L"content"sv) || matchSizeValue(object);
}

}  // namespace

bool matchFillRule(StyleObject &object)
{
    return matchKeywordTable(object, kFillRules);
}

bool checkDynamicRangeLimit(StyleObject &object)
{
    // Takes whatever the value holds: no keyword is compared, and the result is that of accept.
    object.consumeAll();
    return object.accept();
}

bool checkFill(StyleObject &object)
{
    return matchKeywordTable(object, kAnimationFill) || matchPaint(object);
}

bool checkFillOpacity(StyleObject &object)
{
    if (!object.matchValueType(nullptr, StyleValueMask::number | StyleValueMask::percentage,
                               StyleValueOption::opacityNotes))
        return false;
    const StyleValueToken *token = object.lastToken();
    // The percentage is recognised by the last written character: "50%" gets the compatibility
    // note, "0.5" does not. The test for empty text has to come before back(), which needs at
    // least one character.
    const std::wstring_view text = object.tokenText(*token);
    if (object.isReporting() && !object.isQuoted(*token) && !text.empty() && text.back() == L'%' &&
        object.countNote(L"css_fill_opacity_percent_value_compat_msgcount", 3)) {
        // The copy gives the message a null-terminated string, and it has to live until report
        // returns.
        const std::wstring name(object.getPropertyNameText());
        object.report(CheckMessage::cssFillOpacityPercentage, token, {.text1 = name.c_str()});
    }
    return true;
}

bool checkFilter(StyleObject &object)
{
    const bool filter = object.isPropertyId(kFilterId);
    // -ms-filter takes the old IE syntax, which is not checked: nothing is reported on it.
    if (filter && object.isValueKind5()) {
        setVarUsed(object);
        object.consumeAll();
        return object.accept();
    }
    if (matchKeywordText(object, L"none"sv))
        return true;
    const uint64_t start = object.getPos();
    uint64_t counted = 0;
    // Takes filter functions one after another. The first token that is not one is put back and
    // ends the loop, so what follows stays at the cursor for the caller.
    while (const StyleValueToken *token = object.nextToken()) {
        if (!isFilterFunction(object, *token)) {
            object.ungetToken();
            break;
        }
        // The name alone makes the function count; what checkFunction returns for the arguments
        // does not change the result here.
        checkFunction(object, *token);
        ++counted;
    }
    bool ieSyntax = false;
    // The old syntax is looked for only on filter itself and only when the loop took nothing. It
    // is searched in the text of the whole value, and the whole value is then consumed, whichever
    // token the loop stopped at.
    if (filter && counted == 0 && isIeFilterSyntax(object.getValueText())) {
        ieSyntax = true;
        setVarUsed(object);
        object.consumeAll();
        // Counted also while quiet, so that the limit is the document's.
        const bool shown = object.countNote(L"css_filter_forIE_used_msgcount", kIeFilterLimit);
        const StyleReporter *reporter = object.getValArgs();
        const bool standards = reporter != nullptr && reporter->standardsCompliant();
        if (shown && object.isReporting()) {
            // A location that is not valid is passed on as null instead of as a place.
            const LocStore where = object.getValueLocation();
            object.reportAt(standards ? CheckMessage::cssFilterIeSyntaxStd : CheckMessage::cssFilterIeSyntax,
                            where.isValid() ? &where : nullptr);
        }
    } else if (filter && counted > 0 && compatibilityNotes(object)) {
        if (StyleReporter *reporter = object.getValArgs())
            reporter->vendorPrefixNote(object, 65, kFilterVendorNoteId, 6);
    }
    // One filter function or the old syntax is enough for success. Otherwise the cursor returns to
    // the start, as for backdrop-filter written in the old syntax, since that branch is closed to
    // it.
    if (counted > 0 || ieSyntax)
        return object.accept();
    return object.restorePos(start);
}

bool checkFlex(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    const uint64_t saved = object.getPos();
    bool grow = false;
    bool basis = false;
    // Two passes cover the two parts, the factors and the basis, in either order. For "content 2
    // 1" the first pass finds no number and takes content as the basis, and the second takes 2 and
    // 1 as the factors. The factors are tried first, so a bare 0 is read as a factor before the
    // basis matcher can see it.
    for (int pass = 0; pass < 2; ++pass) {
        if (!grow && matchFlexGrowFactor(object)) {
            grow = true;
            // The second number is the shrink factor. It is optional, so a failed match is
            // ignored: the matcher leaves the cursor where it was.
            matchFlexGrowFactor(object);
        } else if (!basis && matchFlexBasis(object)) {
            basis = true;
        } else {
            break;
        }
    }
    // One part is enough. With neither, the cursor goes back to the saved position.
    return object.acceptOrRestore(grow || basis, saved);
}

bool checkFlexBasis(StyleObject &object)
{
    return matchFlexBasis(object);
}

bool checkFlexDirection(StyleObject &object)
{
    return matchFlexDirection(object);
}

bool checkFlexFlow(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool direction = false;
    bool wrap = false;
    // Direction and wrap may come in either order, each once: "wrap row" takes the wrap first and
    // the direction second. In "row row" the second word fits no free part, so the loop stops and
    // leaves it at the cursor.
    for (int pass = 0; pass < 2; ++pass) {
        if (!direction && matchFlexDirection(object))
            direction = true;
        else if (!wrap && matchFlexWrap(object))
            wrap = true;
        else
            break;
    }
    return object.acceptOrRestore(direction || wrap, saved);
}

bool checkFlexGrow(StyleObject &object)
{
    // The factor is a number that may not be negative; a percentage or a length is not in the
    // mask.
    return matchFlexGrowFactor(object);
}

bool checkFlexWrap(StyleObject &object)
{
    return matchFlexWrap(object);
}
