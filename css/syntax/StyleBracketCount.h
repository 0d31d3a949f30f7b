#pragma once
// The nesting of one kind of bracket in a scan that has stepped past its opener: counted, not
// recursed, so that any depth costs no stack.
#include <cstdint>

class StyleBracketCount {
public:
    StyleBracketCount(wchar_t opener, wchar_t closer) : opener(opener), closer(closer) {}

    // Counts c; true when c closes the run the scan stands in.
    bool closes(wchar_t c)
    {
        if (c == opener) {
            ++depth;
        } else if (c == closer) {
            if (depth == 0)
                return true;
            --depth;
        }
        return false;
    }

    // The runs open inside the one the scan stands in.
    uint64_t level() const { return depth; }

private:
    wchar_t opener;
    wchar_t closer;
    uint64_t depth = 0;
};
