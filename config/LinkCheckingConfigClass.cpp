/*
 * Holds the link checker's defaults in two groups, numbers with filters and the configuration file
 * name, which can be reset apart or together. Loading optionally resets both groups, then
 * overwrites the fields whose keys are present.
 */
#include "config/LinkCheckingConfigClass.h"

#include "config/OptionKeys.h"
#include "core/GlobalConfigClass.h"

LinkCheckingConfigClass::LinkCheckingConfigClass()
{
    resetToDefault(2 | 4);
}

void LinkCheckingConfigClass::resetToDefault(uint32_t resetFlags)
{
    // The two bits are tested separately: 2 leaves a chosen file name alone, 4 leaves limits and
    // filters alone, and 6 restores both.
    if (resetFlags & 2) {
        excludeFilter.clear();
        alwaysBadFilter.clear();
        waitTime = 0;
        flags = 0x7FFF;
        spare = 0;
        httpTimeout = 30;
        maxDnsThreads = 15;
        maxHttpLinkChecks = 15;
        redirectedLinksType = 2;
        fastResponseTime = 1000;
        slowResponseTime = 3000;
    }
    if (resetFlags & 4)
        GlobalConfigClass::filePath(nullptr, configurationFileName, L"linkcheckercfg.xml");
}

void LinkCheckingConfigClass::load(const ZrNodeClass &element)
{
    // This must precede the key reads, or it would wipe what they stored. An always-good filter
    // from before survives it unless the element brings its own.
    if (hasResetKey(element))
        resetToDefault(2 | 4);
    loadTextKey(element, L"defaultlinkcheckerconfigurationfilename", configurationFileName);
    loadDigitsKey(element, L"flags", flags);
    loadDigitsKey(element, L"httptimeout", httpTimeout);
    loadTextKey(element, L"linkcheckalwaysbadfilter", alwaysBadFilter);
    loadTextKey(element, L"linkcheckalwaysgoodfilter", alwaysGoodFilter);
    loadTextKey(element, L"linkcheckexcludefilter", excludeFilter);
    loadDigitsKey(element, L"linkcheckwaittime", waitTime);
    loadDigitsKey(element, L"nummaxdnsthreads", maxDnsThreads);
    loadDigitsKey(element, L"nummaxhttplinkchecks", maxHttpLinkChecks);
    loadDigitsKey(element, L"redirlinkstype", redirectedLinksType);
    loadDigitsKey(element, L"responsetime_fast", fastResponseTime);
    loadDigitsKey(element, L"responsetime_slow", slowResponseTime);
}
