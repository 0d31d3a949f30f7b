#pragma once
// The parsed command line of qmcheck: switches as bits, option values, the file names and the
// error state that decides whether any job runs and what the process returns.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/StrStore.h"
#include "core/StrStoreInline.h"
#include "core/StringArrayStore.h"

class CommandLineOptions {
public:
    // One bit per switch in optionBits.
    enum OptionBit : uint64_t {
        optVersion = 0x1,
        optErrorsOnly = 0x2,
        optJson = 0x4,
        optHelp = 0x8,
        optNoComments = 0x10,
        optErrWarnOnly = 0x20,
        optShort = 0x40,
        optFull = 0x80,
        optAccess = 0x100,
        optNoMobile = 0x200,
        optNoSeo = 0x400,
        optNoSecurity = 0x800,
        optNoCss = 0x1000,
        optListOnly = 0x2000,
        optTree = 0x4000,
        optXml = 0x8000,
        optCss = 0x10000,
        optNormal = 0x20000,
        optTreeCompact = 0x40000,
        optVerbose = 0x80000,
        optNfcCheck = 0x100000,
        optNoRegular = 0x200000,
        optStrictAmp = 0x400000,
        optReqQuotes = 0x800000,
        optDanger = 0x1000000,
        optNoHeader = 0x2000000,
        optStd = 0x4000000,
    };

    CommandLineOptions() = default;
    CommandLineOptions(const CommandLineOptions &) = delete;
    CommandLineOptions &operator=(const CommandLineOptions &) = delete;

    int64_t configHandle = -1;
    // The configuration was found in the current folder without --cfg: rule code the user did
    // not name, so --danger gives it no file access.
    bool configurationFromCurrentFolder = false;
    StringArrayStore fileNames;
    int32_t errorFlag = 0;
    int32_t exitCode = 0;
    uint64_t optionBits = 0;
    int32_t maxErrors = -1;
    int32_t maxWarnings = -1;
    int32_t modeIndex = -1;
    StrStoreInline usageLine;
    int32_t argc = 0;
    char **argv = nullptr;
    StrStore programName;
    StrStore format;
    int32_t wcag2Level = -1;
    StrStore userFunctionsFile;
    StrStore userFunctionsFile2;
    StrStore configFile;
    StrStore veoFile;
    StrStore noMsgIdList;
    FILE *stdinCopy = nullptr;
    int32_t lineLength = -1;
    bool writeErrorReported = false;

    bool has(uint64_t bits) const { return (optionBits & bits) != 0; }
    bool isCss() const { return has(optCss); }
    bool isVerbose() const { return has(optVerbose); }
    bool isJson() const { return has(optJson); }
    bool isListOnly() const { return has(optListOnly); }
    bool isXml() const { return has(optXml); }
    bool isNormal() const { return has(optNormal) || !has(optJson | optListOnly | optXml); }
    bool wantsFileHeader() const { return !isJson() && !isXml() && !has(optNoHeader); }
    int32_t jobType() const { return isCss() ? 10 : 6; }
    bool filesNotYetSeen() const { return fileNames.getCount() == 0; }

    // argv[0] as given, or "qmcheck" when there is none; both forms are computed once.
    const wchar_t *getProgramName();
    const char *getProgramNameA();
    // "Usage: " + program name + " [OPTION]... [FILE]...".
    const wchar_t *getUsageLine();
    const char *getUsageLineA();

private:
    std::string programNameA;
    std::string usageLineA;
};

// The record of this process, filled by main.
extern CommandLineOptions commandLineOptions;
