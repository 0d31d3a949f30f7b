// Form controls by type: attributes an <input> type does not take (72), a closed <progress>
// (73) and <meter> (74) whose numbers contradict each other, and min, max and value of date,
// time and number inputs in the wrong order (92).
#include <array>
#include <cwchar>
#include <iterator>
#include <string>

#include "checks/programs/CheckKit.h"
#include "checks/programs/FormAndIdPrograms.h"
#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/CheckReport.h"
#include "engine/EngineOptionTests.h"
#include "engine/EngineServices.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/interp/InterpreterMessages.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/FloatParser.h"
#include "vocab/StringCheckVocabularies.h"

namespace {

// The numbers are fixed by their uses: the inputtype variable is compared with them, kAltMessages
// is indexed by them directly and inputTypeNames by the number less one. Renumbering a type would
// pick wrong messages and names. 0 must stay free, because it ends the type lists.
enum Type : int {
    image = 1,
    file = 2,
    text = 4,
    checkbox = 5,
    radio = 6,
    password = 7,
    hidden = 8,
    submit = 9,
    reset = 10,
    button = 11,
    search = 12,
    tel = 13,
    url = 14,
    email = 15,
    datetime = 16,
    date = 17,
    month = 18,
    week = 19,
    time = 20,
    datetimeLocal = 21,
    number = 22,
    range = 23,
    color = 24
};

// The alt attribute's messages by input type (error, warning); image takes alt.
const CheckMessage kAltMessages[][2] = {
    {CheckMessage::inputAltForNone, CheckMessage::inputAltForNoneWarning},
    {CheckMessage::inputAttributeNotApplying, CheckMessage::inputAttributeNotApplyingWarning},
    {CheckMessage::inputAltForFile, CheckMessage::inputAltForFileWarning},
    {CheckMessage::inputAltForTextarea, CheckMessage::inputAltForTextareaWarning},
    {CheckMessage::inputAltForText, CheckMessage::inputAltForTextWarning},
    {CheckMessage::inputAltForCheckbox, CheckMessage::inputAltForCheckboxWarning},
    {CheckMessage::inputAltForRadio, CheckMessage::inputAltForRadioWarning},
    {CheckMessage::inputAltForPassword, CheckMessage::inputAltForPasswordWarning},
    {CheckMessage::inputAltForHidden, CheckMessage::inputAltForHiddenWarning},
    {CheckMessage::inputAltForSubmit, CheckMessage::inputAltForSubmitWarning},
    {CheckMessage::inputAltForReset, CheckMessage::inputAltForResetWarning},
    {CheckMessage::inputAltForButton, CheckMessage::inputAltForButtonWarning},
    {CheckMessage::inputAltForSearch, CheckMessage::inputAltForSearchWarning},
    {CheckMessage::inputAltForTel, CheckMessage::inputAltForTelWarning},
    {CheckMessage::inputAltForUrl, CheckMessage::inputAltForUrlWarning},
    {CheckMessage::inputAltForEmail, CheckMessage::inputAltForEmailWarning},
    {CheckMessage::inputAltForDatetime, CheckMessage::inputAltForDatetimeWarning},
    {CheckMessage::inputAltForDate, CheckMessage::inputAltForDateWarning},
    {CheckMessage::inputAltForMonth, CheckMessage::inputAltForMonthWarning},
    {CheckMessage::inputAltForWeek, CheckMessage::inputAltForWeekWarning},
    {CheckMessage::inputAltForTime, CheckMessage::inputAltForTimeWarning},
    {CheckMessage::inputAltForDatetimeLocal, CheckMessage::inputAltForDatetimeLocalWarning},
    {CheckMessage::inputAltForNumber, CheckMessage::inputAltForNumberWarning},
    {CheckMessage::inputAltForRange, CheckMessage::inputAltForRangeWarning},
    {CheckMessage::inputAltForColor, CheckMessage::inputAltForColorWarning},
};

// One row of the table program 72 goes through: an attribute and the input types that decide
// whether it belongs on the tag.
struct Applies {
    const wchar_t *attribute;
    int mode;          // 0: the types it applies to; 1: the types it does not apply to
    const int *types;  // ended by 0
};

// Each of these lists has to end with 0, since inTypes() and the loop that gathers the type names
// stop only there.
constexpr int kFile[] = {file, 0};
constexpr int kImage[] = {image, 0};
constexpr int kAutocomplete[] = {hidden, text, search, url,           tel,    email, password, date,
                                 month,  week, time,   datetimeLocal, number, range, color,    0};
constexpr int kChecked[] = {checkbox, radio, 0};
// Every type whose value is text the user may write or read, and the buttons, whose labels are.
constexpr int kDirname[] = {hidden, text, search, url, tel, email, password, submit, reset, button, 0};
constexpr int kSubmitImage[] = {submit, image, 0};
// The autocomplete list without hidden and password, which offer no suggestions from a datalist.
constexpr int kList[] = {text, search, url,           tel,    email, date,  month,
                         week, time,   datetimeLocal, number, range, color, 0};
// The types whose values have an order; min, max and step share this list.
constexpr int kRange[] = {date, month, week, time, datetimeLocal, number, range, 0};
// number is not in this list, so maxlength and size on a number input are reported. They get a
// message of their own in checkInputAttributeApplies().
constexpr int kTextual[] = {text, search, url, tel, email, password, 0};
constexpr int kMultiple[] = {email, range, file, 0};
constexpr int kPlaceholder[] = {text, search, url, tel, email, password, number, 0};
constexpr int kPopover[] = {submit, image, reset, button, 0};
// Leaves out range and color as well as the buttons, checkbox, radio, file and hidden.
constexpr int kReadonly[] = {text,  search, url,  tel,           email,  password, date,
                             month, week,   time, datetimeLocal, number, 0};
// Leaves out hidden, range, color and the buttons; unlike most lists here it takes in checkbox,
// radio and file.
constexpr int kRequired[] = {text, search, url,           tel,    email,    password, date, month,
                             week, time,   datetimeLocal, number, checkbox, radio,    file, 0};

// autocapitalize is not among them: it is a global attribute, which an input of any type may carry.
constexpr Applies kApplies[] = {
    {L"accept", 0, kFile},
    {L"align", 0, kImage},
    {L"alt", 0, kImage},
    {L"autocomplete", 0, kAutocomplete},
    {L"border", 0, kImage},
    {L"capture", 0, kFile},
    {L"checked", 0, kChecked},
    {L"dirname", 0, kDirname},
    {L"formaction", 0, kSubmitImage},
    {L"formenctype", 0, kSubmitImage},
    {L"formmethod", 0, kSubmitImage},
    {L"formnovalidate", 0, kSubmitImage},
    {L"formtarget", 0, kSubmitImage},
    {L"height", 0, kImage},
    {L"list", 0, kList},
    {L"max", 0, kRange},
    {L"maxlength", 0, kTextual},
    {L"min", 0, kRange},
    {L"minlength", 0, kTextual},
    {L"multiple", 0, kMultiple},
    {L"pattern", 0, kTextual},
    {L"placeholder", 0, kPlaceholder},
    {L"popovertarget", 0, kPopover},
    {L"popovertargetaction", 0, kPopover},
    {L"readonly", 0, kReadonly},
    {L"required", 0, kRequired},
    {L"size", 0, kTextual},
    {L"src", 0, kImage},
    {L"step", 0, kRange},
    {L"value", 1, kFile},
    {L"width", 0, kImage},
};

// The rows' name places, for the test of CurrentTag::attributeNameBits: a row whose place no
// attribute of the tag has names none of them.
constexpr auto kAppliesBits = [] {
    // Entry i belongs to row i of kApplies. It is worked out at compile time from the row's name,
    // so adding a row needs no second table to be kept in step.
    std::array<unsigned, std::size(kApplies)> bits{};
    for (size_t i = 0; i < std::size(kApplies); i++)
        bits[i] = checks::nameBit(kApplies[i].attribute, std::char_traits<wchar_t>::length(kApplies[i].attribute));
    return bits;
}();

// The list must not be null. Type 0 is never found, as the loop ends at the 0 before comparing it.
bool inTypes(const int *types, int type)
{
    for (; *types != 0; types++)
        if (*types == type)
            return true;
    return false;
}

// The type numbers start at 1 and the array at 0, so image (1) reads inputTypeNames[0]. A number
// outside the range gives an empty text, never null.
const wchar_t *typeName(int type)
{
    // The names by the numbers checkStringEx(27) gives.
    return type >= 1 && type <= static_cast<int>(inputTypeCount) ? inputTypeNames[type - 1] : L"";
}

using checks::CurrentTag;

// The place may come back without a line; the caller tests getLine() and then reports without a
// place.
LocStore nameLocation(const TagDisAtt &attribute)
{
    LocStore place;
    attribute.fillNameLocation(place);
    return place;
}

// type="value" as written.
StrStore typeAssignment(const TagDisAtt &type)
{
    // The double quotes are added here whatever the tag used, so a tag with TYPE=text is quoted in
    // the message as TYPE="text".
    StrStore text;
    text.append(type.writtenName()).append(L"=\"").append(type.resolvedValue()).append(L"\"");
    return text;
}

// Whether a message went out.
bool checkInputAttributeApplies(InterpreterW &interpreter, const CurrentTag &current, int type, const Applies &row)
{
    // Leaves when the attribute fits the type. For accept (mode 0, file) and type text, true ==
    // false fails and the check goes on; for type file, true == true returns. For value (mode 1,
    // file) it is the reverse: text gives false == false and returns, file goes on.
    if ((row.mode == 0) == inTypes(row.types, type))
        return false;
    // The caller's name bits only rule rows out; this look-up decides whether the tag really has
    // the attribute.
    const TagDisAtt *attribute = current.attribute(row.attribute);
    if (attribute == nullptr)
        return false;
    const TagDisAtt *typeAttribute = current.attribute(L"type");
    const LocStore place = nameLocation(*attribute);
    const LocStore *at = place.getLine() > 0 ? &place : nullptr;

    // These two attributes on a number input have a message and a counter of their own. Once the
    // count passes 5 the function returns instead of falling through, so the general message does
    // not take its place.
    if (type == number && (equalsNoCase(row.attribute, L"maxlength") || equalsNoCase(row.attribute, L"size"))) {
        if (incrementMsgCount(interpreter, L"input_number_maxlength_size_msgcount") > 5)
            return false;
        // Without a type attribute on the tag there is nothing to quote, so a fixed text stands
        // in.
        const StrStore assignment =
            typeAttribute != nullptr ? typeAssignment(*typeAttribute) : StrStore(L"type=\"number\"");
        report(interpreter, CheckMessage::inputNumberMaxlengthSize, at, {.text1 = assignment.getString()});
        return true;
    }

    // The text, part by part.
    StrStore list;
    // Set when exactly one type takes the attribute, so that the message can use singular wording.
    // It points at the type's name itself, not into the names array, and so stays valid after the
    // block below.
    const wchar_t *single = nullptr;
    if (row.mode == 0) {
        // Room for 31 names and the empty one that closes the array; the loop condition keeps the
        // last place free. The longest list above, kAutocomplete, has 15.
        const wchar_t *names[32] = {};
        size_t count = 0;
        for (const int *t = row.types; *t != 0 && count + 1 < std::size(names); t++)
            names[count++] = typeName(*t);
        names[count] = L"";
        // accept has the one type file and sets single, while checked has checkbox and radio and
        // fills list. A mode 1 row leaves both empty, so no types are named for it.
        if (count > 1)
            joinList(list, names, 4 | 8);
        else if (count == 1)
            single = names[0];
    }
    // Kept in a local because args holds only a pointer to its text, and args is read by every
    // part() call below.
    const StrStore assignment = typeAttribute != nullptr ? typeAssignment(*typeAttribute) : StrStore();
    const CheckArgs args{.text1 = attribute->writtenName().getString(),
                         .text2 = assignment.getString(),
                         .text3 = single != nullptr ? single : list.getString()};
    StrStore text;
    // Appends one keyed piece of the message to text. The pieces appear in the order of the calls,
    // so moving a call moves its words in the message.
    const auto part = [&](const wchar_t *key) {
        text.append(composeCheckMessage(CheckMessage::inputAttributeParts, args, {key}, false));
    };
    part(typeAttribute != nullptr ? L"typed" : L"untyped");
    const bool alt = equalsNoCase(row.attribute, L"alt");
    if (alt)
        part(L"alt");
    if (single != nullptr)
        part(L"single");
    else if (list.isNotEmpty())
        part(L"types");
    // The attribute's own note and message.
    const bool warning = !isHtml5OrNoDocType(*current.engine);
    // The general message is the starting choice. The tests below replace it for alt, checked,
    // accept and value.
    CheckMessage message =
        warning ? CheckMessage::inputAttributeNotApplyingWarning : CheckMessage::inputAttributeNotApplying;
    // The type number is the row: text (4) reads row 4, and a type of 0 reads the row for inputs
    // with no type. A number beyond the table keeps the general message.
    if (alt && type >= 0 && type < static_cast<int>(std::size(kAltMessages)))
        message = kAltMessages[type][warning ? 1 : 0];
    if (equalsNoCase(row.attribute, L"checked")) {
        if (!alt)
            message = warning ? CheckMessage::inputCheckedNotApplyingWarning : CheckMessage::inputCheckedNotApplying;
        part(L"checked");
    } else if (alt || equalsNoCase(row.attribute, L"height") || equalsNoCase(row.attribute, L"src")) {
        // These attributes only gain an extra piece of text; the message chosen above stays.
        part(L"image");
    } else if (equalsNoCase(row.attribute, L"accept")) {
        message = warning ? CheckMessage::inputAcceptNotApplyingWarning : CheckMessage::inputAcceptNotApplying;
        part(L"accept");
    } else if (equalsNoCase(row.attribute, L"value") && type == file) {
        // The row for value names file as the one type it does not apply to, so this is the case
        // in which value gets as far as this.
        message = warning ? CheckMessage::inputFileValueNotApplyingWarning : CheckMessage::inputFileValueNotApplying;
        part(L"file-value");
    }
    part(single != nullptr ? L"remove-single" : L"remove");
    // The composed text goes in as the argument of the chosen message. The result true tells
    // runProgram72() to read the tag's name bits again.
    report(interpreter, message, at, {.text1 = text.getString()});
    return true;
}

// ---- Programs 73 and 74: the element just closed ----

struct NumberAttribute {
    // Null when the element lacks the attribute. name() and place() use it without a test, so they
    // may be called only once parsed is true, which implies that the attribute exists.
    NodeAttributeClass *attribute = nullptr;
    double number = 0;
    // Stays false for a missing attribute, an empty value and one that is no number alike; the
    // programs then fall back on the default bound or skip the comparison.
    bool parsed = false;

    NumberAttribute(ZrNodeClass &node, const wchar_t *name) : attribute(node.findAttributeNoCaseWcs(name, 0))
    {
        const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
        if (value != nullptr && value->isNotEmpty())
            parsed = parseFloatingPointNumber(&number, value->getString(), 0);
    }
    const wchar_t *name() const { return attribute->name.getString(); }
    LocStore place() const
    {
        LocStore at;
        attribute->getNameLocation(at);
        return at;
    }
};

// The element just closed is looked for as the last child of the current node. A node that is
// returned is an element with a non-null tag name, which runProgram74() relies on.
ZrNodeClass *closedElement(InterpreterW &interpreter, const wchar_t *name)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *node = engine != nullptr ? currentNodeLastChild(*engine) : nullptr;
    if (node == nullptr || !node->isElement())
        return nullptr;
    const StrStore *tag = node->getTagName();
    return tag != nullptr && tag->equalsNoCase(name) ? node : nullptr;
}

void errorAt(InterpreterW &interpreter, CheckMessage message, const CheckArgs &args, const LocStore &place)
{
    report(interpreter, message, place.getLine() > 0 ? &place : nullptr, args);
}

// The value lies beyond the bound attribute: above max or below min.
void reportBeyondBound(InterpreterW &interpreter, const NumberAttribute &value, CheckMessage message,
                       const NumberAttribute &bound)
{
    // The message is placed at the value, not at the bound it breaks; the bound is only named in
    // the text.
    errorAt(interpreter, message, {.text1 = value.name(), .text2 = bound.name()}, value.place());
}

StrStore numberText(double n)
{
    StrStore text;
    text.appendDouble(n);
    return text;
}

void checkMeterMinMax(InterpreterW &interpreter, const NumberAttribute &value, double min, double max)
{
    // At most one message per attribute, since the second test is an else. The text from
    // numberText() is a temporary that lives until the errorAt() call ends, so its pointer must
    // not be kept longer.
    if (value.number < min)
        errorAt(interpreter, CheckMessage::meterBelowMin, {.text1 = value.name(), .text2 = numberText(min).getString()},
                value.place());
    else if (value.number > max)
        errorAt(interpreter, CheckMessage::meterAboveMax, {.text1 = value.name(), .text2 = numberText(max).getString()},
                value.place());
}

// ---- Program 92 ----

// max earlier than min for the date and time types; -1 when either does not parse.
int dateOrder(int type, const wchar_t *max, const wchar_t *min)
{
    // a takes max and b takes min throughout, so a.isEarlierThan(b) means that the range is upside
    // down. Equal values give 0.
    DateTimeValue a, b;
    switch (type) {
    case date:
        if (!parseDateString(max, nullptr, nullptr, &a) || !parseDateString(min, nullptr, nullptr, &b))
            return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case month:
        // Only the year and month are parsed here; the other fields of a and b stay as they were
        // constructed.
        if (!parseMonthString(max, nullptr, nullptr, &a.year, &a.month) ||
            !parseMonthString(min, nullptr, nullptr, &b.year, &b.month))
            return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case time:
        if (!parseTimeString(max, nullptr, nullptr, &a, 0) || !parseTimeString(min, nullptr, nullptr, &b, 0))
            return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case datetimeLocal:
        if (!parseLocalDateAndTimeString(max, nullptr, &a) || !parseLocalDateAndTimeString(min, nullptr, &b))
            return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case week: {
        uint32_t maxYear = 0, maxWeek = 0, minYear = 0, minWeek = 0;
        if (!parseWeekString(max, nullptr, nullptr, &maxYear, &maxWeek) ||
            !parseWeekString(min, nullptr, nullptr, &minYear, &minWeek))
            return -1;
        // Weeks are compared by year first, then by week number. A max of 2024-W05 with a min of
        // 2024-W10 gives 1; a max of 2025-W01 with a min of 2024-W52 gives 0, although its week
        // number is smaller.
        return maxYear < minYear || (maxYear == minYear && maxWeek < minWeek) ? 1 : 0;
    }
    // A type without a date or time order answers like an unreadable value. The caller tests for
    // 1, so neither leads to a message.
    default: return -1;
    }
}

StrStore trimmedValue(const TagDisAtt *attribute)
{
    // A missing attribute gives an empty text, so callers can ask for getString() without a test.
    // Whether the attribute was there has to be told from its pointer.
    StrStore value;
    if (attribute != nullptr) {
        value = attribute->resolvedValue();
        value.trimHtmlWhitespace();
    }
    return value;
}

void rangeError(InterpreterW &interpreter, CheckMessage message, const TagDisAtt &at, const TagDisAtt &first,
                const TagDisAtt &second, const CurrentTag &current, const StrStore &description)
{
    // The description is put in as it is, so it must be empty or begin with its own space, as
    // runProgram92() prepares it. The composed text is held here while the message points at it.
    const StrStore element = composeCheckMessage(
        CheckMessage::inputRangeElement, {.text1 = current.writtenName(), .text2 = description.getString()}, {}, false);
    LocStore place;
    // Points at the attribute's value, unlike the messages of program 72, which point at the name.
    at.fillValueLocation(place);
    report(interpreter, message, place.getLine() > 0 ? &place : nullptr,
           {.text1 = first.writtenName().getString(),
            .text2 = second.writtenName().getString(),
            .text3 = element.getString()});
}

// present tells a type number of 0 apart from a variable that is missing or holds no number; both
// return 0.
int64_t inputTypeVariable(InterpreterW &interpreter, bool &present)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(L"inputtype");
    present = entry != nullptr && entry->value.isNumber();
    return present ? entry->value.getInt() : 0;
}

}  // namespace

namespace checks {

// Goes through every row of kApplies, so a tag with several unsuitable attributes gets a message
// for each. Without a numeric inputtype variable nothing is judged.
int64_t runProgram72(InterpreterW &interpreter)
{
    bool present = false;
    const int64_t type = inputTypeVariable(interpreter, present);
    const CurrentTag current(interpreter);
    if (!present || !current.ok())
        return 0;
    // HTML dropped the datetime type: browsers give it the text state, as any unknown type.
    const int state = type == datetime ? text : static_cast<int>(type);
    uint64_t names = current.attributeNameBits();
    for (size_t i = 0; i < std::size(kApplies); i++) {
        // A cheap test that skips rows whose name cannot be on the tag. A set bit is no proof,
        // because different names may share a place; the function called below looks the attribute
        // up.
        if (((names >> kAppliesBits[i]) & 1) == 0)
            continue;
        // A message's event may have run rule programs, which can change the tag's entries.
        if (checkInputAttributeApplies(interpreter, current, state, kApplies[i]))
            names = current.attributeNameBits();
    }
    return 0;
}

int64_t runProgram73(InterpreterW &interpreter)
{
    ZrNodeClass *node = closedElement(interpreter, L"progress");
    if (node == nullptr)
        return 0;
    const NumberAttribute value(*node, L"value"), max(*node, L"max");
    // Does not end the program, so the value is still compared with this max: max="0" with
    // value="1" gives this message and the one for a value above max.
    if (max.parsed && max.number <= 0)
        errorAt(interpreter, CheckMessage::progressMaxNotPositive, {.text1 = max.name()}, max.place());
    // A progress element without a value is indeterminate, which HTML allows, so a missing value
    // is no error. One that is not a number ends here too.
    if (!value.parsed)
        return 0;
    if (value.number < 0)
        errorAt(interpreter, CheckMessage::progressValueBelowZero, {.text1 = value.name()}, value.place());
    // The written max is the bound if it could be read, otherwise HTML's default of 1. A value of
    // 5 passes with max="10", while 1.5 without a max is reported as above one.
    if (max.parsed && value.number > max.number) {
        reportBeyondBound(interpreter, value, CheckMessage::valueAboveMax, max);
    } else if (!max.parsed && value.number > 1) {
        errorAt(interpreter, CheckMessage::progressValueAboveOne, {.text1 = value.name()}, value.place());
    }
    return 0;
}

int64_t runProgram74(InterpreterW &interpreter)
{
    ZrNodeClass *node = closedElement(interpreter, L"meter");
    if (node == nullptr)
        return 0;
    const NumberAttribute value(*node, L"value"), max(*node, L"max"), min(*node, L"min"), low(*node, L"low"),
        high(*node, L"high"), optimum(*node, L"optimum");
    // HTML's defaults for a meter, 0 and 1. These two serve the checks of low, high and optimum at
    // the end; the value is tested against the attributes directly, because a default bound has a
    // message of its own.
    const double minimum = min.parsed ? min.number : 0;
    const double maximum = max.parsed ? max.number : 1.0;
    // Unlike progress, a meter needs a value. The message goes to the tag name, as there may be no
    // value attribute to point at, and the checks of low, high and optimum still run.
    if (!value.parsed) {
        LocStore place;
        node->getTagNameLocation(place);
        errorAt(interpreter, CheckMessage::meterValueMissing, {.text1 = node->getTagName()->getString()}, place);
    } else {
        if (min.parsed && value.number < min.number) {
            reportBeyondBound(interpreter, value, CheckMessage::valueBelowMin, min);
        } else if (!min.parsed && value.number < 0) {
            errorAt(interpreter, CheckMessage::meterValueBelowZero, {.text1 = value.name()}, value.place());
        }
        // Tested apart from the lower bound, so both can fail: min="5", max="3" and value="4" give
        // a message for each.
        if (max.parsed && value.number > max.number) {
            reportBeyondBound(interpreter, value, CheckMessage::valueAboveMax, max);
        } else if (!max.parsed && value.number > 1) {
            errorAt(interpreter, CheckMessage::meterValueAboveOne, {.text1 = value.name()}, value.place());
        }
    }
    // Compared only when both were written as numbers; no default stands in for a missing one.
    // low="0.8" with high="0.3" is reported at low, and equal values pass.
    if (low.parsed && high.parsed && low.number > high.number) {
        // Both texts are kept in locals because the message arguments hold only pointers to them.
        const StrStore lowText =
            composeCheckMessage(CheckMessage::meterAttributeNumber,
                                {.text1 = low.name(), .text2 = numberText(low.number).getString()}, {}, false);
        const StrStore highText =
            composeCheckMessage(CheckMessage::meterAttributeNumber,
                                {.text1 = high.name(), .text2 = numberText(high.number).getString()}, {}, false);
        errorAt(interpreter, CheckMessage::meterLowAboveHigh,
                {.text1 = lowText.getString(), .text2 = highText.getString()}, low.place());
    }
    // Each limit is judged by itself against the bounds in force. Without min and max, optimum="2"
    // is reported as above a maximum of 1.
    for (const NumberAttribute *limit : {&low, &high, &optimum})
        if (limit->parsed)
            checkMeterMinMax(interpreter, *limit, minimum, maximum);
    return 0;
}

int64_t runProgram92(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (!current.ok())
        return 0;
    const TagDisAtt *max = current.attribute(L"max");
    const TagDisAtt *min = current.attribute(L"min");
    const TagDisAtt *value = current.attribute(L"value");
    // With neither bound there is nothing to compare the value with.
    if (max == nullptr && min == nullptr)
        return 0;
    bool present = false;
    const int64_t type = inputTypeVariable(interpreter, present);
    // The trimmed texts stay in locals, since the parsers below are given pointers into them.
    const StrStore maxText = trimmedValue(max), minText = trimmedValue(min), valueText = trimmedValue(value);
    bool maxTooSmall = false, valueTooBig = false, valueTooSmall = false;
    // The dropped datetime type is a text field, whose min and max mean nothing.
    if (type > datetime && type <= datetimeLocal) {
        // For the date and time types only max and min are compared with each other, not the
        // value. A result of -1, when one of them cannot be read, raises no message.
        maxTooSmall = max != nullptr && min != nullptr &&
                      dateOrder(static_cast<int>(type), maxText.getString(), minText.getString()) == 1;
    } else if (type == number || type == range) {
        double maxNumber = 0, minNumber = 0, valueNumber = 0;
        // A bound that is missing or no number leaves its flag false, which switches off every
        // comparison that needs it, so the 0 the number starts with is never taken for a bound.
        const bool maxParsed = max != nullptr && parseFloatingPointNumber(&maxNumber, maxText.getString(), 0);
        const bool minParsed = min != nullptr && parseFloatingPointNumber(&minNumber, minText.getString(), 0);
        const bool valueParsed = value != nullptr && parseFloatingPointNumber(&valueNumber, valueText.getString(), 0);
        // The three tests are independent: max="10", min="20" and value="15" set all three flags
        // and give three messages. Values equal to a bound pass.
        maxTooSmall = maxParsed && minParsed && maxNumber < minNumber;
        valueTooBig = valueParsed && maxParsed && valueNumber > maxNumber;
        valueTooSmall = valueParsed && minParsed && valueNumber < minNumber;
    } else {
        // Other types leave before the description is fetched, as they have no range to judge.
        return 0;
    }
    StrStore description;
    interpreter.getValueString(description, 130);
    description.trim();
    // The space separates the description from the tag name it follows in the message. An empty
    // description stays empty, so no stray space is left.
    if (description.isNotEmpty())
        description.prepend(L" ");
    // A flag is true only if both attributes it compares exist, which is why the pointers can be
    // dereferenced here and in the two calls below.
    if (maxTooSmall)
        rangeError(interpreter, CheckMessage::inputMaxBelowMin, *max, *max, *min, current, description);
    if (valueTooBig)
        rangeError(interpreter, CheckMessage::inputValueAboveMax, *value, *value, *max, current, description);
    if (valueTooSmall)
        rangeError(interpreter, CheckMessage::inputValueBelowMin, *value, *value, *min, current, description);
    return 0;
}

}  // namespace checks
