/*
 * Answers small syntax questions by driving parsers from other files and adding the few rules
 * those lack. The number tests keep one FloatParser and work on its cursor, text and options
 * between calls, while the media-type and month tests hand the text on and pass back the verdict.
 */
#include "vocab/NumberLists.h"

#include "core/WideText.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/FloatParser.h"
#include "vocab/MediaTypes.h"

int64_t countNumberList(const wchar_t **text, uint32_t options)
{
    if (text == nullptr || *text == nullptr || **text == 0)
        return 0;
    uint32_t parserOptions = 0;
    if (options & numberListStrict)
        parserOptions |= FloatParser::strict;
    if (options & numberListSigns)
        parserOptions |= FloatParser::plusAllowed;
    double value = 0;
    FloatParser parser(&value, *text, parserOptions);
    int64_t count = 0;
    const wchar_t *position = *text;
    const wchar_t *comma = nullptr;
    while (parser.result(parser.parse())) {
        ++count;
        // Only a comma after the last number read may be given back, so the one before this number
        // is forgotten.
        comma = nullptr;
        const wchar_t *p = parser.cursor;
        const wchar_t *afterNumber = p;
        while (isHtmlWhitespace(*p))
            ++p;
        if (*p == L',') {
            comma = p++;
            while (isHtmlWhitespace(*p))
                ++p;
        }
        position = p;
        // With nothing between two numbers the list ends, except that a minus starts the next one
        // when signs are on: "10-5" counts as 2 with numberListSigns and as 1 without.
        if (p == afterNumber && !((options & numberListSigns) && *p == L'-'))
            break;
        parser.text = p;
    }
    // A trailing comma is not taken.
    if (comma != nullptr)
        position = comma;
    *text = position;
    return count;
}

bool isPercentageValue(const wchar_t *text, uint32_t options)
{
    // These options judge what follows the number, which here is '%', so they are held back and
    // applied after the sign is passed.
    constexpr uint32_t afterPercent = FloatParser::mustEnd | FloatParser::trailingSpaceAllowed;
    double value = 0;
    FloatParser parser(&value, text, (options & ~afterPercent) | FloatParser::plusAllowed);
    if (!parser.result(parser.parse()) || *parser.cursor != L'%')
        return false;
    ++parser.cursor;
    parser.options |= options & afterPercent;
    return parser.result(parser.checkTrailing());
}

bool isCustomElementNameChar(uint32_t c)
{
    if (c == '-' || c == '.' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == 0xB7)
        return true;
    struct Range {
        uint32_t first, last;
    };
    // The gaps matter: 0xD7, 0xF7 and 0x37E fall between neighbouring ranges and are refused.
    static const Range kRanges[] = {
        {0xC0, 0xD6},     {0xD8, 0xF6},     {0xF8, 0x37D},    {0x37F, 0x1FFF},  {0x200C, 0x200D}, {0x203F, 0x2040},
        {0x2070, 0x218F}, {0x2C00, 0x2FEF}, {0x3001, 0xD7FF}, {0xF900, 0xFDCF}, {0xFDF0, 0xFFFD}, {0x10000, 0xEFFFF},
    };
    for (const Range &range : kRanges) {
        if (c >= range.first && c <= range.last)
            return true;
    }
    return false;
}

bool isValidMimeTypeQuiet(const wchar_t *text)
{
    MediaTypeClass record;
    return record.checkSyntax(text);
}

bool parseMonthToDate(const wchar_t *text, ErrorStore *problems, const wchar_t **rest, DateTimeValue *date)
{
    uint32_t year = 0, month = 0;
    if (!parseMonthString(text, problems, rest, &year, &month))
        return false;
    if (date != nullptr) {
        date->year = year;
        date->month = month;
    }
    return true;
}
