#include "cli/ConfigurationSearch.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineState.h"
#include "api/Handles.h"
#include "api/StringValues.h"
#include "api/ValidatorEngineOptionsImport.h"
#include "cli/CommandLineOptions.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "core/SystemUtil.h"
#include "core/TextRows.h"
#include "core/Utf8.h"
#include "text/LoadLimit.h"

namespace {

constexpr int kExitNoConfiguration = 4;

void fail(CommandLineOptions &options, const StrStore &reason)
{
    StrStore line;
    line.setString(options.getProgramName());
    line.append(reason);
    writeLineToStderr(line.getString());
    options.errorFlag = 1;
    // Nothing can be validated without a configuration; that is a failed run, not a success.
    options.exitCode = kExitNoConfiguration;
}

bool loadFrom(int64_t config, const StrStore &path)
{
    ZEQSetString(config, kStrConfigurationFile, path.getString());
    return ZEQHTMLConfiguration(nullptr, config, kOpLoad) >= 0;
}

StrStore quoted(const StrStore &text)
{
    StrStore out(L"\"");
    out.append(text);
    out.appendChar(L'"');
    return out;
}

const wchar_t kSystemFolder[] = L"/etc/qmcheck/";

// Why the file cannot be read as a file of settings, or nothing when it can: not there, not a
// regular file, not readable, or larger than settings files may be.
std::string settingsFileProblem(const StrStore &path)
{
    FILE *file = openRegularFileW(path.getString());
    if (file == nullptr)
        return openErrorText(errno);
    struct stat info {};
    const bool tooLarge = fstat(fileno(file), &info) == 0 && info.st_size > kSettingsFileMaxBytes;
    std::fclose(file);
    if (!tooLarge)
        return std::string();
    return "larger than " + std::to_string(kSettingsFileMaxBytes >> 20) + " MB, the most a settings file may have";
}

// ": <why>" after a failure's line, when the file says why.
StrStore &appendProblem(StrStore &line, const StrStore &path)
{
    const std::string problem = settingsFileProblem(path);
    if (!problem.empty())
        line.append(L": ").appendA(problem.c_str());
    return line;
}

}  // namespace

std::vector<StrStore> configurationSearchPlaces(const wchar_t *name, const char *home)
{
    std::vector<StrStore> places;
    // Without a home folder its places would be folders at the file system's root.
    StrStore homeFolder;
    const bool hasHome = home != nullptr && *home != 0 && homeFolder.setStringA(home) >= 0;
    if (hasHome)
        places.push_back(StrStore(homeFolder).append(L"/.qmcheck/").append(name));
    places.push_back(StrStore(kSystemFolder).append(name));
    if (hasHome)
        places.push_back(StrStore(homeFolder).append(L"/.config/qmcheck/").append(name));
    return places;
}

namespace {

void searchAndLoad(CommandLineOptions &options)
{
    if (EngineState::instance() == nullptr)
        std::fputs("load_cfg(): p is nullptr\n", stderr);
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    if (config < 0) {
        fail(options, StrStore(textRow(TextRow::cliNoConfigurationHandle)));
        return;
    }
    options.configHandle = config;
    if (options.userFunctionsFile.isNotEmpty())
        ZEQSetString(config, kStrUserFunctions1, options.userFunctionsFile.getString());
    if (options.userFunctionsFile2.isNotEmpty())
        ZEQSetString(config, kStrUserFunctions2, options.userFunctionsFile2.getString());

    if (options.configFile.isNotEmpty()) {
        if (!loadFrom(config, options.configFile)) {
            const StrStore path(ZEQGetStringW(config, kStrConfigurationFile));
            StrStore reason(textRow(TextRow::cliCouldNotLoadConfigurationFile));
            reason.append(quoted(path));
            fail(options, appendProblem(reason, path));
        }
        return;
    }

    const StrStore defaultName(ZEQGetStringW(config, kStrConfigurationFile));
    if (ZEQHTMLConfiguration(nullptr, config, kOpLoad) >= 0) {
        options.configurationFromCurrentFolder = !defaultName.beginsWithChar(L'/');
        return;
    }
    if (!defaultName.beginsWith(L"./"))
        return;
    const std::vector<StrStore> places = configurationSearchPlaces(defaultName.getString() + 2, std::getenv("HOME"));
    for (const StrStore &place : places)
        if (loadFrom(config, place))
            return;

    std::vector<const StrStore *> listed{&defaultName};
    for (const StrStore &place : places)
        listed.push_back(&place);
    StrStore reason(textRow(TextRow::cliCouldNotFindConfigurationFile));
    for (size_t i = 0; i < listed.size(); ++i) {
        if (i > 0)
            reason.append(i + 1 == listed.size() ? L", or " : L", ");
        reason.append(quoted(*listed[i]));
    }
    fail(options, reason);
}

bool userFunctionsFailed(int64_t configHandle)
{
    auto *config = static_cast<ConfigClass *>(getHandleOfType(configHandle, ValidatorBaseClass::kindConfig));
    const CfgStore *store = config != nullptr ? config->getCfgStore() : nullptr;
    return store != nullptr && store->userFunctionsFailed();
}

}  // namespace

void load_cfg(CommandLineOptions &options)
{
    searchAndLoad(options);
    // A user-functions file that could not be used was reported; the documents are validated
    // without it, and the run counts as failed.
    if (options.errorFlag == 0 && userFunctionsFailed(options.configHandle))
        options.exitCode = kExitNoConfiguration;
}

void loadOptionsFile(CommandLineOptions &options)
{
    if (options.veoFile.isEmpty() || options.errorFlag != 0)
        return;
    auto *config = static_cast<ConfigClass *>(getHandleOfType(options.configHandle, ValidatorBaseClass::kindConfig));
    if (config == nullptr)
        return;
    const StrStore path = options.veoFile;
    // A file that cannot be used is said once; the documents are still checked, without it,
    // and the run has failed.
    auto leaveOut = [&options]() {
        options.veoFile.clear();
        options.exitCode = kExitNoConfiguration;
    };
    if (const std::string problem = settingsFileProblem(path); !problem.empty()) {
        StrStore line;
        line.setString(options.getProgramName());
        line.append(textRow(TextRow::cliCouldNotUseOptionsFile))
            .append(quoted(path))
            .append(L": ")
            .appendA(problem.c_str());
        writeLineToStderr(line.getString());
        leaveOut();
        return;
    }
    // The import says itself why a file that is there cannot be used. The configuration it
    // names is loaded here, so that a failure is one line and no document is checked against
    // the empty configuration a failed load leaves.
    constexpr uint32_t kImportKeepConfiguration = 0x20;
    if (importValidatorEngineOptions(nullptr, path, config, kImportKeepConfiguration) != 0) {
        leaveOut();
        return;
    }
    if ((config->general.stateBits & GeneralConfigClass::stateFileNameChanged) == 0)
        return;
    const StrStore named(config->general.configurationFileName);
    if (!loadFrom(options.configHandle, named)) {
        StrStore reason(textRow(TextRow::cliCouldNotLoadConfigurationFile));
        reason.append(quoted(named)).append(textRow(TextRow::cliNamedInOptionsFile)).append(quoted(path));
        fail(options, appendProblem(reason, named));
    }
}

void noteUserFunctionsFailure(CommandLineOptions &options)
{
    if (options.exitCode == 0 && userFunctionsFailed(options.configHandle))
        options.exitCode = kExitNoConfiguration;
}
