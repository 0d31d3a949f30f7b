#pragma once
// The responsive image attributes: program 98 checks "srcset" (or "imagesrcset") and records
// its URLs as links; program 101 checks "sizes", "imagesizes" and "heights".
#include <cstdint>
#include <functional>
#include <vector>

#include "core/CheckMessage.h"
#include "core/LocStore.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class InterpreterW;

namespace checks {

int64_t runProgram98(InterpreterW &interpreter);
int64_t runProgram101(InterpreterW &interpreter);

// One error of a srcset value; a location without a line stands for the attribute's value.
struct SrcsetProblem {
    CheckMessage message{};
    int32_t id = 0;  // the row's
    StrStore text;
    LocStore where;
};

struct SrcsetOptions {
    StrStore srcsetName{L"srcset"};
    StrStore sizesName{L"sizes"};
    bool hasSizes = false;
    bool moreInfo = false;
    bool isImg = false;
    bool sizesReference = false;  // name the documentation of the img "sizes" attribute
};

// Splits and checks the value (character references resolved, with its places); each URL goes
// to onUrl as it is found. Linear in the value: repeated widths and densities are found through
// hash sets.
std::vector<SrcsetProblem> parseSrcset(const StrStoreEx &value, const SrcsetOptions &options,
                                       const std::function<void(const StrStoreEx &url)> &onUrl);

}  // namespace checks
