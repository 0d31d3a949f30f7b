// Any bytes as a rule's selector list, parsed and checked in a CSS job, in process, against a
// small configuration of its own (a few HTML and SVG elements and attributes), so that known,
// unknown and invalid names all occur. The first byte picks the form and the options: the bytes
// as the selector text of one rule ("BYTES { margin: 0 }") or as a whole sheet, with or without
// the message limits. Invariants: the same text run twice gives the same messages, and every
// placed message stands on a line of the document.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "api/ConfigClass.h"
#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "config/CfgStore.h"
#include "fuzz/EngineJobs.h"
#include "text/FileStore.h"

namespace {

int64_t configHandle = -1;

void setUpConfiguration()
{
    ZEQInitializeEngine();
    configHandle = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    if (config == nullptr) {
        std::fprintf(stderr, "fuzz_css_selectors: no configuration handle\n");
        std::abort();
    }
    config->prepareStores(1);
    CfgStore *store = config->getCfgStore();
    // Definitions count only in an enabled category.
    store->addEntry(CfgStore::categories, L"HTML", 0, 0, -1, -1, 0);
    store->addEntry(CfgStore::categories, L"SVG", 1, 0, -1, -1, 0);
    store->enableCategory(0);
    store->enableCategory(1);
    for (const wchar_t *name : {L"a", L"body", L"div", L"html", L"li", L"p", L"ul"})
        store->addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 0);
    for (const wchar_t *name : {L"circle", L"path", L"svg"})
        store->addEntry(CfgStore::tagNames, name, -1, 0, 0, 0, 1);
    for (const wchar_t *name : {L"class", L"href", L"id", L"lang", L"title"})
        store->addEntry(CfgStore::attributes, name, -1, 0, 0, 0, 0);
    ZEQSetFlag(configHandle, StyleCheckerFlag::cssChecking, true);
}

void setOptions(uint8_t pick)
{
    ZEQSetInteger(configHandle, kIntMaximumErrors, (pick & 0x2) ? 5 : 100000);
    ZEQSetInteger(configHandle, kIntMaximumWarnings, (pick & 0x2) ? 5 : 100000);
    ZEQSetFlag(configHandle, OutputFlag::moreInfo, pick & 0x4);
}

// One character per byte, lines at '\n'.
int64_t load(const std::string &text, FileStore &document)
{
    document.reset(0);
    std::wstring wide;
    StrStore line;
    for (size_t i = 0; i <= text.size(); i++) {
        if (i < text.size() && text[i] != '\n') {
            wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(text[i])));
            continue;
        }
        line.setStringN(wide.data(), wide.size());
        document.addLine(line, 0);
        wide.clear();
    }
    return document.getLineCount();
}

std::string run(const std::string &text, int64_t &lines)
{
    return runJobMessages(configHandle, 10, L"fuzz.css", 0, [&](FileStore &document) { lines = load(text, document); });
}

// "type id line:column text": the line must be one of the document's, 0, or -1 for a message
// without a place (the closing summary of a run without errors).
void checkLines(const std::string &messages, int64_t lines)
{
    for (size_t at = 0; at < messages.size();) {
        size_t end = messages.find('\n', at);
        if (end == std::string::npos)
            end = messages.size();
        const std::string line = messages.substr(at, end - at);
        const size_t first = line.find(' ');
        const size_t second = first == std::string::npos ? first : line.find(' ', first + 1);
        if (second != std::string::npos) {
            const long long number = std::strtoll(line.c_str() + second + 1, nullptr, 10);
            if (number < -1 || number > lines) {
                std::fprintf(stderr, "a message off the document's %lld lines:\n%s\n", static_cast<long long>(lines),
                             line.c_str());
                std::abort();
            }
        }
        at = end + 1;
    }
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
    std::string text(reinterpret_cast<const char *>(data) + 1, size - 1);
    if ((data[0] & 0x1) == 0)
        text += " { margin: 0 }\n";
    int64_t lines = 0;
    const std::string first = run(text, lines);
    checkLines(first, lines);
    const std::string second = run(text, lines);
    if (second != first) {
        std::fprintf(stderr, "the same text gave other messages\n--- first:\n%s--- second:\n%s", first.c_str(),
                     second.c_str());
        std::abort();
    }
    return 0;
}
