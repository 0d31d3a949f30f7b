/*
 * Answers, for a property id, whether the property belongs to a given family. Each question goes
 * through inFamily, which tests one bit in a table indexed by id. The table is filled on the first
 * question by resolving the listed names of each family to ids, so later questions read no names.
 */
#include "css/db/StylePropertyFamilies.h"

#include <array>
#include <string_view>

#include "css/db/StylePropertyNames.h"
#include "vocab/CssPropertyFamilies.h"

namespace {

// The families of every id, one bit per family, made once from the families' names.
const std::array<uint16_t, kLastStylePropertyId + 1> &familiesById()
{
    // The initializer of a function-local static runs once, even when several threads ask first at
    // the same moment.
    static const std::array<uint16_t, kLastStylePropertyId + 1> table = [] {
        // An entry has sixteen bits, so a family numbered 16 or more would be lost in the cast
        // below.
        std::array<uint16_t, kLastStylePropertyId + 1> made{};
        for (size_t family = 0; family < stylePropertyFamilyCount; ++family) {
            for (const wchar_t *const *name = getStylePropertyFamilyNames(static_cast<StylePropertyFamily>(family));
                 **name != 0; ++name) {
                const uint32_t id = getStylePropertyId(std::wstring_view(*name), 0);
                // An unresolved name gives 0; marking entry 0 would make every unknown property a
                // member of the family.
                if (id != 0)
                    made[id] |= static_cast<uint16_t>(1u << family);
            }
        }
        return made;
    }();
    return table;
}

bool inFamily(uint32_t id, StylePropertyFamily family)
{
    // The range test guards the array access and must come first. For a family numbered 3 the mask
    // is 1 << 3 = 8, so an entry of 10 (bits 1 and 3) counts as a member.
    return id <= kLastStylePropertyId && (familiesById()[id] & (1u << static_cast<unsigned>(family))) != 0;
}

}  // namespace

bool isAnimationProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::animation);
}
bool isBackgroundProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::background);
}
bool isBorderColorProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::borderColor);
}
bool isBorderProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::border);
}
bool isFontShorthandProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::fontShorthand);
}
bool isFontProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::font);
}
bool isInsetProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::inset);
}
bool isMarginProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::margin);
}
bool isOutlineProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::outline);
}
bool isPaddingProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::padding);
}
bool isSelfAlignmentProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::selfAlignment);
}
bool isSizingProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::sizing);
}
bool isTextDecorationProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::textDecoration);
}
bool isTransitionProperty(uint32_t id)
{
    return inFamily(id, StylePropertyFamily::transition);
}
