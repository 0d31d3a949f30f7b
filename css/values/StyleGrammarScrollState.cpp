// The argument grammar of scroll-state() in a container condition: not, and/or chains,
// parenthesised conditions and the features stuck, snapped, scrollable and scrolled, each plain
// ("name: value") or boolean ("name").
#include <string>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleConditionGrammar.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleFunctionObject.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

// These tables end with a null pointer, not with an empty string; isValueOf stops on it.
const wchar_t *const kStuckValues[] = {L"none",        L"top",          L"right",     L"bottom",     L"left",
                                       L"block-start", L"inline-start", L"block-end", L"inline-end", nullptr};
const wchar_t *const kSnappedValues[] = {L"none", L"x", L"y", L"block", L"inline", L"both", nullptr};
const wchar_t *const kScrolledValues[] = {L"none",        L"top",          L"right",     L"bottom",     L"left",
                                          L"block-start", L"inline-start", L"block-end", L"inline-end", L"x",
                                          L"y",           L"block",        L"inline",    nullptr};

struct ScrollStateFeature {
    // Compared with the written name through equalsTableWord.
    const wchar_t *name;
    // The words allowed after the colon, ending with a null pointer. Features may share one table.
    const wchar_t *const *values;
};

// scrollable and scrolled take the same values.
const ScrollStateFeature kFeatures[] = {
    {L"stuck", kStuckValues},
    {L"snapped", kSnappedValues},
    {L"scrollable", kScrolledValues},
    {L"scrolled", kScrolledValues},
};

// The result points into the constant table above, so it stays valid and must not be freed. Null
// means that no feature has this name.
const ScrollStateFeature *featureNamed(std::wstring_view name)
{
    for (const ScrollStateFeature &feature : kFeatures)
        if (equalsTableWord(name, feature.name))
            return &feature;
    return nullptr;
}

bool isValueOf(const ScrollStateFeature &feature, std::wstring_view value)
{
    for (const wchar_t *const *v = feature.values; *v != nullptr; ++v)
        if (equalsTableWord(value, *v))
            return true;
    return false;
}

// Accepts a null token and answers false, so the result of nextToken() can be passed in without a
// test of its own.
bool isPlainIdent(StyleObject &object, const StyleValueToken *token)
{
    return token != nullptr && token->kind == StyleTokenKind::ident && !object.isQuoted(*token);
}

// A feature up to (not including) its closing parenthesis. An unknown name or a value the feature
// does not take is reported and accepted while reporting; quietly it fails.
bool matchScrollStateFeature(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *name = object.nextToken();
    if (!isPlainIdent(object, name))
        return object.restorePos(saved);
    const ScrollStateFeature *feature = featureNamed(object.tokenText(*name));
    const StyleValueToken *value = nullptr;
    // Only peeked: in the boolean form, as in "stuck", the next token belongs to the caller and
    // must stay unread.
    const StyleValueToken *colon = object.peekToken();
    if (colon != nullptr && object.isDelimiter(*colon, L':')) {
        object.nextToken();
        value = object.nextToken();
        // A colon with nothing after it fails even while reporting. From here on a null value
        // therefore means the boolean form.
        if (value == nullptr)
            return object.restorePos(saved);
    }
    // Tested after the value has been read, so that an unknown "name: value" is accepted as a
    // whole and the cursor stands behind the value, not before the colon.
    if (feature == nullptr) {
        if (!object.isReporting())
            return object.restorePos(saved);
        const std::wstring written(object.tokenText(*name));
        object.report(CheckMessage::cssScrollStateUnknownFeature, name, {.text1 = written.c_str()});
        return object.accept();
    }
    // The boolean form needs only a known name. Otherwise the value must be an unquoted identifier
    // from this feature's own table: "snapped: x" passes, while "snapped: top" goes on to the
    // message, because "top" is listed for other features only.
    if (value == nullptr || (isPlainIdent(object, value) && isValueOf(*feature, object.tokenText(*value))))
        return object.accept();
    if (!object.isReporting())
        return object.restorePos(saved);
    // Copied into strings because the message takes null-terminated text; both must live until
    // report() returns.
    const std::wstring written(object.tokenText(*name));
    const std::wstring given(object.tokenText(*value));
    object.report(CheckMessage::cssScrollStateFeatureValue, value, {.text1 = written.c_str(), .text2 = given.c_str()});
    return object.accept();
}

// Initialised by position, so the entries must keep the order of StyleConditionGrammar's fields.
// It is constexpr because checkScrollStateArguments passes it as a template argument.
constexpr StyleConditionGrammar kScrollStateGrammar{matchScrollStateFeature,
                                                    false,
                                                    nullptr,
                                                    CheckMessage::cssScrollStateMissingOperand,
                                                    CheckMessage::cssScrollStateRightParen,
                                                    CheckMessage::cssScrollStateExpectedAnd,
                                                    CheckMessage::cssScrollStateExpectedOr};

}  // namespace

// matchStyleCondition takes the feature matcher and the message ids from the grammar object, so a
// new feature needs only a row in kFeatures.
bool checkScrollStateArguments(StyleObject &arguments)
{
    return matchStyleCondition<kScrollStateGrammar>(arguments);
}
