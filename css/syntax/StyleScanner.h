#pragma once
// The CSS token scanner of the checkers' readers. No reader turns a sheet into one token stream:
// each pulls the next piece it needs from a text at its read position and says by mode bits what
// a piece is in its context (a selector part ends at a combinator, a prelude at ';' or '{', a
// value token at a delimiter unless it is a function notation). Tokens keep the places of their
// characters. Parentheses are counted, never recursed into, so hostile nesting costs no stack.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "css/syntax/CssString.h"
#include "css/syntax/StyleNumberText.h"
#include "css/syntax/StyleTextReaders.h"

// Mode bits of StyleScanner::getCssString. Without a context bit the scanner reads a value token.
enum : uint32_t {
    scanKeepSpace = 0x2,  // white space does not end the token; trailing white space is trimmed
    scanQuiet = 0x4,
    scanStrings = 0x8,  // a quote at the token start reads a quoted string
    scanCompound = 0x10,
    scanListItem = 0x20,
    scanTypeSelector = 0x40,
    scanAttributeOperator = 0x80,
    scanClassName = 0x100,
    scanIdName = 0x200,
    scanAttributeName = 0x400,
    scanAttributeValue = 0x800,
    scanPseudo = 0x1000,
    scanUntilComma = 0x2000,
    scanPrelude = 0x4000,
    scanDottedName = 0x8000,
    scanCondition = 0x10000,
    scanGroupedValue = 0x40000,  // a '(' that starts the token is offered to the notation reader
    scanComparison = 0x80000,    // with scanCondition: also ends at '<', '>' and '='
    scanNoComments = 0x100000,   // only white space is skipped before the token
    // The declaration value tokenizer's modes.
    scanValue = scanStrings | 0x1,
    scanAttributeStyleValue = scanNoComments | scanValue,
};

// Scan information of getCssString.
enum : uint32_t {
    scanInfoUnterminated = 0x1,
    scanInfoString = 0x2,
    scanInfoDoubleQuoted = 0x4,
};

// The information bits of scanStyleNumber are StyleNumberInfo (StyleNumberText.h).
// Flags of scanStyleNumber.
enum : uint32_t {
    numberFlagTextAfter = 0x1,
    numberFlagDigitWarnings = 0x8,
};

// Options of the function-notation reader.
enum : uint32_t {
    notationValueOptions = 0x164,
    notationQuiet = 0x800,
    notationWholeArguments = 0x1000,  // url(), rgb(), hsl(), hwb(): the arguments are read as a whole
};

// What the function-notation reader found, so that a text of many '(' is read once, not once per
// parenthesis: the matching ')' of every '(' from where the last pass began.
struct FunctionNotationMemo {
    size_t from = SIZE_MAX;
    std::vector<size_t> opens;  // increasing
    std::vector<size_t> ends;   // one past the matching ')', 0 when none
};

// The scanner's function notation: at the '(' at open, the end of the balanced run up to the
// matching ')' (strings, comments and escapes as units; one past the ')'), or 0 when none is
// found. The notation's own checks are the value checks' (css/values/StyleFunctionTokenReader.cpp);
// the options are theirs.
size_t readFunctionNotation(StyleText t, size_t open, uint32_t options, FunctionNotationMemo &memo);

class StyleScanner {
public:
    // The whole located text, or [start, limit) of it.
    StyleScanner(const StrStoreEx &text, StyleReporter &reporter);
    StyleScanner(const StrStoreEx &text, size_t start, size_t limit, StyleReporter &reporter);
    // Tokens point into the text: it must outlive the scanner.
    StyleScanner(const StrStoreEx &&, StyleReporter &) = delete;
    // A text without places; NUL-ended, as every text is (the limit may end it earlier).
    StyleScanner(const wchar_t *text, size_t limit, StyleReporter &reporter);

    // The next token at the read position; false at the end of the text or for an unterminated
    // string. An empty token (true) when the first character ends it in this mode: the read
    // position does not move, and callers stop. The empty quoted string "" is a token of its own
    // (scanInfoString) and moves on.
    bool scanToken(StyleSpan &token, uint32_t *info, uint32_t mode);
    // The same as a located token, with its string marks set.
    bool getCssString(CssString &token, uint32_t *info, uint32_t mode);
    // The located token of a span scanToken has just answered, with its scan information: a
    // reader that keeps only a token's place scans it and copies the few it keeps.
    void makeCssString(CssString &token, const StyleSpan &span, uint32_t info) const;
    // A quoted string at the read position (after white space); quotedMayBeAbsent, quotedQuiet.
    bool c_str(CssString *token, uint32_t *info, uint32_t mode);
    bool scanStyleNumber(CssString *token, double *value, uint32_t *info, uint32_t flags);
    // ">", "+", "~", "||", or the white space before the next part (a descendant combinator).
    bool readCombinator(CssString &token);
    // The same as a place only.
    bool readCombinator(StyleSpan &span);
    // A plain token, or null at the end of the text.
    std::unique_ptr<CssString> getSimpleToken();
    // getCssString, and true only for the keyword (ASCII case folded); else the position stays.
    bool scanKeyword(CssString &token, const wchar_t *keyword, uint32_t *info, uint32_t mode);
    // Nothing but white space and comments from the text's start.
    bool isPreludeEmpty() const;
    // After white space the name (ASCII case folded), white space and '('; the position stays.
    bool isFunctionAtPos(const wchar_t *name) const;
    // At a backslash: a valid escape is skipped whole; else the backslash alone, reported once
    // per place unless quiet.
    void checkBadEscape(size_t &cursor, uint32_t mode);
    // Every bad escape from the read position to end, outside quoted strings (where a backslash
    // may continue the line) and comments: what the quiet token scans leave unsaid.
    void reportBadEscapes(size_t end);

    // Quoted marks from the scan information (0x1, 0x4 and the token flags no function test
    // passes), or none.
    static void markStringToken(CssString &token, uint32_t info);

    size_t pos = 0;         // the read position
    size_t start = 0;       // where the text begins
    int64_t scanstart = 0;  // the read position after the comments before the last token

private:
    void copyToken(CssString &token, size_t begin, size_t end) const;
    void skipSpaceAndComments(size_t &p, uint32_t mode, bool *skipped);
    size_t skipQuotedQuietly(size_t p) const;
    bool isCssIdentStartOrEscapeAt(size_t p) const;
    void reportDigits(size_t first, size_t count, bool fraction);

    const StrStoreEx *source = nullptr;
    StyleText t;
    StyleReporter &reporter;
    FunctionNotationMemo notations;
};

// Joins the argument of an unquoted url( that a tokenizer split into tokens: from index up to
// the ')' token (true, index at the ')'); a quoted token at index is the whole argument. A quoted
// token or the end of the list first: out cleared, index restored, false.
bool readUrlTokens(StrStoreEx &out, const std::vector<CssString> &tokens, size_t &index);
