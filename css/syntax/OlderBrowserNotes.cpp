#include "css/syntax/OlderBrowserNotes.h"

#include <algorithm>
#include <iterator>

namespace {

using M = CheckMessage;

// Versions from the browser-compatibility data (THIRD_PARTY.md): a row goes here once the last
// engine has shipped the feature for about half a year.
constexpr OlderBrowserNote kNotes[] = {
    {M::cssCounterStyleNote, 91, 33, 170},
    {M::cssStartingStyleNote, 117, 129, 175},
    {M::cssScopeNote, 118, 146, 264},
    {M::cssPopoverOpenPseudoClass, 114, 125, 170},
    {M::cssStatePseudoClass, 125, 126, 174},
    {M::cssTargetTextPseudoElement, 89, 131, 182},
    {M::cssFileSelectorButtonPseudoElement, 89, 82, 141},
    // The relative form of each colour function; lab() and lch() take the later of themselves and
    // their oklab() and oklch() forms, whose notes they share.
    {M::cssColorRelativeRgbNote, 122, 128, 180},
    {M::cssColorRelativeHslNote, 125, 128, 180},
    {M::cssColorRelativeLabNote, 122, 128, 164},
    {M::cssColorRelativeLchNote, 122, 128, 180},
    {M::cssColorRelativeHwbNote, 125, 128, 180},
    {M::cssColorRelativeColorNote, 119, 128, 180},
    {M::cssViewTransitionPseudoElement, 109, 144, 180},
    {M::cssActiveViewTransitionPseudoClass, 125, 147, 182},
    {M::cssHighlightPseudoElement, 105, 149, 172},
    {M::cssAbsFunctionNote, 138, 118, 154},
    {M::cssSignFunctionNote, 138, 118, 154},
    {M::cssContentAltText, 77, 128, 174},
    {M::cssAnchorFunctionNote, 125, 147, 260},
    {M::cssAnchorSizeFunctionNote, 125, 147, 260},
    {M::cssAnchorCenterNote, 125, 147, 260},
    {M::cssPositionTryNote, 125, 147, 260},
    {M::cssContrastColorNote, 147, 146, 260},
    {M::cssTextDecorationThickness, 87, 70, 262},
    {M::cssFloatInlineValues, 118, 55, 150},
    {M::cssTextUnderlineLeftRight, 71, 74, 182},
};

}  // namespace

std::span<const OlderBrowserNote> olderBrowserNotes()
{
    return kNotes;
}

bool supportNoteGiven(CheckMessage message, bool compatibilityNotes)
{
    if (compatibilityNotes)
        return true;
    return std::none_of(std::begin(kNotes), std::end(kNotes),
                        [message](const OlderBrowserNote &note) { return note.message == message; });
}
