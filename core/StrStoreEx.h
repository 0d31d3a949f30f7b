#pragma once
// A wide string that remembers where its characters came from in the source document, so
// that messages about a value that was cut out, trimmed, unquoted or decoded still point at
// the right place. Locations are sparse: index 0 lives in the base location, other indexes in
// a table of entries ordered by index (CharPlaces), and any other character derives its place
// from the nearest recorded entry before it. Edits that cannot keep the places drop them all: no place is better than a wrong
// one. The string also carries a read cursor, a flag word for its users and attached texts.
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "core/CharPlaces.h"
#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"

// Lexical flags the rule lexer keeps in a source's user flags: the last token was a string
// (double-quoted or not), or was the last of the source.
enum : uint32_t {
    sourceTokenString = 0x1,
    sourceTokenLast = 0x2,
    sourceTokenDoubleQuoted = 0x4,
};

class ErrorStore;

class StrStoreEx : public StrStore {
public:
    StrStoreEx();
    StrStoreEx(int, int, int);  // without a buffer
    StrStoreEx(int, size_t capacity);
    explicit StrStoreEx(const StrStore &text);  // no location data
    explicit StrStoreEx(const wchar_t *text);   // no location data
    StrStoreEx(const StrStoreEx &other);
    // Flag bit 0: the text's capacity is exactly its length + 1.
    StrStoreEx(const StrStoreEx *source, unsigned flags);
    StrStoreEx(StrStoreEx &&other) noexcept;
    ~StrStoreEx();
    StrStoreEx &operator=(const StrStoreEx &other);
    StrStoreEx &operator=(StrStoreEx &&other) noexcept;
    // All of other but its characters, which this string already holds: places, cursor, user
    // flags and attached texts (for a copy whose characters are kept elsewhere).
    void copyAllButText(const StrStoreEx &other);
    // Exchanges everything, buffers and places included: a scratch text handed to its keeper
    // takes the keeper's old buffer for the next text instead of a copy being made. Inline: the
    // scanner hands over a text at every token.
    void swap(StrStoreEx &other) noexcept
    {
        StrStore::swap(other);
        std::swap(baseLoc, other.baseLoc);
        std::swap(pieces, other.pieces);
        std::swap(charLocs, other.charLocs);
        std::swap(flags, other.flags);
        std::swap(userFlags, other.userFlags);
        std::swap(pos, other.pos);
    }

    // ---- Location data ----
    bool hasLocData() const { return hasBaseLoc() || charLocs != nullptr; }
    bool hasBaseLoc() const { return (flags & baseLocValid) != 0; }
    bool hasCharLocTable() const { return charLocs != nullptr; }  // places beyond index 0
    // Inline, with getCharLoc: the scanner and the tag parser place every token and item.
    void setBaseLoc(const LocStore &location)
    {
        baseLoc = location;
        flags |= baseLocValid;
    }
    void setLocation(const LocStore &location, int64_t index);
    void setLocation(int64_t line, int64_t column, int64_t index);
    void adoptLocation(LocStore *location, int64_t index);  // takes ownership
    void createCharLocs();
    void reserveCharLocs(uint64_t count);  // entries, not characters
    const LocStore *getCharLoc(int64_t index) const
    {
        return index < 0 ? nullptr : entryAt(static_cast<uint64_t>(index));
    }
    // The recorded places beyond index 0 in the order of their indexes (empty without a table);
    // valid until places are set or removed.
    const CharPlaces &charLocEntries() const;
    bool hasValidCharLoc(int64_t index) const;
    void clearLocData();
    void clearBaseLocFlag() { flags &= ~baseLocValid; }
    void setBaseLocFlag() { flags |= baseLocValid; }

    // ---- Looking up locations ----
    // Modes: 0 the place itself; 1 and 2 with the length of the run on that line (1 without
    // trailing white space); 3 from the character to the end when both share a line; 4 from
    // the first character that is not white space. An index beyond the length throws; the
    // index equal to the length gives the place just after the last character.
    void getLocation(LocStore &out, int64_t index, int mode) const;
    // Any other integer index (a literal 0 would otherwise also fit the pointer form).
    template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
    void getLocation(LocStore &out, I index, int mode) const
    {
        getLocation(out, static_cast<int64_t>(index), mode);
    }
    // Never throws: a pointer outside the text gives an unknown location.
    void getLocation(LocStore &out, const wchar_t *ptr, int mode) const;
    void getLocationChecked(LocStore &out, int64_t index, int mode) const;
    LocStore locationAt(int64_t index, int mode) const;
    LocStore locationAtPtr(const wchar_t *ptr, int mode) const;
    LocStore runLocationAtPtr(const wchar_t *ptr) const;
    void getRunLocation(LocStore &out) const;
    void getStringLocation(LocStore &out) const;
    LocStore stringLocation() const;
    void getTrimmedLocation(LocStore &out) const;
    LocStore trimmedLocation() const;

    // ---- Editing; the plain setters and appends drop all location data ----
    StrStoreEx &setString(const StrStore &text);
    StrStoreEx &setStringA(const char *utf8);
    StrStoreEx &setText(const wchar_t *text, bool alsoPieces);
    StrStoreEx &setRange(const wchar_t *start, const wchar_t *end, bool alsoPieces);  // end inclusive
    StrStoreEx &append(const wchar_t *text);
    StrStoreEx &appendPlain(const StrStore &text);
    StrStoreEx &appendChar(wchar_t c);
    // Located appends keep the places of the appended characters.
    StrStoreEx &append(const StrStoreEx &other);
    // Flag bit 0: up to the last character of src.
    void appendRange(const StrStoreEx &src, int64_t start, int64_t end, uint32_t rangeFlags);
    void appendRange(const StrStoreEx &src, const wchar_t *start, const wchar_t *end);
    void appendRangeChecked(const StrStoreEx &src, int64_t start, int64_t end, uint32_t rangeFlags);
    // loc is the place of the first appended character (end inclusive).
    void appendRangeWithLoc(const wchar_t *start, const wchar_t *end, const LocStore &loc);
    void appendRangeWithLoc(const wchar_t *text, const LocStore &loc);
    // loc is the place of the last appended character.
    void appendRangeWithEndLoc(const wchar_t *start, const wchar_t *end, const LocStore &loc);
    StrStoreEx &prepend(const wchar_t *text, int64_t length = -1);
    // out = start..end (inclusive; null = first / last) with their places; out may be this
    // string. Flags: 1 trim the end, 2 trim the start, 4 with HTML white space.
    void getStringWithLoc(StrStoreEx &out, const wchar_t *start, const wchar_t *end, int rangeFlags);
    void getStringFrom(StrStoreEx &out, int64_t index);
    void trim();
    void trimLeft();
    void removeLast(int64_t n);
    // Inline: the scanner and the tag parser clear their texts at every token and item.
    void clear(bool alsoPieces = false)
    {
        StrStore::clear();
        if (alsoPieces && pieces)
            pieces.reset();
        pos = 0;
        userFlags = 0;
        flags &= ~baseLocValid;
        if (charLocs)
            charLocs.reset();
    }
    void clearAndReserve(size_t capacity, bool alsoPieces);
    void shrinkToFit();

    // ---- Located edits that rebuild the string (no pieces, cursor and user flags 0) ----
    // Only flag 4 (from the front) is supported; other flags throw.
    int64_t chopCharacters(int64_t n, int chopFlags);
    int64_t chopFront(int64_t n) { return chopCharacters(n, 4); }
    bool removeQuotes();
    // Flags: 2 skip an empty region, 4 skip an opening followed by "xml", 8 only an opening
    // followed by a name and '(' or '#'. Returns the number of regions replaced.
    int64_t replaceDelimited(const wchar_t *open, int64_t openLength, const wchar_t *close, int64_t closeLength,
                             const wchar_t *replacement, int64_t replacementLength, uint32_t delimitedFlags);
    // True when the recorded places from start to end (inclusive) leave one run of columns.
    bool hasColumnJump(const wchar_t *start, const wchar_t *end) const;

    // ---- Read cursor ----
    int64_t getPos() const { return pos; }
    void setPos(int64_t p);  // ignored beyond the length
    const wchar_t *getPosPtr() const;
    void setPosPtr(const wchar_t *p);
    void resetCursor();
    void skipWhitespace();         // tab, line feed, carriage return and space
    void skipLeadingWhitespace();  // from the start, the white space of texts
    bool skipHtmlWhitespace();
    bool isAtEndAfterWhitespace() const;
    bool skipChar(wchar_t c);
    bool skipCharEx(wchar_t c, uint32_t skipFlags);  // 1 no skip before c, 2 none after it
    // breakKind: 1 CR, 2 LF, 3 CR LF; not written for the last line.
    bool readLine(StrStore &out, uint32_t *breakKind);
    bool advanceToNextLine(int64_t *nextLine, int64_t *breakLength);
    // The quote the last token read from this string was written with ("" for none).
    const wchar_t *getQuoteText() const;
    void seek(uint64_t position);  // ignored beyond the length
    void movePos(int64_t delta);

    // ---- Attached texts ----
    bool hasPieces() const { return pieces != nullptr; }
    void setPiece(uint64_t index, const StrStore &text);
    StrStore *getPiece(uint64_t index) const;

    // ---- Users' flag word ----
    uint32_t getUserFlags() const { return userFlags; }
    void setUserFlags(uint32_t value) { userFlags = value; }

private:
    static constexpr uint32_t baseLocValid = 1;

    struct Pieces {
        std::unique_ptr<PointerArrayManagerT<StrStore>> texts;
        std::unique_ptr<PointerArrayManagerT<StrStoreEx>> located;
    };

    const LocStore *entryAt(uint64_t index) const
    {
        if (index == 0)
            return hasBaseLoc() ? &baseLoc : nullptr;
        return charLocs ? charLocs->find(index) : nullptr;
    }
    uint64_t usedEnd() const;
    int64_t offsetOf(const wchar_t *ptr) const;
    void copyLocationsFrom(const StrStoreEx &other);
    void copyPiecesFrom(const StrStoreEx &other);
    void deriveLocation(LocStore &out, int64_t index, int mode) const;
    void deriveMode3(LocStore &out, int64_t index) const;
    void addRunLength(LocStore &out, int64_t index, int64_t line0, bool dropTrailingSpace) const;
    // out (not src) = src's characters si..ei with their places; checks the range.
    static void extract(const StrStoreEx &src, StrStoreEx &out, int64_t si, int64_t ei);

    LocStore baseLoc;
    std::unique_ptr<Pieces> pieces;
    std::unique_ptr<CharPlaces> charLocs;
    uint32_t flags = 0;
    uint32_t userFlags = 0;
    int64_t pos = 0;
};
