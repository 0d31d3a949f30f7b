#pragma once
// The links the engine found, published to rule programs as nine parallel rule-language
// arrays indexed by a link's position in "links". The table only points into the variable
// table; binding finds or adds the nine variables, clearing makes them undefined.
#include <cstdint>

class SymbolValueEntry;
class SymbolValueStore;
class VarStore;

class LinksTable {
public:
    enum Column : int {
        links = 0,          // the URL
        statusIntLocal,     // status number of a local check
        statusStringLocal,  // status text of a local check
        flags,              // kind flags of the link
        types,              // where it was found, such as "img src"
        line,
        character,
        expectedMediaType,
        comments,  // notes, such as an image's alternative text
        columnCount
    };
    static const wchar_t *const variableNames[columnCount];

    void bind(SymbolValueStore &variables);
    bool isBound() const { return entries[0] != nullptr; }
    // Makes all nine variables undefined; the references stay.
    void clear();
    // The variable of a column; null while unbound.
    VarStore *variable(Column which) const;

private:
    SymbolValueEntry *entries[columnCount] = {};
};
