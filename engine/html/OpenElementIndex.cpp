#include "engine/html/OpenElementIndex.h"

#include <cwchar>

#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/StrStore.h"

namespace {

bool isServerControlName(const wchar_t *name, size_t length)
{
    return (length >= 4 && beginsWithAsciiNoCase(name, L"asp:")) ||
           (length >= 8 && beginsWithAsciiNoCase(name, L"telerik:"));
}

void foldInto(std::wstring &key, const wchar_t *name, size_t length)
{
    key.assign(name, length);
    for (wchar_t &c : key)
        c = asciiToLower(c);
}

}  // namespace

int32_t OpenElementIndex::Names::intern(const wchar_t *name, size_t length)
{
    std::wstring key;
    foldInto(key, name, length);
    auto [at, added] = slots.try_emplace(key, static_cast<int32_t>(slots.size()));
    if (added && key == L"svg")
        svgSlot = at->second;
    else if (added && key == L"math")
        mathSlot = at->second;
    return at->second;
}

int32_t OpenElementIndex::Names::find(const std::wstring &folded) const
{
    auto at = slots.find(folded);
    return at == slots.end() ? -1 : at->second;
}

void OpenElementIndex::clear()
{
    slots.clear();
    stacks.clear();
    svgSlot = shared ? shared->svgSlot : -1;
    mathSlot = shared ? shared->mathSlot : -1;
    nextOrder = 1;
    open = 0;
    serverControls = 0;
}

void OpenElementIndex::useNames(std::shared_ptr<const Names> names)
{
    if (names == shared)
        return;
    // Every name with open elements moves its stack to the slot the new names give it.
    std::vector<std::pair<std::wstring, std::vector<Open>>> moved;
    auto take = [&](const std::unordered_map<std::wstring, int32_t> &from) {
        for (const auto &[name, slot] : from)
            if (static_cast<size_t>(slot) < stacks.size() && !stacks[static_cast<size_t>(slot)].empty())
                moved.emplace_back(name, std::move(stacks[static_cast<size_t>(slot)]));
    };
    if (shared)
        take(shared->slots);
    take(slots);
    shared = std::move(names);
    slots.clear();
    stacks.clear();
    svgSlot = shared ? shared->svgSlot : -1;
    mathSlot = shared ? shared->mathSlot : -1;
    for (auto &[name, stack] : moved)
        *stackOf(slotOf(name.data(), name.size())) = std::move(stack);
}

void OpenElementIndex::fold(const wchar_t *name, size_t length) const
{
    foldInto(key, name, length);
}

std::vector<OpenElementIndex::Open> *OpenElementIndex::stackOf(int32_t slot)
{
    if (static_cast<size_t>(slot) >= stacks.size())
        stacks.resize(static_cast<size_t>(slot) + 1);
    return &stacks[static_cast<size_t>(slot)];
}

int32_t OpenElementIndex::slotOf(const wchar_t *name, size_t length)
{
    fold(name, length);
    if (shared)
        if (const int32_t slot = shared->find(key); slot >= 0)
            return slot;
    const size_t base = shared ? shared->size() : 0;
    auto [at, added] = slots.try_emplace(key, static_cast<int32_t>(base + slots.size()));
    if (added) {
        if (key == L"svg")
            svgSlot = at->second;
        else if (key == L"math")
            mathSlot = at->second;
    }
    return at->second;
}

int32_t OpenElementIndex::findSlot(const wchar_t *name, size_t length) const
{
    if (name == nullptr)
        return -1;
    fold(name, length);
    if (shared)
        if (const int32_t slot = shared->find(key); slot >= 0)
            return slot;
    auto at = slots.find(key);
    return at == slots.end() ? -1 : at->second;
}

void OpenElementIndex::opened(const wchar_t *name, size_t length, ZrNodeClass *node)
{
    if (node == nullptr)
        return;
    stackOf(slotOf(name, length))->push_back(Open{node, nextOrder++});
    open++;
    if (isServerControlName(name, length))
        serverControls++;
}

void OpenElementIndex::closedUpTo(const ZrNodeClass *from, const ZrNodeClass *stop)
{
    for (const ZrNodeClass *node = from; node != nullptr && node != stop; node = node->getParent()) {
        const StrStore *name = node->isElement() ? node->getTagName() : nullptr;
        if (name == nullptr)
            continue;
        const int32_t slot = findSlot(name->getString(), name->length());
        if (slot < 0 || static_cast<size_t>(slot) >= stacks.size())
            continue;
        std::vector<Open> &stack = stacks[static_cast<size_t>(slot)];
        if (!stack.empty() && stack.back().node == node) {
            stack.pop_back();
            open--;
            if (isServerControlName(name->getString(), name->length()))
                serverControls--;
        }
    }
}

OpenElementIndex::Open OpenElementIndex::innermost(const wchar_t *name, size_t length) const
{
    return innermost(findSlot(name, length));
}

OpenElementIndex::Open OpenElementIndex::innermost(const wchar_t *name) const
{
    return name != nullptr ? innermost(name, std::wcslen(name)) : Open{};
}

OpenElementIndex::Open OpenElementIndex::innermostExcept(const wchar_t *name, const ZrNodeClass *self) const
{
    const int32_t slot = name != nullptr ? findSlot(name, std::wcslen(name)) : -1;
    if (slot < 0 || static_cast<size_t>(slot) >= stacks.size()) return Open{};
    const std::vector<Open> &stack = stacks[static_cast<size_t>(slot)];
    if (stack.empty()) return Open{};
    if (stack.back().node != self) return stack.back();
    return stack.size() >= 2 ? stack[stack.size() - 2] : Open{};
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name, size_t length) const
{
    return static_cast<bool>(innermost(name, length));
}

bool OpenElementIndex::mayBeOpen(const wchar_t *name) const
{
    return static_cast<bool>(innermost(name));
}

bool OpenElementIndex::inForeignContent() const
{
    return static_cast<bool>(innermost(svgSlot)) || static_cast<bool>(innermost(mathSlot));
}
