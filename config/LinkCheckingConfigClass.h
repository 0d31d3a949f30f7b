#pragma once
// Link-checking options: filters, the link checker's configuration file, limits and timings.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class LinkCheckingConfigClass {
public:
    LinkCheckingConfigClass();

    // Flag 2: the numbers, and empty exclude and always-bad filters (the always-good filter is
    // kept); flag 4: the default configuration file name.
    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);

    StrStore excludeFilter;
    StrStore alwaysBadFilter;
    StrStore alwaysGoodFilter;
    StrStore configurationFileName;
    int64_t waitTime = 0;
    int32_t flags = 0;
    int32_t spare = 0;
    int32_t httpTimeout = 0;
    int32_t maxDnsThreads = 0;
    int32_t maxHttpLinkChecks = 0;
    int32_t redirectedLinksType = 0;
    int32_t fastResponseTime = 0;
    int32_t slowResponseTime = 0;
    int32_t prepared = 1;
};
