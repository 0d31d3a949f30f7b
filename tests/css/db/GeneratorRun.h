#pragma once
// The CSS database generator run on a source folder a test writes: the folder, removed again at
// the end, and what the generator said with its exit status.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace cssdbtest {

struct TempDir {
    std::filesystem::path path;
    TempDir()
    {
        char pattern[] = "/tmp/qmcssdbgen-test-XXXXXX";
        if (mkdtemp(pattern) != nullptr)
            path = pattern;
    }
    ~TempDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
};

// Runs qmcssdbgen on the folder; its standard output and error together.
inline std::string runGenerator(const std::filesystem::path &dir, int &status)
{
    const std::string command = std::string(QM_BINARY_DIR) + "/tools/cssdbgen/qmcssdbgen --source " + dir.string() +
                                " --output " + (dir / "out.cpp").string() + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    std::string said;
    if (pipe == nullptr) {
        status = -1;
        return said;
    }
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        said += buffer;
    status = pclose(pipe);
    return said;
}

}  // namespace cssdbtest
