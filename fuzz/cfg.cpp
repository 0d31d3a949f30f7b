// Any bytes as a binary configuration file (what a user passes with --cfg) through the loader.
// Invariants: a load that fails leaves exactly the built-in entries; a load that succeeds,
// written with the configuration writer and loaded again, writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "fuzz/DefaultArguments.h"
#include "tools/CfgFileWriter.h"

namespace {

std::string builtInBytes;

// Loads the bytes through a stream, as from a file.
bool load(CfgStore &cfg, const std::string &bytes)
{
    std::string buffer = bytes;
    FILE *file = fmemopen(buffer.data(), buffer.size(), "rb");
    if (file == nullptr)
        std::abort();
    const bool loaded = cfg.loadFromFile(file, L"fuzz.cfg", StrStore(), StrStore(), -1, nullptr);
    std::fclose(file);
    return loaded;
}

// Configuration files are binary: the sizes and the first difference tell enough.
[[noreturn]] void broken(const char *what, const std::string &expected, const std::string &got)
{
    std::fprintf(stderr, "%s: expected %zu bytes, got %zu\n", what, expected.size(), got.size());
    for (size_t i = 0; i < expected.size() || i < got.size(); ++i) {
        if (i >= expected.size() || i >= got.size() || expected[i] != got[i]) {
            std::fprintf(stderr, "first difference at byte %zu\n", i);
            break;
        }
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    // A configuration's load events call the validator's built-ins, as in the program.
    installEngineLayers();
    CfgStore builtIn;
    builtIn.createDefaultConfiguration();
    builtInBytes = CfgFileWriter::serialize(builtIn);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    CfgStore cfg;
    if (!load(cfg, bytes)) {
        if (cfg.hasFile())
            std::fprintf(stderr, "a failed load says a file is loaded\n"), std::abort();
        const std::string left = CfgFileWriter::serialize(cfg);
        if (left != builtInBytes)
            broken("a failed load left more than the built-in entries", builtInBytes, left);
        return 0;
    }
    const std::string once = CfgFileWriter::serialize(cfg);
    CfgStore again;
    if (!load(again, once))
        broken("the written configuration does not load", once, CfgFileWriter::serialize(again));
    const std::string twice = CfgFileWriter::serialize(again);
    if (twice != once)
        broken("loading what was written gave other bytes", once, twice);
    return 0;
}
