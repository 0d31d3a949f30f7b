// The text forms of a message: console text, the KEY=VALUE block and the list format.
#include <cwchar>
#include <cwctype>
#include <iterator>

#include "api/EngineLink.h"
#include "api/MessageClass.h"
#include "api/MsgStore.h"
#include "api/ReportText.h"
#include "core/KeptText.h"
#include "core/TextRows.h"
#include "rules/lang/VarStore.h"
#include "text/CharacterValidity.h"
#include "text/FileStore.h"

namespace {

// Options of StrStore::setHtmlEscaped: everything, or everything but the double quote.
constexpr uint32_t kEscapeAll = 0;
// Used for the source text around the highlighted part in appendDocSource; the highlighted part
// itself is escaped with kEscapeAll.
constexpr uint32_t kEscapeKeepQuote = 4;

const wchar_t *const kSupportAddress = L"Quillmark support";

StrStore &appendNumber(StrStore &out, int64_t value)
{
    return appendDecimal(out, value);
}

void appendEscaped(StrStore &out, const StrStoreBase &value, bool html, uint32_t options = kEscapeAll)
{
    // Plain output takes the value as it is; for HTML it is escaped into a string of its own, so
    // that what out already holds is not escaped a second time.
    if (!html) {
        out.append(value);
        return;
    }
    StrStore escaped;
    escaped.setHtmlEscaped(StrStore(value), nullptr, options);
    out.append(escaped);
}

// Characters [first, first + n) of the line, clipped to it, with invalid characters as '?'.
StrStore cleanRange(const StrStoreBase &line, int64_t first, int64_t n)
{
    StrStore piece;
    int64_t len = static_cast<int64_t>(line.length());
    if (first < 0)
        first = 0;
    // With a line of 10 characters, first = 8 and n = 5 leave n = 2. A start behind the end makes
    // n negative, and the result is then empty.
    if (n > len - first)
        n = len - first;
    if (n > 0)
        piece.append(line.getString() + first, n);
    replaceInvalidCharacters(piece, nullptr);
    return piece;
}

StrStore escaped(const StrStore &value, uint32_t options)
{
    StrStore out;
    out.setHtmlEscaped(value, nullptr, options);
    return out;
}

// A placeholder's name in a format, where it lies.
struct PlaceholderName {
    // Points into the caller's format, which must outlive this name. The characters are ended by
    // the count and not by a NUL: a percent sign follows them, so string functions that look for a
    // terminator must not be used on them.
    const wchar_t *chars;
    size_t n;

    size_t length() const { return n; }
    const wchar_t *getString() const { return chars; }
    bool equals(const wchar_t *word, size_t k) const { return k == n && std::wmemcmp(chars, word, n) == 0; }
    bool beginsWith(const wchar_t *word) const
    {
        // The length is compared before the characters, so that the comparison cannot run past the
        // end of the name.
        const size_t k = std::wcslen(word);
        return k <= n && std::wmemcmp(chars, word, k) == 0;
    }
};

bool isHtmlSpace(wchar_t c)
{
    return c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L' ';
}

}  // namespace

bool MessageClass::writeText(FileStore *out, int32_t mode, int64_t width, bool marker, int32_t extra)
{
    MsgStore *store = getStore();
    // The store is needed in every mode because the printed counts live there; the output may be
    // null only for writeResetNumbers, which writes nothing.
    if (!store || (!out && mode != writeResetNumbers))
        return false;
    switch (mode) {
    case writeConsole: {
        // The marker line and the text are made in rooms the thread keeps: a report of a message
        // a line took two heap blocks a message for them.
        if (marker && hasCharNum()) {
            const wchar_t dash = L'-';
            // The bars stand under the place, behind a run of dashes five longer than the column:
            // column 3 with length 2 gives 8 dashes and 2 bars. An unknown or zero length still
            // gets one bar. This line is not wrapped to the width.
            const auto dashes = static_cast<size_t>(getCharNum() + 5);
            const auto bars = static_cast<size_t>(hasCharLength() ? getCharLength() : 1);
            KeptText line;
            line.text.setStringLength(dashes + bars + 1, &dash);
            std::wmemset(line.text.data() + dashes, L'|', bars);
            out->addLineChars(line.text.getString(), dashes + bars, 0);
        }
        out->addEmptyLine();
        // Room for the longest words and three numbers.
        wchar_t header[128];
        // put does not check for room, so new or longer words must still fit the array. The
        // longest header now is 80 characters: 21 for the words, 10 for the count, 9 for " in line
        // ", 19 for each of line and column, and two colons.
        size_t n = 0;
        const auto put = [&](const wchar_t *text) {
            while (*text)
                header[n++] = *text++;
        };
        const int32_t type = getType();
        // The words are indexed by type - 1, so ofType must answer null for a type outside 1 to 4;
        // such a message gets the internal error header instead.
        if (uint32_t *printed = store->printedCounts.ofType(type)) {
            static const wchar_t *const words[] = {L"[QOR] Error number ", L"[QOR] Warning number ",
                                                   L"[QOR] Comment number ", L"[QOR] Message number "};
            put(words[type - 1]);
            // The number shown is a count per type kept in the store, not the message's own
            // number. It is raised before it is printed, so the first error after
            // writeResetNumbers is number 1.
            n += formatDecimal(header + n, uint64_t{++*printed});
            if (hasLineNum()) {
                put(L" in line ");
                n += formatDecimal(header + n, getLineNum());
                if (hasCharNum()) {
                    header[n++] = L':';
                    n += formatDecimal(header + n, getCharNum());
                }
            }
            header[n++] = L':';
        } else {
            put(L"INTERNAL PROGRAM ERROR-- contact ");
            put(kSupportAddress);
            header[n++] = L'.';
        }
        if (!wrapChars(*out, header, n, width))
            return false;
        KeptText scratch;
        // Reading through scratch leaves a packed message packed, so that a report over many
        // messages does not unpack them all.
        const wchar_t *text = textIn(scratch.text).getString();
        return wrapChars(*out, text, std::wcslen(text), width);
    }
    case writeKeyValue: {
        StrStore line(L"MESSAGETYPE=");
        line.append(typeNameUpper());
        out->addLine(line, 0);
        // Bit 0 of extra adds the category line here and the flags line below. The category text
        // is tested first because getCategory may answer null.
        if ((extra & 1) && hasCategoryText()) {
            line.setString(L"MESSAGECATEGORY=");
            line.append(*getCategory());
            out->addLine(line, 0);
        }
        line.setString(L"MESSAGENUMBER=");
        appendDecimal(line, int64_t{number});
        out->addLine(line, 0);
        if (extra & 1) {
            // The value written is the word of Category bits, not the flag word that getFlags
            // answers.
            line.setString(L"MESSAGEFLAGS=");
            appendDecimal(line, uint64_t{categories});
            out->addLine(line, 0);
        }
        // The place is nested: no column without a line and no length without a column. Comments
        // get none of the three lines.
        if (!isComment() && hasLineNum()) {
            line.setString(L"LINENUMBER=");
            appendNumber(line, getLineNum());
            out->addLine(line, 0);
            if (hasCharNum()) {
                line.setString(L"CHARLOCATION=");
                appendNumber(line, getCharNum());
                out->addLine(line, 0);
                if (hasCharLength()) {
                    line.setString(L"CHARLOCATIONLENGTH=");
                    appendNumber(line, getCharLength());
                    out->addLine(line, 0);
                }
            }
        }
        line.setString(L"MESSAGE=");
        StrStore scratch{0, 0, 0};
        line.append(textIn(scratch));
        out->addLine(line, 0);
        return true;
    }
    case writeResetNumbers: store->printedCounts.clear(); return true;
    default: return false;
    }
}

bool MessageClass::wrapText(FileStore &out, const wchar_t *source, int64_t width)
{
    const wchar_t *s = source ? source : L"";
    return wrapChars(out, s, std::wcslen(s), width);
}

// Each line goes from the text into the report as it lies: no copy of the text, no string per
// line.
bool MessageClass::wrapChars(FileStore &out, const wchar_t *s, size_t length, int64_t width)
{
    // A width of 0 would never move r forward in the loop below.
    if (width < 1)
        return false;
    const int64_t n = static_cast<int64_t>(length);
    auto isBreak = [](wchar_t c) { return c == L' ' || c == L'\t'; };
    int64_t r = 0;
    while (r < n) {
        // p starts on the character just behind a full line, so a word that ends exactly at the
        // width stays whole: "ab cd ef" at width 5 finds the blank at 5 and gives "ab cd" and
        // "ef". When the rest fits, p is n, and the tests for n keep s[n] from being read.
        int64_t p = n - r >= width ? r + width : n;
        while (p > r && p != n && !isBreak(s[p]))
            p--;
        if (p != n && isBreak(s[p])) {
            out.addLineChars(s + r, static_cast<size_t>(p - r), 0);
            // Only the blank at the break is dropped; further blanks of the same run begin the
            // next line. A blank at r with no later one in reach gives an empty line.
            r = p + 1;
        } else if (p == r) {
            // No blank within reach, so the word is cut at the width: "abcdefgh" at width 3 gives
            // "abc", "def" and "gh". A full width is certain to remain here, since p started
            // before n.
            out.addLineChars(s + r, static_cast<size_t>(width), 0);
            r += width;
        } else {
            out.addLineChars(s + r, static_cast<size_t>(n - r), 0);
            r = n;
        }
    }
    return true;
}

void MessageClass::formatCustom(StrStore &out, const wchar_t *format, int32_t formatFlags) const
{
    // The result replaces what out held, and a null format leaves it empty. The format is then
    // walked once: literal text is copied up to a percent sign, and the name up to the next
    // percent sign picks a value. A name that matches no branch adds nothing.
    out.clear();
    if (!format)
        return;
    const bool html = (formatFlags & formatHtml) != 0;
    bool wcagParsed = false;
    StrStore wcag[3][3];  // per marker: level, criterion, technique
    const wchar_t *p = format;
    while (*p) {
        const wchar_t *percent = p;
        while (*percent && *percent != L'%')
            percent++;
        out.append(p, percent - p);
        if (!*percent)
            break;
        if (percent[1] == L'%') {
            out.appendChar(L'%');
            p = percent + 2;
            continue;
        }
        const wchar_t *nameStart = percent + 1;
        const wchar_t *close = nameStart;
        while (*close && *close != L'%')
            close++;
        // A percent sign without a partner is dropped and the rest is taken literally: "50% done"
        // gives "50 done".
        if (!*close) {
            out.append(nameStart);
            break;
        }
        // The name is read where it lies in the format: no string per placeholder.
        const PlaceholderName name{nameStart, static_cast<size_t>(close - nameStart)};
        // p is moved on before the branches, so that they may use continue without reading the
        // same placeholder again.
        p = close + 1;
        // The words' lengths are known here, so that most fail on the length alone.
        auto is = [&](const auto &word) { return name.equals(word, std::size(word) - 1); };

        if (is(L"Type"))
            out.append(typeName());
        else if (is(L"Type2"))
            out.append(typeNameShort());
        else if (is(L"type"))
            out.append(typeNameLower());
        else if (is(L"type2"))
            out.append(typeNameShortLower());
        else if (is(L"linenum"))
            appendNumber(out, getLineNum());
        else if (is(L"linenum2")) {
            // For a message without a line (-1), linenum writes -1, linenum2 nothing and linenum3
            // 0. The columns follow suit with charnum and colnum3, and colnumend is the first
            // column behind the place: column 5 with length 3 gives 8.
            if (hasLineNum())
                appendNumber(out, getLineNum());
        } else if (is(L"linenum3"))
            appendNumber(out, hasLineNum() ? getLineNum() : 0);
        else if (is(L"charnum") || is(L"colnum"))
            appendNumber(out, getCharNum());
        else if (is(L"colnum3"))
            appendNumber(out, hasCharNum() ? getCharNum() : 0);
        else if (is(L"colnumend"))
            appendNumber(out, hasCharNum() && hasCharLength() ? getCharNum() + getCharLength() : 0);
        else if (is(L"charlength"))
            appendNumber(out, getCharLength());
        else if (is(L"msgid"))
            appendDecimal(out, int64_t{getMsgId()});
        else if (is(L"msgtext")) {
            // The quick way for plain output. When it answers false, out is unchanged and the
            // slower way below adds the text; HTML always goes the slower way because it must be
            // escaped.
            if (!html && appendPrintableText(out))
                continue;
            // A packed text is decoded into a string of its own, which is cleaned where it is.
            StrStore scratch{0, 0, 0};
            const StrStore &text = textIn(scratch);
            StrStore copy{0, 0, 0};
            // The address tells where the text lies. Decoded into scratch it may be changed there,
            // but otherwise it is the record's own text and has to be copied, since the cleaning
            // works in place and would alter the message.
            StrStore &clean = &text == &scratch ? scratch : copy.assign(text);
            replaceInvalidCharacters(clean, nullptr);
            appendEscaped(out, clean, html);
        } else if (is(L"category"))
            appendEscaped(out, StrStore(getCategoryText()), html);
        else if (is(L"category2")) {
            // "(Area > Category) ", built plain and escaped whole for HTML.
            StrStore scratch{0, 0, 0};
            // Plain output is built straight into out, HTML in scratch so that the ">" between the
            // parts is escaped too.
            StrStore &group = html ? scratch : out;
            const wchar_t *area = (categories & categoryAccessibility) ? L"Accessibility"
                                  : (categories & categoryCss)         ? L"CSS"
                                                                       : L"";
            // Accessibility wins over CSS when both bits are set. With the category text Fonts the
            // result is "(CSS > Fonts) ", or "(Grouped > Fonts) " when neither bit is set; without
            // a text it is "(CSS) ", and with neither nothing is added.
            if (hasCategoryText() || *area) {
                group.appendChar(L'(');
                group.append(*area || !hasCategoryText() ? area : L"Grouped");
                if (hasCategoryText()) {
                    group.append(L" > ");
                    group.append(*getCategory());
                }
                group.append(L") ");
            }
            if (html && group.isNotEmpty())
                appendEscaped(out, group, html);
        } else if (is(L"subtype"))
            out.append(categoryNames());
        else if (is(L"repeatcount"))
            appendDecimal(out, uint64_t{getRepeatCount()});
        else if (is(L"sp"))
            out.appendChar(L' ');
        else if (is(L"file")) {
            const MsgStore *store = getStore();
            // Without an engine or a job there is no file name to ask for, and the placeholder
            // stays empty.
            if (store && store->getEngine() && store->getJobHandle() >= 0) {
                StrStore file;
                askEngine(store->getEngine(), EngineQuestion::jobFileName, -1, const_cast<MessageClass *>(this), &file);
                appendEscaped(out, file, html);
            }
        } else if (is(L"where")) {
            if (hasLineNum()) {
                out.append(textRow(TextRow::messageFormatInLine));
                appendNumber(out, getLineNum());
                if (hasCharNum()) {
                    out.append(textRow(TextRow::messageFormatAtCharacter));
                    appendNumber(out, getCharNum());
                }
            }
        } else if (is(L"where2")) {
            if (hasLineNum()) {
                out.append(textRow(TextRow::messageFormatLineOpen));
                appendNumber(out, getLineNum());
                if (hasCharNum()) {
                    out.append(textRow(TextRow::messageFormatCol));
                    appendNumber(out, getCharNum());
                }
                out.appendChar(L')');
            }
        } else if (name.beginsWith(L"var|")) {
            // The length test makes sure that a key follows the bar. For "var|size" the key is the
            // characters 4 to 7, four in all; an unknown key adds nothing.
            if (VarStore *variables = getVariables(); variables && variables->isArray() && name.length() > 4) {
                const StrStore key(name.getString() + 4, name.getString() + name.length() - 1, StrStore::allocDefault);
                if (VarStore *element = variables->findElementByKeyText(key.getString(), name.length() - 4))
                    appendValue(out, *element);
            }
        } else if (name.beginsWith(L"wcag2") && name.length() == 15 &&
                   (name.beginsWith(L"wcag2conflevel") || name.beginsWith(L"wcag2criterion") ||
                    name.beginsWith(L"wcag2technique")) &&
                   name.getString()[14] >= L'1' && name.getString()[14] <= L'3') {
            // The three names are 14 characters long and the digit 1 to 3 behind them picks the
            // marker. A message without a WCAG level in its flag word leaves the placeholder
            // empty, whatever its text holds.
            if (!hasWcagLevel())
                continue;
            // The text is read for its markers once per call, at the first placeholder that needs
            // them; later ones take the kept parts.
            if (!wcagParsed) {
                wcagParsed = true;
                int64_t position = 0;
                StrStore scratch{0, 0, 0};
                const StrStore &text = textIn(scratch);
                if (parseWcagMarker(text, position, wcag[0][0], wcag[0][1], wcag[0][2])) {
                    int64_t before = position;
                    parseWcagMarker(text, position, wcag[1][0], wcag[1][1], wcag[1][2]);
                    // position moves only when the second marker was found, so a third is not
                    // searched for in vain.
                    if (position > before)
                        parseWcagMarker(text, position, wcag[2][0], wcag[2][1], wcag[2][2]);
                }
            }
            // For "wcag2criterion2" which is 1 and part is 1: the criterion of the second marker.
            int which = name.getString()[14] - L'1';
            int part = name.beginsWith(L"wcag2conflevel") ? 0 : name.beginsWith(L"wcag2criterion") ? 1 : 2;
            out.append(wcag[which][part]);
        } else if (is(L"docsource")) {
            // Left empty in plain output, because the source excerpt is made of escaped text and
            // highlight tags.
            if (html)
                appendDocSource(out);
        }
    }
}

void MessageClass::appendDocSource(StrStore &out) const
{
    const MsgStore *store = getStore();
    if (!store || getJobHandle() < 0 || getLineNum() < 1)
        return;
    StrStore line;
    // The engine is asked with a line counted from 0, while the message counts from 1. An answer
    // of 0 ends this with nothing added.
    if (askEngine(store->getEngine(), EngineQuestion::jobSourceLine, getLineNum() - 1, const_cast<MessageClass *>(this),
                  &line) == 0)
        return;
    const int64_t w = getContextWidth();
    const int64_t c = getCharNum();
    const int64_t len = static_cast<int64_t>(line.length());
    int64_t n = getCharLength();
    StrStore before, after, mark;
    // Columns count from 1, so c = len is the last character. A column outside the line, or an
    // unknown one, gets the excerpt without a highlight below.
    if (c >= 1 && c <= len) {
        if (n < 0)
            n = 1;
        // Keeps the highlight inside the line: with 10 characters, column 8 and length 5, n
        // becomes 3.
        if (len < c + n - 1)
            n = len - c + 1;
        if (w > 0 && w < c - 1) {
            // Keeps the w characters before the place: column 20 and w = 5 start at index 14 and
            // end at 18. Blanks at the cut are skipped, so that the dots stand next to text.
            int64_t first = c - w - 1;
            while (first < c - 1 && isHtmlSpace(line.getString()[first]))
                first++;
            before.setString(L"...");
            before.append(cleanRange(line, first, c - 1 - first));
        } else {
            before = cleanRange(line, 0, c - 1);
        }
        // The index, from 0, of the first character behind the highlight: column 8 with length 3
        // gives 10.
        int64_t afterStart = c + n - 1;
        if (w < 1 || len - afterStart < w) {
            after = cleanRange(line, afterStart, len - afterStart);
        } else {
            after = cleanRange(line, afterStart, w);
            after.append(L"...");
        }
        mark = cleanRange(line, c - 1, n);
        // Escaping comes after the cutting, so that the width counts characters of the source and
        // no escape sequence is cut in two.
        before = escaped(before, kEscapeKeepQuote);
        after = escaped(after, kEscapeKeepQuote);
        mark = escaped(mark, kEscapeAll);
        before.trimLeft();
        after.trimRight();
        out.append(before);
        out.append(L"<highlight>");
        out.append(mark);
        out.append(L"</highlight>");
        out.append(after);
    } else {
        if (w < 1 || len <= w)
            before = cleanRange(line, 0, len);
        else {
            before.setString(L"...");
            // Without a usable column the end of the line is shown: a line of 100 characters with
            // w = 40 gives the dots and the characters from index 60 on. A width below 1 means no
            // limit.
            before.append(cleanRange(line, len - w, w));
        }
        out.append(escaped(before, kEscapeKeepQuote));
    }
}
