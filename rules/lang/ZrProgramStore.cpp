#include "rules/lang/ZrProgramStore.h"

#include <cwchar>
#include <cwctype>

namespace {

bool isWordStart(wchar_t c) { return c == L'_' || std::iswalpha(static_cast<wint_t>(c)); }
bool isWordChar(wchar_t c) { return c == L'_' || std::iswalnum(static_cast<wint_t>(c)); }

}  // namespace

ZrProgramStore::ZrProgramStore(ErrorStore *givenStatus, int flags) : status(givenStatus)
{
    if (status == nullptr && (flags & 1) != 0) {
        status = new ErrorStore;
        ownsStatus = true;
    }
}

ZrProgramStore::~ZrProgramStore()
{
    if (ownsStatus) delete status;
}

void ZrProgramStore::tokenize(const StrStoreEx &text, int flags)
{
    if (viewOf != nullptr) return;
    source = text;
    functions.clear();
    if ((flags & 1) != 0) buildFunctionTable();
}

ZrProgramStore *ZrProgramStore::attach() const
{
    auto *view = new ZrProgramStore(nullptr, 0);
    view->viewOf = viewOf != nullptr ? viewOf : this;
    return view;
}

const StrStoreEx &ZrProgramStore::getSource() const
{
    return viewOf != nullptr ? viewOf->source : source;
}

uint64_t ZrProgramStore::getFunctionCount() const
{
    return viewOf != nullptr ? viewOf->getFunctionCount() : functions.getCount();
}

const StrStore *ZrProgramStore::getFunctionName(uint64_t index) const
{
    if (viewOf != nullptr) return viewOf->getFunctionName(index);
    const StrIntPair *entry = functions.get(index);
    return entry != nullptr ? &entry->text : nullptr;
}

bool ZrProgramStore::hasFunction(const wchar_t *name) const
{
    uint64_t n = getFunctionCount();
    for (uint64_t i = 0; i < n; i++)
        if (getFunctionName(i)->equals(name)) return true;
    return false;
}

// Words, comments and string literals as the rule language's lexer cuts them; a definition is
// the word "function" followed by a name.
void ZrProgramStore::buildFunctionTable()
{
    const wchar_t *s = source.getString();
    size_t n = source.length();
    size_t i = 0;
    bool afterFunction = false;
    while (i < n) {
        wchar_t c = s[i];
        if (c == L'/' && i + 1 < n && s[i + 1] == L'*') {
            size_t end = i + 2;
            while (end + 1 < n && !(s[end] == L'*' && s[end + 1] == L'/')) end++;
            if (end + 1 >= n) {
                if (status != nullptr) status->setError(98081601, L"unended comment");
                return;
            }
            i = end + 2;
        } else if (c == L'/' && i + 1 < n && s[i + 1] == L'/') {
            while (i < n && s[i] != L'\n' && s[i] != L'\r') i++;
        } else if (c == L'"' || c == L'\'') {
            size_t j = i + 1;
            while (j < n && s[j] != c) j += s[j] == L'\\' ? 2 : 1;
            i = j + 1;
            afterFunction = false;
        } else if (isWordStart(c)) {
            size_t j = i;
            while (j < n && isWordChar(s[j])) j++;
            if (afterFunction) {
                auto *entry = new StrIntPair(StrStore(s + i, s + j - 1, StrStore::allocExact));
                entry->value = static_cast<int64_t>(i);
                functions.push(entry);
                afterFunction = false;
            } else {
                afterFunction = j - i == 8 && std::wcsncmp(s + i, L"function", 8) == 0;
            }
            i = j;
        } else {
            if (c != L' ' && c != L'\t' && c != L'\n' && c != L'\r') afterFunction = false;
            i++;
        }
    }
}
