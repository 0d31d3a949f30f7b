// qmmsggen: checks the message tables under data/messages and writes them as the C++ data
// of the engine's MessageTable. Refuses, naming file and line, duplicate numbers, unknown
// categories, tables and marks, and texts whose placeholders do not match the row's args=.
//   qmmsggen --source DIR --output FILE --names HEADER --check-names HEADER
//            [--text-names HEADER --text-data FILE] [--id-names HEADER]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "tools/msggen/MessageSource.h"
#include "tools/msggen/MessageTableWriter.h"

namespace {

// Written through a temporary name so that a failed run leaves no half file behind. A header
// whose text is unchanged is not rewritten, so its includers are not rebuilt.
bool writeFileAtomically(const std::string &path, const std::string &text)
{
    std::error_code ec;
    if (FILE *old = std::fopen(path.c_str(), "rb")) {
        std::string present;
        char buffer[65536];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, old)) > 0)
            present.append(buffer, n);
        std::fclose(old);
        if (present == text)
            return true;
    }
    const std::string temporary = path + ".tmp";
    FILE *file = std::fopen(temporary.c_str(), "wb");
    bool ok = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
    if (file != nullptr)
        ok = std::fclose(file) == 0 && ok;
    if (ok)
        std::filesystem::rename(temporary, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    std::string source, output, names, checkNames, textNames, textData, idNames;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--source") == 0)
            source = argv[i + 1];
        else if (std::strcmp(argv[i], "--output") == 0)
            output = argv[i + 1];
        else if (std::strcmp(argv[i], "--names") == 0)
            names = argv[i + 1];
        else if (std::strcmp(argv[i], "--check-names") == 0)
            checkNames = argv[i + 1];
        else if (std::strcmp(argv[i], "--text-names") == 0)
            textNames = argv[i + 1];
        else if (std::strcmp(argv[i], "--text-data") == 0)
            textData = argv[i + 1];
        else if (std::strcmp(argv[i], "--id-names") == 0)
            idNames = argv[i + 1];
    }
    const bool textRows = !textNames.empty() && !textData.empty();
    if (source.empty() || output.empty() || names.empty() || checkNames.empty() ||
        argc != 9 + (textRows ? 4 : 0) + (idNames.empty() ? 0 : 2)) {
        std::fputs("usage: qmmsggen --source DIR --output FILE --names HEADER --check-names HEADER"
                   " [--text-names HEADER --text-data FILE] [--id-names HEADER]\n",
                   stderr);
        return 2;
    }
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(source, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".msgsrc")
            files.push_back(entry.path().string());
    if (ec || files.empty()) {
        std::fprintf(stderr, "%s: no .msgsrc files to read\n", source.c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());
    MessageSource tables;
    for (const std::string &file : files)
        tables.read(file);
    tables.check();
    std::string text, problem, layerText;
    if (tables.errors().empty() &&
        (!MessageTableWriter::write(tables, text, problem) ||
         (textRows && !MessageTableWriter::writeLayerTextData(tables, layerText, problem)))) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        return 1;
    }
    for (const std::string &line : tables.errors())
        std::fprintf(stderr, "%s\n", line.c_str());
    if (!tables.errors().empty())
        return 1;
    if (!writeFileAtomically(output, text) || !writeFileAtomically(names, MessageTableWriter::writeNames(tables)) ||
        !writeFileAtomically(checkNames, MessageTableWriter::writeCheckNames(tables)))
        return 1;
    if (!idNames.empty() && !writeFileAtomically(idNames, MessageTableWriter::writeIdNames(tables)))
        return 1;
    if (textRows && (!writeFileAtomically(textNames, MessageTableWriter::writeLayerTextNames(tables)) ||
                     !writeFileAtomically(textData, layerText)))
        return 1;
    return 0;
}
