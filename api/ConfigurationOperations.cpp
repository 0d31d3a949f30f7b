/*
 * Carries out the operations that a set of flag bits asks for on one configuration.
 * ZEQHTMLConfiguration resolves the handle and turns engine exceptions into error codes, while
 * runOperations tests the bits in a fixed order, whatever the caller had in mind. The helpers call
 * runOperations again with other bits for follow-up steps such as message boxes or the message-id
 * load. The answer is the handle unless a step replaces it, and negative answers are failures.
 */
#include "api/ConfigurationOperations.h"

#include <new>

#include "api/ConfigClass.h"
#include "api/ConfigurationComparators.h"
#include "api/EngineState.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "config/CfgStore.h"
#include "core/ConsoleMessageBox.h"
#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/MessageBoxClass.h"
#include "core/TextRows.h"

namespace {

constexpr const wchar_t *kFunction = L"ZEQHTMLConfiguration";
constexpr int kAnswerNo = 7;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerSave = 100;
// General flag 1003: save on exit without asking.
constexpr uint32_t kGeneralSaveWithoutAsking = 0x20;
// Load flag: a user-functions file failed and the load has said so itself.
constexpr int32_t kLoadUserFunctionsFailed = 0x1;

ConfigurationOperationFn theHook = nullptr;

// Declared ahead because loadConfiguration calls back into it.
int runOperations(void *parent, ConfigClass &config, uint32_t flags);

void publish(ConfigClass &config, void *parent)
{
    setComparatorGlobals(&config, parent);
}

void showBox(void *parent, const wchar_t *text, const wchar_t *title, int style, const wchar_t *label = nullptr,
             const MessageBoxClass *params = nullptr)
{
    consoleMessageBox(parent, text, title, style, label, params);
}

// Answers 0 or the negative code of the failed load.
int loadConfiguration(void *parent, ConfigClass &config, uint32_t flags)
{
    // When both load flags are given, the alternate file wins and the ordinary one is not read.
    const StrStore &fileName =
        (flags & kOpLoadAlternate) ? config.general.autoloadConfiguration : config.general.configurationFileName;
    // Publishing before the load means the entry comparators consult this database while it is
    // being filled.
    if (flags & kOpPublishFirst)
        publish(config, parent);
    // This guarantees a database, so the pointer used below cannot be null.
    config.prepareStores(1);
    int32_t loadFlags = 0;
    int loaded = config.getCfgStore()->load(fileName.getString(), config.general.userFunctionsFile1,
                                            config.general.userFunctionsFile2, config.getHandle(), &loadFlags);
    if (loaded < 0) {
        if (flags & kOpReportLoad)
            runOperations(parent, config, kOpBoxLoadFailed);
        runOperations(parent, config, kOpResetDefaults | kOpResetQuiet);
        // A load result of -1 becomes -3 and any other failure -2. runOperations returns either at
        // once, so the caller's remaining flags are not carried out.
        return loaded == -1 ? -3 : -2;
    }
    // The cached values may stem from the previous content of the database.
    config.resetCachedValues();
    config.general.stateBits &= ~GeneralConfigClass::stateFileNameChanged;
    // When the load has already reported a failed user-functions file, a success box would
    // contradict it.
    if ((flags & kOpReportLoad) && (loadFlags & kLoadUserFunctionsFailed) == 0)
        runOperations(parent, config, kOpBoxLoaded);
    // A message-id file that fails to load brings up its own box but does not change the answer:
    // the configuration still counts as loaded.
    if ((flags & kOpNoMsgIdCfg) == 0)
        runOperations(parent, config, kOpLoadMsgIdCfg);
    return 0;
}

// Answers the new result: 0 when the question was answered no, else the one given.
int resetConfiguration(void *parent, ConfigClass &config, uint32_t flags, int result)
{
    if (flags & kOpResetAsk) {
        result = 1;
        int answer = consoleMessageBox(parent, textRow(TextRow::configurationOperationsResetQuestion),
                                       textRow(TextRow::configurationOperationsResetQuestionTitle), kBoxQuestion,
                                       textRow(TextRow::configurationOperationsYouSureYouWantReset), nullptr);
        // A refusal leaves before the publication, so the previously published configuration stays
        // in place.
        if (answer == kAnswerNo)
            return 0;
    }
    publish(config, parent);
    // Without the carry-out flag the configuration is published but its database is not touched.
    if ((flags & kOpResetCarryOut) == 0)
        return result;
    bool good = true;
    // Emptying precedes the defaults, so with both flags the defaults go into an empty database. A
    // failure in the first step does not stop the second.
    if (flags & kOpResetEmpty) {
        config.prepareStores(1);
        if (config.getCfgStore()->reset(1, true) == 0)
            good = false;
    }
    if (flags & kOpResetDefaults) {
        config.prepareStores(1);
        if (config.getCfgStore()->createDefaultConfiguration() < 0)
            good = false;
    }
    // This happens even after a failed step, since the database may have changed in part.
    config.resetCachedValues();
    // The box is the one sign of a failed reset. The answer does not show it, so a quiet caller
    // cannot tell.
    if ((flags & kOpResetQuiet) == 0) {
        if (good)
            showBox(parent, textRow(TextRow::configurationOperationsConfigurationBeenReset),
                    textRow(TextRow::configurationOperationsResetTitle), kBoxInformation);
        else
            showBox(parent, textRow(TextRow::configurationOperationsErrorOccurredWhileResettingConfiguration),
                    textRow(TextRow::configurationOperationsQuillmarkConfigurationReset), kBoxError);
    }
    return result;
}

void loadMsgIdConfiguration(void *parent, ConfigClass &config)
{
    ErrorStore errors;
    // A missing file is no failure here, because loadMsgIdCfg answers 0 for it with an empty set.
    // The box appears for a file that exists but could not be loaded.
    if (config.loadMsgIdCfg(&errors) >= 0)
        return;
    StrStore body(textRow(TextRow::configurationOperationsMessageFilterFile));
    body.append(config.general.msgIdConfigurationFileName);
    body.append(textRow(TextRow::configurationOperationsCouldLoadedFileMustExist));
    if (errors.isSet()) {
        body.append(textRow(TextRow::configurationOperationsErrorsHeading));
        errors.appendTo(body);
    }
    MessageBoxClass params(parent);
    params.setDetails(textRow(TextRow::configurationOperationsWithoutConfigurationMessageTypeOverrides), 0);
    consoleMessageBoxStr(parent, body, textRow(TextRow::configurationOperationsQuillmarkErrorLoadingMessageFilters),
                         kBoxError, textRow(TextRow::configurationOperationsCanTLoadMessageFilters), &params);
}

void importPrograms(void *parent, ConfigClass &config)
{
    config.prepareStores(1);
    ErrorStore errors;
    // A result of 1 ends without any box. For other results it is the collected errors, not the
    // number, that decide between the failure and the success box.
    if (config.getCfgStore()->importPrograms(&errors, 0) == 1)
        return;
    if (errors.isSet()) {
        StrStore body(textRow(TextRow::configurationOperationsImportFailed));
        errors.appendTo(body);
        body.appendChar(L'.');
        consoleMessageBoxStr(parent, body,
                             textRow(TextRow::configurationOperationsQuillmarkErrorImportingConfiguration), kBoxError,
                             textRow(TextRow::configurationOperationsErrorCaption), nullptr);
        return;
    }
    StrStore body(textRow(TextRow::configurationOperationsSuccessfullyImported));
    body.append(CfgStore::getExportFileName());
    body.append(L"\".");
    consoleMessageBoxStr(parent, body, textRow(TextRow::configurationOperationsSuccessTitle), kBoxInformation,
                         textRow(TextRow::configurationOperationsImportSuccessful), nullptr);
}

int runOperations(void *parent, ConfigClass &config, uint32_t flags)
{
    // Starting from the handle gives a caller whose steps all succeed a usable non-negative
    // answer.
    int result = static_cast<int>(config.getHandle());
    if (flags & (kOpLoad | kOpLoadAlternate)) {
        int loaded = loadConfiguration(parent, config, flags);
        if (loaded < 0)
            return loaded;
    }
    if (flags & (kOpResetEmpty | kOpResetDefaults))
        result = resetConfiguration(parent, config, flags, result);
    if (flags & kOpPublish)
        publish(config, parent);
    if (flags & kOpPublishLoaded) {
        publish(config, parent);
        CfgStore *published = EngineState::publishedCfgStore();
        if ((published == nullptr || !published->hasFile()) && runOperations(parent, config, kOpPublish) < 0)
            result = -6;
    }
    // The database is made first when there is none, so cleaning has an object to work on.
    if (flags & kOpClean) {
        config.prepareStores(1);
        config.getCfgStore()->cleanConfiguration(parent);
    }
    if (flags & kOpLoadWithMessages) {
        publish(config, parent);
        config.resetCachedValues();
        ConfigClass *published = publishedConfiguration();
        // This goes back through ZEQHTMLConfiguration with the load request, so an installed hook
        // sees it too. A failure sets -5 but does not stop the steps below.
        if (published != nullptr && published->loadConfigurationFile(parent, 0, 1) < 0)
            result = -5;
    }
    if (flags & kOpSaveBeforeExit) {
        // From here the answer is no longer the handle: it is 0, 1 when the user cancels, or -4
        // when the nested operation fails, which also skips the remaining flags.
        result = 0;
        publish(config, parent);
        ConfigClass *published = publishedConfiguration();
        CfgStore *store = EngineState::publishedCfgStore();
        if (published != nullptr && store != nullptr && store->isUnmodified()) {
            int answer = kAnswerSave;
            // With the save-without-asking flag set, the answer stays at kAnswerSave and no
            // question appears.
            if ((published->general.flags & kGeneralSaveWithoutAsking) == 0) {
                MessageBoxClass params(parent);
                params.addUnsavedNote(1);
                answer = consoleMessageBox(
                    parent, textRow(TextRow::configurationOperationsSaveConfigurationChangesBeforeExiting),
                    textRow(TextRow::configurationOperationsSaveQuestionTitle), kBoxQuestion, nullptr, &params);
            }
            // An answer that is neither cancel nor save leaves 0 and saves nothing.
            if (answer == kAnswerCancel)
                result = 1;
            else if (answer == kAnswerSave && runOperations(parent, *published, kOpPublishLoaded) < 0)
                return -4;
        }
    }
    // The load boxes have flags of their own so that loadConfiguration can ask for them in a
    // nested call, apart from its caller's flags.
    if (flags & kOpBoxLoadFailed)
        showBox(parent, textRow(TextRow::configurationOperationsErrorOccurredLoadingConfiguration),
                textRow(TextRow::configurationOperationsQuillmarkErrorLoadingConfigurationFile), kBoxError);
    if (flags & kOpBoxLoaded)
        showBox(parent, textRow(TextRow::configurationOperationsConfigurationWasLoadedSuccessfully),
                textRow(TextRow::configurationOperationsSuccessTitle), kBoxInformation);
    if (flags & kOpExportPrograms) {
        config.prepareStores(1);
        config.getCfgStore()->exportPrograms(parent);
    }
    if (flags & kOpImportPrograms)
        importPrograms(parent, config);
    // A failed save does not show in the answer; isMsgIdCfgSaved tells. Saving comes before
    // loading, so a call with both flags writes the edits before the tree is read anew.
    if (flags & kOpSaveMsgIdCfg)
        config.saveMsgIdCfg();
    if (flags & kOpLoadMsgIdCfg)
        loadMsgIdConfiguration(parent, config);
    return result;
}

}  // namespace

int ZEQHTMLConfiguration(void *parent, int64_t handle, uint32_t flags)
{
    // The hook replaces the whole operation and gets the handle unchecked, so it has to validate
    // it and deal with exceptions itself.
    if (theHook)
        return theHook(parent, handle, flags);
    // The cast relies on the kind asked for here: a handle of another kind must come back as null.
    auto *config = static_cast<ConfigClass *>(getHandleOfType(handle, ValidatorBaseClass::kindConfig));
    if (config == nullptr)
        return static_cast<int>(ZEQError(-1, kFunction, kReasonBadHandle));
    // Work done before an exception is not undone, so a failed call can leave some of its
    // operations carried out. Exceptions of other types pass through to the caller.
    try {
        return runOperations(parent, *config, flags);
    } catch (const Exception &e) {
        return static_cast<int>(ZEQReportError(-2, kFunction, e.getText()));
    } catch (const std::bad_alloc &) {
        return static_cast<int>(ZEQError(-2, kFunction, kReasonNoMemory));
    }
}

ConfigurationOperationFn setConfigurationOperationHook(ConfigurationOperationFn hook)
{
    // Handing back the former hook lets a caller put it back afterwards; passing null restores the
    // built-in operations.
    ConfigurationOperationFn previous = theHook;
    theHook = hook;
    return previous;
}
