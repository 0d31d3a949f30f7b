#pragma once
// The URL and link numbers of checkStringEx (rules/general/StringCheckUrls.cpp) and their
// vocabularies.
#include <cstddef>
#include <cstdint>
#include <string_view>

class InterpreterW;
class StrStore;

inline constexpr size_t oldLinkRelTokenCount = 102;
inline constexpr size_t urlSchemePrefixCount = 8;
inline constexpr size_t indexDocumentNameCount = 7;
// Each ends with a null entry.
extern const wchar_t *const oldLinkRelTokens[oldLinkRelTokenCount + 1];
extern const wchar_t *const urlSchemePrefixes[urlSchemePrefixCount + 1];
extern const wchar_t *const indexDocumentNames[indexDocumentNameCount + 1];

// True, with the check's answer, when the number is one of the URL checks (4, 12, 13, 16, 17,
// 23, 29, 37, 48, 53, 75, 78, 85, 113); the text may be missing.
bool checkStringUrlNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer);

// The authority of a URL text as written, cut into its parts (views into the text); all empty
// and not present when no "//" follows the scheme or starts the text.
struct UrlAuthority {
    std::wstring_view userInfo;  // before the last '@', user name and password
    std::wstring_view host;      // an IPv6 host with its brackets
    std::wstring_view port;      // after the host's ':'
    bool present = false;
};
UrlAuthority urlAuthorityOf(std::wstring_view text);

// The parser cannot map an internationalised host; this decides what it can without the
// mapping: the width forms fold to ASCII, and a host that then holds a character no host may
// hold (or a non-character, or bytes that are no UTF-8) is bad.
bool internationalHostIsBad(std::wstring_view host);
