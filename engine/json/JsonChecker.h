#pragma once
// Checks JSON text and reports every problem as a located message with a fixed message id: a
// whole JSON document, each line of a JSON Lines or NDJSON document, or one text (a JSON block
// inside HTML, a JSON-valued HTTP header). It also notices JSON-LD documents and adds the
// links of URL-valued structured-data properties.
//
// The parser is a loop over an explicit stack: hostile nesting cannot overflow the call
// stack, and nesting deeper than kMaxDepth stops the check with an error of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/LocStore.h"
#include "core/StrStore.h"
#include "text/LineTable.h"

class FileStore;
class InterpreterW;
class StrStoreEx;
class ValEngine;

class JsonChecker {
public:
    enum Mode : uint32_t { modeJson = 0, modeJsonLines = 1, modeNdjson = 2 };
    enum State : uint32_t {
        stateError = 0x1,
        stateWarning = 0x2,
        stateNoLinks = 0x4,
        stateJsonLdContext = 0x8,
        stateSilent = 0x10,
    };
    // Arrays and objects open at once; the bracket that opens one more stops the check.
    static constexpr int kMaxDepth = 1000;

    // Without an engine every problem is only recorded, as in silent mode.
    JsonChecker(ValEngine *engine, uint32_t mode);
    ~JsonChecker();
    JsonChecker(const JsonChecker &) = delete;
    JsonChecker &operator=(const JsonChecker &) = delete;

    void setDocument(const FileStore *document);
    // The job's own document: once checked, the report counts the lines read (the engine's
    // current line ends one past the last).
    void setJobDocument(const FileStore *document);
    void setText(const StrStoreEx *text);
    void setLinkExtraction(bool on);
    void setSilent();
    // Throws Exception "2023053000: ..." on an internal failure.
    void check();
    bool noErrors() const { return (state & stateError) == 0; }
    bool hasJsonLdContext() const { return (state & stateJsonLdContext) != 0; }
    uint32_t getState() const { return state; }

private:
    struct Frame;
    class KeySet;

    void parseDocument();
    void checkLines();
    // One line of a line-mode document, as one JSON value located in that line.
    void checkLine(int64_t index);
    // One value, and a report of any text after it.
    void parseWholeValue();
    bool parseValue();
    bool parseNumber();
    bool parseLiteral(const wchar_t *word, size_t length);
    // Flags: 1 a key, 2 a member value, 0 any other string.
    bool parseString(uint32_t flags);
    void memberValueRead(const wchar_t *opening);
    void skipWhitespace();
    bool atEnd() const { return cursor >= lineEnd; }
    wchar_t current() const { return cursor < lineEnd ? *cursor : 0; }
    bool canGoOn() const;
    // Flags: 0x1 a Warning, 0x2 the "valid JSON value" text for the character at the position,
    // 0x4 to the end of the line, 0x8 length 2, 0x10 length 0.
    void report(const wchar_t *position, int32_t id, const StrStore &text, uint32_t flags);
    void location(LocStore &out, const wchar_t *position, uint32_t flags) const;
    void startInput();
    // Line index of the document becomes [lineBegin, lineEnd).
    void readDocumentLine(int64_t index);
    bool nextLine();

    ValEngine *engine;
    InterpreterW *interpreter;
    const FileStore *document = nullptr;
    bool countsLines = false;  // the document is the job's (setJobDocument)
    const StrStoreEx *text = nullptr;
    uint32_t mode;
    uint32_t state = 0;
    // The current line (document input) or the whole text. A line held at one byte a character
    // is read into lineRoom, which the next line's read overwrites: nothing points into a line
    // after it is left.
    WideLineRoom lineRoom;
    const wchar_t *lineBegin = nullptr;
    const wchar_t *lineEnd = nullptr;
    const wchar_t *cursor = nullptr;
    int64_t lineIndex = 0;
    int64_t lastLine = 0;    // the last line this input may move to
    bool multiLine = false;  // document input: white space crosses line ends
    std::wstring key;        // the last key read
    std::wstring value;      // the last string value of a member
    std::vector<Frame> stack;
    std::vector<std::unique_ptr<KeySet>> keySets;  // one per object depth, reused
    std::unique_ptr<JsonChecker> lineChecker;
};

// Reads the whole document as a rule value and, when that is an object or an array, runs the
// structured-data checks on it.
void checkJsonLdDocument(InterpreterW &interpreter, const FileStore &document);
