/*
 * Reads and changes bits in flag words. The handle functions look up the object, dispatch on its
 * kind and let that kind's function choose the word by identifier; the engine functions start the
 * engine first and choose between two words of its shared state. The tests and changes for jobs,
 * results and the engine meet in testBits and changeBits. Their unknown identifiers end in fail,
 * with -4 for a job, -5 for a result and -3 for the engine.
 */
#include "api/FlagValues.h"

#include "api/ConfigClass.h"
#include "api/ConfigFlagValues.h"
#include "api/EngineLifecycle.h"
#include "api/EngineState.h"
#include "api/Handles.h"
#include "api/InterfaceErrors.h"
#include "api/JobClass.h"
#include "api/ResultClass.h"
#include "config/FlagBits.h"

namespace {

constexpr const wchar_t *kGetFlag = L"ZEQGetFlag";
constexpr const wchar_t *kSetFlag = L"ZEQSetFlag";

int32_t fail(int32_t code, const wchar_t *function, int32_t reason)
{
    return static_cast<int32_t>(ZEQError(code, function, reason));
}

int32_t testBits(uint32_t word, uint32_t mask)
{
    // One common bit is enough: word 0x4 with mask 0x6 gives 1. A mask of 0 gives 0 for any word.
    return (word & mask) != 0 ? 1 : 0;
}

void changeBits(uint32_t &word, uint32_t mask, int32_t on)
{
    setFlagBits(&word, mask, on != 0);
}

// -6 and -7 below are answered without a message: they only tell a caller that asked with a
// mask the identifier does not know.
int32_t getJobFlag(const JobClass &job, int32_t id, uint32_t mask)
{
    const JobSettings &s = job.settings;
    switch (id) {
    case kFlagJob: return testBits(s.jobFlags, mask);
    // Worked out from the job rather than read from a word, so mask 1 is the only one with an
    // answer, and setJobFlag has no case for it.
    case kFlagJobIsTool: return mask == 1 ? (job.isDocumentTool() ? 1 : 0) : -6;
    case kFlagJobFormat: return testBits(s.formatFlags, mask);
    case kFlagJobDocument: return testBits(s.documentFlags, mask);
    default: return fail(-4, kGetFlag, kReasonBadValueId);
    }
}

int32_t setJobFlag(JobClass &job, int32_t id, uint32_t mask, int32_t on)
{
    JobSettings &s = job.settings;
    switch (id) {
    case kFlagJob: changeBits(s.jobFlags, mask, on); return 0;
    case kFlagJobFormat: changeBits(s.formatFlags, mask, on); return 0;
    case kFlagJobDocument: changeBits(s.documentFlags, mask, on); return 0;
    default: return fail(-4, kSetFlag, kReasonBadValueId);
    }
}

int32_t getResultFlag(const ResultClass &result, int32_t id, uint32_t mask)
{
    uint32_t word = static_cast<uint32_t>(result.flags);
    switch (id) {
    case kFlagResult: return testBits(word, mask);
    case kFlagResultProblems:
        // Mask 1 asks the error and warning counts, mask 2 the two failure bits of the flags. The
        // masks do not combine: 3 gives -7.
        if (mask == 1)
            return result.errorCount() > 0 || result.warningCount() > 0 ? 1 : 0;
        if (mask == 2)
            return testBits(word, kResultFailed | kResultOutputFileFailed);
        return -7;
    case kWordResult: return result.flags;
    default: return fail(-5, kGetFlag, kReasonBadValueId);
    }
}

int32_t setResultFlag(ResultClass &result, int32_t id, uint32_t mask, int32_t on)
{
    uint32_t word = static_cast<uint32_t>(result.flags);
    switch (id) {
    case kFlagResult: changeBits(word, mask, on); break;
    // Here on is the new word itself, not a switch: 5 stores 0x5 whatever the mask is.
    case kWordResult: word = static_cast<uint32_t>(on); break;
    default: return fail(-5, kSetFlag, kReasonBadValueId);
    }
    // Reached only for a known identifier, since the default branch has already returned; that
    // keeps the flags unchanged on an error.
    result.flags = static_cast<int32_t>(word);
    return 0;
}

// Points into the live engine state, so a change through the pointer takes effect there. Null
// stands for an unknown identifier, which both callers turn into -3.
uint32_t *engineWord(EngineState &state, int32_t id)
{
    if (id == kFlagEngine)
        return &state.engineFlags;
    if (id == kFlagEngine2)
        return &state.engineFlags2;
    return nullptr;
}

}  // namespace

int32_t ZEQGetFlag(int64_t handle, int32_t id, uint32_t mask)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return fail(-2, kGetFlag, kReasonBadHandle);
    // The kind alone justifies the casts below, so it has to match the object's real class.
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return getConfigurationFlag(*static_cast<ConfigClass *>(object), id, mask);
    case ValidatorBaseClass::kindJob: return getJobFlag(*static_cast<JobClass *>(object), id, mask);
    case ValidatorBaseClass::kindResult: return getResultFlag(*static_cast<ResultClass *>(object), id, mask);
    default: return fail(-2, kGetFlag, kReasonBadHandle);
    }
}

int32_t ZEQSetFlag(int64_t handle, int32_t id, uint32_t mask, int32_t on)
{
    ValidatorBaseClass *object = getHandle(handle);
    if (object == nullptr)
        return fail(-2, kSetFlag, kReasonBadHandle);
    switch (object->kind) {
    case ValidatorBaseClass::kindConfig: return setConfigurationFlag(*static_cast<ConfigClass *>(object), id, mask, on);
    case ValidatorBaseClass::kindJob: return setJobFlag(*static_cast<JobClass *>(object), id, mask, on);
    case ValidatorBaseClass::kindResult: return setResultFlag(*static_cast<ResultClass *>(object), id, mask, on);
    default: return fail(-2, kSetFlag, kReasonBadHandle);
    }
}

int32_t ZEQGetFlag2(int32_t id, uint32_t mask)
{
    // Has to come first: there is no engine state before start-up, and the instance is
    // dereferenced below without a test.
    ZEQEnsureEngine();
    if (id == kFlagEngineZero)
        return 0;
    uint32_t *word = engineWord(*EngineState::instance(), id);
    if (word == nullptr)
        return fail(-3, L"ZEQGetFlag2", kReasonBadValueId);
    return testBits(*word, mask);
}

int32_t ZEQSetFlag2(int32_t id, uint32_t mask, int32_t on)
{
    ZEQEnsureEngine();
    uint32_t *word = engineWord(*EngineState::instance(), id);
    if (word == nullptr)
        return fail(-3, L"ZEQSetFlag2", kReasonBadValueId);
    changeBits(*word, mask, on);
    return 0;
}

int32_t ZEQSetFlag6(int32_t id)
{
    // A known identifier that is refused: it gets -1 directly, without passing through fail.
    if (id == kFlagEngineReserved)
        return -1;
    return fail(-3, L"ZEQSetFlag6", kReasonBadValueId);
}
