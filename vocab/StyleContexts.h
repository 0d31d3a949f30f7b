#pragma once
// The CSS checker's context ids: the block a declaration stands in, which is also the kind of
// a property database row. The at-rule ids are those of vocab/AtRuleNames.h.
#include <cstdint>

// The declaration context of a parse block and of every declaration parsed in it.
enum class StyleDeclContext : uint8_t {
    none = 0,
    styleRule = 1,  // also the top level of a sheet, a <style> element and a style attribute
    colorProfile = 5,
    container = 6,
    counterStyle = 7,
    document = 8,
    fontFeatureValues = 9,
    annotation = 11,
    characterVariant = 12,
    historicalForms = 13,
    ornaments = 14,
    styleset = 15,
    stylistic = 16,
    swash = 17,
    fontFace = 19,
    fontPaletteValues = 20,
    function = 21,
    keyframes = 23,
    layer = 24,
    media = 25,
    page = 28,
    topLeftCorner = 30,
    topLeft = 31,
    topCenter = 32,
    topRight = 33,
    topRightCorner = 34,
    rightTop = 35,
    rightMiddle = 36,
    rightBottom = 37,
    bottomRightCorner = 38,
    bottomRight = 39,
    bottomCenter = 40,
    bottomLeft = 41,
    bottomLeftCorner = 42,
    leftBottom = 43,
    leftMiddle = 44,
    leftTop = 45,
    positionTry = 47,
    property = 48,
    scope = 49,
    scrollTimeline = 50,
    startingStyleNested = 51,  // in a style rule's declaration block: holds declarations
    startingStyle = 52,        // at the statement level: holds rules
    supports = 53,
    viewTransition = 54,
    viewport = 55,
};

// The blocks of @font-feature-values that name feature values (@swash and its kin): their ids
// run without a gap.
constexpr bool isFeatureValueBlock(StyleDeclContext context)
{
    return context >= StyleDeclContext::annotation && context <= StyleDeclContext::swash;
}

// The grouping at-rules: what they hold is a style rule's (or nested in one), so a name declared
// there is a property, not one of the at-rule's descriptors.
constexpr bool holdsStyleProperties(StyleDeclContext context)
{
    switch (context) {
    case StyleDeclContext::container:
    case StyleDeclContext::document:
    case StyleDeclContext::layer:
    case StyleDeclContext::media:
    case StyleDeclContext::scope:
    case StyleDeclContext::startingStyleNested:
    case StyleDeclContext::startingStyle:
    case StyleDeclContext::supports: return true;
    default: return false;
    }
}
