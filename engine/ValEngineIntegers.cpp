// The numbered engine integers of the rule language: getValueInt answers numbered questions
// about the run (message and document counts, options, date and time, the current element's
// text), getValueFloat the elapsed time and setValueInt changes numbered settings. The numbers
// are an interface of configuration files: an unknown number answers -1 and changes nothing.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <vector>

#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineRun.h"
#include "engine/EngineServices.h"
#include "engine/RuleKeywords.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/VendorNameTable.h"
#include "engine/chars/CharacterRules.h"
#include "engine/html/HtmlRunState.h"
#include "engine/tags/TagRuleState.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/FileStore.h"

// getValueInt, getValueFloat and setValueInt for the interpreter of a run, or for the
// configuration's own (no engine). installNumberedIntegers() hands them to the interpreter.
static int64_t numberedInt(InterpreterW &interpreter, int64_t number);
static double numberedFloat(InterpreterW &interpreter, int64_t number);
static int64_t setNumberedInt(InterpreterW &interpreter, int64_t number, int64_t value);

namespace {

constexpr uint32_t kEndTagProgram = InterpreterW::programEndTag;

// A steady clock is not moved when the system time is set, so differences stay correct. A single
// value has no meaning as a time of day.
int64_t systemSteadyMilliseconds()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The C library counts years from 1900 and months from 0, so 126 and 0 become the year 2026 and
// month 1. The weekday is passed on unchanged, with 0 for Sunday.
RuleTime systemLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r writes into the struct given here, so threads do not share one static result as
    // they could with localtime.
    localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
            local.tm_min,         local.tm_sec,     local.tm_wday};
}

const RuleClock kSystemClock{systemSteadyMilliseconds, systemLocalTime};
// Atomic because the clock can be exchanged while rules run. It does not become null, since
// setRuleClock puts the system clock in place of a null pointer.
std::atomic<const RuleClock *> theClock{&kSystemClock};

// A flag word of the run configuration through the interpreter's own handle (works without
// an engine too).
bool configFlag(const InterpreterW &interpreter, int32_t id, uint32_t mask)
{
    const int64_t handle = interpreter.getConfigHandle();
    // A negative handle answers false, and so does a negative result of ZEQGetFlag, because only a
    // value above 0 counts as set.
    return handle >= 0 && ZEQGetFlag(handle, id, mask) > 0;
}

// True only if every bit of the mask is switched on. The bits are asked for one at a time: a mask
// of 0x5 leads to the questions 0x1 and 0x4. An empty mask gives true.
template <OptionBits Bits>
bool allBits(const ValEngine &engine, Bits bits)
{
    const uint32_t mask = optionMask(bits);
    // After 0x80000000 the shift drops the bit out of the 32-bit word, which leaves 0 and ends the
    // loop. This needs the unsigned type.
    for (uint32_t bit = 1; bit != 0; bit <<= 1)
        if ((mask & bit) != 0 && !engine.isOptionSet(optionWord(bits), bit))
            return false;
    return true;
}

// Through the engine's run configuration when there is one, else the interpreter's handle.
template <OptionBits Bits>
bool allConfigBits(const InterpreterW &interpreter, const ValEngine *engine, Bits bits)
{
    const int32_t id = optionWord(bits);
    const uint32_t mask = optionMask(bits);
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((mask & bit) == 0)
            continue;
        if (engine != nullptr ? !engine->isOptionSet(id, bit) : !configFlag(interpreter, id, bit))
            return false;
    }
    return true;
}

int64_t messageCount(const ValEngine &engine, int32_t type)
{
    MsgStore *store = messageStore(engine);
    // ofType answers with a pointer; null, like a missing store, is reported as a count of 0.
    const uint32_t *count = store != nullptr ? store->counts.ofType(type) : nullptr;
    return count != nullptr ? static_cast<int64_t>(*count) : 0;
}

int64_t itemCount(const ValEngine &engine, size_t kind)
{
    const StructureStore *outline = structureStore(engine);
    const int count = outline != nullptr ? outline->getTypeCounter(kind) : 0;
    // A negative counter is shown as 0, so that sums such as the one for number 9 are not reduced
    // by it.
    return count > 0 ? count : 0;
}

int64_t documentCounter(const ValEngine &engine, uint64_t index)
{
    const ResultClass *result = engine.getJobContext().result;
    // The index is compared with the number of counters first: one past the end answers 0 and is
    // not read.
    if (result == nullptr || index >= result->counters.size())
        return 0;
    return result->counters.get(index);
}

// The pointer leads into the job, so it may be used only while the job exists. It is null for a
// run without a job.
const FileStore *documentOf(const ValEngine &engine)
{
    const JobClass *job = engine.getJobContext().job;
    return job != nullptr ? &job->document : nullptr;
}

int64_t jobInteger(const ValEngine &engine, int32_t id)
{
    int64_t value = 0;
    // A failed query gives 0, so callers cannot tell it from a stored 0.
    return ZEQGetInteger(jobHandle(engine), id, &value) < 0 ? 0 : value;
}

// 44: non-blank text, or an object or img element, anywhere inside the element.
bool hasMeaningfulContent(const ZrNodeClass *element)
{
    // The open elements wait in a list of their own instead of a recursion, so deep nesting does
    // not use up the call stack. The last one added is looked at first, which makes no difference
    // to a yes or no answer.
    std::vector<const ZrNodeClass *> pending{element};
    while (!pending.empty()) {
        const ZrNodeClass *node = pending.back();
        pending.pop_back();
        for (uint64_t i = 0; i < node->getChildCount(); i++) {
            const ZrNodeClass *child = node->childAt(static_cast<int64_t>(i));
            if (child->isText() && child->hasContent(1))
                return true;
            // Only elements are searched further; blank text and other kinds of node end here.
            if (!child->isElement())
                continue;
            if (child->isNamed(L"object") || child->isNamed(L"img"))
                return true;
            pending.push_back(child);
        }
    }
    return false;
}

// 23 and 41: the length of the current element's text, kept in "getvalueint23content".
int64_t elementTextLength(InterpreterW &interpreter, ValEngine &engine, int64_t number)
{
    StructureStore *outline = structureStore(engine);
    if (outline == nullptr)
        return -1;
    ZrNodeClass *element = nullptr;
    const bool allowed = interpreter.isProgramTypeIn(kEndTagProgram, L"getValueInt()");
    const TagClass *tag = engine.getCurrentTag();
    // In an end tag program the element is found through the first entry of the tag. In other
    // programs, in a forced user function or without such an entry, the current node of the
    // outline is measured.
    if (allowed && !interpreter.isEventMode(InterpreterW::programForcedUserFunction) && tag != nullptr &&
        tag->tagDis.count > 0 && tag->tagDis.getEntry(0) != nullptr)
        element = outline->findNode(tag->tagDis.getEntry(0)->name());
    else
        element = outline->getCurrentNode();
    if (element == nullptr)
        return -1;
    StrStoreEx text;
    int count = 0;
    // The only difference between the two numbers is the mode passed here: 5 for number 23 and 37
    // for number 41.
    outline->nodeText(text, element, number == 23 ? 5 : 37, &count);
    // Reset first, so that an element without located text does not keep the place of the one
    // before. The location of the tag name then takes its place.
    engine.places().elementText.reset();
    if (text.hasLocData() && text.isNotEmpty())
        text.getLocationChecked(engine.places().elementText, 0, 0);
    if (!engine.places().elementText.isValid())
        engine.places().elementText = tagNameLocation(engine);
    StrStore copy(text);
    // Trimming comes before the references are resolved, so a blank that a reference produces
    // still counts in the length. The work is done on a copy, which is also what the rule variable
    // receives.
    copy.trim();
    resolveReferencesInPlace(engine, copy, 0);
    interpreter.getVariables().setStringValue(L"getvalueint23content", copy);
    return static_cast<int64_t>(copy.length());
}

// Counts the bytes that n characters need in UTF-8: "A" takes 1, "é" (0xE9) 2, "€" (0x20AC) 3 and
// a code point from 0x10000 on 4. A count of 0 or less gives 0.
int64_t utf8Size(const wchar_t *chars, int64_t n)
{
    int64_t size = 0;
    for (int64_t i = 0; i < n; i++) {
        // Where wchar_t is signed, a negative value would pass as smaller than 0x80; the unsigned
        // type prevents that.
        const uint32_t c = static_cast<uint32_t>(chars[i]);
        size += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    return size;
}

// 85: the UTF-8 bytes of the document before the current position; once past 1024 the sum
// stops growing line by line, which is all its callers ask.
int64_t sizeBeforePosition(const ValEngine &engine)
{
    const FileStore *document = documentOf(engine);
    if (document == nullptr)
        return 0;
    const int64_t line = engine.places().current.getLine();  // from 1
    // A line end length that is not positive is counted as one byte.
    const int64_t lineEnd = document->getLineEndLength() > 0 ? document->getLineEndLength() : 1;
    int64_t sum = 0;
    for (int64_t i = 0; i + 1 < line && i < document->getLineCount(); i++) {
        sum +=
            utf8Size(document->getLine(i)->getString(), static_cast<int64_t>(document->getLine(i)->length())) + lineEnd;
        if (sum > 1024)
            return sum;
    }
    if (line >= 1 && line <= document->getLineCount()) {
        const LineRef current = document->getLine(line - 1);
        const int64_t column = engine.places().current.getColumn();
        // Column 5 means that four characters stand before the position. The smaller of the two
        // lengths keeps a column beyond the end inside the line.
        const int64_t upTo = column > 1 ? std::min<int64_t>(column - 1, static_cast<int64_t>(current->length())) : 0;
        sum += utf8Size(current->getString(), upTo);
    }
    return sum;
}

}  // namespace

// Null brings the system clock back. Only the pointer is stored, so another clock must live for as
// long as it is set.
void setRuleClock(const RuleClock *clock)
{
    theClock.store(clock != nullptr ? clock : &kSystemClock);
}

void installNumberedIntegers()
{
    // The three functions are static, so these pointers are the way by which the interpreter
    // reaches them.
    InterpreterW::setNumberedIntegers({&numberedInt, &numberedFloat, &setNumberedInt});
}

static int64_t numberedInt(InterpreterW &interpreter, int64_t number)
{
    return numberedIntOf(interpreter, interpreter.getEngine(), number);
}

// Works in three stages: numbers that need no engine, fixed answers when there is none, and last
// the numbers that read the engine's state. The engine is a parameter of its own, so a caller can
// name it apart from the interpreter.
int64_t numberedIntOf(InterpreterW &interpreter, ValEngine *engine, int64_t number)
{
    // Answers that need no engine.
    switch (number) {
    case 5: return 1;
    case 13: return interpreter.getRunCount();
    // These numbers are known and answer 0, which keeps a rule from taking them for unknown ones
    // with -1.
    case 18:
    case 36:
    case 42:
    case 43:
    case 106: return 0;
    case 30:
        return allConfigBits(interpreter, engine, ValidatorFlag2::accessibility | ValidatorFlag2::section508) ? 1 : 0;
    case 31: return allConfigBits(interpreter, engine, GeneralFlag::ruleValue31) ? 1 : 0;
    case 61:
        return allConfigBits(interpreter, engine,
                             ValidatorFlag2::accessibility | ValidatorFlag2::wcag1 | ValidatorFlag2::wcag1Priority1 |
                                 ValidatorFlag2::wcag1Priority2)
                   ? 1
                   : 0;
    case 62:
        // Two calls are needed because one call tests the bits of a single option word, and these
        // options belong to two.
        return allConfigBits(interpreter, engine, ValidatorFlag2::accessibility) &&
                       allConfigBits(interpreter, engine,
                                     ValidatorFlag3::wcag2 | ValidatorFlag3::wcag2LevelA | ValidatorFlag3::wcag2LevelAA)
                   ? 1
                   : 0;
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 107: {
        // The clock is read anew for each number, so a rule that asks for the hour and then the
        // minute can get values from two different moments.
        const RuleTime now = theClock.load()->localTime();
        // The number less 100 is the index: 104 gives values[4], the minute. 106 has been answered
        // above, so the 0 only keeps the weekday at index 7 for 107.
        const int values[] = {now.year, now.month, now.day, now.hour, now.minute, now.second, 0, now.weekday};
        return values[number - 100];
    }
    default: break;
    }
    if (engine == nullptr) {
        switch (number) {
        case 22:
        case 24:
        case 25:
        case 32:
        case 39:
        case 50:
        case 52:
        case 80:
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 120:
        case 121:
        case 122:
        case 123:
        case 130: return 0;
        // 44 answers 1 further down as well when there is no element to judge.
        case 38:
        case 44: return 1;
        // The rows an engine defines answer 0 without one.
        case 23:
        case 26:
        case 27:
        case 28:
        case 29:
        case 33:
        case 34:
        case 35:
        case 40:
        case 41:
        case 45:
        case 60:
        case 70:
        case 71:
        case 72:
        case 73:
        case 74: return 0;
        // Numbers that only an engine can answer and that are not listed above, such as the
        // message counts 1 to 4, end here too.
        default: return -1;
        }
    }
    ValEngine &e = *engine;
    const FileStore *document = documentOf(e);
    switch (number) {
    case 1: return messageCount(e, MessageClass::typeError);
    case 2: return messageCount(e, MessageClass::typeWarning);
    case 3: return messageCount(e, MessageClass::typeMessage);
    case 4: return messageCount(e, MessageClass::typeComment);
    case 6: return ZEQGetFlag(jobHandle(e), kFlagJob, 2) > 0 ? 1 : 0;
    case 7: return ZEQGetFlag(jobHandle(e), kFlagJob, 4) > 0 ? 1 : 0;
    case 8: return document != nullptr ? document->getLineCount() : 0;
    // The sum of the two kinds that 86 and 87 report separately.
    case 9: return itemCount(e, 0) + itemCount(e, 9);
    case 10: return itemCount(e, 4);
    case 11: return documentCounter(e, 4);
    case 12: return itemCount(e, 3);
    case 14: return ZEQGetFlag(jobHandle(e), kFlagJob, 1) > 0 ? 1 : 0;
    case 15: return ZEQGetFlag(jobHandle(e), kFlagJob, 0x2000) > 0 ? 1 : 0;
    case 16: return ZEQGetFlag(jobHandle(e), kFlagJob, 0x4000) > 0 ? 1 : 0;
    case 17: return document != nullptr ? document->getTextLength(0) : 0;
    case 19: {
        const ResultClass *result = e.getJobContext().result;
        return result != nullptr && (result->flags & 8) != 0 ? 1 : 0;
    }
    case 20: return jobInteger(e, 5004);
    case 21:
        // The index has a meaning only while an attribute is being handled, so other programs get
        // -1, which cannot be mistaken for an entry.
        if (!interpreter.isProgramTypeIn(InterpreterW::programAttribute | InterpreterW::programAttributeValue,
                                         L"getValueInt()"))
            return -1;
        return e.tagCursor().entryIndex;
    case 22: return static_cast<int64_t>(getDocTypeFlags(e));
    case 23:
    case 41: return elementTextLength(interpreter, e, number);
    case 24: return e.run().documentKind == 10 ? 1 : 0;
    case 25: {
        // 1057 is 1024 + 32 + 1, a mask of three program types. Outside them the answer is 0, not
        // -1 as for number 21.
        if (!interpreter.isProgramTypeIn(1057, L"getValueInt()"))
            return 0;
        const TagClass *tag = e.getCurrentTag();
        return tag != nullptr && tag->tagDis.isFlag0x40() ? 1 : 0;
    }
    case 26: return e.isOptionSet(ValidatorFlag2::accessibility) ? 1 : 0;
    case 27: return e.isOptionSet(ValidatorFlag2::wcag1) ? 1 : 0;
    case 28: return e.isOptionSet(ValidatorFlag2::section508) ? 1 : 0;
    case 29: return allBits(e, ValidatorFlag2::accessibility | ValidatorFlag2::wcag1) ? 1 : 0;
    case 32: return documentCounter(e, 7);
    case 33: return e.isOptionSet(ValidatorFlag2::wcag1Priority1) ? 1 : 0;
    case 34: return e.isOptionSet(ValidatorFlag2::wcag1Priority2) ? 1 : 0;
    case 35: return e.isOptionSet(ValidatorFlag2::wcag1Priority3) ? 1 : 0;
    case 37: return static_cast<int64_t>(e.rules().names.getCount());
    case 38: return e.isOptionSet(OutputFlag::featureNotes) ? 1 : 0;
    case 39: return (e.run().flags & 0x1) != 0 ? 1 : 0;
    case 40: return e.isOptionSet(SearchEngineFlag::searchEngineChecking) ? 1 : 0;
    case 44: {
        if (!interpreter.isProgramTypeIn(kEndTagProgram, L"getValueInt()"))
            return 1;
        const TagClass *tag = e.getCurrentTag();
        const StructureStore *outline = structureStore(e);
        const ZrNodeClass *element = tag != nullptr && outline != nullptr && tag->tagDis.getEntry(0) != nullptr
                                         ? outline->findNode(tag->tagDis.getEntry(0)->name())
                                         : nullptr;
        // A missing element counts as having content, so a rule that looks for empty elements does
        // not act without one.
        return element == nullptr || hasMeaningfulContent(element) ? 1 : 0;
    }
    case 45: return e.findings().serverCodeCount != 0 || (e.run().flags & 0x400) != 0 ? 1 : 0;
    case 46: {
        // The lines of the document less job integer 5014, but at least 0: 10 lines and a value of
        // 12 give 0.
        const int64_t lines = (document != nullptr ? document->getLineCount() : 0) - jobInteger(e, 5014);
        return lines > 0 ? lines : 0;
    }
    case 50: return static_cast<int64_t>(e.run().flags);
    case 60: return e.isOptionSet(ValidatorFlag2::clfChecking) ? 1 : 0;
    case 70: return e.isOptionSet(ValidatorFlag3::wcag2) ? 1 : 0;
    case 71: return e.isOptionSet(ValidatorFlag3::wcag2LevelA) ? 1 : 0;
    case 72: return e.isOptionSet(ValidatorFlag3::wcag2LevelAA) ? 1 : 0;
    case 73: return e.isOptionSet(ValidatorFlag3::wcag2LevelAAA) ? 1 : 0;
    case 74: return e.isOptionSet(ValidatorFlag2::accessibility) && e.isOptionSet(ValidatorFlag3::wcag2) ? 1 : 0;
    case 80: return documentCounter(e, 11);
    case 81: return documentCounter(e, 12);
    case 82: {
        const ZrNodeClass *last = currentNodeLastChild(e);
        return last != nullptr && last->hasContent(3) ? 1 : 0;
    }
    // Counter 12 without the shares of counters 14 and 15: values of 9, 2 and 3 give 4.
    case 83: return documentCounter(e, 12) - documentCounter(e, 14) - documentCounter(e, 15);
    case 84: return documentCounter(e, 13);
    case 85: return sizeBeforePosition(e);
    case 86: return itemCount(e, 0);
    case 87: return itemCount(e, 9);
    case 120: return e.vendorNameTable().count(0);
    case 121: return e.vendorNameTable().count(2);
    case 122: return e.vendorNameTable().count(3);
    case 123: return e.vendorNameTable().count(4);
    case 130: {
        if (!interpreter.isProgramTypeIn(1057, L"getValueInt()"))
            return 0;
        TagClass *tag = e.getCurrentTag();
        return tag != nullptr ? tag->tagDis.roleNumber() : 0;
    }
    default: return -1;
    }
}

static double numberedFloat(InterpreterW &interpreter, int64_t number)
{
    const ValEngine *engine = interpreter.getEngine();
    const ResultClass *result = engine != nullptr ? engine->getJobContext().result : nullptr;
    // 1 is the only number known here. Without an engine or a result there is no start time, and
    // the answer is -1.0.
    if (number != 1 || result == nullptr)
        return -1.0;
    // startTime must come from the same clock, since steady values have no common origin. A
    // difference of 1500 milliseconds gives 1.5.
    return static_cast<double>(theClock.load()->steadyMilliseconds() - result->startTime) / 1000.0;
}

// The first switch serves the two numbers that can work without an engine and turns unknown ones
// away with -1. The second changes the engine's state and is reached only when there is an engine.
static int64_t setNumberedInt(InterpreterW &interpreter, int64_t number, int64_t value)
{
    ValEngine *engine = interpreter.getEngine();
    const bool configLoad = interpreter.isEventMode(InterpreterW::programConfigLoad);
    switch (number) {
    case 1: {
        // Without an engine the configuration is reached through the interpreter, and only while
        // it is being loaded; otherwise there is nothing to change and the answer is 0.
        CfgStore *cfg = engine != nullptr ? engine->getCfgStore() : configLoad ? interpreter.cfg : nullptr;
        if (cfg == nullptr)
            return 0;
        const int32_t old = cfg->getConfigFlags();
        // Bits can be added this way but not removed. The flags from before the change are
        // returned.
        cfg->setConfigFlags(old | static_cast<int32_t>(value));
        return old;
    }
    case 50:
        // Categories can be excluded only during the load of the configuration. Later the number
        // is accepted but has no effect.
        if (configLoad && interpreter.cfg != nullptr)
            interpreter.cfg->getExcludedCategories().addUnique(static_cast<int32_t>(value));
        return 0;
    // A number handled in the second switch must be listed here too, or it ends in the default
    // with -1 before it gets there.
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 20:
    case 30:
    case 31: break;
    default: return -1;
    }
    if (engine == nullptr)
        return 0;
    ValEngine &e = *engine;
    switch (number) {
    case 2: e.htmlRun().scan.greaterThanProgram = static_cast<int32_t>(value); return 0;
    case 4: e.tagRules().xhtmlEndTagNoteProgram = static_cast<int32_t>(value); return 0;
    // 3 adds flags and 8 replaces them: with 0x1 already set, a value of 0x4 gives 0x5 through 3
    // but 0x4 through 8.
    case 3: setDocTypeFlags(e, getDocTypeFlags(e) | static_cast<uint32_t>(value), true); return 0;
    case 8: setDocTypeFlags(e, static_cast<uint32_t>(value), true); return 0;
    case 5:
        if (MsgStore *store = messageStore(e))
            store->categoryMasks.add(static_cast<int32_t>(value));
        return 0;
    case 6:
        // The sign picks the direction: 6 sets the bits 0x2 and 0x4, and -6 clears the same two. 0
        // changes nothing.
        if (value >= 0)
            e.run().flags |= static_cast<uint32_t>(value);
        else
            e.run().flags &= ~static_cast<uint32_t>(-value);
        return 0;
    case 9:
        // Values outside -1 to 1 are ignored and the former setting stays.
        if (value >= -1 && value <= 1)
            e.run().securePage = static_cast<int32_t>(value);
        return 0;
    case 10:
    case 11: {
        const int32_t id = number == 10 ? 5005 : 5015;
        // The stored value is read and combined with the new one, so bits only accumulate. A value
        // that cannot be read counts as 0.
        ZEQSetInteger(jobHandle(e), id, static_cast<int32_t>(jobInteger(e, id) | value));
        return 0;
    }
    case 20: {
        // Read before the write, because the former value is the answer.
        const int64_t old = jobInteger(e, 5004);
        ZEQSetInteger(jobHandle(e), 5004, static_cast<int32_t>(value));
        return old;
    }
    case 30:
    // These two are written to the configuration of the run, whereas 10, 11 and 20 go to the job.
    case 31: ZEQSetInteger(e.getRunConfigHandle(), number == 30 ? 4001 : 4002, static_cast<int32_t>(value)); return 0;
    default: return 0;
    }
}
