// Reading, copying and writing a message-id configuration of about 1 MB.
#include <benchmark/benchmark.h>

#include <string>

#include "config/ZrNodeClass.h"
#include "text/FileStore.h"

namespace {

std::wstring messageIdFile()
{
    std::wstring text = L"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<msgidcfgset>\n";
    // The limit counts wide characters, and the entry that crosses it is still completed, so the
    // text ends slightly above 1,048,576.
    for (int i = 0; text.size() < (1u << 20); ++i) {
        // The suffix stays between 10 and 99, which keeps every id at ten digits; ids repeat after
        // 90 entries, so entries 0 and 90 share one.
        text += L" <msgidcfg id=\"20190101" + std::to_wstring(10 + i % 90) + L"\" msgtype=\"warning\" disable=\"true\"";
        text += L" examplemsg=\"The &quot;alt&quot; attribute of image " + std::to_wstring(i) + L" is missing.\" />\n";
    }
    text += L"</msgidcfgset>\n";
    return text;
}

void fillDocument(FileStore &doc, const std::wstring &text)
{
    doc.addLine(StrStore(text.c_str()), 0);
}

void BM_ReadMessageIdFile(benchmark::State &state)
{
    const std::wstring text = messageIdFile();
    FileStore doc;
    fillDocument(doc, text);
    for (auto _ : state) {
        ZrNodeClass root;
        // All iterations read the same document, so its position has to be reset before each load.
        doc.resetLocation();
        benchmark::DoNotOptimize(root.loadNodeTree(doc, 7));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadMessageIdFile)->Unit(benchmark::kMillisecond);

void BM_CopyAndWriteMessageIdTree(benchmark::State &state)
{
    const std::wstring text = messageIdFile();
    FileStore doc;
    fillDocument(doc, text);
    ZrNodeClass root;
    root.loadNodeTree(doc, 7);
    for (auto _ : state) {
        // The tree is loaded once outside the loop; each iteration times a copy, its output into a
        // new FileStore, and the destruction of both.
        ZrNodeClass copy(root);
        FileStore out;
        copy.toXmlText(&out, 0, 1);
        benchmark::DoNotOptimize(out.getLineCount());
    }
}
BENCHMARK(BM_CopyAndWriteMessageIdTree)->Unit(benchmark::kMillisecond);

}  // namespace
