// The HTML scanner: cuts the job's document into character data, markup (everything between
// '<' and the '>' that ends it) and CDATA content, each with the source place of every run of
// characters, and reports stray characters, quoting problems and unterminated constructs.
// Inside an element whose content is ignored it only looks for the element's end tag, "<!--"
// and "<![CDATA[".
#include <array>
#include <cstring>
#include <cwchar>
#include <functional>
#include <initializer_list>
#include <type_traits>

#include "api/FlagValues.h"
#include "api/JobClass.h"
#include "api/MsgStore.h"
#include "api/ResultClass.h"
#include "api/StructureStore.h"
#include "config/ZrNodeClass.h"
#include "core/AsciiCase.h"
#include "core/MessageIds.h"
#include "core/WideText.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "engine/chars/CharacterRules.h"
#include "engine/html/HtmlRun.h"
#include "engine/html/HtmlRunState.h"
#include "engine/html/TokenText.h"
#include "engine/tags/TagRules.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "text/TextUtils.h"

static bool scanToken(ValEngine &engine);
// Copies characters of the current line into the token with their places; a kind of 0 or
// more also becomes the token's kind.
static void appendTokenRange(ValEngine &engine, const wchar_t *from, const wchar_t *to, int32_t kind);
static void appendTokenLineRest(ValEngine &engine, const wchar_t *from);

namespace {

constexpr int64_t kGreaterThanLimit = 5;
const wchar_t kGreaterThanCounter[] = L"GREATERBEFORELESS_msgcount";

// What one pass of the scanner ends with.
enum class Scan { token, end, restart };

bool isBlank(wchar_t c)
{
    return isHtmlWhitespace(c);
}

// A character the markup scan only steps over, in whatever state: not white space, a quotation
// mark, or a character that opens or closes a tag, comment, section or embedded code.
constexpr bool isPlainMarkupChar(wchar_t c)
{
    if (c <= L' ')
        return false;
    switch (c) {
    case L'"':
    case L'\'':
    case L'&':
    case L']':
    case L'>':
    case L'<':
    case L'-':
    case L'%':
    case L'?':
    case L'#': return false;
    default: return true;
    }
}

// The scan steps over most of a document's markup one character at a time: ASCII is read
// from a table.
constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (size_t c = 0; c < plain.size(); c++)
        plain[c] = isPlainMarkupChar(static_cast<wchar_t>(c));
    return plain;
}();

bool isPlainInMarkup(wchar_t c)
{
    return static_cast<uint32_t>(c) < kPlainAscii.size() ? kPlainAscii[static_cast<size_t>(c)] : isPlainMarkupChar(c);
}

// Where fewer characters matter, each below 64, the scan stops at the bits of a mask: in
// character data '<', '>', '"' and '&'; in a tag's own markup (no comment, section, embedded
// code, ignored content or Miva marks) the quotation marks and the angle brackets outside a
// value, the marks and '<' inside one, with quote recovery white space and '>' too.
constexpr uint64_t stopBits(std::initializer_list<wchar_t> stops)
{
    uint64_t bits = 0;
    for (const wchar_t c : stops)
        bits |= uint64_t{1} << static_cast<unsigned>(c);
    return bits;
}
constexpr uint64_t kTextStops = stopBits({L'<', L'>', L'"', L'&'});
constexpr uint64_t kValueStops = stopBits({L'"', L'\'', L'<'});
constexpr uint64_t kTagStops = kValueStops | stopBits({L'>'});
constexpr uint64_t kRecoveringValueStops = kTagStops | stopBits({L' ', L'\t', L'\n', L'\f', L'\r'});

bool stopsAt(wchar_t c, uint64_t stops)
{
    return static_cast<uint32_t>(c) < 64 && ((stops >> static_cast<uint32_t>(c)) & 1) != 0;
}

// The first character from p that stops, else end; four at a time, as the runs are long.
const wchar_t *skipToStop(const wchar_t *p, const wchar_t *end, uint64_t stops)
{
    for (; end - p >= 4; p += 4) {
        if (stopsAt(p[0], stops))
            return p;
        if (stopsAt(p[1], stops))
            return p + 1;
        if (stopsAt(p[2], stops))
            return p + 2;
        if (stopsAt(p[3], stops))
            return p + 3;
    }
    while (p < end && !stopsAt(*p, stops))
        p++;
    return p;
}

// The text at p (bounded by end) begins with the literal.
bool matchesAt(const wchar_t *p, const wchar_t *end, const wchar_t *literal)
{
    for (; *literal != 0; ++p, ++literal)
        if (p >= end || *p != *literal)
            return false;
    return true;
}

bool matchesAtNoCase(const wchar_t *p, const wchar_t *end, const wchar_t *literal)
{
    for (; *literal != 0; ++p, ++literal)
        if (p >= end || asciiToLower(*p) != asciiToLower(*literal))
            return false;
    return true;
}

// "//" or "/*" (or only "/*") between from and to.
bool hasCommentMarker(const wchar_t *from, const wchar_t *to, bool slashSlash)
{
    for (const wchar_t *p = from; p + 1 < to; ++p)
        if (p[0] == L'/' && (p[1] == L'*' || (slashSlash && p[1] == L'/')))
            return true;
    return false;
}

}  // namespace

bool getNextToken(ValEngine &engine)
{
    try {
        engine.tagCursor().tag->resetToken();
        return scanToken(engine);
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::getNextTokenFault, e);
    }
}

static void appendTokenRange(ValEngine &engine, const wchar_t *from, const wchar_t *to, int32_t kind)
{
    if (from != nullptr && to >= from) {
        const HtmlScanState &s = engine.htmlRun().scan;
        LocStore place = placeOnLine(engine.places().current.getLine(), s.lineStart, from);
        if (s.pieceOffset > 0)
            place.setColumn(place.getColumn() + static_cast<int64_t>(s.pieceOffset));
        if (!s.lineHasNul && from >= s.lineText && to < s.lineEnd)
            appendCleanRun(engine.tagCursor().tag->text, from, to, place);
        else
            appendSourceRange(engine.tagCursor().tag->text, from, to, place);
    }
    if (kind >= 0)
        engine.tagCursor().tag->kind = kind;
}

static void appendTokenLineRest(ValEngine &engine, const wchar_t *from)
{
    engine.htmlRun().scan.lastLineCopyEmpty = from == nullptr || from >= engine.htmlRun().scan.lineEnd;
    if (!engine.htmlRun().scan.lastLineCopyEmpty)
        appendTokenRange(engine, from, engine.htmlRun().scan.lineEnd - 1, -1);
}

namespace {

// The scanner's passes, as one object per call so that the helpers share the state names.
class HtmlScanner {
public:
    explicit HtmlScanner(ValEngine &engine)
        : e(engine), s(engine.htmlRun().scan), tag(*engine.tagCursor().tag), options(engine.htmlRun().runOptions),
          ignoring(engine.htmlRun().ignoreState.isActive())
    {}

    Scan run();

private:
    bool readLine();
    // Long lines are rare: kept out of the scan's hot loops.
    [[gnu::cold]] bool readPiece(uint64_t from);
    [[gnu::cold]] void nextPiece();
    [[gnu::cold]] void wholeLine();
    [[gnu::cold]] bool referenceEndsInPiece(const wchar_t *ampersand) const;
    void appendLineBreak(bool inText);
    bool textBlankSoFar();
    bool isMarkupStartWhileIgnoring(const wchar_t *p) const;
    // Whether the ignored element's end tag starts at p, inside a "<!--" that raw text ignores.
    bool endsRawTextHere(const wchar_t *p) const;
    // Whether a "<script" start tag begins at p inside a script's "<!--".
    bool isScriptStartInComment(const wchar_t *p) const;
    void startMarkup();
    Scan markupPhase();
    bool markupLineEnd();
    void endOfDocumentInMarkup();
    // Message helpers: nothing is said inside ignored content or once the run must stop.
    bool messagesAllowed() const { return !ignoring && canContinue(e); }
    LocStore here(const wchar_t *p, int64_t length = 1) const
    {
        LocStore place = placeOnLine(e.places().current.getLine(), s.lineStart, p, length);
        if (s.pieceOffset > 0)
            place.setColumn(place.getColumn() + static_cast<int64_t>(s.pieceOffset));
        return place;
    }
    LocStore quotePlace() const
    {
        LocStore place = placeOnLine(s.quoteLine, s.quoteLineStart, s.quoteStart, 1);
        if (s.quoteOffset > 0)
            place.setColumn(place.getColumn() + static_cast<int64_t>(s.quoteOffset));
        return place;
    }
    void greaterThanInText(const wchar_t *p);
    void quoteInText(const wchar_t *p);
    bool opensMarkup(const wchar_t *p) const;
    bool beginsWithTagName(const wchar_t *end) const;
    void lessThanAsText(const wchar_t *p);
    void quoteRunMessage(const wchar_t *text, const wchar_t *at, int64_t length);
    void handleQuoteMark(const wchar_t *&cur);
    bool isOpenMarkOf(const wchar_t *p) const;

    ValEngine &e;
    HtmlScanState &s;
    TagClass &tag;
    const HtmlRunOptions &options;
    const bool ignoring;
};

bool HtmlScanner::readLine()
{
    const FileStore &document = e.run().context.job->document;
    // The empty lines a nested document starts with only carry its place in the outer page.
    if (s.nextLineIndex < document.firstHeldLine())
        s.nextLineIndex = document.firstHeldLine();
    // A narrow document's line is read into a room the next read overwrites: a quoted
    // string that stays open moves to the kept wide copy of its line, and the '<' reported on
    // the line left can be no '<' of the next.
    if (s.lineText != nullptr && document.linesAreNarrow()) {
        if (s.quoteStart != nullptr && s.quoteLineStart == s.lineStart) {
            const LineRef kept = document.getLine(s.quoteLine - 1);
            const wchar_t *chars = kept->getString() + s.quoteOffset;
            s.quoteStart = chars + (s.quoteStart - s.quoteLineStart);
            s.quoteLineEnd = chars + (s.quoteLineEnd - s.quoteLineStart);
            s.quoteLineStart = kept->getString();
            s.quoteOffset = 0;
        }
        s.reportedLessThan = nullptr;
    }
    if (s.nextLineIndex >= document.getLineCount()) {
        s.lineText = nullptr;
        return false;
    }
    s.pieceOffset = 0;
    s.pieceMore = false;
    s.nextLineIndex++;
    e.places().current.setColumnAndLine(-1, s.nextLineIndex);
    if (document.linesAreNarrow() && document.getLineLength(s.nextLineIndex - 1) >= s.pieceLineMin) [[unlikely]] {
        if (readPiece(0))
            return true;
    }
    uint64_t length = 0;
    const wchar_t *chars = document.readLineChars(s.nextLineIndex - 1, length, s.lineRoom);
    s.lineText = chars != nullptr ? chars : StrStore::emptyText();
    s.lineEnd = s.lineText + length;
    s.lineHasNul = std::wmemchr(s.lineText, 0, static_cast<size_t>(s.lineEnd - s.lineText)) != nullptr;
    s.lineStart = s.lineText;
    s.cursor = s.lineText;
    return true;
}

// The current line's characters from offset from on, into the piece room: the rest of the line
// when it fits, else up to the last '>' among the next pieceChars, so that no look-ahead of
// the scan that stops at a '>' reaches past the piece. False, with nothing changed, when the
// line is no longer held at one byte a character or has no such '>'.
bool HtmlScanner::readPiece(uint64_t from)
{
    const FileStore &document = e.run().context.job->document;
    const int64_t index = s.nextLineIndex - 1;
    const uint64_t n = document.getLineLength(index);
    const unsigned char *bytes = document.visitLine(index, [](const auto *chars, uint64_t) {
        if constexpr (std::is_same_v<decltype(chars), const unsigned char *>)
            return chars;
        else
            return static_cast<const unsigned char *>(nullptr);
    });
    if (bytes == nullptr || from >= n)
        return false;
    uint64_t to = n;
    if (n - from > s.pieceChars) {
        const void *last = memrchr(bytes + from, '>', static_cast<size_t>(s.pieceChars));
        if (last == nullptr)
            return false;
        to = static_cast<uint64_t>(static_cast<const unsigned char *>(last) - bytes) + 1;
    }
    const uint64_t count = to - from;
    wchar_t *room = s.pieceRoom.take(count + 1);
    for (uint64_t i = 0; i < count; ++i)
        room[i] = bytes[from + i];
    room[count] = 0;
    s.lineText = s.lineStart = s.cursor = room;
    s.lineEnd = room + count;
    s.lineHasNul = std::wmemchr(room, 0, static_cast<size_t>(count)) != nullptr;
    s.pieceOffset = from;
    s.pieceMore = to < n;
    // The '<' reported may lie in the piece left; the room's next characters are others.
    s.reportedLessThan = nullptr;
    return true;
}

// At the end of a piece that is not the line's: the next piece, or the line whole from here.
void HtmlScanner::nextPiece()
{
    if (!readPiece(s.pieceOffset + static_cast<uint64_t>(s.lineEnd - s.lineText)))
        wholeLine();
}

// The current line read whole, every pointer into its piece moved along: for the scans that
// look back to the line's start or ahead past a '>', and where a piece cannot end.
void HtmlScanner::wholeLine()
{
    if (s.pieceOffset == 0 && !s.pieceMore)
        return;
    const FileStore &document = e.run().context.job->document;
    uint64_t n = 0;
    const wchar_t *chars = document.readLineChars(s.nextLineIndex - 1, n, s.lineRoom);
    const wchar_t *at = chars + s.pieceOffset;
    const wchar_t *const oldText = s.lineText;
    const wchar_t *const oldEnd = s.lineEnd;
    const auto move = [&](const wchar_t *&p) {
        if (p != nullptr && std::less_equal<>()(oldText, p) && std::less_equal<>()(p, oldEnd))
            p = at + (p - oldText);
    };
    move(s.cursor);
    move(s.textStart);
    move(s.markupStart);
    move(s.reportedLessThan);
    if (s.quoteStart != nullptr && s.quoteLineStart == oldText) {
        move(s.quoteStart);
        s.quoteLineStart = chars;
        s.quoteLineEnd = chars + n;
        s.quoteOffset = 0;
    }
    s.lineText = s.lineStart = chars;
    s.lineEnd = chars + n;
    s.lineHasNul = std::wmemchr(chars, 0, static_cast<size_t>(n)) != nullptr;
    s.pieceOffset = 0;
    s.pieceMore = false;
}

// The reference's scan stops at one of these before the piece's end, as it would in the line.
bool HtmlScanner::referenceEndsInPiece(const wchar_t *ampersand) const
{
    for (const wchar_t *p = ampersand + 1; p < s.lineEnd; ++p)
        if (*p == 0 || *p == L';' || *p == L' ' || *p == L'&')
            return true;
    return false;
}

bool HtmlScanner::textBlankSoFar()
{
    const StrStoreEx &text = tag.text;
    const int64_t length = static_cast<int64_t>(text.length());
    for (const wchar_t *p = text.getString(); !s.textNotBlank && s.blankScanned < length; ++s.blankScanned)
        s.textNotBlank = !isHtmlWhitespace(p[s.blankScanned]);
    return !s.textNotBlank;
}

// A line break inside a token becomes one space, placed just after the previous line's end.
// Character data that is all white space so far keeps only the place of its start: nothing
// reads a place inside blank text, and a place per blank line would cost more than the
// document's own lines.
void HtmlScanner::appendLineBreak(bool inText)
{
    StrStoreEx &text = tag.text;
    if (text.isEmpty() || (s.lastLineCopyEmpty && !(inText && textBlankSoFar()))) {
        const FileStore &document = e.run().context.job->document;
        const int64_t previous = e.places().current.getLine() - 1;
        LocStore place(previous, static_cast<int64_t>(document.getLineLength(previous - 1)) + 1);
        placeAt(text, place, static_cast<int64_t>(text.length()));
    }
    text.StrStore::appendChar(L' ');
}

bool HtmlScanner::endsRawTextHere(const wchar_t *p) const
{
    const IgnoreState &ignore = e.htmlRun().ignoreState;
    if (ignore.isSpecialRegion() || ignore.countsNesting() || isXmlSyntax(e))
        return false;
    return p + 1 < s.lineEnd && p[1] == L'/' && isMarkupStartWhileIgnoring(p);
}

bool HtmlScanner::isScriptStartInComment(const wchar_t *p) const
{
    const IgnoreState &ignore = e.htmlRun().ignoreState;
    if (!ignore.element().equalsNoCase(L"script") || !matchesAtNoCase(p + 1, s.lineEnd, L"script"))
        return false;
    const wchar_t *after = p + 7;
    return after >= s.lineEnd || isBlank(*after) || *after == L'/' || *after == L'>';
}

bool HtmlScanner::isMarkupStartWhileIgnoring(const wchar_t *p) const
{
    if (matchesAt(p, s.lineEnd, L"<!--") || matchesAt(p, s.lineEnd, L"<![CDATA["))
        return true;
    const IgnoreState &ignore = e.htmlRun().ignoreState;
    if (p + 1 < s.lineEnd && p[1] == L'/') {
        const StrStore &name = ignore.element();
        const size_t n = name.length();
        if (static_cast<size_t>(s.lineEnd - (p + 2)) < n)
            return false;
        return isXmlSyntax(e) ? std::wmemcmp(p + 2, name.getString(), n) == 0
                              : equalsNNoCase(p + 2, name.getString(), n);
    }
    return ignore.countsNesting();
}

Scan HtmlScanner::run()
{
    if (s.lineText == nullptr && !readLine())
        return Scan::end;
    s.textStart = s.cursor;
    s.markupStarted = s.hasText = s.inComment = s.inCdata = s.inDelimited = s.inServerCode = false;
    s.markupHadEmbedded = false;
    s.blankScanned = 0;
    s.textNotBlank = false;

    // Character data, up to the '<' that starts markup.
    for (;;) {
        if (s.cursor >= s.lineEnd) {
            appendTokenLineRest(e, s.textStart);
            if (s.pieceMore) {
                nextPiece();
                s.textStart = s.cursor;
                continue;
            }
            if (!readLine()) {
                if (s.hasText || tag.text.isNotEmpty()) {
                    tag.kind = TagClass::kindText;
                    return Scan::token;
                }
                return Scan::end;
            }
            appendLineBreak(true);
            s.hasText = true;
            s.textStart = s.cursor;
            continue;
        }
        {
            // Plain text, which nothing below looks at, is stepped over at once; ignored
            // content only looks at '<'.
            const wchar_t *step = s.cursor;
            if (!ignoring) {
                step = skipToStop(step, s.lineEnd, kTextStops);
            } else {
                const wchar_t *lessThan = std::wmemchr(step, L'<', static_cast<size_t>(s.lineEnd - step));
                step = lessThan != nullptr ? lessThan : s.lineEnd;
            }
            if (step != s.cursor) {
                s.hasText = true;
                s.cursor = step;
                continue;
            }
        }
        const wchar_t c = *s.cursor;
        if (c == L'<') {
            if (ignoring && !isMarkupStartWhileIgnoring(s.cursor)) {
                s.hasText = true;
                s.cursor++;
                continue;
            }
            if (!ignoring && !opensMarkup(s.cursor)) {
                lessThanAsText(s.cursor);
                s.hasText = true;
                s.cursor++;
                continue;
            }
            if (s.hasText) {
                appendTokenRange(e, s.textStart, s.cursor - 1, TagClass::kindText);
                return Scan::token;
            }
            startMarkup();
            return markupPhase();
        }
        if (!ignoring) {
            if (c == L'>') {
                greaterThanInText(s.cursor);
            } else if (c == L'"' && !options.quotesInTextAllowed) {
                quoteInText(s.cursor);
            } else if (c == L'&' && options.checkReferencesInText &&
                       !(isMivaDocument(e) && s.cursor + 1 < s.lineEnd && s.cursor[1] == L'[')) {
                const wchar_t next = s.cursor + 1 < s.lineEnd ? s.cursor[1] : 0;
                if ((next != L' ' && next != L'\t') || isXmlSyntax(e)) {
                    if (s.pieceMore && !referenceEndsInPiece(s.cursor))
                        wholeLine();
                    const wchar_t *resume =
                        validateCharacterReference(e, s.lineStart, s.cursor, static_cast<int64_t>(s.pieceOffset));
                    s.hasText = true;
                    // The checker may only move on, and never past the line.
                    s.cursor = resume > s.cursor && resume <= s.lineEnd ? resume : s.cursor + 1;
                    continue;
                }
            }
        }
        s.hasText = true;
        s.cursor++;
    }
}

void HtmlScanner::greaterThanInText(const wchar_t *p)
{
    if (!canContinue(e))
        return;
    const int32_t program = s.greaterThanProgram;
    if (program > 0 && !e.isOptionSet(kFlagProgramByNumber, static_cast<uint32_t>(program)))
        return;
    if (addInfoText(e, kGreaterThanCounter) > kGreaterThanLimit)
        return;
    StrStore text;
    if (program > 0) {
        text.appendChar(L'[');
        text.appendLong(program);
        text.append(L"] ");
    }
    text.append(MessageTable::sentence(L"scan-unescaped-greater-than"));
    text.appendShownTimesNote(kGreaterThanLimit);
    const LocStore place = here(p);
    printMessageArgs(e, EngineMessage::styleText, &place, text.getString());
}

void HtmlScanner::quoteInText(const wchar_t *p)
{
    const int64_t line = e.places().current.getLine();
    if (e.findings().lastMessage94Line == line || !canContinue(e))
        return;
    e.findings().lastMessage94Line = line;
    const LocStore place = here(p);
    printErrorArgs(e, EngineError::quoteNeedsReference, &place);
}

// After '<' a tag starts with a letter (in XML with any name-start character), an end tag or a
// declaration with '/' or '!', and embedded code with '?', "%" or "##". "<>" stays the empty
// tag it is in SGML, and a '<' that ends the document still reports the unended tag.
bool HtmlScanner::opensMarkup(const wchar_t *p) const
{
    if (p + 1 >= s.lineEnd)
        return s.nextLineIndex >= e.run().context.job->document.getLineCount();
    const wchar_t c = p[1];
    if (isAsciiLetter(c))
        return true;
    switch (c) {
    case L'/':
    case L'!':
    case L'?':
    case L'%':
    case L'>': return true;
    case L'#': return p + 2 < s.lineEnd && p[2] == L'#';
    default: break;
    }
    return isXmlSyntax(e) && (isNameStartChar(c) || (c >= 0x10000 && c <= 0xEFFFF));
}

// Whether the markup read up to end begins with a start or an end tag's name. Its first
// characters are in the token where it began on an earlier line, else from markupStart on.
bool HtmlScanner::beginsWithTagName(const wchar_t *end) const
{
    const StrStore &text = tag.text;
    const auto at = [&](size_t i) -> wchar_t {
        const size_t n = text.length();
        if (i < n)
            return text.getString()[i];
        const wchar_t *p = s.markupStart + (i - n);
        return p < end ? *p : 0;
    };
    return isAsciiLetter(at(at(0) == L'/' ? 1 : 0));
}

// SGML HTML takes such a '<' as data; the HTML5 parser and XML call it an error.
void HtmlScanner::lessThanAsText(const wchar_t *p)
{
    if (!canContinue(e) || !(isHtml5OrNoDocType(e) || isXmlSyntax(e)) || p == s.reportedLessThan)
        return;
    const LocStore place = here(p);
    if (p + 1 >= s.lineEnd || isBlank(p[1])) {
        printErrorArgs(e, EngineError::spaceAfterLessThan, &place);
    } else if (isDigitChar(p[1])) {
        printErrorArgs(e, EngineError::lessThanBeforeDigit, &place);
    } else {
        const wchar_t next[] = {p[1], 0};
        printErrorArgs(e, EngineError::lessThanNotTagStart, &place, next);
    }
}

void HtmlScanner::startMarkup()
{
    tag.text.clear(true);
    const wchar_t *lessThan = s.cursor;
    s.markupStart = lessThan + 1;
    const wchar_t *p = s.markupStart;
    while (p < s.lineEnd && isBlank(*p))
        p++;
    s.declaration = p < s.lineEnd && *p == L'!';
    e.places().token = here(lessThan);
    if (matchesAt(p, s.lineEnd, L"!--")) {
        s.inComment = true;
        s.scriptInComment = false;
        s.cursor = p + 3;
    } else if (p < s.lineEnd && *p == L'%' && options.serverCode) {
        s.inServerCode = true;
        s.cursor = p + 1;
    } else if (p < s.lineEnd && *p == L'?' && !matchesAtNoCase(p + 1, s.lineEnd, L"xml:namespace prefix") &&
               !matchesAtNoCase(p + 1, s.lineEnd, L"import ")) {
        notePhp(e, p + 1, s.lineEnd);
        s.inDelimited = true;
        s.endDelimiter = L"?>";
        s.endDelimiterChar = L'?';
        s.cursor = p + 1;
    } else if (matchesAt(p, s.lineEnd, L"##")) {
        s.inDelimited = true;
        s.endDelimiter = L"##>";
        s.endDelimiterChar = L'#';
        s.cursor = p + 2;
    } else if (matchesAt(p, s.lineEnd, L"![CDATA[")) {
        // The comment marker is looked for from the line's start.
        const int64_t markAt = p - lessThan;
        wholeLine();
        lessThan = s.cursor;
        p = lessThan + markAt;
        if (!e.places().tokenSlots[HtmlRunState::cdataStartSlot])
            e.places().tokenSlots[HtmlRunState::cdataStartSlot] = std::make_unique<LocStore>();
        *e.places().tokenSlots[HtmlRunState::cdataStartSlot] = here(p, 8);
        s.inCdata = true;
        s.markupStart = p + 8;
        s.cdataAfterScriptComment = s.cdataAfterStyleComment = false;
        const StructureStore *outline = structure(e);
        const ZrNodeClass *current = outline != nullptr ? outline->getCurrentNode() : nullptr;
        const StrStore *name = current != nullptr && current->getParent() != nullptr ? current->getTagName() : nullptr;
        if (name != nullptr && name->equalsNoCase(L"script"))
            s.cdataAfterScriptComment = hasCommentMarker(s.lineStart, lessThan, true);
        else if (name != nullptr && name->equalsNoCase(L"style"))
            s.cdataAfterStyleComment = hasCommentMarker(s.lineStart, lessThan, false);
        s.cursor = p + 8;
    } else {
        s.cursor = s.markupStart;
    }
    s.markupStarted = true;
}

// A quotation mark that opens or closes: '"' and '\'', and in Miva mode "&[" (opening only)
// and ']' (closing a macro only).
bool HtmlScanner::isOpenMarkOf(const wchar_t *p) const
{
    const wchar_t c = *p;
    if (c == L'"' || c == L'\'')
        return s.quoteChar == L'x' || s.quoteChar == c;
    if (!isMivaDocument(e))
        return false;
    if (c == L'&')
        return s.quoteChar == L'x' && p + 1 < s.lineEnd && p[1] == L'[';
    return c == L']' && s.quoteChar == L']';
}

void HtmlScanner::quoteRunMessage(const wchar_t *text, const wchar_t *at, int64_t length)
{
    if (!canContinue(e))
        return;
    const LocStore place = here(at, length);
    addErrorEx(*e.getInterpreter(), 1, -1, 0, StrStore(text), &place);
    addWcagParsingNote(e, text, &place);
}

void HtmlScanner::handleQuoteMark(const wchar_t *&cur)
{
    const wchar_t c = *cur;
    const bool opening = !s.inQuote;
    s.inQuote = opening;
    if (c == L'"' || c == L'\'') {
        const wchar_t *run = cur;
        while (run < s.lineEnd && *run == c)
            run++;
        const int64_t n = run - cur;
        if (n >= 3) {
            quoteRunMessage(MessageTable::sentence(L"scan-quotes-three"), cur, n);
            cur = run - 1;
        } else if (n == 2 && !opening) {
            const wchar_t *after = cur + 2;
            const wchar_t *text = nullptr;
            if (after >= s.lineEnd)
                text = MessageTable::sentence(L"scan-quotes-two-at-line-end");
            else if (*after == L'>')
                text = MessageTable::sentence(L"scan-quotes-two-before-greater-than");
            else if (*after == L' ')
                text = MessageTable::sentence(L"scan-quotes-two-before-space");
            if (text != nullptr) {
                quoteRunMessage(text, cur, 2);
                cur++;
            }
        }
    }
    if (opening) {
        s.quoteChar = c == L'&' ? L']' : c;
        s.quoteStart = cur;
        s.quoteLineStart = s.lineStart;
        s.quoteLineEnd = s.lineEnd;
        s.quoteOffset = s.pieceOffset;
        s.quoteLine = e.places().current.getLine();
        cur += c == L'&' ? 2 : 1;
        return;
    }
    s.quoteChar = L'x';
    s.quoteStart = nullptr;
    const wchar_t *p = cur + 1;
    while (p < s.lineEnd && isBlank(*p))
        p++;
    // Recovery: an extra quotation mark after a closed value is skipped.
    while (p < s.lineEnd && (*p == L'"' || *p == L'\'') && options.quoteRecovery && !s.declaration) {
        tag.marks |= TagClass::markQuoteSkipped;
        if (canContinue(e)) {
            const LocStore place = here(p);
            printErrorArgs(e, EngineError::extraQuoteRecovered, &place);
        }
        p++;
    }
    cur = p;
}

Scan HtmlScanner::markupPhase()
{
    s.tokenDone = s.inQuote = s.serverCodeInMarkup = s.delimitedInMarkup = false;
    s.quoteChar = L'x';
    s.quoteStart = nullptr;
    const wchar_t *&cur = s.cursor;
    for (;;) {
        // Held apart from the state while stepping, which is then written once.
        // The delimiters' first characters ('?', '#', '-', or none) are never plain.
        static_assert(!isPlainMarkupChar(L'?') && !isPlainMarkupChar(L'#') && !isPlainMarkupChar(L'-') &&
                      !isPlainMarkupChar(0));
        const bool quotesCount = !s.inComment && !s.inCdata && !s.inDelimited && !s.inServerCode && !ignoring;
        if (!quotesCount || isMivaDocument(e)) {
            const wchar_t *step = cur;
            const wchar_t *const lineEnd = s.lineEnd;
            while (step < lineEnd && isPlainInMarkup(*step))
                step++;
            cur = step;
        } else {
            cur = skipToStop(cur, s.lineEnd,
                             !s.inQuote              ? kTagStops
                             : options.quoteRecovery ? kRecoveringValueStops
                                                     : kValueStops);
        }
        if (cur >= s.lineEnd) {
            if (s.pieceMore) {
                // A piece's end inside markup: an open quoted string's recovery reads the line
                // whole.
                if (s.inQuote) {
                    wholeLine();
                } else {
                    appendTokenLineRest(e, s.markupStart);
                    nextPiece();
                    s.markupStart = s.cursor;
                }
                continue;
            }
            if (!markupLineEnd())
                return Scan::end;
            continue;
        }
        const wchar_t c = *cur;

        if (quotesCount && isOpenMarkOf(cur)) {
            handleQuoteMark(cur);
            continue;
        }
        if (s.inQuote && quotesCount && options.quoteRecovery) {
            // Missing-quote recovery: the string may end where another attribute or the tag's
            // real end follows. It reads back to the line's start.
            if (isBlank(c) || c == L'>')
                wholeLine();
            if (isBlank(c)) {
                const wchar_t *valueStart = nullptr;
                if (isAttributeAhead(e, cur, s.lineEnd, &valueStart) && isQuoteRecoveryAllowed(e)) {
                    tag.marks |= TagClass::markQuoteClosed;
                    if (canContinue(e)) {
                        const LocStore place = valueStart != nullptr ? here(valueStart) : here(cur);
                        printErrorArgs(e, EngineError::missingQuoteRecovered, &place);
                    }
                    s.inQuote = false;
                    s.quoteChar = L'x';
                    s.quoteStart = nullptr;
                    while (cur < s.lineEnd && isBlank(*cur))
                        cur++;
                    continue;
                }
            } else if (c == L'>') {
                const wchar_t *valueStart = nullptr;
                uint32_t second = 0;
                if (isTagEndAhead(e, cur, &valueStart, &second) && isQuoteRecoveryAllowed(e)) {
                    tag.marks |= TagClass::markQuoteClosed;
                    if (canContinue(e)) {
                        const LocStore place = valueStart != nullptr ? here(valueStart) : here(cur);
                        printErrorArgs(e, (second & 0x1) != 0 ? 464 : 463, &place);
                    }
                    s.inQuote = false;
                    s.quoteChar = L'x';
                    s.quoteStart = nullptr;
                    continue;  // the '>' again, now ending the tag
                }
            }
        }
        if (!s.inQuote) {
            if (s.inComment && c == L'-' && cur + 1 < s.lineEnd && cur[1] == L'-') {
                const wchar_t *p = cur + 2;
                if (!e.docType().html5Rules)
                    while (p < s.lineEnd && isBlank(*p))
                        p++;
                if (p < s.lineEnd && *p == L'>') {
                    s.inComment = false;
                    cur = p;
                    continue;
                }
            }
            if (c == L'>') {
                if (!s.inComment && !s.inCdata && !s.inDelimited && !s.inServerCode) {
                    appendTokenRange(e, s.markupStart, cur - 1, TagClass::kindMarkup);
                    s.tokenDone = true;
                    cur++;
                    return Scan::token;
                }
                if (s.inComment && options.commentNotes && messagesAllowed() &&
                    (e.run().documentKind == ValEngine::kindHtml ||
                     e.run().documentKind == ValEngine::kindStyleSheet)) {
                    const LocStore place = here(cur);
                    printWarning(e, 0, 102, &place);
                }
            }
            if (s.inCdata && c == L']' && matchesAt(cur, s.lineEnd, L"]]>")) {
                appendTokenRange(e, s.markupStart, cur - 1, TagClass::kindCData);
                s.inCdata = false;
                s.tokenDone = true;
                cur += 3;
                return Scan::token;
            }
        }
        if (s.inDelimited && c == s.endDelimiterChar && matchesAt(cur, s.lineEnd, s.endDelimiter)) {
            s.inDelimited = false;
            const size_t n = std::wcslen(s.endDelimiter);
            if (s.delimitedInMarkup) {
                s.delimitedInMarkup = false;
                cur += n;  // its '>' does not end the tag
            } else {
                cur += n - 1;
            }
            continue;
        }
        if (s.inServerCode && c == L'%' && cur + 1 < s.lineEnd && cur[1] == L'>') {
            s.inServerCode = false;
            if (s.serverCodeInMarkup) {
                s.serverCodeInMarkup = false;
                cur += 2;
            } else {
                cur += 1;
            }
            continue;
        }
        if (c == L'<') {
            // In HTML's raw text (script, style) a "<!--" hides nothing: the element's own end
            // tag still ends it, so the comment ends unclosed before that tag.
            if (s.inComment && ignoring) {
                if (isScriptStartInComment(cur)) {
                    s.scriptInComment = true;
                } else if (endsRawTextHere(cur)) {
                    if (s.scriptInComment) {
                        s.scriptInComment = false;  // HTML's double escape: this end tag ends the inner one
                    } else {
                        appendTokenRange(e, s.markupStart, cur - 1, TagClass::kindMarkup);
                        s.inComment = false;
                        s.tokenDone = true;
                        return Scan::token;
                    }
                }
            }
            if (s.inComment) {
                if (options.commentNotes && messagesAllowed() &&
                    (e.run().documentKind == ValEngine::kindHtml ||
                     e.run().documentKind == ValEngine::kindStyleSheet)) {
                    const LocStore place = here(cur);
                    printWarning(e, 0, 104, &place);
                }
            } else if (!s.inCdata && !s.inDelimited && !s.inServerCode) {
                const wchar_t next = cur + 1 < s.lineEnd ? cur[1] : 0;
                if (next == L'%' && options.serverCode && isServerCodeStart(e, cur)) {
                    s.inServerCode = s.serverCodeInMarkup = s.markupHadEmbedded = true;
                    cur += 2;
                    continue;
                }
                if (next == L'?') {
                    notePhp(e, cur + 2, s.lineEnd);
                    s.inDelimited = s.delimitedInMarkup = s.markupHadEmbedded = true;
                    s.endDelimiter = L"?>";
                    s.endDelimiterChar = L'?';
                    cur += 2;
                    continue;
                }
                if (matchesAt(cur, s.lineEnd, L"<!--#")) {
                    s.inDelimited = s.delimitedInMarkup = s.markupHadEmbedded = true;
                    s.endDelimiter = L"-->";
                    s.endDelimiterChar = L'-';
                    cur += 5;
                    continue;
                }
                if (!s.inQuote) {
                    s.reportedLessThan = cur;
                    if (messagesAllowed()) {
                        const LocStore place = here(cur);
                        printErrorArgs(e, EngineError::lessThanInTag, &place);
                    }
                    // A tag that lacks its '>' ends before this '<', as an unclosed tag does in
                    // SGML, so that its element is open and its end tag is no stray. XML has
                    // no such recovery, ignored content reports none, and other markup is
                    // abandoned. The scan goes on at this '<' either way.
                    if (!ignoring && beginsWithTagName(cur) && !isXmlSyntax(e)) {
                        appendTokenRange(e, s.markupStart, cur - 1, TagClass::kindMarkup);
                        s.tokenDone = true;
                        return Scan::token;
                    }
                    return Scan::restart;
                }
            }
        }
        cur++;
    }
}

// The end of a line inside markup: the line's rest joins the token and the next line follows
// after one space. False at the end of the document.
bool HtmlScanner::markupLineEnd()
{
    if (s.inQuote && !ignoring && !options.quotesMaySpanLines && canContinue(e) && s.quoteStart != nullptr) {
        const LocStore place = quotePlace();
        if (isMivaDocument(e) && s.quoteChar == L']') {
            printErrorArgs(e, EngineError::endOfLineInMivaMacro, &place);
        } else {
            const wchar_t *p = s.quoteStart + 1;
            while (p < s.quoteLineEnd && isBlank(*p))
                p++;
            if (!matchesAtNoCase(p, s.quoteLineEnd, L"data:"))
                printMessageArgs(e, EngineMessage::quotedStringSpansLines, &place);
        }
    }
    appendTokenLineRest(e, s.markupStart);
    if (!readLine()) {
        endOfDocumentInMarkup();
        return false;
    }
    appendLineBreak(false);
    s.markupStart = s.lineStart;
    return true;
}

void HtmlScanner::endOfDocumentInMarkup()
{
    if (!messagesAllowed())
        return;
    if (s.inQuote) {
        LocStore place;
        if (s.quoteStart != nullptr)
            place = quotePlace();
        else
            e.run().context.job->document.getEndLocation(place);
        printErrorArgs(e, EngineError::endOfDocumentInQuote, &place);
        return;
    }
    if (s.inCdata) {
        printErrorArgs(e, EngineError::endOfDocumentInCdata, e.places().tokenSlots[HtmlRunState::cdataStartSlot].get());
        return;
    }
    LocStore last;
    e.run().context.job->document.getEndLocation(last);
    if (s.inDelimited && s.endDelimiterChar == L'?') {
        if (isNestedJob(e)) {
            const int32_t id = ZEQGetFlag2(EngineFlag::messageIds) > 0 ? MessageId::endOfDocumentInMarkupId : -1;
            addErrorEx(*e.getInterpreter(), 1, id, 0, StrStore(MessageTable::sentence(L"scan-php-unclosed-nested")),
                       &last);
        } else {
            addInfoEx(*e.getInterpreter(), 1, MessageId::scanPhpUnclosedId, 0,
                      StrStore(MessageTable::sentence(L"scan-php-unclosed")), &last);
        }
        return;
    }
    printErrorArgs(e, EngineError::endOfDocumentInTag, &last);
}

}  // namespace

static bool scanToken(ValEngine &engine)
{
    for (;;) {
        HtmlScanner scanner(engine);
        const Scan result = scanner.run();
        if (result == Scan::token)
            return true;
        if (result == Scan::end)
            return false;
        // The abandoned markup is dropped; a run that must stop does not scan on.
        if (!canContinue(engine))
            return false;
        engine.tagCursor().tag->resetToken();
    }
}
