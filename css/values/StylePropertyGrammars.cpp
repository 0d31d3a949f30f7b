#include "css/values/StylePropertyGrammars.h"

#include <algorithm>
#include <vector>

#include "css/db/StylePropertyNames.h"
#include "css/db/StylePropertyRows.h"
#include "css/values/StyleGrammarAlignment.h"
#include "css/values/StyleGrammarAnimation.h"
#include "css/values/StyleGrammarContent.h"
#include "css/values/StyleGrammarDisplay.h"
#include "css/values/StyleGrammarFlex.h"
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
    {L"animation", checkAnimation},
    {L"animation-composition", checkAnimationComposition},
    {L"animation-delay", checkAnimationDelay},
    {L"animation-direction", checkAnimationDirection},
    {L"animation-duration", checkAnimationDuration},
    {L"animation-fill-mode", checkAnimationFillMode},
    {L"animation-iteration-count", checkAnimationIterationCount},
    {L"animation-name", checkAnimationName},
    {L"animation-play-state", checkAnimationPlayState},
    {L"animation-range", checkAnimationRange},
    {L"animation-range-end", checkAnimationRangeEnd},
    {L"animation-range-start", checkAnimationRangeStart},
    {L"animation-timeline", checkAnimationTimeline},
    {L"animation-timing-function", checkAnimationTimingFunction},
    // "all" takes only the CSS-wide keywords, which the runner accepts before any grammar.
    {L"checkAllProperty", checkNothing},
    {L"checkDisplayProperty", checkDisplay},
    {L"checkFloatProperty", checkFloat},
    {L"content", checkContent},
    {L"counter-increment", checkCounterList},
    {L"counter-reset", checkCounterList},
    {L"counter-set", checkCounterList},
    {L"cursor", checkCursor},
    {L"cursor-visibility", checkCursorVisibility},
    {L"direction", checkDirection},
    {L"dynamic-range-limit", checkDynamicRangeLimit},
    {L"field-sizing", checkFieldSizing},
    {L"fill", checkFill},
    {L"fill-opacity", checkFillOpacity},
    {L"filter", checkFilter},
    {L"flex", checkFlex},
    {L"flex-basis", checkFlexBasis},
    {L"flex-direction", checkFlexDirection},
    {L"flex-flow", checkFlexFlow},
    {L"flex-grow", checkFlexGrow},
    {L"flex-shrink", checkFlexGrow},
    {L"flex-wrap", checkFlexWrap},
    {L"flow-from", checkFlowList},
    {L"flow-into", checkFlowList},
    {L"footnote-display", checkFootnoteDisplay},
    {L"footnote-policy", checkFootnotePolicy},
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
