// Any bytes as a document through the loader that picks the character set (byte-order mark,
// the user's code page, a declared charset, the fallback) and decodes and splits the lines, as
// a document read from a file or the standard input is. The first byte picks the code page the
// user gave (a row of the code-page table, undeclared, or none: detect), whether the document
// is HTML, and a fallback code page. Invariants: loading the same bytes twice, into a new
// store and into the used one, gives the same lines, code page and errors; valid UTF-8 loaded
// as UTF-8 is written back by the UTF-8 writer unchanged, but for its line ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "fuzz/DefaultArguments.h"
#include "text/CodePages.h"
#include "text/FileStore.h"
#include "text/TextEncoding.h"
#include "text/Utf8Validation.h"

namespace {

// The load flags of a checked document: find a declared charset, refuse binary content.
constexpr int kDocumentLoadFlags = FileStore::loadDeclaredCharset | FileStore::loadRefuseBinary;
constexpr uint32_t kDocumentTypeHtml = 1;

struct Loaded {
    int result = 0;
    int32_t codePage = 0;
    bool byteOrderMark = false;
    uint32_t lineEndStyle = 0;
    std::wstring lines;  // each line and a line feed
    std::wstring error;

    bool operator==(const Loaded &) const = default;
};

int load(FileStore &document, std::string &bytes, const EncodingSpec &encoding, uint32_t documentType)
{
    document.setDocumentType(static_cast<int>(documentType));
    FILE *file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr)
        std::abort();
    return document.loadFileEx(&file, true, encoding, kDocumentLoadFlags);
}

Loaded snapshot(const FileStore &document, int result)
{
    Loaded out;
    out.result = result;
    out.codePage = document.getCodePage();
    out.byteOrderMark = document.hasByteOrderMark();
    out.lineEndStyle = document.getLineEndStyle();
    for (int64_t i = 0; i < document.getLineCount(); ++i) {
        if (LineRef line = document.getLine(i))
            out.lines.append(line->getString(), line->length());
        out.lines.push_back(L'\n');
    }
    if (const ErrorStore *errors = document.getErrorInfo()) {
        StrStore text;
        errors->appendTo(text);
        out.error.assign(text.getString(), text.length());
    }
    return out;
}

// The bytes the UTF-8 writer gives back for a document of well-formed UTF-8: each CR LF, CR or
// LF a line feed, and one after a last line that lacks it.
std::string expectedUtf8(const std::string &bytes, bool byteOrderMark)
{
    std::string out;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            out.push_back('\n');
        } else {
            out.push_back(bytes[i]);
        }
    }
    if (!out.empty() && out.back() != '\n')
        out.push_back('\n');
    return byteOrderMark ? "\xEF\xBB\xBF" + out : out;
}

std::string writtenUtf8(FileStore &document)
{
    char *buffer = nullptr;
    size_t length = 0;
    FILE *file = open_memstream(&buffer, &length);
    if (file == nullptr)
        std::abort();
    const int result = document.writeFileEx(file, 65001, -1, L"\n", 0);
    std::fclose(file);
    std::string out(buffer, length);
    std::free(buffer);
    if (result != 0)
        out = "(write failed: " + std::to_string(result) + ")";
    return out;
}

std::string narrow(const std::wstring &text)
{
    StrStore wide;
    wide.setStringN(text.data(), text.size());
    std::string out;
    wide.getStdStringA(out);
    return out;
}

[[noreturn]] void broken(const char *what, const std::string &expected, const std::string &got)
{
    std::fprintf(stderr, "%s\n--- expected:\n%s\n--- got:\n%s\n", what, expected.c_str(), got.c_str());
    std::abort();
}

std::string describe(const Loaded &loaded)
{
    return "result " + std::to_string(loaded.result) + ", code page " + std::to_string(loaded.codePage) + ", mark " +
           std::to_string(loaded.byteOrderMark) + ", line ends " + std::to_string(loaded.lineEndStyle) +
           "\nerror: " + narrow(loaded.error) + "\nlines:\n" + narrow(loaded.lines);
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
    // Bits 1 to 6: a row of the code-page table, undeclared (0) past it, detect (-1) further on.
    const unsigned row = data[0] & 0x3F;
    EncodingSpec encoding(row == codePageRowCount ? 0 : -1);
    if (row < codePageRowCount)
        encoding.set(codePageTable[row].codePage, StrStore(codePageTable[row].name));
    if (data[0] & 0x80)
        encoding.fallbackCodePage = 1252;
    const uint32_t documentType = (data[0] & 0x40) ? kDocumentTypeHtml : 0;
    std::string bytes(reinterpret_cast<const char *>(data) + 1, size - 1);

    FileStore document;
    const Loaded first = snapshot(document, load(document, bytes, encoding, documentType));
    FileStore fresh;
    const Loaded second = snapshot(fresh, load(fresh, bytes, encoding, documentType));
    if (!(second == first))
        broken("the same bytes loaded twice differ", describe(first), describe(second));
    const Loaded reused = snapshot(document, load(document, bytes, encoding, documentType));
    if (!(reused == first))
        broken("the same bytes loaded again into the used store differ", describe(first), describe(reused));

    if (first.result != FileStore::kLoadOk || (first.codePage != 0 && first.codePage != 65001))
        return 0;
    const size_t mark = first.byteOrderMark ? 3 : 0;
    if (mark != 0 && bytes.compare(0, 3, "\xEF\xBB\xBF") != 0)
        return 0;
    const wchar_t *reason = nullptr;
    int32_t faultyByte = 0;
    findInvalidUtf8(bytes.data() + mark, bytes.size() - mark, &reason, &faultyByte);
    if (reason != nullptr)
        return 0;
    const std::string expected = expectedUtf8(bytes.substr(mark), mark != 0);
    const std::string written = writtenUtf8(document);
    if (written != expected)
        broken("well-formed UTF-8 was not written back unchanged", expected, written);
    return 0;
}
