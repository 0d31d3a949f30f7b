#pragma once
// Process-wide settings held by the engine state: the directories default file names are made
// under.
#include <memory>
#include <mutex>

#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class GlobalConfigClass {
public:
    GlobalConfigClass();
    GlobalConfigClass(const GlobalConfigClass &) = delete;
    GlobalConfigClass &operator=(const GlobalConfigClass &) = delete;
    ~GlobalConfigClass();

    // The settings of the engine state that lives now (the first one made), null without one;
    // the option groups read their defaults from it.
    static const GlobalConfigClass *active();

    // Drops one trailing backslash from workDirectory. Never throws: a failure is reported on
    // the standard error and the engine starts anyway.
    void initialize();

    // out = "./" + name; the directory is not used, so default files live in the current directory.
    static void filePath(const wchar_t *directory, StrStore &out, const wchar_t *name);

    // The debug log's path, "./QORDebugLog-V260.txt", made on first use.
    const StrStore &debugLogName();
    // Serialises the lines of DebugLog.
    std::mutex logMutex;

    StrStoreInline baseDirectory;
    StrStore dataDirectory;  // the default log file is named under it
    StrStore programDirectory;
    StrStore workDirectory;  // handed to rule programs with a backslash appended

private:
    std::unique_ptr<StrStore> debugLogPath;
};

// Appends one line to the debug log: the tick count, "    (DLL): " and the text as UTF-8. A host's
// aid: nothing in the command-line program calls it. A null text writes nothing.
void DebugLog(GlobalConfigClass &settings, const wchar_t *text);
