#pragma once
// The CSS property families that restricted contexts (::cue, ::first-letter, ::first-line,
// ::marker, :visited, @position-try) allow, by property name; the forms by property id are in
// css/db/StylePropertyFamilies.h. Also the custom-property declaration test and the prefix test
// the CSS parser uses.
#include <cstddef>
#include <cstdint>

enum class StylePropertyFamily : uint8_t {
    animation,
    background,
    borderColor,
    border,
    fontShorthand,
    font,
    inset,
    margin,
    outline,
    padding,
    selfAlignment,
    sizing,
    textDecoration,
    transition,
};
inline constexpr size_t stylePropertyFamilyCount = 14;

// The family's property names, ended by an empty entry.
const wchar_t *const *getStylePropertyFamilyNames(StylePropertyFamily family);
// The name (ignoring ASCII case) is in the family; null gives false.
bool isStylePropertyInFamily(const wchar_t *name, StylePropertyFamily family);

inline bool isAnimationPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::animation);
}
inline bool isBackgroundPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::background);
}
inline bool isBorderColorPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::borderColor);
}
inline bool isBorderPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::border);
}
inline bool isFontShorthandPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::fontShorthand);
}
inline bool isFontPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::font);
}
inline bool isInsetPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::inset);
}
inline bool isMarginPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::margin);
}
inline bool isOutlinePropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::outline);
}
inline bool isPaddingPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::padding);
}
inline bool isSelfAlignmentPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::selfAlignment);
}
inline bool isSizingPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::sizing);
}
inline bool isTextDecorationPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::textDecoration);
}
inline bool isTransitionPropertyName(const wchar_t *name)
{
    return isStylePropertyInFamily(name, StylePropertyFamily::transition);
}

// Option bit 0: white space and then ':' must follow the name.
enum : uint32_t { customPropertyColonFollows = 0x1 };
// "--" and a CSS identifier ("--main-color: red" with the colon option).
bool isCustomPropertyDeclarationStart(const wchar_t *text, uint32_t options);
