// Appending and UTF-8 conversion of a few MB of text.
#include <benchmark/benchmark.h>

#include <string>

#include "core/StrStore.h"

namespace {

constexpr size_t textChars = 4 << 20;

std::wstring mixedText(size_t n)
{
    // ASCII markup with Latin, CJK and astral characters sprinkled in.
    const std::wstring piece = L"<p class=\"x\">caf\u00E9 \u6F22\u5B57 \U0001F600 text</p>\n";
    std::wstring text;
    text.reserve(n + piece.size());
    while (text.size() < n)
        text += piece;
    text.resize(n);
    return text;
}

void BM_AppendChar(benchmark::State &state)
{
    for (auto _ : state) {
        StrStore s;
        for (size_t i = 0; i < textChars; ++i)
            s.appendChar(static_cast<wchar_t>(L'a' + (i & 15)));
        benchmark::DoNotOptimize(s.getString());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * textChars));
}
BENCHMARK(BM_AppendChar)->Unit(benchmark::kMillisecond);

void BM_AppendWords(benchmark::State &state)
{
    const wchar_t *words[] = {L"alpha ", L"beta ", L"gamma delta ", L"e "};
    for (auto _ : state) {
        StrStore s;
        size_t i = 0;
        while (s.length() < textChars)
            s.append(words[i++ & 3]);
        benchmark::DoNotOptimize(s.getString());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * textChars * sizeof(wchar_t)));
}
BENCHMARK(BM_AppendWords)->Unit(benchmark::kMillisecond);

void BM_Utf8Decode(benchmark::State &state)
{
    std::wstring wide = mixedText(textChars);
    std::string utf8 = toUtf8StdString(wide.c_str());
    for (auto _ : state) {
        StrStore s(0, 0, 0);
        benchmark::DoNotOptimize(s.setStdStringA(utf8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * utf8.size()));
}
BENCHMARK(BM_Utf8Decode)->Unit(benchmark::kMillisecond);

void BM_Utf8Encode(benchmark::State &state)
{
    StrStore s(mixedText(textChars).c_str());
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        s.getStdStringA(out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_Utf8Encode)->Unit(benchmark::kMillisecond);

}  // namespace
