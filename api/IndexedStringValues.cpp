// Indexed strings (document lines, mode names, flag descriptions, report lines and message
// texts), rule-variable texts, custom message formats and named header values of a job.
#include "api/ConfigClass.h"
#include "api/ConfigurationEntryValues.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/MessageClass.h"
#include "api/ResultClass.h"
#include "api/StringValues.h"
#include "api/ValueIdentifiers.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarStore.h"

namespace {

constexpr const wchar_t *kGet2 = L"ZEQGetString2W";
constexpr const wchar_t *kSet2 = L"ZEQSetString2";

// Reports a rejected identifier under the given function name and answers null, so a getter can
// leave in one statement. The code is dropped: a string getter has no way to hand it on, and its
// caller sees just null.
const wchar_t *failGet(int32_t code, const wchar_t *function)
{
    failValue(code, function, kReasonBadValueId);
    return nullptr;
}

// A missing line answers null without an error report, unlike an unknown identifier.
const wchar_t *lineText(const FileStore &text, int64_t index)
{
    const LineRef line = text.getLine(index);
    return line ? line->getString() : nullptr;
}

const wchar_t *getConfigString2(ConfigClass &c, int32_t id, int64_t index)
{
    // The mode names and flag descriptions live in the CfgStore, so a configuration without one
    // answers null for them quietly. An identifier that is not listed is what gets reported, as
    // -3.
    const CfgStore *store = c.getCfgStore();
    switch (id) {
    case kStrModeNameAt: return store ? store->getModeName(index) : nullptr;
    case kStrExampleMessage: return getExampleMessageText(c, index);
    case kStrNone11002:
    case kStrNone11003: return nullptr;
    case kStrFlagDescription: {
        const StrStore *text = store ? store->getFlagDescription(index) : nullptr;
        return text ? text->getString() : nullptr;
    }
    default: return failGet(-3, kGet2);
    }
}

const wchar_t *getResultString2(ResultClass &r, int32_t id, int64_t index)
{
    // Identifiers are tried in two rounds. This first switch takes the values whose index does not
    // count messages; the rest fall through to the message lookup below, and an unknown identifier
    // is rejected at the end of the second switch.
    switch (id) {
    // The report is completed before the line is read, so the index refers to the finished text.
    // The structure text below follows the same order.
    case kStrOutputLine: completeReport(r); return lineText(r.outputText, index);
    case kStrStructureLine: completeStructureText(r); return lineText(r.structureText, index);
    case ZEQRESULTTAGCOUNTTAGNAME: {
        // The sign is tested before the cast because -1 would turn into 18446744073709551615. A
        // negative index, a result without a structure and an index without an entry all end in
        // the same -6 report.
        const StructureNameEntry *entry =
            r.structure && index >= 0 ? r.structure->getNameEntry(static_cast<uint64_t>(index)) : nullptr;
        if (!entry) {
            failValue(-6, kGet2, textRow(TextRow::indexedStringValuesBadIndexZeqresulttagcounttagname));
            return nullptr;
        }
        return entry->name.getString();
    }
    case kStrXmlLine: {
        const LineRef line = r.getXmlLine(index);
        return line ? line->getString() : nullptr;
    }
    case kStrCsvLine: {
        const LineRef line = r.getCsvLine(index);
        return line ? line->getString() : nullptr;
    }
    default: break;
    }
    // One lookup serves the four message texts. A null message answers null without a report, so a
    // caller cannot tell a bad index from a text that is absent.
    const MessageClass *m = resultMessage(r, index);
    switch (id) {
    case kStrMessageText: return m ? m->getText().getString() : nullptr;
    case kStrMessageCategory: return m ? m->getCategoryText() : nullptr;
    case kStrTextBeforeFilter: return m && m->getTextBeforeFilter() ? m->getTextBeforeFilter()->getString() : nullptr;
    // With no earlier text kept, this answers the message's current text, while
    // kStrTextBeforeFilter answers null in the same situation.
    case kStrTextBeforeRepeats:
        if (!m)
            return nullptr;
        return m->getTextBeforeRepeats() ? m->getTextBeforeRepeats()->getString() : m->getText().getString();
    default: return failGet(-5, kGet2);
    }
}

}  // namespace

const wchar_t *ZEQGetString2W(int64_t handle, int32_t id, int64_t index)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr) {
        failValue(-2, kGet2, kReasonBadHandle);
        return nullptr;
    }
    // The kind decides which class the cast below may name, and which code a wrong identifier
    // gets: -3 for a configuration, -4 for a job, -5 for a result.
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return getConfigString2(*static_cast<ConfigClass *>(object), id, index);
    case ValidatorBaseClass::kindJob:
        if (id != kStrDocumentLine)
            return failGet(-4, kGet2);
        return lineText(static_cast<JobClass *>(object)->document, index);
    case ValidatorBaseClass::kindResult: return getResultString2(*static_cast<ResultClass *>(object), id, index);
    default: return nullptr;
    }
}

int32_t ZEQSetString2(int64_t handle, int32_t id, int64_t index, const wchar_t *text)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kSet2, kReasonBadHandle);
    switch (object->kind) {
    case ValidatorBaseClass::kindJob: {
        if (id != kStrSetDocumentLine)
            return failValue(-4, kSet2, kReasonBadValueId);
        // A refused line answers -1 with no error line written here, whereas the other failures of
        // this function are reported.
        return static_cast<JobClass *>(object)->document.setLine(index, text) ? 0 : -1;
    }
    case ValidatorBaseClass::kindResult: return failValue(-5, kSet2, kReasonBadValueId);
    // The cast below relies on a configuration being the one kind left after job and result.
    default:
        if (id != kStrExampleMessage)
            return failValue(-3, kSet2, kReasonBadValueId);
        setExampleMessageText(*static_cast<ConfigClass *>(object), index, text);
        return 0;
    }
}

int32_t ZEQSetString2A(int64_t handle, int32_t id, int64_t index, const char *utf8)
{
    // A null text becomes an empty one. The wide copy lives until the call returns, and failures
    // are reported under the name of ZEQSetString2.
    StrStore text(utf8 ? utf8 : "");
    return ZEQSetString2(handle, id, index, text.getString());
}

const wchar_t *ZEQGetString4W(int64_t handle, int32_t id, int64_t symbolIndex, int64_t elementIndex)
{
    constexpr const wchar_t *kGet4 = L"ZEQGetString4W";
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr) {
        failValue(-2, kGet4, kReasonBadHandle);
        return nullptr;
    }
    // Kind and identifier are tested together, so a configuration or job handle gets -5 here too,
    // not its own -3 or -4.
    if (object->kind != ValidatorBaseClass::kindResult || id != kStrSymbolText)
        return failGet(-5, kGet4);
    const SymbolValueStore *variables = resultVariables(*static_cast<ResultClass *>(object));
    if (!variables) {
        failValue(-6, kGet4, textRow(TextRow::indexedStringValuesCouldGetSymbolValue));
        return nullptr;
    }
    VarStore *value = symbolValueAt(*variables, symbolIndex);
    // A negative elementIndex means the variable itself: -1 reads the whole value and 0 the
    // element at position 0.
    if (value && elementIndex >= 0)
        value = value->elementAt(static_cast<uint64_t>(elementIndex));
    // Values that are not a string, integer or float have no text to give and answer null without
    // a report, as does a missing variable or element.
    if (!value || !(value->isString() || value->isInt() || value->isFloat()))
        return nullptr;
    return value->getText();
}

const wchar_t *ZEQGetString9W(int64_t handle, int32_t id, int64_t index, const wchar_t *format)
{
    constexpr const wchar_t *kGet9 = L"ZEQGetString9W";
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr) {
        failValue(-2, kGet9, kReasonBadHandle);
        return nullptr;
    }
    if (object->kind != ValidatorBaseClass::kindResult || id != kStrFormatMessage)
        return failGet(-5, kGet9);
    const ResultClass &r = *static_cast<ResultClass *>(object);
    StrStore out;
    // A result without messages leaves out empty, and that empty text is what the caller receives,
    // not null.
    if (r.messages)
        r.messages->formatMessage(out, index, format ? format : L"", MessageClass::formatHtml);
    // out is destroyed on return, so the pointer handed back must come from the copy that keepCopy
    // makes.
    return keepCopy(out);
}

int32_t ZEQSetString8W(int64_t handle, int32_t id, const wchar_t *name, const wchar_t *value)
{
    constexpr const wchar_t *kSet8 = L"ZEQSetString8W";
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kSet8, kReasonBadHandle);
    // The wrong kinds are turned away before the identifier is looked at, so the code names the
    // kind of handle. What remains is cast to a job below.
    if (object->kind == ValidatorBaseClass::kindConfig)
        return failValue(-3, kSet8, kReasonBadValueId);
    if (object->kind == ValidatorBaseClass::kindResult)
        return failValue(-5, kSet8, kReasonBadValueId);
    if (id != kStrHeaderValue)
        return failValue(-4, kSet8, kReasonBadValueId);
    JobSettings &s = static_cast<JobClass *>(object)->settings;
    const StrStore headerName(name ? name : L"");
    const StrStore headerValue(value ? value : L"");
    // An empty name counts as success but stores nothing, and leaves before ensureVariables is
    // called.
    if (headerName.isEmpty())
        return 0;
    s.ensureVariables().setStringValue(headerName.getString(), headerValue);
    static const wchar_t *const unicodeCharsets[] = {L"utf-8", L"utf-16", L"utf-16le", L"utf-16be", L""};
    // Naming a Unicode charset also marks the job: "HTTPHeaderCharset" with "UTF-8" sets
    // kJobUnicodeCodePage. Another charset leaves the flag as it was; clearing it is left to
    // kIntCodePage in ZEQSetInteger.
    if (headerName.equalsNoCase(L"httpheadercharset") && headerValue.isInListNoCase(unicodeCharsets))
        s.jobFlags |= kJobUnicodeCodePage;
    return 0;
}

int32_t ZEQSetString8(int64_t handle, int32_t id, const char *name, const char *value)
{
    // Null arguments become empty texts, so a null name ends as the empty name that ZEQSetString8W
    // accepts without storing.
    StrStore wideName(name ? name : "");
    StrStore wideValue(value ? value : "");
    return ZEQSetString8W(handle, id, wideName.getString(), wideValue.getString());
}
