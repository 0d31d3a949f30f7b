/*
 * Keeps a document's lines in a LineTable, preceded by leadingLines, a plain count of empty lines
 * that hold no characters; a document index less that count is the held index. Text comes in
 * through the addLine forms, which meet in addLineChars: it splits at line ends and hands the
 * pieces to addPiece, while cursorState.lastLineOpen tells the next call whether its first piece
 * continues the last line. Larger edits build a new table and move it in, so pointers to line
 * characters do not outlast them.
 */
#include "text/FileStore.h"

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "core/ErrorStore.h"
#include "core/Utf8.h"
#include "core/WideText.h"
#include "text/CharacterReferences.h"
#include "text/CodePages.h"
#include "text/LineEnds.h"

FileStore::FileStore() = default;

FileStore::~FileStore()
{
    delete errors;
    delete fileName;
    delete locatedLines;
}

void FileStore::reset(int flags)
{
    delete fileName;
    fileName = nullptr;
    text.clear(true);
    documentType = 0;
    loadFlags = 0;
    codePage = 0;
    lineEndStyle = 0;
    cursorState.decodedSize = cursorState.fetchedLine = -1;
    cursorState.lastLineOpen = false;
    cursor.reset();
    cursor.setFirstLine();
    lines.release();
    leadingLines = 0;
    delete locatedLines;
    locatedLines = nullptr;
    currentLineText = nullptr;
    if ((flags & 1) == 0) {
        delete errors;
        errors = nullptr;
    }
}

FileStore &FileStore::operator=(const FileStore &other)
{
    // Self-assignment has to leave early, since reset would empty the source. The cursor, the
    // document type and the located lines are not copied and stay as reset leaves them.
    if (&other == this)
        return *this;
    reset(0);
    lines = other.lines;
    leadingLines = other.leadingLines;
    if (other.errors != nullptr && other.errors->isSet())
        errors = new ErrorStore(*other.errors);
    if (other.fileName != nullptr)
        fileName = new StrStore(static_cast<const StrStoreBase &>(*other.fileName));
    loadFlags = other.loadFlags;
    cursorState = other.cursorState;
    codePage = other.codePage;
    text = other.text;
    lineEndStyle = other.lineEndStyle;
    return *this;
}

FileStore &FileStore::operator=(FileStore &&other)
{
    if (&other == this)
        return *this;
    reset(0);
    // reset has freed this store's own objects, so the pointers can be taken over; each is nulled
    // in other, whose destructor would otherwise free it a second time. locatedLines moves along
    // with lines because it is indexed by held line.
    lines = std::move(other.lines);
    leadingLines = other.leadingLines;
    other.leadingLines = 0;
    locatedLines = other.locatedLines;
    other.locatedLines = nullptr;
    errors = other.errors;
    other.errors = nullptr;
    fileName = other.fileName;
    other.fileName = nullptr;
    loadFlags = other.loadFlags;
    cursorState = other.cursorState;
    codePage = other.codePage;
    text = std::move(other.text);
    lineEndStyle = other.lineEndStyle;
    return *this;
}

void FileStore::shrinkToFit()
{
    if (fileName)
        fileName->shrinkToFit();
    lines.shrinkToFit();
    text.shrinkToFit();
}

// ---- lines ---------------------------------------------------------------------------------

// The characters go straight into the line table, which copies them (its own included): a copy
// made first cost two allocations per line, as many as a short report's lines take otherwise.
void FileStore::addLine(const wchar_t *line, int flags)
{
    if (line == nullptr)
        line = L"";
    addLineChars(line, std::wcslen(line), flags);
}

void FileStore::addLine(const StrStore &line, int flags)
{
    const wchar_t *text = line.getString();
    addLineChars(text != nullptr ? text : L"", text != nullptr ? line.length() : 0, flags);
}

void FileStore::addEmptyLine()
{
    // After an addition that left its line open this closes that line instead of adding one,
    // because the empty piece continues it.
    addLineOwned(nullptr, 0);
}

namespace {

// Length of the line end at p before end (CR LF and LF CR count as one), 0 when none.
int lineEndLength(const wchar_t *p, const wchar_t *end)
{
    // p must lie before end. Two equal characters are two line ends: in CR CR LF the first CR
    // gives 1 and the remaining pair gives 2.
    const bool pair = p + 1 < end;
    if (*p == L'\r')
        return pair && p[1] == L'\n' ? 2 : 1;
    if (*p == L'\n')
        return pair && p[1] == L'\r' ? 2 : 1;
    return 0;
}

}  // namespace

// Adds one piece as a new line or to the open last line.
void FileStore::addPiece(const wchar_t *piece, size_t n, int flags, bool continueLast)
{
    // Owns the unescaped text until the function ends, since piece points into it from then on.
    // Unescaping comes after the split in addLineChars, so its result is not split again.
    std::unique_ptr<StrStore> unescaped;
    if (flags & addUnescapeBasic) {
        StrStore *made = nullptr;
        StrStore source(0, 0, 0);
        source.setStringN(piece, n);
        unescapeBasicEntities(&made, source, 0x17);
        unescaped.reset(made != nullptr ? made : new StrStore(std::move(source)));
        piece = unescaped->getString();
        n = unescaped->length();
    }
    if (!continueLast) {
        lines.push(piece, n);
        return;
    }
    // Needs at least one held line, which addLineChars checks; with none, count() - 1 would wrap
    // to a huge index.
    const uint64_t last = lines.count() - 1;
    const uint64_t lastLength = lines.length(last);
    // "ab" and "cd" join as "ab cd", while a last line that is empty or already ends in a space
    // gets no extra one.
    if ((flags & addSpaceWhenJoining) && lastLength > 0 && lines.text(last)[lastLength - 1] != L' ')
        lines.appendToLast(L" ", 1);
    lines.appendToLast(piece, n);
}

void FileStore::addLineOwned(StrStore **line, int flags)
{
    StrStore *source = line != nullptr ? *line : nullptr;
    if (line != nullptr)
        *line = nullptr;
    std::unique_ptr<StrStore> owner(source);
    if (owner && (flags & addDecodeReferences)) {
        decodeCharacterReferences(*owner, 0);
        // The full decoding replaces the basic one: "&amp;lt;" has become "&lt;", and a second
        // pass would turn that into "<".
        flags &= ~addUnescapeBasic;
    }
    // addLineChars sends text with this flag here, so leaving it set would make the two call each
    // other without end.
    flags &= ~addDecodeReferences;
    if (owner)
        addLineChars(owner->getString(), owner->length(), flags);
    else
        addLineChars(L"", 0, flags);
}

void FileStore::addLineChars(const wchar_t *text, size_t n, int flags)
{
    // Decoding needs a text it may change, so the characters are copied and go through
    // addLineOwned, which comes back without the flag. This happens before the split, so a line
    // end that decoding yields starts a new line.
    if (flags & addDecodeReferences) {
        auto *owned = new StrStore(0, 0, 0);
        owned->setStringN(text, n);
        addLineOwned(&owned, flags);
        return;
    }
    if (flags & addCloseFirst)
        cursorState.lastLineOpen = false;
    bool leaveOpen = (flags & addLeaveOpen) != 0;
    // With this flag "ab\n" completes its line, while "ab", "ab\r" and an empty text leave it
    // open.
    if ((flags & addOpenUnlessLineFeed) && !(n > 0 && text[n - 1] == L'\n'))
        leaveOpen = true;
    // An open line with no line to continue (all lines were removed) starts a new one rather
    // than dropping the text.
    bool continueLast = cursorState.lastLineOpen && !lines.isEmpty();

    const wchar_t *start = n > 0 ? text : L"";
    const wchar_t *end = start + n;
    const wchar_t *stop = findLineEnd(start, end);
    if (stop == end) {
        addPiece(start, n, flags, continueLast);
    } else {
        addPiece(start, static_cast<size_t>(stop - start), flags, continueLast);
        const wchar_t *p = stop + lineEndLength(stop, end);
        // A line end that finishes the text adds no empty line after it: "a\nb\n" gives "a" and
        // "b", and "a\n\n" gives "a" and "". Pieces after the first start lines of their own, even
        // when the first continued an open line.
        while (p < end) {
            stop = findLineEnd(p, end);
            addPiece(p, static_cast<size_t>(stop - p), flags, false);
            if (stop == end)
                break;
            p = stop + lineEndLength(stop, end);
        }
    }
    cursorState.lastLineOpen = leaveOpen;
}

void FileStore::setEmptyLines(int64_t count, int64_t spaces)
{
    if (!isEmpty())
        clearLines();
    // A nested document deep in its page would otherwise hold and read an empty line for
    // every line above it.
    leadingLines = count > 0 ? static_cast<uint64_t>(count) : 0;
    cursorState.lastLineOpen = false;
    if (spaces > 0) {
        StrStore *line = new StrStore(0, static_cast<size_t>(spaces) + 1);
        line->appendCharRepeated(L' ', spaces);
        // With count 3 and spaces 4 the store has 4 lines, and the next text added continues the
        // open one at line index 3, character index 4.
        addLineOwned(&line, addLeaveOpen);
    }
}

void FileStore::appendLines(const FileStore &other)
{
    // Each line as addLine would add it: a line holding a line end becomes several.
    const int64_t n = other.getLineCount();
    // The count is taken beforehand and each line is copied before it is added, so other may be
    // this store, whose table changes as it grows. The first line continues a last line left open.
    for (int64_t i = 0; i < n; ++i) {
        const LineRef held = other.passLine(i);
        StrStore line(0, 0, 0);
        line.setStringN(held->getString(), held->length());
        addLine(line, 0);
    }
}

const wchar_t *FileStore::lendLinesAsText(uint64_t &length)
{
    length = 0;
    if (leadingLines > 0 || lines.isEmpty())
        return nullptr;
    // Empty lines gain a character: the lines may move.
    currentLineText = nullptr;
    return lines.joinInPlace(length);
}

void FileStore::takeBackLines()
{
    lines.endJoinedText();
}

void FileStore::holdLeadingLines()
{
    if (leadingLines == 0)
        return;
    LineTable held;
    held.reserve(leadingLines + lines.count(), lines.charCount());
    for (uint64_t i = 0; i < leadingLines; ++i)
        held.push(nullptr, 0);
    for (uint64_t i = 0; i < lines.count(); ++i)
        held.push(lines.transientText(i), lines.length(i));
    if (locatedLines != nullptr) {
        auto *moved = new PointerArrayManagerT<StrStoreEx>();
        for (uint64_t i = 0; i < locatedLines->getCount(); ++i)
            if (locatedLines->get(i) != nullptr)
                moved->setAt(locatedLines->takeAt(i), i + leadingLines, true, 0);
        delete locatedLines;
        locatedLines = moved;
    }
    lines = std::move(held);
    // Zeroed last, because the loops and the index shift above still need the count.
    leadingLines = 0;
}

bool FileStore::setLine(int64_t index, const wchar_t *line)
{
    if (index < 0 || index >= getLineCount())
        return false;
    // From here index is a held index, so a leading empty line can be replaced too.
    holdLeadingLines();
    StrStore copy(line ? line : L"");
    lines.replace(static_cast<uint64_t>(index), copy.getString(), copy.length());
    return true;
}

int64_t FileStore::getCompleteLineCount() const
{
    int64_t n = getLineCount();
    return cursorState.lastLineOpen && n > 0 ? n - 1 : n;
}

void FileStore::removeLastLine()
{
    if (!lines.isEmpty())
        lines.removeLast();
    else if (leadingLines > 0)
        --leadingLines;
}

void FileStore::clearLines()
{
    lines.clear();
    leadingLines = 0;
}

bool FileStore::equals(const FileStore &other) const
{
    if (&other == this)
        return true;
    if (getLineCount() != other.getLineCount())
        return false;
    for (int64_t i = 0; i < getLineCount(); ++i) {
        const LineRef a = passLine(i), b = other.passLine(i);
        const uint64_t n = a->length();
        // Lengths are compared first because wmemcmp reads n characters from both lines; NUL
        // characters inside a line are compared too. A leading empty line equals a held line of
        // length 0.
        if (n != b->length() || std::wmemcmp(a->getString(), b->getString(), n) != 0)
            return false;
    }
    return true;
}

int64_t FileStore::collapseBlankLines()
{
    holdLeadingLines();
    uint64_t n = lines.count();
    auto blank = [&](uint64_t i) {
        const LineRef line = passLine(static_cast<int64_t>(i));
        return line->isEmpty() || line->isAllWhitespace();
    };
    // Nothing changes unless two blank lines stand together, so "a", "", "b", "" keeps its blank
    // end and the result is 0.
    bool twoInARow = false;
    for (uint64_t i = 1; i < n && !twoInARow; ++i)
        twoInARow = blank(i) && blank(i - 1);
    if (!twoInARow)
        return 0;
    // Blank lines at the end go, and of each other run the first stays: "a", "", "", "b", ""
    // becomes "a", "", "b", and the result is 2.
    uint64_t keepEnd = n;
    while (keepEnd > 0 && blank(keepEnd - 1))
        --keepEnd;
    LineTable rebuilt;
    for (uint64_t i = 0; i < keepEnd; ++i) {
        if (blank(i) && i > 0 && blank(i - 1))
            continue;
        rebuilt.push(lines.transientText(i), lines.length(i));
    }
    int64_t removed = static_cast<int64_t>(n - rebuilt.count());
    // Only the lines change; the rest of the document stays.
    lines = std::move(rebuilt);
    return removed;
}

void FileStore::decodeReferencesInLines()
{
    LineTable decoded;
    for (uint64_t i = 0; i < lines.count(); ++i) {
        StrStore line(0, 0, 0);
        line.setStringN(lines.transientText(i), lines.length(i));
        decodeCharacterReferences(line, 0);
        decoded.push(line.getString(), line.length());
    }
    lines = std::move(decoded);
}

bool FileStore::hasNonWhitespaceLine() const
{
    for (uint64_t i = 0; i < lines.count(); ++i) {
        if (passLine(static_cast<int64_t>(i))->hasNonWhitespace())
            return true;
    }
    return false;
}

bool FileStore::hasNonHtmlWhitespaceLine() const
{
    for (uint64_t i = 0; i < lines.count(); ++i) {
        if (passLine(static_cast<int64_t>(i))->hasNonHtmlWhitespace())
            return true;
    }
    return false;
}

bool FileStore::allLinesBlank() const
{
    return !hasNonWhitespaceLine();
}

LineRef FileStore::firstNonEmptyLine() const
{
    for (uint64_t i = 0; i < lines.count(); ++i) {
        if (lines.length(i) > 0)
            return getLineUnchecked(static_cast<int64_t>(i));
    }
    return LineRef();
}

void FileStore::recomputeLineLengths()
{
    // Each line ends at its first NUL character.
    LineTable cut;
    // A line of 5 characters with a NUL at index 2 comes out with length 2.
    for (uint64_t i = 0; i < lines.count(); ++i) {
        const wchar_t *line = lines.transientText(i);
        cut.push(line, std::wcslen(line));
    }
    lines = std::move(cut);
}

int64_t FileStore::findLine(const wchar_t *find, int flags)
{
    if (find == nullptr)
        return -2;
    int64_t n = getLineCount();
    if ((flags & findInFirst50Lines) && n > 50)
        n = 50;
    for (int64_t i = 0; i < n; ++i) {
        const wchar_t *s = passLine(i)->getString();
        int64_t at;
        if (flags & findAnywhere) {
            at = (flags & findCaseSensitive) ? findString(s, find) : findStringNoCase(s, find);
        } else {
            const wchar_t *p = s;
            while (*p && isWhitespaceChar(*p))
                ++p;
            bool match = (flags & findCaseSensitive) ? beginsWith(p, find) : beginsWithNoCase(p, find);
            at = match ? p - s : -1;
        }
        if (at < 0)
            continue;
        if (flags & findMoveCursor)
            setCursor(i + 1, at + 1);
        return i;
    }
    return -1;
}

const StrStore &FileStore::getLineTabsExpanded(StrStore &out, int64_t index) const
{
    const LineRef line = getLine(index);
    if (line == nullptr) {
        out.clear();
        return out;
    }
    // Works on a copy and puts one space for one tab, so columns stay those of the held line.
    out.setStringN(line->getString(), line->length());
    for (size_t i = 0; i < out.length(); ++i) {
        if (out.data()[i] == L'\t')
            out.data()[i] = L' ';
    }
    return out;
}

bool FileStore::getLineA(char **out, int64_t index, LocStore *location)
{
    if (out == nullptr)
        return false;
    *out = nullptr;
    const wchar_t *line = setCurrentLine(index, location);
    if (line == nullptr)
        return false;
    std::string utf8;
    // The length comes from the line itself, so a NUL inside the line does not end the conversion
    // early.
    appendUtf8(utf8, line, getLine(index)->length());
    *out = new char[utf8.size() + 1];
    std::memcpy(*out, utf8.c_str(), utf8.size() + 1);
    return true;
}

int64_t FileStore::getLineUtf8Length(int64_t index) const
{
    const LineRef line = getLine(index);
    if (line == nullptr)
        return 0;
    std::string utf8;
    appendUtf8(utf8, line->getString(), line->length());
    // CR and LF take one byte each in UTF-8, so the line end's character count can be added: a
    // single two-byte letter with style 3 gives 4.
    return static_cast<int64_t>(utf8.size()) + getLineEndLength();
}

int FileStore::getLineEndLength() const
{
    if (lineEndStyle == 3)
        return 2;
    return lineEndStyle == 1 || lineEndStyle == 2 ? 1 : 0;
}

// ---- whole text ----------------------------------------------------------------------------

StrStore &FileStore::getText(StrStore &out, int flags) const
{
    if ((flags & textAppend) == 0)
        out.clear();
    const wchar_t *separator = (flags & textCrLf) ? L"\r\n" : L"\n";
    size_t separatorLength = (flags & textCrLf) ? 2 : 1;
    const uint64_t n = static_cast<uint64_t>(getLineCount());
    // Room is taken once for the text already in out, the characters and one separator a line. The
    // loop writes one separator fewer, as none follows the last line: two leading lines and "x"
    // give two separators, then "x".
    size_t total = out.length() + lines.charCount() + n * separatorLength;
    out.reserve(total + 1);
    for (uint64_t i = 0; i < n; ++i) {
        out.append(*passLine(static_cast<int64_t>(i)));
        if (i + 1 < n)
            out.append(separator, static_cast<int64_t>(separatorLength));
    }
    return out;
}

int64_t FileStore::getTextLength(int flags) const
{
    int64_t sum = 0;
    for (uint64_t i = 0; i < lines.count(); ++i)
        sum += static_cast<int64_t>(lines.length(i));
    const uint64_t n = static_cast<uint64_t>(getLineCount());
    if (flags & lengthWithoutLineEnds)
        return sum;
    // For 3 lines with 10 characters in total, style 3 gives 16, an unknown style 13, and the
    // estimate 14, as 4.5 is cut to 4. The last line counts an end too, so 13 is one more than
    // getText writes with LF.
    int endLength = getLineEndLength();
    if (endLength > 0)
        return sum + static_cast<int64_t>(n) * endLength;
    if (flags & lengthCrLfEstimate)
        return sum + static_cast<int64_t>(static_cast<double>(n) * 1.5);
    return sum + static_cast<int64_t>(n);
}

// ---- state ---------------------------------------------------------------------------------

bool FileStore::isUnicodeCodePage() const
{
    // The :: reaches the free function, which the member of the same name hides here.
    return ::isUnicodeCodePage(codePage);
}

void FileStore::setByteOrderMarkFlag(bool on)
{
    // Bit 0 alone changes, because bit 1 of the same word records bytes replaced in loading.
    if (on)
        loadFlags |= 1;
    else
        loadFlags &= ~1u;
}

int FileStore::byteOrderMarkKind(int page, int *kind)
{
    // The results are separate bits: UTF-8 (65001) gives 1, UTF-16 big-endian (1201) 2, UTF-16
    // little-endian (1200) 4, and other code pages 0.
    int result = page == 65001 ? 1 : page == 1201 ? 2 : page == 1200 ? 4 : 0;
    if (kind)
        *kind = result;
    return result;
}

void FileStore::setDocumentType(int type)
{
    // A type outside 0 to 43 is ignored and the former one stays.
    if (type >= 0 && type <= 43)
        documentType = static_cast<uint32_t>(type);
}

void FileStore::setFileName(const wchar_t *path)
{
    if (fileName == nullptr)
        fileName = new StrStore();
    // A null path still leaves a store behind, so getFileName then gives an empty text, not null.
    fileName->setString(path ? path : L"");
}

bool FileStore::hasError() const
{
    return errors != nullptr && errors->isSet();
}

void FileStore::setError(uint32_t code, const StrStore &message)
{
    if (errors == nullptr)
        errors = new ErrorStore();
    errors->setError(code, message);
}
