// Loading large documents through FileStore. The documents are written to /tmp at start-up:
// 50 MB of UTF-8 markup and the same text in windows-1252. Compare with
//   iconv -f UTF-8 -t UTF-32LE /tmp/qm_bench_utf8.html >/dev/null
//   iconv -f WINDOWS-1252 -t UTF-32LE /tmp/qm_bench_1252.html >/dev/null
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "text/FileStore.h"

namespace {

const char *const kUtf8Path = "/tmp/qm_bench_utf8.html";
const char *const kWindows1252Path = "/tmp/qm_bench_1252.html";
constexpr size_t kDocumentBytes = 50u << 20;

// Markup lines with a few accented letters and a euro sign (representable in windows-1252).
void writeDocuments()
{
    static bool written = false;
    if (written)
        return;
    const char *const words[] = {"lorem",
                                 "ipsum",
                                 "<p class=\"x\">",
                                 "</p>",
                                 "caf\xC3\xA9",
                                 "na\xC3\xAFve",
                                 "\xE2\x82\xAC"
                                 "5",
                                 "<a href=\"/x\">",
                                 "</a>",
                                 "stra\xC3\x9F"
                                 "e"};
    std::string utf8;
    utf8.reserve(kDocumentBytes + 256);
    unsigned seed = 1;
    while (utf8.size() < kDocumentBytes) {
        int count = 3 + static_cast<int>(seed % 17);
        for (int i = 0; i < count; ++i) {
            seed = seed * 1103515245u + 12345u;
            utf8 += words[(seed >> 16) % 10];
            utf8 += ' ';
        }
        utf8 += '\n';
    }
    std::string latin;
    latin.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c == 0xE2) {  // the euro sign
            latin += '\x80';
            i += 2;
        } else if (c == 0xC3) {
            latin += static_cast<char>(0x40 + static_cast<unsigned char>(utf8[++i]));
        } else {
            latin += static_cast<char>(c);
        }
    }
    for (auto [path, bytes] : {std::pair{kUtf8Path, &utf8}, std::pair{kWindows1252Path, &latin}}) {
        FILE *f = std::fopen(path, "wb");
        if (f == nullptr)
            return;
        std::fwrite(bytes->data(), 1, bytes->size(), f);
        std::fclose(f);
    }
    written = true;
}

void loadDocument(benchmark::State &state, const char *path, int codePage)
{
    writeDocuments();
    std::wstring widePath(path, path + std::char_traits<char>::length(path));
    for (auto _ : state) {
        auto doc = std::make_unique<FileStore>();
        if (doc->loadFile(widePath.c_str(), L"rb", EncodingSpec(codePage), 0) != FileStore::kLoadOk)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(doc->getLineCount());
        // Loading is measured; freeing the document is not.
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kDocumentBytes));
}

void BM_LoadUtf8(benchmark::State &state)
{
    loadDocument(state, kUtf8Path, 65001);
}

void BM_LoadWindows1252(benchmark::State &state)
{
    loadDocument(state, kWindows1252Path, 1252);
}

}  // namespace

BENCHMARK(BM_LoadUtf8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadWindows1252)->Unit(benchmark::kMillisecond)->MinTime(2.0);
