// Deeply nested documents (100,000 nested a, button, label, section or span elements) validated
// with the default configuration, once with its rule programs (the content-model checks of the
// end-tag programs, the text program) and once with every element and text program emptied;
// and the cost of one whole-document walk of the allowed-children rule (checkTagContents mode 1
// without flag 8) at the end of a large list page.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <string>

#include "PageRun.h"
#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/Handles.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "core/StrStore.h"

namespace {

constexpr int kDepth = 100000;
const char *const kElements[] = {"a", "button", "label", "section", "span"};

std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

std::string nestedPage(const std::string &name)
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Nested</title></head><body>\n";
    const std::string open = "<" + name + (name == "a" ? " href=\"#x\">" : ">");
    for (int i = 0; i < kDepth; i++)
        page += open;
    page += "text";
    for (int i = 0; i < kDepth; i++)
        page += "</" + name + ">";
    page += "\n</body></html>\n";
    return page;
}

std::string listPage()
{
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Lists</title></head><body>\n";
    for (int i = 0; i < 20000; i++)
        page += "<ul><li>one</li><li>two <b>bold</b></li></ul>\n";
    page += "</body></html>\n";
    return page;
}

// A loaded default configuration; programsOn false empties the element and text programs.
int64_t loadConfiguration(bool programsOn, const wchar_t *endProgram)
{
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const std::string cfg = binaryDirectory() + "/qmcheckV260.cfg";
    ZEQSetString(config, kStrConfigurationFile, StrStore(cfg.c_str()).getString());
    if (ZEQHTMLConfiguration(nullptr, config, kOpLoad) < 0)
        return -1;
    CfgStore *store =
        static_cast<ConfigClass *>(getHandleOfType(config, ValidatorBaseClass::kindConfig))->getCfgStore();
    if (!programsOn) {
        const int64_t count = store->getCount(CfgStore::tagNames);
        for (int64_t i = 0; i < count; i++) {
            store->setTagStringStore(CfgStore::tagNames, CfgStore::byPosition, i, 1, L"");
            store->setTagStringStore(CfgStore::tagNames, CfgStore::byPosition, i, 2, L"");
        }
        store->setGlobalProgram(4, L"");
    }
    if (endProgram != nullptr)
        store->setGlobalProgram(2, endProgram);
    return config;
}

using pagerun::runPage;
using pagerun::setUp;

// range(0): the element; range(1): 1 with the configuration's programs, 0 without.
void BM_NestedElements(benchmark::State &state)
{
    setUp();
    const std::string name = kElements[state.range(0)];
    state.SetLabel(name + (state.range(1) != 0 ? " programs on" : " programs off"));
    const int64_t config = loadConfiguration(state.range(1) != 0, nullptr);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, nestedPage(name), config);
    ZEQFreeHandle(config, 0);
}

// range(0): 1 with one whole-document walk of the allowed-children rule at the end.
void BM_WholeDocumentChildRule(benchmark::State &state)
{
    setUp();
    state.SetLabel(state.range(0) != 0 ? "with the walk" : "without");
    const int64_t config = loadConfiguration(
        true, state.range(0) != 0 ? L"runProgram(160); checkTagContents(1, 0, -1, \"ul\", \"li\");" : nullptr);
    if (config < 0) {
        state.SkipWithError("the default configuration did not load");
        return;
    }
    runPage(state, listPage(), config);
    ZEQFreeHandle(config, 0);
}

}  // namespace

BENCHMARK(BM_NestedElements)->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_WholeDocumentChildRule)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
