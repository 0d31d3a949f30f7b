#pragma once
// The option bits the HTML run consults per character or per tag, read once from the run's
// configuration when the run starts: an option look-up goes through the handle table, far too
// slow for the scanner's inner loop.
#include <cstdint>

struct HtmlRunOptions {
    // validatorflags
    bool spacesAroundEqualsAllowed = false;   // 0x2: no warning 61
    bool quotesMaySpanLines = false;          // 0x8
    bool serverCode = false;                  // 0x10: "<%" ... "%>"
    bool highAsciiCheck = false;              // 0x20
    bool spacesBeforeGreaterAllowed = false;  // 0x800: no warning 76
    bool selfClosingSyntax = false;           // 0x10000
    bool optionalEndTagErrors = false;        // 0x40000: errors 311 and 312
    bool spaceBeforeSlashWarning = false;     // 0x100000: warning 109
    bool serverCodeInDocument = false;        // 0x200000
    // outputflags
    bool commentNotes = false;  // 0x10: warnings 102 and 104
    // entityflags
    bool quotesInTextAllowed = false;    // 0x1: no message 94
    bool checkReferencesInText = false;  // 0x2
    // validatorflags2
    bool stopAfterHtmlEndTag = false;      // 0x8
    bool codePoints128To159Check = false;  // 0x10000
    bool quoteRecovery = false;            // 0x20000
    // stylecheckerflags
    bool cssChecking = false;  // 0x1
    // job flags
    bool html5CodePointCheck = false;  // 0x800000
};
