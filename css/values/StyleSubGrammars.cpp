// Small grammars the function, colour, keyframe and animation grammars call.
#include "css/values/StyleSubGrammars.h"

#include <string>

#include "core/ReferenceSites.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleSharedValues.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kHueMethods[] = {L"shorter", L"longer", L"increasing", L"decreasing", L""};
const wchar_t *const kCalcSizeBases[] = {L"auto",    L"content", L"fit-content", L"min-content", L"max-content",
                                         L"stretch", L""};
// Adjacent literals are joined when the program is built, so this pointer is valid for the whole
// run and can go into a message without a local string.
constexpr const wchar_t *kAnimationReference = QM_WIDE(QM_WEB_REFERENCE_SITE) L"/en-US/docs/Web/CSS/animation";

}  // namespace

bool matchHueInterpolationMethod(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    if (matchKeywordTable(object, kHueMethods)) {
        // The regular form: both words are there and nothing is reported.
        if (matchKeywordText(object, L"hue"sv))
            return object.accept();
        if (object.isQuiet())
            return object.restorePos(saved);
        // The keyword stays taken so that the caller goes on after it.
        const StyleValueToken *keyword = object.lastToken();
        // matchKeywordText took nothing, so the last token is still the method keyword. Its text
        // is copied because the message needs a null-terminated string.
        const std::wstring written(object.tokenText(*keyword));
        object.report(CheckMessage::cssHueKeywordMissing, keyword, {.text1 = written.c_str()});
        return object.accept();
    }
    // The slip takes two words, for example "clockwise hue". With fewer than two tokens left it
    // cannot occur, and the count also means that nextToken has a token to give.
    if (object.isReporting() && object.tokensLeft() >= 2) {
        const StyleValueToken *first = object.nextToken();
        if (matchKeywordText(object, L"hue"sv)) {
            object.report(CheckMessage::cssHueMethodKeywordExpected, first);
            return object.accept();
        }
    }
    // Also gives back the word read just above when no "hue" followed it.
    return object.restorePos(saved);
}

bool matchIdSelectorToken(StyleObject &object)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *token = object.nextToken();
    // The order matters: the null test must come before the token is used. A quoted "#id" is
    // refused because its quotes make it a string.
    if (token == nullptr || object.isQuoted(*token) || !object.tokenText(*token).starts_with(L'#'))
        return object.restorePos(saved);
    return object.accept();
}

bool matchElementArgument(StyleObject &object)
{
    return matchIdSelectorToken(object);
}

bool matchCalcSizeBasisKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kCalcSizeBases);
}

bool matchRangeKeyframeSelector(StyleObject &object)
{
    // The range name is required. Without it the match fails, and a plain percentage is left for
    // the caller to try.
    if (!matchTimelineRangeName(object))
        return false;
    if (matchPercentage(object))
        return true;
    if (object.isReporting())
        object.report(CheckMessage::cssRangeKeyframePercentageMissing, object.lastToken());
    // True in a quiet trial as well, so the trial and the reporting run take the same tokens; only
    // the message differs.
    return true;
}

bool matchKeyframesName(StyleObject &object)
{
    if (matchString(object)) {
        const StyleValueToken *string = object.lastToken();
        // A copy of its own, as both the keyword test and the message below use it.
        const std::wstring text(fontStringText(object, *string));
        if (object.isReporting() && isAnimationKeywordText(text))
            object.report(CheckMessage::cssKeyframesNameQuotedKeyword, string,
                          {.text1 = text.c_str(), .text2 = kAnimationReference});
        return true;
    }
    // Reached only when there was no string, so an unquoted name is judged by matchCustomIdent
    // alone.
    return matchCustomIdent(object);
}
