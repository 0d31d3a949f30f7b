// The margin, margin-trim and marker grammars.
#include "css/values/StyleGrammarMargins.h"

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarInsets.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

// These tables end with an empty string, not with nullptr as the ones for inTable style lookups
// do. The sizes passed to matchEachOnce leave that end marker out.
const wchar_t *const kAuto[] = {L"auto", L""};
const wchar_t *const kTrimAxes[] = {L"block", L"inline", L""};
const wchar_t *const kTrimSides[] = {L"block-start", L"inline-start", L"block-end", L"inline-end", L""};

// Up to as many keywords of the table as it has, each at most once; the number taken.
int matchEachOnce(StyleObject &object, const wchar_t *const *table, int size)
{
    // One bit for each table index, so a table may hold no more entries than an unsigned has bits.
    unsigned taken = 0;
    int count = 0;
    for (int round = 0; round < size; ++round) {
        const wchar_t *keyword = nullptr;
        const uint64_t saved = object.getPos();
        if (!matchKeywordTableIndex(object, table, &keyword))
            break;
        int index = 0;
        // Compares pointers, not text: the matcher must hand back the table's own entry for the
        // index to be found.
        while (index < size && table[index] != keyword)
            ++index;
        // A repeated keyword is put back, so "block block" counts one and leaves the second word
        // for the caller.
        if (index >= size || (taken & (1u << index)) != 0) {
            object.restorePos(saved);
            break;
        }
        taken |= 1u << index;
        ++count;
    }
    return count;
}

// <'margin-top'>: the shorthands' sides take anchor-size() as the longhands do.
bool matchMarginSide(StyleObject &object)
{
    return matchMarginValue(object) || matchFunctionToken(object, L"anchor-size"sv);
}

bool marginList(StyleObject &object, uint64_t maximum)
{
    // The shorthands differ only in the maximum; at least one side is required.
    return StyleListMatcher(&object, StyleListMatcher::spaceItems, matchMarginSide, 1, maximum, nullptr).run();
}

}  // namespace

bool matchMarginValue(StyleObject &object)
{
    return object.matchValueType(kAuto, StyleValueMask::length | StyleValueMask::percentage, 0);
}

bool checkMargin(StyleObject &object)
{
    return marginList(object, 4);
}

bool checkMarginBlock(StyleObject &object)
{
    return marginList(object, 2);
}

bool checkMarginBottom(StyleObject &object)
{
    return matchMarginSide(object);
}

bool checkMarginAfter(StyleObject &object)
{
    // Uses the plain value matcher, so anchor-size() is not taken here, unlike in margin-bottom.
    return matchMarginValue(object);
}

bool checkMarginBefore(StyleObject &object)
{
    return matchMarginValue(object);
}

bool checkMarginTrim(StyleObject &object)
{
    if (matchKeywordText(object, L"none"sv))
        return true;
    // Once an axis matches, the sides are not tried: "block block-start" leaves its second word
    // unread.
    if (matchEachOnce(object, kTrimAxes, 2) > 0)
        return object.accept();
    return matchEachOnce(object, kTrimSides, 4) > 0 && object.accept();
}

bool checkMarker(StyleObject &object)
{
    return matchKeywordText(object, L"none"sv) || matchUrl(object);
}
