/*
 * Matches a list whose items are separated by commas or spaces, trying each item with a grammar or
 * with a value-type test on the object. run() loads the tokens and hands over to matchList, whose
 * loop calls matchItem and keeps in lastgoodpos the cursor behind the last good item. Mode, limits
 * and flags have to be set before run(), as matchCommaList and matchSpaceList do. Tries made only
 * to word a message about commas run quietly and have their cursor put back or set explicitly.
 */
#include "css/values/StyleListMatcher.h"

#include <string_view>

#include "core/Exception.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleObjectQueries.h"
#include "css/values/StylePrimitives.h"

bool StyleListMatcher::commasAllowed() const
{
    return (flags & svgCommas) != 0 && svgAttributeValue(*object);
}

bool StyleListMatcher::spacesAllowedHere() const
{
    return (flags & spacesAllowed) != 0 || ((flags & svgSpaces) != 0 && svgAttributeValue(*object));
}

int StyleListMatcher::getMessageFlags() const
{
    return (flags & svgSpaces) != 0 && svgAttributeValue(*object) ? 1 : 3;
}

CheckMessage StyleListMatcher::placed(CheckMessage general, CheckMessage svg, CheckMessage svgSpaced,
                                      CheckMessage attribute) const
{
    switch (getListCategory(*object)) {
    case StyleObject::ListCategory::general: return general;
    case StyleObject::ListCategory::svg: return getMessageFlags() == 1 ? svgSpaced : svg;
    case StyleObject::ListCategory::none: break;
    }
    return attribute;
}

bool StyleListMatcher::matchItem()
{
    // Counts each call, the quiet tries for a missing or misplaced comma included, so it can
    // exceed the number of items.
    ++tries;
    switch (mode) {
    case commaItems:
    case spaceItems: return item && item(*object);
    case commaTypes:
    case spaceTypes: return object->matchValueType(typekeywords, typemask, typeflags, typerange);
    default: throw Exception(L"2016051205");
    }
}

bool StyleListMatcher::run()
{
    object->getTokens();
    return matchList();
}

void StyleListMatcher::reportMissingItem()
{
    const StyleValueToken *next = object->peekToken();
    if (next == nullptr)
        return;
    // What var() or env() will stand for is not known here, so a failed match there does not prove
    // that an item is missing.
    if (object->isFunctionToken(*next)) {
        const std::wstring_view name = functionName(*object, *next);
        if (equalsNoCase(name, L"var") || equalsNoCase(name, L"env"))
            return;
    }
    // A grammar text in quotation marks takes no "valid", and "an" before <i... and <o....
    const std::wstring_view text(expected);
    const wchar_t *article = L"valid";
    if (!text.empty() && text[0] == L'"')
        article = text.size() > 2 && text[1] == L'<' && (text[2] == L'o' || text[2] == L'i') ? L"an" : L"a";
    const wchar_t *tail = object->isDelimiter(*next, L',') ? L"comma" : L"here";
    object->report(placed(CheckMessage::cssListItemExpected, CheckMessage::cssListItemExpectedSvg,
                          CheckMessage::cssListItemExpectedSvgSpaced, CheckMessage::cssListItemExpectedAttribute),
                   next, {.text1 = expected}, {article, tail});
}

bool StyleListMatcher::matchList()
{
    // The range test relies on commaItems being the lowest and spaceTypes the highest of the mode
    // values.
    if (mode < commaItems || mode > spaceTypes)
        throw Exception(L"2016051203: bad mode");
    const bool commaList = mode == commaItems || mode == commaTypes;
    const uint64_t start = object->getPos();
    uint64_t count = 0;
    lastgoodpos = start;
    for (;;) {
        const uint64_t before = object->getPos();
        if (!matchItem()) {
            if (expected != nullptr && object->isReporting() && count < minimum)
                reportMissingItem();
            // In "a, b," the last comma is taken before the next try fails; going back to
            // lastgoodpos leaves that comma unread for the caller.
            if (count > 0)
                object->setPos(lastgoodpos);
            break;
        }
        ++count;
        // A maximum of 0 means no limit. Stopping before the separator is looked at leaves a comma
        // after the last allowed item unread.
        if (maximum != 0 && count >= maximum) {
            lastgoodpos = object->getPos();
            break;
        }
        lastgoodpos = object->getPos();
        // An item that took nothing would match again and again.
        if (lastgoodpos == before)
            break;
        if (commaList) {
            if (object->acceptComma())
                continue;
            if (spacesAllowedHere()) {
                if (object->hasMore())
                    continue;
                break;
            }
            if (object->atEnd())
                break;
            // A list still short of its minimum fails, so the missing comma is reported at once.
            // With enough items the list is good as it stands, and the quiet try below only finds
            // out whether to leave the missingComma mark.
            if ((flags & reportMissingComma) != 0 && count < minimum && object->isReporting()) {
                expectComma(*object);
                break;
            }
            bool another = false;
            {
                StyleObjectQuietGuard quiet(*object);
                another = matchItem();
            }
            // The try may have moved the cursor, so it goes back whether or not an item was found;
            // in "a b" the b stays unread.
            object->setPos(lastgoodpos);
            if (another)
                object->setFlagsB(StyleFlagB::missingComma);
            break;
        }
        if (commasAllowed() && object->acceptComma())
            continue;
        // When an item follows the comma, the check leaves the cursor behind the comma, and the
        // next round takes that item as part of the list.
        if ((flags & reportCommas) != 0 && object->isReporting())
            checkSpaceListComma();
        if (object->atEnd())
            break;
    }
    // With a minimum of 2, a lone "a" gives a count of 1: the cursor returns to the start and the
    // caller's count is 0, not 1. The text position is synchronised only on success.
    if (count >= minimum) {
        object->syncTextPos();
        if (countout != nullptr)
            *countout = count;
        return true;
    }
    object->setPos(start);
    if (countout != nullptr)
        *countout = 0;
    return false;
}

// Reports the comma only if an item matches behind it. In "a, b" the b is tried quietly, the comma
// is reported, and the cursor is set behind the comma so that the loop matches b again, this time
// for real. If nothing matches, the cursor stays before the comma.
void StyleListMatcher::checkSpaceListComma()
{
    const StyleValueToken *comma = object->peekToken();
    if (comma == nullptr || !object->isDelimiter(*comma, L','))
        return;
    const uint64_t atComma = object->getPos();
    object->skipToken();
    const uint64_t afterComma = object->getPos();
    bool matched = false;
    {
        StyleObjectQuietGuard quiet(*object);
        matched = matchItem();
    }
    if (matched) {
        object->report(placed(CheckMessage::cssListCommaNotSpace, CheckMessage::cssListCommaNotSpaceSvg,
                              CheckMessage::cssListCommaNotSpaceSvgSpaced, CheckMessage::cssListCommaNotSpaceAttribute),
                       comma);
        object->setPos(afterComma);
    } else {
        object->setPos(atComma);
    }
}

// Only option 0x2 has an effect here, and only 0x1 in matchSpaceList; the two functions do not
// share their option bits.
bool matchCommaList(StyleObject &object, StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count,
                    int options)
{
    StyleListMatcher list(&object, StyleListMatcher::commaItems, item, minimum, maximum, count);
    if ((options & 0x2) != 0)
        list.setSvgSpaces();
    return list.run();
}

bool matchSpaceList(StyleObject &object, StyleGrammarRef item, uint64_t minimum, uint64_t maximum, uint64_t *count,
                    int options)
{
    StyleListMatcher list(&object, StyleListMatcher::spaceItems, item, minimum, maximum, count);
    if ((options & 0x1) != 0)
        list.setReportCommas();
    return list.run();
}
