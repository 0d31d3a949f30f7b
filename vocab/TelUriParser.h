#pragma once
// A tel: URI (the telephone-subscriber grammar with ext, isub and other parameters) with the
// plausibility rules for global numbers (8 to 15 digits, 11 for numbers beginning with 1).
// Problems go to errors, warnings and notes, each recorded problem with a message id.
#include <cstdint>

#include "core/ErrorStore.h"
#include "core/StrStore.h"

class TelUriParser {
public:
    // Bits of seen.
    enum : uint32_t { seenExtension = 0x1, seenSubaddress = 0x2, seenGlobal = 0x8 };

    // Trims a copy of the URI and parses it.
    explicit TelUriParser(const wchar_t *uri);

    bool hasError() const { return errors.isSet(); }
    bool hasWarning() const { return warnings.isSet(); }
    bool isClean() const { return !hasError() && !hasWarning(); }
    int32_t getMessageId() const { return messageId; }

    ErrorStore notes;  // neither errors nor warnings
    ErrorStore errors;
    ErrorStore warnings;
    StrStore text;
    uint64_t runDigits = 0;  // the current run: the global number or the extension
    uint64_t digits = 0;     // phone digits, extension digits excluded
    uint64_t hexDigits = 0;
    uint64_t separators = 0;  // visual separators and '*' or '#'
    uint64_t subaddressChars = 0;
    uint64_t openParens = 0;
    uint64_t closeParens = 0;
    const wchar_t *cursor = nullptr;
    int32_t messageId = -1;  // of the last problem recorded
    uint32_t seen = 0;
    wchar_t firstDigit = 0;  // the first digit character of a global number

private:
    void parse();
    void readGlobalDigits();
    void readLocalDigits();
    void readParameters();
    void readExtension();
    void readSubaddress();
    void readOtherParameter();
    bool readVisualSeparator();
    void addError(int32_t id, const wchar_t *problem);
    void addError(int32_t id, const StrStore &problem);
};
