/*
 * Times the SHA-256 hex digest and hashlittle over strings built once, before the timed loop
 * starts.
 */
#include "core/Hash.h"

#include <benchmark/benchmark.h>

#include <string>

static void BM_Sha256(benchmark::State &state)
{
    std::string data(size_t(state.range(0)), 'a');
    for (auto _ : state)
        benchmark::DoNotOptimize(sha256HexDigest(data));
    state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Sha256)->Arg(64)->Arg(1 << 20);

// The symbol table hashes short wide names.
static void BM_Hashlittle(benchmark::State &state)
{
    std::wstring name(size_t(state.range(0)), L'x');
    // The length is passed in bytes, so 8 characters make 32 where wchar_t takes four.
    for (auto _ : state)
        benchmark::DoNotOptimize(hashlittle(name.data(), name.size() * sizeof(wchar_t), 0));
}
BENCHMARK(BM_Hashlittle)->Arg(8)->Arg(32);
