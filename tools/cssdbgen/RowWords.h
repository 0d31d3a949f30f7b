#pragma once
// The word tests the row readers of the CSS database generator share.
#include <cctype>
#include <string>

// A number of a row: one or more ASCII digits, nothing else.
inline bool isDigits(const std::string &text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}
