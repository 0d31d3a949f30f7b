#pragma once
// What link adding keeps during a run: an index of the links table's rows by URL, so that a
// status update finds its row without scanning the table, and the links to fragments of the
// same document.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/PointerArrayManagerT.h"
#include "core/StrStoreEx.h"

struct LinkState {
    // The rows of each URL in table order, and for each URL the first row that may still be
    // unmarked (rows are only ever marked, so the search never looks back).
    struct Rows {
        std::vector<int64_t> rows;
        size_t firstOpen = 0;
    };
    std::unordered_map<std::wstring, Rows> rowsByUrl;
    int64_t indexedRows = 0;  // rows of the table already in the index
    PointerArrayManagerT<StrStoreEx> fragmentLinks{true};

    void clear()
    {
        rowsByUrl.clear();
        indexedRows = 0;
        fragmentLinks.clear();
    }
};
