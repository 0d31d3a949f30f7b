// Any bytes as a URL, alone and against a base, through the URL parser and the text resolution
// of links. The first byte gives the resolution flags and how the rest becomes characters; a
// NUL character, if any, ends the base and starts the reference. Invariants: a URL that parses
// without failure serialises to a text that parses without failure to the same serialisation;
// resolving against a base never crashes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/Exception.h"
#include "core/StrStore.h"
#include "fuzz/DefaultArguments.h"
#include "text/TextEncoding.h"
#include "text/UrlClass.h"
#include "text/UrlResolution.h"

namespace {

// UTF-16 code units when asked (lone surrogates included), else UTF-8 when the bytes are, else
// one character per byte.
std::wstring decode(const uint8_t *data, size_t size, bool utf16)
{
    std::wstring wide;
    if (utf16) {
        for (size_t i = 0; i + 1 < size; i += 2)
            wide.push_back(static_cast<wchar_t>(data[i] | data[i + 1] << 8));
        return wide;
    }
    StrStore text;
    if (setFromUtf8(text, reinterpret_cast<const char *>(data), static_cast<int64_t>(size), 0) >= 0)
        return std::wstring(text.getString(), text.length());
    for (size_t i = 0; i < size; ++i)
        wide.push_back(static_cast<wchar_t>(data[i]));
    return wide;
}

std::string narrow(const std::wstring &text)
{
    StrStore wide;
    wide.setStringN(text.data(), text.size());
    std::string out;
    wide.getStdStringA(out);
    return out;
}

[[noreturn]] void broken(const char *what, const std::wstring &input, const std::wstring &expected,
                         const std::wstring &got)
{
    std::fprintf(stderr, "%s\n--- input:\n%s\n--- expected:\n%s\n--- got:\n%s\n", what, narrow(input).c_str(),
                 narrow(expected).c_str(), narrow(got).c_str());
    std::abort();
}

std::wstring serialized(const UrlClass &url)
{
    StrStore out;
    url.serialize(out, 0, nullptr);
    return std::wstring(out.getString(), out.length());
}

// A URL that parsed without failure: its serialisation parses without failure to itself.
void checkIdempotent(const UrlClass &url, const std::wstring &input)
{
    const std::wstring once = serialized(url);
    if (once.empty())
        return;  // no scheme, or a data: URL, which serialises to nothing
    UrlClass again;
    if (!again.parse(once.c_str(), nullptr))
        broken("the serialisation does not parse", input, once, L"(failure)");
    const std::wstring twice = serialized(again);
    if (twice != once)
        broken("the serialisation parses to another serialisation", input, once, twice);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint32_t resolveFlags = data[0] & 0xBF;
    const std::wstring text = decode(data + 1, size - 1, (data[0] & 0x40) != 0);
    const size_t nul = text.find(L'\0');
    const std::wstring reference = nul == std::wstring::npos ? text : text.substr(nul + 1);
    const std::wstring baseText = nul == std::wstring::npos ? std::wstring() : text.substr(0, nul);

    UrlClass alone;
    if (alone.parse(reference.c_str(), nullptr))
        checkIdempotent(alone, reference);
    if (nul == std::wstring::npos)
        return 0;

    UrlClass base;
    if (base.parse(baseText.c_str(), nullptr))
        checkIdempotent(base, baseText);
    UrlClass resolved;
    if (resolved.parse(reference.c_str(), &base))
        checkIdempotent(resolved, text);

    StrStore out;
    try {
        resolveRelativeUrl(out, baseText.c_str(), reference.c_str(), resolveFlags);
    } catch (const Exception &) {
        // Only a missing separator style may throw, and only when the flags leave it open.
        if (resolveFlags & (resolveBackslash | resolveSlash))
            throw;
    }
    return 0;
}
