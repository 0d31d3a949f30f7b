// Stand-ins for the numbered integers the job-level programs read (counts for the summary, the
// mode index, accessibility checking, the run time). The engine's numbered integers answer
// them once they exist; until InterpreterW::getValueInt does, these read the same facts from
// the engine. With an engine attached none of these numbers can answer -1, so -1 means "not
// answered yet".
#include <chrono>

#include "api/FlagValues.h"
#include "api/IntegerValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/validator/JobProgramsInternal.h"

namespace {

constexpr int kDeclarationCounter = 4;  // the result's count of document comments

int64_t structureCount(const ValEngine &engine, size_t kind)
{
    const StructureStore *outline = engine.structureStore();
    return outline != nullptr ? outline->getTypeCounter(kind) : 0;
}

int64_t engineValueInt(const ValEngine &engine, int64_t number)
{
    const MsgStore *store = engine.messageStore();
    const ResultClass *result = engine.getJobContext().result;
    switch (number) {
    case 1: return store != nullptr ? store->counts.errors : 0;
    case 2: return store != nullptr ? store->counts.warnings : 0;
    case 3: return store != nullptr ? store->counts.messages : 0;
    case 4: return store != nullptr ? store->counts.comments : 0;
    case 9: return structureCount(engine, 0) + structureCount(engine, 9);
    case 10: return structureCount(engine, 4);
    case 11:
        return result != nullptr && result->counters.size() > kDeclarationCounter
                   ? result->counters.get(kDeclarationCounter)
                   : 0;
    case 12: return structureCount(engine, 3);
    case 20: {
        int64_t mode = 0;
        return ZEQGetInteger(engine.jobHandle(), kIntModeIndex, &mode) < 0 ? 0 : mode;
    }
    case 26: return engine.isOptionSet(kFlagValidator2, 0x100000) ? 1 : 0;
    case 46: {
        const JobClass *job = engine.getJobContext().job;
        if (job == nullptr) return 0;
        int64_t skipped = 0;
        if (ZEQGetInteger(engine.jobHandle(), 5014, &skipped) < 0) skipped = 0;
        const int64_t lines = job->document.getLineCount() - skipped;
        return lines > 0 ? lines : 0;
    }
    default: return -1;
    }
}

}  // namespace

int64_t jobValueInt(InterpreterW &in, int64_t number)
{
    const int64_t answer = in.getValueInt(number);
    const ValEngine *engine = in.getEngine();
    if (answer != -1 || engine == nullptr) return answer;
    return engineValueInt(*engine, number);
}

double jobValueFloat(InterpreterW &in, int64_t number)
{
    const double answer = in.getValueFloat(number);
    const ValEngine *engine = in.getEngine();
    const ResultClass *result = engine != nullptr ? engine->getJobContext().result : nullptr;
    if (answer != -1.0 || number != 1 || result == nullptr) return answer;
    const int64_t now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    return static_cast<double>(now - result->startTime) / 1000.0;
}
