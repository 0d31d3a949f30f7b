#pragma once
// The pages the accessibility notes on CSS point to, by role; the hosts are settings of the build
// (core/ReferenceSites.h).
#include "core/ReferenceSites.h"

#define QM_GUIDELINES QM_WIDE(QM_ACCESSIBILITY_GUIDELINES_SITE)
#define QM_WEB_REFERENCE QM_WIDE(QM_WEB_REFERENCE_SITE)

namespace accessibilitylinks {

inline constexpr const wchar_t *hoverPseudoClass = QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/:hover";
inline constexpr const wchar_t *calcAccessibility = QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/calc#accessibility";
inline constexpr const wchar_t *outlineAccessibility = QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/outline#accessibility";
inline constexpr const wchar_t *touchActionAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/touch-action#accessibility";
inline constexpr const wchar_t *backgroundClipText =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/background-clip#accessibility";
inline constexpr const wchar_t *contentVisibilityAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/content-visibility#accessibility";
inline constexpr const wchar_t *transformAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/transform#accessibility";
inline constexpr const wchar_t *orderAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/order#accessibility_concerns";
// Techniques of WCAG 2.0 and a failure of WCAG 2.1.
inline constexpr const wchar_t *techniqueC27 = QM_GUIDELINES L"/TR/WCAG20-TECHS/C27.html";
inline constexpr const wchar_t *techniqueC28 = QM_GUIDELINES L"/TR/WCAG20-TECHS/C28.html";
inline constexpr const wchar_t *techniqueG146 = QM_GUIDELINES L"/TR/WCAG20-TECHS/G146.html";
inline constexpr const wchar_t *techniqueG169 = QM_GUIDELINES L"/TR/WCAG20-TECHS/G169.html";
// The failure of a colour given without its partner colour.
inline constexpr const wchar_t *techniqueF24 = QM_GUIDELINES L"/TR/WCAG20-TECHS/F24";
inline constexpr const wchar_t *failureF78 = QM_GUIDELINES L"/WAI/WCAG21/Techniques/failures/F78";
inline constexpr const wchar_t *scrollbarWidthAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/scrollbar-width#accessibility";
inline constexpr const wchar_t *understandingTargetSize = QM_GUIDELINES L"/WAI/WCAG21/Understanding/target-size.html";
inline constexpr const wchar_t *understandingOrientation = QM_GUIDELINES L"/WAI/WCAG21/Understanding/orientation.html";
inline constexpr const wchar_t *seizuresWcag21 = QM_GUIDELINES L"/TR/WCAG21/#seizures-and-physical-reactions";
inline constexpr const wchar_t *seizuresWcag20 = QM_GUIDELINES L"/TR/WCAG20/#seizure";
// The product's help page on success criterion 1.4.8 (visual presentation).
inline constexpr const wchar_t *productVisualPresentation = QM_WIDE(QM_PRODUCT_SITE) L"/?r=wcag148";
// The notes on positioned content, link underlines and the focus and validity pseudo-classes.
inline constexpr const wchar_t *techniqueG149 = QM_GUIDELINES L"/TR/WCAG20-TECHS/G149.html";
inline constexpr const wchar_t *failureF73 = QM_GUIDELINES L"/TR/WCAG20-TECHS/F73.html";
inline constexpr const wchar_t *understandingUseOfColor =
    QM_GUIDELINES L"/TR/UNDERSTANDING-WCAG20/visual-audio-contrast-without-color.html";
inline constexpr const wchar_t *positionAccessibility =
    QM_WEB_REFERENCE L"/en-US/docs/Web/CSS/position#performance_accessibility";
// The product's help page on success criterion 1.4.8 as the position note names it.
inline constexpr const wchar_t *productSC148 = QM_WIDE(QM_PRODUCT_SITE) L"/?r=SC148";
inline constexpr const wchar_t *focusIndicatorArticle =
    QM_WIDE(QM_FOCUS_INDICATOR_ARTICLE_SITE) L"/designing-accessible-focus-indicators/";
inline constexpr const wchar_t *fluidTypeArticle =
    QM_WIDE(QM_FLUID_TYPE_ARTICLE_SITE) L"/addressing-accessibility-concerns-with-using-fluid-type/";

}  // namespace accessibilitylinks

#undef QM_GUIDELINES
#undef QM_WEB_REFERENCE
