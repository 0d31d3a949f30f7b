#pragma once
// What link adding keeps during a run: an index of the links table's rows by URL, so that a
// status update finds its row without scanning the table, and the links to fragments of the
// same document.
#include <cstddef>
#include <cstdint>
#include <string>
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
    // A link to a fragment of this document (from a style sheet): its URL, kept here at a byte
    // a character where they all allow it, and where it stands when that is known. Not a row
    // of the table: programs may empty, rebuild or write over the table's rows before the end
    // judges the fragments.
    struct FragmentLink {
        LocStore place;
        uint32_t start = 0;  // in fragmentBytes, or in fragmentWide when wide
        uint32_t length : 30 = 0;
        uint32_t placed : 1 = 0;
        uint32_t wide : 1 = 0;
    };
    std::vector<FragmentLink> fragmentLinks;
    std::string fragmentBytes;
    std::wstring fragmentWide;

    // Keeps a fragment link's URL; false when the characters kept would pass 32-bit offsets.
    bool keepFragmentUrl(FragmentLink &link, const wchar_t *url, size_t length);
    // The URL of a fragment link, widened into the caller's text.
    void fragmentUrl(const FragmentLink &link, std::wstring &out) const;

    // The index alone: a table emptied or rebuilt is indexed anew, and the fragment links stay.
    void clearIndex()
    {
        urlSlots = {};
        nextRowOfUrl = {};
        urlCount = 0;
        indexedRows = 0;
    }
};
