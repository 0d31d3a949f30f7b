#include "core/GlobalConfigClass.h"

#include <cstdio>

#include "core/Exception.h"

namespace {
const GlobalConfigClass *activeSettings = nullptr;
}

GlobalConfigClass::GlobalConfigClass()
    : dataDirectory(0, 128), programDirectory(0, 128), workDirectory(0, 128)
{
    if (activeSettings == nullptr) activeSettings = this;
}

GlobalConfigClass::~GlobalConfigClass()
{
    if (activeSettings == this) activeSettings = nullptr;
}

const GlobalConfigClass *GlobalConfigClass::active() { return activeSettings; }

void GlobalConfigClass::initialize()
{
    try {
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
    if (name)
        out.append(name);
}
