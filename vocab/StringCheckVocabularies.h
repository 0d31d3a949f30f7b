#pragma once
// The vocabularies of the numbered string checks: meta names, http-equiv names, referrer
// policies, robots names, X-UA-Compatible values, form and attribute-name families, ARIA role
// numbers, input types and image kinds. Look-ups ignore ASCII case unless a comment says
// otherwise; null and empty texts match nothing.
#include <cstddef>
#include <cstdint>

inline constexpr size_t referrerPolicyTokenCount = 9;  // the empty token first
inline constexpr size_t extraMetaNameCount = 25;
inline constexpr size_t httpEquivNameCount = 10;
inline constexpr size_t robotsAgentNameCount = 3;
inline constexpr size_t otherRobotsNameCount = 4;
inline constexpr size_t caseSensitiveMetaNameCount = 20;
inline constexpr size_t textMetaNameCount = 19;
inline constexpr size_t urlMetaNameCount = 19;
inline constexpr size_t xUaCompatibleValueCount = 12;
inline constexpr size_t listedFormElementCount = 6;
inline constexpr size_t itsAttributeNameCount = 45;
inline constexpr size_t inputTypeCount = 24;

// Lists end with a null entry (the referrer policies hold an empty word of their own).
extern const wchar_t *const referrerPolicyTokens[referrerPolicyTokenCount + 1];
extern const wchar_t *const extraMetaNames[extraMetaNameCount + 1];
extern const wchar_t *const httpEquivNames[httpEquivNameCount + 1];
extern const wchar_t *const robotsAgentNames[robotsAgentNameCount + 1];
extern const wchar_t *const otherRobotsNames[otherRobotsNameCount + 1];
extern const wchar_t *const caseSensitiveMetaNames[caseSensitiveMetaNameCount + 1];
extern const wchar_t *const textMetaNames[textMetaNameCount + 1];
extern const wchar_t *const urlMetaNames[urlMetaNameCount + 1];
extern const wchar_t *const xUaCompatibleValues[xUaCompatibleValueCount + 1];
extern const wchar_t *const listedFormElements[listedFormElementCount + 1];
extern const wchar_t *const itsAttributeNames[itsAttributeNameCount + 1];
// Input types by number: inputTypeNames[n - 1] is type n ("image" 1 ... "color" 24).
extern const wchar_t *const inputTypeNames[inputTypeCount + 1];

bool isReferrerPolicyToken(const wchar_t *text);  // the empty token is not accepted
bool isExtraMetaName(const wchar_t *text);
bool isHttpEquivName(const wchar_t *text);
bool isRobotsAgentName(const wchar_t *text);
bool isOtherRobotsName(const wchar_t *text);
// The entry of caseSensitiveMetaNames the text equals ignoring case, or null.
const wchar_t *findCaseSensitiveMetaName(const wchar_t *text);
bool isTextMetaName(const wchar_t *text);
bool isUrlMetaName(const wchar_t *text);
bool isXUaCompatibleValue(const wchar_t *text);
bool isListedFormElement(const wchar_t *text);
bool isItsAttributeName(const wchar_t *text);
// One of a, area, input, select, textarea, button, iframe.
bool isListedInteractiveElement(const wchar_t *text);
// The input type's number (1 to 24), 0 when unknown.
int32_t getInputTypeNumber(const wchar_t *text);

// ARIA roles: the 1-based place among the 83 roles of WAI-ARIA 1.0 to 1.2, among the 41
// DPUB-ARIA roles and among the 3 graphics roles; 0 when not listed.
int32_t findAriaRole(const wchar_t *text);
int32_t findDpubAriaRole(const wchar_t *text);
int32_t findGraphicsAriaRole(const wchar_t *text);
// The role a synonym stands for (image is img), for the checks that judge a role; any other
// role as it is.
int32_t ariaRoleOfSynonym(int32_t role);
const wchar_t *ariaRoleNameOfSynonym(const wchar_t *text);

// The image kind of a file extension without '.' (4 JPEG, 2 PNG, 1 GIF, 6 SVG, 8 APNG,
// 10 AVIF, 3 BMP, 9 icon, 5 WebP), 0 for any other text.
int32_t imageKindOfExtension(const wchar_t *extension);

// A colour name or "#" hex form as 0xRRGGBB; -1 when unknown. Leading HTML white space is
// skipped; a name is looked up whole, ignoring case.
int32_t colorNameToRgb(const wchar_t *text);
