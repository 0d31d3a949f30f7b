#pragma once
// Element names by content category (the lists behind the node predicates of
// config/ElementPredicates.h), and the name tests of media, XHTML 1.1 and focusable elements,
// body-ok link types and custom element names. Lists end with an empty entry.
#include <cstddef>

class ErrorStore;

inline constexpr size_t flowContentCount = 83;
inline constexpr size_t phrasingContentCount = 56;
inline constexpr size_t obsoletePhrasingCount = 11;
inline constexpr size_t headingContentCount = 7;  // h1-h6 and hgroup
inline constexpr size_t headingCount = 6;
inline constexpr size_t interactiveContentCount = 14;
inline constexpr size_t labelableElementCount = 8;
inline constexpr size_t mediaElementCount = 3;
inline constexpr size_t focusableElementCount = 7;
inline constexpr size_t xhtml11ElementCount = 83;
inline constexpr size_t bodyOkLinkTypeCount = 8;
inline constexpr size_t reservedCustomElementCount = 8;
inline constexpr size_t transparentElementCount = 7;
inline constexpr size_t phrasingParentCount = 34;

extern const wchar_t *const flowContentList[flowContentCount + 1];
extern const wchar_t *const phrasingContentList[phrasingContentCount + 1];
extern const wchar_t *const obsoletePhrasingList[obsoletePhrasingCount + 1];
extern const wchar_t *const headingContentList[headingContentCount + 1];
extern const wchar_t *const headingList[headingCount + 1];
extern const wchar_t *const interactiveContentList[interactiveContentCount + 1];
extern const wchar_t *const labelableElementList[labelableElementCount + 1];
extern const wchar_t *const mediaElementList[mediaElementCount + 1];
extern const wchar_t *const focusableElementList[focusableElementCount + 1];
extern const wchar_t *const xhtml11ElementList[xhtml11ElementCount + 1];
extern const wchar_t *const bodyOkLinkTypeList[bodyOkLinkTypeCount + 1];
extern const wchar_t *const reservedCustomElementList[reservedCustomElementCount + 1];
// The parents getPhrasingParentKind looks through, and those that take phrasing content only.
extern const wchar_t *const transparentElementList[transparentElementCount + 1];
extern const wchar_t *const phrasingParentList[phrasingParentCount + 1];

class StrStore;

// Names compared ignoring ASCII case unless said otherwise; null gives false.
bool isMediaElementName(const wchar_t *name);
bool isXhtml11ElementName(const StrStore *name);  // exact case
bool isFocusableElementName(const wchar_t *name);
// A link type that may appear in the body ("preload", "stylesheet", ...).
bool isBodyOkLinkType(const wchar_t *name);

// A valid custom element name; otherwise false with one problem text added to problems (may
// be null).
bool checkCustomElementName(const wchar_t *name, ErrorStore *problems);
inline bool isCustomElementName(const wchar_t *name)
{
    return checkCustomElementName(name, nullptr);
}
