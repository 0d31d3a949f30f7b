#pragma once
// The character set of a byte stream: a Windows-style code page number (0 unknown, -1 named
// by charsetName alone) or a charset name, and the code page loading falls back to.
#include <cstdint>

#include "core/StrStore.h"

class EncodingSpec {
public:
    // A document without byte-order mark declared UTF-16 or UTF-32, which was refused.
    static constexpr uint32_t flagRefusedWideCharset = 1;

    EncodingSpec() : EncodingSpec(-1) {}
    EncodingSpec(int32_t codePage);  // NOLINT: a code page alone names the character set
    // The copy starts without flags.
    EncodingSpec(const EncodingSpec &other);
    EncodingSpec &operator=(const EncodingSpec &other);

    // A different code page empties the name and the flags.
    void setCodePage(int32_t newCodePage);
    void setCharsetName(const StrStore &name) { charsetName.assign(name); }
    bool isCodePage(int32_t value) const { return codePage == value; }
    bool isSet() const { return codePage >= 0 || charsetName.isNotEmpty(); }
    // A negative code page (-1 or -99999) needs a name and stores it with code page -1.
    bool set(int32_t newCodePage, const StrStore &name);
    void setFlag() { flags |= flagRefusedWideCharset; }

    int32_t codePage;
    int32_t fallbackCodePage = 0;
    StrStore charsetName;
    uint32_t flags = 0;
};

// Flags: bit 0 appends (UTF-8 only; other sets always replace), bit 1 keeps a leading UTF-8
// byte-order mark (it becomes U+FEFF). Result: the new length; -2 when the character set
// cannot be used; -1 for ill-formed UTF-8 or a converter error. On failure the text is
// empty without a buffer, also when appending. Other sets drop bytes that do not convert.
int64_t setFromEncoding(StrStore &text, const char *bytes, int64_t length, const EncodingSpec &enc, int flags);
int64_t setFromCodePage(StrStore &text, const char *bytes, int64_t length, int codePage, int flags);
int64_t setFromUtf8(StrStore &text, const char *bytes, int64_t length, int flags);
// The code page (when >= 0), then the charset name in double quotes (when set).
StrStore &appendEncodingSpec(StrStore &out, const EncodingSpec &enc);
