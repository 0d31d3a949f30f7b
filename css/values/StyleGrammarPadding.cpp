// The padding, page, paint-order, pause, rest and perspective grammars.
#include "css/values/StyleGrammarPadding.h"

#include <string>

#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleGrammarTransitions.h"
#include "css/values/StyleListMatcher.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePositions.h"
#include "css/values/StylePrimitives.h"
#include "css/values/StyleValueTypes.h"

using namespace std::string_view_literals;

namespace {

const wchar_t *const kPauseStrengths[] = {L"none", L"x-weak", L"weak", L"medium", L"strong", L"x-strong", L""};
const wchar_t *const kRestStrengths[] = {L"none", L"x-weak", L"weak", L"medium", L"strong", L"x-strong", L""};
// The order sets the bits in checkPaintOrder: fill is 1, stroke 2 and markers 4. Its loops run to
// a literal 3, so a new keyword here means changing them too.
const wchar_t *const kPaintOrderParts[] = {L"fill", L"stroke", L"markers", L""};

bool paddingList(StyleObject &object, uint64_t maximum)
{
    // The runner gets a minimum of 1 and the caller's maximum: 4 for padding, 2 for the block and
    // inline pairs.
    return StyleListMatcher(&object, StyleListMatcher::spaceItems, matchPaddingValue, 1, maximum, nullptr).run();
}

bool matchPauseItem(StyleObject &object)
{
    return matchKeywordTable(object, kPauseStrengths) || matchTimeValue(object);
}

bool matchRestItem(StyleObject &object)
{
    return matchKeywordTable(object, kRestStrengths) || matchTimeValue(object);
}

// The first item is required; the second is tried and, when bad, left to the runner.
bool oneOrTwo(StyleObject &object, bool (*item)(StyleObject &))
{
    if (!item(object))
        return false;
    // The result is dropped on purpose. For "weak 5px" the first item takes "weak", the second
    // matches nothing, and the answer is still true with "5px" left unread.
    item(object);
    return true;
}

void notePaintOrder(StyleObject &object)
{
    // countNote comes last, so a value that is not being reported does not use up the single note
    // allowed.
    if (!object.isReporting() || !compatibilityNotes(object) || !object.countNote(L"svg_paintorderused_msgcount", 1))
        return;
    // A named copy keeps the characters behind c_str() alive until reportAt has run.
    const std::wstring name(object.getPropertyNameText());
    StrStore support;
    appendSupportLinkFor(object, support, nullptr);
    const LocStore where = object.getLocation();
    object.reportAt(CheckMessage::cssPaintOrderSvg2Note, &where,
                    {.text1 = name.c_str(), .text2 = support.getString() != nullptr ? support.getString() : L""});
}

}  // namespace

bool matchPaddingValue(StyleObject &object)
{
    return matchNonNegativeLengthPercentage(object);
}

bool checkPadding(StyleObject &object)
{
    return paddingList(object, 4);
}

bool checkPaddingBlock(StyleObject &object)
{
    return paddingList(object, 2);
}

bool checkPage(StyleObject &object)
{
    return matchKeywordText(object, L"auto"sv) || matchCustomIdent(object);
}

bool checkPaintOrder(StyleObject &object)
{
    // Placed before any matching, so the note is also raised for a value that then fails.
    notePaintOrder(object);
    if (matchKeywordText(object, L"normal"sv))
        return true;
    // One bit for each keyword already read. In "stroke fill stroke" the mask goes 2, then 3; the
    // second stroke finds bit 2 set, is put back, and the result is true with that token unread.
    unsigned taken = 0;
    for (int part = 0; part < 3; ++part) {
        const uint64_t saved = object.getPos();
        const wchar_t *keyword = nullptr;
        if (!matchKeywordTableIndex(object, kPaintOrderParts, &keyword))
            break;
        unsigned bit = 0;
        // Compares pointers, not text: this relies on matchKeywordTableIndex handing back the
        // table's own entry.
        for (unsigned i = 0; i < 3; ++i)
            if (kPaintOrderParts[i] == keyword)
                bit = 1u << i;
        if ((taken & bit) != 0) {
            object.restorePos(saved);
            break;
        }
        taken |= bit;
    }
    // Zero means the very first token was not one of the three keywords.
    return taken != 0;
}

bool checkPause(StyleObject &object)
{
    return oneOrTwo(object, matchPauseItem);
}

bool checkPauseAfter(StyleObject &object)
{
    return matchPauseItem(object);
}

bool checkRest(StyleObject &object)
{
    return oneOrTwo(object, matchRestItem);
}

bool checkRestAfter(StyleObject &object)
{
    return matchRestItem(object);
}

bool checkPerspectiveOrigin(StyleObject &object)
{
    return matchPositionTree(object);
}
