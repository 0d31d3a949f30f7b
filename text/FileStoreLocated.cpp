// The parts of a FileStore that keep source places: lines rebuilt from located text, the text
// with its places, and locations of cursor positions.
#include <memory>

#include "text/FileStore.h"

// Cuts the text into pieces, each ending at a line end or where the source line changes, and hands
// each to addLine. A located copy is kept only for a piece whose columns do not run on by one; for
// other lines getLocation answers with the line and column asked for.
void FileStore::addLineEx(StrStoreEx &source)
{
    try {
        if (!source.hasLocData() || source.isEmpty()) {
            addLine(source, 0);
            return;
        }
        const wchar_t *s = source.getString();
        int64_t n = static_cast<int64_t>(source.length());
        int64_t previousLine = -1;
        int64_t i = 0;
        while (i < n) {
            LocStore first;
            source.getLocation(first, i, 0);
            int64_t pieceLine = first.getLine();
            if (previousLine >= 0 && pieceLine > previousLine + 1) {
                for (int64_t k = previousLine + 1; k < pieceLine; ++k)
                    addLine(L"", 0);
            }
            // The piece ends at a line end or where the source line changes.
            int64_t j = i;
            bool contiguous = true;
            LocStore previous = first;
            while (j < n && s[j] != L'\r' && s[j] != L'\n') {
                // The first character is taken without a check, so each round of the outer loop
                // moves on by at least one character.
                if (j > i) {
                    LocStore here;
                    source.getLocation(here, j, 0);
                    if (here.getLine() != pieceLine)
                        break;
                    if (here.getColumn() != previous.getColumn() + 1)
                        contiguous = false;
                    previous = here;
                }
                ++j;
            }
            bool continues = cursorState.lastLineOpen && !lines.isEmpty();
            // Taken before addLine, which may extend the open last line; afterwards the old length
            // could not be told from the new text.
            int64_t earlier = continues ? static_cast<int64_t>(lines.length(lines.count() - 1)) : 0;
            StrStore piece;
            piece.setStringN(s + i, static_cast<size_t>(j - i));
            addLine(piece, 0);
            if (!contiguous) {
                if (locatedLines == nullptr)
                    locatedLines = new PointerArrayManagerT<StrStoreEx>();
                auto located = std::make_unique<StrStoreEx>();
                // The located copy has to cover the whole store line, because getLocation uses the
                // column as an index into it: with 4 characters already there, the new piece
                // starts at index 4.
                if (earlier > 0) {
                    StrStore before;
                    before.setStringN(lines.text(lines.count() - 1), static_cast<size_t>(earlier));
                    located->appendPlain(before);
                }
                located->appendRange(source, i, j - 1, 0);
                locatedLines->setAt(located.release(), lines.count() - 1, true, 0);
            }
            previousLine = pieceLine;
            // A piece that stopped at a change of source line skips nothing here. A line end that
            // closes the text adds no empty line after it.
            if (j < n && (s[j] == L'\r' || s[j] == L'\n'))
                j += (s[j] == L'\r' && j + 1 < n && s[j + 1] == L'\n') ? 2 : 1;
            i = j;
        }
    } catch (const Exception &) {
        reset(0);
        addLine(L"Exception 2023091501 in FileStore::addLineEx()", 0);
    }
}

int64_t FileStore::getTextWithLocations(StrStoreEx &out, int flags) const
{
    const uint64_t n = static_cast<uint64_t>(getLineCount());
    int64_t total = getTextLength(lengthWithoutLineEnds) + static_cast<int64_t>(n);
    out.reserve(static_cast<size_t>(total) + 1024);
    for (uint64_t i = 0; i < n; ++i) {
        const LineRef line = passLine(static_cast<int64_t>(i));
        // locatedLines is indexed like lines, without the leading lines: with 2 of them, line
        // index 5 has its entry at 3.
        const StrStoreEx *located = locatedLines && i >= leadingLines ? locatedLines->get(i - leadingLines) : nullptr;
        int64_t lineNumber = static_cast<int64_t>(i) + 1;
        if (located != nullptr)
            out.append(*located);
        else if (line != nullptr)
            out.appendRangeWithLoc(line->getString(), LocStore(lineNumber, 1));
        if ((flags & textSpaceBetween) && i + 1 < n) {
            int64_t column = static_cast<int64_t>(line ? line->length() : 0) + 1;
            out.appendRangeWithLoc(L" ", LocStore(lineNumber, column));
        }
    }
    return static_cast<int64_t>(n);
}

void FileStore::getLocation(LocStore &out, int64_t line, int64_t column, int64_t length) const
{
    const StrStoreEx *located = locatedLines && line > 0 && static_cast<uint64_t>(line - 1) >= leadingLines
                                    ? locatedLines->get(static_cast<uint64_t>(line - 1) - leadingLines)
                                    : nullptr;
    // Columns count from 1, and one of 0 or less is taken as the first. An index equal to the
    // length, the place after the last character, is still answered from the located line.
    int64_t index = column > 0 ? column - 1 : 0;
    if (located != nullptr && index <= static_cast<int64_t>(located->length()))
        located->getLocation(out, located->getString() + index, 0);
    else
        out = LocStore(line, column);
    if (length >= 0)
        out.setLength(length);
}

void FileStore::getEndLocation(LocStore &out) const
{
    out.reset();
    const int64_t n = getLineCount();
    if (n == 0)
        return;
    // The isEmpty test keeps count() - 1 from wrapping when the store has leading lines only.
    const StrStoreEx *located = locatedLines && !lines.isEmpty() ? locatedLines->get(lines.count() - 1) : nullptr;
    if (located != nullptr) {
        located->getLocation(out, static_cast<int64_t>(located->length()), 0);
        out.setLength(-1);
        return;
    }
    out = LocStore(n, static_cast<int64_t>(getLineLength(n - 1)) + 1);
}
