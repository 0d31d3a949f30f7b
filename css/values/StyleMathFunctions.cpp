// The argument grammars of the math functions (abs() to tan(), progress() and the tree-counting
// functions): <calc-sum> lists of the calc() engine, a compatibility note first, then for some
// a rule on the type the arguments compute, and the type the function itself yields marked on
// its token for an enclosing calc().
#include <string>
#include <utility>
#include <vector>

#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

namespace T = StyleValueTypeCode;
using Place = StyleNotePlace;

constexpr const wchar_t *kCalcSum = L"<calc-sum> value";
const wchar_t *const kRoundingStrategies[] = {L"nearest", L"up", L"down", L"to-zero", L""};

bool matchSumItem(StyleObject &object)
{
    return matchCalcSumAny(object);
}
bool matchNumberSumItem(StyleObject &object)
{
    return matchCalcNumberSum(object);
}

// A comma list of <calc-sum> items (maximum 0: no limit).
bool matchSums(StyleObject &arguments, uint64_t minimum, uint64_t maximum, bool reportMissingComma,
               bool numbersOnly = false)
{
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems,
                          numbersOnly ? StyleGrammarRef(matchNumberSumItem) : StyleGrammarRef(matchSumItem), minimum,
                          maximum, nullptr);
    list.setExpected(numbersOnly ? textRow(TextRow::cssValuesNumberSumExpected) : kCalcSum);
    if (reportMissingComma)
        list.setReportMissingComma();
    return list.run();
}

// Two arguments' types as one: the rules of a calc() sum, said at the later argument, except that
// two of one type give that type.
uint32_t combineArgumentTypes(StyleObject &arguments, uint32_t left, uint32_t right, const StyleValueToken &at)
{
    if (left == right)
        return left;
    TypeClash clash;
    const uint32_t sum = addTypes(left, right, clash);
    if (clash != TypeClash::none && arguments.isReporting()) {
        const std::wstring name = writtenFunctionName(arguments);
        CheckArgs args;
        args.text1 = name.c_str();
        args.text2 = getValueTypeName(left);
        args.text3 = getValueTypeName(right);
        arguments.report(clash == TypeClash::units ? CheckMessage::cssMathArgumentsIncompatibleUnits
                                                   : CheckMessage::cssMathArgumentsIncompatibleTypes,
                         &at, args);
    }
    return sum;
}

// The types of a function's arguments by the token each starts at; a list that reads an item
// again (a quiet probe, then the real one) replaces what it read there before.
struct ArgumentTypes {
    std::vector<std::pair<uint64_t, uint32_t>> items;

    void add(uint64_t start, uint32_t type)
    {
        while (!items.empty() && items.back().first >= start)
            items.pop_back();
        items.emplace_back(start, type);
    }
    // The type they resolve to together: 0 when one is unknown (a var(), a channel keyword) or
    // two disagree, which is said while the arguments report.
    uint32_t resolve(StyleObject &arguments) const
    {
        if (items.empty())
            return 0;
        uint32_t type = items.front().second;
        for (size_t i = 1; i < items.size() && type != 0; ++i) {
            const StyleValueToken *at = arguments.tokenAt(items[i].first);
            type =
                items[i].second == 0 || at == nullptr ? 0 : combineArgumentTypes(arguments, type, items[i].second, *at);
        }
        return type;
    }
};

// A <calc-sum> whose type is kept with the others.
bool matchTypedSum(StyleObject &arguments, ArgumentTypes &types)
{
    const uint64_t start = arguments.getPos();
    uint32_t type = 0;
    if (!matchCalcSum(arguments, type))
        return false;
    types.add(start, type);
    return true;
}

// A comma list of <calc-sum> items whose types are kept.
bool matchTypedSums(StyleObject &arguments, ArgumentTypes &types, uint64_t minimum, uint64_t maximum,
                    bool reportMissingComma, const wchar_t *expected = kCalcSum)
{
    auto item = [&types](StyleObject &object) { return matchTypedSum(object, types); };
    StyleListMatcher list(&arguments, StyleListMatcher::commaItems, StyleGrammarRef(item), minimum, maximum, nullptr);
    list.setExpected(expected);
    if (reportMissingComma)
        list.setReportMissingComma();
    return list.run();
}

// The arguments must resolve to one type, which the function then computes.
bool sameTypeSums(StyleObject &arguments, uint64_t minimum, uint64_t maximum, bool reportMissingComma)
{
    ArgumentTypes types;
    if (!matchTypedSums(arguments, types, minimum, maximum, reportMissingComma))
        return false;
    recordFunctionResultType(arguments, static_cast<uint8_t>(types.resolve(arguments)));
    return true;
}

// One <calc-sum>; its type in type.
bool matchOneSum(StyleObject &arguments, uint32_t &type)
{
    arguments.getTokens();
    type = 0;
    return matchCalcSum(arguments, type);
}

void markNumber(StyleObject &arguments)
{
    recordFunctionResultType(arguments, T::number);
}

// The type rule of a function whose argument must be a number: an error (the match stands) while
// the arguments report, a failed match while they are quiet.
bool numberRule(StyleObject &arguments, bool matched, uint32_t type, CheckMessage message)
{
    if (!matched || type == 0 || type == T::number)
        return matched;
    return reportFunctionType(arguments, message, type);
}

// sin(), cos() and tan() compute a <number>; asin(), acos() and atan() an <angle>.
// Every engine has shipped the trigonometric functions since 2023: no support note.
bool trigonometric(StyleObject &arguments, CheckMessage typeError, uint8_t result = T::number)
{
    uint32_t type = 0;
    bool matched = matchOneSum(arguments, type);
    if (matched && type != 0 && type != T::number && type != T::angle)
        matched = reportFunctionType(arguments, typeError, type);
    recordFunctionResultType(arguments, result);
    return matched;
}

void inertNote(StyleObject &arguments, CheckMessage message, const wchar_t *counter)
{
    if (compatibilityNotes(arguments))
        giveFunctionNote(arguments, {message, counter, 1, nullptr, Place::function});
}

// The first or last argument of clamp(): none, or one <calc-sum>.
bool matchClampBound(StyleObject &arguments, ArgumentTypes &types)
{
    if (matchKeywordText(arguments, L"none"sv)) {
        addLimitedSupportValueNote(arguments, arguments.lastToken(), MessageId::clampNoneLimited, nullptr,
                                   L"for clamp()", StyleSupportNote::limited);
        return true;
    }
    return matchTypedSums(arguments, types, 1, 1, true, L"\"<calc-sum> | none\" value");
}

// One <calc-sum> that must be a <number> (exp(), sqrt()): the number rule and a <number> result.
// Every engine has shipped exp(), pow(), sqrt(), hypot() and log() since 2023: no support note.
bool oneNumberArgument(StyleObject &arguments, CheckMessage needsNumber)
{
    uint32_t type = 0;
    const bool sum = matchOneSum(arguments, type);
    const bool matched = numberRule(arguments, sum, type, needsNumber);
    markNumber(arguments);
    return matched;
}

}  // namespace

bool checkAbsArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments, {CheckMessage::cssAbsFunctionNote, L"css_abs_function_used_compat_msgcount", 3, nullptr,
                                 Place::function});
    uint32_t type = 0;
    if (!matchOneSum(arguments, type))
        return false;
    recordFunctionResultType(arguments, static_cast<uint8_t>(type));
    return true;
}

bool checkAddArguments(StyleObject &arguments)
{
    arguments.getTokens();
    return arguments.matchValueType(nullptr, StyleValueMask::integer, StyleValueOption::probe);
}

bool checkClampArguments(StyleObject &arguments)
{
    // Every engine has shipped clamp() since 2020: no support note.
    arguments.getTokens();
    ArgumentTypes types;
    if (!matchClampBound(arguments, types) || !expectComma(arguments))
        return false;
    if (!matchTypedSums(arguments, types, 1, 1, true) || !expectComma(arguments) || !matchClampBound(arguments, types))
        return false;
    recordFunctionResultType(arguments, static_cast<uint8_t>(types.resolve(arguments)));
    return true;
}

bool checkExpArguments(StyleObject &arguments)
{
    return oneNumberArgument(arguments, CheckMessage::cssExpNeedsNumber);
}

bool checkHypotArguments(StyleObject &arguments)
{
    return sameTypeSums(arguments, 1, 0, false);
}

bool checkLogArguments(StyleObject &arguments)
{
    return matchSums(arguments, 1, 2, false, true);
}

namespace {
bool minMax(StyleObject &arguments)
{
    if (compatibilityNotes(arguments) && arguments.isReporting() &&
        arguments.countNote(L"css_max_min_function_compat_msgcount", 1)) {
        StrStore support;
        appendSupportLinkFor(arguments, support, nullptr);
        CheckArgs args;
        args.text1 = support.getString() != nullptr ? support.getString() : L"";
        const LocStore where = functionNotePlace(arguments, Place::function);
        arguments.reportAt(CheckMessage::cssMinMaxFunctionNote, where.isValid() ? &where : nullptr, args);
    }
    return sameTypeSums(arguments, 1, 0, false);
}
}  // namespace

bool checkMaxArguments(StyleObject &arguments)
{
    return minMax(arguments);
}
bool checkMinArguments(StyleObject &arguments)
{
    return minMax(arguments);
}

bool checkModArguments(StyleObject &arguments)
{
    inertNote(arguments, CheckMessage::cssModFunctionNote, L"css_mod_function_used_compat_msgcount");
    return sameTypeSums(arguments, 2, 2, true);
}

bool checkRemArguments(StyleObject &arguments)
{
    inertNote(arguments, CheckMessage::cssRemFunctionNote, L"css_rem_function_used_compat_msgcount");
    return sameTypeSums(arguments, 2, 2, true);
}

bool checkRoundArguments(StyleObject &arguments)
{
    inertNote(arguments, CheckMessage::cssRoundFunctionNote, L"css_round_function_used_compat_msgcount");
    arguments.getTokens();
    const uint64_t saved = arguments.getPos();
    if (matchKeywordTable(arguments, kRoundingStrategies) && !matchComma(arguments, StyleObject::reportMissing))
        return arguments.restorePos(saved);
    if (!sameTypeSums(arguments, 1, 2, false))
        return arguments.restorePos(saved);
    return true;
}

bool checkSignArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments, {CheckMessage::cssSignFunctionNote, L"css_sign_function_used_compat_msgcount", 3,
                                 nullptr, Place::function});
    uint32_t type = 0;
    const bool matched = matchOneSum(arguments, type);
    markNumber(arguments);
    return matched;
}

bool checkSqrtArguments(StyleObject &arguments)
{
    return oneNumberArgument(arguments, CheckMessage::cssSqrtNeedsNumber);
}

bool checkPowArguments(StyleObject &arguments)
{
    const bool matched = matchSums(arguments, 2, 2, true, true);
    markNumber(arguments);
    return matched;
}

bool checkSinArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssTrigNeedsNumberOrAngle);
}
bool checkCosArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssTrigNeedsNumberOrAngle);
}
bool checkTanArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssTrigNeedsNumberOrAngle);
}
bool checkAsinArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssInverseTrigNeedsNumber, T::angle);
}
bool checkAcosArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssInverseTrigNeedsNumber, T::angle);
}
bool checkAtanArguments(StyleObject &arguments)
{
    return trigonometric(arguments, CheckMessage::cssInverseTrigNeedsNumber, T::angle);
}

bool checkAtan2Arguments(StyleObject &arguments)
{
    ArgumentTypes types;
    const bool matched = matchTypedSums(arguments, types, 2, 2, true);
    if (matched)
        types.resolve(arguments);
    recordFunctionResultType(arguments, T::angle);
    return matched;
}

bool checkProgressArguments(StyleObject &arguments)
{
    giveFunctionNote(arguments, {CheckMessage::cssProgressFunctionNote, L"css_progress_exp_used_msgcount", 3,
                                 L"progress()", Place::function});
    markNumber(arguments);
    ArgumentTypes types;
    if (!matchTypedSums(arguments, types, 3, 3, true))
        return false;
    types.resolve(arguments);
    return true;
}

bool checkSiblingCountArguments(StyleObject &arguments)
{
    markNumber(arguments);
    return true;
}

bool checkSiblingIndexArguments(StyleObject &arguments)
{
    markNumber(arguments);
    return true;
}
