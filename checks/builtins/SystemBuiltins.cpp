// The general built-ins that need the run: the document's source lines, the job's sound flag,
// the cookie hook and the link cache. Without an engine they answer as nothing were there.
#include "api/FlagValues.h"
#include "api/InterfaceMessageBoxes.h"
#include "api/JobClass.h"
#include "checks/builtins/ValidatorBuiltins.h"
#include "core/MessageIds.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

const JobClass *jobOf(const InterpreterW &interpreter)
{
    const ValEngine *engine = interpreter.getEngine();
    return engine != nullptr ? engine->getJobContext().job : nullptr;
}

// getSourceLine(n): line n (from 1) of the document being validated, else undefined.
int64_t process_getSourceLine(BuiltinCall &call)
{
    call.result.clear();
    int64_t number = 0;
    if (!call.open(L" for getSourceLine()") || !call.argInt(number) || !call.close(L" for getSourceLine()"))
        return 0;
    const JobClass *job = jobOf(call.interpreter);
    if (job == nullptr || number < 1 || number > job->document.getLineCount())
        return 0;
    if (const LineRef line = job->document.getLine(number - 1))
        call.result.setStrStore(*line);
    return 0;
}

// playSound(file [, flags]) plays nothing; it answers the job's flag 2000 bit 0x40000000.
int64_t process_playSound(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for playSound()";
    StrStore file;
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(file))
        return 0;
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    const JobClass *job = jobOf(call.interpreter);
    return job != nullptr && ZEQGetFlag(job->getHandle(), kFlagJob, 0x40000000) > 0 ? 1 : 0;
}

int64_t process_clearCookies(BuiltinCall &call)
{
    if (!call.open(L" for clearCookies()") || !call.close(L" for clearCookies()"))
        return 0;
    const ValEngine *engine = call.interpreter.getEngine();
    ZEQNoop(engine != nullptr ? engine->getJobContext().owner : nullptr, L"*");
    return 0;
}

// resetLinkCache(attempts): a count of 0 or more asks the link checker to drop its cache (the
// engine-wide flag 26000 bit 1), which it accepts at once.
int64_t process_resetLinkCache(BuiltinCall &call)
{
    int64_t attempts = 0;
    if (!call.open(L" for resetLinkCache()") || !call.argInt(attempts) || !call.close(L" for resetLinkCache()"))
        return 0;
    if (attempts < 0)
        return 0;
    ZEQSetFlag2(EngineFlag::resetLinkCache, 1);
    return 1;
}

const BuiltinEntry kSystemBuiltins[] = {
    {L"clearCookies", tkClearCookies, BuiltinForm::none, 0, 0, process_clearCookies, MessageId::clearcookiesId},
    {L"getSourceLine", tkGetSourceLine, BuiltinForm::writes, 0, 0, process_getSourceLine, MessageId::getsourcelineId},
    {L"playSound", tkPlaySound, BuiltinForm::truth, 0, 0, process_playSound, MessageId::playsoundId},
    {L"resetLinkCache", tkResetLinkCache, BuiltinForm::truth, 0, 0, process_resetLinkCache,
     MessageId::resetlinkcacheId},
};

}  // namespace

void registerSystemBuiltins()
{
    registerBuiltinFamily({L"system", kSystemBuiltins});
}
