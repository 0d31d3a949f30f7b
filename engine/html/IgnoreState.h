#pragma once
// The element whose content is skipped unread up to its end tag ("script", "style", the
// "zeqignore" region, or whatever the configuration marks so), with the lines the summary and
// the end-of-document check report.
#include <cstdint>

#include "core/StrStore.h"

class IgnoreState {
public:
    enum : uint32_t {
        flagActive = 0x1,
        flagSpecialRegion = 0x2,  // "zeqignore" or "qorignore", written exactly so
        flagNesting = 0x4,        // "template": nested elements of the same name are counted
    };

    // Starts ignoring for a start tag of that element.
    void start(const StrStoreBase &element, int64_t beginLine, int64_t startTagLine);
    void clear();

    void setActive(bool on) { flags = on ? (flags | flagActive) : (flags & ~uint32_t{flagActive}); }
    void setBeginLine(int64_t line) { beginLine = line; }
    void setStartTagLine(int64_t line) { startTagLine = line; }
    // Stores the name and counts one more level.
    void setElement(const StrStoreBase &element);

    bool isActive() const { return (flags & flagActive) != 0; }
    bool isSpecialRegion() const { return (flags & flagSpecialRegion) != 0; }
    bool countsNesting() const { return (flags & flagNesting) != 0; }
    const StrStore &element() const { return name; }

    StrStore name;
    uint32_t flags = 0;
    int64_t depth = 0;
    int64_t beginLine = 0;
    int64_t startTagLine = 0;
    int64_t spellingDepth = 0;  // open ignore-spelling comments
};
