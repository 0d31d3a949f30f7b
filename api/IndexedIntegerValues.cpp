// Indexed integers of a result (messages counted from 1, tag names and structure lines from
// 0), the rule variables a result keeps readable, and the engine-wide integer functions.
#include <string>

#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/HandleTable.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/InterfaceErrors.h"
#include "api/MessageClass.h"
#include "api/ResultClass.h"
#include "api/ValueIdentifiers.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

constexpr const wchar_t *kGet2 = L"ZEQGetInteger2";
constexpr const wchar_t *kSet2 = L"ZEQSetInteger2";
constexpr const wchar_t *kGet4 = L"ZEQGetInteger4W";
constexpr const wchar_t *kGet7 = L"ZEQGetInteger7";
constexpr TextRow kBadTagIndex = TextRow::indexedIntegerValuesBadTagCountIndex;

// A message value; -1 for a message that does not exist.
int64_t messageValue(const ResultClass &r, int32_t id, int64_t number)
{
    const MessageClass *m = resultMessage(r, number);
    // Answered before the null test: a message that does not exist reads as 1 here, and only an
    // existing forced message as 0.
    if (id == kIntMessageNotForced)
        return m && m->isForced() ? 0 : 1;
    if (!m)
        return -1;
    switch (id) {
    // A negative type number becomes -2, which keeps it apart from the -1 of a missing message.
    case kIntMessageType: return m->typeNumber() < 0 ? -2 : m->getType();
    case kIntMessageLine: return m->getLineNum();
    case kIntMessageChar: return m->getCharNum();
    case kIntMessageLength: return m->getCharLength();
    case kIntMessageNumber: return m->number;
    case kIntMessageFlag: return m->getMessageFlag();
    case kIntMessageFlags: return m->getFlags();
    case kIntMessageFlag2: return m->getMessageFlag2();
    case kIntMessageId: return m->getMsgId();
    case kIntMessageRepeats: return static_cast<int64_t>(m->getRepeatCount());
    default: return -1;
    }
}

// Answers a code and puts the value in out. ZEQGetInteger2 has set out to -1 beforehand, so a
// branch that returns 0 without touching it means "no value" and not an error.
int32_t getResultInteger2(const ResultClass &r, int32_t id, int64_t index, int64_t &out)
{
    switch (id) {
    case ZEQRESULTTAGCOUNTOPEN:
    case ZEQRESULTTAGCOUNTCLOSE:
    case ZEQRESULTTAGCOUNTUSED: {
        // The sign is tested before the cast to unsigned. A missing structure, a negative index
        // and an index without an entry all end in the same -6.
        const StructureNameEntry *entry =
            r.structure && index >= 0 ? r.structure->getNameEntry(static_cast<uint64_t>(index)) : nullptr;
        if (!entry)
            return failValue(-6, kGet2, textRow(kBadTagIndex));
        out = id == ZEQRESULTTAGCOUNTOPEN    ? entry->startTagsInSource
              : id == ZEQRESULTTAGCOUNTCLOSE ? entry->endTagsInSource
                                             : entry->startTagsAll;
        return 0;
    }
    case kIntSymbolElementCount: {
        // Having no variables at all is an error, -7; an index that has no value is not, and gives
        // -1 with code 0.
        const SymbolValueStore *variables = resultVariables(r);
        if (!variables)
            return failValue(-7, kGet2, textRow(TextRow::indexedIntegerValuesCouldGetValueCount));
        const VarStore *value = symbolValueAt(*variables, index);
        out = value ? static_cast<int64_t>(value->arraySize()) : -1;
        return 0;
    }
    // Unlike the tag counts above, a missing structure or a negative index is no error here: out
    // stays -1 and the code is 0.
    case kIntStructureItemLine:
    case kIntStructureItemChar:
        if (r.structure && index >= 0)
            out = id == kIntStructureItemLine ? r.structure->itemLine(static_cast<size_t>(index))
                                              : r.structure->itemChar(static_cast<size_t>(index));
        return 0;
    // A known identifier without a value: the code is 0 and out keeps its -1.
    case kIntAlwaysMinus15012: return 0;
    case kIntResultCounter:
        // With three counters, indexes 0 to 2 are read; 3 or -1 leaves out at -1 and still answers
        // 0.
        if (index >= 0 && static_cast<uint64_t>(index) < r.counters.size())
            out = r.counters.get(static_cast<uint64_t>(index));
        return 0;
    default:
        // Message identifiers are accepted as a range, so a new one must lie between these two to
        // reach messageValue. One inside the range without a case there gives -1 with code 0.
        if (id < kIntMessageType || id > kIntMessageRepeats)
            return failValue(-5, kGet2, kReasonBadValueId);
        out = messageValue(r, id, index);
        return 0;
    }
}

// Chooses the code by the object's kind, not by the identifier: -3 for a configuration, -4 for a
// job and -5 for the rest. An identifier that is valid for one kind fails this way on another.
int32_t failKind(const wchar_t *function, int32_t kind)
{
    const int32_t code = kind == ValidatorBaseClass::kindConfig ? -3 : kind == ValidatorBaseClass::kindJob ? -4 : -5;
    return failValue(code, function, kReasonBadValueId);
}

}  // namespace

// Tests the pointer first, then presets *out to -1, so a bad handle leaves a defined value. A
// configuration is asked through getMessageIdEntryValue, where only 0 ends the call; other codes
// are dropped and failKind answers -3 instead. A result goes on to getResultInteger2, and a job
// has no values here and gets -4.
int32_t ZEQGetInteger2(int64_t handle, int32_t id, int64_t index, int64_t *out)
{
    if (out == nullptr)
        return failValue(-8, kGet2, kReasonNullValuePointer);
    *out = -1;
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kGet2, kReasonBadHandle);
    // ---- Configuration: message-id entries (ConfigurationEntryValues) ----
    if (object->kind == ValidatorBaseClass::kindConfig &&
        getMessageIdEntryValue(*static_cast<ConfigClass *>(object), id, index, *out) == 0)
        return 0;
    // ---- End of message-id entries ----
    if (object->kind != ValidatorBaseClass::kindResult)
        return failKind(kGet2, object->kind);
    return getResultInteger2(*static_cast<ResultClass *>(object), id, index, *out);
}

// A result lets only the line of a message be set; another identifier gives -5. For a
// configuration the outcome of setMessageIdEntryValue counts only when it is 0, as in
// ZEQGetInteger2.
int32_t ZEQSetInteger2(int64_t handle, int32_t id, int64_t index, int32_t value)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kSet2, kReasonBadHandle);
    // ---- Configuration: message-id entries (ConfigurationEntryValues) ----
    if (object->kind == ValidatorBaseClass::kindConfig &&
        setMessageIdEntryValue(*static_cast<ConfigClass *>(object), id, index, value) == 0)
        return 0;
    // ---- End of message-id entries ----
    if (object->kind != ValidatorBaseClass::kindResult || id != kIntMessageLine)
        return failKind(kSet2, object->kind);
    ResultClass &r = *static_cast<ResultClass *>(object);
    // Stops a number without a message before the message store is used. This -1 is returned
    // directly, not through failValue.
    if (!resultMessage(r, index))
        return -1;
    r.messages->setMessageLine(index, value);
    return 0;
}

// Looks up a number by name. The text is not tested before getConfigurationNameValue, which
// therefore receives a null as it is; only the result branch handles null itself.
int32_t ZEQGetInteger4W(int64_t handle, int32_t id, const wchar_t *text, int64_t *out)
{
    if (out == nullptr)
        return failValue(-7, kGet4, kReasonNullValuePointer);
    *out = -1;
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kGet4, kReasonBadHandle);
    // ---- Configuration: mode index by name (ConfigurationEntryValues) ----
    if (object->kind == ValidatorBaseClass::kindConfig &&
        getConfigurationNameValue(*static_cast<ConfigClass *>(object), id, text, *out) == 0)
        return 0;
    // ---- End of mode index by name ----
    if (object->kind != ValidatorBaseClass::kindResult || id != kIntSymbolIndex)
        return failKind(kGet4, object->kind);
    // Without variables the answer is -6. With them, a null text is no error: out becomes -1 and
    // the code is 0.
    const SymbolValueStore *variables = resultVariables(*static_cast<ResultClass *>(object));
    if (!variables)
        return failValue(-6, kGet4, textRow(TextRow::indexedIntegerValuesCouldGetSymbolIndex));
    *out = text ? variables->getHandle(text) : -1;
    return 0;
}

// Setting by text exists for configurations only. When setMessageTextEntryValue answers anything
// but 0, its code is replaced by failKind's -3; a job gets -4 and a result -5.
int32_t ZEQSetInteger4(int64_t handle, int32_t id, const wchar_t *text, int32_t value)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, L"ZEQSetInteger4", kReasonBadHandle);
    if (object->kind == ValidatorBaseClass::kindConfig &&
        setMessageTextEntryValue(*static_cast<ConfigClass *>(object), id, text, value) == 0)
        return 0;
    return failKind(L"ZEQSetInteger4", object->kind);
}

// Converts the text and leaves the checks, that of out included, to ZEQGetInteger4W. A null text
// is looked up as an empty one, so it does not take that function's null branch.
int32_t ZEQGetInteger4(int64_t handle, int32_t id, const char *utf8, int64_t *out)
{
    StrStore text(utf8 ? utf8 : "");
    return ZEQGetInteger4W(handle, id, text.getString(), out);
}

// Reads one integer element of a symbol's value, addressed by two indexes. Once the handle, kind
// and identifier are accepted the code is 0, and *out stays -1 when there is nothing to read.
int32_t ZEQGetInteger7(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex, int32_t *out)
{
    if (out == nullptr)
        return failValue(-8, kGet7, kReasonNullValuePointer);
    *out = -1;
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kGet7, kReasonBadHandle);
    if (object->kind != ValidatorBaseClass::kindResult || id != kIntSymbolElement)
        return failKind(kGet7, object->kind);
    const SymbolValueStore *variables = resultVariables(*static_cast<ResultClass *>(object));
    if (!variables) {
        // The message is written with code 0 and the call still succeeds with -1 in *out, whereas
        // ZEQGetInteger2 and ZEQGetInteger4W answer a negative code when there are no variables.
        failValue(0, kGet7, textRow(TextRow::indexedIntegerValuesCouldGetSymbolValue));
        return 0;
    }
    const VarStore *value = symbolValueAt(*variables, symbolIndex);
    int64_t element = 0;
    // The order matters: the value must exist before it is dereferenced, and the index must not be
    // negative before it is cast. *out changes only if getIntAt succeeds too.
    if (value && elementIndex >= 0 && getIntAt(*value, static_cast<uint64_t>(elementIndex), element))
        *out = static_cast<int32_t>(element);
    return 0;
}

// No identifier has a value here, so a valid pointer receives -1 in every case. The two known
// identifiers answer -1 without a message, others -3 through failValue.
int32_t ZEQGetInteger6(int32_t id, int32_t *out)
{
    if (out == nullptr)
        return failValue(-4, L"ZEQGetInteger6", kReasonNullValuePointer);
    *out = -1;
    if (id == kIntNone30000 || id == kIntNone30001)
        return -1;
    return failValue(-3, L"ZEQGetInteger6", kReasonBadValueId);
}

int32_t ZEQSetInteger6(int32_t id)
{
    return id == kIntNone29000 ? 0 : failValue(-3, L"ZEQSetInteger6", kReasonBadValueId);
}

// Accepts three identifiers without storing anything for them; others answer -3.
int32_t ZEQSetPointer(int32_t id)
{
    if (id == kIntNone30000 || id == kPointerNone30002 || id == kPointerNone30003)
        return 0;
    return failValue(-3, L"ZEQSetPointer", kReasonBadValueId);
}

int64_t ZEQCountHandles()
{
    HandleTable *table = HandleTable::instance();
    if (!table)
        return 0;
    int64_t live = 0;
    // Visits every slot because getCount is the allocated size, not the number of objects: 8 slots
    // with 3 filled give 3.
    for (int64_t i = 0; i < table->getCount(); ++i)
        if (table->get(i))
            ++live;
    return live;
}

// Folds code and value into one number: a negative code wins, otherwise the value is returned. A
// bad handle gives -2, while a message type asked for a missing message has code 0 and so gives
// the value -1.
int64_t ZEQGetInteger2Value(int64_t handle, int32_t id, int64_t index)
{
    int64_t out = -1;
    int32_t code = ZEQGetInteger2(handle, id, index, &out);
    return code < 0 ? code : out;
}

// The same folding for a look-up by name: on a result, missing variables give the code -6 and a
// null text the value -1.
int64_t ZEQGetInteger4WValue(int64_t handle, int32_t id, const wchar_t *text)
{
    int64_t out = -1;
    int32_t code = ZEQGetInteger4W(handle, id, text, &out);
    return code < 0 ? code : out;
}

int64_t ZEQGetInteger4Value(int64_t handle, int32_t id, const char *utf8)
{
    int64_t out = -1;
    int32_t code = ZEQGetInteger4(handle, id, utf8, &out);
    return code < 0 ? code : out;
}

// The local is 32 bits wide because ZEQGetInteger7 writes an int32_t; the result is widened on
// return. A result without variables has code 0 there, so it comes out as -1.
int64_t ZEQGetInteger7Value(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex)
{
    int32_t out = -1;
    int32_t code = ZEQGetInteger7(handle, id, symbolIndex, elementIndex, &out);
    return code < 0 ? code : out;
}

// The answer is negative either way: -1 for the two known identifiers, -3 for another.
int64_t ZEQGetInteger6Value(int32_t id)
{
    int32_t out = -1;
    int32_t code = ZEQGetInteger6(id, &out);
    return code < 0 ? code : out;
}
