#pragma once
// What link adding keeps during a run: an index of the links table's rows by URL, so that a
// status update finds its row without scanning the table, and the links to fragments of the
// same document.
#include <cstdint>
#include <vector>

#include "core/LocStore.h"

struct LinkState {
    // One distinct URL of the table, in an open-addressed table of a power-of-two size. Rows
    // are kept as row + 1 (0: none). The URL's text is read from the table's own cell, not
    // copied: a page's every link would otherwise be held twice at the run's peak.
    struct UrlSlot {
        uint32_t firstOpen = 0;  // the first row that may still be unmarked (rows are only
                                 // ever marked, so the search never looks back)
        uint32_t last = 0;       // the URL's last row; 0 marks an empty slot
        uint32_t hash = 0;
    };
    std::vector<UrlSlot> urlSlots;
    std::vector<uint32_t> nextRowOfUrl;  // per row, the next row with the same URL (+ 1)
    size_t urlCount = 0;
    int64_t indexedRows = 0;  // rows of the table already in the index
    // A link to a fragment of this document (from a style sheet): its row of the table, whose
    // cell keeps the URL, and where it stands when that is known.
    struct FragmentLink {
        uint32_t row = 0;
        bool placed = false;
        LocStore place;
    };
    std::vector<FragmentLink> fragmentLinks;

    void clear()
    {
        urlSlots = {};
        nextRowOfUrl = {};
        urlCount = 0;
        indexedRows = 0;
        fragmentLinks = {};
    }
};
