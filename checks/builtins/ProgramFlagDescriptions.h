#pragma once
// The descriptions that program 257 gives the program flags: labels of a configuration's
// settings, not messages, so they never reach the message funnel. They are rows of
// data/flags/program-flags.flagsrc, written into the library at build time by qmflaggen.
#include <cstdint>

// The description of a program flag; "(not used)" for a flag without one.
const wchar_t *programFlagDescription(int32_t flag);
