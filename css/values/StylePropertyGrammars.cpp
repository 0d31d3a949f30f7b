#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarSmall.h"
#include "css/values/StyleGrammarText.h"
#include "css/values/StyleGrammarWriting.h"

namespace {

// Sorted by name (a test checks); one row per grammar callback.
const std::vector<StylePropertyGrammarEntry> kGrammars = {
    {L"accelerator", checkAccelerator},
    {L"accent-color", checkAccentColor},
    {L"align-content", checkAlignContent},
    {L"align-items", checkAlignItems},
    {L"align-self", checkAlignSelf},
    {L"alignment-baseline", checkAlignmentBaseline},
    // "all" takes only the CSS-wide keywords, which the runner accepts before any grammar.
    {L"checkAllProperty", checkNothing},
    {L"letter-spacing", checkLetterSpacing},
    {L"line-clamp", checkLineClamp},
    {L"line-height", checkLineHeight},
    {L"tab-size", checkTabSize},
    {L"text-align", checkTextAlign},
    {L"text-align-last", checkTextAlignLast},
    {L"text-autospace", checkTextAutospace},
    {L"text-box", checkTextBox},
    {L"text-box-edge", checkTextBoxEdge},
    {L"text-box-trim", checkTextBoxTrim},
    {L"text-combine-upright", checkTextCombineUpright},
    {L"text-decoration", checkTextDecoration},
    {L"text-decoration-color", checkTextDecorationColor},
    {L"text-decoration-inset", checkTextDecorationInset},
    {L"text-decoration-line", checkTextDecorationLine},
    {L"text-decoration-skip", checkTextDecorationSkip},
    {L"text-decoration-skip-ink", checkTextDecorationSkipInk},
    {L"text-decoration-style", checkTextDecorationStyle},
    {L"text-decoration-thickness", checkTextDecorationThickness},
    {L"text-emphasis", checkTextEmphasis},
    {L"text-emphasis-color", checkTextEmphasisColor},
    {L"text-emphasis-position", checkTextEmphasisPosition},
    {L"text-emphasis-style", checkTextEmphasisStyle},
    {L"text-indent", checkTextIndent},
    {L"text-justify", checkTextJustify},
    {L"text-orientation", checkTextOrientation},
    {L"text-overflow", checkTextOverflow},
    {L"text-rendering", checkTextRendering},
    {L"text-security", checkTextSecurity},
    {L"text-shadow", checkTextShadow},
    {L"text-size-adjust", checkTextSizeAdjust},
    {L"text-spacing-trim", checkTextSpacingTrim},
    {L"text-stroke", checkTextStroke},
    {L"text-transform", checkTextTransform},
    {L"text-underline-offset", checkTextUnderlineOffset},
    {L"text-underline-position", checkTextUnderlinePosition},
    {L"text-wrap", checkTextWrap},
    {L"text-wrap-mode", checkTextWrapMode},
    {L"text-wrap-style", checkTextWrapStyle},
    {L"voice-balance", checkVoiceBalance},
    {L"voice-duration", checkVoiceDuration},
    {L"voice-family", checkVoiceFamily},
    {L"voice-pitch", checkVoicePitch},
    {L"voice-rate", checkVoiceRate},
    {L"voice-stress", checkVoiceStress},
    {L"voice-volume", checkVoiceVolume},
    {L"white-space", checkWhiteSpace},
    {L"white-space-collapse", checkWhiteSpaceCollapse},
    {L"word-break", checkWordBreak},
    {L"word-spacing", checkWordSpacing},
    {L"wrap-flow", checkWrapFlow},
    {L"wrap-margin", checkWrapMargin},
    {L"wrap-through", checkWrapThrough},
    {L"writing-mode", checkWritingMode},
    {L"x", checkX},
    {L"zoom", checkZoom},
};

}  // namespace

std::span<const StylePropertyGrammarEntry> stylePropertyGrammars()
{
    return kGrammars;
}

StylePropertyGrammar findStylePropertyGrammar(std::wstring_view name)
{
    const std::span<const StylePropertyGrammarEntry> all = stylePropertyGrammars();
    const auto at =
        std::lower_bound(all.begin(), all.end(), name, [](const StylePropertyGrammarEntry &e, std::wstring_view n) {
            return std::wstring_view(e.name) < n;
        });
    return at != all.end() && std::wstring_view(at->name) == name ? at->grammar : nullptr;
}

StylePropertyGrammar findStylePropertyGrammar(uint32_t propertyId)
{
    // Indexed once: the dispatch asks per declaration.
    static const std::vector<StylePropertyGrammar> byId = [] {
        std::vector<StylePropertyGrammar> table(kLastStylePropertyId + 1, nullptr);
        const auto names = stylePropertyNamesById();
        for (uint32_t id = 1; id <= kLastStylePropertyId; ++id)
            if (const wchar_t *name = id < names.size() ? names[id] : nullptr)
                table[id] = findStylePropertyGrammar(std::wstring_view(name));
        return table;
    }();
    return propertyId < byId.size() ? byId[propertyId] : nullptr;
}
