#pragma once
// The character set a document declares before it is decoded: an XML declaration's
// "encoding", a CSS "@charset" rule or a "charset=" after "<meta"; and the charset of an HTTP
// Content-Type value (StrStore::setCharsetFromContentType).
#include <cstdint>

class EncodingSpec;

// bytes end with a zero byte; byte-order marks are already handled. True when a usable
// declared character set was stored into out. A refused UTF-16 or UTF-32 name sets out's flag.
// documentType 1 (HTML) looks for "<meta" whatever the document begins with.
bool sniffCharset(const char *bytes, EncodingSpec &out, int documentType);

// False for UTF-16 and UTF-32 names (bit 0 of refusedFlags is then set): without a byte-order
// mark such a declaration cannot be true.
bool isAcceptableDeclaredCharset(const wchar_t *name, uint32_t *refusedFlags);
