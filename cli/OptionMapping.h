#pragma once
// The command line's options written into the configuration handle as engine options, and the
// validation mode they choose.
#include <cstdint>
#include <vector>

class CommandLineOptions;

// Sets the configuration's option words, limits and disabled message ids from the options, and
// options.modeIndex from the chosen mode name.
void applyOptionsToConfiguration(CommandLineOptions &options);

// The ids of a --nomsgid list: decimal integers separated by commas and white space; reading
// stops where a separator is not followed by a digit or by '-' and a digit.
std::vector<int64_t> parseMessageIdList(const wchar_t *text);

// The mode name the options ask for, in the order -e, -w, --std, -f, else errors and warnings.
const wchar_t *modeNameOf(const CommandLineOptions &options);
