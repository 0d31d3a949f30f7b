// The operators of the rule language, each an operation on the left value with the right one
// only read. The left operand's type decides how both sides are read, so most operators are
// not symmetric. Integer arithmetic wraps in 64 bits without signed overflow.
#include <cmath>
#include <cstdint>
#include <cwchar>

#include "core/ErrorStore.h"
#include "core/MessageIds.h"
#include "rules/lang/VarSet.h"
#include "rules/lang/VarStore.h"

namespace {

// Unsigned arithmetic is defined modulo 2^64, where signed overflow would be undefined. INT64_MAX
// plus 1 gives INT64_MIN.
int64_t wrapAdd(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) + static_cast<uint64_t>(b));
}

int64_t wrapSubtract(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) - static_cast<uint64_t>(b));
}

int64_t wrapMultiply(int64_t a, int64_t b)
{
    return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// The text a value shows to a string comparison: a string's text, a number's "%ld" or "%lf"
// form (written into scratch), the empty text for everything else.
const StrStoreBase &comparisonText(const VarStore &value, VarStore &scratch)
{
    // Static, because callers receive a reference that has to outlive this call.
    static const StrStore empty(0, 0, 0);
    if (const StrStore *text = value.getStringIfString())
        return *text;
    // A string value that has no text buffer gets here as well and counts as the empty text.
    if (value.isString() || !value.isNumber())
        return empty;
    // getString writes into the value's own text cache, so a const number has to be copied before
    // it is formatted. The returned reference points into scratch, which the caller must keep
    // alive while it uses the text.
    scratch = value;
    return scratch.getString();
}

// Code-unit order of two texts: negative, 0 or positive.
int compareCodeUnits(const StrStoreBase &a, const StrStoreBase &b)
{
    // The first differing unit decides, and a text that is a prefix of the other sorts first:
    // "abd" against "abc" gives 1, "ab" against "abc" gives -1. The casts below keep the order the
    // same whether wchar_t is signed or not.
    size_t n = a.size() < b.size() ? a.size() : b.size();
    const wchar_t *p = a.getString();
    const wchar_t *q = b.getString();
    for (size_t i = 0; i < n; i++)
        if (p[i] != q[i])
            return static_cast<uint32_t>(p[i]) < static_cast<uint32_t>(q[i]) ? -1 : 1;
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

enum class Order { greater, greaterOrEqual, less, lessOrEqual };

// The right side is converted to the left side's type. With integer 3 on the left and 3.9 on the
// right, 3.9 is cut to 3, so "less" is false; with 3.9 on the left and 3 on the right, "greater"
// is true.
bool ordered(const VarStore &left, const VarStore &right, Order order)
{
    auto test = [order](auto a, auto b) {
        switch (order) {
        case Order::greater: return a > b;
        case Order::greaterOrEqual: return a >= b;
        case Order::less: return a < b;
        default: return a <= b;
        }
    };
    if (left.isInt())
        return test(left.getIntRaw(), right.getInt());
    if (left.isFloat())
        return test(left.getFloat(), right.getFloat());
    if (left.isString()) {
        VarStore leftScratch, rightScratch;
        // The three-way result is tested against 0 with the same order: "a" against "b" gives -1,
        // and -1 < 0 makes "less" true. Unlike isEqualTo, this comparison is case-sensitive.
        return test(compareCodeUnits(comparisonText(left, leftScratch), comparisonText(right, rightScratch)), 0);
    }
    // Undefined values, arrays, sets and the other kinds fail all four orders, so a false "less"
    // does not imply a true "greater or equal".
    return false;
}

}  // namespace

void VarStore::add(const VarStore &right)
{
    // Adding a value to itself would change the right side while it is being read, so a copy
    // stands in for it. The nested call sees two distinct objects and goes no deeper.
    if (&right == this) {
        VarStore copy(right);
        add(copy);
        return;
    }
    switch (type) {
    // The right side is appended in its display form: "a" plus 5 gives "a5", and an array is
    // written out as array(...).
    case typeString: appendValue(ensureText(), right); break;
    case typeInt:
        // A string on the right turns a numeric addition into a concatenation: 5 plus "3" gives
        // "53", not 8. The left number must become text before the append.
        if (right.isString()) {
            convertToString();
            appendStrStoreIfAny(right.text);
        } else {
            // A float on the right is truncated first, so 5 plus 2.9 gives 7.
            value.integer = wrapAdd(value.integer, right.getInt());
        }
        break;
    case typeFloat:
        if (right.isString()) {
            convertToString();
            appendStrStoreIfAny(right.text);
        } else {
            value.number += right.getFloat();
        }
        break;
    default: break;
    }
}

// Only a float on the left keeps fractions; any other left type ends up an integer, so 10 minus
// 3.5 gives 7. Both operands are read before setInt replaces the left value, which also makes
// subtracting a value from itself work.
void VarStore::subtract(const VarStore &right)
{
    if (type == typeFloat)
        value.number -= right.getFloat();
    else
        setInt(wrapSubtract(getInt(), right.getInt()));
}

void VarStore::multiply(const VarStore &right)
{
    if (type == typeFloat)
        value.number *= right.getFloat();
    else
        setInt(wrapMultiply(getInt(), right.getInt()));
}

// Unlike the other arithmetic operators, a float on the right is enough for a float result: 7 /
// 2.0 gives 3.5, while 7 / 2 gives 3. On a zero divisor the left value keeps its type and content,
// and the error is reported only if status is given.
void VarStore::divide(const VarStore &right, ErrorStore *status)
{
    if (type == typeFloat || right.isFloat()) {
        double divisor = right.getFloat();
        if (divisor == 0.0) {
            if (status != nullptr)
                status->setError(MessageId::floatDivisionByZeroError, L"division by 0 (zero)");
            return;
        }
        setFloat(getFloat() / divisor);
        return;
    }
    int64_t divisor = right.getInt();
    if (divisor == 0) {
        if (status != nullptr)
            status->setError(MessageId::integerDivisionByZeroError, L"division by 0 (zero)");
        return;
    }
    int64_t dividend = getInt();
    // The one quotient that does not fit wraps to itself.
    setInt(divisor == -1 ? wrapSubtract(0, dividend) : dividend / divisor);
}

// Both sides are cut to integers, floats included: 7.9 modulo 4 gives 3. The result takes the sign
// of the dividend, so -7 modulo 3 gives -1. A zero divisor leaves the left value untouched.
void VarStore::modulo(const VarStore &right, ErrorStore *status)
{
    int64_t divisor = right.getInt();
    if (divisor == 0) {
        if (status != nullptr)
            status->setError(MessageId::moduloByZeroError, L"modulo by 0 (zero) is undefined");
        return;
    }
    int64_t dividend = getInt();
    // INT64_MIN % -1 is undefined in C++ because its quotient overflows; the remainder by -1 is 0
    // for every dividend, so the division is skipped.
    setInt(divisor == -1 ? 0 : dividend % divisor);
}

void VarStore::bitAnd(const VarStore &right)
{
    setInt(getInt() & right.getInt());
}

void VarStore::bitOr(const VarStore &right)
{
    setInt(getInt() | right.getInt());
}

void VarStore::bitXor(const VarStore &right)
{
    setInt(getInt() ^ right.getInt());
}

// The count is taken modulo 64, so any count, negative ones included, is defined.
void VarStore::shiftLeft(const VarStore &right)
{
    // A count of 64 becomes 0 and leaves the number as it is; -1 becomes 63.
    unsigned count = static_cast<unsigned>(static_cast<uint64_t>(right.getInt()) & 63);
    setInt(static_cast<int64_t>(static_cast<uint64_t>(getInt()) << count));
}

void VarStore::shiftRight(const VarStore &right)
{
    unsigned count = static_cast<unsigned>(static_cast<uint64_t>(right.getInt()) & 63);
    setInt(getInt() >> count);
}

void VarStore::logicalAnd(const VarStore &right)
{
    // Truth is judged on the integer form, so 0.5 counts as false. The result is held in a local
    // because setBool overwrites the left operand.
    bool both = getInt() != 0 && right.getInt() != 0;
    setBool(both);
}

void VarStore::logicalOr(const VarStore &right)
{
    bool either = getInt() != 0 || right.getInt() != 0;
    setBool(either);
}

void VarStore::logicalNot()
{
    // After the conversion the value is an integer whatever it was before, so it can be flipped in
    // place: 0.5 is cut to 0 and gives 1, as does an undefined value.
    convertToInt();
    value.integer = value.integer == 0 ? 1 : 0;
}

// INT64_MIN negates to itself by wrapping. Values that are not numbers become integers.
void VarStore::negate()
{
    if (type == typeInt)
        value.integer = wrapSubtract(0, value.integer);
    else if (type == typeFloat)
        value.number = -value.number;
    else
        setInt(wrapSubtract(0, getInt()));
}

bool VarStore::isEqualTo(const VarStore &right) const
{
    // The right side is compared as text, ignoring case, so "5" equals the integer 5. The string
    // "1.5" does not equal the float 1.5, whose text is "1.500000", whereas with the float on the
    // left both sides are compared as numbers.
    if (type == typeString) {
        VarStore scratch;
        const StrStoreBase &other = comparisonText(right, scratch);
        return text != nullptr ? text->equalsNoCase(other.getString(), static_cast<int64_t>(other.size()))
                               : other.isEmpty();
    }
    if (type == typeFloat)
        return value.number == right.getFloat();
    return getInt() == right.getInt();
}

// Not the negation of isEqualTo: only two strings compare as texts.
bool VarStore::isNotEqualTo(const VarStore &right) const
{
    if (type == typeString && right.type == typeString) {
        static const StrStore empty(0, 0, 0);
        const StrStoreBase &a = text != nullptr ? static_cast<const StrStoreBase &>(*text) : empty;
        const StrStoreBase &b = right.text != nullptr ? static_cast<const StrStoreBase &>(*right.text) : empty;
        return !a.equalsNoCase(b.getString(), static_cast<int64_t>(b.size()));
    }
    // Floats are cut to integers here: for 1.2 and 1.9 this returns false, and isEqualTo returns
    // false too.
    return getInt() != right.getInt();
}

// The caller must have checked that both types match, as isIdenticalTo does; the type of this
// value alone picks which member of the other one is read.
bool VarStore::equalsSameType(const VarStore &other) const
{
    switch (type) {
    case typeUndefined: return true;
    case typeString: {
        size_t a = text != nullptr ? text->size() : 0;
        size_t b = other.text != nullptr ? other.text->size() : 0;
        // A missing buffer and an empty text are the same. Testing for length 0 before the compare
        // keeps a null text from being dereferenced. Case matters here.
        return a == b && (a == 0 || std::wmemcmp(text->getString(), other.text->getString(), a) == 0);
    }
    case typeInt:
    case typeNodePtr: return value.integer == other.value.integer;
    // The tolerance absorbs rounding: 0.1 + 0.2 is identical to 0.3 here, although isEqualTo,
    // which compares exactly, finds them different.
    case typeFloat: return std::fabs(value.number - other.value.number) < 1e-12;
    case typeLocation:
        return value.location->getLength() == other.value.location->getLength() &&
               value.location->getLine() == other.value.location->getLine() &&
               value.location->getColumn() == other.value.location->getColumn();
    // Arrays, sets and functions are not identical to anything, not even to themselves.
    default: return false;
    }
}

bool VarStore::isIdenticalTo(const VarStore &right) const
{
    return type == right.type && equalsSameType(right);
}

void VarStore::equals(const VarStore &right)
{
    setBool(isEqualTo(right));
}

void VarStore::notEquals(const VarStore &right)
{
    setBool(isNotEqualTo(right));
}

void VarStore::identical(const VarStore &right)
{
    setBool(isIdenticalTo(right));
}

void VarStore::notIdentical(const VarStore &right)
{
    setBool(!isIdenticalTo(right));
}

bool VarStore::isGreaterThan(const VarStore &right) const
{
    return ordered(*this, right, Order::greater);
}

bool VarStore::isGreaterOrEqual(const VarStore &right) const
{
    return ordered(*this, right, Order::greaterOrEqual);
}

bool VarStore::isLessThan(const VarStore &right) const
{
    return ordered(*this, right, Order::less);
}

bool VarStore::isLessOrEqual(const VarStore &right) const
{
    return ordered(*this, right, Order::lessOrEqual);
}

void VarStore::greaterThan(const VarStore &right)
{
    setBool(isGreaterThan(right));
}

void VarStore::greaterOrEqual(const VarStore &right)
{
    setBool(isGreaterOrEqual(right));
}

void VarStore::lessThan(const VarStore &right)
{
    setBool(isLessThan(right));
}

void VarStore::lessOrEqual(const VarStore &right)
{
    setBool(isLessOrEqual(right));
}

// The left type decides how the literal is read: as text without regard to case, as a double, or
// as an integer for all other kinds.
bool VarStore::equalsLiteral(const StrStoreBase &literal) const
{
    if (type == typeString)
        return text != nullptr ? text->equalsNoCase(literal.getString(), static_cast<int64_t>(literal.size()))
                               : literal.isEmpty();
    if (type == typeFloat)
        return value.number == literal.toDouble();
    return getInt() == literal.toLong();
}

bool VarStore::notEqualsLiteral(const StrStoreBase &literal) const
{
    if (type == typeString)
        return text != nullptr ? !text->equalsNoCase(literal.getString(), static_cast<int64_t>(literal.size()))
                               : literal.isNotEmpty();
    return getInt() != literal.toLong();
}

bool VarStore::identicalLiteral(const StrStoreBase &literal) const
{
    if (type != typeString)
        return false;
    size_t n = text != nullptr ? text->size() : 0;
    return n == literal.size() && (n == 0 || std::wmemcmp(text->getString(), literal.getString(), n) == 0);
}

bool VarStore::notIdenticalLiteral(const StrStoreBase &literal) const
{
    return !identicalLiteral(literal);
}

void VarStore::addValue(const VarStore &other)
{
    // Unlike add, which doubles a string added to itself, this leaves the value unchanged.
    if (&other == this)
        return;
    // An undefined value takes its kind from the first value added: a string or number starts an
    // empty string, a set starts an empty set of the same case rule, and anything else leaves it
    // undefined.
    if (type == typeUndefined) {
        if (other.type == typeString || other.isNumber())
            setStringEmpty();
        else if (other.isSet())
            setType(other.type);
        else
            return;
    }
    if (type == typeString) {
        if (other.type == typeString)
            appendStrStoreIfAny(other.text);
        else if (other.isNumber()) {
            // Formatting fills the text cache of the value, so it is done on a copy to keep other
            // unchanged.
            VarStore scratch(other);
            appendStrStore(scratch.getString());
        }
    } else if (isSet() && other.type == typeArray) {
        for (uint64_t i = 0; i < other.arraySize(); i++) {
            // Only string elements enter the set; numbers, nested arrays and null elements are
            // passed over.
            const StrStore *member = nullptr;
            if (VarStore *element = other.getArrayElement(i))
                member = element->getStringIfString();
            if (member != nullptr)
                addToSet(*member);
        }
    }
}
