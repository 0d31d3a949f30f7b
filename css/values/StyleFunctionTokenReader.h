#pragma once
// The one reader of a function notation written inside one piece of text (a value token, an
// attribute value, an at-rule's prelude): it finds name(...), counting nested parentheses in a
// loop and stepping over comments, escapes and strings, reports the notation's syntax faults,
// and gives the argument text; by mode it then hands a url() to the document's links or the
// arguments to the colour reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

class StrStoreEx;
class StyleObject;
class StyleReporter;
struct StyleValueToken;

// The reader's mode bits.
namespace StyleReadMode {
enum : uint32_t {
    markValid = 0x1,        // on success the caller is marked accepted
    quotedUrl = 0x4,        // url(): the argument may be a quoted string
    registerUrl = 0x8,      // url(): the URL goes to the document's links
    withoutCaller = 0x20,   // the reader may run without a caller
    movePast = 0x40,        // afterwards the read position goes past the ")"
    importUrl = 0x80,       // with registerUrl: the url() of an @import rule
    fromReadPos = 0x100,    // start at the read position, not at the text's beginning
    colour = 0x200,         // a colour function: its arguments go to the colour reader
    quiet = 0x800,          // no message; a syntax fault fails the read
    foundAtParen = 0x1000,  // the notation counts as found once "name(" is seen
    namespaceUrl = 0x2000,  // with registerUrl: the url() of an @namespace rule
    imageUrl = 0x4000,      // with registerUrl: an image is wanted
    attribute = 0x8000,     // a value from an HTML attribute
    skipStrings = 0x10000,  // quotation marks in the arguments open strings that are skipped
};
}  // namespace StyleReadMode

// The reader's findings.
namespace StyleReadFlag {
enum : uint32_t {
    spaceBeforeParen = 0x1,  // white space between the name and "("
    noParen = 0x2,           // the name, but no "(" after it
    unclosed = 0x4,          // the text ended before the closing ")"
    quotedArgument = 0x8,    // the url() argument is a quoted string
    textAfterQuoted = 0x10,  // text after the quoted string
    badString = 0x20,        // the quoted string did not end
};
}  // namespace StyleReadFlag

class StyleFunctionTokenArgs {
public:
    static constexpr size_t none = SIZE_MAX;

    // The text must outlive the record; reporter may be null (then nothing is reported and no
    // link is handed on).
    StyleFunctionTokenArgs(StyleReporter *reporter, std::wstring_view name, const StrStoreEx &text);

    // True when the notation was found (and, quiet in colour mode, the colour reader took it).
    bool read();
    // The same record with another name: mode becomes baseModeFlags | mode.
    bool readAs(std::wstring_view name, uint32_t mode);

    StyleObject *caller = nullptr;  // the declaration holding the text; may be absent in withoutCaller
    StyleReporter *reporter;
    const StrStoreEx *tokenText;
    std::wstring_view functionName;  // empty: any name
    size_t readPos = 0;              // the text's read position (fromReadPos, movePast)
    size_t nameStart = none;
    size_t argsBegin = 0;  // the arguments: [argsBegin, argsEnd) of the text
    size_t argsEnd = 0;
    size_t end = none;  // the closing ")" (or the end of the text)
    uint32_t flags = 0;
    uint32_t modeFlags = 0;
    uint32_t baseModeFlags = 0;
    // How a registered url() is described among the links (null: by the mode).
    const wchar_t *linkDescription = nullptr;
    // The piece of the text that is read, [textBegin, textEnd) (none: to its end), so that a
    // token is read in place in its source; token is then the caller's token it is.
    size_t textBegin = 0;
    size_t textEnd = none;
    const StyleValueToken *token = nullptr;
    // Colour mode: the colour the function computed, 0xRRGGBB or -1, and whether its alpha is 1.
    int32_t colorValue = -1;
    bool colorOpaque = true;

    std::wstring_view arguments() const;

private:
    bool isQuiet() const;
    void reportMissingParen(size_t at);
    void registerUrl();
};

// One notation read with a record made for the call; the text's first character and the name's
// first one, both letters that differ without regard to case, fail at once.
bool checkStyleFunctionToken(StyleReporter *reporter, StyleObject *caller, const StrStoreEx &text,
                             std::wstring_view name, uint32_t mode, size_t *argsBegin = nullptr,
                             size_t *argsEnd = nullptr, uint32_t *flagsOut = nullptr);

// The notation name(...) at pos of the text, read as the value recognisers ask for it
// (StyleValueContext::readFunction): end is after its ")" (or the text's end). With a caller its
// findings go to the caller's reporter at the text's places; without one nothing is reported.
// A text with no "(" from pos on holds no notation: nothing is read or reported.
bool readFunctionAt(StyleObject *caller, const StrStoreEx &text, size_t pos, std::wstring_view name, uint32_t mode,
                    size_t &end);
