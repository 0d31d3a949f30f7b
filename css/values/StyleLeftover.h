#pragma once
// Text left over after a value: whether anything but spaces and comments is left in a stretch of
// value text and, when so, its report in the wording the caller chooses. Also two small tests of
// the selector checks: whether a text is a CSS identifier, and skipping a balanced run of tokens.
#include <cstdint>
#include <string_view>

class StrStoreEx;
class StyleObject;
class StyleRunnerHost;

// Mode bits of checkRemainingText.
namespace StyleLeftoverMode {
enum : int {
    fromReadPosition = 0x1,  // start at the text's read position; copy the leftover for the report
    asTruth = 0x2,           // the answer is 1 exactly when leftover text was found (result found)
    invalidPart = 0x4,       // worded as an invalid part instead of misplaced text
    skipSpaces = 0x8,        // spaces at the front are not part of the reported text
    parseStopped = 0x20,     // worded as where parsing stopped (before the other two)
    varLeftoverToo = 0x40,   // a var() at the front of the leftover is not treated specially
    noReport = 0x80,
    extraText = 0x100,  // with invalidPart: the "extra text that should be removed" wording
    // The modes in use.
    runner = 0xF,
    functionArguments = 0x2F,
    valueTypeText = 0x10D,
};
}

// Results of checkRemainingText without asTruth.
namespace StyleLeftoverResult {
enum : int {
    nothing = 0,  // only spaces and comments are left
    noText = 1,
    emptyText = 2,  // the end lies before the start
    found = 3,
    varCall = 4,         // the leftover begins with "var(" while the value uses var()
    customFunction = 7,  // the leftover begins with "--name(" while the value uses var()
};
}

// The check on the text from start to end (inclusive; -1: the last character); start -1 is no
// start. Reports the leftover once through the host (unless the object is quiet, the mode says
// noReport or the leftover holds "<?php"). An exception inside comes out as "2011041187: " and
// its text.
int checkRemainingText(StyleRunnerHost &host, StyleObject *object, const StrStoreEx *text, int64_t start, int64_t end,
                       int mode);
// The check on the object's value from its read position (the cursor synchronised first) with
// flags + the runner's mode; true when leftover text was found.
bool checkAsValue(StyleRunnerHost &host, StyleObject &object, int flags);
// The same without an object, on the text from its read position.
bool checkValueText(StyleRunnerHost &host, const StrStoreEx &text, int flags);

// Flags of isCssIdentifierText.
namespace StyleIdentifierFlag {
enum : int { functional = 0x8 };  // a "(" after the name makes it a functional name
}
// An identifier by the tokenizer's rule: "--", or an optional "-" and a name-start code point
// (a letter, "_" or any non-ASCII one) or an escape; then name code points or escapes. An
// exception inside comes out as "2011041188: " and its text.
bool isCssIdentifierText(std::wstring_view text, int flags);

// Takes tokens up to an unmatched closing bracket or the end; true when it took any (the text
// position then follows), otherwise the cursor stays.
bool skipBalanced(StyleObject &object);
