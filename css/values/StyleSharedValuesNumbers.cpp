// <alpha-value> and <ratio>: numbers whose range is a question of intent or of support, noted
// rather than refused.
#include <string>

#include "css/values/StyleCalcEngine.h"
#include "css/values/StyleNumbers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StyleObjectRecognisers.h"
#include "css/values/StyleSharedValues.h"
#include "css/values/StyleValueTypes.h"
#include "vocab/SupportNotes.h"

namespace {

// The pages these notes point to, by role; the hosts are settings of the build.
std::wstring opacityPercentageSupportPage()
{
    // Returned by value, so a caller must keep the string in a local for as long as a message
    // argument points into it.
    return std::wstring(browserSupportBaseAddress()) + L"/mdn-css_properties_opacity_percentages";
}
std::wstring ratioReferencePage()
{
    return std::wstring(webReferenceBaseAddress()) + L"/en-US/docs/Web/CSS/ratio";
}

// The value of an unquoted number or percentage token that is that and nothing more.
bool tokenNumber(StyleObject &object, const StyleValueToken &token, StyleTokenKind kind, double &value)
{
    // The kind is compared first, so one reader serves both numbers and percentages. Quoted text
    // is refused even when it spells a number.
    if (token.kind != kind || object.isQuoted(token))
        return false;
    const std::wstring_view text = object.tokenText(token);
    const StyleNumberRead read = readStyleNumber({text.data(), text.size()}, 0);
    // A number has to be found, and it has to start at the very first character of the token.
    if ((read.flags & StyleNumberFlag::noNumber) != 0 || read.begin != 0)
        return false;
    // The percent sign is not part of the number. For "50%" the text has three characters and the
    // reading must stop at 2; for the number "0.5" it must stop at 3, the full length. Anything
    // left over refuses the token.
    const size_t end = kind == StyleTokenKind::percentage ? text.size() - 1 : text.size();
    if (read.end != end)
        return false;
    // Written only on success, so after a failed try the caller's variable still holds what it
    // held before.
    value = read.value;
    noteStyleNumberWriting(object, token);
    return true;
}

// A counted warning at the token: the row's shown-times part is always part of it.
void countedNote(StyleObject &object, const wchar_t *counter, CheckMessage message, const StyleValueToken &at,
                 const CheckArgs &args = {})
{
    if (object.countNote(counter, 3))
        object.report(message, &at, args);
}

}  // namespace

// Tries one token as a number, then as a percentage, then as a math function. A value outside the
// range still matches: the range only decides whether a warning is given, so 1.5 and 150% are both
// accepted.
bool matchAlphaValue(StyleObject &object)
{
    const StyleValueToken *token = object.nextToken();
    if (token == nullptr)
        return false;
    double value = 0;
    if (tokenNumber(object, *token, StyleTokenKind::number, value)) {
        object.setTokenValueType(*token, StyleValueTypeCode::number);
        // The ends belong to the range: 0 and 1 pass without a note, 1.01 and -0.1 draw one.
        if (object.isReporting() && (value < 0 || value > 1))
            countedNote(object, L"css_alpha_value_num_0to1_msgcount", CheckMessage::cssAlphaNumberOutside0to1, *token);
        return object.accept();
    }
    if (tokenNumber(object, *token, StyleTokenKind::percentage, value)) {
        object.setTokenValueType(*token, StyleValueTypeCode::percentage);
        if (object.isReporting()) {
            if (compatibilityNotes(object)) {
                // Held in a local because the arguments carry only a pointer into it, which must
                // stay valid until the report is made.
                const std::wstring page = opacityPercentageSupportPage();
                countedNote(object, L"css_alpha_value_percent_compat_msgcount", CheckMessage::cssAlphaPercentageCompat,
                            *token, {.text1 = page.c_str()});
            }
            // Independent of the compatibility note above, so one token such as 120% can draw
            // both.
            if (value < 0 || value > 100)
                countedNote(object, L"css_alpha_value_percent_0to100_msgcount",
                            CheckMessage::cssAlphaPercentageOutside0to100, *token);
        }
        return object.accept();
    }
    // The result of a math function is not read here, so no range note can follow from it.
    if (checkStyleMathToken(&object, *token))
        return object.accept();
    // Exactly one token was taken at the top, so giving one back puts the cursor where the caller
    // had it.
    object.ungetToken();
    return false;
}

namespace {

// Takes a number or math function and, if it can, a slash and a second one. Failure is possible
// only at the first part. After that the worst outcome is that the first part matches alone and
// the rest is left for the caller.
bool matchRatioNoted(StyleObject &object, bool noteSingleNumber)
{
    const uint64_t saved = object.getPos();
    const StyleValueToken *first = object.nextToken();
    if (first == nullptr)
        return false;
    double value = 0;
    if (tokenNumber(object, *first, StyleTokenKind::number, value)) {
        // Zero and negative numbers fail the whole match here, without a message. The second
        // number is treated differently: there the fault can be reported and the ratio kept.
        if (!(value > 0))
            return object.restorePos(saved);
    } else if (!checkStyleMathToken(&object, *first)) {
        return object.restorePos(saved);
    }
    // A copy, so that the note on a single number can still point at the first token whatever the
    // later reads do to the pointer.
    const StyleValueToken firstToken = *first;
    // The fallback position: whatever is tried from here on, the first part stays taken.
    const uint64_t afterFirst = object.getPos();
    bool complete = false;
    const StyleValueToken *slash = object.nextToken();
    if (slash != nullptr && object.isDelimiter(*slash, L'/')) {
        if (const StyleValueToken *second = object.nextToken(); second != nullptr) {
            if (tokenNumber(object, *second, StyleTokenKind::number, value)) {
                if (value > 0) {
                    complete = true;
                } else if (object.isReporting()) {
                    // While reporting, "16/0" gets an error at the 0 and counts as complete, so
                    // the caller goes on after it. A quiet trial leaves it incomplete, and then
                    // only "16" is taken.
                    const std::wstring page = ratioReferencePage();
                    object.report(CheckMessage::cssRatioPositiveExpected, second, {.text1 = page.c_str()});
                    complete = true;
                }
            } else if (checkStyleMathToken(&object, *second)) {
                complete = true;
            }
        }
    }
    if (!complete) {
        // The counter is asked last, so a quiet trial, or a caller that wants no such note, never
        // reaches it.
        if (noteSingleNumber && object.isReporting() &&
            object.countNote(L"css_ratio_single_number_used_compat_msgcount", 3)) {
            StrStore support;
            appendSupportLinkFor(object, support, L"<ratio> single");
            object.report(CheckMessage::cssRatioSingleNumber, &firstToken,
                          {.text1 = support.getString() != nullptr ? support.getString() : L""});
        }
        // Gives back the slash and whatever was read after it, or the one unrelated token that was
        // read while looking for a slash.
        object.setPos(afterFirst);
    }
    return object.accept();
}

}  // namespace

bool matchRatio(StyleObject &object)
{
    return matchRatioNoted(object, true);
}

bool matchRatioWithoutSingleNumberNote(StyleObject &object)
{
    return matchRatioNoted(object, false);
}
