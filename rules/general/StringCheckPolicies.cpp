// The numbers of checkStringEx for meta contents, policies and other micro-syntaxes: the
// security policies (45, 46, 49, 88), viewport (67) and format-detection (70) contents, colour
// values (69), regular expressions (74) and color-scheme values (87).
#include <cwchar>
#include <vector>

#include "core/ErrorStore.h"
#include "core/Exception.h"
#include "core/ProblemList.h"
#include "core/StrStore.h"
#include "core/TextRows.h"
#include "rules/general/StringCheckPolicies.h"
#include "rules/general/StringCheckServices.h"
#include "rules/general/StringCheckText.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/PolicyCheckers.h"
#include "rules/lang/SymbolValueStore.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarStore.h"
#include "text/NumberSyntax.h"
#include "text/RegexSearch.h"
#include "text/UnicodeSetsPattern.h"
#include "vocab/WordTests.h"

namespace {

// Answers a numbered check of a text with 1 or 0 and, for several of the numbers, leaves the
// reason for a failure in interpreter variables named after the number. checkStringPolicyNumber
// picks the check. The two contents checks split their text into an array of named properties,
// walk it with forEachProperty, gather findings in a Problems and hand them to finishContents. The
// others pass the text to a checker class, a pattern test or a function installed in
// stringCheckServices. A passing check leaves the details variable as it was, so it has a meaning
// only after the answer 0.
constexpr TextRow kSpacesNote = TextRow::policyCheckNoteDoUseSpacesAround;

// Runs the checker class that belongs to the number and stores what it wrote to details when the
// text is not valid. A missing text answers 0 without storing details. Only 49 and 88 look at
// mode, and only at its lowest bit.
int64_t policy(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text)
{
    if (text == nullptr)
        return 0;
    VarStore details;
    bool valid = false;
    switch (number) {
    case 45:
    // The braces are needed because a jump to a later case may not pass the initialisation of
    // checker. They also end its life before details, which it was given, is moved away below.
    case 46: {
        CspChecker checker(in.getEngine(), details, text->getString(),
                           number == 45 ? CspChecker::contextMeta : CspChecker::contextHeader);
        valid = checker.isValid();
        break;
    }
    case 49: valid = FeaturePolicyChecker(details, text->getString(), mode & 1).isValid(); break;
    default: valid = PermissionsPolicyChecker(details, text->getString(), mode & 1).isValid(); break;
    }
    if (valid)
        return 1;
    StrStore name(L"checkstringex");
    name.appendLong(number).append(L"details");
    // The whole VarStore is moved into the variable, not a text made from it as finishContents
    // does. For number 45 the variable is checkstringex45details.
    in.getVariables().findOrAdd(name)->value = std::move(details);
    return 0;
}

// One problem of a contents check; the check's message type is 16 once any is an error.
struct Problems {
    ErrorStore store;
    ProblemCounter listed;
    bool error = false;

    void add(bool isError, const StrStore &text)
    {
        // A problem that admit turns away is missing from the text, but it still counts for error,
        // so the message type does not depend on how many problems were listed.
        if (listed.admit())
            store.addProblem(text);
        error = error || isError;
    }
    // Asks the store and not error, so warnings alone also make a contents check answer 0. The
    // store is handed to dissect as well, so a problem recorded there counts too, while error
    // changes only through add.
    bool any() const { return store.isSet(); }
};

// The first key of every element, by index, in one pass over the keys: asking the array for
// each index in turn costs time in the square of the properties.
std::vector<const VarArrayKey *> keysByIndex(const VarArray &array)
{
    std::vector<const VarArrayKey *> keys(array.getCount(), nullptr);
    for (uint64_t k = 0; k < array.keyCount(); ++k) {
        const VarArrayKey *key = array.getKeyAt(k);
        // The sign is tested before the cast, since a negative index would turn into a huge
        // unsigned number. The null test keeps the first key when several carry the same index; an
        // element without a key keeps its null entry.
        if (key != nullptr && key->index >= 0 && static_cast<uint64_t>(key->index) < keys.size() &&
            keys[static_cast<size_t>(key->index)] == nullptr)
            keys[static_cast<size_t>(key->index)] = key;
    }
    return keys;
}

// Each element of the dissected properties with its name, in order.
template <typename Visit>
void forEachProperty(const VarStore &properties, Visit visit)
{
    const VarArray *array = properties.getArray();
    if (array == nullptr)
        return;
    // The vector holds plain pointers obtained from the array, so visit has to leave the array
    // unchanged during the walk. Elements come in index order, and one without a key or a value is
    // passed over.
    const std::vector<const VarArrayKey *> keys = keysByIndex(*array);
    for (uint64_t i = 0; i < array->getCount(); ++i) {
        const VarArrayKey *key = keys[static_cast<size_t>(i)];
        const VarStore *element = array->get(i);
        if (key != nullptr && element != nullptr)
            visit(key->text, *element);
    }
}

// The element's text, or an empty one when it holds no string.
StrStore stringOf(const VarStore &element)
{
    StrStore value;
    if (const StrStore *string = element.getStringIfString())
        value = *string;
    return value;
}

// Adds the name and the closing quote only; an opening quote has to be part of head.
StrStore quotedProblem(const wchar_t *head, const StrStoreBase &name)
{
    StrStore text(head);
    text.append(name).appendChar(L'"');
    return text;
}

// A name that ends in white space, such as "width ", equals none of the known names and ends up
// here, so the note on spaces tells the author why a familiar name was refused. The problem is a
// warning: it fails the check but leaves error unset.
void unrecognised(Problems &problems, const StrStoreBase &name)
{
    StrStore text = quotedProblem(textRow(TextRow::policyCheckUnrecognizedProperty), name);
    if (name.isNotEmpty() && isWhitespaceChar(name.getString()[name.length() - 1]))
        text.append(textRow(kSpacesNote));
    problems.add(false, text);
}

// Always an error. A value that starts with white space, such as " no", matches no accepted word,
// so it gets the note on spaces after the hint; hint may be null.
void badValue(Problems &problems, const StrStoreBase &name, const StrStore &value, const wchar_t *hint)
{
    StrStore text = quotedProblem(textRow(TextRow::policyCheckBadValueFor), name);
    if (hint != nullptr)
        text.append(hint);
    if (value.isNotEmpty() && isWhitespaceChar(value.firstChar()))
        text.append(textRow(kSpacesNote));
    problems.add(true, text);
}

// An empty value is refused, so a width without a value is reported. Only the ASCII digits count:
// "300" passes and "300px" fails at the p.
bool isDigitsOnly(const StrStore &value)
{
    if (value.isEmpty())
        return false;
    for (const wchar_t *p = value.getString(); *p != 0; ++p)
        if (*p < L'0' || *p > L'9')
            return false;
    return true;
}

// Digits with at least one digit and at most one '.', read without the locale.
bool parseScale(const StrStore &value, double &out)
{
    // scale is the weight of the latest decimal place. For "1.25" whole is 1, then fraction grows
    // by 2 * 0.1 and 5 * 0.01 to 0.25. "5." and ".5" are accepted, while "." and an empty value
    // are refused for want of a digit.
    double whole = 0, fraction = 0, scale = 1;
    bool dot = false, digit = false;
    for (const wchar_t *p = value.getString(); *p != 0; ++p) {
        if (*p == L'.') {
            if (dot)
                return false;
            dot = true;
        } else if (*p >= L'0' && *p <= L'9') {
            digit = true;
            // Whole digits are dropped once whole has reached 1e9, which keeps long input from
            // growing without bound. The result is still far above the 10.0 that viewportContent
            // allows, so such a value is refused there.
            if (dot) {
                scale /= 10;
                fraction += (*p - L'0') * scale;
            } else if (whole < 1e9) {
                whole = whole * 10 + (*p - L'0');
            }
        } else {
            return false;
        }
    }
    out = whole + fraction;
    return digit;
}

bool isOneOf(const StrStore &value, std::initializer_list<const wchar_t *> words)
{
    for (const wchar_t *word : words)
        if (value.equals(word))
            return true;
    return false;
}

// Writes the listed problems, followed by a remark on the unlisted ones, to the details variable.
// The name is copied before "msgtype" is added, so number 67 yields checkstringex67details and
// checkstringex67msgtype. The type is 16 with an error and 8 with warnings alone.
void finishContents(InterpreterW &in, int32_t number, const Problems &problems, bool withType)
{
    StrStore details, name(L"checkstringex");
    problems.store.getText(details);
    appendUnlistedProblems(details, problems.listed.unlisted(), L"; ");
    name.appendLong(number);
    StrStore detailsName(name);
    detailsName.append(L"details");
    in.getVariables().setStringValue(detailsName.getString(), details);
    if (withType) {
        name.append(L"msgtype");
        in.getVariables().setVariableInt(name.getString(), problems.error ? 16 : 8);
    }
}

// Judges each property by itself first, then the three scales against each other, and last what
// depends on the engine's run. The order matters because the later steps use the scales and
// deviceWidth that the walk has collected.
int64_t viewportContent(InterpreterW &in, int32_t mode, const StrStore *text)
{
    if (text == nullptr) {
        in.getVariables().setText(L"checkstringex67details", textRow(TextRow::stringCheckStringIsNullptr));
        return 0;
    }
    Problems problems;
    VarStore properties;
    properties.makeArray();
    in.dissect(properties, 4, 0, *text, &problems.store, 1);
    // These values stand in for scales that are absent or were refused. With "maximum-scale=0.5"
    // alone, initial stays 1.0 and the comparison after the walk reports it as greater than the
    // maximum.
    double initial = 1.0, maximum = 10.0, minimum = 0.1;
    bool deviceWidth = false;
    forEachProperty(properties, [&](const StrStore &name, const VarStore &element) {
        const bool hasValue = element.isDefined();
        const StrStore value = stringOf(element);
        if (name.equals(L"height")) {
            if (!value.equals(L"device-height") && !isDigitsOnly(value))
                badValue(problems, name, value, nullptr);
        } else if (name.equals(L"width")) {
            if (value.equals(L"device-width"))
                deviceWidth = true;
            else if (!isDigitsOnly(value))
                badValue(problems, name, value, nullptr);
        } else if (name.equals(L"initial-scale") || name.equals(L"maximum-scale") || name.equals(L"minimum-scale")) {
            // Both limits are included, so 0.1 and 10.0 pass. A scale is stored only after it has
            // passed, so a refused one is reported once here and does not disturb the later
            // comparisons.
            double scale = 0;
            if (!parseScale(value, scale) || scale < 0.1 || scale > 10.0)
                badValue(problems, name, value, textRow(TextRow::policyCheckMinimum01Maximum10));
            else
                (name.equals(L"initial-scale") ? initial : name.equals(L"maximum-scale") ? maximum : minimum) = scale;
        } else if (name.equals(L"interactive-widget")) {
            if (!isOneOf(value, {L"resizes-visual", L"resizes-content", L"overlays-content"}))
                badValue(problems, name, value, textRow(TextRow::policyCheckShouldBeResizes));
        } else if (name.equals(L"user-scalable")) {
            if (!isOneOf(value, {L"no", L"yes", L"0", L"1"}))
                badValue(problems, name, value, textRow(TextRow::policyCheckShouldBe01YesNo));
        } else if (name.equals(L"shrink-to-fit")) {
            if (!value.equals(L"no"))
                badValue(problems, name, value, textRow(TextRow::policyCheckShouldBeNo));
        } else if (name.equals(L"viewport-fit")) {
            if (!isOneOf(value, {L"auto", L"contain", L"cover"}))
                badValue(problems, name, value, textRow(TextRow::policyCheckShouldBeAutoContainCover));
        } else if (name.equals(L"minimal-ui")) {
            // The property is reported with or without a value; a value makes it an error, its
            // bare name a warning.
            if (hasValue)
                problems.add(true, StrStore(textRow(TextRow::policyCheckObsoletePropertyMinimalUiMust)));
            else
                problems.add(false, StrStore(textRow(TextRow::policyCheckObsoletePropertyMinimalUiUsed)));
        } else {
            unrecognised(problems, name);
        }
    });
    if (initial > 0 && maximum > 0 && initial > maximum)
        problems.add(true, StrStore(textRow(TextRow::policyCheckInitialScaleGreaterThanMaximum)));
    if (initial > 0 && minimum > 0 && minimum > initial)
        problems.add(true, StrStore(textRow(TextRow::policyCheckInitialScaleLessThanMinimum)));
    if (maximum > 0 && minimum > 0 && minimum > maximum)
        problems.add(true, StrStore(textRow(TextRow::policyCheckMinimumScaleGreaterThanMaximum)));
    const StringCheckServices &services = stringCheckServices();
    ValEngine *engine = in.getEngine();
    // The engine and the installed function are both tested first, as either may be missing; the
    // zoom limits are then skipped.
    if (engine != nullptr && services.isAccessibilityChecking != nullptr && services.isAccessibilityChecking(*engine)) {
        // A maximum of 2.0 is an error, 3.0 up to just below 5.0 a warning, and 5.0 or more
        // passes. Without a maximum-scale the starting 10.0 applies and nothing is reported.
        if (maximum < 3.0)
            problems.add(true, StrStore(textRow(TextRow::policyCheckMaximumScaleValueLessThan)));
        else if (maximum < 5.0)
            problems.add(false, StrStore(textRow(TextRow::policyCheckMaximumScaleShould50)));
    }
    if (engine != nullptr && (mode & 1) && deviceWidth && services.isAmpDocument != nullptr &&
        services.isAmpDocument(*engine)) {
        VarStore &amp = in.getVariables().findOrAdd(L"ampstuff")->value;
        // The variable is turned into an array only when it is not one yet, so that entries
        // already in it are kept.
        if (!amp.isArray())
            amp.makeArray();
        amp.getArrayElementByName(L"hasvalidviewport", 16)->setInt(int64_t{1});
    }
    if (!problems.any())
        return 1;
    finishContents(in, 67, problems, true);
    return 0;
}

// Works like viewportContent but writes no message type, so an unknown name and a bad value differ
// only in their text; both answer 0.
int64_t formatDetection(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr) {
        in.getVariables().setText(L"checkstringex70details", textRow(TextRow::stringCheckStringIsNullptr));
        return 0;
    }
    Problems problems;
    VarStore properties;
    properties.makeArray();
    // Properties are listed as in viewport contents ("telephone=no, email=no"); some pages use ";".
    StrStore listed(*text);
    // The replacement is made on a copy, as the caller's text is const. "telephone=no;email=no" is
    // dissected as "telephone=no,email=no".
    listed.replaceChar(L';', L',');
    in.dissect(properties, 4, 0, listed, &problems.store, 1);
    forEachProperty(properties, [&](const StrStore &name, const VarStore &element) {
        const StrStore value = stringOf(element);
        // The engine that reads this name also reads the date, address and email switches.
        if (isOneOf(name, {L"telephone", L"date", L"address", L"email"})) {
            if (!isOneOf(value, {L"no", L"yes"}))
                badValue(problems, name, value, textRow(TextRow::policyCheckShouldBeYesNo));
        } else {
            unrecognised(problems, name);
        }
    });
    if (!problems.any())
        return 1;
    finishContents(in, 70, problems, false);
    return 0;
}

// Dereferences the engine, so the caller has to make sure there is one. A run in which the colour
// function was not installed ends in an exception and not in a plain refusal.
bool styleColor(InterpreterW &in, const StrStore &text, int form)
{
    const StringCheckServices &services = stringCheckServices();
    if (services.isStyleColor == nullptr)
        throw Exception(textRow(TextRow::policyCheckCheckstringex69CssColourValues));
    return services.isStyleColor(*in.getEngine(), text, form);
}

// Each bit of mode admits one kind of value, and the first kind that fits gives 1. Mode 0x12, for
// example, accepts what the first hexadecimal test or the list of named colours accepts. No
// details are stored on a refusal.
int64_t colourValue(InterpreterW &in, int32_t mode, const StrStore *text)
{
    if (text == nullptr)
        return 0;
    const wchar_t *s = text->getString();
    if ((mode & 2) && checkHexDigits(s, nullptr, nullptr, 0x20a))
        return 1;
    if ((mode & 8) && checkHexDigits(s, nullptr, nullptr, 0x282))
        return 1;
    if ((mode & 0x10) && isNamedColor(s))
        return 1;
    // The tests above need only the text. Those below are reached only with an engine, which
    // styleColor relies on.
    if (in.getEngine() == nullptr)
        return 0;
    if ((mode & 4) && styleColor(in, *text, colourFunction))
        return 1;
    if ((mode & 0x20) && styleColor(in, *text, colourAny))
        return 1;
    return (mode & 1) && in.hasServerCodeMarker(*text) ? 1 : 0;
}

int64_t regexPattern(InterpreterW &in, const StrStore *text)
{
    if (text == nullptr) {
        in.getVariables().setText(L"checkstringex74details", L"");
        return 0;
    }
    // Browsers compile a pattern with the v flag; what the older grammar alone reads passes too.
    if (isUnicodeSetsPattern(text->getString(), kRegexMaxPatternLength))
        return 1;
    // Only this second attempt can fill description, so the stored details come from the older
    // grammar even though both have refused the pattern.
    StrStore description;
    if (regexCompiles(text->getString(), 0, description))
        return 1;
    in.getVariables().setStringValue(L"checkstringex74details", description);
    return 0;
}

// A missing text or engine answers 0 before the installed function is looked for, so the exception
// can arise only when there is something to check.
int64_t colorScheme(InterpreterW &in, const StrStore *text)
{
    ValEngine *engine = in.getEngine();
    if (text == nullptr || engine == nullptr)
        return 0;
    const StringCheckServices &services = stringCheckServices();
    if (services.checkStyleValueText == nullptr)
        throw Exception(textRow(TextRow::policyCheckCheckstringex87CssValuesChecked));
    return services.checkStyleValueText(*engine, L"color-scheme", *text);
}

}  // namespace

// The return value tells whether the number belongs here, and answer carries the result. For an
// unknown number answer is left untouched, so the caller must not read it after false. Exceptions
// from colourValue and colorScheme pass through.
bool checkStringPolicyNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer)
{
    switch (number) {
    case 45:
    case 46:
    case 49:
    case 88: answer = policy(in, mode, number, text); return true;
    case 67: answer = viewportContent(in, mode, text); return true;
    case 69: answer = colourValue(in, mode, text); return true;
    case 70: answer = formatDetection(in, text); return true;
    case 74: answer = regexPattern(in, text); return true;
    case 87: answer = colorScheme(in, text); return true;
    default: return false;
    }
}
