// Program 51: the presentational colour attributes of <body>. A partial set of colour
// attributes, and the text and link colours against the background by the WCAG 1.0 brightness
// and colour-difference rules and by the WCAG 2 contrast ratio.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ColorClass.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

// Checks the colours set on the current tag in two stages. The first counts how many of the five
// colour attributes are present and reports an incomplete set. The second reads the background,
// stores it as a variable and compares text, link and alink with it under whichever WCAG rules are
// switched on. Both comparisons get their colour from the same lookup, which marks a missing or
// unreadable one as negative so that it is skipped.
const wchar_t *const kLinkF24 = L"https://www.w3.org/WAI/WCAG21/Techniques/failures/F24";
const wchar_t *const kNoteWcag1 = L" Note: Sufficient contrast for images is Priority 2 (AA) while sufficient contrast "
                                  L"for text is Priority 3 (AAA); assuming these colors are for text.";

// Two decimals, then trailing zeros and a trailing point dropped: 4.50 reads 4.5, 3.00 reads 3.
StrStore ratioText(double ratio)
{
    wchar_t buffer[64];
    std::swprintf(buffer, std::size(buffer), L"%.2f", ratio);
    std::wstring text(buffer);
    for (int i = 0; i < 2 && !text.empty() && text.back() == L'0'; i++) text.pop_back();
    if (!text.empty() && text.back() == L'.') text.pop_back();
    return StrStore(text.c_str());
}

// A colour of 0 or more implies that the entry is set and the place filled, so callers test the
// colour alone before using the other two. The value -1 stands for no usable colour; 0 cannot,
// because it is black.
struct Foreground {
    TagDisAtt *entry = nullptr;
    int32_t color = -1;
    LocStore place;
};

Foreground foregroundOf(TagClass &tag, const wchar_t *name)
{
    Foreground out;
    const int64_t index = tag.tagDis.findAttNoCase(name);
    // Index 0 is the tag's own name and not an attribute, so it counts as not found, like a
    // negative result.
    if (index <= 0) return out;
    out.entry = tag.tagDis.getEntry(static_cast<uint64_t>(index));
    if (out.entry == nullptr) return out;
    out.color = colorNameToRgb(out.entry->resolvedValue().getString());
    out.entry->fillValueLocation(out.place);
    return out;
}

// Applies the two WCAG 1.0 tests to one foreground attribute. They are independent, so a single
// colour can draw both warnings. Value integers 27 and 35 must both be nonzero for either to run.
void checkColorBrightness(InterpreterW &interpreter, TagClass &tag, int32_t background, const wchar_t *name)
{
    if (interpreter.getValueInt(27) == 0 || interpreter.getValueInt(35) == 0) return;
    const Foreground fg = foregroundOf(tag, name);
    if (fg.color < 0) return;
    StrStore backgroundText;
    colorToText(backgroundText, background);
    const int brightness =
        std::abs(static_cast<int>(getPerceivedBrightness(background) - getPerceivedBrightness(fg.color)));
    // Works on whole numbers, so 124 is the last failing value and 125 passes. Brightness values
    // of 200 and 80 differ by 120 and are reported; the absolute value makes it irrelevant which
    // of the two is lighter.
    if (brightness <= 124) {
        StrStore text(L"The brightness difference between the background color (");
        text.append(backgroundText).append(L") and \"").append(name).append(L"\" color (");
        text.append(fg.entry->value()).append(L") is ").appendLongLong(brightness);
        text.append(L". This is below the recommended value of 125 [P3, 2.2].").append(kNoteWcag1);
        interpreter.addWarningEx(0x91, 2009081202, 2, text, &fg.place);
    }
    const int difference = getColorDifference(background, fg.color);
    // The same pattern with a limit of 500: a difference of 499 is reported, 500 is not.
    if (difference <= 499) {
        StrStore text(L"The color difference between the background color (");
        text.append(backgroundText).append(L") and \"").append(name).append(L"\" color  (");
        text.append(fg.entry->value()).append(L") is ").appendLongLong(difference);
        text.append(L". This is below the recommended value of 500 [P3, 2.2].").append(kNoteWcag1);
        interpreter.addWarningEx(0x91, 2009081203, 2, text, &fg.place);
    }
}

// Tests one foreground against the WCAG 2 minimums. Value integers 72 and 73 switch the AA and AAA
// parts separately; with both on, a ratio of 4 gives two warnings, while 5 gives only the AAA one.
void checkContrastRatio(InterpreterW &interpreter, ValEngine &engine, TagClass &tag, int32_t background,
                        const wchar_t *name)
{
    if (!engine.isWcag2Checking()) return;
    const bool aa = interpreter.getValueInt(72) != 0, aaa = interpreter.getValueInt(73) != 0;
    if (!aa && !aaa) return;
    const Foreground fg = foregroundOf(tag, name);
    if (fg.color < 0) return;
    StrStore backgroundText;
    colorToText(backgroundText, background);
    // The limits below are compared with the unrounded ratio, while the message shows two decimals
    // at most. A ratio of 4.496 is therefore reported as too low although it is printed as 4.5.
    const double ratio = getContrastRatio(fg.color, background);
    // Builds a new text on each call, because the AA and AAA messages share this beginning and
    // then continue differently.
    auto opening = [&]() {
        StrStore text(L"The contrast ratio between the foreground color (");
        text.append(fg.entry->value()).append(L") and the background color (").append(backgroundText);
        text.append(L") is ").append(ratioText(ratio)).append(L":1.");
        return text;
    };
    if (ratio < 4.5 && aa) {
        StrStore text = opening();
        text.append(L" This is below the recommended minimum of 4.5:1 to conform with level AA [AA, 1.4.3]. ");
        // Large text has a lower limit, so a ratio of 3.5 fails for normal text but is described
        // as sufficient for large text; 2.5 fails for both.
        text.append(ratio < 3 ? L"It's also below the minimum 3:1 for large-scale text. "
                              : L"Contrast ratio is OK for large-scale text (at least 3:1). ");
        text.append(L"Exceptions: 1) Large Text (18pt+ or bold 14pt+): Large-scale text and images of large-scale "
                    L"text have a contrast ratio of at least 3:1, 2) Incidental, 3) Logotypes (see 1.4.3 for more "
                    L"info)");
        // The message number depends on whether AAA is tested too, so the AA warning can be told
        // apart in the two setups.
        interpreter.addWarningEx(0x10011, aaa ? 2009082708 : 2009082707, 23, text, &fg.place);
    }
    if (ratio < 7 && aaa) {
        StrStore text = opening();
        text.append(L" This is below the recommended minimum of 7:1 to conform with level AAA [AAA, 1.4.6]. ");
        // Large text at level AAA needs 4.5, the same figure that normal text needs at AA.
        text.append(ratio < 4.5 ? L"It's also below the minimum 4.5:1 for large-scale text. "
                                : L"Contrast ratio is OK for large-scale text (at least 4.5:1). ");
        text.append(L"Exceptions: 1) Large Text (18pt+ or bold 14pt+): Large-scale text and images of large-scale "
                    L"text have a contrast ratio of at least 4.5:1, 2) Incidental, 3) Logotypes (see 1.4.6 for more "
                    L"info)");
        interpreter.addWarningEx(0x20011, 2009082709, 23, text, &fg.place);
    }
}

}  // namespace

namespace checks {

// Runs the completeness check first and the comparisons after it. A missing or unreadable bgcolor
// ends the call, since there is then nothing to compare with, but the incomplete set has been
// reported by that time.
int64_t runProgram51(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr) return 0;
    const bool accessibility = engine->isAccessibilityChecking();
    static const wchar_t *const colorAttributes[] = {L"bgcolor", L"text", L"link", L"alink", L"vlink"};
    if (accessibility) {
        int present = 0;
        int64_t lastIndex = 0;
        for (const wchar_t *name : colorAttributes) {
            const int64_t index = tag->tagDis.findAttNoCase(name);
            if (index <= 0) continue;
            present++;
            // Keeps the highest index, so the message points at the last colour attribute written
            // in the tag, whatever the order of the list above.
            lastIndex = std::max(lastIndex, index);
        }
        // None or all five is consistent and passes. With just bgcolor and text the count is 2 and
        // the message appears.
        if (present >= 1 && present < 5) {
            StrStore text(L"At least one color attribute was used. If one color attribute is used, then all color "
                          L"attributes should be used in order to avoid possible contrast problems and conflicts with "
                          L"default user color settings. The color attributes for the <body> element are: \"alink\", "
                          L"\"bgcolor\", \"link\", \"text\", and \"vlink\".");
            LocStore place;
            tag->tagDis.getEntry(static_cast<uint64_t>(lastIndex))->fillNameLocation(place);
            if (engine->isWcag2Checking()) {
                text.append(L" [AA, 1.4.3; F24]. Visit ").append(kLinkF24).append(L" for more information.");
                interpreter.addErrorEx(0x10011, 2011032202, 29, text, &place);
            } else {
                interpreter.addWarningEx(0x11, 2011032203, 29, text, &place);
            }
        }
    }
    const int64_t bgIndex = tag->tagDis.findAttNoCase(L"bgcolor");
    if (bgIndex <= 0) return 0;
    const int32_t background = colorNameToRgb(tag->tagDis.getEntry(static_cast<uint64_t>(bgIndex))->resolvedValue().getString());
    if (background < 0) return 0;
    // Stored before the accessibility conditions are looked at, so the variable is set for any
    // readable background, even when no comparison follows.
    interpreter.getVariables().findOrAdd(L"bodybgcolorvalue")->value.setInt(static_cast<int64_t>(background));
    // The vlink attribute counts towards a complete set above but is not compared with the
    // background.
    static const wchar_t *const foregrounds[] = {L"text", L"link", L"alink"};
    if (accessibility && engine->isValidatorFlags2Bit21() && engine->isWcag1Priority3())
        for (const wchar_t *name : foregrounds) checkColorBrightness(interpreter, *tag, background, name);
    if (accessibility && engine->isWcag2Checking() && (engine->isWcag2LevelAA() || engine->isWcag2LevelAAA()))
        for (const wchar_t *name : foregrounds) checkContrastRatio(interpreter, *engine, *tag, background, name);
    return 0;
}

}  // namespace checks
