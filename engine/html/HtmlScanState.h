#pragma once
// Where the HTML scanner stands in the document and which constructs it has open. The engine
// keeps it between calls, so that each call cuts the next token from where the last stopped.
// The pointers point into the job's document lines, which stay put during a run, or, where the
// lines are held at one byte a character, into lineRoom, which the next line's read overwrites
// (readLine moves what outlives the line); every walk is bounded by lineEnd, since a line may
// hold NUL characters. A long line held at one byte a character is read in pieces into
// pieceRoom, each ending just after a '>', so that the line is never held wide whole.
#include <cstdint>

#include "text/LineTable.h"

struct HtmlScanState {
    // Characters of the line being scanned: [lineText, lineEnd). lineText is null before the
    // first line and after the last, and the next call then reads a line first.
    const wchar_t *lineText = nullptr;
    const wchar_t *lineEnd = nullptr;
    const wchar_t *cursor = nullptr;
    const wchar_t *lineStart = nullptr;
    // Where a line held at one byte a character is read wide.
    WideLineRoom lineRoom;
    // A long line's piece: [lineText, lineEnd) are its characters from pieceOffset on, and
    // pieceMore says the line goes on after them. Lines of pieceLineMin characters or more
    // are read in pieces of at most pieceChars (tests make both small).
    WideLineRoom pieceRoom;
    uint64_t pieceOffset = 0;
    bool pieceMore = false;
    uint64_t pieceChars = uint64_t{1} << 15;
    uint64_t pieceLineMin = uint64_t{1} << 16;
    // Whether the line holds a NUL character, which a token's copy turns into U+FFFD: asked
    // once per line instead of once per token.
    bool lineHasNul = true;
    // Start of the character data, or of the markup text, not yet copied into the token.
    const wchar_t *textStart = nullptr;
    const wchar_t *markupStart = nullptr;
    // The opening quotation mark of the open quoted string and its line.
    const wchar_t *quoteStart = nullptr;
    const wchar_t *quoteLineStart = nullptr;
    const wchar_t *quoteLineEnd = nullptr;
    int64_t quoteLine = -1;
    // The piece offset of quoteLineStart.
    uint64_t quoteOffset = 0;
    // The terminator of an open "?>", "-->" or "##>" construct.
    const wchar_t *endDelimiter = L"";
    // Its first character, or 0: never one the markup scan steps over.
    int32_t endDelimiterChar = 0;
    // The open quotation mark; ']' for an open Miva macro, 'x' for none.
    int32_t quoteChar = 'x';
    // 0-based index of the line the next read takes.
    int64_t nextLineIndex = 0;
    // The '<' the markup scan stopped at and reported: the scan starts again there, and a text
    // error about the same character would be a second message for one fault.
    const wchar_t *reportedLessThan = nullptr;
    // Set by a rule built-in: the program whose flag decides the unescaped-'>' message.
    int32_t greaterThanProgram = -1;

    bool markupStarted = false;
    bool hasText = false;
    bool inComment = false;
    bool scriptInComment = false;  // a "<script" inside the comment: its end tag ends no script
    bool inCdata = false;
    bool cdataAfterScriptComment = false;
    bool cdataAfterStyleComment = false;
    bool inDelimited = false;
    bool inServerCode = false;
    bool tokenDone = false;
    bool inQuote = false;
    bool serverCodeInMarkup = false;
    bool delimitedInMarkup = false;
    bool markupHadEmbedded = false;
    bool declaration = false;        // the markup begins "<!"
    bool lastLineCopyEmpty = false;  // the line break follows a line that added nothing
    // Character data: how much of the token is known to be white space, and whether a
    // character that is not was found.
    int64_t blankScanned = 0;
    bool textNotBlank = false;

    // Back to the start of the document, nothing open.
    void rewind()
    {
        const int32_t program = greaterThanProgram;
        const uint64_t chars = pieceChars, lineMin = pieceLineMin;
        *this = HtmlScanState();
        greaterThanProgram = program;
        pieceChars = chars;
        pieceLineMin = lineMin;
    }
};
