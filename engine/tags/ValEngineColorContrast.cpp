// Colour contrast of a pair of colours the CSS checker found in one style rule: the WCAG 1.0
// brightness and colour-difference tests, the same for the Common Look and Feel requirements,
// and the WCAG 2 contrast ratios (4.5:1 level AA, 7:1 level AAA, 3:1 for pairs that are not text).
#include <cmath>
#include <cwchar>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ColorClass.h"

namespace {

// A role outside 1 to 4 gets the general wording, so an unexpected number still yields a name for
// the message.
const wchar_t *roleName(int32_t role)
{
    switch (role) {
    case 1: return textRow(TextRow::colorRoleForeground);
    case 2: return textRow(TextRow::colorRoleBackground);
    case 3: return textRow(TextRow::colorRoleScrollbarThumb);
    case 4: return textRow(TextRow::colorRoleScrollbarTrack);
    default: return textRow(TextRow::colorRoleOther);
    }
}

// The role name and the colour text in parentheses.
StrStore colorText(const ColorArgument &color)
{
    StrStore hex;
    colorToText(hex, color.value);
    StrStore text(roleName(color.role));
    text.append(L" (").append(hex).appendChar(L')');
    return text;
}

}  // namespace

// Bit 0x1 of options marks a pair that is not text. Such a pair skips the WCAG 1 tests and the AA
// and AAA levels and is held to the lower limit kContrastLarge instead. The older difference tests
// and the ratio tests are independent, so one pair can be reported by both.
void checkColorContrast(ValEngine &engine, const ColorArgument &first, const ColorArgument &second,
                        const LocStore *location, int64_t options)
{
    try {
        // A negative value stands for no usable colour and has to be turned away before any
        // brightness or ratio is computed from it.
        if (first.value < 0 || second.value < 0 || !isAccessibilityChecking(engine))
            return;
        const bool textPair = (options & 0x1) == 0;
        // Only the WCAG 1 tests depend on the pair being text; the clf tests below run for both
        // sorts of pair.
        const bool wcag1 = textPair && isAccessibilityWcag1Checking(engine) && isWcag1Priority3(engine);
        const bool clf = isClfChecking(engine);
        if (wcag1 || clf) {
            // The cast drops any fraction: a gap of 124.9 counts as 124 and is reported, while 125
            // passes. Taking the absolute value makes the order of the two colours irrelevant.
            const int brightness =
                static_cast<int>(std::fabs(getPerceivedBrightness(first.value) - getPerceivedBrightness(second.value)));
            const int difference = getColorDifference(first.value, second.value);
            const StrStore secondColor = colorText(second), firstColor = colorText(first);
            auto warn = [&](bool brightnessTest, bool clfTest) {
                const CheckMessage message = clfTest ? (brightnessTest ? CheckMessage::styleBrightnessLowClf
                                                                       : CheckMessage::styleColorDifferenceLowClf)
                                                     : (brightnessTest ? CheckMessage::styleBrightnessLow
                                                                       : CheckMessage::styleColorDifferenceLow);
                // Here text1 is the second colour and text2 the first, the reverse of the ratio
                // messages further down, so the message texts cannot be swapped between the two
                // groups.
                report(*engine.getInterpreter(), message, location,
                       {.text1 = secondColor.getString(),
                        .text2 = firstColor.getString(),
                        .int1 = brightnessTest ? brightness : difference});
            };
            if (wcag1) {
                if (brightness <= 124)
                    warn(true, false);
                if (difference <= 499)
                    warn(false, false);
            }
            // Not an alternative to the block above: with both checks on, a pair with brightness
            // 100 and difference 400 gives four messages.
            if (clf) {
                if (brightness <= 124)
                    warn(true, true);
                if (difference <= 499)
                    warn(false, true);
            }
        }
        const double ratio = getContrastRatio(first.value, second.value);
        // The texts are made only for a pair that is reported: most pairs pass.
        const bool levelAA = textPair && isWcag2AccessibilityChecking(engine) && isWcag2LevelAA(engine);
        const bool levelAAA = textPair && isWcag2AccessibilityChecking(engine) && isWcag2LevelAAA(engine);
        // A text pair with ratio 5.2 is reported only when level AAA is checked; with ratio 4
        // either level is enough.
        const bool reported =
            textPair ? (ratio < kContrastAA && levelAA) || (ratio < kContrastAAA && levelAAA) : ratio < kContrastLarge;
        if (!reported)
            return;
        const StrStore ratioString = contrastRatioText(ratio);
        const StrStore firstColor = colorText(first), secondColor = colorText(second);
        // The arguments hold pointers into the three strings above, which must therefore live
        // until the last report.
        const CheckArgs args{
            .text1 = firstColor.getString(), .text2 = secondColor.getString(), .text3 = ratioString.getString()};
        if (!textPair) {
            const bool scrollbar = first.role == 3 || first.role == 4 || second.role == 3 || second.role == 4;
            report(*engine.getInterpreter(),
                   scrollbar ? CheckMessage::scrollbarContrastLow : CheckMessage::nonTextContrastLow, location, args);
            return;
        }
        if (ratio < kContrastAA && levelAA) {
            // With both levels on, a ratio of 4 is reported here and again for AAA below, so the
            // AA message has a variant for that case.
            const CheckMessage message =
                levelAAA ? CheckMessage::styleContrastBelowAaWithAaa : CheckMessage::styleContrastBelowAa;
            // A ratio of 3.8 is too low for normal text but enough for large text, which the
            // message part says; 2.5 fails for both.
            if (ratio < kContrastLarge)
                report(*engine.getInterpreter(), message, location, args, {L"below-large"});
            else
                report(*engine.getInterpreter(), message, location, args, {L"ok-large"});
        }
        if (ratio < kContrastAAA && levelAAA) {
            // Large text at level AAA needs only the normal AA ratio, so 5.2 is still fine for
            // large text and 4 is not.
            if (ratio < kContrastAA)
                report(*engine.getInterpreter(), CheckMessage::styleContrastBelowAaa, location, args, {L"below-large"});
            else
                report(*engine.getInterpreter(), CheckMessage::styleContrastBelowAaa, location, args, {L"ok-large"});
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkColorContrastFault, e);
    }
}
