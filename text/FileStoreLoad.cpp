// Loading a FileStore: opening, reading all bytes, choosing the character set, checking and
// converting, splitting into lines.
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <memory>
#include <new>

#include "core/ErrorStore.h"
#include "core/SystemUtil.h"
#include "text/CharsetSniffing.h"
#include "text/CodePages.h"
#include "text/DocumentByteCheck.h"
#include "text/FileStore.h"
#include "text/LargeBuffers.h"

namespace {

bool hasZeroByte(const char *bytes, int64_t n)
{
    return n > 0 && std::memchr(bytes, 0, static_cast<size_t>(n)) != nullptr;
}

// The first CR or LF at or after p, or end.
const wchar_t *findLineEndChar(const wchar_t *p, const wchar_t *end)
{
#ifdef __SSE2__
    static_assert(sizeof(wchar_t) == 4, "four characters per vector");
    const __m128i lf = _mm_set1_epi32(L'\n');
    const __m128i cr = _mm_set1_epi32(L'\r');
    while (end - p >= 4) {
        __m128i chars = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        __m128i hits = _mm_or_si128(_mm_cmpeq_epi32(chars, lf), _mm_cmpeq_epi32(chars, cr));
        int mask = _mm_movemask_epi8(hits);
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask)) / 4;
        p += 4;
    }
#endif
    while (p < end && *p != L'\n' && *p != L'\r')
        ++p;
    return p;
}

const wchar_t kBinaryStream[] = L"stream is binary (or encoding issue)";

// The conversion flag that keeps a leading U+FEFF: the byte-order mark is skipped before.
constexpr int kKeepByteOrderMark = 2;

}  // namespace

int FileStore::loadFile(const wchar_t *path, const wchar_t *mode, const EncodingSpec &enc,
                        int flags)
{
    if (path == nullptr || path[0] == 0)
        return kLoadFailed;
    StrStore name(path);
    if (name.length() >= 2 && name.startsWithChar(L'"') && name.endsWithChar(L'"')) {
        name.removeLast(1);
        name.chopLeft(1);
    }
    int attempts = (flags & loadRetryOpen) ? kOpenAttempts : 1;
    FILE *file = nullptr;
    int tries = 0;
    while (tries < attempts) {
        ++tries;
        file = openFileW(name.getString(), mode ? mode : L"rb");
        if (file != nullptr || tries == attempts)
            break;
        sleepMs(retryPauseMs);
    }
    if (file == nullptr) {
        uint32_t keptType = documentType;
        reset(0);
        documentType = keptType;
        StrStore message(L"can't open \"");
        message.append(name);
        message.append(L"\" in ");
        message.appendInt(tries);
        message.append(L" try(ies)");
        setError(2006040600, message);
        return kLoadFailed;
    }
    int result = loadFileEx(&file, false, enc, flags);
    std::fclose(file);
    setFileName(name.getString());
    return result;
}

int FileStore::loadFile(const wchar_t *path, int flags)
{
    return loadFile(path, L"rb", EncodingSpec(), flags);
}

int FileStore::loadFile(const StrStore &path, int flags)
{
    return loadFile(path.getString(), L"rb", EncodingSpec(), flags);
}

int FileStore::loadFile(const wchar_t *path, const wchar_t *mode, int page, int flags)
{
    return loadFile(path, mode, EncodingSpec(page), flags);
}

int FileStore::loadFile(const StrStore &path, int page, int flags)
{
    return loadFile(path.getString(), L"rb", EncodingSpec(page), flags);
}

int FileStore::loadFileEx(FILE **file, bool close, int page, int flags)
{
    return loadFileEx(file, close, EncodingSpec(page), flags);
}

int FileStore::loadFileEx(FILE **file, bool close, const EncodingSpec &enc, int flags)
{
    uint32_t keptType = documentType;
    if (file == nullptr || *file == nullptr) {
        reset(0);
        documentType = keptType;
        setError(9805261, StrStore(L"loadFileEx() passed a nullptr FILE *"));
        return kLoadFailed;
    }
    reset(0);
    documentType = keptType;
    int result = loadWholeFile(*file, enc, flags & 0x2077);
    if (close) {
        std::fclose(*file);
        *file = nullptr;
    }
    if (result != kLoadOk) {
        reset(1);
        documentType = keptType;
        return kLoadFailed;
    }
    splitTextIntoLines();
    return kLoadOk;
}

int FileStore::loadWholeFile(FILE *file, const EncodingSpec &enc, int flags)
{
    if (file == nullptr)
        return kLoadFailed;
    if (std::fseek(file, 0, SEEK_END) != 0) {
        setError(2006040601, StrStore(L"fseek() failed in loadWholeFile()"));
        return kLoadFailed;
    }
    long position = std::ftell(file);
    if (position < 0) {
        setError(2006040602, StrStore(L"ftell() failed in loadWholeFile()"));
        return kLoadFailed;
    }
    if (position == 0) {
        text.clear();
        cursorState.decodedSize = 0;
        return kLoadOk;
    }
    size_t size = static_cast<size_t>(position);
    if ((flags & loadFirst2048Bytes) && size > 2048)
        size = 2048;
    if (std::fseek(file, 0, SEEK_SET) != 0) {
        setError(2006040603, StrStore(L"fseek() failed in loadWholeFile()"));
        return kLoadFailed;
    }
    std::unique_ptr<char[]> bytes(new (std::nothrow) char[size + 2]);
    if (!bytes) {
        setError(2006040605, StrStore(L"new char[] failed in loadWholeFile()"));
        return kLoadFailed;
    }
    adviseHugePages(bytes.get(), size);
    if (std::fread(bytes.get(), 1, size, file) != size) {
        setError(2006040604, StrStore(L"fread() failed in loadWholeFile()"));
        return kLoadFailed;
    }
    bytes[size] = 0;
    bytes[size + 1] = 0;
    return decodeBytes(bytes.get(), static_cast<int64_t>(size) + 2, enc, flags);
}

int FileStore::decodeBytes(const char *bytes, int64_t length, const EncodingSpec &given, int flags)
{
    if (bytes == nullptr || length < 2)
        return kLoadFailed;
    int64_t n = length - 2;
    EncodingSpec chosen(given.fallbackCodePage);
    EncodingSpec candidate(given);
    uint64_t size = static_cast<uint64_t>(n);
    if (hasUtf8Bom(bytes, size) || hasUtf16LeBom(bytes, size) || hasUtf16BeBom(bytes, size)) {
        candidate.setCodePage(hasUtf8Bom(bytes, size) ? 65001 : hasUtf16LeBom(bytes, size) ? 1200 : 1201);
        loadFlags |= 1;
    }
    if (candidate.isSet())
        chosen = candidate;
    else if (flags & loadDeclaredCharset)
        sniffCharset(bytes, chosen, static_cast<int>(documentType));
    if ((flags & loadUnknownAsUtf8) && chosen.codePage == 0)
        chosen.setCodePage(65001);

    int64_t converted = 0;
    switch (chosen.codePage) {
    case 0: {
        if ((flags & loadRefuseBinary) && hasZeroByte(bytes, n)) {
            setError(2016103100, StrStore(kBinaryStream));
            return kLoadFailed;
        }
        if ((flags & loadSkipValidity) == 0) {
            DocumentByteCheck check(bytes, size, 0);
            if (!check.checkAndExplain()) {
                StrStore message;
                setError(2017030305, check.getErrors()->getText(message));
                return kLoadFailed;
            }
        }
        int64_t upToZero = static_cast<int64_t>(::strnlen(bytes, size));
        converted = text.setFromUtf8(bytes, upToZero, 0);
        cursorState.decodedSize = n;
        break;
    }
    case 1200:
    case 1201:
        if (n % 2 != 0) {
            setError(2022121401, StrStore(L"UTF-16 document contains an odd number of bytes"));
            return kLoadFailed;
        }
        if (flags & loadRefuseBinary) {
            for (int64_t i = 0; i + 1 < n; i += 2) {
                if (bytes[i] == 0 && bytes[i + 1] == 0) {
                    setError(2022121402, StrStore(kBinaryStream));
                    return kLoadFailed;
                }
            }
        }
        converted = text.setFromCodePage(bytes, n, chosen.codePage, 0);
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    case 65001: {
        if ((flags & loadRefuseBinary) && hasZeroByte(bytes, n)) {
            setError(2016103100, StrStore(kBinaryStream));
            return kLoadFailed;
        }
        int64_t skip = hasUtf8Bom(bytes, size) ? 3 : 0;
        // The strict conversion fails exactly where the byte check would, so the check (and
        // its explanation) is only needed when the conversion fails.
        if (text.setFromUtf8(bytes + skip, n - skip, kKeepByteOrderMark) < 0 && (flags & loadSkipValidity) == 0) {
            DocumentByteCheck check(bytes + skip, size - static_cast<uint64_t>(skip), 65001);
            if (!check.checkAndExplain()) {
                StrStore message;
                setError(2017022700, check.getErrors()->getText(message));
                return kLoadFailed;
            }
        }
        // Ill-formed bytes without the check leave the document empty, as the caller asked.
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    }
    default:
        if ((flags & loadRefuseBinary) && chosen.codePage != 12000 && chosen.codePage != 12001 &&
            hasZeroByte(bytes, n)) {
            setError(2016103100, StrStore(kBinaryStream));
            return kLoadFailed;
        }
        converted = text.setFromEncoding(bytes, n, chosen, 0);
        cursorState.decodedSize = static_cast<int64_t>(text.length());
        break;
    }
    codePage = chosen.codePage;
    if ((flags & loadCollapseCrCrLf) && text.length() > 2) {
        wchar_t *p = text.data();
        size_t out = 0, len = text.length();
        for (size_t i = 0; i < len; ++i) {
            if (p[i] == L'\r' && i + 2 < len && p[i + 1] == L'\r' && p[i + 2] == L'\n') {
                p[out++] = L'\r';
                i += 2;
            } else {
                p[out++] = p[i];
            }
        }
        if (out != len)
            text.truncateTo(out);
    }
    if (converted < 0)
        return decodeFailure(converted, given, chosen, bytes, size);
    return kLoadOk;
}

// Records error 2012072400 for a conversion that failed.
int FileStore::decodeFailure(int64_t converted, const EncodingSpec &given,
                             const EncodingSpec &chosen, const char *bytes, uint64_t size)
{
    const wchar_t *name = charsetNameFromCodePage(chosen.codePage);
    if (name == nullptr)
        name = given.charsetName.isNotEmpty() ? given.charsetName.getString() : nullptr;
    if (name == nullptr)
        name = chosen.charsetName.isNotEmpty() ? chosen.charsetName.getString() : nullptr;
    StrStore message(converted == -2 ? L"unsupported or invalid encoding "
                                     : L"document encoding error using ");
    if (name != nullptr) {
        message.appendChar(L'"');
        message.append(name);
        message.appendChar(L'"');
        StrStore correction;
        if (normalizeCharsetName(correction, name)) {
            message.append(L" (should this be \"");
            message.append(correction);
            message.append(L"\"?)");
        }
    } else {
        message.appendEncodingSpec(chosen);
    }
    if (converted != -2)
        message.append(L"; check for proper document encoding");
    if (chosen.codePage == 0) {
        // An undeclared document that is not UTF-8: say where the first bad byte is.
        DocumentByteCheck check(bytes, size, 65001);
        if (!check.checkAndExplain()) {
            message.append(L"; ");
            StrStore explanation;
            message.append(check.getErrors()->getText(explanation));
        }
    }
    setError(2012072400, message);
    return kLoadFailed;
}

void FileStore::splitTextIntoLines()
{
    lines.clear();
    lineEndStyle = 0;
    const wchar_t *p = text.getString();
    const wchar_t *end = p + text.length();
    // Lines are about 40 characters on average; a close guess saves regrowing the array.
    lines.reserve(text.length() / 40 + 1);
    while (p < end) {
        const wchar_t *stop = findLineEndChar(p, end);
        lines.push(makeLine(p, static_cast<size_t>(stop - p)));
        if (stop == end)
            break;
        uint32_t style;
        if (*stop == L'\r' && stop + 1 < end && stop[1] == L'\n') {
            style = 3;
            p = stop + 2;
        } else {
            style = *stop == L'\r' ? 1 : 2;
            p = stop + 1;
        }
        if (lineEndStyle == 0)
            lineEndStyle = style;
    }
    cursorState.lastLineOpen = false;
    // The lines now hold every character; a second copy would double the document's memory.
    text.clear(true);
    text.freeBuffer();
}
