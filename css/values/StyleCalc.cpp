// The calc() grammar and its type algebra (StyleCalcEngine.h), and the argument grammars of
// calc() and calc-size().
#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "css/db/StylePropertyFamilies.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleAccessibilityNotes.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleCalc.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSubGrammars.h"
#include "css/values/StyleValueTypes.h"

// Reads the arithmetic inside calc() and calc-size() by recursive descent and works out a value
// type alongside. matchSum takes its operands from matchProduct, that one from matchValue, and
// matchValue goes back to matchSum for a parenthesis, so * and / bind tighter than + and -.
// Position and tokens live in the StyleObject shared by these calls, while the type travels in a
// reference that the caller starts at 0, meaning unknown. Operator steps fold two types into one;
// a clash is reported and yields 0, but the match goes on. The argument checkers load the tokens
// with getTokens() before they match anything.
static bool inCalcSize(const StyleObject &object)
{
    return inFunctionNamed(object, L"calc-size");
}

using namespace std::string_view_literals;

namespace {

namespace T = StyleValueTypeCode;

const wchar_t *const kConstants[] = {L"e", L"pi", L"infinity", L"-infinity", L"NaN", L""};

// The channel keywords a relative colour lets calc() use, one table per flag bit, in the order
// they are tried.
const wchar_t *const kHslChannels[] = {L"h", L"s", L"l", L"alpha", L""};
const wchar_t *const kHwbChannels[] = {L"h", L"w", L"b", L"alpha", L""};
const wchar_t *const kLabChannels[] = {L"l", L"a", L"b", L"alpha", L""};
const wchar_t *const kLchChannels[] = {L"l", L"c", L"h", L"alpha", L""};
const wchar_t *const kRgbChannels[] = {L"r", L"g", L"b", L"alpha", L""};
const wchar_t *const kXyzChannels[] = {L"x", L"y", L"z", L"alpha", L""};
struct ChannelTable {
    uint32_t bit;
    const wchar_t *const *words;
};
// matchCalcKeyword tests these bits against flags already masked with StyleFlagB::channelKeywords,
// so a new table is reached only if its bit is in that mask too.
const ChannelTable kChannelTables[] = {
    {0x1000000, kHslChannels}, {0x8000000, kHwbChannels}, {0x2000000, kLabChannels},
    {0x4000000, kLchChannels}, {0x800000, kRgbChannels},  {0x10000000, kXyzChannels},
};

// Code 201, a length or a percentage, and 0 for unknown both fall outside the range, so
// OperandCounts takes neither for a dimension.
bool isDimension(uint32_t code)
{
    return code >= 100 && code <= 199;
}

// Messages the grammar gives even while an alternative is tried quietly: they are faults of the
// text wherever it ends up.
void reportAlways(StyleObject &object, CheckMessage message, const StyleValueToken *at, const CheckArgs &args = {},
                  CheckParts parts = {})
{
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr)
        return;
    if (at == nullptr) {
        reporter->report(message, args, parts, nullptr);
        return;
    }
    // A token without a valid location still gets its message, only with no place attached.
    const LocStore where = object.tokenLocation(*at);
    reporter->report(message, args, parts, where.isValid() ? &where : nullptr);
}

// The once-per-document compatibility note of a constant.
void constantNote(StyleObject &object, const StyleValueToken &token)
{
    if (!object.isReporting() || !compatibilityNotes(object) || !tokenHasLocation(object, token))
        return;
    const std::wstring_view text = object.tokenText(token);
    // The infinity message is the default and serves both signs; the branches below replace it for
    // the other constants.
    CheckMessage message = CheckMessage::cssCalcConstantInfinityNote;
    const wchar_t *counter = L"css_calc_keyword_infinity_compat_msgcount";
    if (equalsNoCase(text, L"e")) {
        message = CheckMessage::cssCalcConstantENote;
        counter = L"css_calc_keyword_e_compat_msgcount";
    } else if (equalsNoCase(text, L"pi")) {
        message = CheckMessage::cssCalcConstantPiNote;
        counter = L"css_calc_keyword_pi_compat_msgcount";
    } else if (text == L"NaN") {
        message = CheckMessage::cssCalcConstantNaNNote;
        counter = L"css_calc_keyword_NaN_compat_msgcount";
    } else if (!equalsNoCase(text, L"infinity") && !equalsNoCase(text, L"-infinity")) {
        return;  // a NaN in the wrong case has had its error
    }
    // Asked after the other reasons to stay silent, so that a constant that gives no note does not
    // use up the count.
    if (!object.countNote(counter, 1))
        return;
    StrStore support;
    // The temporary wstring lives to the end of this full expression, so the pointer is good
    // during the call and not after it.
    appendSupportLinkFor(object, support, text == L"NaN" ? L"NaN" : std::wstring(text).c_str());
    CheckArgs args;
    args.text1 = support.getString() != nullptr ? support.getString() : L"";
    object.report(message, &token, args);
}

bool isZeroToken(StyleObject &object, const StyleValueToken &token, uint32_t options)
{
    return !object.isQuoted(token) && tokenString(object, token).isZero(options);
}

// "after '+'" or "after '+', with possible error around here or after": at the token that
// follows, or at the operator when none follows.
void reportMissingOperand(StyleObject &object, CheckMessage message, const StyleValueToken &op)
{
    if (!object.isReporting())
        return;
    const std::wstring text(object.tokenText(op));
    CheckArgs args;
    args.text1 = text.c_str();
    // For "2 *" nothing follows and the message stands at the operator; for "2 * foo" it stands at
    // foo, with the "around" part added.
    const StyleValueToken *next = object.tokenAt(object.tokenIndex(op) + 1);
    if (next != nullptr)
        object.report(message, next, args, {L"around"});
    else
        object.report(message, &op, args);
}

bool matchSum(StyleObject &object, uint32_t &type);

// anchor() belongs to the inset properties, anchor-size() to them, the margins and the sizes; a
// math function elsewhere may hold neither. A value with no property known takes both.
bool takesAnchorFunction(StyleObject &object, std::wstring_view name)
{
    // Inside nested functions the property is still that of the declaration, so it is asked of the
    // outermost object.
    const uint32_t id = getOutermost(object)->getPropertyId();
    if (id == 0 || isInsetProperty(id))
        return true;
    // On a margin or sizing property anchor-size() passes and anchor() is refused.
    return equalsAsciiNoCase(name, L"anchor-size") && (isMarginProperty(id) || isSizingProperty(id));
}

// No operand where one was wanted: the hint after the failed arguments names the type the
// function must compute for the declaration.
void expectMathResultType(StyleObject &object, const StyleValueToken &at)
{
    if (const uint8_t wanted = mathResultTypeFor(object); wanted != 0)
        addExpectedType(editToken(object, at), wanted);
}

// Tries a keyword, then a single typed token or an anchor function, then a parenthesised sum. On
// failure the position goes back to the start of the operand, except where the tokens ran out.
bool matchValue(StyleObject &object, uint32_t &type)
{
    if (matchCalcKeyword(object, type))
        return true;
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr) {
        // Nothing after an operator or a comma: the hint stands where the operand was wanted.
        if (const StyleValueToken *last = object.finalToken(); last != nullptr)
            expectMathResultType(object, *last);
        return false;
    }
    if (object.isQuoted(*token) || !object.isDelimiter(*token, L'(')) {
        // A probe of the value-type checker: no report, no valid mark, only this token.
        const uint32_t probe = StyleValueOption::probe | StyleValueOption::truth | StyleValueOption::tokenMode;
        // The probe may change the object's valid state, so the state is cleared for it and set
        // again afterwards if it was set before.
        const bool wasValid = isValid(object);
        clearValid(object);
        bool ok = checkValueTypes(object, nullptr, StyleValueMask::number, probe, nullptr) == 1;
        if (!ok) {
            // The number probe may have moved the position; the second probe has to start from the
            // same place, one past the operand.
            object.setPos(saved + 1);
            // Any dimension may stand here: the probe's <time> is no type the operand was meant
            // to have, so it is not kept for the hint after a failed value.
            const uint8_t expected = object.tokenAt(saved)->expectedType;
            ok = checkValueTypes(object, nullptr,
                                 StyleValueMask::length | StyleValueMask::percentage | StyleValueMask::angle |
                                     StyleValueMask::time | StyleValueMask::timeSecondOption,
                                 probe, nullptr) == 1;
            editToken(object, *object.tokenAt(saved)).expectedType = expected;
        }
        if (wasValid)
            setValid(object);
        if (ok) {
            // Exactly one token is consumed, however far the probe went. Its type is then read
            // back from the token, where 0 stands for unknown.
            object.setPos(saved + 1);
            type = object.tokenAt(saved)->valueType;
            return object.accept();
        }
        // matchFunctionToken reads the token itself, so the position has to go back in front of it
        // first.
        object.restorePos(saved);
        if (object.isFunctionToken(*token) &&
            (matchFunctionToken(object, L"anchor"sv) || matchFunctionToken(object, L"anchor-size"sv))) {
            // Refused where the property takes none; its length is no type to hint at then.
            if (!takesAnchorFunction(object, functionName(object, *token)))
                return object.restorePos(saved);
            type = object.tokenAt(saved)->valueType;
            return true;
        }
        expectMathResultType(object, *object.tokenAt(saved));
        return object.restorePos(saved);
    }
    const StyleValueToken *open = token;
    // Parentheses count on the run's value counter, as nested functions do.
    StyleValueDepth::Level level(valueDepth(object));
    // The level is held until this function returns and so covers the matchSum() call below. When
    // none is left the operand fails here instead of recursing further.
    if (!level) {
        reportTooComplex(object, *open);
        return object.restorePos(saved);
    }
    if (!matchSum(object, type)) {
        // With the counter exhausted, the failure came from nesting too deep, which has its own
        // message; a missing sum is not blamed for it as well.
        if (object.isReporting() && !valueDepth(object).isExhausted())
            object.report(CheckMessage::cssCalcSumAfterParen, open);
        return object.restorePos(saved);
    }
    const StyleValueToken *close = object.nextToken();
    if (close == nullptr) {
        // No token is left to point at, so the message stands at the last one: for "(1 + 2" that
        // is the 2.
        if (object.isReporting())
            object.report(CheckMessage::cssCalcRightParenAfter, object.finalToken());
        return false;
    }
    if (!object.isDelimiter(*close, L')')) {
        if (object.isReporting())
            object.report(CheckMessage::cssCalcRightParenHere, close);
        return object.restorePos(saved);
    }
    return object.accept();
}

// Folds from left to right, with type holding the result so far: 100px / 2 * 3 is length / number,
// a length, and then length * number, a length again.
bool matchProduct(StyleObject &object, uint32_t &type)
{
    if (!matchValue(object, type))
        return false;
    for (;;) {
        const StyleValueToken *op = object.nextToken();
        if (op == nullptr)
            return true;
        if (!object.isDelimiter(*op, L'*') && !object.isDelimiter(*op, L'/')) {
            // A '+', a comma or a ')' ends the product; it is put back for matchSum or a caller
            // further out to read.
            object.ungetToken();
            return object.accept();
        }
        // The operator has just been read, so getPos() stands one past its index.
        const uint64_t opIndex = object.getPos() - 1;
        // Looks only at the token right after the '/': "/ 0" is reported, "/ (1 - 1)" is not,
        // since nothing is evaluated here. The division still matches and gets its type.
        if (object.isDelimiter(*op, L'/') && object.isReporting()) {
            const StyleValueToken *divisor = object.peekToken();
            if (divisor != nullptr && isZeroToken(object, *divisor, 0x50))
                object.report(CheckMessage::cssCalcDivisionByZero, divisor);
        }
        // Fresh for each operand: matchValue leaves it alone when the type is unknown, and a value
        // left from the step before would pass for this operand's type.
        uint32_t right = 0;
        if (!matchValue(object, right)) {
            reportMissingOperand(object, CheckMessage::cssCalcValueExpected, *object.tokenAt(opIndex));
            return false;
        }
        type = combineProductTypes(object, type, *object.tokenAt(opIndex), right);
    }
}

// In 1 + 2 * 3px the product is folded to a length first, and only then do the number 1 and that
// length clash at the '+'.
bool matchSum(StyleObject &object, uint32_t &type)
{
    if (!matchProduct(object, type))
        return false;
    for (;;) {
        // Serves twice: as the index of the operator token, and as the place to return to when no
        // product follows it, which leaves the operator unread.
        const uint64_t before = object.getPos();
        const StyleValueToken *op = object.nextToken();
        if (op == nullptr)
            return true;
        if (!object.isDelimiter(*op, L'+') && !object.isDelimiter(*op, L'-')) {
            object.ungetToken();
            return object.accept();
        }
        uint32_t right = 0;
        if (!matchProduct(object, right)) {
            reportMissingOperand(object, CheckMessage::cssCalcProductExpected, *object.tokenAt(before));
            return object.restorePos(before);
        }
        type = combineSumTypes(object, type, *object.tokenAt(before), right);
    }
}

// Both callers turn away unknown types first and then choose by these counts; 10px and 2 give one
// dimension and one number. Which side an operand stood on is lost, so where order matters left
// and right are compared as well.
struct OperandCounts {
    int dimensions = 0, numbers = 0, percentages = 0;
    OperandCounts(uint32_t left, uint32_t right)
    {
        for (const uint32_t code : {left, right}) {
            dimensions += isDimension(code) ? 1 : 0;
            numbers += code == T::number ? 1 : 0;
            percentages += code == T::percentage ? 1 : 0;
        }
    }
};

void reportStep(StyleObject &object, CheckMessage message, uint32_t left, const StyleValueToken &op, uint32_t right)
{
    if (!object.isReporting())
        return;
    const std::wstring text(object.tokenText(op));
    CheckArgs args;
    args.text1 = getValueTypeName(left);
    // The two incompatibility messages name both types in text1 and text2; the product messages
    // want the operator between them, with the right type in text3.
    args.text2 =
        message == CheckMessage::cssCalcIncompatibleOperands || message == CheckMessage::cssCalcIncompatibleUnits
            ? getValueTypeName(right)
            : text.c_str();
    args.text3 = getValueTypeName(right);
    object.report(message, &op, args);
}

}  // namespace

// 10px * 2 stays a length, 50% * 2 a percentage, and 10px / 2px becomes a number. An unknown side
// makes the step unknown without a message, since it may still turn out to fit. A division that no
// branch names, such as 10px / 50%, ends as 0 without a type error.
uint32_t combineProductTypes(StyleObject &object, uint32_t left, const StyleValueToken &op, uint32_t right)
{
    if (left == 0 || right == 0)
        return 0;
    const OperandCounts n(left, right);
    const bool divide = object.isDelimiter(op, L'/');
    // Set for a division of two different dimensions, such as 10px / 5s. The error waits until
    // after the compatibility note, so such a step can give both.
    bool invalid = false;
    uint32_t result = 0;
    if (n.numbers == 1 && n.dimensions == 1)
        result = isDimension(left) ? left : right;
    else if (n.numbers == 2)
        result = T::number;
    else if (n.percentages == 1 && n.numbers == 1)
        result = T::percentage;
    else if (divide && n.dimensions == 2 && left == right)
        result = T::number;
    else if (divide && n.dimensions == 2)
        invalid = true;
    else if (divide && left == T::percentage && right == T::length)
        result = T::number;

    // An unknown right side has returned above, so this is a known unit or percentage. countNote()
    // comes last in the condition so that other steps are not counted.
    if (divide && right != T::number && object.countNote(L"css_calc_divide_withunit_compat_msgcount", 3)) {
        StrStore support;
        appendSupportLinkFor(object, support, L"calc-size()");
        CheckArgs args;
        args.text1 = support.getString() != nullptr ? support.getString() : L"";
        reportAlways(object, CheckMessage::cssCalcDivideByUnitNote, &op, args);
    }
    // A product needs a number on at least one side: 10px * 2px and 10px * 50% both end here.
    if (!divide && n.numbers == 0) {
        reportStep(object, CheckMessage::cssCalcProductNeedsNumber, left, op, right);
        return 0;
    }
    if (invalid) {
        reportStep(object, CheckMessage::cssCalcProductInvalid, left, op, right);
        return 0;
    }
    return result;
}

// Reports nothing itself. 10px + 50% is a length, as the percentage takes the type of the
// dimension beside it; 1 + 10px clashes as numberAndUnit and 10px + 5s as units. An unknown side
// returns 0 with no clash, so a caller has to look at clash, not at the 0, to tell an error.
uint32_t addTypes(uint32_t left, uint32_t right, TypeClash &clash)
{
    clash = TypeClash::none;
    if (left == 0 || right == 0)
        return 0;
    const OperandCounts n(left, right);
    if (n.numbers == 1 && (n.dimensions == 1 || n.percentages == 1)) {
        clash = TypeClash::numberAndUnit;
        return 0;
    }
    if (n.percentages == 1 && n.dimensions == 1)
        return isDimension(left) ? left : right;
    if (n.numbers == 2)
        return T::number;
    if (n.percentages == 2)
        return T::percentage;
    if (n.dimensions == 2) {
        if (left == right)
            return left;
        clash = TypeClash::units;
    }
    return 0;
}

// One fault gives one message: in 10px + 5s + 2 the first '+' is reported and returns 0, and the
// second step then meets an unknown left side and stays silent.
uint32_t combineSumTypes(StyleObject &object, uint32_t left, const StyleValueToken &op, uint32_t right)
{
    TypeClash clash;
    const uint32_t sum = addTypes(left, right, clash);
    if (clash != TypeClash::none)
        reportStep(object,
                   clash == TypeClash::units ? CheckMessage::cssCalcIncompatibleUnits
                                             : CheckMessage::cssCalcIncompatibleOperands,
                   left, op, right);
    return sum;
}

// Channel keywords and "size" match without touching type, so it stays 0 and the steps around them
// raise no clash. The constants are numbers, so pi + 10px does clash.
bool matchCalcKeyword(StyleObject &object, uint32_t &type)
{
    const uint32_t channels = object.getFlagsB() & StyleFlagB::channelKeywords;
    if (channels != 0) {
        for (const ChannelTable &table : kChannelTables)
            if ((channels & table.bit) != 0 && matchKeywordTable(object, table.words))
                return true;
    }
    if (matchKeywordTable(object, kConstants)) {
        const StyleValueToken &token = *object.lastToken();
        object.setTokenValueType(token, T::number);
        type = T::number;
        const std::wstring_view text = object.tokenText(token);
        // The wrong case is only reported; the keyword has matched and counts as a number all the
        // same.
        if (equalsNoCase(text, L"NaN") && text != L"NaN")
            reportAlways(object, CheckMessage::cssCalcNaNCase, &token);
        constantNote(object, token);
        return true;
    }
    if (inCalcSize(object) && matchKeywordText(object, L"size"sv))
        return true;
    return false;
}

bool matchCalcValue(StyleObject &object, uint32_t &type)
{
    return matchValue(object, type);
}
bool matchCalcProduct(StyleObject &object, uint32_t &type)
{
    return matchProduct(object, type);
}
bool matchCalcSum(StyleObject &object, uint32_t &type)
{
    return matchSum(object, type);
}

bool matchCalcSumAny(StyleObject &object)
{
    uint32_t type = 0;
    return matchCalcSum(object, type);
}

bool matchCalcNumberSum(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    uint32_t type = 0;
    // 0 passes because an operand of unknown type, such as a var(), may prove to be a number. A
    // known other type, as in 10px + 1px, is refused and the position goes back.
    if (matchCalcSum(object, type) && (type == T::number || type == 0))
        return true;
    return object.restorePos(saved);
}

bool matchCalcSizeBasis(StyleObject &object, uint32_t &flags)
{
    // The sum comes last, so a basis that begins with a nested calc-size() is taken as that
    // function alone and leaves the flag unset.
    if (matchKeywordText(object, L"any"sv) || matchCalcSizeBasisKeyword(object) ||
        matchFunctionToken(object, L"calc-size"sv))
        return true;
    uint32_t type = 0;
    if (!matchCalcSum(object, type))
        return false;
    // Tells checkCalcSizeArguments that the basis is a calculation, which is then searched for a
    // "size" that has no place there.
    flags |= 1;
    return true;
}

// calc(): a <calc-sum>; the type it computes goes on the function token.
bool checkCalcArguments(StyleObject &object)
{
    object.getTokens();
    uint32_t type = 0;
    if (matchCalcSum(object, type)) {
        addCalcFontSizeNote(object);
        // An unknown type is recorded as 0, which isStyleMathToken accepts whatever type was
        // wanted.
        recordFunctionResultType(object, static_cast<uint8_t>(type));
        return true;
    }
    const StyleValueToken *first = object.firstToken();
    // Quoted text is no operand, so calc("1px") fails to match and gets a message that names the
    // string as the cause.
    if (object.isReporting() && first != nullptr && object.isQuoted(*first))
        object.report(CheckMessage::cssCalcString, first);
    return false;
}

// calc-size(): <calc-size-basis> , <calc-sum>, where "size" stands for the basis.
bool checkCalcSizeArguments(StyleObject &object)
{
    object.getTokens();
    const uint64_t saved = object.getPos();
    uint32_t flags = 0;
    if (!matchCalcSizeBasis(object, flags))
        return object.restorePos(saved);
    // Position and last token are taken before the comma is read: one bounds the later search to
    // the basis, the other tells whether the basis was "any".
    const uint64_t basisEnd = object.getPos();
    const StyleValueToken *last = object.lastToken();
    const bool any = (flags & 1) == 0 && last != nullptr && object.isKeyword(*last, L"any"sv);
    uint32_t type = 0;
    if (!matchComma(object, StyleObject::reportMissing) || !matchCalcSum(object, type))
        return object.restorePos(saved);
    if (object.isReporting() && !object.isOuterCalcSize() &&
        object.countNote(L"css_calc_size_function_compat_msgcount", 3)) {
        StrStore support;
        appendSupportLinkFor(object, support, L"calc-size()");
        CheckArgs args;
        args.text1 = support.getString() != nullptr ? support.getString() : L"";
        const LocStore where = object.getLocation();
        object.reportAt(CheckMessage::cssCalcSizeNote, where.isValid() ? &where : nullptr, args);
    }
    // With "any" as token 0 and the comma as token 1, the calculation begins at index 2, where the
    // search starts. A "size" found there is reported, but the arguments still match.
    if (any) {
        if (const StyleValueToken *size = object.findKeywordToken(L"size", 2, 0, nullptr))
            reportAlways(object, CheckMessage::cssCalcSizeAfterAny, size);
    } else if ((flags & 1) != 0) {
        if (const StyleValueToken *size = object.findKeywordToken(L"size", 0, basisEnd, nullptr))
            reportAlways(object, CheckMessage::cssCalcSizeInBasis, size);
    }
    return object.accept();
}
