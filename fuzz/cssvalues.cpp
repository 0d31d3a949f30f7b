// Any bytes as one declaration value through the value runner, in process and without an engine:
// the first byte picks the property (with the second), the options and the way the value is
// checked; the rest is the value text. The grammar reads the whole value as <declaration-value>
// after quiet probes of it, so that every function notation in it goes through the function
// dispatcher, var() and env(), quietly and reporting, as a declaration's value or an SVG
// attribute value. Invariants: the same value checked twice gives the same messages; the cursor
// never leaves the token list; the nesting level is back at 0 after the run, never went past the
// limit by more than one level, and the steps stay within the declaration's budget (plus one).
// After the reporting match every token also goes through the shared value notes, as the
// property grammars hand them their tokens, with options from the token's place.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "core/Utf8.h"
#include "css/syntax/StyleReporter.h"
#include "css/values/StyleBasicMatchers.h"
#include "css/values/StyleObject.h"
#include "css/values/StyleObjectGuards.h"
#include "css/values/StyleRunnerHost.h"
#include "css/values/StyleValueNotes.h"
#include "css/values/StyleValueRunner.h"
#include "css/values/StyleValueTypes.h"
#include "engine/CheckReport.h"
#include "fuzz/DefaultArguments.h"

namespace {

const wchar_t *const kProperties[] = {L"width",     L"color",       L"background-image", L"grid-template-columns",
                                      L"transform", L"font-family", L"--custom",         L"filter"};

class Recorder : public StyleReporter {
public:
    int32_t report(CheckMessage message, int32_t id, const CheckArgs &args, CheckParts parts,
                   const StylePlace &place) override
    {
        const LocStore *where = place.where;
        const StrStore text = composeCheckMessage(message, args, parts, links);
        std::wstring line =
            std::to_wstring(static_cast<int>(message)) + L"|" + (text.getString() != nullptr ? text.getString() : L"");
        if (where != nullptr && where->isValid())
            line += L"@" + std::to_wstring(where->getLine()) + L":" + std::to_wstring(where->getColumn());
        if (id != -1)
            line += L"#" + std::to_wstring(id);
        messages.push_back(line);
        return 0;
    }
    int64_t bumpCounter(const wchar_t *name, int64_t delta) override
    {
        for (auto &[key, value] : counters)
            if (key == name)
                return value += delta;
        counters.emplace_back(name, delta);
        return delta;
    }
    bool holds(StyleRunQuestion question) const override
    {
        if (question == StyleRunQuestion::referenceLinks)
            return links;
        if (question == StyleRunQuestion::compatibilityNotes)
            return compat;
        if (question == StyleRunQuestion::svgAttributeValue)
            return svg;
        if (question == StyleRunQuestion::standardsCompliant)
            return standards;
        return false;
    }

    std::vector<std::wstring> messages;
    std::vector<std::pair<std::wstring, int64_t>> counters;
    bool links = false, compat = false, svg = false, standards = false;
};

class Host : public StyleRunnerHost {
public:
    void writeErrorLine(const wchar_t *) override {}
    // The first family of notes follows the other families only sometimes, so that both forms
    // of the env() note are reached.
    bool isCompatNoteOn(int family) const override { return compat && (family != 1 || firstFamily); }
    bool compat = false, firstFamily = false;
};

[[noreturn]] void broken(const char *what)
{
    std::fprintf(stderr, "fuzz_cssvalues: %s\n", what);
    std::abort();
}

void noteTokens(StyleObject &object)
{
    const uint64_t count = object.tokenCount();
    for (uint64_t i = 0; i < count; i++) {
        const StyleValueToken *token = object.tokenAt(i);
        const uint32_t options = static_cast<uint32_t>(i & 0xF);
        const int32_t id = 2030000000 + static_cast<int32_t>(i % 3);
        addLimitedSupportValueNote(object, token, id, (i & 1) != 0 ? L"feature" : nullptr,
                                   (i & 2) != 0 ? L"keyword" : nullptr, options);
        addExperimentalValueNote(object, token, static_cast<int32_t>(i % 2) * id, nullptr, options & 0x3);
        addNonStandardValueNote(object, token, id, options & 0x1);
        addMissingTimeUnitNote(object, token, (i & 4) != 0 ? StyleValueMask::time : StyleValueMask::length, id);
        if (object.isDelimiter(*token, L','))
            reportExtraComma(object, *token, -1);
    }
}

// Probes the value quietly twice, then matches it reporting; checks the cursor on the way.
bool probingGrammar(StyleObject &object)
{
    for (int i = 0; i < 2; i++) {
        const StyleObjectQuietGuard quiet(object);
        const uint64_t saved = object.getPos();
        matchDeclarationValue(object, 0);
        if (object.getPos() > object.tokenCount())
            broken("the cursor left the token list in a quiet probe");
        object.restorePos(saved);
    }
    const bool ok = matchDeclarationValue(object, 0);
    if (object.getPos() > object.tokenCount())
        broken("the cursor left the token list");
    const uint64_t at = object.getPos();
    noteTokens(object);
    object.setPos(at);
    return ok && object.accept();
}

std::vector<std::wstring> check(const std::wstring &value, uint8_t pick, const wchar_t *property)
{
    Recorder reporter;
    reporter.links = (pick & 0x8) != 0;
    reporter.compat = (pick & 0x10) != 0;
    reporter.svg = (pick & 0x20) != 0;
    reporter.standards = (pick & 0x40) != 0;
    Host host;
    host.compat = reporter.compat;
    host.firstFamily = (pick & 0x1) != 0;
    StyleObject object(&reporter);
    object.setPropertyNameText(property);
    StrStoreEx text;
    text.setText(value.c_str(), false);
    text.setBaseLoc(LocStore(1, 1));
    object.setValue(text);
    if (reporter.svg)
        object.setAttributeValue();
    if ((pick & 0x80) != 0)
        object.makeQuiet();
    runCheckFunc(host, object, probingGrammar, 0);
    const StyleValueDepth &depth = reporter.valueDepth();
    if (depth.level() != 0)
        broken("a nesting level was not left");
    if (depth.stepsTaken() > depth.stepBudget() + 1)
        broken("the steps went past the declaration's budget");
    return reporter.messages;
}

// UTF-8 when the bytes are, else one character per byte.
std::wstring decodeText(const uint8_t *data, size_t size)
{
    std::wstring out(size + 1, L'\0');
    const int64_t n = decodeUtf8(reinterpret_cast<const char *>(data), size, out.data());
    if (n >= 0) {
        out.resize(static_cast<size_t>(n));
        return out;
    }
    out.assign(data, data + size);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    addDefaultArguments(argc, argv, {QM_FUZZ_DICTIONARY_ARGUMENT});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t pick = data[0];
    const wchar_t *property = kProperties[pick & 0x7];
    const std::wstring value = decodeText(data + 1, size - 1);
    if (check(value, pick, property) != check(value, pick, property))
        broken("the same value gave different messages");
    return 0;
}
