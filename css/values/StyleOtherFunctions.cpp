// The remaining function grammars: paint(), palette-mix(), running(), reversed(), scroll(),
// view(), steps(), the font feature-value functions, superellipse(), symbols(), the target
// functions and type() (a <syntax> inside attr(), an image's media type inside image-set()).
#include "css/values/StyleOtherFunctions.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/TextRows.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace Mask = StyleValueMask;
using Place = StyleNotePlace;

// Each of these keyword tables closes with an empty string. The calls pass no count with them, so
// keep that entry last when adding words.
const wchar_t *const kPalettes[] = {L"normal", L"light", L"dark", L""};
const wchar_t *const kAxes[] = {L"block", L"inline", L"x", L"y", L""};
const wchar_t *const kSuperellipseWords[] = {L"infinity", L"-infinity", L""};
const wchar_t *const kSymbolsTypes[] = {L"cyclic", L"numeric", L"alphabetic", L"symbolic", L"fixed", L""};
const wchar_t *const kSyntaxTypeNames[] = {
    L"angle",  L"color",      L"custom-ident", L"image",  L"integer", L"length", L"length-percentage",
    L"number", L"percentage", L"resolution",   L"string", L"time",    L"url",    L"transform-function",
    L""};

bool matchPalette(StyleObject &object)
{
    return matchKeywordTable(object, kPalettes) || matchDashedIdent(object) ||
           matchFunctionToken(object, L"palette-mix"sv);
}

// [ normal | light | dark | <dashed-ident> | palette-mix() ] && <percentage [0,100]>?
bool matchPaletteMixItem(StyleObject &object)
{
    return matchWithPercentage(object, matchPalette);
}

// Takes one or two values and leaves a third unread: "auto 10px 5px" stops before 5px. With none
// taken, restorePos puts the cursor back and supplies the false result, as it does in the other
// matchers here.
bool matchViewInset(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    int count = 0;
    while (count < 2 && (matchKeywordText(object, L"auto"sv) || matchLengthPercentage(object)))
        ++count;
    return count > 0 || object.restorePos(saved);
}

bool matchAxis(StyleObject &object)
{
    return matchKeywordTable(object, kAxes);
}

bool matchStringOrImage(StyleObject &object)
{
    return object.matchValueType(nullptr, Mask::string | Mask::image, 0);
}

// <syntax-single-component> <syntax-multiplier>?: an identifier, or "<" type-name ">".
bool matchSyntaxComponent(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    // After "<" there is no falling back to an identifier: the type name and ">" must both follow,
    // or the cursor returns to before the "<".
    if (matchKeywordText(object, L"<"sv)) {
        if (!matchKeywordTable(object, kSyntaxTypeNames) || !matchKeywordText(object, L">"sv))
            return object.restorePos(saved);
    } else if (!matchIdent(object)) {
        return object.restorePos(saved);
    }
    // The multiplier is optional, so a failed "+" does not matter. One at most is taken: after "#"
    // a following "+" stays unread.
    if (!matchKeywordText(object, L"#"sv))
        matchKeywordText(object, L"+"sv);
    return true;
}

bool matchSyntax(StyleObject &object)
{
    if (matchKeywordText(object, L"*"sv) || object.matchValueType(nullptr, Mask::string, 0))
        return true;
    if (!matchSyntaxComponent(object))
        return false;
    // A "|" counts only together with the component after it. For "<length> | <color> |" the loop
    // takes two components, puts the last "|" back and still answers true, which leaves that bar
    // for the caller to find.
    for (;;) {
        const uint64_t before = object.getPos();
        if (!matchKeywordText(object, L"|"sv) || !matchSyntaxComponent(object)) {
            object.restorePos(before);
            return true;
        }
    }
}

bool outerIsAttr(StyleObject &arguments)
{
    // The step goes outward twice: from these arguments to the value that holds the function, then
    // to the function whose arguments that value is. Either can be absent, as when the function
    // stands directly in a declaration, and the answer is then false.
    StyleObject *outer = arguments.getOuter();
    const StyleFunctionObject *function = outer != nullptr ? functionOfArguments(*outer) : nullptr;
    return function != nullptr && equalsAsciiNoCase(function->getName(), L"attr");
}

// <number> && <percentage>{1,2}?
bool matchLinearStop(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    bool number = false;
    bool lengths = false;
    // Two passes allow either order: "0.5 25% 75%" takes the number first and "25% 75% 0.5" the
    // percentages first. The two flags keep a part from being taken twice, so "0.5 0.7" stops
    // after 0.5. Percentages without a number are no stop, and the cursor goes back.
    for (int pass = 0; pass < 2; ++pass) {
        if (!number && object.matchValueType(nullptr, Mask::number, 0)) {
            number = true;
        } else if (!lengths && matchPercentage(object)) {
            // The second percentage is taken in the same pass as the first, so a number cannot
            // stand between the two.
            lengths = true;
            matchPercentage(object);
        } else {
            break;
        }
    }
    return number || object.restorePos(saved);
}

}  // namespace

bool matchLinearStopList(StyleObject &arguments)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, matchLinearStop, 1, 0, nullptr);
    list.setExpected(L"<linear-stop> value");
    return list.run();
}

bool matchPrefixedFunction(StyleObject &object, std::wstring_view name)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr || object.isQuoted(*token) || !object.isFunctionToken(*token))
        return object.restorePos(saved);
    std::wstring_view written = functionName(object, *token);
    // Only a single leading dash marks a prefix. In "-x-paint" the next dash is at index 2, so
    // "paint" is compared; "--paint" stays whole as a dashed name. "-paint" has no second dash and
    // becomes empty, so it does not match "paint".
    if (written.starts_with(L"-") && !written.starts_with(L"--")) {
        const size_t dash = written.find(L'-', 1);
        written = dash == std::wstring_view::npos ? std::wstring_view() : written.substr(dash + 1);
    }
    if (!equalsAsciiNoCase(written, name))
        return object.restorePos(saved);
    // The result is not used: a function with the right name is matched even when its arguments
    // fail their own check.
    checkFunction(object, *token);
    return object.accept();
}

bool checkPaintArguments(StyleObject &arguments)
{
    // The note comes before the arguments are read, so it is given whether or not they turn out to
    // be valid.
    giveFunctionNote(
        arguments, {CheckMessage::cssPaintFunctionNote, L"css_paint_func_compat_msgcount", 3, L"paint()", Place::name});
    arguments.getTokens();
    if (!matchIdent(arguments))
        return false;
    // A name alone is enough. Anything after it must begin with a comma, and a missing one is
    // reported.
    if (arguments.atEnd())
        return true;
    if (!matchComma(arguments, StyleObject::reportMissing))
        return false;
    matchDeclarationValue(arguments, 0);
    return true;
}

bool checkPaletteMixArguments(StyleObject &arguments)
{
    if (functionHasPlaces(arguments))
        giveFunctionNote(arguments, {CheckMessage::cssPaletteMixNote, L"css_palette_mix_function_compat_msgcount", 3,
                                     L"palette-mix()", Place::name});
    arguments.getTokens();
    // The position is kept so that a failure at any later point, in the method, the comma or the
    // items, leaves the cursor where it began. An example that passes is "in oklab, light 30%,
    // dark".
    const uint64_t saved = arguments.getPos();
    if (!matchColorInterpolationMethod(arguments) || !expectComma(arguments))
        return arguments.restorePos(saved);
    StyleListMatcher items(&arguments, StyleListMatcher::commaItems, matchPaletteMixItem, 2, 2, nullptr);
    items.setExpected(textRow(TextRow::cssValuesPaletteMixExpected));
    items.setReportMissingComma();
    return items.run() || arguments.restorePos(saved);
}

bool checkRunningArguments(StyleObject &arguments)
{
    arguments.getTokens();
    return matchCustomIdent(arguments);
}

bool checkReversedArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments, {CheckMessage::cssReversedNote, L"css_reversed_func_exp_used_msgcount", 3,
                                 L"reversed()", Place::name});
    arguments.getTokens();
    // matchCustomIdent refuses "none" inside reversed().
    return matchCustomIdent(arguments);
}

bool checkScrollArguments(StyleObject &arguments)
{
    // Both parts may be left out, so the result is ignored and empty arguments pass. Tokens that
    // fit neither part stay unread for the caller to judge.
    matchEitherOrder(arguments, matchScroller, matchAxis, false);
    return true;
}

bool checkViewArguments(StyleObject &arguments)
{
    // As in scroll(), nothing is required. The inset can itself be two values, so "inline auto
    // 10px" is an axis and one inset, in either order.
    matchEitherOrder(arguments, matchAxis, matchViewInset, false);
    return true;
}

bool checkStepsArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (!arguments.matchValueType(nullptr, Mask::integer, 0x9000004))
        return false;
    // A count with no comma after it is complete. Once the comma is taken a step position must
    // follow; if it does not, the comma is given back before the failure is answered.
    if (!matchCommaQuiet(arguments))
        return true;
    if (matchStepPosition(arguments))
        return true;
    arguments.ungetToken();
    return false;
}

// The list form is what sets this apart from the single name of checkStylisticArguments: "a, b" is
// read to its end here, while there b would be left unread.
bool checkStylesetArguments(StyleObject &arguments)
{
    arguments.getTokens();
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, matchIdent, 1, 0, nullptr);
    list.setExpected(L"<ident>");
    return list.run();
}

bool checkStylisticArguments(StyleObject &arguments)
{
    arguments.getTokens();
    return matchIdent(arguments);
}
// Swash and ornaments take one identifier just as stylistic does, so a change to
// checkStylisticArguments changes all three.
bool checkSwashArguments(StyleObject &arguments)
{
    return checkStylisticArguments(arguments);
}
bool checkOrnamentsArguments(StyleObject &arguments)
{
    return checkStylisticArguments(arguments);
}

bool checkSuperellipseArguments(StyleObject &arguments)
{
    arguments.getTokens();
    return matchKeywordTable(arguments, kSuperellipseWords) || arguments.matchValueType(nullptr, Mask::number, 0);
}

bool checkSymbolsArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments, {CheckMessage::cssSymbolsNote, L"css_symbols_func_compat_msgcount", 3,
                                 L"list-style symbols", Place::name});
    arguments.getTokens();
    if (!matchKeywordTable(arguments, kSymbolsTypes))
        return false;
    StyleListMatcher list(&arguments, StyleListMatcher::spaceItems, matchStringOrImage, 1, 0, nullptr);
    list.setExpected(L"\"<string> | <image>\" value");
    return list.run();
}

// The arguments are not held to a grammar of their own here; after the note they go whole to
// consumeNonEmptyArguments. The two functions below work the same way.
bool checkTargetCounterArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments,
                     {CheckMessage::cssTargetCounterNote, L"css_target_counter_compat_msgcount", 3, L"", Place::name});
    return consumeNonEmptyArguments(arguments);
}

bool checkTargetCountersArguments(StyleObject &arguments)
{
    giveFunctionNote(
        arguments, {CheckMessage::cssTargetCountersNote, L"css_target_counters_compat_msgcount", 3, L"", Place::name});
    return consumeNonEmptyArguments(arguments);
}

bool checkTargetTextArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments,
                     {CheckMessage::cssTargetTextNote, L"css_target_text_compat_msgcount", 3, L"", Place::name});
    return consumeNonEmptyArguments(arguments);
}

bool checkTypeArguments(StyleObject &arguments)
{
    arguments.getTokens();
    // The attr() case is settled before the note, so a type() inside attr() never gets the
    // image-set() note.
    if (outerIsAttr(arguments))
        return matchSyntax(arguments);
    if (compatibilityNotes(arguments))
        giveFunctionNote(arguments, {CheckMessage::cssTypeFunctionNote, L"css_type_func_compat_msgcount", 3,
                                     L"image-set() type", Place::name});
    const StyleValueToken *token = arguments.nextToken();
    if (token == nullptr)
        return false;
    // An unquoted token is put back so that the caller finds it unread. With no token at all there
    // is nothing to put back.
    if (!arguments.isQuoted(*token)) {
        arguments.ungetToken();
        return false;
    }
    StyleReporter *reporter = arguments.getValArgs();
    // The media type affects only what is reported, not the result: an unsuitable string is still
    // accepted below, so quiet and reporting runs match alike.
    if (arguments.isReporting() && reporter != nullptr) {
        std::wstring_view type = arguments.tokenText(*token);
        // The token text includes its quotes: "image/png" with them has 11 characters, and
        // substr(1, 9) leaves the bare type. The size test keeps the subtraction from wrapping
        // round on a shorter text.
        if (type.size() >= 2)
            type = type.substr(1, type.size() - 2);
        if (!reporter->checkText(StyleReporter::TextCheck::imageMediaTypeHolds, type, nullptr)) {
            // The view is not ended by a null, so the message argument needs a copy that is, alive
            // until report() returns.
            const std::wstring shown(type);
            arguments.report(CheckMessage::cssTypeNotImage, token, {.text1 = shown.c_str()});
        }
    }
    return arguments.accept();
}
