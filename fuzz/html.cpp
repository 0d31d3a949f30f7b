// Any bytes as an HTML document through the scanner, the tag parser and the run driver, in
// process, with the default configuration. The first byte picks the options the scanner
// depends on. Invariants: the same document run twice gives the same messages, and the
// document with CR LF line ends gives the same messages as with LF.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "fuzz/EngineJobs.h"
#include "text/FileStore.h"

namespace {

int64_t configHandle = -1;

// The default configuration when the build made one, else a few elements of each kind.
void setUpConfiguration()
{
    if (loadBuiltConfiguration(configHandle))
        return;
    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    config->prepareStores(1);
    CfgStore *cfg = config->getCfgStore();
    cfg->addEntry(CfgStore::categories, L"HTML", 0, 0, -1, -1, 0);
    cfg->enableCategory(0);
    struct Element {
        const wchar_t *name;
        int32_t endTag, rawText;
    };
    for (const Element &e : {Element{L"html", 1, 0}, Element{L"body", 1, 0}, Element{L"p", 1, 0}, Element{L"div", 0, 0},
                             Element{L"br", 2, 0}, Element{L"script", 0, 1}, Element{L"style", 0, 1},
                             Element{L"zeqignore", 0, 1}, Element{L"template", 0, 1}, Element{L"svg", 0, 0}})
        cfg->addEntry(CfgStore::tagNames, e.name, -1, 0, e.endTag, e.rawText, 0);
    for (const wchar_t *name : {L"alt", L"title", L"href", L"width"})
        cfg->addEntry(CfgStore::attributes, name, -1, 0, 0, 0, 0);
}

// UTF-8 when the bytes are, else one character per byte (NUL bytes included). A UTF-16
// byte-order mark would make the line ends part of the characters, so it is read byte by byte.
void decode(const std::string &bytes, FileStore &document)
{
    std::string buffer;
    buffer.reserve(bytes.size() + 2);
    buffer.append(bytes).append(2, '\0');
    document.reset(0);
    const bool utf16Mark =
        bytes.size() >= 2 && ((bytes[0] == '\xFE' && bytes[1] == '\xFF') || (bytes[0] == '\xFF' && bytes[1] == '\xFE'));
    if (!utf16Mark &&
        document.decodeBytes(buffer.data(), static_cast<int64_t>(buffer.size()), EncodingSpec(65001),
                             FileStore::loadSkipValidity) == FileStore::kLoadOk &&
        document.getDecodedText().length() * 4 >= bytes.size()) {
        document.splitTextIntoLines();
        return;
    }
    document.reset(0);
    std::wstring wide;
    wide.reserve(bytes.size());
    for (unsigned char c : bytes)
        wide.push_back(static_cast<wchar_t>(c));
    StrStore line;
    size_t start = 0;
    for (size_t i = 0; i <= wide.size(); i++) {
        if (i < wide.size() && wide[i] != L'\n' && wide[i] != L'\r')
            continue;
        line.setStringN(wide.data() + start, i - start);
        if (i < wide.size() || i > start)
            document.addLine(line, 0);
        if (i + 1 < wide.size() && wide[i] == L'\r' && wide[i + 1] == L'\n')
            i++;
        start = i + 1;
    }
}

void setOptions(uint8_t pick)
{
    ZEQSetFlag(configHandle, ValidatorFlag2::quoteRecovery, pick & 0x1);         // quote recovery
    ZEQSetFlag(configHandle, ValidatorFlag::quotesSpanLines, pick & 0x2);        // quoted strings span lines
    ZEQSetFlag(configHandle, ValidatorFlag::serverCode, pick & 0x4);             // server code
    ZEQSetFlag(configHandle, ValidatorFlag::mivaScript, pick & 0x8);             // Miva
    ZEQSetFlag(configHandle, EntityFlag::quotesInText, pick & 0x10);             // quotation marks in text
    ZEQSetFlag(configHandle, OutputFlag::commentNotes, pick & 0x20);             // comment notes
    ZEQSetFlag(configHandle, ValidatorFlag::selfClosingSyntax, pick & 0x40);     // self-closing syntax
    ZEQSetFlag(configHandle, ValidatorFlag::optionalEndTagErrors, pick & 0x80);  // optional end tags
    ZEQSetInteger(configHandle, kIntMaximumErrors, 200);
    ZEQSetInteger(configHandle, kIntMaximumWarnings, 200);
}

// One run of the document, kept for comparing its messages.
std::unique_ptr<JobRun> run(const std::string &bytes, uint32_t docTypeFlags)
{
    return runJob(configHandle, 6, L"fuzz.html", docTypeFlags, [&](FileStore &document) { decode(bytes, document); });
}

// A broken invariant: both message lists go to the standard error, then the run stops.
[[noreturn]] void differs(const char *what, const std::string &expected, const std::string &got)
{
    std::fprintf(stderr, "%s\n--- expected:\n%s--- got:\n%s", what, expected.c_str(), got.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    startEngineTarget(argc, argv, true);
    setUpConfiguration();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    setOptions(data[0]);
    // The second byte may stand for a declared DOCTYPE: none, HTML5 or older HTML; and its bit
    // 0x4 asks for the outline after the report, as --tree does. qmcheck prints none by default,
    // and printing it in every run took nearly a fifth of the target's allocations.
    ZEQSetFlag(configHandle, OutputFlag::tree, size > 1 && (data[1] & 0x4) != 0);
    const uint32_t docTypeFlags = size > 1 && (data[1] & 0x3) == 1   ? 0x40100
                                  : size > 1 && (data[1] & 0x3) == 2 ? 0x100
                                                                     : 1024;
    std::string lf;
    lf.reserve(size);
    for (size_t i = 1; i < size; i++) {
        const char c = static_cast<char>(data[i]);
        if (c == '\r') {
            if (i + 1 < size && data[i + 1] == '\n')
                i++;
            lf += '\n';
        } else {
            lf += c;
        }
    }
    // The run with CR LF is also the second run: state a run leaves behind shows there too.
    // Only when the two differ does a third run of the same text tell which invariant broke.
    const auto first = run(lf, docTypeFlags);
    std::string crlf;
    crlf.reserve(lf.size() * 2);
    for (char c : lf) {
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    const auto withCrLf = run(crlf, docTypeFlags);
    if (withCrLf->sameMessages(*first))
        return 0;
    const auto again = run(lf, docTypeFlags);
    if (!again->sameMessages(*first))
        differs("the same document gave other messages", first->lines(), again->lines());
    differs("CR LF gave other messages than LF", first->lines(), withCrLf->lines());
}
