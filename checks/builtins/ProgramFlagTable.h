#pragma once
// The program flags' descriptions as qmflaggen writes them from data/flags: a row describes one
// flag or a range of them (no two rows share a flag), and the flags no row describes share one
// text.
#include <cstddef>
#include <cstdint>

struct ProgramFlagRow {
    int32_t first;
    int32_t last;
    const wchar_t *text;
};

extern const ProgramFlagRow kProgramFlagRows[];
extern const size_t kProgramFlagRowCount;
extern const wchar_t *const kProgramFlagOtherwise;
