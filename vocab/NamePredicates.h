#pragma once
// Small name tables and string shape tests shared by the engine, the rule built-ins, the link
// checker and the CSS checker.
#include <cstdint>

#include "core/StrStore.h"

// The ARIA role of a number (1-83, 201-241, 301-303); null for any other number.
const wchar_t *getAriaRoleName(int32_t role);

// How messages name an attribute: 'global "class" attribute ', '"href" attribute for "a" ',
// 'for "p" ' (no attribute given); empty when both are null. The element is not named for a
// global attribute.
StrStore describeAttribute(const wchar_t *attribute, const wchar_t *element);

// The text holds a template placeholder such as "{name}", "{#name}", "«name»" or "{}" (an
// "{ImageRoot}" placeholder does not count, the text after it is searched on).
bool hasTemplatePlaceholder(const wchar_t *text);

// An ASCII letter, then letters, digits, '+', '-' or '.', then ':'.
bool isUriSchemePrefix(const wchar_t *text);

inline constexpr uint32_t DIGITS_NOT_ALL_ZERO = 1;
// Only the digits 0-9, at least minimumCount of them (and at least one).
bool isDigitString(const wchar_t *text, int32_t minimumCount, uint32_t flags);
