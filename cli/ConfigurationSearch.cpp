#include "cli/ConfigurationSearch.h"

#include <cstdio>
#include <cstdlib>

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

}  // namespace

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
    StrStore name(defaultName.getString() + 2);
    const char *homeText = std::getenv("HOME");
    StrStore home;
    if (homeText != nullptr)
        home.setStringA(homeText);

    StrStore inHomeFolder(home), inEtc(L"/etc/qmcheck/"), inConfigFolder(home);
    inHomeFolder.append(L"/.qmcheck/").append(name);
    inEtc.append(name);
    inConfigFolder.append(L"/.config/qmcheck/").append(name);
    for (const StrStore *place : {&inHomeFolder, &inEtc, &inConfigFolder})
        if (loadFrom(config, *place))
            return;

    // The places are listed in this order although the last two are tried the other way round.
    StrStore reason(L": could not load/find configuration file ");
    reason.append(quoted(defaultName)).append(L", ");
    reason.append(quoted(inHomeFolder)).append(L", ");
    reason.append(quoted(inConfigFolder)).append(L", or ");
    reason.append(quoted(inEtc));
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
