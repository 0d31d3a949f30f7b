#pragma once
// Suggestions for misspelt character-set names.

class StrStore;

// "utf-8" for "utf8" (ignoring ASCII case); null for any other name.
const wchar_t *normalizeUtf8Alias(const StrStore &name);
