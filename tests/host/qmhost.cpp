// qmhost: a small host of the engine interface for tests, built with them and never installed.
// It runs one job with the document's HTTP response headers (job string 8009), which qmcheck
// never sets, and prints each message as "id|Type|text" like
// qmcheck -l --format '%msgid%|%Type%|%msgtext%'.
//
//   qmhost --headers FILE [--std] [--nosecurity] [--name NAME] [--cfg FILE] DOCUMENT
//
// --name sets the document's name (job string 8004): "https://..." makes an HTTPS page. --std
// runs in standards-compliant mode. The configuration is found as qmcheck finds it, or --cfg.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "api/EngineLifecycle.h"
#include "api/EngineLink.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobSettings.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/CommandLineOptions.h"
#include "cli/CommandLineParser.h"
#include "cli/ConfigurationSearch.h"
#include "cli/EngineLayers.h"
#include "cli/OptionMapping.h"
#include "core/StrStore.h"
#include "engine/ValEngine.h"

namespace {

constexpr int32_t kInputFile = 1;

int (*engineInitialize)(ValEngine *engine, int flags) = nullptr;

// Standards-compliant mode is a run-state bit that rule programs set; the host sets it as soon
// as the engine is ready for the run, before the headers are checked.
int initializeInStandardsMode(ValEngine *engine, int flags)
{
    const int answer = engineInitialize(engine, flags);
    if (answer >= 0 && engine != nullptr)
        engine->run().flags |= 0x1;
    return answer;
}

int usage(const char *problem)
{
    std::fprintf(stderr,
                 "qmhost: %s\nUsage: qmhost --headers FILE [--std] [--nosecurity] [--name NAME] "
                 "[--cfg FILE] DOCUMENT\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char **argv)
{
    setDefaultLocale();
    std::string headersPath, name, cfg, document;
    bool standards = false, noSecurity = false;
    for (int i = 1; i < argc; i++) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--headers" && hasValue)
            headersPath = argv[++i];
        else if (arg == "--name" && hasValue)
            name = argv[++i];
        else if (arg == "--cfg" && hasValue)
            cfg = argv[++i];
        else if (arg == "--std")
            standards = true;
        else if (arg == "--nosecurity")
            noSecurity = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage(("unknown option or missing value: " + arg).c_str());
        else if (document.empty())
            document = arg;
        else
            return usage("more than one document");
    }
    if (headersPath.empty() || document.empty())
        return usage("a header file and a document are needed");
    std::ifstream in(headersPath, std::ios::binary);
    if (!in)
        return usage(("cannot read " + headersPath).c_str());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StrStore headers;
    if (headers.setStringA(bytes.c_str(), static_cast<int64_t>(bytes.size())) < 0)
        return usage("the header file is not UTF-8");

    // The options qmcheck would have for the same switches.
    std::vector<std::string> words = {"qmhost", "-l"};
    if (standards)
        words.push_back("--std");
    if (noSecurity)
        words.push_back("--nosecurity");
    if (!cfg.empty()) {
        words.push_back("--cfg");
        words.push_back(cfg);
    }
    words.push_back(document);
    std::vector<char *> args;
    for (std::string &word : words)
        args.push_back(word.data());
    CommandLineOptions &options = commandLineOptions;
    options.argc = static_cast<int>(args.size());
    options.argv = args.data();
    if (std::optional<int> code = handleCommandLine(options))
        return *code;

    installEngineLayers();
    if (ZEQInitializeEngine() < 0)
        return usage("the engine could not be started");
    if (standards) {
        EngineCalls calls = engineCalls();
        engineInitialize = calls.initialize;
        calls.initialize = initializeInStandardsMode;
        setEngineCalls(calls);
    }
    load_cfg(options);
    if (options.errorFlag != 0)
        return options.exitCode != 0 ? options.exitCode : 2;
    applyOptionsToConfiguration(options);

    const int64_t job = ZEQGetNewHandle(kNewJob);
    if (job < 0)
        return usage("could not create a job");
    ZEQSetInteger(job, kIntJobType, options.jobType());
    ZEQSetFlag(job, kFlagJob, kJobWriteOutputFile, 1);
    ZEQSetFlag(job, kFlagJob, kJobMachineOutput, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatListOnly, 1);
    ZEQSetFlag(job, kFlagJobFormat, kFormatToStdout, 1);
    ZEQSetInteger(job, kIntInputKind, kInputFile);
    ZEQSetString(job, kStrSourceFile, StrStore(document.c_str()).getString());
    ZEQSetString(job, kStrCustomMessageFormat, L"%msgid%|%Type%|%msgtext%");
    ZEQSetString(job, kStrAddHeaderLines, headers.getString());
    if (!name.empty())
        ZEQSetString(job, kStrDocumentName, StrStore(name.c_str()).getString());
    const int64_t result = ZEQRunJob(nullptr, options.configHandle, job, 0);
    std::fflush(stdout);
    if (result < 0) {
        std::fprintf(stderr, "qmhost: the run failed (%lld)\n", static_cast<long long>(result));
        return 4;
    }
    ZEQFreeHandle(result, 0);
    ZEQFreeHandle(job, 0);
    return 0;
}
