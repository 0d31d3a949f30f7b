// The layers link only downward. These tests read every #include of the library folders and
// fail on an include of a layer above the including file's own. The list of allowed exceptions
// may only shrink: an exception that no longer occurs fails too, so that it is taken out.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Lowest first: QM_LAYERS of the top CMakeLists.txt, which the build hands over. A subfolder
// belongs to its parent's layer unless it is a layer of its own (engine/html is the engine).
std::vector<std::string> layerList()
{
    std::vector<std::string> layers;
    const std::string list = QM_LAYER_LIST;
    for (size_t at = 0; at < list.size();) {
        const size_t end = std::min(list.find(' ', at), list.size());
        if (end > at)
            layers.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return layers;
}

const std::vector<std::string> kLayers = layerList();

// Folders of sources that are not layers: programs and tests may use every layer.
const std::set<std::string> kNotLayers = {"bench", "build", "data", "fuzz", "tests", "tools"};

// "file -> included header" pairs that are allowed although they point upward. Empty: keep it so.
const std::set<std::string> kExceptions = {};

int layerOf(const std::string &path)
{
    int best = -1;
    for (size_t i = 0; i < kLayers.size(); i++) {
        const std::string &layer = kLayers[i];
        if (path.compare(0, layer.size() + 1, layer + "/") == 0 &&
            (best < 0 || layer.size() > kLayers[static_cast<size_t>(best)].size()))
            best = static_cast<int>(i);
    }
    return best;
}

// The header of a line '#include "header"' (blanks allowed around '#'), else empty.
std::string includedHeader(const std::string &line)
{
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos || line[i] != '#')
        return {};
    i = line.find_first_not_of(" \t", i + 1);
    if (i == std::string::npos || line.compare(i, 7, "include") != 0)
        return {};
    i = line.find_first_not_of(" \t", i + 7);
    if (i == std::string::npos || line[i] != '"')
        return {};
    const size_t end = line.find('"', i + 1);
    return end == std::string::npos ? std::string() : line.substr(i + 1, end - i - 1);
}

// Every upward include under root, as "file -> header".
std::vector<std::string> findBackEdges(const fs::path &root)
{
    std::vector<std::string> edges;
    for (const std::string &layer : kLayers) {
        const fs::path folder = root / layer;
        if (!fs::is_directory(folder))
            continue;
        for (const auto &entry : fs::recursive_directory_iterator(folder)) {
            const std::string ext = entry.path().extension().string();
            if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp"))
                continue;
            const std::string file = fs::relative(entry.path(), root).generic_string();
            const int from = layerOf(file);
            if (from < 0 || kLayers[static_cast<size_t>(from)] != layer)
                continue;  // a subfolder layer
            std::ifstream in(entry.path());
            std::string line;
            while (std::getline(in, line)) {
                const std::string header = includedHeader(line);
                if (header.empty())
                    continue;
                if (layerOf(header) > from)
                    edges.push_back(file + " -> " + header);
            }
        }
    }
    std::sort(edges.begin(), edges.end());
    return edges;
}

class ScratchTree {
public:
    ScratchTree() : root(fs::temp_directory_path() / ("qm-layers-" + std::to_string(::getpid())))
    {
        fs::remove_all(root);
    }
    ~ScratchTree() { fs::remove_all(root); }
    void write(const std::string &file, const std::string &text)
    {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
    fs::path root;
};

}  // namespace

TEST(Layering, TheLayersAreTheBuildsAndEachIsAFolder)
{
    ASSERT_GE(kLayers.size(), 2u);
    EXPECT_EQ(kLayers.front(), "core");
    EXPECT_EQ(kLayers.back(), "cli");
    for (const std::string &layer : kLayers)
        EXPECT_TRUE(fs::is_directory(fs::path(QM_SOURCE_DIR) / layer)) << layer << " is no folder";
}

TEST(Layering, EachTopLevelFolderIsOneHeight)
{
    // The layers of one top-level folder stand together in the order: a folder is one height.
    std::vector<std::string> tops;
    for (const std::string &layer : kLayers) {
        const std::string top = layer.substr(0, layer.find('/'));
        if (tops.empty() || tops.back() != top)
            tops.push_back(top);
    }
    std::vector<std::string> sorted = tops;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end())
        << "a top-level folder holds layers of two heights: " << ::testing::PrintToString(tops);
}

TEST(Layering, NoLibraryIncludesALayerAboveItsOwn)
{
    std::vector<std::string> unexpected;
    std::set<std::string> seen;
    for (const std::string &edge : findBackEdges(QM_SOURCE_DIR)) {
        if (kExceptions.count(edge) != 0)
            seen.insert(edge);
        else
            unexpected.push_back(edge);
    }
    EXPECT_TRUE(unexpected.empty()) << "upward includes:\n" << ::testing::PrintToString(unexpected);
    for (const std::string &exception : kExceptions)
        EXPECT_TRUE(seen.count(exception) != 0) << "no longer needed, remove it: " << exception;
}

TEST(Layering, EverySourceFileBelongsToALayerOrAProgramFolder)
{
    const fs::path root = QM_SOURCE_DIR;
    for (const auto &entry : fs::directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name[0] == '.' || kNotLayers.count(name) != 0 || name.rfind("build", 0) == 0)
            continue;
        for (const auto &file : fs::recursive_directory_iterator(entry.path())) {
            const std::string ext = file.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            const std::string path = fs::relative(file.path(), root).generic_string();
            EXPECT_GE(layerOf(path), 0) << path << " is in no layer";
        }
    }
}

TEST(Layering, AnUpwardIncludeIsFoundWhereverItIs)
{
    ScratchTree tree;
    tree.write("core/Low.cpp", "#include \"core/Other.h\"\n#include \"api/High.h\"\n");
    tree.write("engine/html/Scanner.cpp",
               "#include \"engine/ValEngine.h\"\n  #  include \"csscheck/StyleChecker.h\"\n");
    tree.write("css/db/Table.cpp", "#include \"vocab/Words.h\"\n#include \"csscheck/StyleChecker.h\"\n");
    tree.write("css/syntax/Parser.cpp", "#include \"core/StrStore.h\"\n#include \"css/db/StylePropertyStore.h\"\n");
    tree.write("css/values/Colour.cpp",
               "#include \"css/syntax/StyleTokenizer.h\"\n#include \"csscheck/StyleChecker.h\"\n");
    tree.write("rules/lang/Value.cpp", "#include \"rules/interp/InterpreterW.h\"\n#include <vector>\n");
    tree.write("api/Run.cpp", "#include \"config/CfgStore.h\"\n#include \"rules/lang/VarStore.h\"\n");
    const std::vector<std::string> expected = {
        "core/Low.cpp -> api/High.h",
        "css/db/Table.cpp -> csscheck/StyleChecker.h",
        "css/syntax/Parser.cpp -> css/db/StylePropertyStore.h",
        "css/values/Colour.cpp -> csscheck/StyleChecker.h",
        "engine/html/Scanner.cpp -> csscheck/StyleChecker.h",
        "rules/lang/Value.cpp -> rules/interp/InterpreterW.h",
    };
    EXPECT_EQ(findBackEdges(tree.root), expected);
}
