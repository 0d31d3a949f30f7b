#pragma once
// Hosts of URLs: IPv6 addresses (with an IPv4 tail) and domain names. There is no IPv4 host
// parsing and no conversion to Punycode: non-ASCII labels are refused. Problems go to the URL
// passed in; a null URL only tests.
#include <cstdint>

class StrStore;
class StrStoreBase;
class UrlClass;

// Piece index of an IPv6 address; throws Exception "piece index >=8" above 7.
uint32_t &ipv6Piece(uint32_t pieces[8], uint32_t index);

// Parses an IPv6 address text without brackets into eight 16-bit pieces.
bool parseIPAddress(uint32_t pieces[8], const wchar_t *input, UrlClass *url);
// out = the compressed text of the pieces; flag 1 puts it in brackets.
StrStore &serializeIPv6(StrStore &out, const uint32_t pieces[8], uint32_t flags);
// out = the compressed form of an IPv6 text (serializeIPv6 flags), empty when it does not parse.
StrStore &normalizeIPv6Text(StrStore &out, const wchar_t *text, uint32_t flags);
bool isIPv6Address(const wchar_t *text);

// out = the labels of the domain joined again with '.'; false with a problem when a label is
// empty, longer than 63 characters or not ASCII, or the whole is longer than 253 characters.
bool checkDomainName(StrStore &out, const wchar_t *domain, UrlClass *url);
