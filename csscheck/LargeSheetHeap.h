#pragma once
// The check of a large style sheet grows the heap by megabytes in small blocks (its records,
// line places, names and messages), and faulted in page by page that cost as much as the check
// itself. While such a check runs, the heap grows in one stretch advised onto huge pages; the
// allocator gets its own settings back when the check ends. A small sheet changes nothing, so
// that it costs what it uses and not a whole large page: the last large page is resident whole
// however little of it is used, up to 4 bytes a character of a sheet at the threshold.
#include <cstddef>
#include <cstdint>

class LargeSheetHeap {
public:
    // Sheets from this many characters on are large.
    static constexpr size_t largeSheetChars = size_t{512} << 10;

    explicit LargeSheetHeap(size_t sheetChars);
    ~LargeSheetHeap();
    LargeSheetHeap(const LargeSheetHeap &) = delete;
    LargeSheetHeap &operator=(const LargeSheetHeap &) = delete;

    // The heap stretch asked for a sheet of that length: 0 for a small sheet, else whole huge
    // pages, bounded.
    static size_t stretchFor(size_t sheetChars);
    // The allocator's settings were changed and are restored at the end.
    bool isActive() const { return active; }

private:
    bool active = false;
};
