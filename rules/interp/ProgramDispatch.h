#pragma once
// The dispatcher of the numbered check programs as installed (InterpreterW::setProgramDispatcher;
// null before), for a caller that runs a list of numbers and reads it once for the list; and the
// programs that the dispatcher lets its callers run without its frame.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/Exception.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/ProgramTokenClass.h"
#include "rules/lang/ZrProgramStore.h"

// A table of the dispatcher by program number: the small numbers index it, past them only powers
// of two, by their bit.
constexpr int32_t kDirectProgramNumbers = 260;
constexpr size_t kProgramSlotCount = kDirectProgramNumbers + 32;
// A single bit tested by hand: without a popcount instruction has_single_bit is a library call.
constexpr bool hasProgramSlot(int32_t number)
{
    const uint32_t bits = static_cast<uint32_t>(number);
    return (number >= 0 && number < kDirectProgramNumbers) || (number > 0 && (bits & (bits - 1)) == 0);
}
// For a number that hasProgramSlot.
constexpr size_t programSlotOf(int32_t number)
{
    return number < kDirectProgramNumbers
               ? static_cast<size_t>(number)
               : kDirectProgramNumbers + static_cast<size_t>(std::countr_zero(static_cast<uint32_t>(number)));
}

// A program that runs as the dispatcher would run it with an engine attached: a known number
// with no gate and no mode, its body and whether its own result is the answer. A null body:
// the dispatcher decides.
struct DirectProgram {
    int64_t (*body)(InterpreterW &interpreter) = nullptr;
    bool keeps = false;
};
// Installs the dispatcher with its table of direct programs (kProgramSlotCount rows by
// programSlotOf). setProgramDispatcher alone installs none, so a dispatcher put in its place
// (a test's) answers every number.
void installProgramDispatcher(InterpreterW::ProgramDispatcher dispatcher, const DirectProgram *table);
namespace programSlots {
extern std::atomic<InterpreterW::ProgramDispatcher> dispatcher;
extern std::atomic<const DirectProgram *> direct;
}  // namespace programSlots
inline InterpreterW::ProgramDispatcher installedProgramDispatcher()
{
    return programSlots::dispatcher.load(std::memory_order_acquire);
}

// runProgram(number, mode) as the installed dispatcher answers it, with the direct table and the
// dispatcher read once by the caller. Inline: a tag's runProgram statements come here.
[[gnu::always_inline]] inline int64_t runNumberedProgram(InterpreterW &interpreter,
                                                         InterpreterW::ProgramDispatcher dispatcher,
                                                         const DirectProgram *direct, int32_t number, int32_t mode)
{
    if (direct != nullptr && hasProgramSlot(number) && interpreter.getEngine() != nullptr) {
        const DirectProgram &program = direct[programSlotOf(number)];
        if (program.body != nullptr) {
            const int64_t result = program.body(interpreter);
            return program.keeps ? result : 0;
        }
    }
    return dispatcher != nullptr ? dispatcher(interpreter, number, mode) : 0;
}

// The exception of a list's first program leaves the call with its number in front.
[[noreturn]] void rethrowForProgram(int64_t number, const Exception &caught);

// The numbers of a runProgram call token in order, with the dispatcher (not null) and the table
// read by the caller, until stopped() after one; the answer of the last.
template <typename Stopped>
[[gnu::always_inline]] inline int64_t runProgramNumbers(InterpreterW &interpreter,
                                                        InterpreterW::ProgramDispatcher dispatcher,
                                                        const DirectProgram *direct, const ProgramTokenClass &token,
                                                        Stopped stopped)
{
    int64_t result = 0;
    const uint64_t count = token.getIntParamCount();
    for (uint64_t i = 0; i < count; i++) {
        const int32_t number = token.getIntParam(i);
        try {
            result = runNumberedProgram(interpreter, dispatcher, direct, number, 0);
        } catch (const Exception &e) {
            rethrowForProgram(number, e);
        }
        if (stopped())
            break;
    }
    return result;
}

// The literal runner of runProgram: every number the tokenizer took into the call token, in
// order, until the status is set; the answer of the last.
int64_t runLiteralPrograms(InterpreterW &interpreter, ZrProgramStore &view, const ProgramTokenClass &token);
// The same, inline for the statement loops.
[[gnu::always_inline]] inline int64_t runLiteralProgramsHere(InterpreterW &interpreter, ZrProgramStore &view,
                                                             const ProgramTokenClass &token)
{
    const InterpreterW::ProgramDispatcher dispatcher = installedProgramDispatcher();
    if (dispatcher == nullptr)
        return 0;
    const DirectProgram *direct = programSlots::direct.load(std::memory_order_acquire);
    return runProgramNumbers(interpreter, dispatcher, direct, token,
                             [&] { return view.hasError() || interpreter.getStatus().isSet(); });
}
