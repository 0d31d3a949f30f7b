/*
 * Runs UrlClass::parseHost over a table that pairs an input with its serialized host or with the
 * exact problem text, then calls the IPv6 and domain functions directly. A row is parsed twice,
 * with a UrlClass that collects the problem text and with null, to show that the verdict does not
 * depend on having somewhere to report. Several output stores start as "old", so a result that was
 * appended, or never written, fails the comparison.
 */
#include "text/UrlHost.h"

#include <string>

#include <gtest/gtest.h>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "text/UrlClass.h"

namespace {

// The IPv6 rows fix the shortening rule: the longest run of zero pieces becomes "::", so
// 1:0:0:2:0:0:0:3 gives 1:0:0:2::3, while a single zero piece stays written out. A dotted tail
// turns into two hexadecimal pieces: 192.168 is c0a8 and 0.1 is 1. The percent rows show decoding
// before the character check: %2E becomes a dot that splits labels, and %20 is refused as a
// character, not as an encoding.
TEST(UrlHost, ParsesHostsWithTheirProblems)
{
    const std::wstring label63(63, L'a');
    const std::wstring label64(64, L'a');
    // Four labels of 63 and a dot between each: 255; cut to 253 and 254.
    std::wstring domain253 = label63 + L"." + label63 + L"." + label63 + L"." + std::wstring(61, L'b');
    // The last label grows to 62 characters, still within 63, so this name can fail on its total
    // length alone: 3 * 64 + 62 = 254.
    std::wstring domain254 = domain253 + L"b";
    // Named, like domain253, because the table keeps its c_str() as the expected host; the pointer
    // must stay valid until the loop has run.
    std::wstring longLabel = label63 + L".a";
    struct Case {
        std::wstring input;
        const wchar_t *host;  // null: the parse fails
        // Compared for accepted hosts too, where the empty text demands that no problem was
        // recorded.
        const wchar_t *problem;
    } cases[] = {
        {L"[::1]", L"[::1]", L""},
        {L"[0:0:0:0:0:0:0:1]", L"[::1]", L""},
        {L"[1:0:0:2:0:0:0:3]", L"[1:0:0:2::3]", L""},
        {L"[1:0:0:2:3:4:5:6]", L"[1::2:3:4:5:6]", L""},
        {L"[1:2:3:4:5:6:0:8]", L"[1:2:3:4:5:6:0:8]", L""},
        {L"[::]", L"[::]", L""},
        {L"[1::]", L"[1::]", L""},
        {L"[ABCD::EF]", L"[abcd::ef]", L""},
        {L"[::ffff:192.168.0.1]", L"[::ffff:c0a8:1]", L""},
        {L"[::1.2.3.04]", nullptr, L"an IPv4 part of IPv6 address has a leading zero or is greater than 255"},
        {L"[::1.2.3.256]", nullptr, L"an IPv4 part of IPv6 address has a leading zero or is greater than 255"},
        {L"[::1.2.3]", nullptr, L"IPv4 part of IPv6 address does not have enough dots"},
        {L"[::1.2.3.]", nullptr, L"IPv4 part of IPv6 address does not have enough dots"},
        {L"[::1.2.3.4.5]", nullptr, L"parse error in IPv4 part of IPv6 address"},
        {L"[::1.2.3.4x]", nullptr, L"parse error in IPv4 part of IPv6 address"},
        {L"[::1.2.x.4]", nullptr, L"IPv6 address has invalid character where ASCII digit expected"},
        {L"[::.1]", nullptr, L"IPv6 address has invalid '.' character"},
        {L"[1:2:3:4:5:6:7:1.2.3.4]", nullptr, L"IPv6 address has too many pieces"},
        {L"[1:2:3:4:5:6:7:8:9]", nullptr, L"IPv6 address has too many pieces"},
        {L"[:1]", nullptr, L"IPv6 address starts with \":\" instead of \"::\""},
        {L"[1::2::3]", nullptr, L"IPv6 address has invalid ':' character"},
        {L"[1:]", nullptr, L"IPv6 address has invalid ':' at end"},
        {L"[1:2]", nullptr, L"IPv6 address does not have 8 pieces"},
        {L"[12345::]", nullptr, L"IPv6 address has invalid character"},
        {L"[::1", nullptr, L"host starts with '[' but has missing ']'"},
        {L"", nullptr, L"host is missing"},
        {L"a%zz", nullptr, L"host contains bad % encoding(s)"},
        {L"a%E9", nullptr, L"host contains bad % encoding(s)"},
        {L"a%20b", nullptr, L"host contains invalid character"},
        {L"a@b", nullptr, L"host contains invalid character"},
        {L"a%2Eb", L"a.b", L""},
        {L"a+b", L"a+b", L""},
        {L"\u00FC.a", nullptr, L"punycode conversion needed but not supported"},
        {L"a..b", nullptr, L"domain contains a label of 0 length (perhaps an invalid '..' sequence)"},
        {L"a.b.", nullptr, L"domain contains a label of 0 length (perhaps an invalid '..' sequence)"},
        {label64 + L".a", nullptr, L"domain contains a label greater than 63 characters"},
        {longLabel, longLabel.c_str(), L""},
        {domain253, domain253.c_str(), L""},
        {domain254, nullptr, L"domain length (excluding root label and its dot) exceeds 253 characters"},
        {L"Host.A", L"Host.A", L""},
    };
    for (const Case &c : cases) {
        // A new object per row keeps the problem text of one row from showing up in the next.
        UrlClass url;
        StrStore host(L"old");
        EXPECT_EQ(UrlClass::parseHost(host, c.input.c_str(), &url), c.host != nullptr) << c.input;
        if (c.host) {
            EXPECT_STREQ(host.getString(), c.host) << c.input;
        }
        StrStore scratch;
        EXPECT_STREQ(url.getErrorText(scratch), c.problem) << c.input;
        // Without a URL the same checks run and nothing is kept.
        StrStore quiet;
        EXPECT_EQ(UrlClass::parseHost(quiet, c.input.c_str(), nullptr), c.host != nullptr) << c.input;
    }
}

TEST(UrlHost, IPv6TextsAndDomainChecks)
{
    StrStore out(L"old");
    EXPECT_STREQ(normalizeIPv6Text(out, L"0:0:0:0:0:ffff:1:2", 0).getString(), L"::ffff:1:2");
    // The last argument 1 puts the result in brackets; 0 leaves them out.
    EXPECT_STREQ(normalizeIPv6Text(out, L"1::", 1).getString(), L"[1::]");
    // Two pieces without "::" are no address, and the failure shows as an empty result.
    EXPECT_STREQ(normalizeIPv6Text(out, L"1:2", 0).getString(), L"");
    EXPECT_TRUE(isIPv6Address(L"fe80::1"));
    EXPECT_FALSE(isIPv6Address(L"[fe80::1]"));
    EXPECT_FALSE(isIPv6Address(L"example.org"));
    EXPECT_FALSE(isIPv6Address(nullptr));

    // The six zeros from index 2 on are shortened; the lone zero in front stays, hence "0:1::".
    uint32_t pieces[8] = {0, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_STREQ(serializeIPv6(out, pieces, 0).getString(), L"0:1::");
    // Index 8 is the first one past the eight pieces and must throw.
    EXPECT_THROW(ipv6Piece(pieces, 8), Exception);
    // Comparing addresses proves that the piece itself is returned, not a copy.
    EXPECT_EQ(&ipv6Piece(pieces, 7), &pieces[7]);

    UrlClass url;
    EXPECT_FALSE(checkDomainName(out, nullptr, &url));
    StrStore scratch;
    EXPECT_STREQ(url.getErrorText(scratch), L"missing or empty domain name");
    EXPECT_TRUE(checkDomainName(out, L"a.b", nullptr));
    EXPECT_STREQ(out.getString(), L"a.b");

    StrStore domain(L"old");
    EXPECT_TRUE(checkDomainName(domain, L"x.y", nullptr));
    EXPECT_STREQ(domain.getString(), L"x.y");
    // The store still holds "x.y" from the call before, so this shows that a failure clears it.
    EXPECT_FALSE(checkDomainName(domain, L"x..y", nullptr));
    EXPECT_TRUE(domain.isEmpty());
}

}  // namespace
