/*
 * Ties each link column to a rule variable by name; until bind has run, clearing does nothing and
 * lookups answer null.
 */
#include "engine/LinksTable.h"

#include "rules/lang/SymbolValueStore.h"

// The order must follow Column, whose values index this array and entries alike.
const wchar_t *const LinksTable::variableNames[LinksTable::columnCount] = {
    L"links",      L"links_statusint_loc", L"links_statusstring_loc", L"links_flags",   L"linkstypes",
    L"links_line", L"links_char",          L"links_expmediatype",     L"linkscomments",
};

void LinksTable::bind(SymbolValueStore &variables)
{
    for (int i = 0; i < columnCount; i++)
        entries[i] = variables.findOrAdd(variableNames[i]);
}

void LinksTable::clear()
{
    // bind fills every entry, so the first stands for all.
    if (!isBound())
        return;
    for (SymbolValueEntry *entry : entries)
        entry->value.clear();
}

VarStore *LinksTable::variable(Column which) const
{
    return which >= 0 && which < columnCount && entries[which] ? &entries[which]->value : nullptr;
}
