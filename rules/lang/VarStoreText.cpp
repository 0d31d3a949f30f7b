// Conversions between the scalar kinds, the text forms of values and the string edits.
#include <cmath>
#include <cstdint>

#include "core/NumberFormat.h"
#include "core/TextRows.h"
#include "rules/lang/VarArray.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"

namespace {

// Truncation toward zero; NaN gives 0 and values beyond the 64-bit range the nearest limit.
int64_t floatToInt(double number)
{
    // NaN fails both range checks below and would reach the cast, which is undefined for it.
    if (std::isnan(number))
        return 0;
    // The bound is 2^63, one more than INT64_MAX, because a double can hold it exactly. With >=,
    // 2^63 itself is caught too, so the cast at the end only sees values that fit.
    if (number >= 9223372036854775808.0)
        return INT64_MAX;
    if (number <= -9223372036854775808.0)
        return INT64_MIN;
    return static_cast<int64_t>(number);
}

}  // namespace

// Floats lose their fraction toward zero, so -2.7 gives -2. Kinds without a numeric reading, such
// as arrays and sets, give 0, and the integer operators rely on this instead of checking types.
int64_t VarStore::getInt() const
{
    switch (type) {
    case typeInt: return value.integer;
    case typeFloat: return floatToInt(value.number);
    case typeString: return text != nullptr ? text->toLong() : 0;
    default: return 0;
    }
}

double VarStore::getFloat() const
{
    switch (type) {
    case typeFloat: return value.number;
    case typeInt: return static_cast<double>(value.integer);
    case typeString: return text != nullptr ? text->toDouble() : 0.0;
    default: return 0.0;
    }
}

// Writes the number's text into the text cache: "%ld" for integers, "%lf" for floats, in
// full whatever the magnitude.
StrStore &VarStore::numberText()
{
    // The longest "%lf" text of a finite double has a sign, 309 digits, a point and 6 decimals,
    // 317 characters in all, so it fits.
    wchar_t buffer[400];
    if (type == typeInt)
        formatWideC(buffer, sizeof buffer / sizeof buffer[0], L"%ld", static_cast<long>(value.integer));
    else
        formatWideC(buffer, sizeof buffer / sizeof buffer[0], L"%lf", value.number);
    // The text member serves as a cache while the type stays numeric. A text that is present
    // therefore does not mean the value is a string; the type has to be checked first.
    StrStore &cache = ensureText();
    cache.setString(buffer);
    return cache;
}

// The type never changes here, in contrast to convertToString. The reference points to the value's
// own text, which a later call on a number rewrites. Values that are neither string nor number
// give an emptied text.
StrStore &VarStore::getString()
{
    if (type == typeString)
        return ensureText();
    if (isNumber())
        return numberText();
    StrStore &cache = ensureText();
    cache.clear();
    return cache;
}

StrStore *VarStore::getStringOrNumberText()
{
    if (type == typeString)
        return &ensureText();
    if (isNumber())
        return &numberText();
    return nullptr;
}

StrStore &VarStore::getStringForWrite()
{
    makeString();
    return ensureText();
}

void VarStore::convertToInt()
{
    // The number is read before setInt replaces the type and content it is derived from.
    int64_t number = getInt();
    setInt(number);
}

void VarStore::convertToFloat()
{
    double number = getFloat();
    setFloat(number);
}

void VarStore::convertToString(size_t capacityHint)
{
    if (type == typeString)
        return;
    if (isNumber()) {
        // The hint matters only when there is no buffer yet, and it has to be applied before
        // numberText, which writes into the buffer already present.
        if (text == nullptr && capacityHint > 0)
            text = newText(0, capacityHint);
        // The text must be formed while the type is still numeric, since numberText picks its
        // format by type; after the switch an integer would be formatted as a float.
        numberText();
        setType(typeString);
        return;
    }
    setStringEmpty();
}

const wchar_t *VarStore::getTypeName() const
{
    switch (type) {
    case typeUndefined: return L"undefined";
    case typeString: return L"string";
    case typeInt: return L"integer";
    case typeFloat: return L"float";
    case typeArray: return L"array";
    case typeSetCase: return L"set (case-sensitive)";
    case typeSetNoCase: return L"set (case-insensitive)";
    case typeLocation: return L"location";
    case typeFunction: return L"function";
    default: return L"(unknown)";
    }
}

// Arrays are only named here, whereas appendValue writes out their elements. Strings stand in
// single quotes, so an empty one remains visible.
void VarStore::appendDebugText(StrStore &out) const
{
    switch (type) {
    case typeString:
        out.appendChar(L'\'');
        if (text != nullptr)
            out.append(*text);
        out.appendChar(L'\'');
        break;
    case typeInt: out.appendLong(static_cast<long>(value.integer)); break;
    case typeFloat: out.appendDouble(value.number); break;
    case typeNodePtr: out.append(L"(nodeptr)"); break;
    case typeArray: out.append(L"(array)"); break;
    case typeLocation: out.append(L"(location)"); break;
    default: out.append(L"(undefined)"); break;
    }
}

// The numbers 0 and 0.0 count as empty, but the string "0" does not. Sets, locations and functions
// report false whatever they hold.
bool VarStore::isEmpty() const
{
    switch (type) {
    case typeUndefined: return true;
    case typeString: return text == nullptr || text->isEmpty();
    case typeInt: return value.integer == 0;
    case typeFloat: return value.number == 0.0;
    case typeArray: return value.array->getCount() == 0;
    default: return false;
    }
}

bool VarStore::isBlank() const
{
    if (type != typeString)
        return isEmpty();
    return text == nullptr || text->isEmpty() || text->isAllWhitespaceOrNbsp();
}

bool VarStore::isZero() const
{
    switch (type) {
    case typeString: {
        // An empty string is not zero; without this check the loop would find no other character
        // and return true.
        if (text == nullptr || text->isEmpty())
            return false;
        const wchar_t *p = text->getString();
        // The characters are tested, not the numeric value: "000" is zero, while "0.0" and "-0"
        // are not.
        for (uint64_t i = 0; i < text->size(); i++)
            if (p[i] != L'0')
                return false;
        return true;
    }
    case typeInt: return value.integer == 0;
    case typeFloat: return value.number == 0.0;
    default: return false;
    }
}

// A number does not match even when its text would be the same. A string without a buffer matches
// only length 0.
bool VarStore::equalsTextNoCase(const wchar_t *other, int64_t length) const
{
    if (type != typeString)
        return false;
    if (text == nullptr)
        return length == 0;
    return text->equalsNoCase(other, length);
}

// The type check in this and the following edits keeps them off the cached text of a number.
void VarStore::collapseWhitespace()
{
    if (type == typeString && text != nullptr)
        text->collapseHtmlWhitespace();
}

void VarStore::toLowerCase()
{
    if (type == typeString && text != nullptr)
        text->toLowerCase();
}

void VarStore::toUpperCase()
{
    if (type == typeString && text != nullptr)
        text->toUpperCase();
}

void VarStore::trimLeft()
{
    if (type == typeString && text != nullptr)
        text->trimLeft();
}

void VarStore::trimRight()
{
    if (type == typeString && text != nullptr)
        text->trimTrailingHtmlWhitespace();
}

void VarStore::trim()
{
    if (type == typeString && text != nullptr)
        text->trim();
    else if (type == typeArray)
        trimElements(false);
}

void VarStore::trimHtmlWhitespace()
{
    if (type == typeString && text != nullptr)
        text->trimHtmlWhitespace();
    else if (type == typeArray)
        trimElements(true);
}

// Walks nested arrays depth first and changes the strings in place. When the nesting limit throws,
// elements already visited stay trimmed.
void VarStore::trimElements(bool htmlWhitespace, int depth)
{
    if (type != typeArray)
        return;
    if (depth > maxNesting)
        throw Exception(textRow(TextRow::programTrimElementsNestedTooDeeply));
    VarArray &array = *value.array;
    for (uint64_t i = 0; i < array.getCount(); i++) {
        VarStore *element = array.get(i);
        if (element == nullptr)
            continue;
        if (element->type == typeArray)
            element->trimElements(htmlWhitespace, depth + 1);
        else if (element->type == typeString && element->text != nullptr && htmlWhitespace)
            element->text->trimHtmlWhitespace();
        else if (element->type == typeString && element->text != nullptr)
            element->text->trim();
    }
}

// A null pointer gives just the two quotes. The text ends at the first zero character, also when
// it comes from a string object through the overload below. For example, a"b is written as "a\"b".
StrStore &appendQuotedEscaped(StrStore &out, const wchar_t *text)
{
    out.appendChar(L'"');
    for (const wchar_t *p = text; p != nullptr && *p != 0; p++) {
        switch (*p) {
        case L'\t': out.append(L"\\t"); break;
        case L'\n': out.append(L"\\n"); break;
        case L'\r': out.append(L"\\r"); break;
        case L'"': out.append(L"\\\""); break;
        case L'\\': out.append(L"\\\\"); break;
        default: out.appendChar(*p); break;
        }
    }
    return out.appendChar(L'"');
}

StrStore &appendQuotedEscaped(StrStore &out, const StrStoreBase &text)
{
    return appendQuotedEscaped(out, text.getString());
}

namespace {

// Declared ahead because arrays and values call each other: appendArrayElements passes nested
// elements back to appendValueAt with the depth raised by one.
void appendValueAt(StrStore &out, const VarStore &value, int depth);

void appendSetMembers(StrStore &out, const VarSet &set)
{
    bool first = true;
    for (const StrStore *member : set.getMembers()) {
        if (!first)
            out.append(L", ");
        first = false;
        appendQuotedEscaped(out, *member);
    }
}

void appendArrayElements(StrStore &out, const VarArray &array, int depth)
{
    // The outermost array has depth 0, so maxNesting + 1 levels are written before this throws.
    // The text appended up to then remains in out.
    if (depth > VarStore::maxNesting)
        throw Exception(textRow(TextRow::programAppendValueNestedTooDeeply));
    for (uint64_t i = 0; i < array.getCount(); i++) {
        // The separator comes before the null check, so a null element keeps its position as an
        // empty slot: 1, null and 2 give "1, , 2".
        if (i > 0)
            out.append(L", ");
        const VarStore *element = array.get(i);
        if (element == nullptr)
            continue;
        // Strings are quoted and escaped inside an array but written bare at the top level, so an
        // array of "a" and 1 gives array("a", 1).
        if (const StrStore *text = element->getStringIfString())
            appendQuotedEscaped(out, *text);
        else if (element->isString())
            appendQuotedEscaped(out, L"");
        else
            appendValueAt(out, *element, depth + 1);
    }
}

void appendValueAt(StrStore &out, const VarStore &value, int depth)
{
    switch (value.getType()) {
    case VarStore::typeString:
        if (const StrStore *text = value.getStringIfString())
            out.append(*text);
        break;
    case VarStore::typeInt: out.appendLong(static_cast<long>(value.getIntRaw())); break;
    case VarStore::typeFloat: out.appendDouble(value.getFloat()); break;
    case VarStore::typeArray:
        out.append(L"array(");
        appendArrayElements(out, *value.getArray(), depth);
        out.appendChar(L')');
        break;
    case VarStore::typeSetCase:
    case VarStore::typeSetNoCase:
        out.append(value.isSetCase() ? L"set_case(" : L"set_nocase(");
        appendSetMembers(out, *value.getSet());
        out.appendChar(L')');
        break;
    case VarStore::typeLocation: {
        // getLocationInto works on a const value and fills a local copy, which is then written as
        // line:column, for example 12:5.
        LocStore location;
        value.getLocationInto(location);
        out.appendLong(static_cast<long>(location.getLine()));
        out.appendChar(L':');
        out.appendLong(static_cast<long>(location.getColumn()));
        break;
    }
    // Undefined values, node pointers and functions add nothing to the text.
    default: break;
    }
}

}  // namespace

StrStore &appendValue(StrStore &out, const VarStore &value)
{
    appendValueAt(out, value, 0);
    return out;
}
