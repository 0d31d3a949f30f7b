// Program 51: the presentational colour attributes of <body>. A partial set of colour
// attributes, and the text and link colours against the background by the WCAG 1.0 brightness
// and colour-difference rules and by the WCAG 2 contrast ratio.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "checks/programs/AccessibilityPrograms.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/ColorClass.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

// Holds one colour attribute of the tag as looked up by foregroundOf. A color of 0 or more implies
// that entry is not null, because the colour is read only from an entry that was found; callers
// rely on this and test color alone before using entry.
struct Foreground {
    TagDisAtt *entry = nullptr;
    int32_t color = -1;
    LocStore place;
};

// Returns the defaults, with color -1, when the attribute is absent, so a missing attribute and a
// negative result from colorNameToRgb look the same to callers: nothing to compare.
Foreground foregroundOf(TagClass &tag, const wchar_t *name)
{
    Foreground out;
    const int64_t index = tag.tagDis.findAttNoCase(name);
    if (index <= 0)
        return out;
    out.entry = tag.tagDis.getEntry(static_cast<uint64_t>(index));
    if (out.entry == nullptr)
        return out;
    // The colour comes from the resolved value, while the messages below quote value().
    out.color = colorNameToRgb(out.entry->resolvedValue().getString());
    out.entry->fillValueLocation(out.place);
    return out;
}

// Reports only when interpreter values 27 and 35 are both non-zero. The brightness and colour
// tests are independent, so one attribute can get both messages.
void checkColorBrightness(InterpreterW &interpreter, TagClass &tag, int32_t background, const wchar_t *name)
{
    if (interpreter.getValueInt(27) == 0 || interpreter.getValueInt(35) == 0)
        return;
    const Foreground fg = foregroundOf(tag, name);
    if (fg.color < 0)
        return;
    StrStore backgroundText;
    colorToText(backgroundText, background);
    // The sign is dropped, so light on dark counts the same as dark on light. Brightnesses of 200
    // and 80 give 120, which is reported; 205 and 80 give 125, which passes.
    const int brightness =
        std::abs(static_cast<int>(getPerceivedBrightness(background) - getPerceivedBrightness(fg.color)));
    const CheckArgs args{.text1 = backgroundText.getString(), .text2 = name, .text3 = fg.entry->value().getString()};
    if (brightness <= 124) {
        // Each message works on its own copy of the shared texts, since int1 carries a different
        // measurement in each.
        CheckArgs low = args;
        low.int1 = brightness;
        report(interpreter, CheckMessage::colorBrightnessLow, &fg.place, low);
    }
    const int difference = getColorDifference(background, fg.color);
    if (difference <= 499) {
        CheckArgs low = args;
        low.int1 = difference;
        report(interpreter, CheckMessage::colorDifferenceLow, &fg.place, low);
    }
}

// Interpreter values 72 and 73 choose which limits are reported. With both on, a ratio under both
// limits gives two messages, the first in its contrastBelowAaWithAaa form.
void checkContrastRatio(InterpreterW &interpreter, ValEngine &engine, TagClass &tag, int32_t background,
                        const wchar_t *name)
{
    if (!isWcag2Checking(engine))
        return;
    const bool aa = interpreter.getValueInt(72) != 0, aaa = interpreter.getValueInt(73) != 0;
    if (!aa && !aaa)
        return;
    const Foreground fg = foregroundOf(tag, name);
    if (fg.color < 0)
        return;
    StrStore backgroundText;
    colorToText(backgroundText, background);
    const double ratio = getContrastRatio(fg.color, background);
    const StrStore shownRatio = contrastRatioText(ratio);
    // The foreground text comes first here, whereas checkColorBrightness puts the background
    // first.
    const CheckArgs args{
        .text1 = fg.entry->value().getString(), .text2 = backgroundText.getString(), .text3 = shownRatio.getString()};
    if (ratio < kContrastAA && aa)
        report(interpreter, aaa ? CheckMessage::contrastBelowAaWithAaa : CheckMessage::contrastBelowAa, &fg.place, args,
               {ratio < kContrastLarge ? L"below-large" : L"ok-large"});
    // The large-text wording at this level is decided by kContrastAA, not by kContrastLarge as
    // above.
    if (ratio < kContrastAAA && aaa)
        report(interpreter, CheckMessage::contrastBelowAaa, &fg.place, args,
               {ratio < kContrastAA ? L"below-large" : L"ok-large"});
}

}  // namespace

namespace checks {

int64_t runProgram51(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr)
        return 0;
    const bool accessibility = isAccessibilityChecking(*engine);
    static const wchar_t *const colorAttributes[] = {L"bgcolor", L"text", L"link", L"alink", L"vlink"};
    if (accessibility) {
        int present = 0;
        int64_t lastIndex = 0;
        for (const wchar_t *name : colorAttributes) {
            const int64_t index = tag->tagDis.findAttNoCase(name);
            if (index <= 0)
                continue;
            present++;
            // The loop follows the order of the list, not of the tag, so the maximum is needed to
            // find the last one written. With text at 1 and bgcolor at 3, present is 2 and the
            // report goes to entry 3.
            lastIndex = std::max(lastIndex, index);
        }
        // None or all five of the attributes is acceptable; one to four is a partial set.
        if (present >= 1 && present < 5) {
            LocStore place;
            tag->tagDis.getEntry(static_cast<uint64_t>(lastIndex))->fillNameLocation(place);
            report(interpreter,
                   isWcag2Checking(*engine) ? CheckMessage::bodyColorsIncompleteWcag2
                                            : CheckMessage::bodyColorsIncomplete,
                   &place);
        }
    }
    const int64_t bgIndex = tag->tagDis.findAttNoCase(L"bgcolor");
    if (bgIndex <= 0)
        return 0;
    const int32_t background =
        colorNameToRgb(tag->tagDis.getEntry(static_cast<uint64_t>(bgIndex))->resolvedValue().getString());
    // Leaving here keeps a negative colour out of the variable and the comparisons.
    if (background < 0)
        return 0;
    // Stored whether or not accessibility checking is on.
    interpreter.getVariables().findOrAdd(L"bodybgcolorvalue")->value.setInt(static_cast<int64_t>(background));
    // vlink counts towards the full set above but is not compared with the background here.
    static const wchar_t *const foregrounds[] = {L"text", L"link", L"alink"};
    if (accessibility && isValidatorFlags2Bit21(*engine) && isWcag1Priority3(*engine))
        for (const wchar_t *name : foregrounds)
            checkColorBrightness(interpreter, *tag, background, name);
    if (accessibility && isWcag2Checking(*engine) && (isWcag2LevelAA(*engine) || isWcag2LevelAAA(*engine)))
        for (const wchar_t *name : foregrounds)
            checkContrastRatio(interpreter, *engine, *tag, background, name);
    return 0;
}

}  // namespace checks
