#include "rules/interp/BuiltinTable.h"

#include <atomic>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Exception.h"
#include "core/TextRows.h"
#include "rules/interp/BuiltinDispatch.h"
#include "rules/lang/TokenKinds.h"

// The rows a lone statement may run from its literal lists: decided once at registration, so
// that the statement asks one slot instead of the row's gates and form each time.
namespace builtinSlots {
std::atomic<const BuiltinEntry *> literalGeneral[lastGeneralKind + 1] = {};
std::atomic<const BuiltinEntry *> literalValidator[lastValidatorKind - firstValidatorKind + 1] = {};
std::atomic<const BuiltinEntry *> primaryGeneral[lastGeneralKind + 1] = {};
std::atomic<const BuiltinEntry *> primaryValidator[lastValidatorKind - firstValidatorKind + 1] = {};
}  // namespace builtinSlots

namespace {

constexpr int32_t kGeneralSlots = lastGeneralKind + 1;
constexpr int32_t kValidatorSlots = lastValidatorKind - firstValidatorKind + 1;

// Families register at start-up; the evaluator looks rows up on every call, so the kinds of
// the language have lock-free slots and only other kinds (tests) go through the map. The slots
// are constant-initialised at namespace scope: a look-up pays no guard of a function's static.
std::atomic<const BuiltinEntry *> generalSlots[kGeneralSlots] = {};
std::atomic<const BuiltinEntry *> validatorSlots[kValidatorSlots] = {};

std::atomic<const BuiltinEntry *> *slotOf(int32_t kind)
{
    if (kind >= 0 && kind < kGeneralSlots)
        return &generalSlots[kind];
    if (kind >= firstValidatorKind && kind <= lastValidatorKind)
        return &validatorSlots[kind - firstValidatorKind];
    return nullptr;
}

std::atomic<const BuiltinEntry *> *literalSlotOf(int32_t kind)
{
    if (kind >= firstGeneralKind && kind <= lastGeneralKind)
        return &builtinSlots::literalGeneral[kind];
    if (kind >= firstValidatorKind && kind <= lastValidatorKind)
        return &builtinSlots::literalValidator[kind - firstValidatorKind];
    return nullptr;
}

std::atomic<const BuiltinEntry *> *primarySlotOf(int32_t kind)
{
    if (kind >= firstGeneralKind && kind <= lastGeneralKind)
        return &builtinSlots::primaryGeneral[kind];
    if (kind >= firstValidatorKind && kind <= lastValidatorKind)
        return &builtinSlots::primaryValidator[kind - firstValidatorKind];
    return nullptr;
}

// What dispatchBuiltin would do for the row, less the reading of arguments: no gate to pass, a
// handler present and an integer answer.
bool runsLiteralLists(const BuiltinEntry &entry)
{
    return entry.literalRunner != nullptr && entry.handler != nullptr && entry.programTypes == 0 &&
           entry.refusedTypes == 0 && entry.form == BuiltinForm::integer && !isMemberOnlyKind(entry.kind);
}

struct Registry {
    std::mutex lock;
    std::vector<BuiltinFamily> families;
    std::unordered_map<int32_t, const BuiltinEntry *> byKind;
};

Registry &registry()
{
    static Registry instance;
    return instance;
}

}  // namespace

void registerBuiltinFamily(const BuiltinFamily &family)
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    for (const BuiltinFamily &known : r.families)
        if (known.entries.data() == family.entries.data())
            return;
    for (const BuiltinEntry &entry : family.entries) {
        auto found = r.byKind.find(entry.kind);
        if (found != r.byKind.end() && found->second != &entry) {
            std::wstring text = std::wstring(textRow(TextRow::interpreterBuiltinKindRegistered)) +
                                std::to_wstring(entry.kind) + textRow(TextRow::interpreterBuiltinKindHasTwo);
            throw Exception(text.c_str());
        }
    }
    for (const BuiltinEntry &entry : family.entries) {
        r.byKind[entry.kind] = &entry;
        if (auto *slot = slotOf(entry.kind))
            slot->store(&entry, std::memory_order_release);
        if (auto *slot = literalSlotOf(entry.kind))
            slot->store(runsLiteralLists(entry) ? &entry : nullptr, std::memory_order_release);
        // What the evaluator's primary would find by dispatchBuiltin before the gates: a row
        // with its handler, no member-only name and no keyword.
        if (auto *slot = primarySlotOf(entry.kind))
            slot->store(entry.handler != nullptr && !isMemberOnlyKind(entry.kind) && !isEvaluatorKeyword(entry.kind)
                            ? &entry
                            : nullptr,
                        std::memory_order_release);
    }
    r.families.push_back(family);
}

const BuiltinEntry *findBuiltin(int32_t kind)
{
    if (auto *slot = slotOf(kind))
        return slot->load(std::memory_order_acquire);
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto found = r.byKind.find(kind);
    return found != r.byKind.end() ? found->second : nullptr;
}

std::span<const BuiltinFamily> builtinFamilies()
{
    Registry &r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    return {r.families.data(), r.families.size()};
}
