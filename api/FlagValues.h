#pragma once
// Flag values of the engine interface: bits and whole words of a configuration (1000-1045), a
// job (2000-2003), a result (3000-3002) and the engine (26000-26002), addressed by value
// identifier. Failures answer a negative code after an "Error in ...(): ..." line.
#include <cstdint>

#include "core/OptionWords.h"

// 1 or 0 for a bit identifier (mask AND word not 0), the word for a word identifier.
int32_t ZEQGetFlag(int64_t handle, int32_t id, uint32_t mask);
// A bit identifier sets the mask's bits when on is not 0 and clears them otherwise; a word
// identifier stores on as the word. 0 or a negative code; nothing changes on an error.
int32_t ZEQSetFlag(int64_t handle, int32_t id, uint32_t mask, int32_t on);
// The same, the bits' type naming the word (core/OptionWords.h).
template <OptionBits Bits>
int32_t ZEQGetFlag(int64_t handle, Bits bits)
{
    return ZEQGetFlag(handle, optionWord(bits), optionMask(bits));
}
template <OptionBits Bits>
int32_t ZEQSetFlag(int64_t handle, Bits bits, int32_t on)
{
    return ZEQSetFlag(handle, optionWord(bits), optionMask(bits), on);
}

// Engine-wide words; both start the engine when it is not running.
int32_t ZEQGetFlag2(int32_t id, uint32_t mask);
int32_t ZEQSetFlag2(int32_t id, uint32_t mask, int32_t on);
inline int32_t ZEQGetFlag2(EngineFlag bits)
{
    return ZEQGetFlag2(optionWord(bits), optionMask(bits));
}
inline int32_t ZEQSetFlag2(EngineFlag bits, int32_t on)
{
    return ZEQSetFlag2(optionWord(bits), optionMask(bits), on);
}
// Only 39000 is known, and it answers -1.
int32_t ZEQSetFlag6(int32_t id);
