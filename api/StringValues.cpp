/*
 * Reads and changes the text values of a configuration, job or result that the caller names by
 * handle and identifier. The wide-text calls resolve the handle, look at the object's kind and
 * pass on to the getter or setter for that kind; the narrow-text setters convert first and then
 * take the same path. Identifiers refused through failValue carry -3 for a configuration, -4 for a
 * job and -5 for a result, while a handle that resolves to nothing carries -2. Getters hand out an
 * object's own text directly, but text built during the call goes through keepCopy, because the
 * local holding it is gone on return.
 */
#include "api/StringValues.h"

#include "api/ConfigClass.h"
#include "api/EngineLink.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/ValidatorEngineOptionsImport.h"
#include "api/ValueIdentifiers.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "rules/lang/SymbolValueStore.h"
#include "text/CodePages.h"

namespace {

constexpr const wchar_t *kGet = L"ZEQGetStringW";
constexpr const wchar_t *kSet = L"ZEQSetString";
constexpr const wchar_t *kCustomFormatName = L"custommsgformat";

// Reports the code through failValue and drops its answer, since a getter can only signal failure
// by returning null.
const wchar_t *failGet(int32_t code)
{
    failValue(code, kGet, kReasonBadValueId);
    return nullptr;
}

int32_t failSet(int32_t code)
{
    return failValue(code, kSet, kReasonBadValueId);
}

// ---- Configuration (7000-7117) ----

// The configuration's own string field of an identifier, null for the others.
struct ConfigText {
    // Points into the configuration and is not owned here; it stays null for identifiers that need
    // their own handling.
    StrStore *text = nullptr;
    // Checked by the setter alone: a read-only text can still be fetched.
    bool readOnly = false;
};

// The getter and the setter both go through this one table, so a plain text field added here
// becomes readable and writable together. The second value, where given, makes it read-only:
// setting 7004 finds the field, sees the mark and fails with -3, while getting 7004 returns its
// text.
ConfigText configText(ConfigClass &c, int32_t id)
{
    switch (id) {
    case kStrConfigurationFile: return {&c.general.configurationFileName};
    case kStrNetwork1: return {&c.network.texts[0]};
    case kStrNetwork2: return {&c.network.texts[1]};
    case kStrOutputFile: return {&c.general.outputFile, true};
    case kStrOutputViewer: return {&c.general.outputViewer, true};
    case kStrNetwork3: return {&c.network.texts[2]};
    case kStrNetwork4: return {&c.network.texts[3]};
    case kStrLogFile: return {&c.log.logFile};
    case kStrAutoloadConfiguration: return {&c.general.autoloadConfiguration};
    case kStrErrorsSound: return {&c.validator.errorsOrWarningsSound, true};
    case kStrNoErrorsSound: return {&c.validator.noErrorsOrWarningsSound, true};
    case kStrTimeFormat: return {&c.output.timeFormat};
    case kStrDateFormat: return {&c.output.dateFormat};
    case kStrTidyText: return {&c.tidy.spareText};
    case kStrTidyProfile: return {&c.tidy.activeProfile};
    case kStrNsgmlsText: return {&c.nsgmls.spareText};
    case kStrNsgmlsProfile: return {&c.nsgmls.activeProfile};
    case kStrNsgmlsArguments: return {&c.nsgmls.commandArgs};
    case kStrNsgmlsText2: return {&c.nsgmls.spareText2};
    case kStrPhpExecutable: return {&c.php.executablePath};
    case kStrPhpArguments: return {&c.php.commandArgs};
    case kStrJavaScriptText: return {&c.javascript.spareText};
    case kStrJavaScriptProfile: return {&c.javascript.activeProfile};
    case kStrJavaScriptArguments: return {&c.javascript.commandArgs};
    case kStrLinkCheckerFile: return {&c.linkChecking.configurationFileName, true};
    case kStrTidyText2: return {&c.tidy.spareText2, true};
    case kStrMsgIdFile: return {&c.general.msgIdConfigurationFileName, true};
    case kStrConfigText: return {&c.scratchText};
    case kStrTidyToolProfile: return {&c.tidy.toolActiveProfile};
    case kStrUserFunctions1: return {&c.general.userFunctionsFile1};
    case kStrUserFunctions2: return {&c.general.userFunctionsFile2};
    case kStrJsLintOptions: return {&c.jslint.options};
    case kStrJsHintOptions: return {&c.jshint.options};
    default: return {};
    }
}

const wchar_t *getConfigString(ConfigClass &c, int32_t id)
{
    // Plain fields are answered first; the switch below sees only identifiers the table does not
    // hold.
    if (StrStore *text = configText(c, id).text)
        return text->getString();
    switch (id) {
    case kStrGlobalProgram1:
        // The stores are prepared before one is asked for, and the result is still tested because
        // there may be none.
        c.prepareStores(1);
        return c.getCfgStore() ? c.getCfgStore()->getGlobalProgram(1) : nullptr;
    // The timeout is kept as a number, so its text exists only in a temporary and must be copied
    // to outlive this return.
    case kStrHttpTimeout: return keepCopy(StrStore(c.linkChecking.httpTimeout));
    case kStrDefault: return L"Default";
    case kStrEmpty7112:
    case kStrEmpty7116: return L"";
    default: return failGet(-3);
    }
}

int32_t setConfigString(ConfigClass &c, int32_t id, const wchar_t *text)
{
    ConfigText field = configText(c, id);
    if (field.text) {
        if (field.readOnly)
            return failSet(-3);
        field.text->setString(text);
        return 0;
    }
    switch (id) {
    // The one numeric field set by text: "30" is stored as the number 30, and the getter turns it
    // back into text.
    case kStrHttpTimeout: c.linkChecking.httpTimeout = leadingDecimal(text); return 0;
    // These identifiers are accepted and change nothing. Getting 7110 or 7111 fails all the same,
    // as the getter has no case for them.
    case kStrDefault:
    case kStrNone7110:
    case kStrNone7111:
    case kStrEmpty7112:
    case kStrEmpty7116: return 0;
    case kStrImportOptions:
    case kStrImportOptions48: {
        // The two import identifiers differ only in the flags passed on: 7114 gives 8 and 7115
        // gives 48. Any nonzero import result is folded into -1, without going through failSet.
        const uint32_t flags = id == kStrImportOptions ? 8 : 48;
        return importValidatorEngineOptions(nullptr, StrStore(text), &c, flags) == 0 ? 0 : -1;
    }
    default: return failSet(-3);
    }
}

// ---- Job (8000-8012) ----

const wchar_t *modeName(const JobClass &job)
{
    // An index of -1 stands for the default mode and needs no engine. Any other negative index
    // gives null, and so does an index of 0 or more when the job has no engine or its store has no
    // file.
    const int32_t index = job.settings.modeIndex;
    if (index == -1)
        return L"(default)";
    const CfgStore *store = job.engine ? engineCalls().cfgStore(job.engine) : nullptr;
    if (index < 0 || !store || !store->hasFile())
        return nullptr;
    return store->getModeName(index);
}

const wchar_t *getJobString(JobClass &job, int32_t id)
{
    JobSettings &s = job.settings;
    switch (id) {
    case kStrSourceFile: return s.sourceFileName.getString();
    case kStrOutputFileName: return s.outputFileName.getString();
    case kStrExtension:
        // Without a source file name there is no extension to derive, which is answered as null
        // and not reported as a failure.
        if (s.sourceFileName.isEmpty())
            return nullptr;
        return keepCopy(*s.getExtension());
    case kStrDocumentName: return s.documentName.getString();
    case kStrOptionsFile: return s.optionsFileName.getString();
    case kStrJobError: {
        // The message is assembled with a local buffer, so a copy is returned.
        StrStore text;
        return keepCopy(s.error.getText(text));
    }
    case kStrContentType: return s.contentType.getString();
    case kStrSourceOrDocumentName: return job.sourceFileName();
    case kStrModeName: return modeName(job);
    case kStrCustomMessageFormat: {
        // The format is kept as a rule variable of the job, not as a field. Null comes back when
        // no variables exist yet, when the name is not among them, or when its value is not a
        // string.
        SymbolValueEntry *entry = s.variables ? s.variables->find(kCustomFormatName) : nullptr;
        const StrStore *text = entry ? entry->value.getStringIfString() : nullptr;
        return text ? text->getString() : nullptr;
    }
    default: return failGet(-4);
    }
}

int32_t setJobString(JobClass &job, int32_t id, const wchar_t *text)
{
    JobSettings &s = job.settings;
    switch (id) {
    case kStrSourceFile: s.setSourceFileName(text); return 0;
    case kStrOutputFileName: s.outputFileName.setString(text); return 0;
    // Appends to the document held in the job, so repeated calls build it up; there is no getter
    // case for this identifier.
    case kStrAddDocumentText: job.document.addLine(text, 0); return 0;
    case kStrDocumentName: s.documentName.setString(text); return 0;
    case kStrOptionsFile: s.optionsFileName.setString(text); return 0;
    case kStrCharset: {
        // A name that maps to no code page leaves the job unchanged and answers 0. A recognised
        // one is applied through the integer interface, using the job's own handle, and answers 1,
        // so here 1 means the name was understood.
        const int32_t codePage = codePageFromCharsetName(text);
        if (codePage < 0)
            return 0;
        ZEQSetInteger(job.getHandle(), kIntCodePage, codePage);
        return 1;
    }
    case kStrContentType: s.setContentType(text); return 0;
    case kStrAddHeaderLines:
        // The header store is made on the first line added; until then the pointer stays null.
        if (!job.headerLines)
            job.headerLines = std::make_unique<FileStore>();
        job.headerLines->addLine(text, 0);
        return 0;
    case kStrCustomMessageFormat: s.ensureVariables().setStringValue(kCustomFormatName, StrStore(text)); return 0;
    default: return failSet(-4);
    }
}

// ---- Result (9000-9006) ----

const wchar_t *getResultString(ResultClass &r, int32_t id)
{
    // Unlike the configuration and job getters, an unknown identifier here gives null without a
    // report through failGet.
    switch (id) {
    case kStrBaseUrl: return r.baseUrlText ? r.baseUrlText->getString() : nullptr;
    case kStrEmpty9005: return L"";
    case kStrLinkParseError: {
        // There is a parse error to tell only when resolving ended with a negative status and the
        // link itself holds an error.
        if (r.resolveStatus >= 0 || !r.linkUrl.hasError())
            return nullptr;
        StrStore scratch;
        const wchar_t *text = r.linkUrl.getErrorText(scratch);
        // The text may lie in the local scratch store, so it is copied before that store goes
        // away.
        return text ? keepCopy(StrStore(text)) : nullptr;
    }
    default: return nullptr;
    }
}

int32_t setResultString(ResultClass &r, int32_t id, const wchar_t *text)
{
    // The first four identifiers append to the output or structure text, the line and text forms
    // differing only in the addLeaveOpen flag. The base URL is replaced instead, and 9005 and 9006
    // can be read but not set.
    switch (id) {
    case kStrAddOutputLine: r.outputText.addLine(text, 0); return 0;
    case kStrAddOutputText: r.outputText.addLine(text, FileStore::addLeaveOpen); return 0;
    case kStrAddStructureLine: r.structureText.addLine(text, 0); return 0;
    case kStrAddStructureText: r.structureText.addLine(text, FileStore::addLeaveOpen); return 0;
    case kStrBaseUrl: r.setBaseUrl(text); return 0;
    default: return failSet(-5);
    }
}

}  // namespace

const wchar_t *ZEQGetStringW(int64_t handle, int32_t id)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr) {
        failValue(-2, kGet, kReasonBadHandle);
        return nullptr;
    }
    // The casts are unchecked and rely on kind matching the object's real class. A kind outside
    // these three gives null with no report, whereas ZEQSetString answers -2 for it.
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return getConfigString(*static_cast<ConfigClass *>(object), id);
    case ValidatorBaseClass::kindJob: return getJobString(*static_cast<JobClass *>(object), id);
    case ValidatorBaseClass::kindResult: return getResultString(*static_cast<ResultClass *>(object), id);
    default: return nullptr;
    }
}

int32_t ZEQSetString(int64_t handle, int32_t id, const wchar_t *text)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return failValue(-2, kSet, kReasonBadHandle);
    // Null is treated as empty text, so the setters below always receive a valid pointer and
    // passing null to a plain field empties it.
    if (text == nullptr)
        text = L"";
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return setConfigString(*static_cast<ConfigClass *>(object), id, text);
    case ValidatorBaseClass::kindJob: return setJobString(*static_cast<JobClass *>(object), id, text);
    case ValidatorBaseClass::kindResult: return setResultString(*static_cast<ResultClass *>(object), id, text);
    default: return failValue(-2, kSet, kReasonBadHandle);
    }
}

int32_t ZEQSetStringA(int64_t handle, int32_t id, const char *utf8)
{
    // The converted text lives only for this call, so whatever the setter keeps has to be its own
    // copy.
    StrStore text(utf8 ? utf8 : "");
    return ZEQSetString(handle, id, text.getString());
}

int32_t ZEQSetString1(int64_t handle, int32_t id, const char *utf8)
{
    return ZEQSetStringA(handle, id, utf8);
}
