#pragma once
// Setting and clearing bits of option words.
#include <cstdint>

// ORs the mask into the word when set, else clears the mask's bits.
inline void setFlagBits(uint32_t *word, uint32_t mask, bool set)
{
    if (set)
        *word |= mask;
    else
        *word &= ~mask;
}

inline void setLowBit(uint32_t *word, bool set)
{
    setFlagBits(word, 1u, set);
}
