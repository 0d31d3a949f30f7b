#pragma once
// Splits the value of an event-handler attribute into script tokens, so that brackets,
// quotes, comments and numbers can be checked. Made per attribute value; the token keeps
// the source places of its characters.
#include <cstdint>

#include "core/StrStoreEx.h"

class TagDisAtt;
class ValEngine;

class ScriptScanner {
public:
    // Bits of flags, cleared before each token.
    enum : uint32_t { unterminatedComment = 0x1, unterminatedString = 0x2, badNumber = 0x4 };

    // The value is the attribute's value with its character references resolved.
    ScriptScanner(ValEngine &engine, TagDisAtt &attribute);
    // False at the end of the value.
    bool nextToken();

    ValEngine &engine;
    TagDisAtt &attribute;
    StrStoreEx token;
    const StrStoreEx &value;
    int64_t position = 0;
    uint32_t flags = 0;

private:
    void readNumber(int64_t start);
};
