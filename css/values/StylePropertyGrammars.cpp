#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarFonts.h"
#include "css/values/StyleGrammarSmall.h"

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
    {L"checkFontFeatureSettings", checkFontFeatureSettings},
    {L"checkFontVariationSettings", checkFontVariationSettings},
    {L"font", checkFont},
    {L"font-family", checkFontFamily},
    {L"font-kerning", checkFontKerning},
    {L"font-language-override", checkFontLanguageOverride},
    {L"font-optical-sizing", checkFontOpticalSizing},
    {L"font-palette", checkFontPalette},
    {L"font-size", checkFontSize},
    {L"font-size-adjust", checkFontSizeAdjust},
    {L"font-stretch", checkFontWidth},
    {L"font-style", checkFontStyle},
    {L"font-synthesis", checkFontSynthesis},
    {L"font-variant", checkFontVariant},
    {L"font-variant-alternates", checkFontVariantAlternates},
    {L"font-variant-caps", checkFontVariantCaps},
    {L"font-variant-east-asian", checkFontVariantEastAsian},
    {L"font-variant-emoji", checkFontVariantEmoji},
    {L"font-weight", checkFontWeight},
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
