#pragma once
// CSS at-rule names by the CSS checker's context ids (4 "charset" ... 55 "viewport").
#include <cstdint>

#include "core/StrStore.h"

// The context id of the at-rule name the text begins with, the name followed by the end or by
// HTML white space (case ignored); 0 when none.
int32_t getAtRuleIdByName(const wchar_t *text);
// The name of a context id; null for ids without one.
const wchar_t *getAtRuleNameById(int32_t contextId);
// Longer than four characters, '@' and a known at-rule name.
bool isAtRuleKeyword(const StrStore &text);

// The vendor prefix of the prefix id (none for 0 and 10) and the context id's name, without
// '@': prefix 8 with id 23 gives "-webkit-keyframes". The string is cleared first.
StrStore &setAtRuleName(StrStore &text, int32_t vendorPrefixId, int32_t contextId);
StrStore &setAtRuleName(StrStore &text, int32_t contextId);
StrStore makeAtRuleName(int32_t vendorPrefixId, int32_t contextId);
StrStore makeAtRuleName(int32_t contextId);
