// Any bytes as CSS through the run's own entry points, in process, with the default
// configuration: as a whole style sheet (a CSS job, as `qmcheck --css` runs it), as the content
// of a <style> element and as the value of a style attribute in an HTML document. The first byte
// picks the entry and the options. Invariant: the same text run twice gives the same messages.
// A fourth entry runs the token scanner alone: the next four bytes are a mode word, the rest the
// text; every reader stays inside the text, never moves back and always ends.
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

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
#include "core/StrStore.h"
#include "css/syntax/StyleScanner.h"
#include "fuzz/EngineJobs.h"
#include "text/FileStore.h"

namespace {

int64_t configHandle = -1;

enum Entry { sheet, styleElement, styleAttribute, scanner };

// The style paths of an HTML run are the configuration's programs: without it there is nothing
// to fuzz but the sheet, so a missing configuration stops the target at once.
void setUpConfiguration()
{
    if (!loadBuiltConfiguration(configHandle)) {
        std::fprintf(stderr, "fuzz_css: cannot load %s (build the configuration first)\n",
                     builtConfigurationPath().c_str());
        std::abort();
    }
    ZEQSetFlag(configHandle, StyleCheckerFlag::cssChecking, true);
    // As qmcheck runs without --tree: the outline of the page around a style says nothing of it.
    ZEQSetFlag(configHandle, OutputFlag::tree, false);
}

void setOptions(uint8_t pick)
{
    // A low limit ends runs early, on a path of its own.
    ZEQSetInteger(configHandle, kIntMaximumErrors, (pick & 0x4) ? 5 : 100000);
    ZEQSetInteger(configHandle, kIntMaximumWarnings, (pick & 0x4) ? 5 : 100000);
    ZEQSetFlag(configHandle, OutputFlag::moreInfo, pick & 0x8);
    ZEQSetFlag(configHandle, OutputFlag::comments, pick & 0x10);
}

// UTF-8 when the bytes are, else one character per byte (NUL bytes included).
void decode(const std::string &bytes, FileStore &document)
{
    std::string buffer;
    buffer.reserve(bytes.size() + 2);
    buffer.append(bytes).append(2, '\0');
    document.reset(0);
    if (document.decodeBytes(buffer.data(), static_cast<int64_t>(buffer.size()), EncodingSpec(65001),
                             FileStore::loadSkipValidity) == FileStore::kLoadOk &&
        document.getDecodedText().length() * 4 >= bytes.size()) {
        document.splitTextIntoLines();
        return;
    }
    document.reset(0);
    StrStore line;
    std::wstring wide;
    wide.reserve(bytes.size());
    for (size_t i = 0; i <= bytes.size(); i++) {
        if (i < bytes.size() && bytes[i] != '\n' && bytes[i] != '\r') {
            wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i])));
            continue;
        }
        line.setStringN(wide.data(), wide.size());
        if (i < bytes.size() || !wide.empty())
            document.addLine(line, 0);
        if (i + 1 < bytes.size() && bytes[i] == '\r' && bytes[i + 1] == '\n')
            i++;
        wide.clear();
    }
}

// The document a text becomes for its entry.
std::string documentFor(Entry entry, const std::string &text)
{
    const std::string head = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>t</title>\n";
    if (entry == styleElement)
        return head + "<style>\n" + text + "\n</style>\n</head><body><p>x</p></body></html>\n";
    if (entry == styleAttribute) {
        // Quotes become references, so that the whole text is the one attribute's value.
        std::string value;
        for (char c : text)
            value += c == '"' ? std::string("&quot;") : std::string(1, c);
        return head + "</head><body><p style=\"" + value + "\">x</p></body></html>\n";
    }
    return text;
}

// One run, kept for comparing its messages.
std::unique_ptr<JobRun> run(Entry entry, const std::string &bytes)
{
    return runJob(configHandle, entry == sheet ? 10 : 6, entry == sheet ? L"fuzz.css" : L"fuzz.html", 1024,
                  [&](FileStore &document) { decode(documentFor(entry, bytes), document); });
}

void fail(const char *what, size_t at)
{
    std::fprintf(stderr, "scanner: %s at %zu\n", what, at);
    std::abort();
}

// The scanner's readers in turn over one text, in the mode the bytes give (quiet or not).
std::string scanAll(const StrStoreEx &text, uint32_t mode)
{
    SilentStyleReporter reporter;
    StyleScanner reader(text, reporter);
    std::string out;
    CssString token;
    const size_t limit = text.length();
    for (size_t step = 0; reader.pos < limit; step++) {
        const size_t before = reader.pos;
        uint32_t info = 0;
        bool moved = false;
        switch (step % 5) {
        case 0:
        case 1:
            if (reader.getCssString(token, &info, mode) && !token.isEmpty()) {
                const size_t begin = static_cast<size_t>(token.sourceptr - text.getString());
                if (begin < before || begin + token.length() > limit)
                    fail("token outside the text", begin);
                moved = true;
            }
            break;
        case 2: moved = reader.scanStyleNumber(&token, nullptr, &info, mode & 0x9); break;
        case 3: moved = reader.readCombinator(token); break;
        default: moved = reader.getSimpleToken() != nullptr; break;
        }
        if (reader.pos < before || reader.pos > limit)
            fail("read position out of order", reader.pos);
        if (moved && reader.pos == before)
            fail("a token that moved nothing", before);
        out += std::to_string(reader.pos) + " " + std::to_string(info) + "\n";
        // A reader that finds nothing here ends the walk: step over one character.
        if (reader.pos == before && step % 5 == 4)
            reader.pos = before + 1;
    }
    return out;
}

void runScanner(const std::string &bytes)
{
    uint32_t mode = 0;
    for (size_t i = 0; i < 4 && i < bytes.size(); i++)
        mode |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    FileStore document;
    decode(bytes.size() > 4 ? bytes.substr(4) : std::string(), document);
    StrStoreEx text;
    for (int64_t i = 0; i < document.getLineCount(); i++) {
        const LineRef line = document.getLine(i);
        if (line == nullptr || line->size() == 0)
            continue;
        text.setLocation(LocStore(i + 1, 1), static_cast<int64_t>(text.length()));
        text.StrStore::appendRange(line->getString(), line->getString() + line->size() - 1);
        text.StrStore::appendChar(L'\n');
    }
    if (scanAll(text, mode) != scanAll(text, mode))
        fail("two scans of one text differ", 0);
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
    static const Entry entries[] = {sheet, styleElement, styleAttribute, scanner};
    const Entry entry = entries[data[0] & 0x3];
    const std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (entry == scanner) {
        runScanner(text);
        return 0;
    }
    const auto first = run(entry, text);
    const auto second = run(entry, text);
    if (!second->sameMessages(*first)) {
        std::fprintf(stderr, "the same text gave other messages\n--- first:\n%s--- second:\n%s", first->lines().c_str(),
                     second->lines().c_str());
        std::abort();
    }
    return 0;
}
