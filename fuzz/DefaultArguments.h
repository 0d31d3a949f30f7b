#pragma once
// Arguments a target puts before the command line's own: libFuzzer reads them in order, so a
// later one on the command line still wins. Every target reads its dictionary of the tokens of
// its input language (fuzz/dict/, named by the build) unless the command line names another.
#include <initializer_list>
#include <vector>

inline void addDefaultArguments(int *argc, char ***argv, std::initializer_list<const char *> defaults)
{
    static std::vector<char *> arguments;
    if (argc == nullptr || argv == nullptr || *argc < 1)
        return;
    arguments.assign(*argv, *argv + *argc);
    auto at = arguments.begin() + 1;
    for (const char *argument : defaults)
        at = arguments.insert(at, const_cast<char *>(argument)) + 1;
    arguments.push_back(nullptr);
    *argc += static_cast<int>(defaults.size());
    *argv = arguments.data();
}

// The target's dictionary as a default argument.
#define QM_FUZZ_DICTIONARY_ARGUMENT "-dict=" QM_FUZZ_DICTIONARY
