// Form controls by type: attributes an <input> type does not take (72), a closed <progress>
// (73) and <meter> (74) whose numbers contradict each other, and min, max and value of date,
// time and number inputs in the wrong order (92).
#include <cwchar>
#include <iterator>

#include "config/NodeAttributeClass.h"
#include "config/ZrNodeClass.h"
#include "core/StringArrayStore.h"
#include "core/WideText.h"
#include "engine/TagClass.h"
#include "engine/TagDis.h"
#include "engine/TagDisAtt.h"
#include "engine/ValEngine.h"
#include "rules/checks/FormAndIdPrograms.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/SymbolValueStore.h"
#include "vocab/DateTimeParsers.h"
#include "vocab/FloatParser.h"

namespace {

// Form controls are checked for attributes and numbers that contradict each other; findings go out
// as messages and the programs return 0 either way. Programs 72 and 92 read the tag the engine is
// on and need the interpreter variable inputtype to hold its type number beforehand; without it
// they report nothing. Program 72 runs the tag against the kApplies table, while program 92
// compares max, min and value. Programs 73 and 74 instead take the last child of the engine's
// current node and read its numbers through NumberAttribute, whose parsed flag must be tested
// before the rest is used.
const wchar_t *const kInputTypeTable = L"https://html.spec.whatwg.org/multipage/input.html#concept-input-apply";

// The type names by the numbers checkStringEx(27) gives.
const wchar_t *const kTypeNames[] = {L"",       L"image",    L"file",   L"textarea", L"text",   L"checkbox",
                                     L"radio",  L"password", L"hidden", L"submit",   L"reset",  L"button",
                                     L"search", L"tel",      L"url",    L"email",    L"datetime", L"date",
                                     L"month",  L"week",     L"time",   L"datetime-local", L"number", L"range",
                                     L"color"};

// The values are indexes into kTypeNames, so both must change together: number is 22 and
// kTypeNames[22] is "number". Index 3, textarea, has a name but no enumerator. No type may be 0,
// because 0 ends the lists below, and runProgram92 relies on datetime to datetimeLocal (16 to 21)
// being one unbroken block.
enum Type : int {
    image = 1, file = 2, text = 4, checkbox = 5, radio = 6, password = 7, hidden = 8, submit = 9, reset = 10,
    button = 11, search = 12, tel = 13, url = 14, email = 15, datetime = 16, date = 17, month = 18, week = 19,
    time = 20, datetimeLocal = 21, number = 22, range = 23, color = 24
};

// One rule of the table. The same list can serve either mode: kFile says where accept is allowed
// and where value is not.
struct Applies {
    const wchar_t *attribute;
    int mode;           // 0: the types it applies to; 1: the types it does not apply to
    const int *types;   // ended by 0
};

// Lists are shared between rows, so an edit reaches further than one attribute: this one serves
// accept, capture and value.
constexpr int kFile[] = {file, 0};
constexpr int kImage[] = {image, 0};
constexpr int kAutocapitalize[] = {text, search, url, email, password, 0};
constexpr int kAutocomplete[] = {hidden, text, search, url, tel, email, password, datetime, date, month, week,
                                 time, datetimeLocal, number, range, color, 0};
constexpr int kChecked[] = {checkbox, radio, 0};
constexpr int kDirname[] = {text, search, 0};
constexpr int kSubmitImage[] = {submit, image, 0};
// The types of kAutocomplete without hidden and password.
constexpr int kList[] = {text, search, url, tel, email, datetime, date, month, week, time, datetimeLocal, number,
                         range, color, 0};
// Serves max, min and step, and names the same types that runProgram92 compares, 16 to 23.
constexpr int kRange[] = {datetime, date, month, week, time, datetimeLocal, number, range, 0};
constexpr int kTextual[] = {text, search, url, tel, email, password, 0};
constexpr int kMultiple[] = {email, range, file, 0};
constexpr int kPlaceholder[] = {text, search, url, tel, email, password, number, 0};
constexpr int kPopover[] = {submit, image, reset, button, 0};
constexpr int kReadonly[] = {text, search, url, tel, email, password, datetime, date, month, week, time,
                             datetimeLocal, number, 0};
// The types of kReadonly plus checkbox, radio and file. With 16 entries this is, together with
// kAutocomplete, the longest list, well inside the 32 slots of the names array in
// checkInputAttributeApplies.
constexpr int kRequired[] = {text, search, url, tel, email, password, datetime, date, month, week, time,
                             datetimeLocal, number, checkbox, radio, file, 0};

// Program 72 walks the rows from top to bottom, so their order is the order of the messages for
// one tag. The value row is the only one with mode 1.
const Applies kApplies[] = {
    {L"accept", 0, kFile},
    {L"align", 0, kImage},
    {L"alt", 0, kImage},
    {L"autocapitalize", 0, kAutocapitalize},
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

// The final 0 is what stops the loop; a list without it would be read past its end. For the same
// reason a type of 0 is never found.
bool inTypes(const int *types, int type)
{
    for (; *types != 0; types++)
        if (*types == type) return true;
    return false;
}

// Numbers outside 1 to 24 give an empty name instead of an access outside the table.
const wchar_t *typeName(int type)
{
    return type >= 1 && type < static_cast<int>(std::size(kTypeNames)) ? kTypeNames[type] : L"";
}

// The tag being checked and its attributes by name (ignoring case).
struct CurrentTag {
    ValEngine *engine = nullptr;
    TagClass *tag = nullptr;

    // tag stays null without an engine, without a current tag, or when the tag has no entries. The
    // last case matters because name() reads entry 0. find and name use tag unchecked, so callers
    // test it for null first.
    explicit CurrentTag(InterpreterW &interpreter) : engine(interpreter.getEngine())
    {
        tag = engine != nullptr ? engine->getCurrentTag() : nullptr;
        if (tag != nullptr && tag->tagDis.count == 0) tag = nullptr;
    }
    TagDisAtt *find(const wchar_t *name) const
    {
        const int64_t at = tag->tagDis.findAttNoCase(name);
        // Entry 0 holds the tag's own name, as name() shows, so a position of 0 or less means
        // there is no such attribute.
        return at > 0 ? tag->tagDis.getEntry(static_cast<uint64_t>(at)) : nullptr;
    }
    const StrStoreEx &name() const { return tag->tagDis.getEntry(0)->writtenName(); }
};

LocStore nameLocation(const TagDisAtt &attribute)
{
    LocStore place;
    attribute.fillNameLocation(place);
    return place;
}

// type="value" as written.
StrStore typeAssignment(const TagDisAtt &type)
{
    StrStore text;
    text.append(type.writtenName()).append(L"=\"").append(type.resolvedValue()).append(L"\"");
    return text;
}

// Reports one attribute that does not suit the input type. Number inputs with maxlength or size
// take a separate path that ends in a warning; the others get one text made of a fixed start,
// advice for the row and a closing suggestion.
void checkInputAttributeApplies(InterpreterW &interpreter, const CurrentTag &current, int type, const Applies &row)
{
    // Equal sides mean the attribute is fine. accept on a file input gives true == true and
    // returns; value on a text input gives false == false and returns; value on a file input gives
    // false == true and is reported.
    if ((row.mode == 0) == inTypes(row.types, type))
        return;
    const TagDisAtt *attribute = current.find(row.attribute);
    if (attribute == nullptr)
        return;
    const TagDisAtt *typeAttribute = current.find(L"type");
    const LocStore place = nameLocation(*attribute);
    const LocStore *at = place.getLine() > 0 ? &place : nullptr;
    const StrStore quotedName = StrStore(L"\"").append(attribute->writtenName()).append(L"\"");

    if (type == number && (equalsNoCase(row.attribute, L"maxlength") || equalsNoCase(row.attribute, L"size"))) {
        // Past the fifth time the function still returns here, so the general message below, which
        // can be an error, does not step in for these two attributes.
        if (interpreter.incrementMsgCount(L"input_number_maxlength_size_msgcount") > 5)
            return;
        // The type comes from the inputtype variable, so the attribute itself may be absent; the
        // literal then fills in.
        const StrStore assignment = typeAttribute != nullptr ? typeAssignment(*typeAttribute) : StrStore(L"type=\"number\"");
        StrStore text(L"The \"maxlength\" and \"size\" attributes do not apply when ");
        text.append(assignment).append(L" and shouldn't normally be used. However, these attributes may be used to "
                                       L"help legacy user agents that do not support ");
        text.append(assignment).append(L" to still render the text control with a useful width.");
        text.appendShownTimesNote(5);
        interpreter.addWarningEx(1, 2018022604, 0, text, at);
        return;
    }

    // Stays -1 for attributes with no number of their own; the branches further down replace it
    // only while it is still -1.
    int32_t messageId = -1;
    StrStore advice;
    if (equalsNoCase(row.attribute, L"alt")) {
        // alt gets a message number per type: for submit (9) it is 2011090203 + 9 = 2011090212.
        messageId = 2011090203 + type;
        advice.append(L" Perhaps the \"title\" attribute would be more appropriate. Use the \"title\" attribute to "
                      L"supply advisory information for the element, such as would be appropriate for a tooltip.");
    }
    bool single = false;
    if (row.mode == 0) {
        const wchar_t *names[32] = {};
        size_t count = 0;
        // The count + 1 keeps a slot free for the empty string that is put after the last name for
        // joinList.
        for (const int *t = row.types; *t != 0 && count + 1 < std::size(names); t++)
            names[count++] = typeName(*t);
        names[count] = L"";
        if (count > 1) {
            advice.append(L" This attribute applies to the following input types: ");
            joinList(advice, names, 4 | 8);
            advice.append(L".");
        } else if (count == 1) {
            advice.append(L" This attribute applies only when type=\"").append(names[0]).append(L"\".");
            // Lets the closing sentence name the one type to switch to; for accept that is
            // row.types[0], file.
            single = true;
        }
    }
    StrStore text(L"The ");
    text.append(quotedName);
    if (typeAttribute != nullptr) {
        text.append(L" attribute does not apply when ").append(typeAssignment(*typeAttribute)).append(L".");
    } else {
        text.append(L" attribute does not apply for text type inputs (this control defaults to a text control "
                    L"because the type is not specified with the \"type\" attribute).");
    }
    text.append(advice);
    if (equalsNoCase(row.attribute, L"checked")) {
        if (messageId == -1) messageId = 2018022703;
        text.append(L" The \"checked\" attribute applies only to checkboxes and radio buttons.");
    } else if (equalsNoCase(row.attribute, L"alt") || equalsNoCase(row.attribute, L"height") ||
               equalsNoCase(row.attribute, L"src")) {
        text.append(L" The \"alt\", \"height\", and \"src\" attributes apply only to image buttons.");
    } else if (equalsNoCase(row.attribute, L"autocapitalize")) {
        if (messageId == -1) messageId = 2018022701;
    } else if (equalsNoCase(row.attribute, L"accept")) {
        if (messageId == -1) messageId = 2018022704;
        text.append(L" The \"accept\" attribute applies only to the file upload control.");
    } else if (equalsNoCase(row.attribute, L"value") && type == file) {
        // The value row has mode 1 and lists file alone, so it gets this far only for file inputs.
        if (messageId == -1) messageId = 2018022702;
        text.append(L" This is mainly due to security reasons; it prevents a user from unknowingly submitting files "
                    L"that could contain sensitive information. Virtually all browsers will ignore this attribute "
                    L"when used here.");
    }
    if (single) {
        text.append(L" Remove this attribute or change the input type to type=\"").append(typeName(row.types[0]));
        text.append(L"\".");
    } else {
        text.append(L" Remove this ").append(quotedName).append(L" attribute or change the input type to a type that "
                                                                L"allows it.");
    }
    if (interpreter.getEngine()->showMoreInfoLinks()) {
        StrStore visit(L"Visit ");
        visit.append(kInputTypeTable).append(L" for a table summarizing which attributes apply to each input type/state.");
        text.appendWord(visit);
    }
    // The same finding is an error under HTML5 or without a doctype, and a warning under other
    // doctypes.
    const int32_t kind = current.engine->isHtml5OrNoDocType() ? InterpreterW::msgError : InterpreterW::msgWarning;
    interpreter.addMessage(1, messageId, kind, 0, text, at);
}

// ---- Programs 73 and 74: the element just closed ----

struct NumberAttribute {
    // Null when the element lacks the attribute. quotedName and place use it unchecked, so call
    // them only once parsed is known to be true, which implies that this pointer is set.
    NodeAttributeClass *attribute = nullptr;
    double number = 0;
    bool parsed = false;

    NumberAttribute(ZrNodeClass &node, const wchar_t *name) : attribute(node.findAttributeNoCaseWcs(name, 0))
    {
        const StrStore *value = attribute != nullptr ? attribute->getValue() : nullptr;
        // Missing, empty and unreadable values all leave parsed false, and callers then fall back
        // on a default, skip the check or, for the value of a meter, report it.
        if (value != nullptr && value->isNotEmpty())
            parsed = parseFloatingPointNumber(&number, value->getString(), 0);
    }
    StrStore quotedName() const { return StrStore(L"\"").append(attribute->name).append(L"\""); }
    LocStore place() const
    {
        LocStore at;
        attribute->getNameLocation(at);
        return at;
    }
};

// Gives the last child of the current node, or null when that child is no element or has another
// name (case is ignored). Programs 73 and 74 therefore do nothing after a different element.
ZrNodeClass *closedElement(InterpreterW &interpreter, const wchar_t *name)
{
    ValEngine *engine = interpreter.getEngine();
    ZrNodeClass *node = engine != nullptr ? engine->currentNodeLastChild() : nullptr;
    if (node == nullptr || !node->isElement()) return nullptr;
    const StrStore *tag = node->getTagName();
    return tag != nullptr && tag->equalsNoCase(name) ? node : nullptr;
}

void errorAt(InterpreterW &interpreter, const StrStore &text, const LocStore &place)
{
    interpreter.addErrorEx(1, -1, 0, text, place.getLine() > 0 ? &place : nullptr);
}

// The value lies beyond the bound attribute: "less" than max, "greater" than min.
void reportBeyondBound(InterpreterW &interpreter, const NumberAttribute &value, const wchar_t *relation,
                       const NumberAttribute &bound)
{
    // The error is placed at the value, not at the bound. For value 12 and max 10 it says that
    // "value" must be equal to or less than the value of "max".
    StrStore text(L"The value of the ");
    text.append(value.quotedName()).append(L" attribute must be equal to or ").append(relation);
    text.append(L" than the value of the ").append(bound.quotedName()).append(L" attribute.");
    errorAt(interpreter, text, value.place());
}

// min and max are the limits in force, given or default, so the text prints the number. A call
// adds one message at most: with min 0 and max 1, a high of 5 passes the first test and fails the
// second.
void checkMeterMinMax(InterpreterW &interpreter, const NumberAttribute &value, double min, double max)
{
    if (value.number < min) {
        StrStore text(L"The value of the ");
        text.append(value.quotedName()).append(L" attribute must be greater than or equal to the \"min\" value (");
        text.appendDouble(min).append(L").");
        errorAt(interpreter, text, value.place());
    } else if (value.number > max) {
        StrStore text(L"The value of the ");
        text.append(value.quotedName()).append(L" attribute must be less than or equal to the \"max\" value (");
        text.appendDouble(max).append(L").");
        errorAt(interpreter, text, value.place());
    }
}

// ---- Program 92 ----

// max earlier than min for the date and time types; -1 when either does not parse.
int dateOrder(int type, const wchar_t *max, const wchar_t *min)
{
    // a is max and b is min throughout. A result of 1 means max is earlier, 0 means it is equal or
    // later, and -1 keeps the caller from reporting values that cannot be compared.
    DateTimeValue a, b;
    switch (type) {
    case datetime:
        if (!parseGlobalDateAndTimeString(max, nullptr, &a, 0) || !parseGlobalDateAndTimeString(min, nullptr, &b, 0))
            return -1;
        // Times in different zones are not ordered; the answer is the same as for an unreadable
        // value.
        if (!a.hasSameZone(b)) return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case date:
        if (!parseDateString(max, nullptr, nullptr, &a) || !parseDateString(min, nullptr, nullptr, &b)) return -1;
        return a.isEarlierThan(b) ? 1 : 0;
    case month:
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
        // The year decides before the week. Max 2023-W05 against min 2022-W50 gives 0, since 2023
        // is the later year although 5 < 50; against min 2023-W10 the years match, 5 < 10 holds
        // and the result is 1.
        return maxYear < minYear || (maxYear == minYear && maxWeek < minWeek) ? 1 : 0;
    }
    default: return -1;
    }
}

// A missing attribute gives an empty string, so runProgram92 can ask for all three texts before it
// knows which attributes exist.
StrStore trimmedValue(const TagDisAtt *attribute)
{
    StrStore value;
    if (attribute != nullptr) {
        value = attribute->resolvedValue();
        value.trim();
    }
    return value;
}

// The attribute passed as at gets marked, while first and second only fill the sentence. The
// description lands right after the element name and before the full stop, so it must bring its
// own leading space.
void rangeError(InterpreterW &interpreter, int32_t messageId, const TagDisAtt &at, const TagDisAtt &first,
                const wchar_t *relation, const TagDisAtt &second, const CurrentTag &current, const StrStore &description)
{
    StrStore text(L"The \"");
    text.append(first.writtenName()).append(L"\" value is ").append(relation).append(L" the \"");
    text.append(second.writtenName()).append(L"\" value on element <").append(current.name()).append(L">");
    text.append(description).append(L".");
    LocStore place;
    at.fillValueLocation(place);
    interpreter.addErrorEx(1, messageId, 0, text, place.getLine() > 0 ? &place : nullptr);
}

// present tells a variable that is missing or not a number from one that holds 0; the returned
// value is 0 for all of these.
int64_t inputTypeVariable(InterpreterW &interpreter, bool &present)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(L"inputtype");
    present = entry != nullptr && entry->value.isNumber();
    return present ? entry->value.getInt() : 0;
}

}  // namespace

namespace checks {

int64_t runProgram72(InterpreterW &interpreter)
{
    bool present = false;
    const int64_t type = inputTypeVariable(interpreter, present);
    const CurrentTag current(interpreter);
    // This test has to precede the loop, because find uses tag unchecked.
    if (!present || current.tag == nullptr)
        return 0;
    // There is no early exit, so an input with several unsuitable attributes can get a message for
    // each. A type found in no list, such as 0 or 3, counts as unsuitable for each mode 0 row
    // whose attribute is present.
    for (const Applies &row : kApplies)
        checkInputAttributeApplies(interpreter, current, static_cast<int>(type), row);
    return 0;
}

int64_t runProgram73(InterpreterW &interpreter)
{
    ZrNodeClass *node = closedElement(interpreter, L"progress");
    if (node == nullptr)
        return 0;
    const NumberAttribute value(*node, L"value"), max(*node, L"max");
    // HTML treats a progress element without a value as an indeterminate bar, so a missing value
    // is no error; an unreadable one is passed over in the same way.
    if (!value.parsed)
        return 0;
    // The limit is 1 when max is absent or unreadable. A value of 70 is fine with max 100 but is
    // reported without max, as 70 > 1.
    if (max.parsed && value.number > max.number) {
        reportBeyondBound(interpreter, value, L"less", max);
    } else if (!max.parsed && value.number > 1) {
        StrStore text(L"The value of the ");
        text.append(value.quotedName()).append(L" attribute must be equal to or less than 1.0 because the \"max\" "
                                               L"attribute is omitted (or has an invalid value).");
        errorAt(interpreter, text, value.place());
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
    // Limits for low, high and optimum below: 0 and 1 unless the attributes parse. The checks of
    // value do not use them, since their wording differs between a given bound and a default.
    const double minimum = min.parsed ? min.number : 0;
    const double maximum = max.parsed ? max.number : 1.0;
    // Absent, empty and unreadable values are all reported here, at the tag name because there may
    // be no attribute to point at. The program still goes on to low, high and optimum.
    if (!value.parsed) {
        StrStore text(L"The <");
        text.append(*node->getTagName()).append(L"> element must have a \"value\" attribute. The value attribute "
                                                L"specifies the current value that the meter/gauge indicates and must "
                                                L"be a valid floating-point number.");
        LocStore place;
        node->getTagNameLocation(place);
        errorAt(interpreter, text, place);
    } else {
        if (min.parsed && value.number < min.number) {
            reportBeyondBound(interpreter, value, L"greater", min);
        } else if (!min.parsed && value.number < 0) {
            StrStore text(L"The value of the ");
            text.append(value.quotedName()).append(L" attribute must be greater than or equal to 0 (the default for "
                                                   L"\"min\") because the \"min\" attribute is omitted (or has an "
                                                   L"invalid value).");
            errorAt(interpreter, text, value.place());
        }
        // Separate from the min check rather than an else of it: with min 10, max 5 and value 7
        // both errors appear, as 7 < 10 and 7 > 5.
        if (max.parsed && value.number > max.number) {
            reportBeyondBound(interpreter, value, L"less", max);
        } else if (!max.parsed && value.number > 1) {
            StrStore text(L"The value of the ");
            text.append(value.quotedName()).append(L" attribute must be less than or equal to 1 (the default for "
                                                   L"\"max\") because the \"max\" attribute is omitted (or has an "
                                                   L"invalid value).");
            errorAt(interpreter, text, value.place());
        }
    }
    // Needs both limits, as neither has a default here. With low 0.8 and high 0.2 the error is
    // placed at low.
    if (low.parsed && high.parsed && low.number > high.number) {
        StrStore text(L"The value of the ");
        text.append(low.quotedName()).append(L" attribute (").appendDouble(low.number);
        text.append(L") must be less than or equal to the value of the ").append(high.quotedName());
        text.append(L" attribute (").appendDouble(high.number).append(L").");
        errorAt(interpreter, text, low.place());
    }
    // Attributes that did not parse are skipped. A missing max counts here too: high 80 is then
    // compared with 1 and reported.
    for (const NumberAttribute *limit : {&low, &high, &optimum})
        if (limit->parsed)
            checkMeterMinMax(interpreter, *limit, minimum, maximum);
    return 0;
}

int64_t runProgram92(InterpreterW &interpreter)
{
    const CurrentTag current(interpreter);
    if (current.tag == nullptr)
        return 0;
    const TagDisAtt *max = current.find(L"max");
    const TagDisAtt *min = current.find(L"min");
    const TagDisAtt *value = current.find(L"value");
    // With neither bound there is nothing to compare value with.
    if (max == nullptr && min == nullptr)
        return 0;
    bool present = false;
    const int64_t type = inputTypeVariable(interpreter, present);
    const StrStore maxText = trimmedValue(max), minText = trimmedValue(min), valueText = trimmedValue(value);
    bool maxTooSmall = false, valueTooBig = false, valueTooSmall = false;
    // Covers the six types from 16 to 21. For them just max and min are compared; value takes part
    // only for number and range.
    if (type >= datetime && type <= datetimeLocal) {
        // The == 1 drops the -1 of dateOrder, so a bound that does not parse produces no error
        // here.
        maxTooSmall = max != nullptr && min != nullptr &&
                      dateOrder(static_cast<int>(type), maxText.getString(), minText.getString()) == 1;
    } else if (type == number || type == range) {
        // Each flag below needs both of its numbers parsed. With max 5, min 10 and value 7 all
        // three are set: 5 < 10, 7 > 5 and 7 < 10.
        double maxNumber = 0, minNumber = 0, valueNumber = 0;
        const bool maxParsed = max != nullptr && parseFloatingPointNumber(&maxNumber, maxText.getString(), 0);
        const bool minParsed = min != nullptr && parseFloatingPointNumber(&minNumber, minText.getString(), 0);
        const bool valueParsed = value != nullptr && parseFloatingPointNumber(&valueNumber, valueText.getString(), 0);
        maxTooSmall = maxParsed && minParsed && maxNumber < minNumber;
        valueTooBig = valueParsed && maxParsed && valueNumber > maxNumber;
        valueTooSmall = valueParsed && minParsed && valueNumber < minNumber;
    } else {
        // Other types end here, and so does a missing inputtype variable, which comes back as 0;
        // that is why present needs no test of its own.
        return 0;
    }
    StrStore description;
    interpreter.getValueString(description, 130);
    description.trim();
    // The space separates the description from the element name in rangeError; an empty
    // description stays empty, so the sentence closes without a stray blank.
    if (description.isNotEmpty())
        description.prepend(L" ");
    // A flag is set only when both attributes it compares exist, which is what allows the
    // dereferences here and in the two calls below. The checks are independent, so one tag can get
    // up to three errors.
    if (maxTooSmall)
        rangeError(interpreter, 2013080702, *max, *max, L"less than", *min, current, description);
    if (valueTooBig)
        rangeError(interpreter, 2022110100, *value, *value, L"greater than", *max, current, description);
    if (valueTooSmall)
        rangeError(interpreter, 2022110101, *value, *value, L"less than", *min, current, description);
    return 0;
}

}  // namespace checks
