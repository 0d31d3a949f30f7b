// Stand-ins until the runProgram dispatcher and the tag queries land (they belong to the tag and
// tree queries work): runProgram runs the job-level programs 128, 150, 160 and 256 to 258 and
// hands every other number to InterpreterW::runProgram; getLocation answers the current token
// (what 2) and what the comment check found (what 7), and stops the program with "built-in not
// available yet" for anything else.
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/ZrProgramStore.h"
#include "rules/validator/ValidatorHandlers.h"

namespace {

void runOne(InterpreterW &in, int64_t number)
{
    // Without an engine (a configuration's load program) only the installing programs run.
    const bool engine = in.getEngine() != nullptr;
    switch (number) {
    case 128:
        if (engine) in.runProgram128();
        return;
    case 150: in.runProgram150(); return;
    case 160:
        if (engine) in.runProgram160();
        return;
    case 256:
    case 258: in.runProgram256(static_cast<int32_t>(number)); return;
    case 257: in.runProgram257(); return;
    default:
        if (engine) in.runProgram(static_cast<int32_t>(number));
        return;
    }
}

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r' || c == L'\f';
}

}  // namespace

// runProgram(n [, n ...])
int64_t process_runProgram(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for runProgram()";
    InterpreterW &in = call.interpreter;
    const uint64_t folded = call.token.getIntParamCount();
    if (call.token.hasPreparsedArgs() && folded == 0 && call.token.getSubToken() != nullptr) {
        runOne(in, call.token.getSubToken()->getIntValue());
        return 0;
    }
    if (call.token.hasPreparsedArgs() && folded > 0) {
        for (uint64_t i = 0; i < folded && !call.failed(); i++) runOne(in, call.token.getIntParam(i));
        return 0;
    }
    int64_t number = 0;
    if (!call.token.hasFlag(ProgramTokenClass::openRemovedFlag) && !call.open(context)) return 0;
    if (!call.argInt(number)) return 0;
    runOne(in, number);
    while (!call.failed() && call.view.acceptComma()) {
        if (!call.argInt(number)) return 0;
        runOne(in, number);
    }
    if (!call.failed()) call.close(context);
    return 0;
}

// getLocation(what [, n]) for the current token and the comment check only.
int64_t process_getLocation(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for getLocation()";
    int64_t what = 0, n = 0;
    // The tokenizer takes the "(" of getLocation, and a lone integer literal into the name.
    if (call.token.hasPreparsedArgs() && call.token.getSubToken() != nullptr) {
        what = call.token.getSubToken()->getIntValue();
    } else {
        if (!call.token.hasFlag(ProgramTokenClass::openRemovedFlag) && !call.open(context)) return 0;
        if (!call.argInt(what)) return 0;
        if (call.view.acceptComma() && !call.argInt(n)) return 0;
        if (!call.close(context)) return 0;
    }
    LocStore &out = call.location();
    out.reset();
    ValEngine *runEngine = call.interpreter.getEngine();
    // 7: what the comment check of checkStringEx 5 found (n 1 the "<!--", n 0 the "--" run).
    if (what == 7 && runEngine != nullptr && (n == 0 || n == 1) && runEngine->ruleLocations[n == 1 ? 0 : 1].isValid()) {
        out = runEngine->ruleLocations[n == 1 ? 0 : 1];
        return 0;
    }
    if (what == 7) what = 2, n = 1;
    if (what != 2) {
        StrStore text(L"built-in not available yet: getLocation(");
        text.append(StrStore(what)).append(L")");
        call.view.reportErrorText(InterpreterW::notAvailableError, text);
        return 0;
    }
    ValEngine *engine = call.interpreter.getEngine();
    const TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr || tag->text.isEmpty()) return 0;
    const StrStoreEx &token = tag->text;
    if (n == 1) {
        token.getLocationChecked(out, 0, 2);
    } else if (n == 2) {
        int64_t end = static_cast<int64_t>(token.length());
        while (end > 0 && isBlank(token.getString()[end - 1])) end--;
        const bool endsBlank = end < static_cast<int64_t>(token.length());
        token.getLocationChecked(out, endsBlank ? end : end - 1, 0);
    } else {
        token.getStringLocation(out);
    }
    return 0;
}
