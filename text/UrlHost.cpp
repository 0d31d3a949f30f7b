/*
 * Turns the host text of a URL into its checked form. UrlClass::parseHost ties the steps together:
 * a bracketed text is read as an IPv6 address and rewritten in compressed form, and other text is
 * percent-decoded and then checked as an ASCII domain name. parseIPAddress and serializeIPv6 meet
 * in an array of eight 16-bit pieces that the caller owns. Failures are recorded on the URL record
 * when one is given; with null the same parse is a silent test, as isIPv6Address uses it.
 */
#include "text/UrlHost.h"

#include <cwchar>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "text/Escapes.h"
#include "text/UrlCharacters.h"
#include "text/UrlClass.h"

namespace {

bool fail(UrlClass *url, const wchar_t *problem)
{
    if (url != nullptr)
        url->addProblem(problem);
    return false;
}

// Applied to the decoded domain, so an escaped "%2F" is refused just like a plain '/'.
bool isForbiddenHostChar(wchar_t c)
{
    switch (c) {
    case L'\t':
    case L'\n':
    case L'\r':
    case L' ':
    case L'#':
    case L'%':
    case L'/':
    case L':':
    case L'?':
    case L'@':
    case L'[':
    case L'\\':
    case L']': return true;
    default: return false;
    }
}

}  // namespace

// Throws on a bad index instead of recording a problem, so callers have to check the range of
// their input first.
uint32_t &ipv6Piece(uint32_t pieces[8], uint32_t index)
{
    if (index >= 8)
        throw Exception(L"piece index >=8");
    return pieces[index];
}

bool parseIPAddress(uint32_t pieces[8], const wchar_t *input, UrlClass *url)
{
    for (uint32_t i = 0; i < 8; ++i)
        pieces[i] = 0;
    const wchar_t *p = input != nullptr ? input : L"";
    uint32_t pieceIndex = 0;
    bool compressed = false;
    uint32_t compress = 0;

    if (*p == L':') {
        if (p[1] != L':')
            return fail(url, textRow(TextRow::urlHostIpv6AddressStartsInstead));
        // The gap takes piece 0 as its first zero, so reading goes on at piece 1.
        p += 2;
        pieceIndex = 1;
        compressed = true;
        compress = 1;
    }
    while (*p) {
        if (pieceIndex == 8)
            return fail(url, textRow(TextRow::urlHostIpv6AddressTooManyPieces));
        if (*p == L':') {
            if (compressed)
                return fail(url, textRow(TextRow::urlHostIpv6InvalidColon));
            ++p;
            ++pieceIndex;
            compressed = true;
            // Index of the first piece after the gap. In "1::2" piece 1 is the gap's own zero, so
            // compress is 2 and the value 2 is first stored there.
            compress = pieceIndex;
            continue;
        }
        uint32_t value = 0;
        int length = 0;
        // Four digits at most keep value within 16 bits. A fifth digit is left unread and fails
        // below as an invalid character.
        while (length < 4 && isUrlHexDigit(static_cast<uint32_t>(*p))) {
            value = value * 16 + urlHexDigitValue(static_cast<uint32_t>(*p));
            ++p;
            ++length;
        }
        if (*p == L'.') {
            if (length == 0)
                return fail(url, textRow(TextRow::urlHostIpv6InvalidDot));
            p -= length;
            // The four decimal numbers fill two pieces, so they can start at piece 6 at the
            // latest.
            if (pieceIndex > 6)
                return fail(url, textRow(TextRow::urlHostIpv6AddressTooManyPieces));
            int dotsSeen = 0;
            while (*p) {
                if (!isUrlAsciiDigit(static_cast<uint32_t>(*p)))
                    return fail(url, textRow(TextRow::urlHostIpv6AddressInvalidCharacterWhere));
                uint32_t number = 0;
                while (isUrlAsciiDigit(static_cast<uint32_t>(*p))) {
                    number = number * 10 + static_cast<uint32_t>(*p - L'0');
                    ++p;
                    // A zero followed by another digit is a leading zero: "0" passes and "01"
                    // fails. Testing the limit after each digit also keeps number from
                    // overflowing.
                    if ((number == 0 && isUrlAsciiDigit(static_cast<uint32_t>(*p))) || number > 255)
                        return fail(url, textRow(TextRow::urlHostIpv4PartIpv6AddressLeading));
                }
                if (dotsSeen < 3 && *p != L'.')
                    return fail(url, textRow(TextRow::urlHostIpv4PartIpv6AddressDoes));
                // Whatever follows the fourth number is an error, not a character to skip.
                if (dotsSeen == 3 && *p)
                    return fail(url, textRow(TextRow::urlHostParseErrorIpv4PartIpv6));
                // Two numbers share a piece: 192 and then 168 give 192 * 256 + 168 = 49320, which
                // is 0xC0A8. The piece is full after the second and the fourth number.
                ipv6Piece(pieces, pieceIndex) = ipv6Piece(pieces, pieceIndex) * 256 + number;
                if (dotsSeen == 1 || dotsSeen == 3)
                    ++pieceIndex;
                if (*p)
                    ++p;
                ++dotsSeen;
            }
            // A tail that ends after a dot has fewer than four numbers.
            if (dotsSeen < 4)
                return fail(url, textRow(TextRow::urlHostIpv4PartIpv6AddressDoes));
            break;
        }
        if (*p == L':') {
            ++p;
            // A single colon needs something after it, so "1:" fails. In "1::" the second colon is
            // still there, and the next round reads it as the gap.
            if (*p == 0)
                return fail(url, textRow(TextRow::urlHostIpv6AddressInvalidEnd));
        } else if (*p != 0) {
            return fail(url, textRow(TextRow::urlHostIpv6InvalidCharacter));
        }
        ipv6Piece(pieces, pieceIndex) = value;
        ++pieceIndex;
    }
    if (compressed) {
        // Moves the pieces read after the gap to the end, last one first, by swapping them with
        // zeros. For "1::2" there is one swap, between pieces 2 and 7, which gives 1, six zeros
        // and 2.
        uint32_t swaps = pieceIndex - compress;
        uint32_t index = 7;
        while (index != 0 && swaps > 0) {
            uint32_t other = compress + swaps - 1;
            uint32_t kept = ipv6Piece(pieces, index);
            ipv6Piece(pieces, index) = ipv6Piece(pieces, other);
            ipv6Piece(pieces, other) = kept;
            --index;
            --swaps;
        }
    } else if (pieceIndex != 8) {
        return fail(url, textRow(TextRow::urlHostIpv6AddressDoesHave8));
    }
    return true;
}

StrStore &serializeIPv6(StrStore &out, const uint32_t pieces[8], uint32_t flags)
{
    // The first longest run of at least two zero pieces is written as "::".
    int runStart = -1, runLength = 0;
    for (int i = 0; i < 8;) {
        if (pieces[i] != 0) {
            ++i;
            continue;
        }
        int j = i;
        while (j < 8 && pieces[j] == 0)
            ++j;
        // The strict comparison keeps the first of two equally long runs: 1:0:0:2:0:0:3:4 becomes
        // "1::2:0:0:3:4".
        if (j - i >= 2 && j - i > runLength) {
            runStart = i;
            runLength = j - i;
        }
        i = j;
    }
    StrStore text;
    if (flags & 1)
        text.appendChar(L'[');
    for (int i = 0; i < 8; ++i) {
        if (i == runStart) {
            // A piece before the run has already written its own ':', so one more completes the
            // "::". At the very start both are needed.
            text.append(i == 0 ? L"::" : L":");
            i += runLength - 1;
            continue;
        }
        wchar_t digits[8];
        std::swprintf(digits, 8, L"%x", pieces[i] & 0xFFFF);
        text.append(digits);
        if (i < 7)
            text.appendChar(L':');
    }
    if (flags & 1)
        text.appendChar(L']');
    return out.move(text);
}

StrStore &normalizeIPv6Text(StrStore &out, const wchar_t *text, uint32_t flags)
{
    uint32_t pieces[8];
    // A text that is not an address leaves out empty, which is the only sign of failure the caller
    // gets.
    if (!parseIPAddress(pieces, text, nullptr)) {
        out.clear();
        return out;
    }
    return serializeIPv6(out, pieces, flags);
}

bool isIPv6Address(const wchar_t *text)
{
    uint32_t pieces[8];
    return parseIPAddress(pieces, text, nullptr);
}

bool checkDomainName(StrStore &out, const wchar_t *domain, UrlClass *url)
{
    out.clear();
    if (domain == nullptr || domain[0] == 0)
        return fail(url, textRow(TextRow::urlHostMissingEmptyDomainName));
    size_t n = std::wcslen(domain);
    for (size_t i = 0; i < n; ++i) {
        uint32_t c = static_cast<uint32_t>(domain[i]);
        // There is no conversion of international names, so a character outside ASCII ends the
        // check.
        if (c != L'.' && (c < 1 || c > 0x7F))
            return fail(url, textRow(TextRow::urlHostPunycodeConversionNeededButSupported));
    }
    size_t labelStart = 0;
    // Runs one step past the last character so that the final label is measured too. A dot at the
    // end leaves an empty label there, so "a." fails just like "a..b".
    for (size_t i = 0; i <= n; ++i) {
        if (i < n && domain[i] != L'.')
            continue;
        size_t labelLength = i - labelStart;
        if (labelLength == 0)
            return fail(url, textRow(TextRow::urlHostDomainContainsLabel0Length));
        if (labelLength > 63)
            return fail(url, textRow(TextRow::urlHostDomainContainsLabelGreaterThan));
        labelStart = i + 1;
    }
    // n includes the dots between the labels.
    if (n > 253)
        return fail(url, textRow(TextRow::urlHostDomainLengthExcludingRootLabel));
    out.setStringN(domain, n);
    return true;
}

bool UrlClass::parseHost(StrStore &host, const wchar_t *input, UrlClass *url)
{
    // Emptied before input is read, so input must not point into host. It also means that a
    // failure leaves host empty.
    host.clear();
    if (input == nullptr || input[0] == 0)
        return fail(url, textRow(TextRow::urlHostMissing));
    if (input[0] == L'[') {
        size_t n = std::wcslen(input);
        // "[]" passes this test with an empty address, which parseIPAddress then refuses for lack
        // of pieces.
        if (n < 2 || input[n - 1] != L']')
            return fail(url, textRow(TextRow::urlHostHostStartsButMissing));
        StrStore address;
        address.setStringN(input + 1, n - 2);
        uint32_t pieces[8];
        if (!parseIPAddress(pieces, address.getString(), url))
            return false;
        // Flag 1 puts the brackets back, so the stored host has them.
        serializeIPv6(host, pieces, 1);
        return true;
    }
    StrStore decoded(input);
    // '+' stays; a bad escape, a character above U+00FF or bytes that are not UTF-8 fail.
    if (urlDecode(decoded, 0x1 | 0x4) == 0)
        return fail(url, textRow(TextRow::urlHostBadPercentEncoding));
    StrStore domain;
    // Checking after decoding lets the length and character rules apply to the real characters and
    // not to their escapes.
    if (!checkDomainName(domain, decoded.getString(), url))
        return false;
    for (size_t i = 0; i < domain.length(); ++i) {
        if (isForbiddenHostChar(domain.getString()[i]))
            return fail(url, textRow(TextRow::urlHostHostContainsInvalidCharacter));
    }
    host.move(domain);
    return true;
}
