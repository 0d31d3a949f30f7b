#pragma once
// The lines of a FileStore in two blocks, with no heap block per line: every line's characters
// in one buffer, each non-empty line followed by a NUL (an empty line takes no character, or
// only its NUL where a document split in place has text after it), and a table of where each
// line starts: 16 bits an entry above a 64-bit base per block of 64 lines, and a block whose
// starts lie further apart than 16 bits reach keeps 64 bits an entry apart. A document of
// nothing but line ends costs a little over two bytes a line.
//
// A loaded document whose characters all lie below U+0100 is held at one byte a character: a
// reader of wide text gets a wide copy of the line, made on first asking and kept, and a long
// line (a quarter of the document or more) turns the whole table wide instead.
//
// Character pointers into the table stay valid until lines are added, changed or removed.
#include <cstdint>
#include <unordered_map>

// A reader's own room for a widened line: what it holds lasts until the reader's next read.
class WideLineRoom {
public:
    WideLineRoom() = default;
    WideLineRoom(const WideLineRoom &) = delete;
    WideLineRoom &operator=(const WideLineRoom &) = delete;
    WideLineRoom(WideLineRoom &&other) noexcept;
    WideLineRoom &operator=(WideLineRoom &&other) noexcept;
    ~WideLineRoom();
    // Room for at least n characters; what it held is lost.
    wchar_t *take(uint64_t n);
    void release();

private:
    wchar_t *chars = nullptr;
    uint64_t capacity = 0;
};

class LineTable {
public:
    LineTable() = default;
    // A block whose starts span more than spanLimit (at most 0xFFFF) is kept apart at 64 bits
    // an entry (tests make the limit small).
    explicit LineTable(uint64_t spanLimit) : spanLimit(spanLimit < kMaxSpan ? spanLimit : kMaxSpan) {}
    LineTable(const LineTable &other);
    LineTable &operator=(const LineTable &other);
    LineTable(LineTable &&other) noexcept;
    LineTable &operator=(LineTable &&other) noexcept;
    ~LineTable();

    uint64_t count() const { return lineCount; }
    bool isEmpty() const { return lineCount == 0; }
    // NUL-ended characters of line i (a line may hold NUL characters of its own).
    const wchar_t *text(uint64_t i) const
    {
        uint64_t n;
        return text(i, n);
    }
    // The same and its length, for a reader that needs both.
    const wchar_t *text(uint64_t i, uint64_t &n) const
    {
        uint64_t from, to;
        bounds(i, from, to);
        n = to > from ? to - from - 1 : 0;
        if (to <= from)
            return emptyLine();
        return narrow ? keptWideLine(i) : chars + from;
    }
    // The same characters for a reader that is done with them before its next read into the
    // room: a narrow line is widened there, so that reading every line once keeps no wide copy.
    const wchar_t *transientText(uint64_t i, WideLineRoom &room) const
    {
        uint64_t n;
        return transientText(i, room, n);
    }
    const wchar_t *transientText(uint64_t i, WideLineRoom &room, uint64_t &n) const
    {
        uint64_t from, to;
        bounds(i, from, to);
        n = to > from ? to - from - 1 : 0;
        if (to <= from)
            return emptyLine();
        return narrow ? widenedLine(i, from, n, room) : chars + from;
    }
    // The same with the table's own room, for its store's passes over the lines.
    const wchar_t *transientText(uint64_t i) const { return transientText(i, ownRoom); }
    const wchar_t *transientText(uint64_t i, uint64_t &n) const { return transientText(i, ownRoom, n); }
    // One byte a character (NUL-ended; null unless the table is narrow and the line has no
    // character above U+00FF), valid until the table changes or a read turns it wide.
    bool isNarrow() const { return narrow; }
    const unsigned char *narrowText(uint64_t i) const
    {
        uint64_t n;
        return narrowText(i, n);
    }
    // The same and the line's length (set also where the answer is null).
    const unsigned char *narrowText(uint64_t i, uint64_t &n) const
    {
        uint64_t from, to;
        bounds(i, from, to);
        n = to > from ? to - from - 1 : 0;
        if (!narrow || isWideLine(i))
            return nullptr;
        return to > from ? bytes + from : reinterpret_cast<const unsigned char *>("");
    }
    uint64_t length(uint64_t i) const
    {
        uint64_t from, to;
        bounds(i, from, to);
        return to > from ? to - from - 1 : 0;
    }
    // Characters held, NULs included.
    uint64_t charCount() const { return used; }

    // The characters may lie in this table.
    void push(const wchar_t *chars, uint64_t n);
    void appendToLast(const wchar_t *chars, uint64_t n);
    // Line i becomes the given characters; every later line moves. The characters may not lie
    // in this table.
    void replace(uint64_t i, const wchar_t *chars, uint64_t n);
    void removeLast();
    void clear();    // keeps both blocks for reuse (a narrow table's are freed)
    void release();  // frees both blocks
    void reserve(uint64_t lines, uint64_t chars);
    void shrinkToFit();

    // The lines read as one text where they lie, a space between two lines: every line ends in
    // one character (an empty line without one gains it, so the lines after it move), and every
    // end but the last becomes a space. Answers the characters (NUL-ended) and their number.
    // Until endJoinedText() the lines are not NUL-ended, their lengths still hold, and nothing
    // may change them.
    const wchar_t *joinInPlace(uint64_t &length);
    // Every line NUL-ended again; an empty line keeps its end character.
    void endJoinedText();

    // Takes over a buffer from std::malloc holding length characters (capacity at least
    // length + 1) and makes it the lines, split at CR LF, CR and LF, in place: no second copy
    // of the document is made. The table was empty. Answers the style of the first line end
    // (1 CR, 2 LF, 3 CR LF, 0 none). Lines of characters below U+0100 become narrow.
    uint32_t adoptAndSplit(wchar_t *buffer, uint64_t length, uint64_t capacity);
    // Wide lines from now on; a narrow table's kept copies and transient buffer go.
    void makeWide();

private:
    static const wchar_t *emptyLine();
    static constexpr uint64_t kBlockLines = 64;
    static constexpr uint64_t kMaxSpan = 0xFFFF;
    // A base with this bit holds, below it, the number of the block's entries kept apart.
    static constexpr uint64_t kApart = uint64_t{1} << 63;
    uint64_t start(uint64_t i) const
    {
        const uint64_t base = bases[i / kBlockLines];
        if (base & kApart) [[unlikely]]
            return apart[(base & ~kApart) * kBlockLines + i % kBlockLines];
        return base + offsets[i];
    }
    // Starts i and i + 1; without blocks kept apart (nearly every table) with no test of the
    // block: the readers' passes take this for each line, several times.
    void bounds(uint64_t i, uint64_t &from, uint64_t &to) const
    {
        if (apartCount == 0) [[likely]] {
            from = bases[i / kBlockLines] + offsets[i];
            to = bases[(i + 1) / kBlockLines] + offsets[i + 1];
            return;
        }
        boundsApart(i, from, to);
    }
    void boundsApart(uint64_t i, uint64_t &from, uint64_t &to) const;
    // Appending to a block that stays within its span is the split's step for every line.
    void setStart(uint64_t i, uint64_t value)
    {
        if (i % kBlockLines != 0 && i <= written) {
            const uint64_t base = bases[i / kBlockLines];
            if (!(base & kApart) && value >= base && value - base <= spanLimit) {
                offsets[i] = static_cast<uint16_t>(value - base);
                written = i < written ? written : i + 1;
                return;
            }
        }
        setStartApart(i, value);
    }
    void setStartApart(uint64_t i, uint64_t value);
    // The split's step, the next entry of a table without blocks kept apart: blockBase is the
    // base of entry i's block, kept by the caller.
    void appendStart(uint64_t i, uint64_t value, uint64_t &blockBase)
    {
        if (i % kBlockLines != 0 && apartCount == 0 && value - blockBase <= spanLimit) {
            offsets[i] = static_cast<uint16_t>(value - blockBase);
            written = i + 1;
            return;
        }
        setStart(i, value);
        blockBase = bases[i / kBlockLines];
    }
    // Entries from..to (ascending) become value(i, old), a block at a time, so that no block
    // is judged by entries half changed.
    template <class Value>
    void rewriteStarts(uint64_t from, uint64_t to, Value value);
    void storeBlock(uint64_t block, const uint64_t *values, uint64_t n, bool fresh);
    void resizeStarts(uint64_t capacity, const wchar_t *what);
    void growChars(uint64_t needed);
    void shrinkChars();  // the character block to what is used
    void growStarts(uint64_t entries);
    const wchar_t *keptWideLine(uint64_t i) const;
    const wchar_t *widenedLine(uint64_t i, uint64_t from, uint64_t n, WideLineRoom &room) const;
    // The bytes become wide characters in a block of their own; kept copies stay.
    void widenChars() const;
    void freeWideCopies() const;

    // The form may change on reading (widenChars), hence mutable.
    mutable wchar_t *chars = nullptr;
    mutable unsigned char *bytes = nullptr;
    mutable bool narrow = false;
    // Of a narrow table: a wide copy by line, once asked for, and the room of transientText.
    mutable std::unordered_map<uint64_t, wchar_t *> wideCopies;
    // Of a narrow table: a bit per line with a character above U+00FF, whose wide copy is
    // its text (its bytes are only its room).
    mutable uint64_t *wideBits = nullptr;
    bool isWideLine(uint64_t i) const { return wideBits != nullptr && ((wideBits[i / 64] >> (i % 64)) & 1) != 0; }
    mutable WideLineRoom ownRoom;
    uint64_t used = 0;
    mutable uint64_t charCapacity = 0;  // bytes while narrow
    // lineCount + 1 entries once there is a line: start i is bases[i / kBlockLines] +
    // offsets[i], or apart's entry where the base says so.
    uint16_t *offsets = nullptr;
    uint64_t *bases = nullptr;
    uint64_t *apart = nullptr;  // kBlockLines entries a block kept apart
    uint64_t apartCount = 0;
    uint64_t apartCapacity = 0;  // in blocks
    uint64_t written = 0;        // entries written since the table was empty
    uint64_t lineCount = 0;
    uint64_t startCapacity = 0;
    uint64_t spanLimit = kMaxSpan;
};
