// Character reference decoding and located appends over texts of a few megabytes.
#include <benchmark/benchmark.h>

#include <string>

#include "core/StrStoreEx.h"
#include "text/CharacterReferences.h"

namespace {

std::wstring repeatTo(const std::wstring &piece, size_t size)
{
    std::wstring text;
    text.reserve(size + piece.size());
    while (text.size() < size)
        text += piece;
    return text;
}

constexpr size_t textSize = 4 << 20;

}  // namespace

// Dense references of every form.
static void BM_DecodeReferencesDense(benchmark::State &state)
{
    const std::wstring text = repeatTo(L"a&amp;b&#233;c&#x20AC;&eacute;&Afr; ", textSize);
    for (auto _ : state) {
        StrStore s(text.c_str());
        benchmark::DoNotOptimize(decodeCharacterReferences(s, referencesCountDecoded));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_DecodeReferencesDense)->Unit(benchmark::kMillisecond);

// Legacy names without ';' and a single ';' at the very end: each one looks ahead to it.
static void BM_DecodeReferencesFarSemicolon(benchmark::State &state)
{
    const std::wstring text = repeatTo(L"x &copy y ", textSize) + L";";
    for (auto _ : state) {
        StrStore s(text.c_str());
        benchmark::DoNotOptimize(decodeCharacterReferences(s, referencesCountUnknown));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_DecodeReferencesFarSemicolon)->Unit(benchmark::kMillisecond);

// Plain text: the no-reference path returns without copying.
static void BM_DecodeReferencesNone(benchmark::State &state)
{
    StrStore s(repeatTo(L"plain text & more ", textSize).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(decodeCharacterReferences(s, 0));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.length() * sizeof(wchar_t)));
}
BENCHMARK(BM_DecodeReferencesNone)->Unit(benchmark::kMillisecond);

// Joining the lines of a document into one located string, one entry per line.
static void BM_LocatedAppendLines(benchmark::State &state)
{
    const std::wstring line(state.range(0), L'x');
    const size_t lines = textSize / line.size();
    for (auto _ : state) {
        StrStoreEx joined;
        for (size_t i = 0; i < lines; ++i)
            joined.appendRangeWithLoc(line.c_str(), LocStore(int64_t(i + 1), 1));
        benchmark::DoNotOptimize(joined.length());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(lines * line.size() * sizeof(wchar_t)));
}
BENCHMARK(BM_LocatedAppendLines)->Arg(80)->Unit(benchmark::kMillisecond);

// Appending located pieces that carry entries of their own.
static void BM_LocatedAppendStrings(benchmark::State &state)
{
    StrStoreEx piece;
    piece.appendRangeWithLoc(L"value one ", LocStore(1, 1));
    piece.appendRangeWithLoc(L"value two ", LocStore(2, 1));
    const size_t count = textSize / piece.length();
    for (auto _ : state) {
        StrStoreEx joined;
        for (size_t i = 0; i < count; ++i)
            joined.append(piece);
        benchmark::DoNotOptimize(joined.length());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count * piece.length() * sizeof(wchar_t)));
}
BENCHMARK(BM_LocatedAppendStrings)->Unit(benchmark::kMillisecond);

// Looking up every character's place in a long located string.
static void BM_LocatedLookups(benchmark::State &state)
{
    StrStoreEx text;
    const std::wstring line(80, L'x');
    for (int64_t i = 0; i < 10000; ++i)
        text.appendRangeWithLoc(line.c_str(), LocStore(i + 1, 1));
    for (auto _ : state) {
        LocStore loc;
        for (int64_t i = 0; i < int64_t(text.length()); i += 7)
            text.getLocation(loc, i, 0);
        benchmark::DoNotOptimize(loc.getColumn());
    }
}
BENCHMARK(BM_LocatedLookups)->Unit(benchmark::kMillisecond);

// Copying and extracting a located string with an entry on every character.
static void BM_LocatedCopyEveryCharacter(benchmark::State &state)
{
    StrStoreEx text;
    const int64_t size = state.range(0);
    for (int64_t i = 0; i < size; ++i)
        text.appendRangeWithLoc(L"x", LocStore(1, i + 1));
    for (auto _ : state) {
        StrStoreEx copy(text);
        StrStoreEx part;
        part.appendRange(text, 1, size - 2, 0);
        benchmark::DoNotOptimize(copy.length() + part.length());
    }
}
BENCHMARK(BM_LocatedCopyEveryCharacter)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
