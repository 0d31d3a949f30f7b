// Programs 17 and 18: the coords of an image-map area against its shape, and the ids a table
// cell's headers attribute names against the header-cell ids the configuration recorded.
#include <climits>
#include <cwchar>
#include <string>
#include <vector>

#include "engine/TagClass.h"
#include "engine/ValEngine.h"
#include "rules/checks/AccessibilityPrograms.h"
#include "rules/interp/InterpreterW.h"

namespace {

// The value other stands for a shape word that is not recognized. It has no format sentence and no
// count rule, but its coords are still checked for spaces and invalid integers.
enum class Shape { rectangle, circle, polygon, other };

bool isSpace(wchar_t c)
{
    // Used both to report spaces in a coords value and to trim its items, so the two agree on what
    // a space is.
    return c == L' ' || c == L'\t' || c == L'\n' || c == L'\f' || c == L'\r' || c == L'\v';
}

// Only the first argument is folded to lower case, and only for A to Z, so the second must be
// given in lower case. "RECT" matches rect, but nothing would match a literal with a capital
// letter.
bool equalsNoCase(const std::wstring &a, const wchar_t *b)
{
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; i++) {
        wchar_t c = a[i];
        if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
        if (c != b[i]) return false;
    }
    // Both strings must end together; otherwise "rec" would match rect.
    return i == a.size() && b[i] == 0;
}

std::wstring trimmed(const std::wstring &text)
{
    // For text made only of spaces first moves up to last, and the result is an empty string.
    size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first])) first++;
    while (last > first && isSpace(text[last - 1])) last--;
    return text.substr(first, last - first);
}

// The leading decimal number (an optional sign, then digits), 0 without one; long digit runs
// stay at the largest value instead of overflowing.
int64_t leadingInteger(const std::wstring &text)
{
    size_t i = 0;
    bool negative = false;
    // The sign is consumed in the same step that tests it, so a plus sign is skipped and leaves
    // negative false. Reading then stops at the first character that is not a digit: "-12.7" gives
    // -12 and "abc" gives 0.
    if (i < text.size() && (text[i] == L'-' || text[i] == L'+')) negative = text[i++] == L'-';
    int64_t value = 0;
    // The limit leaves room for one more digit of up to 9. Once the value is at the maximum it is
    // above the limit and stays there, and its negative still fits in the type.
    for (; i < text.size() && text[i] >= L'0' && text[i] <= L'9'; i++)
        value = value > (INT64_MAX - 9) / 10 ? INT64_MAX : value * 10 + (text[i] - L'0');
    return negative ? -value : value;
}

// An optional "-" and one or more digits, nothing else.
bool isIntegerItem(const std::wstring &text)
{
    // A lone "-" and an empty string are both refused here. A leading plus is refused as well,
    // though leadingInteger accepts it, so "+5" is compared as 5 and also reported as an invalid
    // integer.
    size_t i = text.size() > 0 && text[0] == L'-' ? 1 : 0;
    if (i >= text.size()) return false;
    for (; i < text.size(); i++)
        if (text[i] < L'0' || text[i] > L'9') return false;
    return true;
}

}  // namespace

namespace checks {

// The format sentence of a shape for the coords attribute named as written.
StrStore reportAreaCoordsFormat(Shape shape, const StrStore &coordsName)
{
    // Each sentence starts with a space because it is added to the end of another message. For
    // other the text stays empty and the message is unchanged.
    StrStore text;
    switch (shape) {
    case Shape::rectangle:
        text.append(L" For rectangles (a rectangle is the default when the \"shape\" attribute is omitted), the value "
                    L"for the \"");
        text.append(coordsName).append(L"\" attribute should be in the following format: "
                                       L"\"left-x,top-y,right-x,bottom-y\".");
        break;
    case Shape::circle:
        text.append(L" For circles, the value for the \"").append(coordsName);
        text.append(L"\" attribute should be in the following format: \"center-x,center-y,radius\". The radius value "
                    L"must be non-negative.");
        break;
    case Shape::polygon:
        text.append(L" For polygons, the value for the \"").append(coordsName);
        text.append(L"\" attribute should be in the following format: \"x1,y1,x2,y2,x3,y3,...,xN,yN\". The coordinates "
                    L"represent the points of the polygon, and must be given in order. At least six integers (for "
                    L"three coordinates) must be provided. Note that the first x,y coordinate should be the same as "
                    L"the last. When they're not the same, the user agent should infer an additional coordinate pair "
                    L"to close the polygon.");
        break;
    case Shape::other: break;
    }
    return text;
}

int64_t runProgram17(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr) return 0;
    const int64_t coordsIndex = tag->tagDis.findAttNoCase(L"coords");
    // Index 0 is the tag's own name, so an attribute is present only when the index is above zero.
    if (coordsIndex <= 0) return 0;
    TagDisAtt *coords = tag->tagDis.getEntry(static_cast<uint64_t>(coordsIndex));
    // A value flagged as holding server code is not judged at all.
    if (coords == nullptr || coords->hasServerCode() == 1) return 0;
    // Rectangle applies when shape is absent and also when it is present but empty.
    Shape shape = Shape::rectangle;
    const int64_t shapeIndex = tag->tagDis.findAttNoCase(L"shape");
    if (shapeIndex > 0) {
        const StrStore &written = tag->tagDis.getEntry(static_cast<uint64_t>(shapeIndex))->resolvedValue();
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
    // Adds the format sentence to the caller's text before sending, so a text must be passed here
    // only once. The sentence is built beforehand and shared by all messages for this attribute.
    auto error = [&](int32_t id, StrStore &text, const LocStore &place) {
        text.append(format);
        VarStore message;
        message.setStrStore(text);
        interpreter.addErrorVar(0x1, id, 0, message, &place);
    };
    const std::wstring value(coords->resolvedValue().getString(), coords->resolvedValue().length());
    bool spaces = false;
    for (wchar_t c : value) spaces = spaces || isSpace(c);
    // One message covers the whole value, and checking goes on. Items are trimmed later, so "1, 2"
    // gets only this message about its spacing, while "1 2" is also reported as an invalid
    // integer.
    if (spaces) {
        StrStore text(L"The value for the \"");
        text.append(coordsName).append(L"\" attribute contains space characters when it should not. The value should "
                                       L"be a comma-separated list of valid integers with no other characters (e.g. "
                                       L"no space characters).");
        error(2003013000, text, namePlace);
    }
    int64_t n = 0;
    int64_t numbers[4] = {0, 0, 0, 0};
    size_t start = 0;
    // The body runs at least once, so an empty value counts as one empty item and is reported as
    // an invalid integer. A trailing comma adds an empty item too: "1,2,3,4," has five.
    while (true) {
        const size_t comma = value.find(L',', start);
        const std::wstring item = trimmed(value.substr(start, comma == std::wstring::npos ? std::wstring::npos
                                                                                          : comma - start));
        n++;
        // The limit on n keeps the index inside the array of four; further items are still counted
        // and checked as integers.
        if (shape == Shape::rectangle && n <= 4) {
            numbers[n - 1] = leadingInteger(item);
            // Each pair is compared as soon as its second number is read, and equal numbers fail.
            // For "10,10,50,5" the third item passes, since 10 is below 50, and the fourth is
            // reported, since 10 is not below 5.
            if (n == 3 && numbers[0] >= numbers[2]) {
                StrStore text(L"For rectangles, the first value must be less than the third, but it's not.");
                error(2013072504, text, valuePlace);
            }
            if (n == 4 && numbers[1] >= numbers[3]) {
                StrStore text(L"For rectangles, the second value must be less than the fourth, but it's not.");
                error(2013072505, text, valuePlace);
            }
        }
        // Only the third item is tested as a radius. A value such as "-3" is a valid integer, so
        // the check below would let it through.
        if (shape == Shape::circle && n == 3 && leadingInteger(item) < 0) {
            StrStore text(L"The radius value for the circle must be non-negative (\"");
            text.append(item.c_str()).append(L"\" is negative).");
            error(2013072503, text, valuePlace);
        }
        if (!isIntegerItem(item)) {
            StrStore text(L"The value for the \"");
            text.append(coordsName).append(L"\" attribute contains an invalid integer \"").append(item.c_str());
            text.append(L"\".");
            error(2003013001, text, valuePlace);
        }
        if (comma == std::wstring::npos) break;
        // A comma at the very end puts start at the length of the value, which substr accepts and
        // turns into an empty item.
        start = comma + 1;
    }
    StrStore count;
    // Fills count only when a rule is broken, so an empty count afterwards means the number of
    // values fits the shape. It must run after the loop, when n is final.
    auto countText = [&](const wchar_t *shapeWord, const wchar_t *rule, bool only) {
        count.append(L"For ").append(shapeWord).append(L", the value for the \"").append(coordsName);
        count.append(L"\" attribute must contain ").append(rule).append(L" separated by commas (it");
        if (only) count.append(L" only");
        count.append(L" has ").appendLongLong(n).append(L").");
    };
    // The odd test comes first, so five polygon values are reported as not even, while four are
    // reported as fewer than six. The chain gives at most one message about the count.
    if (shape == Shape::polygon && n % 2 == 1)
        countText(L"polygons", L"an even number of values", false);
    else if (shape == Shape::polygon && n <= 5)
        countText(L"polygons", L"at least six integers", true);
    else if (shape == Shape::rectangle && n != 4)
        countText(L"rectangles", L"exactly four values", n < 4);
    else if (shape == Shape::circle && n != 3)
        countText(L"circles", L"exactly three values", n < 3);
    if (count.isNotEmpty()) error(2003013002, count, valuePlace);
    return 0;
}

int64_t runProgram18(InterpreterW &interpreter)
{
    ValEngine *engine = interpreter.getEngine();
    TagClass *tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
    if (tag == nullptr) return 0;
    const int64_t index = tag->tagDis.findAttNoCase(L"headers");
    if (index <= 0) return 0;
    const TagDisAtt *headers = tag->tagDis.getEntry(static_cast<uint64_t>(index));
    if (headers == nullptr) return 0;
    LocStore place;
    headers->fillValueLocation(place);
    const StrStore name(headers->writtenName());
    const StrStore &value = headers->resolvedValue();
    // The pointer refers to the attribute's stored value, so that value must stay unchanged while
    // the loop runs.
    const wchar_t *chars = value.getString();
    const size_t length = value.length();
    // The index is moved only inside the body: by one over a space, or to the end of an ID. For
    // "h1  h2" the pieces are characters 0 to 2 and 4 to 6, and the double space gives no empty
    // ID.
    for (size_t i = 0; i < length;) {
        if (chars[i] == L' ') {
            i++;
            continue;
        }
        size_t end = i;
        while (end < length && chars[end] != L' ') end++;
        // The ID is passed as a pointer and a length because it has no terminator inside the
        // value. An ID that is not in the array when this runs is reported, so the array must be
        // filled beforehand.
        if (!ruleArrayHolds(interpreter, L"tablecellidusedarray", chars + i, end - i)) {
            // A copy with its own terminator is made only for a miss, since the message needs a
            // complete string.
            const std::wstring piece(chars + i, end - i);
            StrStore text(L"The table header cell ID \"");
            text.append(piece.c_str()).append(L"\" referenced by the \"").append(name);
            text.append(L"\" attribute has not been assigned to a header cell. Is the cell ID misspelled (note that it "
                        L"is case-sensitive)? Is the cell ID assigned to a table header cell using id=\"");
            text.append(piece.c_str()).append(L"\"? The \"").append(name);
            text.append(L"\" attribute helps non-visual user agents render tables, often by speaking header "
                        L"information before cell data.");
            // Each ID that is not found gets its own error, all placed at the attribute's value,
            // and an ID written twice is reported twice.
            interpreter.addErrorEx(0x1, 2003013004, 0, text, &place);
        }
        // The end lies beyond i because the character at i is not a space, so the loop moves
        // forward each time.
        i = end;
    }
    return 0;
}

}  // namespace checks
