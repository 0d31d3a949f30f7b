#include "api/GlobalConfigClass.h"

void GlobalConfigClass::filePath(const wchar_t *, StrStore &out, const wchar_t *name)
{
    out.setString(L"./");
    if (name)
        out.append(name);
}
