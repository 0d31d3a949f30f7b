#pragma once
// The CSS database generator run on a source folder a test writes: the folder, removed again at
// the end, and what the generator said with its exit status.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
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

// The generated file with the text offsets in each match of `offsets` (its groups) spelled out as
// the literals they name in the block of texts, and 0 as nullptr: the rows read as they were
// written from the source.
inline std::string spellTexts(const std::string &generated, const std::regex &offsets)
{
    std::map<std::string, std::string> texts{{"0", "nullptr"}};
    std::istringstream in(generated);
    const std::string tail = "\\0\"  // ";
    for (std::string line; std::getline(in, line);) {
        const size_t end = line.rfind(tail);
        if (line.rfind("    L\"", 0) == 0 && end != std::string::npos)
            texts[line.substr(end + tail.size())] = line.substr(4, end - 4) + "\"";
    }
    std::string out;
    size_t done = 0;
    for (auto m = std::sregex_iterator(generated.begin(), generated.end(), offsets); m != std::sregex_iterator(); ++m)
        for (size_t g = 1; g < m->size(); ++g) {
            const size_t at = static_cast<size_t>(m->position(g));
            const auto found = texts.find(m->str(g));
            out += generated.substr(done, at - done) + (found != texts.end() ? found->second : "?" + m->str(g));
            done = at + static_cast<size_t>(m->length(g));
        }
    return out + generated.substr(done);
}

}  // namespace cssdbtest
