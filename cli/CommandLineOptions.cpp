/*
 * Holds the one options record of the process and builds the program name and usage line on first
 * request, keeping them for later calls. The usage line contains the name, and the UTF-8 forms are
 * converted from the wide ones, so argc and argv must be set before the first call.
 */
#include "cli/CommandLineOptions.h"

CommandLineOptions commandLineOptions;

const wchar_t *CommandLineOptions::getProgramName()
{
    if (programName.isEmpty() && argc > 0 && argv != nullptr && argv[0] != nullptr)
        programName.setStringA(argv[0]);
    if (programName.isEmpty())
        programName = L"qmcheck";
    return programName.getString();
}

const char *CommandLineOptions::getProgramNameA()
{
    if (programNameA.empty())
        programNameA = toUtf8StdString(getProgramName());
    return programNameA.c_str();
}

const wchar_t *CommandLineOptions::getUsageLine()
{
    if (usageLine.isEmpty()) {
        usageLine = L"Usage: ";
        usageLine.append(getProgramName());
        usageLine.append(L" [OPTION]... [FILE]...");
    }
    return usageLine.getString();
}

const char *CommandLineOptions::getUsageLineA()
{
    if (usageLineA.empty())
        usageLineA = toUtf8StdString(getUsageLine());
    return usageLineA.c_str();
}
