// The read cursor of a FileStore: fetching lines, peeking, skipping and reading up to a
// delimiter or a token, as the XML reader and the engine parse through it.
#include <cwchar>

#include "core/WideText.h"
#include "text/FileStore.h"
#include "text/TextUtils.h"

namespace {

// Finds the first place in the range where all n characters fit, or gives null. The end is a
// pointer and not a zero character, so a zero inside a line does not stop the search. n has to be
// at least 1, because find[0] is read first; the callers see to that. With 5 characters in the
// range and n = 3, p tries the offsets 0, 1 and 2.
const wchar_t *findInRange(const wchar_t *from, const wchar_t *end, const wchar_t *find, size_t n)
{
    for (const wchar_t *p = from; p + n <= end; ++p) {
        if (*p == find[0] && std::wmemcmp(p, find, n) == 0)
            return p;
    }
    return nullptr;
}

// Where a read up to a terminator stops: on the terminator, or at the text's end; line -1 when
// the read started outside the text.
struct LineWalkStop {
    int64_t line = -1;
    int64_t column = 0;
    bool found = false;
};

// Reads the lines of source from (index, column) up to the terminator (n characters) into
// target, when given, a piece a line with the last one left open. A terminator at a line's start
// closes an empty piece only with keepEmptyLast.
LineWalkStop readLinesUntil(const FileStore &source, int64_t index, int64_t column, FileStore *target,
                            const wchar_t *terminator, size_t n, int pieceFlags, bool keepEmptyLast)
{
    const int64_t count = source.getLineCount();
    // Each line is searched by itself, so a terminator that is split over a line break is not
    // matched.
    while (index >= 0 && index < count) {
        const LineRef line = source.getLine(index);
        const wchar_t *s = line->getString();
        int64_t length = static_cast<int64_t>(line->length());
        // A column past the line's end counts as the end, which gives an empty rest instead of a
        // pointer outside the line.
        const wchar_t *from = s + (column < length ? column : length);
        const wchar_t *found = findInRange(from, s + length, terminator, n);
        if (found != nullptr) {
            // The test is against the line's start and not against from: when the read begins at
            // column 3 and the terminator stands right there, an empty piece is still added. The
            // end passed to StrStore is the last character itself, hence found - 1.
            if (target && (found > s || keepEmptyLast))
                target->addLine(StrStore(from, found - 1, StrStore::allocExact), pieceFlags | FileStore::addLeaveOpen);
            return {index, found - s, true};
        }
        if (target)
            target->addLine(StrStore(from, s + length - 1, StrStore::allocExact), pieceFlags);
        if (index + 1 >= count)
            return {index, length, false};
        ++index;
        column = 0;
    }
    // Reached when the starting index is outside the text; line -1 tells the caller to leave the
    // cursor alone.
    return {};
}

}  // namespace

LineRef FileStore::cursorLine() const
{
    return getLine(cursorLineIndex());
}

// Takes indexes counted from 0, while the cursor counts lines and columns from 1. The reading
// methods below go through here so that the shift is made in one place.
void FileStore::moveCursor(int64_t lineIndex, int64_t columnIndex)
{
    cursor.setLine(lineIndex + 1);
    cursor.setColumn(columnIndex + 1);
}

void FileStore::resetLocation()
{
    cursor.setFirstLine();
}

// Line and column count from 1 here. A value of 0 or less leaves that part of the cursor as it is,
// so one of the two can be set alone.
void FileStore::setCursor(int64_t line, int64_t column)
{
    if (line > 0)
        cursor.setLine(line);
    if (column > 0)
        cursor.setColumn(column);
}

void FileStore::setColumnFromPointer(const wchar_t *pointer)
{
    const LineRef line = cursorLine();
    if (line == nullptr || pointer == nullptr)
        return;
    const wchar_t *start = line->getString();
    // A pointer outside the current line's text is ignored. The end itself is allowed: in a line
    // of 4 characters it gives column 5, the position after the last one.
    if (pointer >= start && pointer <= start + line->length())
        cursor.setColumn(pointer - start + 1);
}

const wchar_t *FileStore::setCurrentLine(int64_t index, LocStore *location)
{
    const LineRef line = getLine(index);
    if (line == nullptr)
        return nullptr;
    cursorState.fetchedLine = index + 1;
    cursor.setLine(index + 1);
    cursor.setColumn(-1);
    // The location is copied before readLineAtCursor moves on, so it names the line returned and
    // not the next one.
    if (location)
        *location = cursor;
    // The text is not copied: the pointer belongs to the stored line and is good only as long as
    // that line is.
    currentLineText = line->getString();
    return currentLineText;
}

// Unlike setCurrentLine, this leaves the cursor where it is and records just the fetched line.
const wchar_t *FileStore::getLineTextAt(int64_t index)
{
    const LineRef line = getLine(index);
    if (line == nullptr)
        return nullptr;
    cursorState.fetchedLine = index + 1;
    currentLineText = line->getString();
    return currentLineText;
}

const wchar_t *FileStore::readLineAtCursor(LocStore *location)
{
    int64_t index = cursorLineIndex();
    const wchar_t *line = setCurrentLine(index, location);
    if (line == nullptr)
        return nullptr;
    cursor.setLine(index + 2);
    cursor.setColumn(-1);
    return line;
}

const wchar_t *FileStore::peekPointer() const
{
    const LineRef line = cursorLine();
    if (line == nullptr)
        return nullptr;
    int64_t column = cursorColumnIndex();
    // A column equal to the length is valid and points at the closing zero, so callers see 0 at a
    // line's end; beyond it there is no pointer.
    if (column > static_cast<int64_t>(line->length()))
        return nullptr;
    return line->getString() + column;
}

// 0 stands for the end of a line as well as for no position at all; isAtEnd tells whether the text
// is over.
wchar_t FileStore::peekChar() const
{
    const wchar_t *p = peekPointer();
    return p ? *p : 0;
}

wchar_t FileStore::peekNextChar(int flags) const
{
    const wchar_t *p = peekPointer();
    if (p == nullptr || *p == 0)
        return 0;
    ++p;
    // Flag 1 skips whitespace after the current character, but not past the end of the line.
    if (flags & 1) {
        while (*p && isWhitespaceChar(*p))
            ++p;
    }
    return *p;
}

bool FileStore::isAtEnd() const
{
    int64_t index = cursorLineIndex();
    int64_t count = getLineCount();
    if (index >= count)
        return true;
    // The end of an earlier line is not the end of the text. An empty store is at its end already
    // through the test above.
    if (index == count - 1)
        return cursorColumnIndex() >= static_cast<int64_t>(getLineLength(index));
    return false;
}

bool FileStore::isAtString(const wchar_t *find, int flags)
{
    const wchar_t *p = peekPointer();
    if (p == nullptr || find == nullptr)
        return false;
    if (flags & 1) {
        while (*p && isWhitespaceChar(*p))
            ++p;
    }
    if (!beginsWith(p, find))
        return false;
    // Flag 2 moves the cursor past the match, including whitespace skipped under flag 1: with two
    // spaces before a 4-character find, the cursor goes from column 1 to column 7. Without a match
    // it stays.
    if (flags & 2)
        setColumnFromPointer(p + std::wcslen(find));
    return true;
}

bool FileStore::findCharInLine(wchar_t c, int flags) const
{
    const wchar_t *p = peekPointer();
    if ((flags & 1) == 0 || p == nullptr || *p == 0 || c == 0)
        return false;
    // The character under the cursor does not count, as the search starts after it. c = 0 was
    // refused above because wcschr would find the closing zero.
    return std::wcschr(p + 1, c) != nullptr;
}

bool FileStore::isStringAheadInLine(const wchar_t *find, int flags) const
{
    const wchar_t *p = peekPointer();
    if ((flags & 1) == 0 || p == nullptr || *p == 0 || find == nullptr || find[0] == 0)
        return false;
    return std::wcsstr(p + 1, find) != nullptr;
}

// Moves to the next character that is no whitespace, passing over line ends and empty lines. When
// there is none up to the text's end, the cursor stays where it was, and readToken has to allow
// for that.
void FileStore::skipWhitespace()
{
    int64_t count = getLineCount();
    int64_t column = cursorColumnIndex();
    for (int64_t index = cursorLineIndex(); index >= 0 && index < count; ++index, column = 0) {
        const LineRef line = getLine(index);
        const wchar_t *s = line->getString();
        for (int64_t i = column; i < static_cast<int64_t>(line->length()); ++i) {
            if (!isWhitespaceChar(s[i])) {
                moveCursor(index, i);
                return;
            }
        }
    }
}

// Leaves the cursor on c, not behind it, or at the text's end when c does not come. The target has
// to be another store, because its lines are cleared before this one is read.
void FileStore::readUntilChar(FileStore *target, wchar_t c, int flags)
{
    if ((flags & 1) == 0)
        return;
    int pieceFlags = flags & (addUnescapeBasic | addDecodeReferences);
    if (target) {
        target->clearLines();
        // An open last line would take the first piece as its continuation.
        target->cursorState.lastLineOpen = false;
    }
    const LineWalkStop stop =
        readLinesUntil(*this, cursorLineIndex(), cursorColumnIndex(), target, &c, 1, pieceFlags, false);
    if (stop.line >= 0)
        moveCursor(stop.line, stop.column);
}

// Returns 0 when find was reached, and the cursor then stands behind it. -3 means it did not come:
// the target holds the rest of the text and the cursor is at its end. -1 and -2 stand for a
// missing target and a missing find.
int FileStore::readUntilString(FileStore *target, const wchar_t *find, int flags)
{
    if (target == nullptr)
        return -1;
    if (find == nullptr)
        return -2;
    if ((flags & 1) == 0)
        return 0;
    int pieceFlags = flags & addUnescapeBasic;
    target->clearLines();
    target->cursorState.lastLineOpen = false;
    size_t n = std::wcslen(find);
    if (n == 0)
        return 0;
    // The last piece stays open even when empty: a text that ends with a line break before the
    // terminator keeps it.
    const LineWalkStop stop =
        readLinesUntil(*this, cursorLineIndex(), cursorColumnIndex(), target, find, n, pieceFlags, true);
    if (stop.line >= 0)
        moveCursor(stop.line, stop.column + (stop.found ? static_cast<int64_t>(n) : 0));
    return stop.found ? 0 : -3;
}

// Stays within the current line and returns the column of c, counted from 1, or 0 when it is not
// found. The search starts after the cursor's character, so a c under the cursor is passed over
// and a column found is at least 2.
int64_t FileStore::readUntilCharEx(StrStoreEx *out, wchar_t c, int flags)
{
    if (out)
        out->clear();
    if ((flags & 1) == 0)
        return 0;
    const wchar_t *p = peekPointer();
    if (p == nullptr || *p == 0)
        return 0;
    const wchar_t *found = std::wcschr(p + 1, c);
    if (found == nullptr || c == 0)
        return 0;
    if (out)
        out->setRange(p, found - 1, false);
    setColumnFromPointer(found);
    return cursor.getColumn();
}

// Flag 1 is required, flag 2 collapses whitespace in the result and flag 4 goes on over line ends,
// each of which becomes one space. Text is collected apart and handed to out only on a match, so a
// search that fails leaves out empty.
void FileStore::readUntilStringEx(StrStoreEx &out, const wchar_t *find, int flags)
{
    out.clear();
    if ((flags & 1) == 0 || find == nullptr || find[0] == 0)
        return;
    size_t n = std::wcslen(find);
    StrStore collected;
    int64_t count = getLineCount();
    int64_t index = cursorLineIndex();
    int64_t column = cursorColumnIndex();
    bool first = true;
    while (index >= 0 && index < count) {
        const LineRef line = getLine(index);
        const wchar_t *s = line->getString();
        int64_t length = static_cast<int64_t>(line->length());
        const wchar_t *start = s + (column < length ? column : length);
        // The search starts after the cursor's character, on the first line only.
        const wchar_t *from = first && start < s + length ? start + 1 : start;
        const wchar_t *found = findInRange(from, s + length, find, n);
        if (found != nullptr) {
            collected.append(start, found - start);
            moveCursor(index, found - s + static_cast<int64_t>(n));
            if (flags & 2)
                collected.collapseWhitespace(0);
            out.setString(collected);
            return;
        }
        if ((flags & 4) == 0 || index + 1 >= count)
            return;
        collected.append(start, s + length - start);
        collected.appendChar(L' ');
        ++index;
        column = 0;
        first = false;
        moveCursor(index, 0);
    }
}

// Returns 0 with a token in out, or 1 when no token is left.
int FileStore::readToken(StrStore &out, int mode)
{
    out.clear();
    skipWhitespace();
    const wchar_t *p = peekPointer();
    // Whitespace can still be here when skipWhitespace found nothing else and did not move; the
    // loop then runs to the closing zero.
    while (p != nullptr && *p != 0 && isWhitespaceChar(*p))
        ++p;
    if (p == nullptr || *p == 0)
        return 1;
    int64_t index = cursorLineIndex();
    LineRef line = getLine(index);
    const wchar_t *s = line->getString();
    wchar_t c = *p;
    if (c == L'"' || c == L'\'') {
        const wchar_t *start = p + 1;
        int64_t count = getLineCount();
        for (;;) {
            const wchar_t *close = std::wcschr(start, c);
            if (close != nullptr) {
                out.append(start, close - start);
                moveCursor(index, close - s + 1);
                return 0;
            }
            // A quoted token may go over several lines, joined by a space, and an unclosed one
            // ends with the text. A quote, ab, a line break, cd and a quote give "ab cd".
            out.append(start);
            if (index + 1 >= count) {
                moveCursor(index, static_cast<int64_t>(line->length()));
                return 0;
            }
            out.appendChar(L' ');
            line = getLine(++index);
            // s has to follow the line, because the cursor column is worked out as close - s.
            s = start = line->getString();
            moveCursor(index, 0);
        }
    }
    if (c == L'/' || c == L'<' || c == L'=' || c == L'>') {
        out.appendChar(c);
        moveCursor(index, p - s + 1);
        return 0;
    }
    // The first character is taken whatever it is, so each call moves forward even on a character
    // that no class below accepts.
    const wchar_t *end = p + 1;
    if (mode == 1) {
        while (*end && isXmlNameChar(*end))
            ++end;
    } else {
        while (*end && (isAlphaChar(*end) || isDigitChar(*end) || *end == L'-'))
            ++end;
    }
    out.append(p, end - p);
    moveCursor(index, end - s);
    return 0;
}
