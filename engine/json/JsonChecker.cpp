/*
 * Parses JSON from a document or a single text with a loop over explicit states, and turns each
 * problem into a located message or, when silent, into a state bit. A caller sets the input, calls
 * check and then reads the state; setting an input drops earlier results but keeps the silent and
 * link settings. The token readers share one window of characters, lineBegin to lineEnd with a
 * cursor, which skipWhitespace refills from the next document line. JSON Lines and NDJSON
 * documents go line by line through a second JsonChecker that parses each line as a complete
 * value. String values of object members are also examined for a JSON-LD context and for links.
 */
#include "engine/json/JsonChecker.h"

#include <algorithm>

#include "core/Exception.h"
#include "core/MessageIds.h"
#include "core/StrStoreEx.h"
#include "core/TextRows.h"
#include "engine/EngineMessages.h"
#include "engine/EngineOptionTests.h"
#include "engine/MessageNotes.h"
#include "engine/MessageNumbers.h"
#include "engine/MessageTable.h"
#include "engine/ValEngine.h"
#include "engine/json/JsonLdChecks.h"
#include "engine/links/AddLinkArgsClass.h"
#include "engine/links/Links.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/JsonVarStore.h"
#include "text/FilePaths.h"
#include "text/FileStore.h"
#include "text/NumberSyntax.h"
#include "vocab/ItemPropInfoClass.h"

namespace {

constexpr int32_t kJsonCategory = 71;
constexpr int32_t kInfoMessage = InfoMessage::givenComment;

constexpr int32_t kValueExpected = MessageId::kValueExpectedId;
constexpr int32_t kColonExpected = MessageId::kColonExpectedId;
constexpr int32_t kCommaOrBraceExpected = MessageId::kCommaOrBraceExpectedId;
constexpr int32_t kPairExpected = MessageId::kPairExpectedId;
constexpr int32_t kValueAfterCommaExpected = MessageId::kValueAfterCommaExpectedId;
constexpr int32_t kCommaOrBracketExpected = MessageId::kCommaOrBracketExpectedId;
constexpr int32_t kDigitExpected = MessageId::kDigitExpectedId;
constexpr int32_t kExponentDigitExpected = MessageId::kExponentDigitExpectedId;
constexpr int32_t kFractionDigitExpected = MessageId::kFractionDigitExpectedId;
constexpr int32_t kExtraText = MessageId::kExtraTextId;
constexpr int32_t kKeyStringExpected = MessageId::kKeyStringExpectedId;
constexpr int32_t kStringExpected = MessageId::kStringExpectedId;
constexpr int32_t kDuplicateKey = MessageId::kDuplicateKeyId;
constexpr int32_t kJsonLinesBlankLine = MessageId::kJsonLinesBlankLineId;
constexpr int32_t kNdjsonWhitespaceLine = MessageId::kNdjsonWhitespaceLineId;
constexpr int32_t kDocumentEmpty = MessageId::kDocumentEmptyId;

// Problems of the string reader.
constexpr uint32_t kBadCharacter = 0x1;  // a character not allowed, or the end before the closing mark
// Tested before kBadCharacter in parseString; it also selects a two-character mark there, the
// backslash and the character after it.
constexpr uint32_t kBadEscape = 0x2;

// JSON's white space is these four alone: a form feed, a vertical tab or a Unicode space
// between tokens is no JSON.
inline bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\r';
}

// ASCII digits only, as JSON's grammar demands; digits of other scripts are not part of a number.
// The 0 that current() gives at the end of the window fails the test, so digit loops stop there.
inline bool isDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// The message sentence of that name (data/messages).
StrStore sentenceText(const wchar_t *name)
{
    return StrStore(MessageTable::sentence(name));
}

// The general sentence, with a hint appended when the offending character is a colon, comma or
// point. At the end of the input callers pass 0, which gets the general sentence alone.
StrStore valueExpectedText(wchar_t c)
{
    StrStore text = sentenceText(L"json-value-expected");
    if (c == L':')
        text.append(MessageTable::sentence(L"json-value-expected-colon"));
    else if (c == L',')
        text.append(MessageTable::sentence(L"json-value-expected-comma"));
    else if (c == L'.')
        text.append(MessageTable::sentence(L"json-value-expected-point"));
    return text;
}

// Reads one JSON string from the position: leading white space, the opening quotation mark,
// characters that are not control characters and the escapes of JSON. With out, the decoded
// characters go there (surrogate pairs joined; a lone surrogate is kept as its code unit).
// Answers true with stop after the closing mark, else false with stop at the problem and its
// kind (0 when there is no opening quotation mark).
bool readJsonString(const wchar_t *from, const wchar_t *end, std::wstring *out, const wchar_t **stop, uint32_t *problem)
{
    *problem = 0;
    // The leading white space skipped here is bounded by end, so for a document it stays within
    // the current line; crossing lines is left to skipWhitespace.
    const wchar_t *p = from;
    while (p < end && isSpace(*p))
        p++;
    // With problem left at 0 the caller can tell a missing string from a damaged one, and words
    // the message by the character found there.
    if (p >= end || *p != L'"') {
        *stop = p;
        return false;
    }
    p++;
    if (out != nullptr)
        out->clear();
    for (;;) {
        // Plain characters in one run: JSON forbids only U+0000 to U+001F unescaped, so DEL and
        // the C1 controls are string characters.
        const wchar_t *run = p;
        while (p < end && *p != L'"' && *p != L'\\' && static_cast<uint32_t>(*p) >= 0x20)
            p++;
        if (out != nullptr && p != run)
            out->append(run, static_cast<size_t>(p - run));
        // Reached the end or a control character: both give kBadCharacter, and the caller
        // separates them by whether stop equals end.
        if (p >= end || (*p != L'"' && *p != L'\\')) {
            *stop = p;
            *problem = kBadCharacter;
            return false;
        }
        if (*p == L'"') {
            *stop = p + 1;
            return true;
        }
        // A backslash sequence.
        const wchar_t *escape = p;
        // A backslash as the last character gives 0, which matches no case and so becomes a bad
        // escape without reading past end.
        wchar_t c = p + 1 < end ? p[1] : 0;
        wchar_t decoded = 0;
        switch (c) {
        case L'"': decoded = L'"'; break;
        case L'\\': decoded = L'\\'; break;
        case L'/': decoded = L'/'; break;
        case L'b': decoded = L'\b'; break;
        case L'f': decoded = L'\f'; break;
        case L'n': decoded = L'\n'; break;
        case L'r': decoded = L'\r'; break;
        case L't': decoded = L'\t'; break;
        case L'u': {
            uint32_t code = 0;
            for (int i = 0; i < 4; i++) {
                const int digit = p + 2 + i < end ? hexDigitValue(p[2 + i]) : -1;
                if (digit < 0) {
                    *stop = escape;
                    *problem = kBadEscape;
                    return false;
                }
                code = code * 16 + static_cast<uint32_t>(digit);
            }
            // Steps over the backslash, the u and the four digits. This happens before the look
            // ahead for a low surrogate, which therefore reads from p[0].
            p += 6;
            // A high surrogate followed by an escaped low one is one character.
            if (code >= 0xD800 && code <= 0xDBFF && p + 5 < end && p[0] == L'\\' && p[1] == L'u') {
                uint32_t low = 0;
                int i = 0;
                for (; i < 4; i++) {
                    const int digit = hexDigitValue(p[2 + i]);
                    if (digit < 0)
                        break;
                    low = low * 16 + static_cast<uint32_t>(digit);
                }
                // Only a proper low surrogate is consumed. If the digits are bad or the value lies
                // outside DC00 to DFFF, p stays put and the next pass of the outer loop reads that
                // escape on its own, reporting it if it is malformed.
                if (i == 4 && low >= 0xDC00 && low <= 0xDFFF) {
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    p += 6;
                }
            }
            if (out != nullptr)
                out->push_back(static_cast<wchar_t>(code));
            continue;
        }
        default:
            *stop = escape;
            *problem = kBadEscape;
            return false;
        }
        if (out != nullptr)
            out->push_back(decoded);
        p += 2;
    }
}

// A key as it may be printed: NULs and surrogates (which no output can carry) become U+FFFD.
StrStore printableKey(const std::wstring &key)
{
    // Works on a copy, since the stored key must keep its exact characters for comparison. A NUL
    // left in would also cut the text short where it is passed on as a C string.
    std::wstring shown(key);
    for (wchar_t &c : shown)
        if (c == 0 || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
    return StrStore(shown.c_str());
}

// Mixes one character at a time by exclusive or and multiplication. Equal hashes do not prove
// equal keys: KeySet compares the texts as well.
uint64_t hashKey(const wchar_t *text, size_t length)
{
    uint64_t hash = 1469598103934665603ULL;
    for (size_t i = 0; i < length; i++) {
        hash ^= static_cast<uint32_t>(text[i]);
        hash *= 1099511628211ULL;
    }
    // Folds high bits into the low ones, because KeySet picks a slot from the low bits alone.
    return hash ^ (hash >> 29);
}

}  // namespace

// One open array or object. The count is of values completed in it so far, which is how a closing
// bracket right after a comma is told from an empty container.
struct JsonChecker::Frame {
    bool object;
    int64_t count;
};

// The keys of one open object: an open-addressing table over the key texts, so a duplicate is
// found in constant time and clearing costs only what the object held.
class JsonChecker::KeySet {
public:
    // False when the key was already there.
    bool insert(const std::wstring &key)
    {
        // Keeps the table at most half full, so the probe below meets an empty slot and ends. With
        // 16 slots eight keys fit; the ninth gives 18 > 16 and doubles the table. The first insert
        // finds no slots at all and also grows.
        if ((entries.size() + 1) * 2 > slots.size())
            grow();
        const uint64_t hash = hashKey(key.data(), key.size());
        // The slot count starts at 16 and only doubles, so it is a power of two and size minus one
        // works as a bit mask.
        size_t mask = slots.size() - 1;
        for (size_t slot = static_cast<size_t>(hash) & mask;; slot = (slot + 1) & mask) {
            const int64_t index = slots[slot];
            if (index < 0) {
                slots[slot] = static_cast<int64_t>(entries.size());
                // The offset is taken before the key is appended, so it marks where this key
                // begins in chars. The slot is remembered for clear.
                entries.push_back(Entry{hash, chars.size(), key.size(), slot});
                chars.append(key);
                return true;
            }
            const Entry &entry = entries[static_cast<size_t>(index)];
            // Hash and length are compared first, so the character comparison runs only for likely
            // matches.
            if (entry.hash == hash && entry.length == key.size() && chars.compare(entry.offset, entry.length, key) == 0)
                return false;
        }
    }

    void clear()
    {
        // Resets just the slots in use and keeps the table's size. After one object with thousands
        // of keys, a small one at the same depth still clears cheaply.
        for (const Entry &entry : entries)
            slots[entry.slot] = -1;
        entries.clear();
        chars.clear();
    }

private:
    // A key held as a range of the shared chars buffer, so keys need no allocation of their own.
    // Offsets stay valid when that buffer moves.
    struct Entry {
        uint64_t hash;
        size_t offset;
        size_t length;
        size_t slot;
    };

    // Rebuilds the slots from the stored hashes. The entries are already known to differ, so no
    // texts are compared; each entry's slot must be updated, or clear would reset the wrong ones.
    void grow()
    {
        std::vector<int64_t> bigger(slots.empty() ? 16 : slots.size() * 2, -1);
        const size_t mask = bigger.size() - 1;
        for (size_t i = 0; i < entries.size(); i++) {
            size_t slot = static_cast<size_t>(entries[i].hash) & mask;
            while (bigger[slot] >= 0)
                slot = (slot + 1) & mask;
            bigger[slot] = static_cast<int64_t>(i);
            entries[i].slot = slot;
        }
        slots.swap(bigger);
    }

    std::wstring chars;
    std::vector<Entry> entries;
    std::vector<int64_t> slots;
};

JsonChecker::JsonChecker(ValEngine *engine, uint32_t mode)
    : engine(engine), interpreter(engine != nullptr ? engine->getInterpreter() : nullptr), mode(mode)
{}

// Defaulted here and not in the header, because destroying the key sets needs KeySet to be a
// complete type.
JsonChecker::~JsonChecker() = default;

void JsonChecker::setJobDocument(const FileStore *input)
{
    // Must come first: setDocument turns countsLines off.
    setDocument(input);
    countsLines = input != nullptr;
}

void JsonChecker::setDocument(const FileStore *input)
{
    document = input;
    countsLines = false;
    text = nullptr;
    // Keeps the two settings and drops the results, so errors, warnings and the JSON-LD mark of
    // the previous input do not carry over.
    state &= stateNoLinks | stateSilent;
    key.clear();
    value.clear();
}

void JsonChecker::setText(const StrStoreEx *input)
{
    text = input;
    document = nullptr;
    countsLines = false;
    state &= stateNoLinks | stateSilent;
    key.clear();
    value.clear();
}

void JsonChecker::setLinkExtraction(bool on)
{
    if (on)
        state &= ~uint32_t{stateNoLinks};
    else
        state |= stateNoLinks;
}

void JsonChecker::setSilent()
{
    state |= stateSilent;
}

// Asked after problems the parser can recover from, and before each line in the line modes.
// Without an engine nothing limits the check.
bool JsonChecker::canGoOn() const
{
    return engine == nullptr || canContinue(*engine);
}

// Malformed JSON ends in reports and state bits, not in an exception. What parseDocument does
// throw is handed to rethrowWithCode under this method's own code.
void JsonChecker::check()
{
    try {
        parseDocument();
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkFault, e);
    }
    // The report counts the lines checked.
    if (engine != nullptr && document != nullptr && countsLines && engine->places().current.hasNoLine()) {
        // The line modes end one past the last line.
        const int64_t last = std::max<int64_t>(0, std::min(lineIndex, document->getLineCount() - 1));
        engine->places().current.setLine(last + 1);
    }
}

// Sets up the window for a whole-value parse. A document is shown one line at a time; a text is
// one window in which line feeds are ordinary white space.
void JsonChecker::startInput()
{
    stack.clear();
    lineIndex = 0;
    if (document != nullptr) {
        multiLine = true;
        lastLine = document->getLineCount() - 1;
        readDocumentLine(0);
    } else {
        multiLine = false;
        lastLine = 0;
        lineBegin = text->getString();
        lineEnd = lineBegin + text->length();
    }
    cursor = lineBegin;
}

void JsonChecker::readDocumentLine(int64_t index)
{
    uint64_t length = 0;
    const wchar_t *chars = document->readLineChars(index, length, lineRoom);
    // A null result is replaced by an empty literal, so the window pointers are never null.
    lineBegin = chars != nullptr ? chars : L"";
    lineEnd = lineBegin + length;
}

// Moves the window to the next line and overwrites the room the old line may live in, so pointers
// into the old line must not be used afterwards. Answers false on a single-line input or at the
// last line, leaving the cursor at the end.
bool JsonChecker::nextLine()
{
    if (!multiLine || lineIndex >= lastLine)
        return false;
    lineIndex++;
    readDocumentLine(lineIndex);
    cursor = lineBegin;
    return true;
}

void JsonChecker::skipWhitespace()
{
    for (;;) {
        while (cursor < lineEnd && isSpace(*cursor))
            cursor++;
        // Stops on a character that is not white space, or at the end of the last line. After this
        // call atEnd means the end of the whole input, not just of a line.
        if (cursor < lineEnd || !nextLine())
            return;
    }
}

// The line modes apply to documents only; a text is parsed as one value whatever the mode.
void JsonChecker::parseDocument()
{
    if (document != nullptr && mode != modeJson) {
        checkLines();
        return;
    }
    if (document == nullptr && text == nullptr)
        throw Exception(L"2016030901");
    startInput();
    skipWhitespace();
    // The information message comes in addition to the error: parseWholeValue still runs and
    // reports that a value is expected.
    if (atEnd() && document != nullptr && (state & stateSilent) == 0 && engine != nullptr)
        addInfoMessage(*engine, kInfoMessage, MessageTable::sentence(L"json-document-empty"), kDocumentEmpty);
    parseWholeValue();
}

void JsonChecker::checkLines()
{
    if (document == nullptr && text == nullptr)
        throw Exception(L"2022052601");
    if (document == nullptr)
        return;
    try {
        if (!lineChecker)
            lineChecker = std::make_unique<JsonChecker>(engine, mode);
        // Passes on the settings alone, so the line checker starts without result bits from an
        // earlier run.
        lineChecker->state = state & (stateNoLinks | stateSilent);
        lineChecker->document = document;
        const int64_t count = document->getLineCount();
        // The loop runs on the member, not a local, because location takes the line number of
        // blank-line reports from it and check reads it afterwards.
        for (lineIndex = 0; lineIndex < count && canGoOn(); lineIndex++) {
            readDocumentLine(lineIndex);
            const wchar_t *begin = lineBegin;
            const wchar_t *end = lineEnd;
            // An empty last line is accepted in both modes. A last line holding only white space
            // is not empty and is still examined below.
            if (begin == end && lineIndex == count - 1)
                continue;
            const wchar_t *p = begin;
            while (p < end && isSpace(*p))
                p++;
            if (p < end) {
                lineChecker->checkLine(lineIndex);
                continue;
            }
            lineBegin = begin;
            lineEnd = end;
            multiLine = false;
            if (mode == modeJsonLines) {
                StrStore message = sentenceText(L"json-lines-blank-line");
                if (engine != nullptr)
                    appendMoreInfo(*engine, message, L"https://jsonlines.org/", 1);
                // JSON Lines rejects empty lines and lines of white space alike. NDJSON mode lets
                // an empty line pass and reports only one with white space in it, marked to its
                // end.
                report(begin, kJsonLinesBlankLine, message, 0);
            } else if (begin != end) {
                StrStore message = sentenceText(L"json-ndjson-whitespace-line");
                if (engine != nullptr)
                    appendMoreInfo(*engine, message, L"https://github.com/ndjson/ndjson-spec", 1);
                report(begin, kNdjsonWhitespaceLine, message, 0x4);
            }
        }
    } catch (const Exception &e) {
        rethrowWithCode(MessageId::checkLinesFault, e);
    }
}

// Runs on the line checker, which keeps its own window and line room. With multiLine off, white
// space cannot carry the parse into the next line, so a value left open at the end of the line is
// an error there.
void JsonChecker::checkLine(int64_t index)
{
    stack.clear();
    key.clear();
    value.clear();
    multiLine = false;
    lineIndex = index;
    lastLine = index;
    readDocumentLine(index);
    cursor = lineBegin;
    skipWhitespace();
    parseWholeValue();
}

// A failed parse has already been reported, so the rest is not looked at. Otherwise only the first
// leftover is reported: for {} {} the mark runs from the second brace to the end of that line.
void JsonChecker::parseWholeValue()
{
    if (!parseValue())
        return;
    skipWhitespace();
    if (!atEnd()) {
        StrStore message = sentenceText(L"json-extra-text");
        if (engine != nullptr && showMoreInfoLinks(*engine))
            message.append(MessageTable::sentence(L"json-extra-text-advice"));
        report(cursor, kExtraText, message, 0x4);
    }
}

// Answers true once one complete value has been read and the stack is empty, false when a problem
// ends the check. Trailing commas, stray colons and stray commas before a key are reported and
// passed over while canGoOn allows, so true does not mean that there were no errors.
bool JsonChecker::parseValue()
{
    // Each pass reads one value, or opens or closes an array or object; the open ones are on
    // the stack. A pass that completes a value goes on with what its container expects next.
    enum Next { value, arrayItem, objectMember, afterValue };
    Next next = value;
    for (;;) {
        switch (next) {
        case value: {
            const wchar_t c = current();
            if (c == L'"') {
                // Only a string directly inside an object is decoded as a member value; strings in
                // arrays and at the top level are just checked.
                const bool member = !stack.empty() && stack.back().object;
                if (!parseString(member ? 2 : 0))
                    return false;
                next = afterValue;
            } else if (c == L'-' || isDigit(c)) {
                if (!parseNumber())
                    return false;
                next = afterValue;
            } else if (c == L':') {
                // A stray colon is reported and passed over.
                report(cursor, kValueExpected, valueExpectedText(c), 0);
                // The state stays at value, so for "a"::1 the second colon is reported and the 1
                // is then read as the value.
                cursor++;
                skipWhitespace();
                if (!canGoOn())
                    return false;
            } else if (c == L'[' || c == L'{') {
                // Tested before the push: 1000 containers may be open, and the bracket that would
                // open the next one is reported.
                if (stack.size() >= static_cast<size_t>(kMaxDepth)) {
                    MessageTable::Args args;
                    args.int1 = kMaxDepth;
                    StrStore message;
                    MessageTable::compose(message, MessageTable::sentence(L"json-nested-too-deep"), args);
                    report(cursor, MessageId::kNestingTooDeepId, message, 0);
                    // Set here whatever report made of the message, since the rest of the input
                    // stays unchecked.
                    state |= stateError;
                    return false;
                }
                const bool object = c == L'{';
                stack.push_back(Frame{object, 0});
                if (object) {
                    // Sets are indexed by stack depth, and arrays take up a depth too. For [[{ the
                    // vector grows to three entries, the first two null, which is why a set is
                    // created only when an object needs it.
                    if (keySets.size() < stack.size())
                        keySets.resize(stack.size());
                    std::unique_ptr<KeySet> &keys = keySets[stack.size() - 1];
                    if (!keys)
                        keys = std::make_unique<KeySet>();
                    // A sibling object may have used this depth before; its keys must not count as
                    // duplicates here.
                    keys->clear();
                }
                cursor++;
                next = object ? objectMember : arrayItem;
            } else if (c == L'f') {
                if (!parseLiteral(L"false", 5))
                    return false;
                next = afterValue;
            } else if (c == L't' || c == L'n') {
                if (!parseLiteral(c == L't' ? L"true" : L"null", 4))
                    return false;
                next = afterValue;
            } else {
                report(cursor, kValueExpected, valueExpectedText(c), 0);
                return false;
            }
            break;
        }
        case arrayItem:
            skipWhitespace();
            if (current() == L']') {
                // For [] the count is 0 and the bracket just closes. For [1,] the count is 1, so
                // this bracket follows a comma and is reported, then accepted as the close.
                if (stack.back().count > 0) {
                    report(cursor, kValueAfterCommaExpected, sentenceText(L"json-value-after-comma"), 0);
                    if (!canGoOn())
                        return false;
                }
                cursor++;
                stack.pop_back();
                next = afterValue;
            } else {
                next = value;
            }
            break;
        case objectMember: {
            skipWhitespace();
            if (current() == L'}') {
                if (stack.back().count > 0) {
                    report(cursor, kPairExpected, sentenceText(L"json-pair-after-comma"), 0);
                    if (!canGoOn())
                        return false;
                }
                cursor++;
                stack.pop_back();
                next = afterValue;
                break;
            }
            if (!parseString(1))
                return false;
            if (!keySets[stack.size() - 1]->insert(key)) {
                const StrStore shown = printableKey(key);
                MessageTable::Args args;
                args.text1 = shown.getString();
                StrStore message;
                MessageTable::compose(message, MessageTable::sentence(L"json-duplicate-key"), args);
                report(cursor, kDuplicateKey, message, 0x10);
                return false;
            }
            skipWhitespace();
            if (current() != L':') {
                report(cursor, kColonExpected, sentenceText(L"json-colon-expected"), 0);
                return false;
            }
            cursor++;
            skipWhitespace();
            next = value;
            break;
        }
        case afterValue: {
            // The top-level value is complete. Returning before skipWhitespace leaves the text
            // after it to parseWholeValue.
            if (stack.empty())
                return true;
            Frame &frame = stack.back();
            skipWhitespace();
            // Counted before the comma is looked at, because the checks for a closing bracket
            // after a comma rely on it.
            frame.count++;
            const wchar_t c = current();
            if (c == L',') {
                cursor++;
                next = frame.object ? objectMember : arrayItem;
            } else if (c == (frame.object ? L'}' : L']')) {
                cursor++;
                // The state remains afterValue, so the next pass counts the closed container as a
                // value of the one around it.
                stack.pop_back();
            } else if (frame.object) {
                report(cursor, kCommaOrBraceExpected, sentenceText(L"json-comma-or-brace-expected"), 0);
                return false;
            } else {
                report(cursor, kCommaOrBracketExpected, sentenceText(L"json-comma-or-bracket-expected"), 0);
                return false;
            }
            break;
        }
        }
    }
}

// Takes the longest run that fits JSON's number grammar and leaves the rest to the caller. The
// digit loops need no bound of their own, since current() gives 0 at the end of the window.
bool JsonChecker::parseNumber()
{
    // Checked as text: no length makes a number too big.
    if (current() == L'-')
        cursor++;
    // A leading zero stands alone: for 01 the reading stops after the 0, and the 1 is then
    // reported as text where a comma, a closing bracket or the end was expected.
    if (current() == L'0') {
        cursor++;
    } else if (isDigit(current())) {
        while (isDigit(current()))
            cursor++;
    } else {
        report(cursor, kDigitExpected, sentenceText(L"json-digit-expected"), 0);
        return false;
    }
    if (current() == L'.') {
        cursor++;
        // JSON needs a digit after the point, so 1. and 1.e5 are errors here.
        if (!isDigit(current())) {
            report(cursor, kFractionDigitExpected, sentenceText(L"json-fraction-digit-expected"), 0);
            return false;
        }
        while (isDigit(current()))
            cursor++;
    }
    if (current() == L'e' || current() == L'E') {
        cursor++;
        if (current() == L'+' || current() == L'-')
            cursor++;
        if (!isDigit(current())) {
            report(cursor, kExponentDigitExpected, sentenceText(L"json-exponent-digit-expected"), 0);
            return false;
        }
        while (isDigit(current()))
            cursor++;
    }
    return true;
}

// Compares only the word itself. In truex the word matches, and the x is reported by whatever is
// expected next. The length is tested first so that the comparison stays inside the window.
bool JsonChecker::parseLiteral(const wchar_t *word, size_t length)
{
    if (static_cast<size_t>(lineEnd - cursor) < length || std::wmemcmp(cursor, word, length) != 0) {
        report(cursor, kValueExpected, valueExpectedText(current()), 0);
        return false;
    }
    cursor += length;
    return true;
}

// Reads one string and words the message when that fails. It loops only to read a key again after
// a stray comma; any other problem ends it with false.
bool JsonChecker::parseString(uint32_t flags)
{
    for (;;) {
        const wchar_t *stop = nullptr;
        uint32_t problem = 0;
        // Keys and member values are decoded into separate members, so the key is still at hand
        // when its value is examined. Other strings get no target and are only checked.
        std::wstring *target = flags == 1 ? &key : flags == 2 ? &value : nullptr;
        if (readJsonString(cursor, lineEnd, target, &stop, &problem)) {
            const wchar_t *opening = cursor;
            cursor = stop;
            if (flags == 2) {
                // readJsonString may have skipped white space before the string, so the opening
                // mark is looked for again to place a link exactly.
                while (opening < stop && *opening != L'"')
                    opening++;
                memberValueRead(opening);
            }
            return true;
        }
        // Without an opening quotation mark the problem is at the cursor; otherwise it is where
        // the reader stopped.
        const wchar_t *position = problem != 0 ? stop : cursor;
        const wchar_t c = position < lineEnd ? *position : 0;
        StrStore message = sentenceText(flags == 1 ? L"json-key-expected" : L"json-string-expected");
        uint32_t reportFlags = 0;
        bool strayComma = false;
        if ((problem & kBadEscape) != 0) {
            message.append(MessageTable::sentence(L"json-string-bad-escape"));
            // The end test comes before the bad-character one because both share a flag. In a
            // document the window is one line, so a string broken over two lines is reported as
            // unterminated at the end of the first.
            reportFlags = 0x8;
        } else if ((problem & kBadCharacter) != 0 && position >= lineEnd) {
            message.append(MessageTable::sentence(L"json-string-unterminated"));
        } else if ((problem & kBadCharacter) != 0) {
            message.append(MessageTable::sentence(L"json-string-bad-character"));
        } else if (flags == 1 && c == L',') {
            message.append(MessageTable::sentence(L"json-key-stray-comma"));
            strayComma = true;
        } else if (flags == 1 && ((c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'))) {
            message.append(MessageTable::sentence(L"json-key-unquoted"));
        }
        report(position, flags == 1 ? kKeyStringExpected : kStringExpected, message, reportFlags);
        if (!strayComma || !canGoOn())
            return false;
        // A stray comma before a key is passed over and the key read again.
        cursor = position + 1;
        skipWhitespace();
    }
}

// Relies on key still holding the name of this very member, which is so because a member's string
// value is read directly after its key.
void JsonChecker::memberValueRead(const wchar_t *opening)
{
    // Runs before the link checks are left out, so the JSON-LD mark is set in silent mode and
    // without an engine too. Only a string value counts; a context given as an object or array
    // does not set it.
    if (key == L"@context" && isStructuredDataVocabularyUrl(value.c_str()))
        state |= stateJsonLdContext;
    // A link row brings the link's own checks and their messages: a silent check adds none.
    if ((state & (stateNoLinks | stateSilent)) != 0 || engine == nullptr)
        return;
    // Only values that are web addresses can be links: the property is looked up for those.
    auto beginsNoCase = [this](const wchar_t *prefix) {
        size_t i = 0;
        for (; prefix[i] != 0; i++) {
            if (i >= value.size())
                return false;
            wchar_t c = value[i];
            if (c >= L'A' && c <= L'Z')
                c = static_cast<wchar_t>(c - L'A' + L'a');
            if (c != prefix[i])
                return false;
        }
        return true;
    };
    if (!beginsNoCase(L"http:") && !beginsNoCase(L"https:"))
        return;
    const StrStore name(key.c_str());
    ItemPropInfoClass info;
    info.setName(&name);
    lookupItemPropType(info, 0);
    // An unknown property, or one that does not take addresses, yields no link even when its value
    // looks like one.
    if (!info.isFound() || !(info.isUrlOnly() || info.isUrlAllowed()))
        return;
    const StrStore url(value.c_str());
    AddLinkArgsClass args(&url, info.linkKind);
    args.typeText.setString(textRow(TextRow::linkKindJsonKeyLead));
    args.typeText.append(printableKey(key)).append(L"\"");
    location(args.getLocation(), opening, 0);
    addLink(*engine, args);
}

// Lines and columns count from 1. For a text the index is handed to the text itself, which works
// out the location; for a document the line comes from lineIndex and the column from the distance
// to lineBegin, so position must lie in the current window.
void JsonChecker::location(LocStore &out, const wchar_t *position, uint32_t flags) const
{
    if (text != nullptr) {
        const int64_t index = position - text->getString();
        text->getLocation(out, index, 0);
    } else {
        out.setLine(lineIndex + 1);
        out.setColumn(position - lineBegin + 1);
    }
    int64_t length = 1;
    if ((flags & 0x4) != 0) {
        const wchar_t *end = position;
        // The window of a text can hold many lines, so the mark also stops at a line feed.
        while (end < lineEnd && *end != L'\n')
            end++;
        length = end - position;
    } else if ((flags & 0x8) != 0) {
        length = 2;
    } else if ((flags & 0x10) != 0) {
        length = 0;
    }
    out.setLength(length);
}

// Records the problem in the state and, unless silent or without an interpreter, adds the message.
// Parsing goes on or stops by the caller's choice, not here.
void JsonChecker::report(const wchar_t *position, int32_t id, const StrStore &message, uint32_t flags)
{
    const bool warning = (flags & 0x1) != 0;
    if ((state & stateSilent) != 0 || interpreter == nullptr) {
        state |= warning ? stateWarning : stateError;
        return;
    }
    StrStore variant;
    const StrStore *shown = &message;
    if ((flags & 0x2) != 0) {
        id = kValueExpected;
        variant = valueExpectedText(position < lineEnd ? *position : 0);
        shown = &variant;
    }
    LocStore where;
    location(where, position, flags);
    const int32_t answer = addMessage(*interpreter, 1, id, warning ? InterpreterW::msgWarning : InterpreterW::msgError,
                                      kJsonCategory, *shown, &where);
    // An answer with bit 0x1 set leaves the state as it was, so that message does not count
    // against noErrors.
    if ((answer & 0x1) == 0)
        state |= warning ? stateWarning : stateError;
}

// Separate from the parser above: it reads the document again through JsonVarStore. One that
// cannot be read ends here without a message.
void checkJsonLdDocument(InterpreterW &interpreter, const FileStore &document)
{
    JsonVarStore data;
    if (!data.fromJsonFile(document))
        return;
    if (data.isArray())
        checkJsonLdData(interpreter, data, 0);
}
