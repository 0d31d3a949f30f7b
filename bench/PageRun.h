#pragma once
// Shared by the page benchmarks: a configuration loaded in process (the default one, the same
// with its lists padded to a realistic size, or one that leaves only the scan), a generated page
// run as `qmcheck -f` runs it, and the memory a run adds at its peak.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "api/ConfigClass.h"
#include "api/ConfigurationOperations.h"
#include "api/EngineLifecycle.h"
#include "api/FlagValues.h"
#include "api/Handles.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/RunJob.h"
#include "api/StringValues.h"
#include "cli/EngineLayers.h"
#include "config/CfgStore.h"
#include "config/TagStore.h"
#include "config/ValidatorConfigClass.h"
#include "config/ZrNodeArena.h"
#include "core/IntStore.h"
#include "core/StrStore.h"

namespace pagerun {

inline std::string binaryDirectory()
{
    std::error_code error;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().parent_path().string();
}

inline void setUp()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    installEngineLayers();
    ZEQInitializeEngine();
}

inline CfgStore *cfgOf(int64_t config)
{
    auto *record = static_cast<ConfigClass *>(getHandleOfType(config, ValidatorBaseClass::kindConfig));
    return record != nullptr ? record->getCfgStore() : nullptr;
}

enum Kind {
    defaultRules,  // the configuration the build writes
    paddedRules,   // the same, each element with at least 40 allowed and 50 excluded containers and 120 attributes
    scanOnly,      // no placement, attribute or program work: what is left is the scan and the outline
    paddedTagRulesOnly,  // padded, without the configuration's rule programs: placement, attributes, end tags
};

inline const char *kindName(int kind)
{
    return kind == defaultRules         ? "default configuration"
           : kind == paddedRules        ? "padded configuration"
           : kind == paddedTagRulesOnly ? "padded, tag rules only"
                                        : "scan only";
}

// Pads an element's list with ids from the pool that it does not hold yet, up to the size.
inline void padList(IntStore &list, const std::vector<int32_t> &pool, size_t size)
{
    for (size_t k = 0; list.size() < size && k < pool.size(); k++) {
        bool held = false;
        for (uint64_t j = 0; j < list.size() && !held; j++)
            held = list.get(j) == pool[k];
        if (!held)
            list.add(pool[k]);
    }
}

// Ordinary elements of a type-0 definition, by position.
template <typename F>
void forEachElement(CfgStore &cfg, F f)
{
    const int64_t count = cfg.getCount(CfgStore::tagNames);
    for (int64_t p = 0; p < count; p++) {
        TagStore *entry = cfg.getEntry(CfgStore::tagNames, CfgStore::byPosition, p);
        if (entry != nullptr && entry->getType() == 0)
            f(*entry);
    }
}

// Drops the element programs and the global ones (events and their functions): the rule
// programs the checks add on top of the element and attribute definitions.
inline void clearPrograms(CfgStore &cfg)
{
    for (CfgStore::Table table : {CfgStore::tagNames, CfgStore::attributes, CfgStore::attributeValues}) {
        const int64_t count = cfg.getCount(table);
        for (int64_t i = 0; i < count; i++)
            for (int program = 0; program < 4; program++)
                if (cfg.getEntry(table, CfgStore::byPosition, i)->getProgramSource(program) != nullptr)
                    cfg.setTagStringStore(table, CfgStore::byPosition, i, program, L"");
    }
    for (int n = 0; n <= 9; n++)
        cfg.setGlobalProgram(n, L"");
}

// The loaded configuration of that kind, or -1.
inline int64_t loadConfiguration(int kind)
{
    const int64_t config = ZEQGetNewHandle(kNewConfiguration | kNewPrivate);
    const std::string cfgPath = binaryDirectory() + "/qmcheckV260.cfg";
    ZEQSetString(config, kStrConfigurationFile, StrStore(cfgPath.c_str()).getString());
    if (ZEQHTMLConfiguration(nullptr, config, kOpLoad) < 0)
        return -1;
    // Pathological pages are measured whole: the run must not stop at the default ten errors.
    ZEQSetInteger(config, kIntMaximumErrors, 100000000);
    ZEQSetInteger(config, kIntMaximumWarnings, 100000000);
    // As qmcheck runs without --tree: the outline is not printed after the report.
    ZEQSetFlag(config, OutputFlag::tree, 0);
    CfgStore *cfg = cfgOf(config);
    if (kind == paddedRules || kind == paddedTagRulesOnly) {
        // Containers no page here opens and attributes no page uses: each costs a lookup.
        std::vector<int32_t> elements, attributes;
        for (int i = 0; i < 60; i++)
            elements.push_back(cfg->addEntry(CfgStore::tagNames,
                                             StrStore(("pad-container-" + std::to_string(i)).c_str()).getString(), -1,
                                             0, 0, 0, 0));
        for (int i = 0; i < 120; i++)
            attributes.push_back(cfg->addEntry(CfgStore::attributes,
                                               StrStore(("pad-attribute-" + std::to_string(i)).c_str()).getString(), -1,
                                               0, 0, 0, 0));
        forEachElement(*cfg, [&](TagStore &entry) {
            if (entry.getName().beginsWith(L"pad-container-"))
                return;
            // An element allowed everywhere keeps that: a padded list would misplace it.
            if (entry.getList(0).size() > 0)
                padList(entry.getList(0), elements, 40);
            padList(entry.getList(1), std::vector<int32_t>(elements.begin() + 10, elements.end()), 50);
            padList(entry.getList(2), attributes, 120);
        });
        if (kind == paddedTagRulesOnly)
            clearPrograms(*cfg);
        cfg->expandAllAttributeLists(true);
    } else if (kind == scanOnly) {
        const int32_t everywhere =
            cfg->findTagName(L"(everywhere)") != nullptr ? cfg->findTagName(L"(everywhere)")->getId() : -1;
        const TagStore *ignoreAll = nullptr;
        const int64_t at = cfg->searchForNameFirst(CfgStore::attributes, L"(ignore all)");
        if (at >= 0)
            ignoreAll = cfg->getEntry(CfgStore::attributes, CfgStore::byPosition, at);
        forEachElement(*cfg, [&](TagStore &entry) {
            IntStore anywhere, none, ignored;
            if (everywhere >= 0)
                anywhere.add(everywhere);
            if (ignoreAll != nullptr)
                ignored.add(ignoreAll->getId());
            entry.setList(0, std::move(anywhere));
            entry.setList(1, std::move(none));
            entry.setList(2, std::move(ignored));
            entry.setValue(3, 0);  // no element expects attributes: the scan reports nothing
        });
        clearPrograms(*cfg);
        cfg->expandAllAttributeLists(true);
    }
    return config;
}

// Resident set now and at its peak, in bytes; the peak is reset first when asked.
inline long long residentBytes(const char *field)
{
    FILE *status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long long kb = -1;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, field, n) == 0)
            kb = std::atoll(line + n + 1);
    std::fclose(status);
    return kb * 1024;
}

// Memory an earlier run freed is given back first: reused, it would hide what this run needs.
inline void resetPeak()
{
    ZrNodeArena::freeSpareBlocks();
    malloc_trim(0);
    if (FILE *refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

// Runs the page as a file job with the normal report kept in the result. Counters: the
// messages of the last run and the memory the first run added at its peak per byte of page.
inline void runPage(benchmark::State &state, const std::string &page, int64_t config)
{
    const std::string path =
        (std::filesystem::temp_directory_path() / ("qm-bench-page-" + std::to_string(getpid()) + ".html")).string();
    std::ofstream(path, std::ios::binary) << page;
    uint64_t messages = 0;
    long long added = -1;
    for (auto _ : state) {
        const bool first = added < 0;
        long long before = 0;
        if (first) {
            resetPeak();
            before = residentBytes("VmRSS:");
        }
        const int64_t job = ZEQGetNewHandle(kNewJob);
        auto *settings = &static_cast<JobClass *>(getHandleOfType(job, ValidatorBaseClass::kindJob))->settings;
        settings->jobType = 6;
        settings->inputKind = 1;
        settings->setSourceFileName(StrStore(path.c_str()).getString());
        settings->jobFlags = 0x18;
        const int64_t result = ZEQRunJob(nullptr, config, job, 0);
        if (result < 0)
            state.SkipWithError("the run failed");
        if (first)
            added = residentBytes("VmHWM:") - before;
        if (auto *record = static_cast<ResultClass *>(getHandleOfType(result, ValidatorBaseClass::kindResult)))
            messages = record->messages ? record->messages->count() : 0;
        ZEQFreeHandle(result, 0);
        ZEQFreeHandle(job, 0);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
    state.counters["messages"] = static_cast<double>(messages);
    state.counters["page_MB"] = static_cast<double>(page.size()) / (1 << 20);
    state.counters["peak_per_page_byte"] = static_cast<double>(added) / static_cast<double>(page.size());
    std::filesystem::remove(path);
}

// A page body inside the usual frame.
inline std::string framed(const std::string &body)
{
    return "<!DOCTYPE html>\n<html lang=\"en\"><head><title>Bench</title></head><body>\n" + body + "\n</body></html>\n";
}

}  // namespace pagerun
