// Values and helpers of the general built-ins that other layers call too: random numbers, the
// engine's numbered values, the property-list splitter, array look-ups by variable name, the
// font-name spelling note and the regular-expression cache.
#include <atomic>
#include <cstdint>
#include <cwchar>

#include "core/MessageIds.h"
#include "core/ProblemList.h"
#include "core/StringArrayStore.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/NumberedValueLink.h"
#include "rules/lang/VarStore.h"
#include "text/RegexSearch.h"

// A negative bound and a bound of 0 both answer 0; only the negative one sets the status, so a
// caller that must tell them apart has to look there.
int64_t InterpreterW::random(int64_t bound)
{
    if (bound < 0) {
        status.setError(MessageId::negativeRandomError, textRow(TextRow::interpreterRandomNegativeArgument));
        return 0;
    }
    // Must come before the draw below, which relies on the seed.
    seedRandomOnce();
    // A bound of 0 answers 0; bounds past the 32-bit range count as its largest value.
    return randomBelow(bound > INT32_MAX ? INT32_MAX : static_cast<int32_t>(bound));
}

namespace {
// Each pointer starts null, and the method that uses it then answers -1. They are stored one by
// one, so each is atomic alone but the three are not replaced as a set.
std::atomic<int64_t (*)(InterpreterW &, int64_t)> theGetInt{nullptr};
std::atomic<double (*)(InterpreterW &, int64_t)> theGetFloat{nullptr};
std::atomic<int64_t (*)(InterpreterW &, int64_t, int64_t)> theSetInt{nullptr};
}  // namespace

// Replaces all three at once for every interpreter; a null member takes that service away again.
void InterpreterW::setNumberedIntegers(const NumberedIntegers &answers)
{
    theGetInt.store(answers.getInt);
    theGetFloat.store(answers.getFloat);
    theSetInt.store(answers.setInt);
}

// The -1 of a missing handler looks the same as a -1 the handler itself answers.
int64_t InterpreterW::getValueInt(int64_t number)
{
    auto answer = theGetInt.load();
    return answer != nullptr ? answer(*this, number) : -1;
}

double InterpreterW::getValueFloat(int64_t number)
{
    auto answer = theGetFloat.load();
    return answer != nullptr ? answer(*this, number) : -1.0;
}

int64_t InterpreterW::setValueInt(int64_t number, int64_t value)
{
    auto answer = theSetInt.load();
    return answer != nullptr ? answer(*this, number, value) : -1;
}

namespace {
// A plain object without locking, unlike the atomics above, so it must be filled in before other
// threads read it.
NumberedValueCalls theNumberedValueCalls;
}

void setNumberedValueCalls(const NumberedValueCalls &calls)
{
    theNumberedValueCalls = calls;
}

// Answers the shared object itself, so a reference that is kept sees later calls to
// setNumberedValueCalls.
const NumberedValueCalls &numberedValueCalls()
{
    return theNumberedValueCalls;
}

void InterpreterW::getValueString(StrStore &out, int64_t number)
{
    // Cleared first, so the caller gets an empty string and no stale text when no handler is
    // installed.
    out.clear();
    if (theNumberedValueCalls.getValueString != nullptr)
        theNumberedValueCalls.getValueString(*this, out, number);
}

void InterpreterW::setValueString(int64_t number, const StrStore &text)
{
    // Without a handler the text is dropped and no error is set.
    if (theNumberedValueCalls.setValueString != nullptr)
        theNumberedValueCalls.setValueString(*this, number, text);
}

int64_t InterpreterW::setFlag(int64_t set, int64_t flag, int64_t on)
{
    // The program type is tested before the handler, so a refused program gets -1 whether or not a
    // handler is installed.
    if (!isProgramTypeNotIn(programConfigLoad, L"setFlag()"))
        return -1;
    if (theNumberedValueCalls.setFlag == nullptr)
        return -1;
    return theNumberedValueCalls.setFlag(*this, set, flag, on);
}

// Modes 1 to 7 pick a row of the table. Rows without pairs give a plain list of the parts; the
// others give an array keyed by name. In mode 4, "a=1, b=2" is split at the comma and trimmed,
// giving a with "1" and b with "2".
void InterpreterW::dissect(VarStore &result, int64_t mode, wchar_t separator, const StrStoreBase &text,
                           ErrorStore *problems, uint32_t flags)
{
    // split flags: 1 drop empty parts, 2 runs of separators count as one, 4 trim.
    struct Mode {
        wchar_t separator;
        uint32_t splitFlags;
        bool pairs;
    };
    static const Mode modes[] = {
        {L'&', 1 | 2, true},     {L' ', 1 | 2, false}, {L',', 0, false}, {L',', 1 | 2 | 4, true},
        {L';', 1 | 2 | 4, true}, {0, 1 | 4, true},     {0, 0, false},
    };
    // Any other mode leaves the result as the caller passed it; the test also keeps the index
    // below inside the table.
    if (mode < 1 || mode > 7)
        return;
    const Mode &m = modes[mode - 1];
    StringArrayStore parts;
    // Only mode 7 uses the caller's separator. When that is 0 nothing is split, and the result is
    // an empty array.
    if (mode != 7 || separator != 0)
        parts.split(text, mode == 7 ? separator : m.separator, m.splitFlags);
    if (!m.pairs) {
        result.setToEmptyArray();
        for (uint64_t i = 0; i < parts.getCount(); i++)
            result.appendArrayString(parts.getString(i));
        return;
    }
    result.makeArray();
    ProblemCounter repeats;  // names given more than once
    for (uint64_t i = 0; i < parts.getCount(); i++) {
        const StrStore part(parts.getString(i));
        const int64_t equals = part.findChar(L'=');
        VarStore name, value;
        // Covers a part without '=' and one that starts with it: the whole part becomes the name
        // and the value stays unset. For "width=50", equals is 5, so the name is "width" and the
        // value "50".
        if (equals <= 0) {
            name.setStrStore(part);
        } else {
            StrStore before;
            before.setStringN(part.getString(), static_cast<size_t>(equals));
            name.setStrStoreMove(before);
            value.setWcs(part.getString() + equals + 1);
        }
        if (name.stringLength() == 0)
            continue;
        // The look-up must come before the element is set, or each name would count as its own
        // repeat. admit() stands last so that it counts real repeats only.
        if (problems != nullptr && result.findElementByKey(*name.getStringIfString()) != nullptr && repeats.admit()) {
            StrStore note((flags & 1) != 0 ? L"the \"" : L"\"");
            note.append(*name.getStringIfString());
            note.append((flags & 1) != 0 ? textRow(TextRow::interpreterPropertyUsedMoreThanOnce)
                                         : textRow(TextRow::interpreterUsedMoreThanOnce));
            problems->addProblem(note);
        }
        result.setElementByKey(value, name);
    }
    // Repeats that were counted but not listed are summed up in one closing problem.
    if (problems != nullptr && repeats.unlisted() > 0) {
        StrStore more;
        appendUnlistedProblems(more, repeats.unlisted(), L"");
        problems->addProblem(more);
    }
}

// A null name or text sets the status and answers -1 without touching the variables.
int64_t InterpreterW::isValueInArrayRP(const wchar_t *arrayName, const wchar_t *text, uint32_t flags)
{
    if (arrayName == nullptr || text == nullptr) {
        status.setError(MessageId::valueInArrayError, textRow(TextRow::interpreterValueInArrayNull));
        return -1;
    }
    return variables.findInArrayVariable(arrayName, text, (flags & 1) != 0);
}

void InterpreterW::checkFontNameSpelling(StrStore &text)
{
    // Static, so the note texts are fetched on the first call and kept. The quotes belong to each
    // pattern: "sans" in quotes is found, but not the start of a quoted "sans-serif".
    static const struct {
        const wchar_t *misspelling;
        const wchar_t *note;
    } notes[] = {
        {L"\"ariel\"", textRow(TextRow::interpreterTypefaceShouldBeArial)},
        {L"\"Hevletica\"", textRow(TextRow::interpreterTypefaceShouldBeHelvetica)},
        {L"\"Helvitica\"", textRow(TextRow::interpreterTypefaceShouldBeHelvetica)},
        {L"\"san-serif\"", textRow(TextRow::interpreterTypefaceShouldBeSansSerif)},
        {L"\"sans\"", textRow(TextRow::interpreterTypefaceShouldBeSansSerif)},
        {L"\"trebuchet\"", textRow(TextRow::interpreterTypefaceShouldBeTrebuchet)},
    };
    for (const auto &n : notes) {
        const int64_t at = text.findNoCase(n.misspelling);
        if (at < 0)
            continue;
        // The end lies past the closing quote. In the text font "Ariel" used, the match is at 5
        // and 7 long, so the note goes in at 12, before the rest. Only the first match of each
        // spelling gets a note.
        const size_t end = static_cast<size_t>(at) + std::wcslen(n.misspelling);
        StrStore updated;
        updated.setStringN(text.getString(), end);
        updated.append(n.note);
        updated.append(text.getString() + end);
        text.move(updated);
    }
}

// Built on first use and then kept by the interpreter. Every call answers the same object, so a
// use that starts before another has finished works on the same pattern.
RegexPattern &InterpreterW::regex()
{
    if (!regexCache)
        regexCache = std::make_unique<RegexPattern>();
    return *regexCache;
}
