#pragma once
// Small syntax tests over the number, month and media-type parsers: number lists, percentages,
// the characters of custom element names, a silent media-type test and a month read into a
// date record.
#include <cstdint>

class ErrorStore;
struct DateTimeValue;

// Options of countNumberList.
enum : uint32_t {
    numberListStrict = 0x1,  // a flawed number ends the list
    numberListSigns = 0x2,   // a leading '+' is fine, and '-' may follow a number directly
};

// The numbers read from *text, separated by white space or one comma; *text moves to where
// reading stopped (back on a trailing comma). 0 for a null or empty text.
int64_t countNumberList(const wchar_t **text, uint32_t options);
// A number (FloatParser options less 1 and 2, plus 4) and '%'; options 1 and 2 apply after it.
bool isPercentageValue(const wchar_t *text, uint32_t options);
// The characters after the first of a custom element name (upper-case ASCII excluded).
bool isCustomElementNameChar(uint32_t c);
// A syntactically valid media type, parameters allowed.
bool isValidMimeTypeQuiet(const wchar_t *text);
// parseMonthString; on success year and month go into date (when given).
bool parseMonthToDate(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *date);
