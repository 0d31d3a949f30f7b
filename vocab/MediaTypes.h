#pragma once
// Media types: the classification record and the checks the link records ask for. Until the
// media-type vocabulary is in place these find nothing: every type passes.
#include <cstdint>

class StrStore;

// What is known about one media-type text.
struct MediaTypeClass {
    // Problem bits.
    enum : uint32_t {
        obsolete = 0x1,
        deprecated = 0x2,
        unofficial = 0x4,
        incorrect = 0x8,
        badTopLevelType = 0x10,  // never alone: also sets incorrect
        example = 0x20,
        html5Recommendation = 0x40,
        mostlyUseless = 0x80,
        endOfLife = 0x100,
        missing = 0x200,
        anyProblem = 0x3EF,
    };

    const wchar_t *replacement = nullptr;  // recommended type, when one is known
    uint32_t problemFlags = 0;
    int32_t messageId = -1;

    bool hasProblem() const { return (problemFlags & anyProblem) != 0; }
};

// A file extension and the media type declared for it.
struct MediaTypeExtensionCheck {
    enum : uint32_t { alternatives = 0x1 };  // expected lists several quoted types

    const StrStore *extension = nullptr;  // without the dot
    const StrStore *mediaType = nullptr;
    const wchar_t **expected = nullptr;   // receives the expected-type text on a mismatch
    uint32_t flags = 0;
};

void classifyMediaType(MediaTypeClass &result, const StrStore &mediaType);
// out = the sentence explaining the record's finding; empty when there is none.
void explainMediaType(const MediaTypeClass &result, StrStore &out, const StrStore &mediaType);
// True when the type suits the extension or the extension is not known.
bool checkExtensionMediaType(MediaTypeExtensionCheck &check);
