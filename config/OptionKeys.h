#pragma once
// Reading option keys from the attributes of an options element (names case-sensitive). Absent
// keys leave the field unchanged; number keys are taken only when their value is all digits
// (an empty value counts and gives 0).
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

// The attribute every group looks at first: present (with any value) means "back to defaults".
bool hasResetKey(const ZrNodeClass &element);
bool hasKey(const ZrNodeClass &element, const wchar_t *key);
bool loadTextKey(const ZrNodeClass &element, const wchar_t *key, StrStore &field);
bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, int32_t &field);
bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, uint32_t &field);
bool loadDigitsKey(const ZrNodeClass &element, const wchar_t *key, int64_t &field);
// A base-10 number whatever the text holds (0 when it holds none).
bool loadNumberKey(const ZrNodeClass &element, const wchar_t *key, int32_t &field);
