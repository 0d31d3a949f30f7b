#pragma once
// The records a CSS check hands its reporter besides a message: where a finding is, the words
// of an engine error, a colour for the contrast checks, a URL for the document's links.
#include <cstddef>
#include <cstdint>
#include <string_view>

class LocStore;
class StyleObject;

// Where a finding is: characters [begin, end) of the text the reporter reports on (whole: the
// whole text), or a place in the document (located; where null: no place).
struct StylePlace {
    static constexpr size_t whole = std::wstring_view::npos;
    size_t begin = whole;
    size_t end = whole;
    const LocStore *where = nullptr;
    bool located = false;

    static StylePlace span(size_t begin, size_t end) { return {begin, end, nullptr, false}; }
    static StylePlace at(const LocStore *where) { return {whole, whole, where, true}; }
};

// The words of one of the engine's numbered CSS errors: the declaration it is about (may be
// null), two texts (null: empty) and the number argument the error's text chooses by.
struct StyleErrorWords {
    StyleObject *declaration = nullptr;
    const wchar_t *text1 = nullptr;
    const wchar_t *text2 = nullptr;
    int32_t int1 = 0;
};

// A colour met in a value, for the contrast checks: its role (0 none yet, 1 foreground, 2
// background, 3 scrollbar thumb, 4 scrollbar track) and its 0xRRGGBB value, -1 when unknown;
// opaque false when its alpha is below 1 (or not known).
struct StyleColorUse {
    int32_t role = 0;
    int32_t value = -1;
    bool opaque = true;
    explicit StyleColorUse(int32_t colour = -1, bool isOpaque = true) : value(colour), opaque(isOpaque) {}
    void set(int32_t colour, int32_t to)
    {
        value = colour;
        role = to;
    }
    void setRole(int32_t to) { role = to; }
};

// The engine's worded CSS errors that the value checks send (rows of the engine's error table,
// worded there by the declaration's kind); the engine's side checks the numbers against its own.
enum class StyleEngineError : int32_t {
    extraTextAfterValue = 335,  // text1: the token
    inheritNotAlone = 388,
    negativeValue = 465,            // text1: the property or "", text2: the token
    spaceBeforeParenthesis = 349,   // text1: the function's name
    textAfterQuotedValue = 351,     // text1: the function's name, text2: the extra text
    missingStartParenthesis = 353,  // text1: the function's name
    pointWithoutDigits = 360,       // a decimal point that no digit follows
    zeroValue = 504,                // text1: the property or "", text2: the token; int1 bit 0x1: "must be positive"
    fontNameWithComma = 447,        // text1: the quoted family name
    whitespaceAround = 457,         // text1: the quoted text, text2: its quote character
};

// A URL met in a value, for the document's links.
struct StyleLinkRecord {
    enum : uint32_t {
        fragment = 0x1,    // the URL begins with "#": a link into the document
        fontSource = 0x2,  // the src of an @font-face block
        dataUri = 0x4,     // a data: URI, whose content may be a document of its own
        importRule = 0x8,  // the url() of an @import rule
        image = 0x10,      // an image is wanted there
    };
    std::wstring_view url;          // escapes resolved
    std::wstring_view description;  // where it was used: "background-image url()"
    uint32_t kinds = 0;
    const LocStore *where = nullptr;  // the URL's characters, null without places
};
