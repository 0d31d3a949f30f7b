#include "cli/EngineStartUp.h"

#include <cstdio>
#include <memory>
#include <new>
#include <string>

#include "api/EngineState.h"
#include "api/HandleTable.h"
#include "cli/CommandLineOptions.h"
#include "cli/ConfigurationSearch.h"
#include "cli/EngineLayers.h"
#include "cli/JobLoop.h"
#include "cli/OptionMapping.h"
#include "core/Exception.h"
#include "core/OutOfMemory.h"
#include "core/Utf8.h"
#include "text/CharacterValidity.h"
#include "text/LargeBuffers.h"
#include "vocab/VocabularySets.h"

namespace {

constexpr int kExitRunFailed = 4;
// Room to report a run that ran out of memory: the run is dropped first, then a report of the
// empty document with the failure is made and written.
constexpr size_t kMemoryReserve = 8u << 20;

// The engine state and the handle table belong to main for the whole run. The table goes
// first, since the handles it deletes still look at the state.
class EngineOwner {
public:
    EngineOwner() : state(std::make_unique<EngineState>()), table(std::make_unique<HandleTable>())
    {
        EngineState::setInstance(state.get());
        HandleTable::setInstance(table.get());
    }
    ~EngineOwner()
    {
        if (!table)
            return;  // left to the end of the process
        table->clear();
        HandleTable::setInstance(nullptr);
        table.reset();
        EngineState::setInstance(nullptr);
        state.reset();
    }
    EngineOwner(const EngineOwner &) = delete;
    EngineOwner &operator=(const EngineOwner &) = delete;

    // Nothing runs after the jobs: the end of the process returns the memory at once, where
    // taking the configuration and the handles apart one by one would only cost time.
    void leaveToProcessEnd()
    {
        if (kTeardownAtExit)
            return;
        (void)table.release();
        (void)state.release();
    }

private:
    std::unique_ptr<EngineState> state;
    std::unique_ptr<HandleTable> table;
};

void writeExceptionLines(const wchar_t *text)
{
    std::string lines = "cerr: *** EXCEPTION ***\ncerr: Exception: ";
    lines += toUtf8StdString(text);
    lines += '\n';
    std::fputs(lines.c_str(), stderr);
}

}  // namespace

void writeOutOfMemoryLine(CommandLineOptions &options, const char *fallbackName)
{
    const char *name = fallbackName;
    try {
        name = options.getProgramNameA();
    } catch (...) {
    }
    std::fflush(stdout);
    std::fputs(name, stderr);
    std::fputs(": out of memory\n", stderr);
    std::fflush(stderr);
}

int startEngineAndRunJobs(CommandLineOptions &options)
{
    installOutOfMemoryHandling(kMemoryReserve);
    initCharacterTables();
    installEngineLayers();
    EngineOwner engine;
    try {
        buildVocabularySets();
        load_cfg(options);
        if (options.errorFlag == 0) {
            applyOptionsToConfiguration(options);
            loadOptionsFile(options);
        }
        if (options.errorFlag == 0) {
            endHugePageHeap();
            runJobs(options);
            noteUserFunctionsFailure(options);
        }
    } catch (const EOutOfMemoryError &) {
        writeOutOfMemoryLine(options, "qmcheck");
        options.exitCode = kExitRunFailed;
    } catch (const std::bad_alloc &) {
        writeOutOfMemoryLine(options, "qmcheck");
        options.exitCode = kExitRunFailed;
    } catch (const Exception &e) {
        std::fflush(stdout);
        writeExceptionLines(e.getText());
        // The files after it were not validated: the run failed.
        options.exitCode = kExitRunFailed;
    } catch (...) {
        std::fflush(stdout);
        std::fputs("cerr: *** EXCEPTION *** ... ooops.\n", stderr);
        options.exitCode = kExitRunFailed;
    }
    std::fflush(stdout);
    engine.leaveToProcessEnd();
    return options.exitCode;
}
