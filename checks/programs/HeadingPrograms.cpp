// Programs 46 and 47: the heading counters of a document and the heading-order message (46),
// and the Common Look and Feel heading-order error (47).
#include <cwchar>
#include <string>

#include "checks/programs/CheckKit.h"
#include "checks/programs/CheckPrograms.h"
#include "core/LocStore.h"
#include "engine/EngineOptionTests.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"

namespace {

// Tracks the headings of a document in interpreter variables and reports those that skip a level.
// Program 46 counts each heading and keeps the hNtagused variables as a picture of the levels in
// use above it, where a gap means a skipped level. It runs program 47 for a gap and for a first
// heading below h1; 47 reports only under CLF checking and within its own limit. HTML5 documents
// and those without a DOCTYPE are also compared with the previous heading's level, and get that
// message in place of the style message.
enum class LevelName { tagcount, tagused };

// The per-level variables, h1tagcount to h6tagused (level 1 to 6), named once: a heading asks
// for several of them.
const wchar_t *levelVariable(int level, LevelName kind)
{
    // The empty name at 0 lets the level serve as the index. There is no range check here, so the
    // caller must pass 1 to 6.
    static constexpr const wchar_t *kCount[] = {L"",           L"h1tagcount", L"h2tagcount", L"h3tagcount",
                                                L"h4tagcount", L"h5tagcount", L"h6tagcount"};
    static constexpr const wchar_t *kUsed[] = {L"",          L"h1tagused", L"h2tagused", L"h3tagused",
                                               L"h4tagused", L"h5tagused", L"h6tagused"};
    return (kind == LevelName::tagcount ? kCount : kUsed)[level];
}

}  // namespace

namespace checks {

int64_t runProgram46(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    const wchar_t *name = current.name();
    if (std::wcslen(name) != 2 || name[1] < L'1' || name[1] > L'6')
        return 0;
    const int level = name[1] - L'0';
    SymbolValueStore &variables = interpreter.getVariables();
    // Current HTML's heading-levels rule is a conformance requirement: each heading's level is at
    // most one greater than the previous heading's. Older versions keep the style message below.
    const bool html5 = isHtml5OrNoDocType(*current.engine);
    if (html5) {
        // Undefined until the first heading has passed, so a document may begin at any level
        // without this message.
        if (variables.isVariableDefined(L"previousheadinglevel")) {
            const int64_t previous = variables.getVariableInt(L"previousheadinglevel");
            // After an h2, an h4 is reported because 4 > 3; going back from h4 to h2 is fine.
            if (level > previous + 1) {
                const std::wstring before = L"h" + std::to_wstring(previous);
                const LocStore place = current.namePlace();
                report(interpreter, CheckMessage::headingLevelJump, &place,
                       {.text1 = current.writtenName(), .text2 = before.c_str()});
            }
        }
        // Stored after a jump too, so h2, h4, h5 gives one message, at the h4.
        variables.setVariableInt(L"previousheadinglevel", level);
    }
    const int64_t seen = addToIntVariable(interpreter, L"numheadingused", 1);
    addToIntVariable(interpreter, levelVariable(level, LevelName::tagcount), 1);
    if (level == 1) {
        addToIntVariable(interpreter, L"h1tagused", 1);
        // A new h1 starts a new section: in h1, h2, h1, h3 the second h1 forgets the h2, and the
        // h3 then counts as a skip.
        for (int deeper = 2; deeper <= 6; deeper++)
            variables.remove(levelVariable(deeper, LevelName::tagused));
        return 0;
    }
    bool ranOrderCheck = false;
    if (seen == 1) {
        // A document that begins with a lower level is taken as if the levels above were used.
        for (int above = 1; above < level; above++)
            variables.setVariableInt(levelVariable(above, LevelName::tagused), 1);
        runProgram(interpreter, 47, 0);
        ranOrderCheck = true;
    }
    addToIntVariable(interpreter, levelVariable(level, LevelName::tagused), 1);
    // Deeper levels belong to the section this heading closes; left defined, they would hide a
    // later skip.
    for (int deeper = level + 1; deeper <= 6; deeper++)
        variables.remove(levelVariable(deeper, LevelName::tagused));
    bool skipped = false;
    // After h1 and h2, an h4 finds h3tagused undefined and stops there.
    for (int above = 1; above < level && !skipped; above++)
        skipped = !variables.isVariableDefined(levelVariable(above, LevelName::tagused));
    // Once hxstylemessage is defined, later skips end here, though the counters above are kept up.
    if (!skipped || variables.isVariableDefined(L"hxstylemessage"))
        return 0;
    if (html5) {
        runProgram(interpreter, 15, 0);
        if (!ranOrderCheck)
            runProgram(interpreter, 47, 0);
        addToIntVariable(interpreter, L"hxstylemessage", 1);
        return 0;
    }
    // The variable can supply extra text for the message, which is empty without it.
    const wchar_t *text = variables.isVariableDefined(L"headingordermessage")
                              ? variables.getVariableWcs(L"headingordermessage")
                              : nullptr;
    report(interpreter, CheckMessage::headingOrder, nullptr, {.text1 = text != nullptr ? text : L""});
    runProgram(interpreter, 15, 0);
    if (!ranOrderCheck)
        runProgram(interpreter, 47, 0);
    addToIntVariable(interpreter, L"hxstylemessage", 1);
    return 0;
}

int64_t runProgram47(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok() || !isClfChecking(*current.engine))
        return 0;
    // The limit is counted only under CLF checking, since the test above returns first.
    if (incrementMsgCount(interpreter, L"clf20headingorderaccessibility_msgcount") > 3)
        return 0;
    const LocStore place = current.namePlace();
    report(interpreter, CheckMessage::headingOrderClf, &place, {.text1 = current.writtenName()});
    return 0;
}

}  // namespace checks
