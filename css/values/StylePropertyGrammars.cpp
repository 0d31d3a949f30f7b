#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarBackgrounds.h"
#include "css/values/StyleGrammarBorders.h"
#include "css/values/StyleGrammarColumns.h"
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
    {L"background", checkBackground},
    {L"background-attachment", checkBackgroundAttachment},
    {L"background-blend-mode", checkBackgroundBlendMode},
    {L"background-clip", checkBackgroundClip},
    {L"background-color", checkBackgroundColor},
    {L"background-image", checkBackgroundImage},
    {L"background-origin", checkBackgroundOrigin},
    {L"background-position", checkBackgroundPosition},
    {L"background-position-x", checkBackgroundPositionAxis},
    {L"background-position-y", checkBackgroundPositionAxis},
    {L"background-repeat", checkBackgroundRepeat},
    {L"background-size", checkBackgroundSize},
    {L"border", checkBorder},
    {L"border-after", checkBorderSide},
    {L"border-block", checkBorderLogicalSide},
    {L"border-block-color", checkBorderLogicalColor},
    {L"border-block-end-style", matchLineStyle},
    {L"border-block-end-width", matchLineWidth},
    {L"border-block-style", checkBorderLogicalStyle},
    {L"border-block-width", checkBorderLogicalWidth},
    {L"border-bottom-left-radius", checkBorderCornerRadius},
    {L"border-bottom-style", matchLineStyle},
    {L"border-bottom-width", matchLineWidth},
    {L"border-color", checkBorderColor},
    {L"border-image", checkBorderImage},
    {L"border-image-outset", checkBorderImageOutset},
    {L"border-image-repeat", checkBorderImageRepeat},
    {L"border-image-slice", checkBorderImageSlice},
    {L"border-image-source", checkBorderImageSource},
    {L"border-image-width", checkBorderImageWidth},
    {L"border-radius", checkBorderRadius},
    {L"border-spacing", checkBorderSpacing},
    {L"border-style", checkBorderStyle},
    {L"border-width", checkBorderWidth},
    // "all" takes only the CSS-wide keywords, which the runner accepts before any grammar.
    {L"checkAllProperty", checkNothing},
    {L"color-correction", checkColorCorrection},
    {L"color-scheme", checkColorScheme},
    {L"column-count", checkColumnCount},
    {L"column-fill", checkColumnFill},
    {L"column-progression", checkColumnProgression},
    {L"column-rule", checkColumnRule},
    {L"column-span", checkColumnSpan},
    {L"column-width", checkColumnWidth},
    {L"columns", checkColumns},
    {L"contain", checkContain},
    {L"contain-intrinsic-block-size", checkContainIntrinsicLength},
    {L"contain-intrinsic-size", checkContainIntrinsicSize},
    {L"container", checkContainer},
    {L"container-name", checkContainerName},
    {L"container-type", checkContainerType},
    {L"content-visibility", checkContentVisibility},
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
