#pragma once
// The descriptions that program 257 gives the program flags: labels of a configuration's
// settings, not messages, so they stay a table here and never reach the message funnel.
#include <cstdint>

// The description of a program flag; "(not used)" for a flag without one.
const wchar_t *programFlagDescription(int32_t flag);
