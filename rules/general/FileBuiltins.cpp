// The file, console and system built-ins. Writing lines to the console needs no permission;
// everything that touches files does.
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// writeFile(path, value [, flags]): a variable reference is written as it stands, without
// being created or copied.
int64_t process_writeFile(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for writeFile()";
    InterpreterW &in = call.interpreter;
    ZrProgramStore &view = call.view;
    if (!view.expectLeftParenthesis(context))
        return 0;
    StrStore path;
    in.evaluateToString(path, view);
    if (call.failed() || !view.expectComma(context))
        return 0;
    VarStore temporary;
    VarStore *value = &temporary;
    if (view.acceptVariableMarker()) {
        StrStore name;
        value = in.resolveVariableReference(name, view, false);
    } else {
        in.evaluate(temporary, view, true);
    }
    if (call.failed())
        return 0;
    VarStorePin pin(value != &temporary ? value : nullptr);
    int64_t flags = 0;
    if (view.acceptComma()) {
        flags = in.evaluateToInt(view);
        if (call.failed())
            return 0;
    }
    if (!view.expectRightParenthesis(context))
        return 0;
    if (value != &temporary)
        value = pin.get();
    if (value == nullptr || value->isUndefined())
        return 2;
    return in.writeFile(path, value, static_cast<int>(flags));
}

const BuiltinEntry kFileBuiltins[] = {
    {L"writeFile", tkWriteFile, BuiltinForm::integer, 0, 0, process_writeFile, 2011041272},
};

}  // namespace

void registerFileBuiltins()
{
    registerBuiltinFamily({L"files", kFileBuiltins});
}
