// The dispatcher of the numbered check programs: which numbers exist, the gates that decide
// whether a program runs at all, and which programs' own results become runProgram's value.
// A number whose program a later part of the system brings is known and answers 0 until then.
#include <array>
#include <cstdint>
#include <iterator>

#include "checks/builtins/JobPrograms.h"
#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/AdvicePrograms.h"
#include "checks/programs/CheckPrograms.h"
#include "checks/programs/FormAndIdPrograms.h"
#include "checks/programs/LinkPrograms.h"
#include "checks/programs/ListTableImagePrograms.h"
#include "checks/programs/ReferencePrograms.h"
#include "checks/programs/ResponsiveImagePrograms.h"
#include "checks/programs/UrlAttributeProgram.h"
#include "engine/EngineOptionTests.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "rules/interp/ProgramDispatch.h"

namespace {

// Turns a program number into a call and decides what the caller gets back. kPrograms is the one
// hand-kept table; kSlots is built from it when the program starts, and kDirect from kSlots, so
// the three must stay defined in that order. runProgram finds the slot, tests its gate against the
// attached engine, runs the body, and passes the body's result on only for the few numbers
// keepsResult names. registerCheckPrograms gives the interpreter both runProgram and the kDirect
// table of programs that need no gate test and no mode.
enum class Gate : uint8_t {
    none,
    accessibility,
    wai104,
    wai105,
    clf,
    accessibilityWcag2,
    amp,
    strictOrXhtml,
    xhtml10,
    xhtml,
    // Unlike none, this also lets the program run when the interpreter has no engine, so a body
    // behind it must not count on one.
    noEngine
};

using Body = int64_t (*)(InterpreterW &interpreter);

// Several numbers may share a body: 62, 68, 113 and 118 all run runProgram62Body. Gate and result
// rule still belong to the number, not to the body. Each number may stand here once, since a
// second row for it would overwrite the first when kSlots is filled.
struct ProgramRow {
    int32_t number;
    Gate gate;
    Body body;  // null: not there yet
};

// The job-level programs live on the interpreter (checks/builtins/JobPrograms.cpp).
int64_t runJob128(InterpreterW &interpreter)
{
    // The job function's own outcome is not used; the wrapper exists to give it the Body
    // signature, and its 0 is what the dispatcher answers anyway, as 128 is not in keepsResult.
    runProgram128(interpreter);
    return 0;
}
int64_t runJob150(InterpreterW &interpreter)
{
    runProgram150(interpreter);
    return 0;
}
int64_t runJob160(InterpreterW &interpreter)
{
    runProgram160(interpreter);
    return 0;
}
int64_t runJob256(InterpreterW &interpreter)
{
    // 256 and 258 run the same function, and the number passed here is the only thing that differs
    // between them, so it must match the row that points to this wrapper.
    runProgram256(interpreter, 256);
    return 0;
}
int64_t runJob257(InterpreterW &interpreter)
{
    runProgram257(interpreter);
    return 0;
}
int64_t runJob258(InterpreterW &interpreter)
{
    runProgram256(interpreter, 258);
    return 0;
}

// Every known number, in ascending order.
constexpr ProgramRow kPrograms[] = {
    {1, Gate::none, checks::runProgram1},
    {2, Gate::none, checks::runProgram2},
    {3, Gate::accessibility, checks::runProgram3},
    {4, Gate::none, checks::runProgram4},
    {5, Gate::none, checks::runProgram5},
    {6, Gate::none, checks::runProgram6},
    {7, Gate::none, checks::runProgram7},
    {8, Gate::none, checks::runProgram8},
    {9, Gate::accessibility, checks::runProgram9},
    {10, Gate::none, checks::runProgram10},
    {11, Gate::accessibility, checks::runProgram11},
    {12, Gate::none, checks::runProgram12},
    {13, Gate::none, checks::runProgram13},
    {14, Gate::none, checks::runProgram14},
    {15, Gate::none, checks::runProgram15},
    {16, Gate::none, checks::runProgram16},
    {17, Gate::none, checks::runProgram17},
    {18, Gate::none, checks::runProgram18},
    {19, Gate::none, checks::runProgram19},
    {20, Gate::none, checks::runProgram20},
    {21, Gate::none, checks::runProgram21},
    {22, Gate::none, checks::runProgram22},
    {23, Gate::none, checks::runProgram23},
    {24, Gate::none, checks::runProgram24},
    {25, Gate::none, checks::runProgram25},
    {26, Gate::none, checks::runProgram26},
    {27, Gate::none, checks::runProgram27},
    {28, Gate::none, checks::runProgram28},
    {29, Gate::none, checks::runProgram29},
    {30, Gate::none, checks::runProgram30},
    {31, Gate::none, checks::runProgram31},
    {32, Gate::none, checks::runProgram32},
    {33, Gate::accessibility, checks::runProgram33},
    {34, Gate::none, checks::runProgram34},
    {35, Gate::none, checks::runProgram35},
    {36, Gate::none, checks::runProgram36},
    {37, Gate::none, checks::runProgram37},
    {38, Gate::none, checks::runProgram38},
    {39, Gate::none, checks::runProgram39},
    {40, Gate::none, checks::runProgram40},
    {41, Gate::none, checks::runProgram41},
    {42, Gate::none, checks::runProgram42},
    {43, Gate::none, checks::runProgram43},
    {44, Gate::none, checks::runProgram44},
    {45, Gate::clf, checks::runProgram45},
    {46, Gate::none, checks::runProgram46},
    {47, Gate::none, checks::runProgram47},
    {48, Gate::none, checks::runProgram48},
    {49, Gate::none, checks::runProgram49},
    {50, Gate::none, checks::runProgram50},
    {51, Gate::none, checks::runProgram51},
    {52, Gate::none, checks::runProgram52},
    {53, Gate::none, checks::runProgram53},
    {57, Gate::none, checks::runProgram57},
    {60, Gate::none, checks::runProgram60},
    {61, Gate::none, checks::runProgram61},
    {62, Gate::none, checks::runProgram62Body},
    {63, Gate::none, checks::runProgram63Body},
    {64, Gate::none, checks::runProgram64Body},
    {65, Gate::none, checks::runProgram65Body},
    {66, Gate::none, checks::runProgram66},
    {67, Gate::none, checks::runProgram67},
    {68, Gate::none, checks::runProgram62Body},
    {69, Gate::none, checks::runProgram63Body},
    {70, Gate::none, checks::runProgram70},
    {71, Gate::none, checks::runProgram71},
    {72, Gate::none, checks::runProgram72},
    {73, Gate::none, checks::runProgram73},
    {74, Gate::none, checks::runProgram74},
    {75, Gate::accessibilityWcag2, checks::runProgram75},
    {76, Gate::none, checks::runProgram76},
    {77, Gate::none, checks::runProgram77},
    {78, Gate::none, checks::runProgram78},
    {79, Gate::none, checks::runProgram79},
    {80, Gate::none, checks::runProgram80},
    {81, Gate::none, checks::runProgram81},
    {82, Gate::none, checks::runProgram82},
    {83, Gate::none, checks::runProgram83},
    {84, Gate::none, checks::runProgram84},
    {85, Gate::none, checks::runProgram85},
    {86, Gate::none, checks::runProgram86},
    {87, Gate::none, checks::runProgram87},
    {88, Gate::none, checks::runProgram88},
    {89, Gate::none, checks::runProgram89},
    {90, Gate::none, checks::runProgram90},
    {91, Gate::none, checks::runProgram91},
    {92, Gate::none, checks::runProgram92},
    {94, Gate::none, checks::runProgram94},
    {95, Gate::none, checks::runProgram95},
    {96, Gate::none, checks::runProgram65Body},
    {97, Gate::none, checks::runProgram97Body},
    {98, Gate::none, checks::runProgram98},
    {100, Gate::none, checks::runProgram100},
    {101, Gate::none, checks::runProgram101},
    {102, Gate::none, checks::runProgram102},
    {103, Gate::accessibility, checks::runProgram103},
    {104, Gate::wai104, checks::runProgram104},
    {105, Gate::wai105, checks::runProgram105},
    {106, Gate::accessibility, checks::runProgram106},
    {107, Gate::accessibility, checks::runProgram107},
    {110, Gate::none, checks::runProgram63Body},
    {111, Gate::none, checks::runProgram65Body},
    {112, Gate::none, checks::runProgram97Body},
    {113, Gate::none, checks::runProgram62Body},
    {115, Gate::none, checks::runProgram63Body},
    {116, Gate::none, checks::runProgram65Body},
    {117, Gate::none, checks::runProgram97Body},
    {118, Gate::none, checks::runProgram62Body},
    {119, Gate::none, checks::runProgram63Body},
    {120, Gate::amp, checks::runProgram120},
    {121, Gate::none, checks::runProgram121},
    {122, Gate::none, checks::runProgram122},
    {123, Gate::amp, checks::runProgram123},
    {124, Gate::none, checks::runProgram124},
    {125, Gate::none, checks::runProgram125},
    {126, Gate::none, checks::runProgram126},
    {127, Gate::none, checks::runProgram127},
    {128, Gate::none, runJob128},
    {130, Gate::none, checks::runProgram130Body},
    {150, Gate::none, runJob150},
    {160, Gate::none, runJob160},
    {256, Gate::noEngine, runJob256},
    {257, Gate::noEngine, runJob257},
    {258, Gate::noEngine, runJob258},
    {512, Gate::none, checks::runProgram512},
    {1024, Gate::strictOrXhtml, checks::runProgram1024},
    {2048, Gate::none, checks::runProgram2048},
    {4096, Gate::none, checks::runProgram4096},
    {8192, Gate::none, checks::runProgram8192},
    {0x4000, Gate::none, checks::runProgram16384},
    {0x8000, Gate::none, checks::runProgram32768},
    {0x10000, Gate::xhtml10, checks::runProgram65536},
    {0x20000, Gate::xhtml, checks::runProgram131072},
    {0x40000, Gate::none, checks::runProgram262144},
    {0x80000, Gate::none, checks::runProgram524288},
    {0x100000, Gate::none, checks::runProgram1048576},
};

// The numbers whose program's own result is runProgram's value.
constexpr bool keepsResult(int32_t number)
{
    // For a number not listed here the body's return value is dropped and the caller sees 0.
    // Programs 8 and 512 show the difference: an answer of 2 from 8 reaches the caller as 2, while
    // whatever 512 returns becomes 0.
    return number == 8 || number == 16 || number == 89 || number == 104 || number == 105 || number == 124;
}

// What a dispatch needs of a row, in one slot found by the number without a search: the rule
// programs ask for one at nearly every tag (programSlotOf, rules/interp/ProgramDispatch.h).
struct Slot {
    // A null body in a known slot is allowed: isKnownProgram says true for the number, while
    // runProgram answers 0.
    Body body = nullptr;  // null: not there yet
    Gate gate = Gate::none;
    bool known = false;     // a row holds the number
    bool keeps = false;     // the program's own result is runProgram's value
    bool withMode = false;  // the value program that takes the caller's extra argument as its mode
};

// Evaluated while compiling, so a row whose number has no slot stops the build instead of writing
// to a wrong place in kSlots.
constexpr bool everyNumberHasASlot()
{
    for (const ProgramRow &row : kPrograms)
        if (!hasProgramSlot(row.number))
            return false;
    return true;
}
// The rows from 512 up are all single powers of two, such as 0x4000 or 0x100000. A new large
// number has to satisfy hasProgramSlot as well, or this assertion fails.
static_assert(everyNumberHasASlot(), "past the small numbers the table is found by bit");

// Made when the program starts: a sanitized build compares functions' addresses only then, not
// while it compiles.
const std::array<Slot, kProgramSlotCount> kSlots = [] {
    // Slots start with known false, and only a row changes that. A number without a row, such as
    // 54, is therefore unknown even if it falls inside the table.
    std::array<Slot, kProgramSlotCount> slots{};
    // The mode flag is derived from the body, not from a list of numbers, so 65 and its aliases
    // 96, 111 and 116 get it together, and a new alias of runProgram65Body gets it without further
    // work.
    for (const ProgramRow &row : kPrograms)
        slots[programSlotOf(row.number)] =
            Slot{row.body, row.gate, true, keepsResult(row.number), row.body == checks::runProgram65Body};
    return slots;
}();

// The rows that run as runProgram runs them whenever an engine is attached: no gate, no mode.
const std::array<DirectProgram, kProgramSlotCount> kDirect = [] {
    // Indexed by slot just as kSlots is, and entries that do not qualify stay in their default
    // state. Program 8 gets an entry that also carries its result rule; program 3 gets none
    // because of its gate, and 65 none because its body needs the caller's mode. Rows with
    // noEngine are left out too, since their gate is not none.
    std::array<DirectProgram, kProgramSlotCount> direct{};
    for (size_t i = 0; i < kProgramSlotCount; i++)
        if (kSlots[i].known && kSlots[i].gate == Gate::none && !kSlots[i].withMode)
            direct[i] = DirectProgram{kSlots[i].body, kSlots[i].keeps};
    return direct;
}();

const Slot *findSlot(int32_t number)
{
    // This test has to come first: programSlotOf is used as an index right after it, with no
    // bounds check of its own.
    if (!hasProgramSlot(number))
        return nullptr;
    const Slot &slot = kSlots[programSlotOf(number)];
    // Having a slot is not enough, as the table also has places that no row fills. Callers get
    // null for both cases and need not tell them apart.
    return slot.known ? &slot : nullptr;
}

// Needs an engine, so runProgram calls it only when one is attached. It is not a pure test: two of
// the gates change the document type's flags, so calling it an extra time or in another order can
// affect later checks.
bool gateOpen(ValEngine &engine, Gate gate)
{
    constexpr uint32_t kWaiAria = 0x2000000;
    // Contains the kWaiAria bit as well: 0x6000000 is 0x2000000 plus 0x4000000. Opening the gate
    // of 105 thus sets everything the gate of 104 sets, and one bit more.
    constexpr uint32_t kWaiAria11 = 0x6000000;
    switch (gate) {
    case Gate::none:
    case Gate::noEngine: return true;
    case Gate::accessibility: return isAccessibilityChecking(engine);
    // The flag is set before the accessibility test and stays set even when the gate then turns
    // out closed. Swapping the two steps would lose the mark whenever accessibility checking is
    // off.
    case Gate::wai104: engine.docType().flags |= kWaiAria; return isAccessibilityChecking(engine);
    case Gate::wai105: engine.docType().flags |= kWaiAria11; return isAccessibilityChecking(engine);
    case Gate::clf: return isClfChecking(engine);
    case Gate::accessibilityWcag2: return isWcag2AccessibilityChecking(engine);
    case Gate::amp: return isDocTypeFlag0x1000000(engine) && !isForeignDocument(engine);
    case Gate::strictOrXhtml: {
        const uint32_t flags = getDocTypeFlags(engine);
        // Both bits are needed, and the document must not be foreign, unless XML mode opens the
        // gate by itself. Flags 0x12 pass in a document that is not foreign; flags 0x10 alone pass
        // only in XML mode.
        return ((flags & 0x2) != 0 && (flags & 0x10) != 0 && !isForeignDocument(engine)) || isXmlMode(engine);
    }
    case Gate::xhtml10: return isXhtml10DocType(engine);
    case Gate::xhtml: return isXmlMode(engine);
    }
    // Each enumerator returns inside the switch, so this is reached only by a value outside the
    // enumeration, which keeps the gate closed.
    return false;
}

}  // namespace

namespace checks {

bool isKnownProgram(int32_t number)
{
    // Says only that a row exists. The program may still answer 0 because its gate is closed or
    // its body is null.
    return findSlot(number) != nullptr;
}

// The value 0 is ambiguous for the caller: it stands for an unknown number, a closed gate, a null
// body, a result that is not kept, or a kept result that is 0. Only isKnownProgram separates the
// first case from the others.
int64_t runProgram(InterpreterW &interpreter, int32_t number, int32_t mode)
{
    const Slot *slot = findSlot(number);
    if (slot == nullptr)
        return 0;
    ValEngine *engine = interpreter.getEngine();
    // Without an engine only noEngine rows go on; with one, every row whose gate is none or opens
    // does. So 256 runs either way, 1 needs an engine, and 45 needs an engine with CLF checking
    // on. Testing for none before the call spares the common rows the switch.
    if (engine == nullptr ? slot->gate != Gate::noEngine : slot->gate != Gate::none && !gateOpen(*engine, slot->gate))
        return 0;
    if (slot->body == nullptr)
        return 0;
    // The value programs take the caller's extra argument as their mode; rule programs give 0.
    const int64_t result = slot->withMode ? runProgram65WithMode(interpreter, mode) : slot->body(interpreter);
    return slot->keeps ? result : 0;
}

}  // namespace checks

void registerCheckPrograms()
{
    // kDirect has static storage, so the pointer stays valid for the whole run. Its entries must
    // follow the same slot order as programSlotOf, because a bare pointer carries neither size nor
    // numbers.
    installProgramDispatcher(&checks::runProgram, kDirect.data());
}
