// The array, set and list built-ins: array(), addValue, array_search, isValueInArray,
// hasValue/hasNoValue, dissect, and the members hasValue, hasValueNoCase, countStringsNoCase
// and insert.
#include "core/MessageIds.h"
#include "core/TextRows.h"
#include "rules/general/GeneralBuiltins.h"
#include "rules/interp/BuiltinTable.h"
#include "rules/interp/InterpreterW.h"
#include "rules/lang/TokenKinds.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"
#include "rules/lang/ZrProgramStore.h"

namespace {

// Implements the array, set and list functions that rule programs call. A handler usually opens
// its list, reads the arguments in source order with commas between them, closes the list and then
// acts, giving up early when a step fails. Answers travel two ways: integer and truth handlers
// return them, while array() and dissect() fill call.result and return 0. The member functions
// work on call.target(). The table at the end ties names to handlers, and registerArrayBuiltins is
// its one way out of the unnamed namespace.
constexpr uint32_t badKeyError = MessageId::badKeyErrorId;
constexpr uint32_t noIndexError = MessageId::noIndexErrorId;
constexpr uint32_t arrayReferenceError = MessageId::arrayReferenceErrorId;

// array(item, key => item, ...): items without a key take the next free index.
int64_t process_array(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for array()";
    VarStore &result = call.result;
    // The result becomes an array before any parsing, so empty parentheses give an empty array and
    // a list that fails part way leaves the elements stored so far.
    result.setToEmptyArray();
    if (!call.open(context) || call.view.acceptRightParenthesis())
        return 0;
    for (;;) {
        VarStore item;
        if (!call.argValue(item))
            return 0;
        if (call.view.acceptKind(tkArrow)) {
            // The value just read is a key.
            const VarStore &key = item;
            if (!key.isInt() && !key.isString()) {
                call.view.reportErrorText(badKeyError,
                                          StrStore(textRow(TextRow::arrayBuiltinBadIndexMustIntegerString)));
                return 0;
            }
            // The element is created before its value is evaluated, so a key the array cannot take
            // is reported without running the value expression.
            VarStore *element = result.getOrCreateElementByValue(key);
            if (element == nullptr) {
                VarStore keyText(key);
                StrStore text(textRow(TextRow::arrayBuiltinCouldCreateVariableIndex));
                text.append(keyText.getString());
                call.view.reportErrorText(noIndexError, text);
                return 0;
            }
            VarStore value;
            if (!call.argValue(value))
                return 0;
            // Found again: evaluating may not touch the result, but the key may have grown it.
            element = result.getOrCreateElementByValue(key);
            if (element != nullptr)
                element->move(value);
        } else {
            VarStore *element = result.appendNewElement();
            if (element != nullptr)
                element->move(item);
        }
        if (!call.view.acceptComma())
            break;
    }
    call.close(context);
    return 0;
}

int64_t process_addValue(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for addValue()";
    StrStore name;
    VarStore value;
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(name) || !call.comma(context) || !call.argValue(value))
        return -1;
    if (call.view.acceptComma() && !call.argInt(flags))
        return -1;
    if (!call.close(context))
        return -1;
    // The pointer is tested before isString because a value can count as a string and still give
    // null here. Such a value is added as empty text below and does not fall through to
    // addArrayValue.
    if (const StrStore *text = value.getStringIfString())
        return call.interpreter.addArrayValueWcs(name.getString(), text->getString(), static_cast<int>(flags));
    if (value.isString())
        return call.interpreter.addArrayValueWcs(name.getString(), L"", static_cast<int>(flags));
    return call.interpreter.addArrayValue(name.getString(), value, static_cast<int>(flags));
}

// Takes the array as a variable reference, not as a name in text. Returns what findValue gives, or
// -1 on any failure before the search.
int64_t process_array_search(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for array_search()";
    if (!call.open(context))
        return -1;
    if (!call.view.acceptVariableMarker()) {
        call.view.reportError(arrayReferenceError, textRow(TextRow::arrayBuiltinVariableArrayReferenceRequiredArray));
        return -1;
    }
    StrStore name, text;
    // The reference is resolved before the search text and the flags are evaluated, so the array
    // is held through a pin while those expressions run. alive() has to be asked after them,
    // before get() is used.
    VarStorePin array(call.interpreter.resolveVariableReference(name, call.view, false));
    int64_t flags = 0;
    if (call.failed() || !call.comma(context) || !call.argText(text))
        return -1;
    if (call.view.acceptComma() && !call.argInt(flags))
        return -1;
    if (!call.close(context) || !array.alive())
        return -1;
    // Only the lowest flag bit counts: flags 1 and 3 both pass true, 2 passes false.
    return array.get()->findValue(text, 0, (flags & 1) != 0);
}

int64_t process_isValueInArray(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for isValueInArray()";
    StrStore name, text;
    int64_t flags = 0;
    if (!call.open(context) || !call.argText(name) || !call.comma(context) || !call.argText(text))
        return -1;
    if (call.view.acceptComma() && !call.argInt(flags))
        return -1;
    if (!call.close(context))
        return -1;
    return call.interpreter.isValueInArrayRP(name.getString(), text.getString(), static_cast<uint32_t>(flags));
}

bool variableHasValue(InterpreterW &interpreter, const StrStore &name)
{
    SymbolValueEntry *entry = interpreter.getVariables().find(name);
    return entry != nullptr && !entry->value.isEmpty();
}

// A member's value contains the candidate: an element of an array with that text, a member of
// a set; other values contain nothing.
bool contains(const VarStore &value, const StrStore &candidate, bool isString, bool caseSensitive)
{
    if (!isString)
        return false;
    if (value.isArray())
        return const_cast<VarStore &>(value).containsString(&candidate, caseSensitive);
    // An empty candidate is never in a set, and caseSensitive plays no part in this branch.
    if (value.isSet())
        return candidate.isNotEmpty() && value.setContainsWcs(candidate.getString());
    return false;
}

// $v.hasValue(c1, c2, ...) and $v.hasValueNoCase(...): the position of the first candidate the
// value contains, 0 for none.
int64_t memberHasValue(BuiltinCall &call, bool caseSensitive)
{
    const wchar_t *context = caseSensitive ? L" for hasValue" : L" for hasValueNoCase";
    const ProgramTokenClass &name = call.token;
    // A literal argument is already in the token, so there is no list to parse and the only
    // position a match can have is 1.
    if (name.hasPreparsedArgs()) {
        const VarStore *value = call.target();
        const StrStore literal(*name.getSubToken());
        return value != nullptr && contains(*value, literal, true, caseSensitive) ? 1 : 0;
    }
    for (int64_t position = 1;; position++) {
        StrStore candidate;
        bool isString = false;
        if (!call.argCandidate(candidate, &isString))
            return 0;
        // The target is fetched anew after each candidate is evaluated, so no pointer to it is
        // kept while an argument expression runs.
        const VarStore *value = call.target();
        // The first match ends the search. With an array holding only "b", hasValue("a", "b", "c")
        // misses at position 1, matches at 2, skips "c" and returns 2. A failure while skipping
        // turns the answer into 0.
        if (value != nullptr && contains(*value, candidate, isString, caseSensitive)) {
            call.skipRest();
            return call.failed() ? 0 : position;
        }
        if (!call.view.acceptComma())
            break;
    }
    call.close(context);
    return 0;
}

// hasNoValue(name, ...) is 1 when no named variable has a value; hasValue(...) is its negation.
int64_t process_hasValue(BuiltinCall &call)
{
    if (call.targetPin != nullptr)
        return memberHasValue(call, true);
    const bool negate = call.entry.variant == 1;
    int64_t none = 0;
    if (call.token.hasPreparsedArgs()) {
        none = variableHasValue(call.interpreter, *call.token.getSubToken()) ? 0 : 1;
    } else {
        none = 1;
        for (;;) {
            StrStore name;
            if (!call.argText(name)) {
                none = 0;
                break;
            }
            // One variable with a value settles the answer. For hasNoValue(a, b) with a empty and
            // b set, the loop passes a, stops at b and returns 0, while hasValue(a, b), which has
            // variant 1, returns 1.
            if (variableHasValue(call.interpreter, name)) {
                call.skipRest();
                none = 0;
                break;
            }
            if (!call.view.acceptComma()) {
                if (!call.close(L" for hasNoValue()"))
                    none = 0;
                break;
            }
        }
    }
    return negate ? !none : none;
}

int64_t process_hasValueNoCase(BuiltinCall &call)
{
    return memberHasValue(call, false);
}

int64_t process_countStringsNoCase(BuiltinCall &call)
{
    if (!call.open(L" for countStringsNoCase()"))
        return 0;
    const VarStore *value = call.target();
    // The limit lets the loop stop reading candidates early. It is the size of an array and 1 for
    // any other value, so a single text is settled by its first hit, and an empty array, with
    // limit 0, by its first candidate.
    const int64_t limit = value != nullptr && value->isArray() ? static_cast<int64_t>(value->arraySize()) : 1;
    int64_t sum = 0;
    for (;;) {
        StrStore text;
        bool isString = false;
        if (!call.argCandidate(text, &isString))
            return sum;
        VarStore *current = call.target();
        if (isString && current != nullptr)
            sum += current->isArray() ? current->countMatches(text, 0, false) : current->contains(text) ? 1 : 0;
        if (sum >= limit) {
            call.skipRest();
            return sum;
        }
        if (!call.view.acceptComma()) {
            call.close(L" for countStringsNoCase");
            return sum;
        }
    }
}

int64_t process_insert(BuiltinCall &call)
{
    VarStore value;
    if (!call.open(L" for insert()") || !call.argValue(value))
        return 0;
    if (VarStore *set = call.target())
        set->insertIntoSet(value);
    call.close(L" for insert");
    return 0;
}

int64_t process_dissect(BuiltinCall &call)
{
    constexpr const wchar_t *context = L" for dissect()";
    VarStore &result = call.result;
    result.clear();
    int64_t mode = 0, flags = 0;
    StrStore text;
    if (!call.open(context) || !call.argInt(mode))
        return 0;
    // This waits until the mode has been read: a failure before it leaves the result cleared, a
    // later one leaves an empty array.
    result.setToEmptyArray();
    if (!call.comma(context) || !call.argText(text))
        return 0;
    wchar_t separator = 0;
    // Only mode 7 has a separator, and it comes before the flags. In dissect(7, text, ";", 1) the
    // separator is ';' and the flags are 1; in other modes the third argument is the flags. Just
    // the first character counts, and an empty or non-string separator leaves 0.
    if (mode == 7 && call.view.acceptComma()) {
        VarStore given;
        if (!call.argValue(given))
            return 0;
        if (const StrStore *chars = given.getStringIfString())
            separator = chars->isEmpty() ? 0 : chars->getString()[0];
    }
    if (call.view.acceptComma() && !call.argInt(flags))
        return 0;
    if (!call.close(context))
        return 0;
    call.interpreter.dissect(result, mode, separator, text, nullptr, static_cast<uint32_t>(flags));
    return 0;
}

// The form in a row must fit how its handler delivers: integer and truth handlers return the
// answer, writes handlers leave it in call.result. hasNoValue and hasValue share one handler and
// differ in the variant, the number just before it.
const BuiltinEntry kArrayBuiltins[] = {
    {L"addValue", tkAddValue, BuiltinForm::integer, 0, 0, process_addValue, MessageId::addvalueId},
    {L"array", tkArray, BuiltinForm::writes, 0, 0, process_array, MessageId::arrayId},
    {L"array_search", tkArraySearch, BuiltinForm::integer, 0, 0, process_array_search, MessageId::arraySearchId},
    {L"countStringsNoCase", tkCountStringsNoCase, BuiltinForm::integer, 0, 0, process_countStringsNoCase,
     MessageId::countstringsnocaseId},
    {L"dissect", tkDissect, BuiltinForm::writes, 0, 0, process_dissect, MessageId::dissectId},
    {L"hasNoValue", tkHasNoValue, BuiltinForm::truth, 0, 0, process_hasValue, MessageId::hasnovalueId},
    {L"hasValue", tkHasValue, BuiltinForm::truth, 0, 1, process_hasValue, MessageId::hasnovalueId},
    {L"hasValueNoCase", tkHasValueNoCase, BuiltinForm::integer, 0, 0, process_hasValueNoCase,
     MessageId::hasvaluenocaseId},
    {L"insert", tkInsert, BuiltinForm::none, 0, 0, process_insert, MessageId::insertId},
    {L"isValueInArray", tkIsValueInArray, BuiltinForm::integer, 0, 0, process_isValueInArray,
     MessageId::isvalueinarrayId},
};

}  // namespace

void registerArrayBuiltins()
{
    registerBuiltinFamily({L"arrays", kArrayBuiltins});
}
