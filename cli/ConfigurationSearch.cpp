#include "cli/ConfigurationSearch.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineState.h"
#include "api/Handles.h"
#include "api/StringValues.h"
#include "cli/CommandLineOptions.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"
#include "core/Utf8.h"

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
        fail(options, StrStore(L": could not get configuration handle"));
        return;
    }
    options.configHandle = config;
    if (options.userFunctionsFile.isNotEmpty())
        ZEQSetString(config, kStrUserFunctions1, options.userFunctionsFile.getString());
    if (options.userFunctionsFile2.isNotEmpty())
        ZEQSetString(config, kStrUserFunctions2, options.userFunctionsFile2.getString());

    if (options.configFile.isNotEmpty()) {
        if (!loadFrom(config, options.configFile)) {
            StrStore reason(L": could not load configuration file ");
            reason.append(quoted(StrStore(ZEQGetStringW(config, kStrConfigurationFile))));
            fail(options, reason);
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

    // The folder in /etc is listed last although it is tried before the second home place.
    std::vector<const StrStore *> listed{&defaultName};
    for (const StrStore &place : places)
        if (!place.beginsWith(kSystemFolder))
            listed.push_back(&place);
    for (const StrStore &place : places)
        if (place.beginsWith(kSystemFolder))
            listed.push_back(&place);
    StrStore reason(L": could not load/find configuration file ");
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

void noteUserFunctionsFailure(CommandLineOptions &options)
{
    if (options.exitCode == 0 && userFunctionsFailed(options.configHandle))
        options.exitCode = kExitNoConfiguration;
}
