// The Content-Security-Policy, Feature-Policy and Permissions-Policy checkers on ordinary
// policies and on 1 MB ones: 100,000 directives, or 100,000 values in one directive. Each
// must stay linear (duplicates are found by hashing).
#include <benchmark/benchmark.h>

#include <string>

#include "rules/lang/PolicyCheckers.h"
#include "rules/lang/VarStore.h"

namespace {

// Seven directives, among them one without a value, with keywords, a nonce, a host, a scheme and a
// wildcard as sources.
const wchar_t kOrdinaryCsp[] =
    L"default-src 'self'; script-src 'self' 'nonce-r4nd0m' https://cdn.example.com; style-src 'self' "
    L"'unsafe-inline'; img-src * data:; frame-ancestors 'none'; upgrade-insecure-requests; report-to main";

void BM_CspOrdinary(benchmark::State &state)
{
    for (auto _ : state) {
        VarStore details;
        CspChecker checker(nullptr, details, kOrdinaryCsp, CspChecker::contextHeader);
        benchmark::DoNotOptimize(checker.isValid());
    }
}
BENCHMARK(BM_CspOrdinary);

// The number makes each name different (img-src0, img-src1), so a table of names already seen
// grows to count entries.
std::wstring manyDirectives(size_t count)
{
    std::wstring policy;
    for (size_t i = 0; i < count; ++i)
        policy += L"img-src" + std::to_wstring(i) + L" a; ";
    return policy;
}

// Host names start again after distinct values, which must not be zero because it is the divisor.
std::wstring manyValues(const wchar_t *directive, size_t count, size_t distinct)
{
    std::wstring policy = directive;
    for (size_t i = 0; i < count; ++i)
        policy += L" https://h" + std::to_wstring(i % distinct) + L".example";
    return policy;
}

void runCsp(benchmark::State &state, const std::wstring &policy)
{
    for (auto _ : state) {
        VarStore details;
        CspChecker checker(nullptr, details, policy.c_str(), CspChecker::contextHeader);
        // Nothing is called between construction and this read, so the work measured is that of
        // the constructor.
        benchmark::DoNotOptimize(checker.errors);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * policy.size() * sizeof(wchar_t)));
    // The length is reported because it grows a little faster than the count, as the numbers in
    // the text gain digits.
    state.counters["characters"] = static_cast<double>(policy.size());
}

void BM_CspDirectives(benchmark::State &state)
{
    runCsp(state, manyDirectives(static_cast<size_t>(state.range(0))));
}
BENCHMARK(BM_CspDirectives)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CspValuesWithDuplicates(benchmark::State &state)
{
    const size_t n = static_cast<size_t>(state.range(0));
    // With n = 10000 the hosts h0 to h4999 each occur twice, the second time 5,000 values after
    // the first.
    runCsp(state, manyValues(L"img-src", n, n / 2));
}
BENCHMARK(BM_CspValuesWithDuplicates)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FeaturePolicyDirectives(benchmark::State &state)
{
    std::wstring policy;
    // Here the name is the same each time, so every directive after the first repeats one already
    // seen.
    for (int64_t i = 0; i < state.range(0); ++i)
        policy += L"camera 'self' https://a.example; ";
    for (auto _ : state) {
        VarStore details;
        FeaturePolicyChecker checker(details, policy.c_str(), 0);
        benchmark::DoNotOptimize(checker.errors);
    }
    state.counters["characters"] = static_cast<double>(policy.size());
}
BENCHMARK(BM_FeaturePolicyDirectives)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_PermissionsPolicyValues(benchmark::State &state)
{
    std::wstring policy = L"camera=(self";
    // As in the CSP values, the second half repeats the first. The count must be at least 2, or
    // the divisor would be zero.
    for (int64_t i = 0; i < state.range(0); ++i)
        policy += L" \"https://h" + std::to_wstring(i % (state.range(0) / 2)) + L".example\"";
    // Closes the list opened before the loop, so all values belong to the one camera directive.
    policy += L")";
    for (auto _ : state) {
        VarStore details;
        PermissionsPolicyChecker checker(details, policy.c_str(), 1);
        benchmark::DoNotOptimize(checker.errors);
    }
    state.counters["characters"] = static_cast<double>(policy.size());
}
BENCHMARK(BM_PermissionsPolicyValues)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
