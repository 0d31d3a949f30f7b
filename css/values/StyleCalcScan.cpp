// Math and substitution tokens where a recogniser wants a number of some type, the types they
// are expected to compute, and the scan after a failed value (StyleCalcEngine.h).
#include <string>
#include <string_view>

#include "core/AsciiCase.h"
#include "css/syntax/CssString.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleRecognisers.h"
#include "css/values/StyleValueTypes.h"

namespace {

// An expected type that stands for "these disagree; compare nothing".
constexpr uint8_t kTypeCheckOff = 0xFF;

// The functions that may stand where a recogniser wants a number, a length and the like.
// Views: their lengths are known, so a name of another length is refused without reading it.
constexpr std::wstring_view kMathNames[] = {
    L"if",    L"var",      L"env",       L"max",           L"min",           L"abs",   L"cos",   L"exp",
    L"log",   L"mod",      L"pow",       L"rem",           L"sin",           L"tan",   L"calc",  L"attr",
    L"sign",  L"sqrt",     L"acos",      L"asin",          L"atan",          L"clamp", L"round", L"atan2",
    L"hypot", L"progress", L"calc-size", L"sibling-count", L"sibling-index",
};

bool isNameCharacter(wchar_t c)
{
    return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || (c >= L'0' && c <= L'9') || c == L'-' || c == L'_';
}

// name(...) as one token: a name of letters, digits, '-' and '_', "(", and ')' at the end; the
// name, else empty.
std::wstring_view wholeFunctionName(std::wstring_view text)
{
    size_t p = 0;
    while (p < text.size() && isNameCharacter(text[p]))
        ++p;
    if (p == 0 || p >= text.size() || text[p] != L'(' || text.back() != L')')
        return {};
    return text.substr(0, p);
}

bool isMathFunctionName(std::wstring_view name)
{
    for (const std::wstring_view candidate : kMathNames)
        if (equalsNoCase(name, candidate))
            return true;
    return false;
}

bool isCustomFunctionName(std::wstring_view name)
{
    return name.size() > 2 && name[0] == L'-' && name[1] == L'-' && !(name[2] >= L'0' && name[2] <= L'9');
}

// A time whatever its sign: where a time was expected, its refusal was not about its type.
bool isTimeOfAnySign(StyleObject &object, const StyleValueToken &token)
{
    if (token.expectedType != StyleValueTypeCode::time || object.isQuoted(token))
        return false;
    StyleValueContext alone;  // no declaration: nothing is noted or said
    const std::wstring_view text = object.tokenText(token);
    size_t pos = 0;
    return isStyleTime(alone, {text.data(), text.size()}, pos, nullptr, 0, 1);
}

}  // namespace

bool hasPercentageOperand(std::wstring_view text)
{
    wchar_t quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (quote != 0) {
            if (c == L'\\')
                ++i;
            else if (c == quote)
                quote = 0;
        } else if (c == L'"' || c == L'\'') {
            quote = c;
        } else if (c == L'(' && i > 0 && isNameCharacter(text[i - 1])) {
            size_t start = i;
            while (start > 0 && isNameCharacter(text[start - 1]))
                --start;
            const std::wstring_view name = text.substr(start, i - start);
            if (!isMathFunctionName(name) || equalsNoCase(name, L"var") || equalsNoCase(name, L"env") ||
                equalsNoCase(name, L"attr") || equalsNoCase(name, L"if"))
                return false;
        } else if (c == L'%' && i > 0 && ((text[i - 1] >= L'0' && text[i - 1] <= L'9') || text[i - 1] == L'.')) {
            return true;
        }
    }
    return false;
}

uint8_t mathResultTypeFor(StyleObject &arguments)
{
    StyleObject *object = &arguments;
    // The chain of notations is as deep as the value counter lets values nest.
    for (int level = 0; level <= 64 && object != nullptr; ++level) {
        const auto *function = dynamic_cast<const StyleFunctionObject *>(object);
        if (function == nullptr)
            return object->getMathResultType();
        if (!isMathFunctionName(function->getName()))
            return 0;
        object = &function->getCaller();
    }
    return 0;
}

void addExpectedType(StyleValueToken &token, uint8_t code)
{
    if (code == 0 || token.expectedType == kTypeCheckOff)
        return;
    if (token.expectedType == 0 || token.expectedType == code)
        token.expectedType = code;
    else if ((token.expectedType == StyleValueTypeCode::length && code == StyleValueTypeCode::percentage) ||
             (token.expectedType == StyleValueTypeCode::percentage && code == StyleValueTypeCode::length))
        token.expectedType = cssTypeLengthPercentage;
    else if (!(token.expectedType == cssTypeLengthPercentage &&
               (code == StyleValueTypeCode::length || code == StyleValueTypeCode::percentage)))
        token.expectedType = kTypeCheckOff;
}

bool isTypeCheckOff(const StyleValueToken &token)
{
    return token.expectedType == kTypeCheckOff;
}

bool checkStyleMathToken(StyleObject *object, const StyleValueToken &token)
{
    if (object == nullptr || object->isQuoted(token))
        return false;
    const std::wstring_view text = object->tokenText(token);
    if (text.size() <= 3 || (text[0] >= L'0' && text[0] <= L'9'))
        return false;
    const std::wstring_view name = wholeFunctionName(text);
    if (name.empty())
        return false;
    bool known = false;
    for (const std::wstring_view candidate : kMathNames) {
        if (equalsNoCase(name, candidate)) {
            known = true;
            break;
        }
    }
    if (!known && !isCustomFunctionName(name))
        return false;
    dispatchFunctionToken(*object, token);
    return true;
}

bool isStyleMathToken(StyleObject *object, const StyleValueToken &token, uint32_t wanted)
{
    if (!checkStyleMathToken(object, token))
        return false;
    const uint32_t computed = object->ownToken(token).valueType;
    if (computed == 0 || computed == wanted)
        return true;
    if (wanted == cssTypeLengthPercentage &&
        (computed == StyleValueTypeCode::length || computed == StyleValueTypeCode::percentage))
        return true;
    addExpectedType(editToken(*object, token), static_cast<uint8_t>(wanted));
    return false;
}

void checkResultType(StyleObject &object, const StyleValueToken &token)
{
    if (isTypeCheckOff(token) || token.expectedType == 0 || token.valueType == token.expectedType ||
        (token.marks & StyleValueToken::typeHinted) != 0)
        return;
    StyleReporter *reporter = object.getValArgs();
    if (reporter == nullptr)
        return;
    const bool function = object.isFunctionToken(token);
    if (!function && isTimeOfAnySign(object, token))
        return;  // a time already, refused for its sign: its own note says so
    const bool computed = token.valueType != 0;
    const bool zero = token.expectedType == StyleValueTypeCode::time && !function && !object.isQuoted(token) &&
                      tokenString(object, token).isZero(0x10);
    CheckArgs args;
    args.text1 = getValueTypeName(token.expectedType);
    args.text2 = getValueTypeName(token.valueType);
    const LocStore where = object.tokenLocation(token);
    // One hint per token: the leftover check and the runner may both scan the value.
    editToken(object, token).marks |= StyleValueToken::typeHinted;
    // The scan reports also in quiet mode: it runs once, after the value failed.
    const wchar_t *kind = function ? L"function" : L"token";
    const wchar_t *tail = computed ? L"computed" : L"unknown";
    if (zero)
        reporter->report(CheckMessage::cssResultTypeHint, args, {kind, tail, L"zero"},
                         where.isValid() ? &where : nullptr);
    else
        reporter->report(CheckMessage::cssResultTypeHint, args, {kind, tail}, where.isValid() ? &where : nullptr);
}

void checkFunctionTokens(StyleObject &object)
{
    object.getTokens();
    const uint64_t count = object.tokenCount();
    for (uint64_t index = 0; index < count; ++index) {
        const StyleValueToken *token = object.tokenAt(index);
        if (token == nullptr)
            break;
        if (object.isFunctionToken(*token))
            checkUncheckedFunction(object, *token);
        token = object.tokenAt(index);
        if (token != nullptr && token->expectedType != 0)
            checkResultType(object, *token);
    }
}
