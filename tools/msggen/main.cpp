// qmmsggen: checks the message tables under data/messages and writes them as the C++ data
// of the engine's MessageTable. Refuses, naming file and line, duplicate numbers, unknown
// categories, tables and marks, and texts whose placeholders do not match the row's args=.
//   qmmsggen --source DIR --output FILE
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/msggen/MessageSource.h"
#include "tools/msggen/MessageTableWriter.h"

int main(int argc, char **argv)
{
    std::string source, output;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0)
            source = argv[i + 1];
        else if (std::strcmp(argv[i], "--output") == 0)
            output = argv[i + 1];
    }
    if (source.empty() || output.empty() || argc != 5) {
        std::fputs("usage: qmmsggen --source DIR --output FILE\n", stderr);
        return 2;
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(source, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".msgsrc") files.push_back(entry.path().string());
    if (ec || files.empty()) {
        std::fprintf(stderr, "%s: no .msgsrc files to read\n", source.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    MessageSource tables;
    for (const std::string &file : files) tables.read(file);
    tables.check();
    std::string text, problem;
    if (tables.errors().empty() && !MessageTableWriter::write(tables, text, problem)) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    for (const std::string &line : tables.errors()) std::fprintf(stderr, "%s\n", line.c_str());
    if (!tables.errors().empty()) return 1;
    // Written through a temporary name so that a failed run leaves no half file behind.
    const std::string temporary = output + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr) ok = std::fclose(file) == 0 && ok;
    if (ok) std::filesystem::rename(temporary, output, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "%s: cannot write the file\n", output.c_str());
        return 1;
    }
    return 0;
}
