#pragma once
// Process-wide settings held by the engine state: the directories default file names are made under.
#include "core/StrStore.h"
#include "core/StrStoreInline.h"

class GlobalConfigClass {
public:
    // out = "./" + name; the directory is not used, so default files live in the current directory.
    static void filePath(const wchar_t *directory, StrStore &out, const wchar_t *name);

    StrStoreInline baseDirectory;
    StrStore dataDirectory;     // the default log file is named under it
    StrStore programDirectory;
    StrStore workDirectory;
};
