#pragma once
// The one vendor rule of the CSS side. Outside standards-compliant mode a name or value with a
// known vendor prefix that the standard grammar refuses is never an error: it is accepted, marked
// proprietary, with a warning that vendor extensions are not checked (up to 3 times per prefix).
// In standards-compliant mode the value is only marked, and its errors stay.
#include <cstdint>
#include <string_view>

class LocStore;
class StyleObject;
class StyleRunnerHost;
class StyleReporter;

// The kind of a known vendor prefix the text begins with (1 to 9), else 0.
int32_t knownVendorPrefixKind(std::wstring_view text);
// The text without the known vendor prefix it begins with, the prefix's kind in kind (0, and
// the text whole, when there is none or nothing follows it).
std::wstring_view withoutKnownVendorPrefix(std::wstring_view text, int32_t &kind);

// The warning, while within its limit of 3 for the prefix kind. For a value: text is the value,
// subject the property's name and kindWord its node word ("property"); for a name, subject is
// null and kindWord says what the name is ("pseudo-class"). True when the warning was given.
bool noteVendorExtension(StyleReporter &reporter, int32_t prefixKind, std::wstring_view text, const wchar_t *subject,
                         const wchar_t *kindWord, const LocStore *where);

// For a value no grammar accepted: when a top-level identifier or function has a known vendor
// prefix, marks the value proprietary; outside standards mode also accepts it, with the warning.
// True when it accepted the value.
bool acceptVendorExtensionValue(StyleRunnerHost &host, StyleObject &object);

// A rule that also declares -webkit-line-clamp and -webkit-box-orient: vertical; the clamp works
// only beside those and display: -webkit-box (or -webkit-inline-box), which are then its form, not
// old flexbox.
bool servesLineClamp(const StyleObject &declaration);
