// Any bytes as a value through every micro-syntax parser: numbers, colours, dates, durations,
// clock values, e-mail addresses, tel: and sms: URIs, HTTP dates, CSS identifiers and media
// types, SVG path data, custom element names and the three security-policy checkers. The
// first byte picks the parsers' options. Invariant besides the sanitizers: the same text gives
// the same answers twice, and the sms: check answers alike with and without its problem texts.
//
//     cmake --build build-fuzz --target fuzz_microsyntax
//     mkdir -p /tmp/fuzz-micro && cp fuzz/corpus/microsyntax/* /tmp/fuzz-micro/
//     build-fuzz/fuzz/fuzz_microsyntax -max_total_time=300 -max_len=512 /tmp/fuzz-micro
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/ErrorStore.h"
#include "core/StrStore.h"
#include "fuzz/DefaultArguments.h"
#include "rules/lang/EmailProblems.h"
#include "rules/lang/PolicyCheckers.h"
#include "rules/lang/VarStore.h"
#include "vocab/ColorClass.h"
#include "vocab/CssEscapes.h"
#include "vocab/CssPropertyFamilies.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/Durations.h"
#include "vocab/ElementNames.h"
#include "vocab/EmailAddress.h"
#include "vocab/FloatParser.h"
#include "vocab/MediaTypes.h"
#include "vocab/NumberLists.h"
#include "vocab/SmsUri.h"
#include "vocab/SvgPathParser.h"
#include "vocab/TelUriParser.h"
#include "vocab/VocabularySets.h"
#include "vocab/WordTests.h"

namespace {

// UTF-8 when the bytes are, else one character per byte; a NUL ends the text, as it does for
// every caller of these parsers.
std::wstring decode(const uint8_t *data, size_t size)
{
    StrStore text;
    // A negative result sends the bytes to the fallback below. On success the text is rebuilt from
    // a plain character pointer, so it ends at the first NUL, just as the fallback loop stops at
    // the first zero byte.
    if (text.setStringA(reinterpret_cast<const char *>(data), static_cast<int64_t>(size)) >= 0)
        return std::wstring(text.getString());
    std::wstring wide;
    for (size_t i = 0; i < size && data[i] != 0; ++i)
        wide.push_back(static_cast<wchar_t>(data[i]));
    return wide;
}

// Adds one answer to the record that the two runs are compared by: the digit, then the problem
// text if one is set, then a bar. A false answer with the text "bad" becomes "0bad|". The bar
// keeps neighbouring answers apart.
void note(std::wstring &out, bool answer, const ErrorStore *problems = nullptr)
{
    out += answer ? L"1" : L"0";
    if (problems != nullptr && problems->isSet()) {
        StrStore text;
        problems->getText(text);
        out += text.getString();
    }
    out += L"|";
}

// Seventeen significant digits tell any two different doubles apart, so a change in the last bit
// shows. Comparing as text also lets a NaN match itself, which a comparison of the doubles would
// not.
void noteNumber(std::wstring &out, double n)
{
    StrStore text;
    text.appendFormatDouble(L"%.17g", n);
    out += text.getString();
    out += L"|";
}

// Runs the parsers in a fixed order and joins their answers into one string for the caller to
// compare. Each parser takes the bits it needs from the same option byte, so one bit can steer
// several of them. Parsers, stores and results are locals, so each call starts afresh.
std::wstring runAll(const wchar_t *text, uint8_t options)
{
    std::wstring out;
    const StrStore value(text);

    // The zero is what the later steps see if the parser stores nothing. The value is used again
    // below as input for the colour conversions.
    double number = 0;
    FloatParser parser(&number, text, options & 0x3F);
    note(out, parser.result(parser.parse()));
    // The cursor may rest on the terminating NUL, one place after the last character, but not
    // beyond it or before the start.
    if (parser.cursor < text || parser.cursor > text + value.length())
        std::abort();
    noteNumber(out, number);
    const wchar_t *p = text;
    out += std::to_wstring(countNumberList(&p, options & 3)) + L"|";
    if (p < text || p > text + value.length())
        std::abort();
    // The mask 0x2F leaves out bit 0x10: an option byte of 0x3F arrives here as 0x2F, while the
    // float parser above gets all six bits.
    note(out, isPercentageValue(text, options & 0x2F));

    int r = 0, g = 0, b = 0;
    double alpha = 0;
    // The low two bits pick the digit count, so an option byte of 0x06 gives index 2 and asks for
    // six digits. The colour is formatted only when the parse succeeds.
    const int counts[] = {3, 4, 6, 8};
    if (parseHexColorDigits(text, counts[options & 3], &r, &g, &b, &alpha)) {
        // Red goes into bits 16 to 23, green into 8 to 15 and blue into 0 to 7: 255, 128 and 0
        // give 0xFF8000.
        ColorClass color(r << 16 | g << 8 | b);
        color.alpha = alpha;
        color.formatFlags = options;
        out += color.format().getString();
        out += L"|";
    }
    // The parsed number feeds the colour arithmetic without a range check, so extreme values get
    // there too. A parsed 30 gives the arguments 30, 210 and 10.
    ColorClass hsl(number, number * 7, number / 3);
    hsl.formatFlags = 0x08 | 0x40;
    out += hsl.format().getString();
    noteNumber(out, getContrastRatio(hwbToRgb(number, number / 100, 0.25), hsl.rgb));
    if (getNamedColorHex(text) != nullptr)
        out += L"named|";

    // One store for each parser, so that a problem left by one cannot appear in the answer of the
    // next. Entries 0 to 10 serve the date, time and duration parsers, entry 11 the sms: check.
    ErrorStore problems[12];
    // Shared by the parsers below without a reset in between, so each starts from what the earlier
    // ones left. The order is the same in both runs, and the fields themselves are not recorded.
    DateTimeValue date;
    uint32_t a = 0, c = 0;
    note(out, parseMonthString(text, &problems[0], nullptr, &a, &c), &problems[0]);
    note(out, parseDateString(text, &problems[1], nullptr, &date), &problems[1]);
    note(out, parseYearlessDateString(text, &problems[2], nullptr, &date), &problems[2]);
    note(out, parseWeekString(text, &problems[3], nullptr, &a, &c), &problems[3]);
    note(out, parseTimeString(text, &problems[4], nullptr, &date, options & 1), &problems[4]);
    note(out, parseTimeZoneOffset(text, nullptr, &problems[5], &date, options & 1), &problems[5]);
    note(out, parseGlobalDateAndTimeString(text, &problems[6], &date, options & 1), &problems[6]);
    note(out, parseLocalDateAndTimeString(text, &problems[7], &date), &problems[7]);
    note(out, parseDateOrTimestamp(text, &problems[8], &date), &problems[8]);
    note(out, parseMonthToDate(text, &problems[9], nullptr, &date), &problems[9]);
    note(out, parseDurationString(text, &problems[10]), &problems[10]);
    ClockValueParser clock;
    note(out, clock.parseClockValue(value));

    StrStore domain;
    // The code is recorded with the domain and then passed on to be put into words, so the
    // description belongs to this same result.
    const int32_t code = checkEmailAddress(text, options, &domain);
    out += std::to_wstring(code) + domain.getString() + L"|";
    VarStore details;
    int32_t isError = 0;
    describeEmailCheckResult(details, value, code, &isError);
    out += details.getText();

    TelUriParser tel(text);
    StrStore telText;
    tel.errors.appendTo(telText);
    tel.warnings.appendTo(telText);
    tel.notes.appendTo(telText);
    out += std::to_wstring(tel.getMessageId()) + telText.getString() + L"|";
    // The quiet reading and the reading with texts agree.
    const bool sms = checkSmsUri(text, &problems[11]);
    if (sms != checkSmsUri(text, nullptr))
        std::abort();
    note(out, sms, &problems[11]);

    note(out, value.isHttpDate());
    // The distance the cursor has moved is recorded next to the answer, so two runs that agree on
    // the answer but stop at different places still differ.
    const wchar_t *cursor = text;
    note(out, consumeCssIdentifier(cursor));
    out += std::to_wstring(cursor - text) + L"|";

    // One record serves all the calls in this group, so what an earlier call leaves in it is there
    // for the later ones. Keep their order.
    MediaTypeClass record;
    record.syntaxOptions = options & 1;
    note(out, record.checkSyntax(text));
    record.classify(value);
    StrStore sentence;
    record.describeProblem(sentence, value);
    out += std::to_wstring(record.getMessageId(options & 1)) + sentence.getString() + L"|";
    // Skips the first character, so ".png" is checked as "png". Empty text is taken as it is,
    // because one step further would pass its terminator.
    StrStore extension(text[0] != 0 ? text + 1 : text);
    const wchar_t *expected = nullptr;
    MediaTypeExtensionCheck check;
    check.extension = &extension;
    check.mediaType = &value;
    check.expected = &expected;
    note(out, check.checkExtension());

    SvgPathParser path;
    note(out, path.parsePathData(value));
    // An offset equal to the length is accepted, as an error can lie at the very end of the data.
    if (path.getErrorOffset() < 0 || path.getErrorOffset() > static_cast<int64_t>(value.length()))
        std::abort();
    StrStore pathProblem;
    describePathDataError(path, pathProblem);
    out += pathProblem.getString();
    note(out, isSvgNumber(text));
    note(out, isSvgPercentage(text));
    ErrorStore nameProblem;
    note(out, checkCustomElementName(text, &nameProblem), &nameProblem);
    note(out, isCustomPropertyDeclarationStart(text, options & 1));
    note(out, isColorKeyword(text) || isNamedColor(text) || isSerifFontName(text) || isPhpFunctionName(text));

    VarStore policyDetails;
    CspChecker csp(nullptr, policyDetails, text, (options & 1) ? CspChecker::contextMeta : CspChecker::contextHeader);
    note(out, csp.isValid());
    out += csp.messages.getString();
    FeaturePolicyChecker feature(policyDetails, text, options & 1);
    out += feature.messages.getString();
    PermissionsPolicyChecker permissions(policyDetails, text, options & 1);
    out += permissions.messages.getString();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    // The sets are built once, before the first input, and then serve all inputs.
    buildVocabularySets();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The option byte must exist: with a size of zero, size - 1 below would wrap round to a huge
    // length.
    if (size == 0)
        return 0;
    const std::wstring text = decode(data + 1, size - 1);
    // Both runs get the same pointer and the same option byte, so a difference must come from
    // state that outlives a call or from a value that was not set.
    const std::wstring first = runAll(text.c_str(), data[0]);
    const std::wstring second = runAll(text.c_str(), data[0]);
    if (first != second) {
        std::fprintf(stderr, "different answers:\n%ls\n%ls\n", first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
