#pragma once
// The CSS property families by property id: the id of a name in the family of
// vocab/CssPropertyFamilies.h (a table by id, made once). An id of no property gives false.
#include <cstdint>

bool isAnimationProperty(uint32_t id);
bool isBackgroundProperty(uint32_t id);
bool isBorderColorProperty(uint32_t id);
bool isBorderProperty(uint32_t id);
bool isFontShorthandProperty(uint32_t id);
bool isFontProperty(uint32_t id);
bool isInsetProperty(uint32_t id);
bool isMarginProperty(uint32_t id);
bool isOutlineProperty(uint32_t id);
bool isPaddingProperty(uint32_t id);
bool isSelfAlignmentProperty(uint32_t id);
bool isSizingProperty(uint32_t id);
bool isTextDecorationProperty(uint32_t id);
bool isTransitionProperty(uint32_t id);
