// Per-call cost of the micro-syntax parsers on ordinary values, and their cost on 1 MB hostile
// inputs (digit runs, separators, parameters, fields, escapes and path data), which must stay
// linear.
#include <benchmark/benchmark.h>

#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "vocab/ColorClass.h"
#include "vocab/CssEscapes.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/Durations.h"
#include "vocab/EmailAddress.h"
#include "vocab/FloatParser.h"
#include "vocab/MediaTypes.h"
#include "vocab/NumberLists.h"
#include "vocab/SmsUri.h"
#include "vocab/SvgPathParser.h"
#include "vocab/TelUriParser.h"
#include "vocab/VocabularySets.h"

namespace {

// Counted in characters, not bytes: where wchar_t has four bytes, such a text takes 4 MB.
constexpr size_t kMegabyte = 1 << 20;

// The piece must not be empty, or the loop would never end. The suffix comes on top of the limit,
// so the result can be slightly longer than it.
std::wstring repeated(const std::wstring &prefix, const std::wstring &piece, const std::wstring &suffix = L"")
{
    std::wstring text = prefix;
    // Only whole pieces are added: the five characters of "1.5, " fit 209,715 times and give
    // 1,048,575 characters.
    while (text.size() + piece.size() <= kMegabyte)
        text += piece;
    return text + suffix;
}

void BM_ParseDateString(benchmark::State &state)
{
    for (auto _ : state) {
        DateTimeValue value;
        // 29 February exists in 2024, a leap year, so this measures a date that is valid.
        benchmark::DoNotOptimize(parseDateString(L"2024-02-29", nullptr, nullptr, &value));
    }
}
BENCHMARK(BM_ParseDateString);

void BM_ParseGlobalDateAndTimeWithProblem(benchmark::State &state)
{
    for (auto _ : state) {
        // 2023 has no 29 February, so there is a problem to record. A new store each time keeps
        // earlier problems from piling up.
        ErrorStore problems;
        benchmark::DoNotOptimize(parseGlobalDateAndTimeString(L"2023-02-29T10:00Z", &problems, nullptr, 0));
    }
}
BENCHMARK(BM_ParseGlobalDateAndTimeWithProblem);

void BM_CheckEmailAddress(benchmark::State &state)
{
    // Built before the timed loop so that its cost is not measured, and only if another benchmark
    // has not built the sets already.
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkEmailAddress(L"mailto:jane.doe+news@mail.example.com?subject=hi", 0x06));
}
BENCHMARK(BM_CheckEmailAddress);

void BM_ClassifyMediaType(benchmark::State &state)
{
    const StrStore types[] = {StrStore(L"text/html; charset=utf-8"), StrStore(L"application/vnd.geo+json"),
                              StrStore(L"image/jpg"), StrStore(L"text/x-javascript")};
    size_t i = 0;
    for (auto _ : state) {
        MediaTypeClass record;
        // The mask 3 walks through the four types in turn and works only while their number is a
        // power of two; the strings are built outside the timing.
        record.classify(types[i++ & 3]);
        benchmark::DoNotOptimize(record.messageId);
    }
}
BENCHMARK(BM_ClassifyMediaType);

void BM_ParseFloatingPointNumber(benchmark::State &state)
{
    for (auto _ : state) {
        double value = 0;
        benchmark::DoNotOptimize(parseFloatingPointNumber(&value, L"-12.375e-2", 0x08));
        // The parsed number is consumed as well as the return value, so the compiler cannot drop
        // the work of producing it.
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseFloatingPointNumber);

void BM_FormatColorAlternatives(benchmark::State &state)
{
    for (auto _ : state) {
        ColorClass color(0xFF0000);
        color.formatFlags = ColorClass::formatAlternatives;
        benchmark::DoNotOptimize(color.format().length());
    }
}
BENCHMARK(BM_FormatColorAlternatives);

// ---- 1 MB inputs ----

void runOnMegabyte(benchmark::State &state, const std::wstring &text, bool (*parse)(const wchar_t *))
{
    // parse is a plain function pointer, so the lambdas given here can capture nothing and must
    // create whatever state they need on each call.
    for (auto _ : state)
        benchmark::DoNotOptimize(parse(text.c_str()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size() * sizeof(wchar_t)));
}

void BM_FloatDigitRun1MB(benchmark::State &state)
{
    // Over a million integer digits, then an exponent far beyond the range of a double, so both
    // the digit run and the exponent are extreme.
    runOnMegabyte(state, repeated(L"", L"9", L".5e99999999999999"), [](const wchar_t *t) {
        double value = 0;
        return parseFloatingPointNumber(&value, t, 0x08);
    });
}
BENCHMARK(BM_FloatDigitRun1MB)->Unit(benchmark::kMicrosecond);

void BM_NumberList1MB(benchmark::State &state)
{
    runOnMegabyte(state, repeated(L"", L"1.5, "), [](const wchar_t *t) {
        // The list parser takes the address of a pointer, so it gets a local copy.
        const wchar_t *p = t;
        return countNumberList(&p, 3) > 0;
    });
}
BENCHMARK(BM_NumberList1MB)->Unit(benchmark::kMicrosecond);

void BM_MonthYearDigits1MB(benchmark::State &state)
{
    // The year alone is 1,048,576 digits long, and the month follows only after it.
    runOnMegabyte(state, repeated(L"", L"1", L"-01"),
                  [](const wchar_t *t) { return parseMonthString(t, nullptr, nullptr, nullptr, nullptr); });
}
BENCHMARK(BM_MonthYearDigits1MB)->Unit(benchmark::kMicrosecond);

void BM_Duration1MB(benchmark::State &state)
{
    // The first copy, P1DT2H3M4.5S, is a complete duration by itself; the later copies repeat its
    // components after the seconds.
    runOnMegabyte(state, repeated(L"P", L"1DT2H3M4.5S"),
                  [](const wchar_t *t) { return parseDurationString(t, nullptr); });
}
BENCHMARK(BM_Duration1MB)->Unit(benchmark::kMicrosecond);

void BM_EmailAddress1MB(benchmark::State &state)
{
    if (!areVocabularySetsBuilt())
        buildVocabularySets();
    // The domain has 524,284 one-letter labels before "com", inside the angle brackets of a named
    // address.
    runOnMegabyte(state, repeated(L"Name <a@", L"b.", L"com>"),
                  [](const wchar_t *t) { return checkEmailAddress(t, 0x40) >= 0; });
}
BENCHMARK(BM_EmailAddress1MB)->Unit(benchmark::kMicrosecond);

void BM_TelSeparators1MB(benchmark::State &state)
{
    // Each further digit is wrapped in separators, so hyphens and brackets outnumber digits three
    // to one.
    runOnMegabyte(state, repeated(L"tel:+1", L"-(2)"), [](const wchar_t *t) { return TelUriParser(t).isClean(); });
}
BENCHMARK(BM_TelSeparators1MB)->Unit(benchmark::kMicrosecond);

void BM_TelExtensions1MB(benchmark::State &state)
{
    // The same parameter name recurs throughout, which would turn quadratic if each one were
    // compared with all before it.
    runOnMegabyte(state, repeated(L"tel:+1-201-555-0123", L";ext=1"),
                  [](const wchar_t *t) { return TelUriParser(t).isClean(); });
}
BENCHMARK(BM_TelExtensions1MB)->Unit(benchmark::kMicrosecond);

void BM_SmsFields1MB(benchmark::State &state)
{
    runOnMegabyte(state, repeated(L"sms:+1-510-555-0101?a=b", L"&c=d"),
                  [](const wchar_t *t) { return checkSmsUri(t, nullptr); });
}
BENCHMARK(BM_SmsFields1MB)->Unit(benchmark::kMicrosecond);

void BM_SmsRecipients1MB(benchmark::State &state)
{
    // Each added recipient carries ext twice, and unlike the fields benchmark this one passes a
    // store to receive problems.
    runOnMegabyte(state, repeated(L"sms:1", L",5;ext=1;ext=2"), [](const wchar_t *t) {
        ErrorStore problems;
        return checkSmsUri(t, &problems);
    });
}
BENCHMARK(BM_SmsRecipients1MB)->Unit(benchmark::kMicrosecond);

void BM_MediaTypeParameters1MB(benchmark::State &state)
{
    // Each parameter value is a quoted string with an escaped quote inside, so a scan for the
    // closing quote has to honour the backslash.
    runOnMegabyte(state, repeated(L"text/html", L"; a=\"b\\\"c\""), isValidMimeTypeQuiet);
}
BENCHMARK(BM_MediaTypeParameters1MB)->Unit(benchmark::kMicrosecond);

void BM_CssEscapes1MB(benchmark::State &state)
{
    // In CSS the space after \41 ends the hex escape and belongs to it, and \g stands for g
    // itself, so the whole text is one identifier.
    runOnMegabyte(state, repeated(L"a", L"\\41 \\g"), [](const wchar_t *t) {
        const wchar_t *p = t;
        return consumeCssIdentifier(p);
    });
}
BENCHMARK(BM_CssEscapes1MB)->Unit(benchmark::kMicrosecond);

void BM_SvgPathData1MB(benchmark::State &state)
{
    // The piece uses the compact forms of path data: 3-4 is two numbers, 5.5.5 is 5.5 and .5, and
    // 01 in the arc is its two flags.
    const StrStore text(repeated(L"M0,0", L" C1.5,2e1 3-4 5.5.5 A25 25 -30 01 50-25 z").c_str());
    for (auto _ : state) {
        SvgPathParser parser;
        benchmark::DoNotOptimize(parser.parsePathData(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length() * sizeof(wchar_t)));
}
BENCHMARK(BM_SvgPathData1MB)->Unit(benchmark::kMicrosecond);

void BM_SvgPathDataError1MB(benchmark::State &state)
{
    // The comma after the last L stands where a coordinate is due, so the error comes only after
    // the whole text has been read.
    const StrStore text(repeated(L"M0,0", L" L1 1", L" L,").c_str());
    for (auto _ : state) {
        SvgPathParser parser;
        StrStore problem;
        // The description is drawn from the parser that failed, so it must be the same object,
        // before it is destroyed.
        if (!parser.parsePathData(text))
            describePathDataError(parser, problem);
        benchmark::DoNotOptimize(problem.length());
    }
}
BENCHMARK(BM_SvgPathDataError1MB)->Unit(benchmark::kMicrosecond);

void BM_ClockValue1MB(benchmark::State &state)
{
    // All the length is in the hours field; minutes and seconds stay ordinary.
    const StrStore text(repeated(L"", L"1", L":00:00.5").c_str());
    for (auto _ : state) {
        ClockValueParser parser;
        benchmark::DoNotOptimize(parser.parseClockValue(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.length() * sizeof(wchar_t)));
}
BENCHMARK(BM_ClockValue1MB)->Unit(benchmark::kMicrosecond);

}  // namespace
