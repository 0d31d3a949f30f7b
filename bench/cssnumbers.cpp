// The number, unit and colour recognisers of CSS values on hostile values: a number of a
// million digits, 20,000 numbers and 10,000 colours in one value, each token handed to its
// recogniser as the value checks do. The complexity fit shows the cost per token staying flat.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "css/values/StyleRecognisers.h"

namespace {

// A value text split at white space, as the value's tokens.
struct Tokens {
    // The spans are made from pointers into this string, so it must stay unchanged and in place
    // while they are used. A copied Tokens would have spans made from the first object's buffer.
    std::wstring text;
    std::vector<StyleValueText> spans;

    // The argument has been moved from by the time the body runs, so the loop reads the member.
    explicit Tokens(std::wstring value) : text(std::move(value))
    {
        size_t i = 0;
        while (i < text.size()) {
            // Skips a whole run of spaces, and only L' ' separates tokens. "6  7% " gives two
            // spans, "6" of length 1 and "7%" of length 2.
            while (i < text.size() && text[i] == L' ')
                ++i;
            const size_t start = i;
            while (i < text.size() && text[i] != L' ')
                ++i;
            // After trailing spaces start equals i at the end of the text, and no empty token is
            // added.
            if (i > start)
                spans.push_back({text.c_str() + start, i - start});
        }
    }
};

// Counts as a document would; reports nothing.
class CountingContext : public StyleValueContext {
public:
    bool hasDeclaration() const override { return true; }
    bool reporting() const override { return true; }
    // Every counter name shares this one count, and the new value is returned, so the first call
    // gives 1.
    int64_t bumpCounter(std::wstring_view) override { return ++count; }
    void addPendingNote(int32_t, size_t, size_t, uint32_t) override { ++notes; }
    int64_t count = 0;
    int64_t notes = 0;
};

void BM_MillionDigitLength(benchmark::State &state)
{
    // One token holds all the digits: a range of 10000 makes 10002 characters with the unit.
    const std::wstring text = std::wstring(static_cast<size_t>(state.range(0)), L'7') + L"px";
    for (auto _ : state) {
        // A fresh context, position and flags for each iteration make every pass start from the
        // same state.
        CountingContext ctx;
        size_t pos = 0;
        uint64_t flags = 0;
        benchmark::DoNotOptimize(isStyleLength(ctx, {text.c_str(), text.size()}, pos, &flags, styleRecogniseReport));
    }
    // N is the number of digits here, whereas the later benchmarks use the number of tokens.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MillionDigitLength)->RangeMultiplier(10)->Range(10000, 1000000)->Complexity(benchmark::oN);

void BM_LengthsInOneValue(benchmark::State &state)
{
    std::wstring value;
    // "6 " brings its own space, so two spaces follow the 6; the splitter still makes one token of
    // it, which keeps the token count equal to N.
    const wchar_t *forms[] = {L"1px", L"2.5em", L"-3rem", L"0", L"4vmin", L"5cap", L"6 ", L"7%"};
    for (int64_t i = 0; i < state.range(0); ++i)
        value.append(forms[i % 8]).push_back(L' ');
    // Splitting happens before the timed loop and is not measured.
    const Tokens tokens(value);
    for (auto _ : state) {
        // One context serves all the tokens of a pass, so its counts build up across the value and
        // start again at zero in the next pass.
        CountingContext ctx;
        for (const StyleValueText &token : tokens.spans) {
            size_t pos = 0;
            benchmark::DoNotOptimize(isStyleLength(ctx, token, pos, nullptr, styleRecogniseReport));
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// Range adds powers of the multiplier between its two ends, so N is 1250, 4096, 16384 and 20000.
BENCHMARK(BM_LengthsInOneValue)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::oN);

void BM_NumbersInOneValue(benchmark::State &state)
{
    std::wstring value;
    for (int64_t i = 0; i < state.range(0); ++i)
        value.append(std::to_wstring(i)).append(L".5e1 ");
    const Tokens tokens(value);
    for (auto _ : state) {
        CountingContext ctx;
        for (const StyleValueText &token : tokens.spans) {
            // The position is relative to the token's own text, so it goes back to 0 for each one.
            size_t pos = 0;
            double number = 0;
            benchmark::DoNotOptimize(isStyleNumber(ctx, token, pos, &number, nullptr, styleRecogniseReport));
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NumbersInOneValue)->RangeMultiplier(4)->Range(1250, 20000)->Complexity(benchmark::oN);

void BM_ColoursInOneValue(benchmark::State &state)
{
    std::wstring value;
    // Mixes hex forms, names in several letter cases, a prefixed name, a function and a word that
    // is no CSS colour. "rgb(1,2,3)" has no spaces, so it stays one token.
    const wchar_t *forms[] = {L"red",        L"#aabbcc",          L"GrayText",    L"lightgoldenrodyellow",
                              L"#abcd",      L"-moz-fieldtext",   L"transparent", L"rgb(1,2,3)",
                              L"notacolour", L"ThreeDLightShadow"};
    // The modulus must match the ten forms above, as a larger one would read past the array.
    for (int64_t i = 0; i < state.range(0); ++i)
        value.append(forms[i % 10]).push_back(L' ');
    const Tokens tokens(value);
    for (auto _ : state) {
        CountingContext ctx;
        for (const StyleValueText &token : tokens.spans) {
            uint32_t type = 0;
            benchmark::DoNotOptimize(isStyleColor(ctx, token, &type, styleRecogniseReport | styleColorBackground));
        }
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ColoursInOneValue)->RangeMultiplier(4)->Range(625, 10000)->Complexity(benchmark::oN);

}  // namespace
