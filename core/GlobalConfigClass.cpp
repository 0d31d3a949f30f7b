/*
 * Keeps the process settings reachable through one pointer to the first object made, and appends
 * lines to a debug log. The pointer is set by the constructor and reset by the destructor of that
 * same object. DebugLog takes the settings' mutex, asks them for the log path, and opens and
 * closes the file for each line.
 */
#include "core/GlobalConfigClass.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <string>

#include "core/Exception.h"
#include "core/Utf8.h"

namespace {
const GlobalConfigClass *activeSettings = nullptr;
}

GlobalConfigClass::GlobalConfigClass() : dataDirectory(0, 128), programDirectory(0, 128), workDirectory(0, 128)
{
    // A second object does not take over, not even after the first is gone; only a later
    // construction fills the empty pointer.
    if (activeSettings == nullptr)
        activeSettings = this;
}

GlobalConfigClass::~GlobalConfigClass()
{
    if (activeSettings == this)
        activeSettings = nullptr;
}

const GlobalConfigClass *GlobalConfigClass::active()
{
    return activeSettings;
}

void GlobalConfigClass::initialize()
{
    try {
        if (workDirectory.endsWithChar(L'\\'))
            workDirectory.removeLast(1);
    } catch (const Exception &) {
        // Written with fputs of a fixed text, which builds no string after a failed allocation.
        std::fputs("*** EXCEPTION *** GlobalConfigClass::initialize()\n", stderr);
    } catch (const std::bad_alloc &) {
        std::fputs("*** EXCEPTION *** GlobalConfigClass::initialize()\n", stderr);
    }
}

void GlobalConfigClass::filePath(const wchar_t *, StrStore &out, const wchar_t *name)
{
    out.setString(L"./");
    if (name)
        out.append(name);
}

const StrStore &GlobalConfigClass::debugLogName()
{
    if (!debugLogPath)
        debugLogPath = std::make_unique<StrStore>(L"./QORDebugLog-V260.txt");
    return *debugLogPath;
}

void DebugLog(GlobalConfigClass &settings, const wchar_t *text)
{
    if (text == nullptr)
        return;
    // The lock also covers the creation of the path on the first call of debugLogName().
    const std::lock_guard<std::mutex> hold(settings.logMutex);
    std::FILE *file = nullptr;
    try {
        const std::string path = toUtf8StdString(settings.debugLogName().getString());
        file = std::fopen(path.c_str(), "ab");
        if (file == nullptr)
            return;
        // Milliseconds of a steady clock: differences between lines are meaningful, but not the
        // time of day.
        const auto ticks =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
        const std::string line = std::to_string(static_cast<unsigned long long>(ticks.count())) +
                                 "    (DLL): " + toUtf8StdString(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), file);
    } catch (const std::exception &) {  // Exception and running out of memory alike
        if (file != nullptr)
            std::fputs("*** DebugLog(): Exception 2022060600 ***", file);
    }
    // Reached after a caught exception too, so the file is closed on both paths.
    if (file != nullptr)
        std::fclose(file);
}
