#pragma once
// Options of the search-engine checks: words left out of keyword counts and limits.
#include <cstdint>

#include "core/StrStore.h"

class ZrNodeClass;

class SearchEngineConfigClass {
public:
    SearchEngineConfigClass();

    void resetToDefault(uint32_t flags);
    void load(const ZrNodeClass &element);

    StrStore keywordExcludeList;
    uint32_t keywordMaxWords;
    uint32_t flags;
};
