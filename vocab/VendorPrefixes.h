#pragma once
// CSS vendor prefixes by id: 0 none, 1 "-apple-", 2 "-epub-", 3 "-khtml-", 4 "-moz-", 5 "-ms-",
// 6 "-o-", 7 "-wap-", 8 "-webkit-", 9 "-xv-", 10 a prefix that is not known.
#include <cstdint>

class StrStore;
class StrStoreInline;

inline constexpr int32_t VENDOR_PREFIX_NONE = 0;
inline constexpr int32_t VENDOR_PREFIX_MOZ = 4;
inline constexpr int32_t VENDOR_PREFIX_MS = 5;
inline constexpr int32_t VENDOR_PREFIX_WEBKIT = 8;
inline constexpr int32_t VENDOR_PREFIX_UNKNOWN = 10;

// The prefix text of ids 1-9; null otherwise.
const wchar_t *getVendorPrefixName(int32_t id);
// The bit of the id (0 for ids outside 0-9).
uint32_t getVendorPrefixMask(int32_t id);

// The prefix the text begins with (case ignored). 0 for null (rest untouched), for a text that
// does not begin with '-' and for '-' and a digit; 10 for another '-' text (custom properties
// too). rest is the text after a known prefix, else the whole text.
int32_t splitVendorPrefix(const wchar_t *text, const wchar_t **rest);
// The same, and a known prefix is removed from the string.
int32_t stripVendorPrefix(StrStore &text);
int32_t stripVendorPrefix(StrStoreInline &text);

// The prefix the text begins with, the leading '-' optional ("WebKit-box" gives 8); 10 when
// none is known, 0 for null.
int32_t getVendorPrefixId(const wchar_t *text);
