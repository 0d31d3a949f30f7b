#pragma once
// The HTML floating-point number: reads one number from a wide text by the HTML parsing rules
// and decides at the same time whether the text is a valid floating-point number.
#include <cstdint>

struct FloatParser {
    // Option flags.
    enum : uint32_t {
        mustEnd = 0x01,               // trailing characters make the parse fail
        trailingSpaceAllowed = 0x02,  // with mustEnd: trailing HTML white space is fine
        plusAllowed = 0x04,           // a leading '+' is valid
        strict = 0x08,                // the answer needs a valid text too
        noLeadingSpace = 0x10,        // leading HTML white space is not skipped
        validOnly = 0x20,             // the answer is the valid flag alone
    };

    FloatParser(double *value, const wchar_t *text, uint32_t options)
        : value(value), text(text), cursor(text), options(options)
    {}

    // Parses from text. value is written as the parse goes, so it may hold a partial number.
    bool parse();
    // The trailing rule, also after the caller has moved the cursor (a '%' say).
    bool checkTrailing();
    // The answer by the option flags for a parse value.
    bool result(bool parsed) const;

    double *value;
    const wchar_t *text;    // where the next parse starts
    const wchar_t *cursor;  // after a parse: the first character not taken
    uint32_t options;
    bool valid = true;
};

// One call: parse and answer by the options.
bool parseFloatingPointNumber(double *value, const wchar_t *text, uint32_t options);
// The same with FloatParser::plusAllowed added.
bool parseFloatingPointNumberPlus(double *value, const wchar_t *text, uint32_t options);
