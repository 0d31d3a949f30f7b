#pragma once
// Constant word lists of the vocabularies. Each list ends with an extra empty entry, which is
// never a word.
#include <cstddef>
#include <cstdint>

#include "core/PackedTexts.h"

// Filled into the start-up word sets (VocabularySets.h); packed lists, read by number.
inline constexpr size_t metaNameCount = 387;
inline constexpr size_t scriptGlobalCount = 291;
inline constexpr size_t linkRelationCount = 123;
inline constexpr size_t serifFontCount = 256;
inline constexpr size_t sansSerifFontCount = 360;
inline constexpr size_t cursiveFontCount = 469;
inline constexpr size_t otherFontCount = 2002;
inline constexpr size_t phpNameCount = 3432;

extern const WordListView metaNameList;
extern const WordListView scriptGlobalList;
extern const WordListView linkRelationList;
extern const WordListView serifFontList;
extern const WordListView sansSerifFontList;
extern const WordListView cursiveFontList;
extern const WordListView otherFontList;
extern const WordListView phpNameList;
// The root zone's labels, sorted; the count follows the data package's edition.
extern const WordListView topLevelDomainList;
extern const size_t topLevelDomainCount;

// Robots meta tokens beyond the standard ones (a "bot-" prefix also counts, by rule).
inline constexpr size_t robotsExtensionCount = 3;
extern const wchar_t *const robotsExtensionList[robotsExtensionCount + 1];

// OpenType feature tags: registered, and controlled by a higher-level font property.
inline constexpr size_t openTypeFeatureTagCount = 142;
inline constexpr size_t fontVariantFeatureTagCount = 38;
extern const wchar_t *const openTypeFeatureTagList[openTypeFeatureTagCount + 1];
extern const wchar_t *const fontVariantFeatureTagList[fontVariantFeatureTagCount + 1];

// Attribute names of htmx and WAI-ARIA.
inline constexpr size_t htmxCoreAttributeCount = 12;
inline constexpr size_t htmxAdditionalAttributeCount = 23;
inline constexpr size_t ariaAttributeCount = 49;
extern const wchar_t *const htmxCoreAttributeList[htmxCoreAttributeCount + 1];
extern const wchar_t *const htmxAdditionalAttributeList[htmxAdditionalAttributeCount + 1];
extern const wchar_t *const ariaAttributeList[ariaAttributeCount + 1];

// Pseudo-class and pseudo-element names, several lists each, searched in order.
inline constexpr size_t pseudoClassListCount = 5;
inline constexpr size_t pseudoElementListCount = 9;
extern const wchar_t *const *const pseudoClassLists[pseudoClassListCount];
extern const wchar_t *const *const pseudoElementLists[pseudoElementListCount];
// The places of the level and vendor tables in those lists.
enum PseudoClassList : size_t {
    pseudoClassCss2,
    pseudoClassCss3,
    pseudoClassLevel4,
    pseudoClassOtherSpec,
    pseudoClassFurther
};
enum PseudoElementList : size_t {
    pseudoElementCss2,
    pseudoElementCss3,
    pseudoElementLevel4,
    pseudoElementMozilla,
    pseudoElementMicrosoft,
    pseudoElementFurther,
    pseudoElementWebkit,
    pseudoElementWebkitScrollbar,
    pseudoElementCue,
};
// Vendor pseudo-classes and the scrollbar states; no known-name test searches them.
extern const wchar_t *const pseudoClassesMozilla[];
extern const wchar_t *const pseudoClassesMicrosoft[];
extern const wchar_t *const pseudoClassesWebkit[];
extern const wchar_t *const pseudoClassesScrollbar[];

// ARIA role names; a role's number is its place in its range (1, 201 or 301 for the first).
// Roles 71 to 83 came with WAI-ARIA 1.2, those after them with the later drafts.
inline constexpr size_t ariaRoleCount = 87;
inline constexpr int32_t lastAria12Role = 83;
inline constexpr size_t ariaDocRoleCount = 41;
inline constexpr size_t ariaGraphicsRoleCount = 3;
extern const wchar_t *const ariaRoleList[ariaRoleCount + 1];
extern const wchar_t *const ariaDocRoleList[ariaDocRoleCount + 1];
extern const wchar_t *const ariaGraphicsRoleList[ariaGraphicsRoleCount + 1];

// Attributes every HTML element may carry.
inline constexpr size_t globalAttributeCount = 34;
extern const wchar_t *const globalAttributeList[globalAttributeCount + 1];

// CSS at-rule names by the CSS checker's context ids; both tables end with {0, L""}.
struct AtRuleName {
    int32_t id;
    const wchar_t *name;
};
inline constexpr size_t atRuleNameCount = 47;
extern const AtRuleName atRuleNamesById[atRuleNameCount + 1];
extern const AtRuleName atRuleNamesByName[atRuleNameCount + 1];
