// The argument grammars of minmax() and repeat(), one per grid context (the grid grammar that met
// the notation names it), and of fit-content(), with its note on the sizing properties.
#include <string>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleFunctionGrammarNotes.h"
#include "css/values/StyleFunctionGrammars.h"
#include "css/values/StyleGridMatchers.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

using namespace std::string_view_literals;

namespace {

// The automatic counts of checkRepeatAutoArguments(). matchSubgridCount() does not use this table,
// because it takes auto-fill but not auto-fit.
const wchar_t *const kAutoRepeat[] = {L"auto-fill", L"auto-fit", L""};

// The track matchers of the grid family, through its registered table.
bool matchInflexibleBreadth(StyleObject &object)
{
    // The table is looked up at each call, so the grid family must have registered it before the
    // first match. These wrappers give matchPair() and matchNamedSize() plain functions to take as
    // arguments.
    return styleGridMatchers().inflexibleBreadth(object);
}
bool matchTrackBreadth(StyleObject &object)
{
    return styleGridMatchers().trackBreadth(object);
}
bool matchFixedBreadth(StyleObject &object)
{
    return styleGridMatchers().fixedBreadth(object);
}
bool matchTrackSize(StyleObject &object)
{
    return styleGridMatchers().trackSize(object);
}
bool matchFixedSize(StyleObject &object)
{
    return styleGridMatchers().fixedSize(object);
}
bool matchLineNames(StyleObject &object)
{
    return styleGridMatchers().lineNames(object);
}

// <line-names>? and the size.
template <bool (*Size)(StyleObject &)>
bool matchNamedSize(StyleObject &object)
{
    // Saved before the names, so that names with no size after them are given back too.
    const uint64_t saved = object.getPos();
    // The result is ignored because the names are optional.
    matchLineNames(object);
    if (Size(object))
        return true;
    return object.restorePos(saved);
}

// The count or keyword, the comma, the items and (except for subgrid repeats) trailing names.
bool matchRepeat(StyleObject &arguments, bool (*count)(StyleObject &), StyleGrammarRef item, const wchar_t *expected,
                 bool trailingNames)
{
    arguments.getTokens();
    const uint64_t saved = arguments.getPos();
    // In repeat(3, [a] 1fr [b]) this line reads "3" and the comma, the list reads "[a] 1fr", and
    // "[b]" is left for the trailing names.
    if (!count(arguments) || !expectComma(arguments))
        return arguments.restorePos(saved);
    StyleListMatcher list(&arguments, StyleListMatcher::spaceItems, item, 1, 0, nullptr);
    list.setExpected(expected);
    if (!list.run())
        return arguments.restorePos(saved);
    // matchNamedSize() gives back names that no size follows, so those after the last size are
    // still unread here. Subgrid items are line names themselves, and the list has already taken
    // them.
    if (trailingNames)
        matchLineNames(arguments);
    return true;
}

bool matchAutoRepeatKeyword(StyleObject &object)
{
    return matchKeywordTable(object, kAutoRepeat);
}
bool matchSubgridCount(StyleObject &object)
{
    return matchKeywordText(object, L"auto-fill"sv) || matchPositiveInteger(object);
}

// Two breadths around the comma.
bool matchPair(StyleObject &arguments, bool (*first)(StyleObject &), bool (*second)(StyleObject &))
{
    // A failure at the comma or the second breadth also undoes the first one, so
    // checkMinmaxFixedSizeArguments() can try its other pair from the same place.
    const uint64_t saved = arguments.getPos();
    if (first(arguments) && expectComma(arguments) && second(arguments))
        return true;
    return arguments.restorePos(saved);
}

// The sizing properties whose fit-content() has a note of its own id.
struct FitContentNote {
    uint32_t propertyId;
    CheckMessage message;
};
// Each id appears once and the search stops at the first match, so the order of the rows has no
// effect.
const FitContentNote kFitContentNotes[] = {
    {335, CheckMessage::cssFitContentHeight},        {472, CheckMessage::cssFitContentMinHeight},
    {465, CheckMessage::cssFitContentMaxHeight},     {793, CheckMessage::cssFitContentWidth},
    {476, CheckMessage::cssFitContentMinWidth},      {469, CheckMessage::cssFitContentMaxWidth},
    {55, CheckMessage::cssFitContentBlockSize},      {464, CheckMessage::cssFitContentMaxBlockSize},
    {471, CheckMessage::cssFitContentMinBlockSize},  {352, CheckMessage::cssFitContentInlineSize},
    {466, CheckMessage::cssFitContentMaxInlineSize}, {473, CheckMessage::cssFitContentMinInlineSize},
};

void noteFitContent(StyleObject &arguments)
{
    // The property is asked of the outer object, since the arguments are only the inside of
    // fit-content().
    StyleObject *outer = arguments.getOuter();
    if (!arguments.isReporting() || outer == nullptr)
        return;
    for (const FitContentNote &note : kFitContentNotes) {
        if (!outer->isPropertyId(note.propertyId))
            continue;
        // Each property has a counter of its own: id 793 counts under
        // css_fit_content_func_793_msgcount, so notes for one property do not use up those of
        // another.
        const std::wstring counter = L"css_fit_content_func_" + std::to_wstring(note.propertyId) + L"_msgcount";
        if (!arguments.countNote(counter.c_str(), 3))
            return;
        const std::wstring property(outer->getPropertyNameText());
        const std::wstring feature = property + L" fit-content()";
        StrStore support;
        appendSupportLinkFor(arguments, support, feature.c_str());
        CheckArgs args;
        // args keeps only pointers into property and support, so both must live until reportAt()
        // has run.
        args.text1 = property.c_str();
        args.text2 = support.getString() != nullptr ? support.getString() : L"";
        const LocStore where = functionNotePlace(arguments, StyleNotePlace::name);
        arguments.reportAt(note.message, where.isValid() ? &where : nullptr, args);
        return;
    }
}

}  // namespace

bool checkFitContentArguments(StyleObject &arguments)
{
    arguments.getTokens();
    if (!matchNonNegativeLengthPercentage(arguments))
        return false;
    // Reached only once the argument has matched, so an invalid fit-content() gets no support
    // note.
    noteFitContent(arguments);
    return true;
}

bool checkMinmaxTrackSizeArguments(StyleObject &arguments)
{
    arguments.getTokens();
    // Only the second breadth may be flexible: minmax(100px, 1fr) matches, minmax(1fr, 100px) does
    // not.
    return matchPair(arguments, matchInflexibleBreadth, matchTrackBreadth);
}

bool checkMinmaxFixedSizeArguments(StyleObject &arguments)
{
    arguments.getTokens();
    // At least one side must be a fixed breadth. minmax(10px, 1fr) matches the first pair;
    // minmax(auto, 10px) fails it at "auto" and matches the second; minmax(auto, 1fr) fails both.
    return matchPair(arguments, matchFixedBreadth, matchTrackBreadth) ||
           matchPair(arguments, matchInflexibleBreadth, matchFixedBreadth);
}

bool checkRepeatFixedArguments(StyleObject &arguments)
{
    return matchRepeat(arguments, matchPositiveInteger, matchNamedSize<matchFixedSize>,
                       L"\"<line-names>? <fixed-size>\" value", true);
}

bool checkRepeatAutoArguments(StyleObject &arguments)
{
    // The items are those of checkRepeatFixedArguments(); only the count differs.
    return matchRepeat(arguments, matchAutoRepeatKeyword, matchNamedSize<matchFixedSize>,
                       L"\"<line-names>? <fixed-size>\" value", true);
}

bool checkRepeatSubgridArguments(StyleObject &arguments)
{
    return matchRepeat(arguments, matchSubgridCount, matchLineNames, L"'[' <custom-ident>* ']' value", false);
}

bool checkRepeatTrackArguments(StyleObject &arguments)
{
    // Unlike the fixed and automatic forms, this one takes any track size, so repeat(2, 1fr)
    // matches here and fails there.
    return matchRepeat(arguments, matchPositiveInteger, matchNamedSize<matchTrackSize>,
                       L"\"<line-names>? <track-size>\" value", true);
}
