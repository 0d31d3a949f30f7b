#pragma once
// The An+B reader of :nth-child() and its relatives.
#include <cstdint>
#include <string_view>

// Option: "even" and "odd" are not accepted (the column forms).
inline constexpr uint32_t anPlusBNoEvenOdd = 0x2;

// The text (HTML white space around it ignored) is An+B: an integer, "even", "odd", or An with an
// optional signed B, comments and white space allowed around B's sign.
bool checkAnPlusB(std::wstring_view text, uint32_t options);
