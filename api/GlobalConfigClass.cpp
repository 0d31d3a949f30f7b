/*
 * Prepares the directory settings and builds default file names relative to the current directory.
 */
#include "api/GlobalConfigClass.h"

#include <cstdio>

#include "core/Exception.h"

GlobalConfigClass::GlobalConfigClass()
    : dataDirectory(0, 128), programDirectory(0, 128), workDirectory(0, 128)
{
}

void GlobalConfigClass::initialize()
{
    try {
        // Takes off one backslash at most: a path ending in two keeps one.
        if (workDirectory.endsWithChar(L'\\'))
            workDirectory.removeLast(1);
    } catch (const Exception &) {
        std::fputs("*** EXCEPTION *** GlobalConfigClass::initialize()\n", stderr);
    } catch (const std::bad_alloc &) {
        std::fputs("*** EXCEPTION *** GlobalConfigClass::initialize()\n", stderr);
    }
}

void GlobalConfigClass::filePath(const wchar_t *, StrStore &out, const wchar_t *name)
{
    out.setString(L"./");
    // A null name leaves out as just "./".
    if (name)
        out.append(name);
}
