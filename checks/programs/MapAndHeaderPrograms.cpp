// Programs 17 and 18: the coords of an image-map area against its shape, and the ids a table
// cell's headers attribute names against the header-cell ids the configuration recorded.
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "checks/programs/AccessibilityPrograms.h"
#include "checks/programs/CheckKit.h"
#include "engine/MessageTable.h"
#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterW.h"
#include "text/TextUtils.h"

namespace {

// Checks two attributes of the current tag and reports what does not fit. Program 17 settles the
// shape first, composes its format sentence for use in the messages, then walks the
// comma-separated coords once, testing items as it goes and their number at the end. Program 18
// looks up the ids in headers one by one in a recorded array. Both return 0 whatever they find.
enum class Shape { rectangle, circle, polygon, other };

bool isSpace(wchar_t c)
{
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L'\v';
}

// Only the first argument is folded, and only A to Z, so the second must be given in lower case.
// Both must end together: "RECT" equals "rect", "rectangle" does not.
bool equalsNoCase(const std::wstring &a, const wchar_t *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; i++) {
        wchar_t c = a[i];
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != b[i])
            return false;
    }
    return i == a.size() && b[i] == 0;
}

std::wstring trimmed(const std::wstring &text)
{
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first]))
        first++;
    while (last > first && isSpace(text[last - 1]))
        last--;
    return text.substr(first, last - first);
}

// The leading decimal number (an optional sign, then digits), 0 without one; long digit runs
// stay at the largest value instead of overflowing.
int64_t leadingInteger(const std::wstring &text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    int64_t value = 0;
    // The limit leaves room for one more digit up to 9. Once at INT64_MAX the value stays above
    // the limit, and negating it still fits.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; i++)
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (text[i] - L'0');
    return negative ? -value : value;
}

// An optional "-" and one or more digits, nothing else.
bool isIntegerItem(const std::wstring &text)
{
    // An empty text and a lone "-" fail the length test below. A leading "+" is refused here
    // although leadingInteger() accepts it.
    size_t i = text.size() > 0 && text[0] == L'-' ? 1 : 0;
    if (i >= text.size())
        return false;
    for (; i < text.size(); i++)
        if (text[i] < L'0' || text[i] > L'9')
            return false;
    return true;
}

}  // namespace

namespace checks {

// The format sentence of a shape for the coords attribute named as written.
StrStore reportAreaCoordsFormat(Shape shape, const StrStore &coordsName)
{
    StrStore text;
    const wchar_t *sentence = shape == Shape::rectangle ? L"coords-format-rectangle"
                              : shape == Shape::circle  ? L"coords-format-circle"
                              : shape == Shape::polygon ? L"coords-format-polygon"
                                                        : nullptr;
    // A shape outside the three known ones gives an empty text.
    if (sentence == nullptr)
        return text;
    MessageTable::Args args;
    args.text1 = coordsName.getString();
    MessageTable::compose(text, MessageTable::sentence(sentence), args);
    return text;
}

int64_t runProgram17(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    TagDisAtt *coords = current.attribute(L"coords");
    if (coords == nullptr || coords->hasServerCode() == 1)
        return 0;
    // Rectangle also applies when the shape attribute is missing or empty. With Shape::other, the
    // order, radius and count tests are all skipped, leaving the space and integer tests.
    Shape shape = Shape::rectangle;
    if (const TagDisAtt *shapeEntry = current.attribute(L"shape")) {
        const StrStore &written = shapeEntry->resolvedValue();
        const std::wstring value(written.getString(), written.length());
        if (value.empty() || equalsNoCase(value, L"rect"))
            shape = Shape::rectangle;
        else if (equalsNoCase(value, L"circle"))
            shape = Shape::circle;
        else if (equalsNoCase(value, L"poly"))
            shape = Shape::polygon;
        else
            shape = Shape::other;
    }
    const StrStore coordsName(coords->writtenName());
    const StrStore format = reportAreaCoordsFormat(shape, coordsName);
    LocStore valuePlace, namePlace;
    coords->fillValueLocation(valuePlace);
    coords->fillNameLocation(namePlace);
    auto error = [&](CheckMessage message, const LocStore &place, const wchar_t *item = nullptr,
                     CheckParts parts = {}) {
        report(interpreter, message, &place,
               {.text1 = coordsName.getString(), .text2 = format.getString(), .text3 = item, .int1 = 0}, parts);
    };
    const std::wstring value(coords->resolvedValue().getString(), coords->resolvedValue().length());
    bool spaces = false;
    for (wchar_t c : value)
        spaces = spaces || isSpace(c);
    // Reported once, on the attribute name. Items are trimmed later, so "10, 20" gets this message
    // but no invalid-integer one.
    if (spaces)
        error(CheckMessage::coordsContainSpaces, namePlace);
    int64_t n = 0;
    int64_t numbers[4] = {0, 0, 0, 0};
    size_t start = 0;
    // Runs at least once, so an empty value counts as one empty item and fails the integer test. A
    // trailing comma likewise adds an empty item: "1,2," gives n = 3.
    while (true) {
        const size_t comma = value.find(L',', start);
        const std::wstring item =
            trimmed(value.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start));
        n++;
        if (shape == Shape::rectangle && n <= 4) {
            // The bound on n keeps the index inside the array. Pairs are compared as soon as the
            // second half is read: "10,10,5,20" fails at n = 3 because 10 >= 5, and passes at n =
            // 4 because 10 < 20. Equal values are reported too.
            numbers[n - 1] = leadingInteger(item);
            if (n == 3 && numbers[0] >= numbers[2])
                error(CheckMessage::coordsRectangleLeftNotLess, valuePlace);
            if (n == 4 && numbers[1] >= numbers[3])
                error(CheckMessage::coordsRectangleTopNotLess, valuePlace);
        }
        // "-5" is a valid integer item, so a negative radius needs its own test.
        if (shape == Shape::circle && n == 3 && leadingInteger(item) < 0)
            error(CheckMessage::coordsNegativeRadius, valuePlace, item.c_str());
        if (!isIntegerItem(item))
            error(CheckMessage::coordsInvalidInteger, valuePlace, item.c_str());
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    // The rule the count breaks, and whether there are too few.
    const wchar_t *rule = nullptr;
    bool tooFew = false;
    // An odd count is tested first, so 5 numbers break the even rule, while 2 or 4 break the six
    // rule and count as too few.
    if (shape == Shape::polygon && n % 2 == 1) {
        rule = L"polygons-even";
    } else if (shape == Shape::polygon && n <= 5) {
        rule = L"polygons-six";
        tooFew = true;
    } else if (shape == Shape::rectangle && n != 4) {
        rule = L"rectangles";
        tooFew = n < 4;
    } else if (shape == Shape::circle && n != 3) {
        rule = L"circles";
        tooFew = n < 3;
    }
    if (rule != nullptr) {
        const CheckArgs args{.text1 = coordsName.getString(), .text2 = format.getString(), .int1 = n};
        if (tooFew)
            report(interpreter, CheckMessage::coordsWrongCount, &valuePlace, args, {rule, L"only"});
        else
            report(interpreter, CheckMessage::coordsWrongCount, &valuePlace, args, {rule});
    }
    return 0;
}

int64_t runProgram18(InterpreterW &interpreter)
{
    const TagDisAtt *headers = CurrentTag(interpreter).attribute(L"headers");
    if (headers == nullptr)
        return 0;
    LocStore place;
    headers->fillValueLocation(place);
    const StrStore name(headers->writtenName());
    const StrStore &value = headers->resolvedValue();
    forEachSpaceSeparated(value.getString(), value.length(), [&](const wchar_t *first, size_t count) {
        if (!ruleArrayHolds(interpreter, L"tablecellidusedarray", first, count)) {
            // The id arrives as a pointer and a length, while the message argument carries no
            // length, so a terminated copy is made.
            const std::wstring piece(first, count);
            report(interpreter, CheckMessage::headersReferenceUnassigned, &place,
                   {.text1 = piece.c_str(), .text2 = name.getString()});
        }
    });
    return 0;
}

}  // namespace checks
