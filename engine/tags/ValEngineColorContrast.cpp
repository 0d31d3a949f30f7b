// Colour contrast of a pair of colours the CSS checker found in one style rule: the WCAG 1.0
// brightness and colour-difference tests, the same for the Common Look and Feel requirements,
// and the WCAG 2 contrast ratios (4.5:1 level AA, 7:1 level AAA, 3:1 for pairs that are not text).
#include <cmath>
#include <cstdio>
#include <cwchar>

#include "core/Exception.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "vocab/ColorClass.h"

namespace {

constexpr const wchar_t *kContrastChecker = L"https://webaim.org/resources/contrastchecker/";
constexpr const wchar_t *kContrastChecker2 = L"https://contrast-ratio.com/";
constexpr const wchar_t *kTechniqueG145 = L"https://www.w3.org/WAI/WCAG21/Techniques/general/G145";
constexpr const wchar_t *kScrollbarContrast =
    L"https://www.w3.org/WAI/WCAG21/Understanding/non-text-contrast.html";

const wchar_t *roleName(int32_t role)
{
    switch (role) {
    case 1: return L"foreground color";
    case 2: return L"background color";
    case 3: return L"scrollbar thumb color";
    case 4: return L"scrollbar track color";
    default: return L"color";
    }
}

// The role name, " (" and the colour text; the caller's next piece closes the parenthesis.
StrStore &appendColor(StrStore &text, const ValEngine::ColorArgument &color)
{
    StrStore hex;
    colorToText(hex, color.value);
    return text.append(roleName(color.role)).append(L" (").append(hex);
}

// Two decimals, trailing zeros and point removed: 4.50 reads 4.5, 3.00 reads 3.
StrStore ratioText(double ratio)
{
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), L"%.2f", ratio);
    std::wstring text(buffer);
    if (text.find(L'.') != std::wstring::npos) {
        while (!text.empty() && text.back() == L'0')
            text.pop_back();
        if (!text.empty() && text.back() == L'.')
            text.pop_back();
    }
    return StrStore(text.c_str());
}

}  // namespace

void ValEngine::checkColorContrast(const ColorArgument &first, const ColorArgument &second, const LocStore *location,
                                   int64_t options)
{
    try {
        if (first.value < 0 || second.value < 0 || !isAccessibilityChecking())
            return;
        const bool textPair = (options & 0x1) == 0;
        const bool wcag1 = textPair && isAccessibilityWcag1Checking() && isWcag1Priority3();
        const bool clf = isClfChecking();
        if (wcag1 || clf) {
            const int brightness = static_cast<int>(
                std::fabs(getPerceivedBrightness(first.value) - getPerceivedBrightness(second.value)));
            const int difference = getColorDifference(first.value, second.value);
            auto warn = [&](bool brightnessTest, bool clfTest) {
                StrStore text(brightnessTest ? L"Low brightness contrast: The brightness difference between the "
                                             : L"Low color contrast: The color difference between the ");
                appendColor(text, second).append(L") and the ");
                appendColor(text, first).append(L") is ");
                text.appendLong(brightnessTest ? brightness : difference);
                if (!clfTest)
                    text.append(brightnessTest ? L". This is below the recommended value of 125 [P3, 2.2]."
                                               : L". This is below the recommended value of 500 [P3, 2.2].");
                else
                    text.append(brightnessTest ? L". This is below the WCAG 1.0 recommended value of 125 and may not "
                                                 L"provide sufficient brightness contrast for CLF requirements. "
                                                 L"[Part 2, R5]"
                                               : L". This is below the WCAG 1.0 recommended value of 500 and may not "
                                                 L"provide sufficient color contrast for CLF requirements. [Part 2, R5]");
                if (!clfTest)
                    text.append(L" Note: Sufficient contrast for images is Priority 2 (AA) while sufficient contrast "
                                L"for text is Priority 3 (AAA); assuming these colors are for text.");
                const int32_t id = clfTest ? (brightnessTest ? 2009081100 : 2009081101)
                                           : (brightnessTest ? 2009081200 : 2009081201);
                interpreter->addWarningEx(clfTest ? 3 : 145, id, clfTest ? 22 : 2, text, location);
            };
            if (wcag1) {
                if (brightness <= 124)
                    warn(true, false);
                if (difference <= 499)
                    warn(false, false);
            }
            if (clf) {
                if (brightness <= 124)
                    warn(true, true);
                if (difference <= 499)
                    warn(false, true);
            }
        }
        const double ratio = getContrastRatio(first.value, second.value);
        const StrStore ratioString = ratioText(ratio);
        auto opening = [&]() {
            StrStore text(L"Low contrast: The contrast ratio between the ");
            appendColor(text, first).append(L") and the ");
            appendColor(text, second).append(L") is ").append(ratioString);
            return text;
        };
        if (!textPair) {
            if (ratio < 3) {
                const bool scrollbar = first.role == 3 || first.role == 4 || second.role == 3 || second.role == 4;
                StrStore text = opening();
                text.append(L":1. This contrast is less then 3:1 and may be too low.");
                appendMoreInfo(text, scrollbar ? kScrollbarContrast : kContrastChecker);
                interpreter->addWarningEx(17, scrollbar ? 2023010607 : 2023010608, 4, text, location);
            }
            return;
        }
        if (!isWcag2AccessibilityChecking())
            return;
        const bool levelAA = isWcag2LevelAA();
        const bool levelAAA = isWcag2LevelAAA();
        if (ratio < 4.5 && levelAA) {
            StrStore text = opening();
            text.append(L":1. This is below the recommended minimum of 4.5:1 to conform with level AA [AA, 1.4.3; "
                        L"G145]. ");
            text.append(ratio < 3 ? L"It's also below the minimum 3:1 for large-scale text. "
                                  : L"This contrast ratio is OK for large-scale text (at least 3:1). ");
            text.append(L"Exceptions: 1) Large Text (18pt+ or bold 14pt+): Large-scale text and images of large-scale "
                        L"text have a contrast ratio of at least 3:1, 2) Incidental, 3) Logotypes (see 1.4.3 for "
                        L"more info).");
            appendMoreInfo2(text, kTechniqueG145, kContrastChecker);
            interpreter->addWarningEx(65553, levelAAA ? 2009082700 : 2009082609, 23, text, location);
        }
        if (ratio < 7 && levelAAA) {
            StrStore text = opening();
            text.append(L":1. This is below the recommended minimum of 7:1 to conform with level AAA [AAA, 1.4.6]. ");
            text.append(ratio < 4.5 ? L"It's also below the minimum 4.5:1 for large-scale text. "
                                    : L"Contrast ratio is OK for large-scale text (at least 4.5:1). ");
            text.append(L"Exceptions: 1) Large Text (18pt+ or bold 14pt+): Large-scale text and images of large-scale "
                        L"text have a contrast ratio of at least 4.5:1, 2) Incidental, 3) Logotypes (see 1.4.6 for "
                        L"more info).");
            appendMoreInfo2(text, kContrastChecker, kContrastChecker2);
            interpreter->addWarningEx(131089, 2009082610, 23, text, location);
        }
    } catch (const Exception &e) {
        rethrowWithCode(2021030301, e);
    }
}
