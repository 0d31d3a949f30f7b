/*
 * Recognises CSS vendor prefixes and maps them to ids, names and bit masks through one constant
 * table. The split and strip functions demand a leading '-', getVendorPrefixId does not; they all
 * end in prefixIdAfterDash, which compares the text after the dash.
 */
#include "vocab/VendorPrefixes.h"

#include <string>

#include "core/AsciiCase.h"
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

namespace {

struct VendorPrefix {
    const wchar_t *text;
    uint32_t mask;
};

// The index is the id, so the order must match the header's constants. The masks are not 1 << id:
// id 1 has 128, id 3 has 4.
const VendorPrefix vendorPrefixes[] = {
    {nullptr, 1}, {L"-apple-", 128}, {L"-epub-", 1024}, {L"-khtml-", 4}, {L"-moz-", 8}, {L"-ms-", 16},
    {L"-o-", 32}, {L"-wap-", 256},   {L"-webkit-", 64}, {L"-xv-", 512},  {nullptr, 0},
};

constexpr int32_t lastKnownId = 9;

// The known prefix (without its leading '-') that text begins with, decided by the first
// character as the prefixes share none but 'm' and 'w'; 10 when there is none.
int32_t prefixIdAfterDash(const wchar_t *text)
{
    // The + 1 skips the '-' of the table text. Its closing '-' is compared too, so "moz-box"
    // matches but "mozilla" does not.
    auto startsWith = [text](int32_t id) { return beginsWithAsciiNoCase(text, vendorPrefixes[id].text + 1); };
    switch (asciiToLower(*text)) {
    case L'a': return startsWith(1) ? 1 : VENDOR_PREFIX_UNKNOWN;
    case L'e': return startsWith(2) ? 2 : VENDOR_PREFIX_UNKNOWN;
    case L'k': return startsWith(3) ? 3 : VENDOR_PREFIX_UNKNOWN;
    case L'm': return startsWith(4) ? 4 : startsWith(5) ? 5 : VENDOR_PREFIX_UNKNOWN;
    case L'o': return startsWith(6) ? 6 : VENDOR_PREFIX_UNKNOWN;
    case L'w': return startsWith(8) ? 8 : startsWith(7) ? 7 : VENDOR_PREFIX_UNKNOWN;
    case L'x': return startsWith(9) ? 9 : VENDOR_PREFIX_UNKNOWN;
    default: return VENDOR_PREFIX_UNKNOWN;
    }
}

}  // namespace

const wchar_t *getVendorPrefixName(int32_t id)
{
    return id >= 1 && id <= lastKnownId ? vendorPrefixes[id].text : nullptr;
}

uint32_t getVendorPrefixMask(int32_t id)
{
    return id >= 0 && id <= lastKnownId ? vendorPrefixes[id].mask : 0;
}

int32_t splitVendorPrefix(const wchar_t *text, const wchar_t **rest)
{
    if (text == nullptr)
        return VENDOR_PREFIX_NONE;
    // Set before the tests, so that the returns below leave the whole text in rest.
    if (rest != nullptr)
        *rest = text;
    if (text[0] != L'-' || (text[1] >= L'0' && text[1] <= L'9'))
        return VENDOR_PREFIX_NONE;
    int32_t id = prefixIdAfterDash(text + 1);
    // The unknown id must be kept out, as its table entry has a null text. For "-webkit-box" the
    // length is 8 and rest is "box".
    if (id != VENDOR_PREFIX_UNKNOWN && rest != nullptr)
        *rest = text + std::char_traits<wchar_t>::length(vendorPrefixes[id].text);
    return id;
}

int32_t stripVendorPrefix(StrStore &text)
{
    const wchar_t *rest = nullptr;
    int32_t id = splitVendorPrefix(text.getString(), &rest);
    if (id != VENDOR_PREFIX_NONE && id != VENDOR_PREFIX_UNKNOWN)
        text.setString(rest);
    return id;
}

// The new length is the old one less the prefix: "-moz-box" has 8 characters, rest starts 5 in,
// and 3 are kept.
int32_t stripVendorPrefix(StrStoreInline &text)
{
    const wchar_t *start = text.getString();
    if (start == nullptr)
        return VENDOR_PREFIX_NONE;
    const wchar_t *rest = nullptr;
    int32_t id = splitVendorPrefix(start, &rest);
    // The rest moves down within the string's own buffer.
    if (id != VENDOR_PREFIX_NONE && id != VENDOR_PREFIX_UNKNOWN)
        text.setString(rest, static_cast<int64_t>(text.length()) - (rest - start));
    return id;
}

// There is no digit test here, so "-5px" gives 10 where splitVendorPrefix gives 0.
int32_t getVendorPrefixId(const wchar_t *text)
{
    if (text == nullptr)
        return VENDOR_PREFIX_NONE;
    if (*text == L'-')
        ++text;
    return prefixIdAfterDash(text);
}
