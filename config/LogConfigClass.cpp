#include "config/LogConfigClass.h"

#include "core/GlobalConfigClass.h"

LogConfigClass::LogConfigClass()
{
    resetToDefault(2);
}

void LogConfigClass::resetToDefault(uint32_t flags)
{
    if (!(flags & 6))
        return;
    // Named under the engine's data directory, as the engine has always named it.
    logFile.clear();
    if (const GlobalConfigClass *settings = GlobalConfigClass::active())
        logFile.assign(settings->dataDirectory);
    logFile.append(L"\\log.txt");
    logFlags = 0x1FFF4;
}
