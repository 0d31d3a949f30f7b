#pragma once
// What the prefixed-form notes search in one rule: its declarations by property id and by name
// as written (ASCII case ignored). A small rule is walked; a larger one gets an index made once,
// kept by rule, so that a block of many declarations costs one pass, not one per declaration,
// also when nested rules interleave with it. Kept only within one check pass: between passes a
// rule may be freed and its address reused.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/AsciiCase.h"
#include "css/values/StyleObject.h"
#include "csscheck/StyleChecker.h"

struct StyleChecker::PropertyNoteState {
    // Calls visit(StyleObject &) for each declaration of the rule with the property id (prefixed
    // forms share the id), in source order.
    template <typename Visit>
    void withId(const StyleRule &rule, uint32_t id, Visit visit)
    {
        if (const Index *index = indexOf(rule)) {
            if (const auto found = index->ids.find(id); found != index->ids.end())
                for (StyleObject *d : found->second)
                    visit(*d);
            return;
        }
        for (StyleDeclaration *d : rule.declarations)
            if (auto *declaration = dynamic_cast<StyleObject *>(d);
                declaration != nullptr && declaration->getPropertyId() == id)
                visit(*declaration);
    }
    // The same for the declarations whose name as written is the name; answers whether there was one.
    template <typename Visit>
    bool named(const StyleRule &rule, std::wstring_view name, Visit visit)
    {
        bool any = false;
        if (const Index *index = indexOf(rule)) {
            key.assign(name);
            for (wchar_t &c : key)
                c = asciiToLower(c);
            if (const auto found = index->names.find(key); found != index->names.end())
                for (StyleObject *d : found->second) {
                    visit(*d);
                    any = true;
                }
            return any;
        }
        for (StyleDeclaration *d : rule.declarations)
            if (auto *declaration = dynamic_cast<StyleObject *>(d);
                declaration != nullptr && equalsAsciiNoCase(declaration->nameText(), name)) {
                visit(*declaration);
                any = true;
            }
        return any;
    }
    bool hasId(const StyleRule &rule, uint32_t id)
    {
        bool any = false;
        withId(rule, id, [&any](StyleObject &) { any = true; });
        return any;
    }
    bool hasName(const StyleRule &rule, std::wstring_view name)
    {
        return named(rule, name, [](StyleObject &) {});
    }

private:
    // Rules of up to this many declarations are walked.
    static constexpr size_t kWalked = 16;
    struct Index {
        size_t declarations = 0;
        std::unordered_map<uint32_t, std::vector<StyleObject *>> ids;
        std::unordered_map<std::wstring, std::vector<StyleObject *>> names;
    };
    // Null for a small rule.
    const Index *indexOf(const StyleRule &rule);

    std::unordered_map<const StyleRule *, std::unique_ptr<Index>> indexes;
    std::wstring key;  // reused for look-ups
};
