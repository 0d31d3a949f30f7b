// Flag sets, program flags and per-entry switches: the core of setFlag (the rule built-in is a
// general one), isFlagSet, setFlagEx, setTagProperty and the two built-ins that only read their
// arguments, setClosed and spellCheckOp.
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/ResultClass.h"
#include "api/ValidatorBaseClass.h"
#include "checks/builtins/JobProgramsInternal.h"
#include "checks/builtins/ValidatorHandlers.h"
#include "config/CfgStore.h"
#include "config/ZrNodeClass.h"
#include "core/TextRows.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Reads and changes the switches that rule programs reach by number: option words of the
// configuration, the flags of a result, bits of the engine's run state and flags on attribute
// entries. A set number is looked up in one table, and the kind found there decides where the
// request goes and whether a configuration handle is needed. The cores of setFlag and setFlagEx
// return the old state, or a negative number when they refuse. The built-ins at the end parse
// their arguments first and pass plain integers on. Some reads also work while a configuration
// loads, when there is no engine.
constexpr int32_t kBadFlagSetError = 99090901;
constexpr int32_t kBadFlagError = 99090902;
constexpr int32_t kSetFlagError = 99090903;

// Decides how setFlagCore treats a set. Bits and words go through the configuration handle, and
// words takes any value and returns all 32 bits; result and runState bypass the handle and need an
// engine.
enum class SetKind { bits, words, result, runState };

// A range of set numbers with both ends included, so a single set has first equal to last. Ranges
// must not overlap, since the first match wins.
struct FlagSet {
    int32_t first;
    int32_t last;
    int32_t identifier;  // of the first set; whole-word ranges count up from it
    SetKind kind;
};

// The set numbers of setFlag. Nothing here reaches the permission words 1038 and 1039: only
// the command line gives rule programs the right to touch files.
const FlagSet kFlagSets[] = {
    {1, 1, kFlagValidator, SetKind::bits},
    {2, 2, kFlagOutput, SetKind::bits},
    {3, 3, kFlagEntity, SetKind::bits},
    {4, 4, kFlagGeneral, SetKind::bits},
    {5, 5, kFlagLinkCheckingOrNetwork, SetKind::bits},
    {6, 6, kFlagOutputText, SetKind::bits},
    {7, 7, kFlagLog, SetKind::bits},
    {8, 8, kFlagProgramByNumber, SetKind::bits},
    {9, 9, kFlagValidator2, SetKind::bits},
    {10, 10, kFlagTidy, SetKind::bits},
    {11, 11, kFlagNsgmls, SetKind::bits},
    {12, 12, kFlagPhp, SetKind::bits},
    {13, 13, kFlagJavaScript, SetKind::bits},
    {14, 14, kFlagSearchEngine, SetKind::bits},
    {15, 15, kFlagValidator3, SetKind::bits},
    {16, 16, kFlagJsLint, SetKind::bits},
    {17, 17, kFlagJsHint, SetKind::bits},
    {50, 56, kWordValidator, SetKind::words},
    {60, 65, kWordProgram, SetKind::words},
    {70, 75, kWordCssChecker, SetKind::words},
    {200, 200, kFlagResult, SetKind::result},
    {300, 300, 0, SetKind::runState},
};

// Set 300: flag 1 to 7 name these bits of the engine's run-state word.
const uint32_t kRunStateBits[] = {0x20, 0x80, 0x400, 0x1000, 0x40, 0x20000, 0x400000};

// Compares in 64 bits, so a huge number from a rule is not cut down to a valid one. Numbers in the
// gaps, such as 18 or 57, give null.
const FlagSet *findFlagSet(int64_t set)
{
    for (const FlagSet &entry : kFlagSets)
        if (set >= entry.first && set <= entry.last)
            return &entry;
    return nullptr;
}

bool isConfigurationHandle(int64_t handle)
{
    return handle >= 0 && getHandleOfType(handle, ValidatorBaseClass::kindConfig) != nullptr;
}

// Returns the previous state as 0 or 1, or -1 for a missing engine or a flag outside 1 to 7,
// without setting an error. A positive value of on sets the bit, 0 clears it and a negative one
// just reads. Flag 3, for example, works on 0x400.
int64_t setRunStateFlag(InterpreterW &in, int64_t flag, int64_t on)
{
    ValEngine *engine = in.getEngine();
    if (engine == nullptr || flag < 1 || flag > 7)
        return -1;
    const uint32_t bit = kRunStateBits[flag - 1];
    const int64_t old = (engine->run().flags & bit) != 0 ? 1 : 0;
    if (on > 0)
        engine->run().flags |= bit;
    else if (on == 0)
        engine->run().flags &= ~bit;
    return old;
}

// Here flag is a mask, not a number: with flags 0x5, a call with flag 4 and on 0 returns 1 and
// leaves 0x1. For a mask of several bits the old state is 1 if at least one was set. Values of on
// other than 0 and 1 only read.
int64_t setResultFlag(InterpreterW &in, int64_t flag, int64_t on)
{
    ValEngine *engine = in.getEngine();
    ResultClass *result = engine != nullptr ? engine->getJobContext().result : nullptr;
    if (result == nullptr) {
        in.getStatus().setError(kBadFlagSetError, textRow(TextRow::flagBuiltinBadFlagsetSetflag));
        return -1;
    }
    const uint32_t mask = static_cast<uint32_t>(flag);
    const int64_t old = (static_cast<uint32_t>(result->flags) & mask) != 0 ? 1 : 0;
    if (on == 1)
        result->flags = static_cast<int32_t>(static_cast<uint32_t>(result->flags) | mask);
    else if (on == 0)
        result->flags = static_cast<int32_t>(static_cast<uint32_t>(result->flags) & ~mask);
    return old;
}

// The core of setFlag behind the gate of InterpreterW::setFlag.
int64_t setFlagCore(InterpreterW &in, int64_t set, int64_t flag, int64_t on)
{
    const FlagSet *entry = findFlagSet(set);
    // Sets 200 and 300 are settled before the handle check, because their bits are reached through
    // the engine and need no configuration handle.
    if (entry != nullptr && entry->kind == SetKind::runState)
        return setRunStateFlag(in, flag, on);
    if (entry != nullptr && entry->kind == SetKind::result)
        return setResultFlag(in, flag, on);
    const int64_t handle = in.getConfigHandle();
    if (entry == nullptr || !isConfigurationHandle(handle)) {
        in.getStatus().setError(kBadFlagSetError, textRow(TextRow::flagBuiltinBadFlagsetSetflag));
        return -1;
    }
    // Set 53 lies in the range that starts at 50, so it uses kWordValidator + 3. For a single set
    // the offset is 0.
    const int32_t identifier = entry->identifier + static_cast<int32_t>(set - entry->first);
    const uint32_t mask = static_cast<uint32_t>(flag);
    const int32_t old = ZEQGetFlag(handle, identifier, mask);
    // A whole word may have bit 31 set; with a valid handle its read cannot fail.
    if (entry->kind == SetKind::bits && old < 0) {
        in.getStatus().setError(kBadFlagError, textRow(TextRow::flagBuiltinBadFlagFlagsetSetflag));
        return old;
    }
    // For a bit set, an on other than 0 or 1 makes the call a plain read. A whole word takes any
    // value, cut to 32 bits. A failed write sets the error but the old value is still returned.
    if (entry->kind == SetKind::words || on == 0 || on == 1) {
        if (ZEQSetFlag(handle, identifier, mask, static_cast<int32_t>(on)) < 0)
            in.getStatus().setError(kSetFlagError, textRow(TextRow::flagBuiltinErrorSettingClearingFlagSetflag));
    }
    // Widening through unsigned keeps a word with bit 31 set positive: 0x80000000 comes back as
    // 2147483648, not as a negative number that looks like a failure.
    if (entry->kind == SetKind::words)
        return static_cast<int64_t>(static_cast<uint32_t>(old));
    return old;
}

// The attribute entry n of the current tag (0 the tag-name entry), null when out of range.
TagDisAtt *currentTagEntry(InterpreterW &in, int64_t index)
{
    ValEngine *engine = in.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr || index < 0 || static_cast<uint64_t>(index) >= tag->tagDis.entryCount)
        return nullptr;
    return tag->tagDis.getEntry(static_cast<uint64_t>(index));
}

// The tokenizer takes the "(" of these names, and a lone integer literal into the name.
bool readSingleInteger(BuiltinCall &call, const wchar_t *context, int64_t &value)
{
    // When the literal was taken into the name, no brackets are left to read and the value comes
    // from the sub-token.
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        value = call.token.getSubToken()->getIntValue();
        return !call.failed();
    }
    // If the tokenizer has already removed the opening bracket, asking for it again would reject a
    // correct call. The closing one is still to be read.
    if (!call.token.hasFlag(ProgramTokenClass::openRemovedFlag) && !call.open(context))
        return false;
    return call.argInt(value) && call.close(context);
}

}  // namespace

// Lets other files reach the core, which is private to this one, without passing the gate of
// InterpreterW::setFlag.
int64_t jobSetFlag(InterpreterW &in, int64_t set, int64_t flag, int64_t on)
{
    return setFlagCore(in, set, flag, on);
}

bool isProgramFlagOn(InterpreterW &in, int64_t number)
{
    if (in.getEngine() != nullptr)
        return isProgramFlag(in, static_cast<uint32_t>(number));
    // A configuration's load program has no engine: its own handle holds the flags.
    const int64_t handle = in.getConfigHandle();
    // Without an engine, a negative number or a missing configuration handle makes the flag count
    // as on, so optional items such as the DOCTYPE groups of installRecognisedDocTypes go in by
    // default.
    if (number < 0 || !isConfigurationHandle(handle))
        return true;
    return ZEQGetFlag(handle, kFlagProgramByNumber, static_cast<uint32_t>(number)) != 0;
}

// Type 1 changes an attribute-value definition found by id, type 2 an attribute entry of the
// current tag. Returns the old value, or -1 with nothing changed for an unknown combination or an
// index that is not there.
int64_t setFlagExCore(InterpreterW &in, int64_t type, int64_t kind, int64_t index, int64_t on)
{
    if (type == 1) {
        if (kind != 1)
            return -1;
        CfgStore *definitions = definitionsOf(in);
        if (definitions == nullptr)
            return -1;
        if (definitions->getEntry(CfgStore::attributeValues, CfgStore::byId, index) == nullptr)
            return -1;
        // Field 2 is also written by installObsoleteAlignProgram, so setFlagEx(1, 1, 42, 0) resets
        // the mark it left on id 42.
        const int32_t old = definitions->getValue(CfgStore::attributeValues, CfgStore::byId, index, 2);
        definitions->setValue(CfgStore::attributeValues, CfgStore::byId, index, 2, on != 0 ? 1 : 0);
        return old;
    }
    if (type != 2 || (kind != 1 && kind != 2))
        return -1;
    TagDisAtt *entry = currentTagEntry(in, index);
    if (entry == nullptr)
        return -1;
    const uint32_t bit = kind == 1 ? uint32_t{TagDisAtt::flagLiteralValue} : uint32_t{0x4};
    const int64_t old = entry->isFlagSet(bit) ? 1 : 0;
    if (on != 0)
        entry->setFlag(bit);
    else
        entry->clearFlag(bit);
    if (kind == 1 && entry->stateByte() != 0) {
        // Taken literally the value is its written text; cleared, its references resolve again.
        const StrStoreEx written(entry->valueEx());
        // The value is stored again so that it follows the new flag at once. Setting the flag a
        // second time afterwards makes it hold whatever setValue does to the flags.
        entry->setValue(written);
        if (on != 0)
            entry->setFlag(bit);
    }
    return old;
}

// The configuration being loaded comes before the engine's, so a load program changes the
// definitions it belongs to. Null when there is neither, which callers have to test.
CfgStore *definitionsOf(InterpreterW &in)
{
    if (in.isEventMode(InterpreterW::programConfigLoad) && in.cfg != nullptr)
        return in.cfg;
    ValEngine *engine = in.getEngine();
    return engine != nullptr ? engine->getCfgStore() : nullptr;
}

bool testOption2000Bit30(const InterpreterW &interpreter)
{
    // A negative result counts as off here, unlike in isProgramFlagOn, where anything but 0 is on.
    return interpreter.getEngine() != nullptr &&
           ZEQGetFlag(jobHandle(*interpreter.getEngine()), kFlagJob, 0x40000000) > 0;
}

void installFlagCalls(NumberedValueCalls &calls)
{
    calls.setFlag = &setFlagCore;
}

// isFlagSet(n)
int64_t process_isFlagSet(BuiltinCall &call)
{
    int64_t number = 0;
    // A call that cannot be parsed gives 0, the same answer as a flag that is off.
    if (!readSingleInteger(call, L" for isFlagSet()", number))
        return 0;
    return isProgramFlagOn(call.interpreter, number) ? 1 : 0;
}

// setFlagEx(type, kind, index, on)
int64_t process_setFlagEx(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setFlagEx()";
    int64_t type = 0, kind = 0, index = 0, on = 0;
    // The chain stops at the first part that fails, so a half-read call changes nothing.
    if (!call.open(context) || !call.argInt(type) || !call.comma(context) || !call.argInt(kind) ||
        !call.comma(context) || !call.argInt(index) || !call.comma(context) || !call.argInt(on) || !call.close(context))
        return -1;
    return setFlagExCore(call.interpreter, type, kind, index, on);
}

// setTagProperty(property): bit 1 keeps the current element empty.
int64_t process_setTagProperty(BuiltinCall &call)
{
    int64_t property = 0;
    if (!readSingleInteger(call, L" for setTagProperty()", property))
        return 0;
    ValEngine *engine = call.interpreter.getEngine();
    ZrNodeClass *node = engine != nullptr ? currentTagNode(*engine) : nullptr;
    // The flag is added and not taken back: setTagProperty(0) does not clear it, and other bits,
    // such as the 2 in 3, are ignored.
    if ((property & 1) != 0 && node != nullptr)
        node->setFlags(ZrNodeClass::flagMustBeEmpty);
    return 0;
}

// setClosed(value): read, nothing more.
int64_t process_setClosed(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for setClosed()";
    int64_t value = 0;
    if (call.open(context) && call.argInt(value))
        call.close(context);
    return 0;
}

// spellCheckOp(operation [, word, ...]): there is no spell checker behind it.
int64_t process_spellCheckOp(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for spellCheckOp()";
    int64_t operation = 0;
    if (!call.open(context) || !call.argInt(operation))
        return 0;
    // Operations 2 and 3 may carry a word list of any length, which is read to move past it and
    // then dropped.
    if (operation == 2 || operation == 3) {
        StrStore word;
        while (call.view.acceptComma())
            if (!call.argText(word))
                return 0;
    }
    call.close(context);
    return 0;
}
