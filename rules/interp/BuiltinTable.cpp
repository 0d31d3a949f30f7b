#include "rules/interp/BuiltinTable.h"

#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/Exception.h"

namespace {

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
        if (known.entries.data() == family.entries.data()) return;
    for (const BuiltinEntry &entry : family.entries) {
        auto found = r.byKind.find(entry.kind);
        if (found != r.byKind.end() && found->second != &entry) {
            std::wstring text = L"registerBuiltinFamily(): token kind " + std::to_wstring(entry.kind) +
                                L" has two built-ins";
            throw Exception(text.c_str());
        }
    }
    for (const BuiltinEntry &entry : family.entries) r.byKind[entry.kind] = &entry;
    r.families.push_back(family);
}

const BuiltinEntry *findBuiltin(int32_t kind)
{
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
