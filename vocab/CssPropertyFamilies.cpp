/*
 * Answers two questions about CSS property names: whether a name belongs to a fixed family, and
 * whether a text opens with a custom property name. Each family is a constant array of lower-case
 * names closed by an empty string, and kFamilies lines these arrays up with the values of
 * StylePropertyFamily. The inline wrappers in the header all lead to isStylePropertyInFamily,
 * which picks the array by family and walks it up to the empty entry. The custom property test
 * uses no table and relies on the identifier scanner of CssEscapes.h.
 */
#include "vocab/CssPropertyFamilies.h"

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/WideText.h"
#include "vocab/CssEscapes.h"

namespace {

// The closing empty string is the only end mark, since no length is stored; without it the walk in
// isStylePropertyInFamily would run off the array. A null pointer cannot take its place, because
// the loop dereferences each entry. The order of the names has no effect on the answer.
const wchar_t *const kAnimation[] = {L"animation",
                                     L"animation-delay",
                                     L"animation-direction",
                                     L"animation-duration",
                                     L"animation-fill-mode",
                                     L"animation-iteration-count",
                                     L"animation-name",
                                     L"animation-play-state",
                                     L"animation-timing-function",
                                     L""};
// Names are compared whole, so a longhand is a member only when it is listed itself; the presence
// of the shorthand does not bring it in.
const wchar_t *const kBackground[] = {L"background",
                                      L"background-attachment",
                                      L"background-blend-mode",
                                      L"background-clip",
                                      L"background-color",
                                      L"background-image",
                                      L"background-origin",
                                      L"background-position",
                                      L"background-repeat",
                                      L"background-size",
                                      L""};
// These five names are also in kBorder, so border-top-color belongs to both families and a change
// to a colour name concerns both arrays.
const wchar_t *const kBorderColor[] = {L"border-bottom-color", L"border-color",     L"border-left-color",
                                       L"border-right-color",  L"border-top-color", L""};
// Covers the physical sides, the corner radii and the border image. Flow-relative names such as
// border-inline are not members.
const wchar_t *const kBorder[] = {L"border",
                                  L"border-bottom",
                                  L"border-bottom-color",
                                  L"border-bottom-left-radius",
                                  L"border-bottom-right-radius",
                                  L"border-bottom-style",
                                  L"border-bottom-width",
                                  L"border-color",
                                  L"border-image",
                                  L"border-image-outset",
                                  L"border-image-repeat",
                                  L"border-image-slice",
                                  L"border-image-source",
                                  L"border-image-width",
                                  L"border-left",
                                  L"border-left-color",
                                  L"border-left-style",
                                  L"border-left-width",
                                  L"border-radius",
                                  L"border-right",
                                  L"border-right-color",
                                  L"border-right-style",
                                  L"border-right-width",
                                  L"border-style",
                                  L"border-top",
                                  L"border-top-color",
                                  L"border-top-left-radius",
                                  L"border-top-right-radius",
                                  L"border-top-style",
                                  L"border-top-width",
                                  L"border-width",
                                  L""};
// A subset of kFont: font-weight is in both, font-kerning only in the larger one. line-height is a
// member because the font shorthand sets it too.
const wchar_t *const kFontShorthand[] = {
    L"font",         L"font-family",       L"font-size",   L"font-stretch", L"font-style",
    L"font-variant", L"font-variant-caps", L"font-weight", L"line-height",  L""};
// Repeats every name of kFontShorthand, so a name added there normally belongs here as well. A
// test for the prefix "font" could not replace the table, as it would miss line-height.
const wchar_t *const kFont[] = {L"font",
                                L"font-family",
                                L"font-feature-settings",
                                L"font-kerning",
                                L"font-language-override",
                                L"font-optical-sizing",
                                L"font-palette",
                                L"font-size",
                                L"font-size-adjust",
                                L"font-stretch",
                                L"font-style",
                                L"font-synthesis",
                                L"font-synthesis-small-caps",
                                L"font-synthesis-style",
                                L"font-synthesis-weight",
                                L"font-variant",
                                L"font-variant-alternates",
                                L"font-variant-caps",
                                L"font-variant-east-asian",
                                L"font-variant-emoji",
                                L"font-variant-ligatures",
                                L"font-variant-numeric",
                                L"font-variant-position",
                                L"font-variation-settings",
                                L"font-weight",
                                L"line-height",
                                L""};
// Holds the physical offsets and the flow-relative ones. The four physical names share no prefix
// with the rest, so they have to be spelled out.
const wchar_t *const kInset[] = {L"bottom",
                                 L"inset",
                                 L"inset-block",
                                 L"inset-block-end",
                                 L"inset-block-start",
                                 L"inset-inline",
                                 L"inset-inline-end",
                                 L"inset-inline-start",
                                 L"left",
                                 L"right",
                                 L"top",
                                 L""};
// margin-trim is a member although the margin shorthand does not set it.
const wchar_t *const kMargin[] = {L"margin",
                                  L"margin-block",
                                  L"margin-block-end",
                                  L"margin-block-start",
                                  L"margin-bottom",
                                  L"margin-inline",
                                  L"margin-inline-end",
                                  L"margin-inline-start",
                                  L"margin-left",
                                  L"margin-right",
                                  L"margin-top",
                                  L"margin-trim",
                                  L""};
// The shorthand and the three longhands it sets; outline-offset, which the shorthand leaves alone,
// is not a member.
const wchar_t *const kOutline[] = {L"outline", L"outline-color", L"outline-style", L"outline-width", L""};
const wchar_t *const kPadding[] = {L"padding",        L"padding-block",  L"padding-block-end",  L"padding-block-start",
                                   L"padding-bottom", L"padding-inline", L"padding-inline-end", L"padding-inline-start",
                                   L"padding-left",   L"padding-right",  L"padding-top",        L""};
// place-self is the shorthand of the other two, so a context that allows this family accepts
// either spelling.
const wchar_t *const kSelfAlignment[] = {L"align-self", L"justify-self", L"place-self", L""};
// Twelve names: two axes, each as plain, min and max, in a physical and a flow-relative form
// (width and inline-size, height and block-size).
const wchar_t *const kSizing[] = {L"block-size",
                                  L"height",
                                  L"inline-size",
                                  L"max-block-size",
                                  L"max-height",
                                  L"max-inline-size",
                                  L"max-width",
                                  L"min-block-size",
                                  L"min-height",
                                  L"min-inline-size",
                                  L"min-width",
                                  L"width",
                                  L""};
const wchar_t *const kTextDecoration[] = {
    L"text-decoration",          L"text-decoration-color", L"text-decoration-line",      L"text-decoration-skip",
    L"text-decoration-skip-ink", L"text-decoration-style", L"text-decoration-thickness", L""};
const wchar_t *const kTransition[] = {L"transition",          L"transition-delay",           L"transition-duration",
                                      L"transition-property", L"transition-timing-function", L""};

// In the order of StylePropertyFamily.
const wchar_t *const *const kFamilies[stylePropertyFamilyCount] = {
    kAnimation, kBackground, kBorderColor, kBorder,        kFontShorthand, kFont,           kInset,
    kMargin,    kOutline,    kPadding,     kSelfAlignment, kSizing,        kTextDecoration, kTransition,
};

// The 0 that ends a text is not a space, so a loop over this test stops there by itself. Vertical
// tab and no-break space do not count either.
bool isCssSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

}  // namespace

const wchar_t *const *getStylePropertyFamilyNames(StylePropertyFamily family)
{
    // The enumerator is the index: animation is 0 and gives kAnimation, transition is 13 and gives
    // kTransition. The index is not checked, so family must be a declared enumerator. A new family
    // needs its place in the enum, the count and kFamilies together, since an initializer left out
    // would become a null pointer.
    return kFamilies[static_cast<size_t>(family)];
}

bool isStylePropertyInFamily(const wchar_t *name, StylePropertyFamily family)
{
    // Null has to be caught before the comparison. An empty name could not match anyway, because
    // the walk stops before comparing the empty entry.
    if (name == nullptr || *name == 0)
        return false;
    for (const wchar_t *const *entry = getStylePropertyFamilyNames(family); **entry != 0; ++entry) {
        if (equalsAsciiNoCase(name, *entry))
            return true;
    }
    return false;
}

bool isCustomPropertyDeclarationStart(const wchar_t *text, uint32_t options)
{
    if (!beginsWith(text, L"--", 2))
        return false;
    const wchar_t *cursor = text + 2;
    // The identifier must follow the two hyphens directly. "--1a" fails because a digit cannot
    // start a name, while "---a" passes because the identifier may have a hyphen of its own.
    if (!consumeCssIdentifier(cursor))
        return false;
    // Without the colon option the text after the name is not looked at, so "--a b" is accepted.
    if (!(options & customPropertyColonFollows))
        return true;
    while (isCssSpace(*cursor))
        ++cursor;
    // For "--main-color: red" the cursor stands on the colon after the name. For "--main-color" it
    // stands on the final 0, which gives false.
    return *cursor == L':';
}
