#include "css/db/StylePropertyFamilies.h"

#include "css/db/StylePropertyStore.h"
#include "vocab/CssPropertyFamilies.h"

namespace {

bool inFamily(uint32_t id, StylePropertyFamily family)
{
    return isStylePropertyInFamily(getStylePropertyNameById(id), family);
}

}  // namespace

bool isAnimationProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::animation); }
bool isBackgroundProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::background); }
bool isBorderColorProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::borderColor); }
bool isBorderProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::border); }
bool isFontShorthandProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::fontShorthand); }
bool isFontProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::font); }
bool isInsetProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::inset); }
bool isMarginProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::margin); }
bool isOutlineProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::outline); }
bool isPaddingProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::padding); }
bool isSelfAlignmentProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::selfAlignment); }
bool isSizingProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::sizing); }
bool isTextDecorationProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::textDecoration); }
bool isTransitionProperty(uint32_t id) { return inFamily(id, StylePropertyFamily::transition); }
