#pragma once
// A text document held as wide lines (one block of characters and a table of line starts, see
// LineTable) with a read cursor: loaded from bytes with character-set detection (byte-order
// mark, the caller's choice, a declared charset, a fallback), written as UTF-8. Every document,
// XML file and report text passes through it.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/LocStore.h"
#include "core/PointerArrayManagerT.h"
#include "core/StrStore.h"
#include "core/StrStoreEx.h"
#include "text/LineTable.h"
#include "text/TextEncoding.h"

class ErrorStore;

// One line of a FileStore as read-only text, pointing into the store: valid until the store's
// lines change.
class FileLine : public StrStoreBase {
public:
    FileLine() = default;
    FileLine(const wchar_t *chars, uint64_t n)
    {
        string = const_cast<wchar_t *>(chars);  // never written through
        stringLength = n;
    }
};

// A line or none (an index out of range), used like a pointer to the line.
class LineRef {
public:
    LineRef() = default;
    LineRef(const wchar_t *chars, uint64_t n) : line(chars, n), present(true) {}
    const FileLine *operator->() const { return &line; }
    const FileLine &operator*() const { return line; }
    explicit operator bool() const { return present; }
    bool operator==(std::nullptr_t) const { return !present; }

private:
    FileLine line;
    bool present = false;
};

class FileStore {
public:
    static constexpr int kLoadOk = 1;
    static constexpr int kLoadFailed = -1000000000;
    // Open attempts of loads and writes that retry, and the pause between them.
    static constexpr int kOpenAttempts = 5;
    static constexpr int kOpenRetryPauseMs = 200;

    // Flags of addLine / addLineOwned.
    enum : int {
        addLeaveOpen = 0x1,
        addUnescapeBasic = 0x2,
        addOpenUnlessLineFeed = 0x4,
        addDecodeReferences = 0x8,
        addSpaceWhenJoining = 0x10,
        addCloseFirst = 0x20,
    };
    // Flags of loading.
    enum : int {
        loadCollapseCrCrLf = 0x1,
        loadDeclaredCharset = 0x4,
        loadRetryOpen = 0x8,
        loadUnknownAsUtf8 = 0x10,
        loadFirst2048Bytes = 0x20,
        loadRefuseBinary = 0x40,
        // UTF-8 read as a style sheet is: bytes that are no UTF-8 become U+FFFD, not a failure.
        loadReplaceBadUtf8 = 0x80,
        loadSkipValidity = 0x2000,
    };
    // Flags of findLine.
    enum : int {
        findCaseSensitive = 0x1,
        findMoveCursor = 0x2,  // the cursor goes to the match
        findAnywhere = 0x4,    // anywhere in the line, else at its start after white space
        findInFirst50Lines = 0x8,
    };
    // Flags of getText, getTextWithLocations and getTextLength.
    enum : int {
        textCrLf = 0x2,               // getText: CR LF between lines, else LF
        textAppend = 0x8,             // getText: append to the output
        textSpaceBetween = 0x2,       // getTextWithLocations: one space between lines
        lengthWithoutLineEnds = 0x2,  // getTextLength: count characters only
        lengthCrLfEstimate = 0x1,     // getTextLength: 1.5 per line end when the style is unknown
    };
    // Flags of writeFile and writeFileEx: the encoding, the mark and what happens after.
    enum : int {
        writeUtf16Le = 0x1,
        writeCodePageZero = 0x2,
        writeAppend = 0x4,  // appending: no byte order mark
        writeUtf8 = 0x8,
        writeUtf16Be = 0x10,
        writeUtf8IfNoCodePage = 0x20,
        writeUtf16IfNoCodePage = 0x40,
        writeDeleteLines = 0x80,  // the lines go once written
        writeNoByteOrderMark = 0x100,
        writeUtf8NoMarkIfNoCodePage = 0x200,
    };
    // Results of writing besides 0 (success) and -1 (cannot open).
    static constexpr int kWriteFailed = -2;
    static constexpr int kWriteRefused = -3;  // unsupported code page or empty newline text

    FileStore();
    FileStore(const FileStore &) = delete;
    FileStore &operator=(const FileStore &other);
    FileStore &operator=(FileStore &&other);
    ~FileStore();

    // Flags bit 0 keeps the error.
    void reset(int flags);
    void shrinkToFit();

    // ---- Lines ----
    void addLine(const wchar_t *text, int flags);
    void addLine(const StrStore &text, int flags);
    // Takes *line over (it becomes null); null stands for an empty line.
    void addLineOwned(StrStore **line, int flags);
    // The same for n characters that do not lie in this store, without a heap copy of them
    // first: report writers add many short lines.
    void addLineChars(const wchar_t *text, size_t n, int flags);
    void addEmptyLine();
    void addLineEx(StrStoreEx &text);
    // The document starts with count empty lines (kept as a number, not held) and, for spaces
    // > 0, an open line of that many spaces: a text cut from a larger one keeps its places.
    void setEmptyLines(int64_t count, int64_t spaces);
    // The index of the first line held: the empty lines before it, which setEmptyLines gives,
    // have nothing to read, so a pass over the lines may start here.
    int64_t firstHeldLine() const { return static_cast<int64_t>(leadingLines); }
    void appendLines(const FileStore &other);
    LineRef getLine(int64_t index) const
    {
        if (index < 0 || index >= getLineCount())
            return LineRef();
        return getLineUnchecked(index);
    }
    LineRef getLineUnchecked(int64_t index) const
    {
        if (static_cast<uint64_t>(index) < leadingLines)
            return LineRef(L"", 0);
        const uint64_t held = static_cast<uint64_t>(index) - leadingLines;
        uint64_t n;
        const wchar_t *chars = lines.text(held, n);
        return LineRef(chars, n);
    }
    // The line's length without making its wide form (0 for a missing line).
    uint64_t getLineLength(int64_t index) const
    {
        if (index < 0 || index >= getLineCount() || static_cast<uint64_t>(index) < leadingLines)
            return 0;
        return lines.length(static_cast<uint64_t>(index) - leadingLines);
    }
    // The line's characters (NUL-ended) and their number, for a reader that is done with them
    // before its next read into the room or a change of the lines: a line held at one byte a
    // character is widened into the room, so that a pass over every line keeps no wide copy of
    // the document. Null for a missing line.
    const wchar_t *readLineChars(int64_t index, uint64_t &n, WideLineRoom &room) const
    {
        n = 0;
        if (index < 0 || index >= getLineCount())
            return nullptr;
        if (static_cast<uint64_t>(index) < leadingLines)
            return L"";
        const uint64_t held = static_cast<uint64_t>(index) - leadingLines;
        return lines.transientText(held, room, n);
    }
    // readLineChars as a line: missing when the line is.
    LineRef readLine(int64_t index, WideLineRoom &room) const
    {
        uint64_t n = 0;
        const wchar_t *chars = readLineChars(index, n, room);
        return chars != nullptr ? LineRef(chars, n) : LineRef();
    }
    // Hands line index (which exists) to read as (characters, number): bytes when it is held
    // at one byte a character, else wide characters; answers what read answers. For a pass
    // that needs no wide form.
    template <class Reader>
    auto visitLine(int64_t index, Reader &&read) const
    {
        if (static_cast<uint64_t>(index) < leadingLines)
            return read(L"", uint64_t{0});
        const uint64_t held = static_cast<uint64_t>(index) - leadingLines;
        uint64_t n;
        if (const unsigned char *narrowChars = lines.narrowText(held, n))
            return read(narrowChars, n);
        return read(lines.text(held), n);
    }
    // The lines are held at one byte a character (their wide forms are made when asked for).
    bool linesAreNarrow() const { return lines.isNarrow(); }
    // Line index becomes text; false when there is no such line.
    bool setLine(int64_t index, const wchar_t *text);
    int64_t getLineCount() const { return static_cast<int64_t>(leadingLines + lines.count()); }
    bool isEmpty() const { return leadingLines == 0 && lines.isEmpty(); }
    int64_t getCompleteLineCount() const;
    void removeLastLine();
    void clearLines();
    bool equals(const FileStore &other) const;
    int64_t collapseBlankLines();
    void decodeReferencesInLines();
    bool hasNonWhitespaceLine() const;
    bool hasNonHtmlWhitespaceLine() const;
    bool allLinesBlank() const;
    LineRef firstNonEmptyLine() const;
    void recomputeLineLengths();
    // Flags: find*. -2 for null, -1 when not found.
    int64_t findLine(const wchar_t *text, int flags);
    // The line with each tab as a space, in out (empty for a missing line).
    const StrStore &getLineTabsExpanded(StrStore &out, int64_t index) const;
    // The line as UTF-8 in a new array that the caller frees with delete[]; null when missing.
    bool getLineA(char **out, int64_t index, LocStore *location);
    int64_t getLineUtf8Length(int64_t index) const;
    int getLineEndLength() const;

    // ---- Whole text ----
    // Flags: textCrLf, textAppend.
    StrStore &getText(StrStore &out, int flags) const;
    // Flags: textSpaceBetween. Returns the number of lines.
    int64_t getTextWithLocations(StrStoreEx &out, int flags) const;
    // Flags: lengthWithoutLineEnds, lengthCrLfEstimate.
    int64_t getTextLength(int flags) const;

    // ---- The lines lent as one text ----
    // The held lines as one text where they lie, a space between two lines (see
    // LineTable::joinInPlace), so that a reader of the whole document needs no copy of it: the
    // characters and their number. Null, with nothing changed, for a store without lines or one
    // that starts with empty lines it does not hold. Until takeBackLines() the lines are read by
    // their lengths only (they are not NUL-ended) and may not change.
    const wchar_t *lendLinesAsText(uint64_t &length);
    void takeBackLines();

    // ---- Loading: 1 or kLoadFailed (the error holder says why) ----
    // A regular file is read from its start, anything else (a pipe) as a stream to its end; a
    // folder, a read error and memory that runs out fail the load with their own errors. A path
    // in double quotes names the file inside them unless a file has the path as given.
    int loadFile(const wchar_t *path, const wchar_t *mode, const EncodingSpec &enc, int flags);
    int loadFile(const wchar_t *path, int flags);
    int loadFile(const StrStore &path, int flags);
    int loadFile(const wchar_t *path, const wchar_t *mode, int codePage, int flags);
    int loadFile(const StrStore &path, int codePage, int flags);
    int loadFileEx(FILE **file, bool close, const EncodingSpec &enc, int flags);
    int loadFileEx(FILE **file, bool close, int codePage, int flags);
    int loadWholeFile(FILE *file, const EncodingSpec &enc, int flags);
    // length counts two terminating zero bytes after the document.
    int decodeBytes(const char *bytes, int64_t length, const EncodingSpec &enc, int flags);
    void splitTextIntoLines();

    // ---- Writing: 0, -1 cannot open, kWriteFailed, kWriteRefused; flags write* ----
    int writeFile(FILE *file, const wchar_t *newline, int flags);
    int writeFileToPath(const StrStore &path, int codePage, int byteOrderMark, const wchar_t *newline, int flags);
    int writeFile(const StrStore &path, const wchar_t *newline, int flags);
    // byteOrderMark: -1 as loaded, else on (non-zero) or off.
    int writeFileEx(FILE *file, int codePage, int byteOrderMark, const wchar_t *newline, int flags);

    // ---- State ----
    int32_t getCodePage() const { return codePage; }
    bool isUnicodeCodePage() const;
    bool hasByteOrderMark() const { return (loadFlags & 1) != 0; }
    // Bytes that were no UTF-8 became U+FFFD (loadReplaceBadUtf8).
    bool hasReplacedBytes() const { return (loadFlags & 2) != 0; }
    void setByteOrderMarkFlag(bool on);
    static int byteOrderMarkKind(int codePage, int *kind);
    uint32_t getLineEndStyle() const { return lineEndStyle; }
    void setLineEndStyle(uint32_t style) { lineEndStyle = style; }
    void setDocumentType(int type);
    uint32_t getDocumentType() const { return documentType; }
    // A word the host keeps with the document; nothing here reads it.
    int32_t getHostWord() const { return hostWord; }
    void setHostWord(int32_t word) { hostWord = word; }
    void setFileName(const wchar_t *path);
    const StrStore *getFileName() const { return fileName; }
    bool hasError() const;
    ErrorStore *getErrorInfo() const { return errors; }
    // The decoded text between decodeBytes and splitTextIntoLines; the lines hold it after.
    const StrStoreEx &getDecodedText() const { return text; }
    // What the last load and additions left behind.
    struct CursorState {
        int64_t decodedSize = -1;   // characters of the last decoded text
        int64_t fetchedLine = -1;   // 1-based number of the line last fetched
        bool lastLineOpen = false;  // the last addition left its last line open
    };
    const CursorState &getCursorState() const { return cursorState; }
    // Waits between open attempts; tests make them short.
    void setRetryPauseMs(int ms) { retryPauseMs = ms; }

    // ---- Cursor reading ----
    void resetLocation();
    int64_t getCursorLine() const { return cursor.getLine(); }
    const LocStore &getCursor() const { return cursor; }
    void setCursor(int64_t line, int64_t column);
    void setColumnFromPointer(const wchar_t *pointer);
    const wchar_t *setCurrentLine(int64_t index, LocStore *location);
    const wchar_t *getLineTextAt(int64_t index);
    const wchar_t *readLineAtCursor(LocStore *location);
    wchar_t peekChar() const;
    const wchar_t *peekPointer() const;
    wchar_t peekNextChar(int flags) const;
    bool isAtEnd() const;
    bool isAtString(const wchar_t *text, int flags);
    bool findCharInLine(wchar_t c, int flags) const;
    bool isStringAheadInLine(const wchar_t *text, int flags) const;
    void skipWhitespace();
    void readUntilChar(FileStore *target, wchar_t c, int flags);
    int readUntilString(FileStore *target, const wchar_t *text, int flags);
    int64_t readUntilCharEx(StrStoreEx *out, wchar_t c, int flags);
    void readUntilStringEx(StrStoreEx &out, const wchar_t *text, int flags);
    int readToken(StrStore &out, int mode);
    int readName(StrStore &out) { return readToken(out, 1); }
    void getLocation(LocStore &out, int64_t line, int64_t column, int64_t length) const;
    void getEndLocation(LocStore &out) const;

private:
    void setError(uint32_t code, const StrStore &message);
    // The character set decodeBytes reads the bytes (NUL-ended) in; byteOrderMark tells
    // whether they begin with one.
    EncodingSpec chooseEncoding(const char *bytes, uint64_t size, const EncodingSpec &given, int flags,
                                bool &byteOrderMark) const;
    void addPiece(const wchar_t *piece, size_t n, int flags, bool continueLast);
    int decodeFailure(int64_t converted, const EncodingSpec &given, const EncodingSpec &chosen, const char *bytes,
                      uint64_t size);
    // The cursor's line index (0-based) and column index (0-based, >= 0).
    int64_t cursorLineIndex() const { return cursor.getLine() - 1; }
    int64_t cursorColumnIndex() const { return cursor.getColumn() > 0 ? cursor.getColumn() - 1 : 0; }
    LineRef cursorLine() const;
    // Line index for a pass over the lines that is done with it before its next line: a line
    // held at one byte a character is widened into the table's own room (see readLineChars).
    LineRef passLine(int64_t index) const
    {
        if (static_cast<uint64_t>(index) < leadingLines)
            return LineRef(L"", 0);
        const uint64_t held = static_cast<uint64_t>(index) - leadingLines;
        uint64_t n;
        const wchar_t *chars = lines.transientText(held, n);
        return LineRef(chars, n);
    }
    // Holds the leading empty lines as lines, for the rare edits that work on held lines.
    void holdLeadingLines();
    void moveCursor(int64_t lineIndex, int64_t columnIndex);

    LineTable lines;
    // Empty lines before the held ones: line index i is held line i - leadingLines.
    uint64_t leadingLines = 0;
    // By held line.
    PointerArrayManagerT<StrStoreEx> *locatedLines = nullptr;
    const wchar_t *currentLineText = nullptr;
    ErrorStore *errors = nullptr;
    CursorState cursorState;
    StrStore *fileName = nullptr;
    StrStoreEx text;
    LocStore cursor;
    int32_t codePage = 0;
    uint32_t documentType = 0;
    uint32_t lineEndStyle = 0;
    uint32_t loadFlags = 0;
    int32_t hostWord = 0;
    int retryPauseMs = kOpenRetryPauseMs;
};
