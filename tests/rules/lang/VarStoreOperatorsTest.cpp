/*
 * Checks the operators of VarStore by running tables of operand pairs and comparing what each
 * operation leaves behind. The binary operators write their result into the left operand, so the
 * loops copy that operand out of the constant table before they apply anything. Small builders
 * make the operands, wrappers give the operators one call shape, and a text form of "type:text"
 * lets a single comparison check both the resulting type and its value. Wrapping, division by
 * zero, unary operators, literals and the adding methods get tables of their own, because they
 * need other inputs or extra checks.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/ErrorStore.h"
#include "rules/lang/VarStore.h"

namespace {

VarStore S(const wchar_t *text)
{
    VarStore v;
    v.setWcs(text);
    return v;
}

VarStore I(int64_t number)
{
    VarStore v;
    v.setInt(number);
    return v;
}

VarStore F(double number)
{
    VarStore v;
    v.setFloat(number);
    return v;
}

VarStore U()
{
    return VarStore();
}

// Holds one element, so rows that read an array as 0 show that even a non-empty array does so.
VarStore A()
{
    VarStore v;
    v.setToEmptyArray();
    v.appendArrayString(L"a");
    return v;
}

// "type:text" with the value's own text form ("%ld", "%lf", the string).
std::wstring shown(VarStore v)
{
    std::wstring out = v.getTypeName();
    // Undefined values, arrays and sets are compared by type name alone; their contents play no
    // part in the expected strings.
    if (v.isString() || v.isNumber())
        out += std::wstring(L":") + v.getText();
    return out;
}

using Operation = std::function<void(VarStore &, const VarStore &)>;

const Operation add = [](VarStore &l, const VarStore &r) { l.add(r); };
const Operation sub = [](VarStore &l, const VarStore &r) { l.subtract(r); };
const Operation mul = [](VarStore &l, const VarStore &r) { l.multiply(r); };
// The null status makes a zero divisor go unrecorded; the division by zero test relies on this for
// its second run.
const Operation quo = [](VarStore &l, const VarStore &r) { l.divide(r, nullptr); };
const Operation rem = [](VarStore &l, const VarStore &r) { l.modulo(r, nullptr); };
// Only the low six bits of the count matter: 65 shifts by 1, -1 shifts by 63 (so 1 becomes the
// smallest integer) and 64 shifts by 0.
const Operation shl = [](VarStore &l, const VarStore &r) { l.shiftLeft(r); };
const Operation shr = [](VarStore &l, const VarStore &r) { l.shiftRight(r); };
const Operation band = [](VarStore &l, const VarStore &r) { l.bitAnd(r); };
const Operation bor = [](VarStore &l, const VarStore &r) { l.bitOr(r); };
const Operation bxor = [](VarStore &l, const VarStore &r) { l.bitXor(r); };
// Both sides are read as integers first: "12px" counts as 12 and 1.5 as 1, giving 1, while 0.5 is
// cut to 0 and counts as false.
const Operation land = [](VarStore &l, const VarStore &r) { l.logicalAnd(r); };
const Operation lor = [](VarStore &l, const VarStore &r) { l.logicalOr(r); };
// The left type chooses the comparison. A string on the left compares texts without regard to
// case, so "1.5" differs from the float 1.5, whose text has more decimals; a float on the left
// reads the string as a number and finds them equal.
const Operation eq = [](VarStore &l, const VarStore &r) { l.equals(r); };
// Not the negation of equals: unless both sides are strings, the rows show integers being
// compared, so 1.5 != 1.2 becomes 1 != 1 and gives 0.
const Operation ne = [](VarStore &l, const VarStore &r) { l.notEquals(r); };
// Needs the same type and, for strings, the same case. Floats need not match to the last bit, as
// 0.1 + 0.2 against 0.3 shows, and two arrays with equal contents still give 0.
const Operation same = [](VarStore &l, const VarStore &r) { l.identical(r); };
const Operation notSame = [](VarStore &l, const VarStore &r) { l.notIdentical(r); };
// Ordering of strings respects case, so "b" comes after "B" and "abc" after "ABD". A string on the
// left compares as text, which puts "10" before 9, while an integer on the left compares numbers.
const Operation gt = [](VarStore &l, const VarStore &r) { l.greaterThan(r); };
const Operation ge = [](VarStore &l, const VarStore &r) { l.greaterOrEqual(r); };
const Operation lt = [](VarStore &l, const VarStore &r) { l.lessThan(r); };
const Operation le = [](VarStore &l, const VarStore &r) { l.lessOrEqual(r); };

// The two ends of the range, where plain signed arithmetic in C++ would overflow with undefined
// behaviour.
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

}  // namespace

// The left operand mostly decides the result type: 5 + 2.7 cuts the float to 2 and gives the
// integer 7, while 2.7 + 5 stays a float. The exceptions matter when changing this code: a string
// on the right of + turns a number into a string, 7 / 2.0 becomes the float 3.5, and undefined
// stays undefined under + but counts as 0 under -.
TEST(VarStoreOperatorsTest, BinaryOperatorsFollowTheLeftOperandsType)
{
    struct Case {
        const char *what;
        VarStore left;
        Operation op;
        VarStore right;
        std::wstring expected;
    };
    // A float joined onto a string gets two decimals ("x1.50"), but a float on the left that
    // becomes a string keeps six ("1.500000x").
    const Case cases[] = {
        {"int + string", I(5), add, S(L"px"), L"string:5px"},
        {"string + float", S(L"x"), add, F(1.5), L"string:x1.50"},
        {"float + string", F(1.5), add, S(L"x"), L"string:1.500000x"},
        {"string + int", S(L"n"), add, I(-3), L"string:n-3"},
        {"string + array", S(L"v="), add, A(), L"string:v=array(\"a\")"},
        {"string + undefined", S(L"v"), add, U(), L"string:v"},
        {"int + float truncates", I(5), add, F(2.7), L"integer:7"},
        {"float + int", F(2.7), add, I(5), L"float:7.700000"},
        {"int + undefined", I(5), add, U(), L"integer:5"},
        {"int + array", I(5), add, A(), L"integer:5"},
        {"undefined + int", U(), add, I(5), L"undefined"},
        {"array + int", A(), add, I(1), L"array"},
        {"int * float", I(3), mul, F(1.5), L"integer:3"},
        {"float * int", F(1.5), mul, I(3), L"float:4.500000"},
        {"undefined - int", U(), sub, I(5), L"integer:-5"},
        {"string - int", S(L"10px"), sub, I(3), L"integer:7"},
        {"float - string", F(1.5), sub, S(L"0.25"), L"float:1.250000"},
        {"7 / 2", I(7), quo, I(2), L"integer:3"},
        {"-7 / 2", I(-7), quo, I(2), L"integer:-3"},
        {"7 / 2.0", I(7), quo, F(2.0), L"float:3.500000"},
        {"string / int", S(L"9"), quo, I(2), L"integer:4"},
        {"-7 % 3", I(-7), rem, I(3), L"integer:-1"},
        {"7.9 % 3", F(7.9), rem, I(3), L"integer:1"},
        {"1 << 65", I(1), shl, I(65), L"integer:2"},
        {"1 << -1", I(1), shl, I(-1), L"integer:-9223372036854775808"},
        {"-8 >> 1", I(-8), shr, I(1), L"integer:-4"},
        {"-8 >> 64", I(-8), shr, I(64), L"integer:-8"},
        {"12 & 10", I(12), band, I(10), L"integer:8"},
        {"12 | 3", I(12), bor, S(L"3"), L"integer:15"},
        {"12 ^ 10", I(12), bxor, I(10), L"integer:6"},
        {"12px && 1.5", S(L"12px"), land, F(1.5), L"integer:1"},
        {"abc && 1", S(L"abc"), land, I(1), L"integer:0"},
        {"0.5 || array", F(0.5), lor, A(), L"integer:0"},
        {"0 || 2", I(0), lor, I(2), L"integer:1"},
        {"ABC == abc", S(L"ABC"), eq, S(L"abc"), L"integer:1"},
        {"string 1.5 == 1.5", S(L"1.5"), eq, F(1.5), L"integer:0"},
        {"1.5 == string 1.5", F(1.5), eq, S(L"1.5"), L"integer:1"},
        {"empty == undefined", S(L""), eq, U(), L"integer:1"},
        {"string 7 == 7", S(L"7"), eq, I(7), L"integer:1"},
        {"array == 0", A(), eq, I(0), L"integer:1"},
        {"NaN == NaN", F(std::numeric_limits<double>::quiet_NaN()), eq, F(std::numeric_limits<double>::quiet_NaN()),
         L"integer:0"},
        {"1.5 != 1.2", F(1.5), ne, F(1.2), L"integer:0"},
        {"abc != 0", S(L"abc"), ne, I(0), L"integer:0"},
        {"ABC != abd", S(L"ABC"), ne, S(L"abd"), L"integer:1"},
        {"ABC != abc", S(L"ABC"), ne, S(L"abc"), L"integer:0"},
        {"2 === 2.0", I(2), same, F(2.0), L"integer:0"},
        {"0.3 === 0.1 + 0.2", F(0.1 + 0.2), same, F(0.3), L"integer:1"},
        {"ABC === abc", S(L"ABC"), same, S(L"abc"), L"integer:0"},
        {"undefined === undefined", U(), same, U(), L"integer:1"},
        {"array === array", A(), same, A(), L"integer:0"},
        {"2 !== 2.0", I(2), notSame, F(2.0), L"integer:1"},
        {"a !== a", S(L"a"), notSame, S(L"a"), L"integer:0"},
        {"b > B", S(L"b"), gt, S(L"B"), L"integer:1"},
        {"abc < ABD", S(L"abc"), lt, S(L"ABD"), L"integer:0"},
        {"ab < abc", S(L"ab"), lt, S(L"abc"), L"integer:1"},
        {"10 > string 9", I(10), gt, S(L"9"), L"integer:1"},
        {"string 10 > 9 compares texts", S(L"10"), gt, I(9), L"integer:0"},
        {"1.5 >= 1", F(1.5), ge, I(1), L"integer:1"},
        {"NaN <= 1", F(std::numeric_limits<double>::quiet_NaN()), le, F(1.0), L"integer:0"},
        {"undefined < 1", U(), lt, I(1), L"integer:0"},
        {"array >= array", A(), ge, A(), L"integer:0"},
    };
    for (const Case &c : cases) {
        VarStore left = c.left;
        c.op(left, c.right);
        EXPECT_EQ(shown(left), c.expected) << c.what;
    }
}

// Results wrap modulo 2^64, so max * 2 gives -2. In "min + float" the float is first clamped to
// the smallest integer, and adding that to itself wraps to 0. Dividing the minimum by -1 needs its
// own handling, since the true quotient does not fit in 64 bits.
TEST(VarStoreOperatorsTest, IntegerArithmeticWrapsWithoutOverflow)
{
    struct Case {
        const char *what;
        int64_t left;
        Operation op;
        VarStore right;
        int64_t expected;
    };
    const Case cases[] = {
        {"max + 1", kMax, add, I(1), kMin},   {"min - 1", kMin, sub, I(1), kMax},
        {"max * 2", kMax, mul, I(2), -2},     {"min * -1", kMin, mul, I(-1), kMin},
        {"min / -1", kMin, quo, I(-1), kMin}, {"min % -1", kMin, rem, I(-1), 0},
        {"5 / -1", 5, quo, I(-1), -5},        {"min + float", kMin, add, F(-1e300), 0},
        {"min << 1", kMin, shl, I(1), 0},
    };
    for (const Case &c : cases) {
        VarStore left = I(c.left);
        c.op(left, c.right);
        // The type is checked separately because getInt also reads floats and strings as integers
        // and would hide a change of type.
        EXPECT_TRUE(left.isInt()) << c.what;
        EXPECT_EQ(left.getInt(), c.expected) << c.what;
    }
    VarStore negated = I(kMin);
    negated.negate();
    EXPECT_EQ(negated.getInt(), kMin);
    // addToInt returns the new value and wraps in the same way as the + operator.
    VarStore counter = I(kMax);
    EXPECT_EQ(counter.addToInt(1), kMin);
}

// A zero divisor must leave both the type and the value of the left operand as they were, whether
// or not a status is passed.
TEST(VarStoreOperatorsTest, DivisionByZeroLeavesTheLeftValueAndReportsIntoAnOptionalStatus)
{
    struct Case {
        VarStore left;
        bool divide;
        VarStore right;
        uint32_t code;
        const wchar_t *text;
        std::wstring kept;
    };
    // Division reports one code when both sides read as integers, which includes the text "abc"
    // read as 0, and another as soon as either side is a float. Modulo reads both sides as
    // integers, so a divisor of 0.5 becomes 0 and is refused too.
    const Case cases[] = {
        {I(7), true, I(0), 2012051803, L"division by 0 (zero)", L"integer:7"},
        {F(7.0), true, I(0), 2013020400, L"division by 0 (zero)", L"float:7.000000"},
        {I(7), true, F(0.0), 2013020400, L"division by 0 (zero)", L"integer:7"},
        {I(7), true, S(L"abc"), 2012051803, L"division by 0 (zero)", L"integer:7"},
        {I(7), false, I(0), 2018062101, L"modulo by 0 (zero) is undefined", L"integer:7"},
        {F(7.5), false, F(0.5), 2018062101, L"modulo by 0 (zero) is undefined", L"float:7.500000"},
    };
    for (const Case &c : cases) {
        VarStore left = c.left;
        // A fresh status for each case keeps a code from an earlier row from satisfying this one.
        ErrorStore status;
        if (c.divide)
            left.divide(c.right, &status);
        else
            left.modulo(c.right, &status);
        EXPECT_EQ(status.getCode(), c.code);
        StrStore text;
        status.getText(text);
        // Only containment is required, so the status may put other words around the message.
        EXPECT_NE(std::wstring(text.getString()).find(c.text), std::wstring::npos) << text.getString();
        EXPECT_EQ(shown(left), c.kept);
        // Without a status nothing is recorded and nothing fails.
        VarStore again = c.left;
        (c.divide ? quo : rem)(again, c.right);
        EXPECT_EQ(shown(again), c.kept);
    }
}

// Logical not reads its operand as an integer, so 0.5 is cut to 0 and gives 1. Negation keeps a
// float a float and turns other operands into integers: "4px" gives -4 and undefined gives 0.
TEST(VarStoreOperatorsTest, UnaryOperators)
{
    struct Case {
        VarStore operand;
        bool notOperator;
        std::wstring expected;
    };
    const Case cases[] = {
        {S(L"abc"), true, L"integer:1"},     {S(L"5"), true, L"integer:0"},     {F(0.5), true, L"integer:1"},
        {A(), true, L"integer:1"},           {U(), true, L"integer:1"},         {I(3), false, L"integer:-3"},
        {F(1.5), false, L"float:-1.500000"}, {S(L"4px"), false, L"integer:-4"}, {U(), false, L"integer:0"},
    };
    for (const Case &c : cases) {
        VarStore v = c.operand;
        if (c.notOperator)
            v.logicalNot();
        else
            v.negate();
        EXPECT_EQ(shown(v), c.expected);
    }
}

TEST(VarStoreOperatorsTest, ComparisonsWithALiteral)
{
    struct Case {
        VarStore left;
        const wchar_t *literal;
        // notEquals has its own column because it can be false together with equals, while
        // notIdentical is checked as the exact opposite of identical.
        bool equals, notEquals, identical;
    };
    // An integer on the left reads the literal as a number, so "  12" and "12px" both equal 12.
    // The array equals "x" because both read as 0. Undefined equals the empty literal but is not
    // identical to it, since the types differ.
    const Case cases[] = {
        {S(L"Auto"), L"auto", true, false, false},
        {S(L"auto"), L"auto", true, false, true},
        {S(L""), L"", true, false, true},
        {U(), L"", true, false, false},
        {F(1.5), L"1.5", true, false, false},
        {F(1.5), L"1.2", false, false, false},  // != reads both sides as integers: 1 and 1
        {I(12), L"  12", true, false, false},
        {I(12), L"12px", true, false, false},
        {A(), L"x", true, false, false},
    };
    for (const Case &c : cases) {
        StrStore literal(c.literal);
        EXPECT_EQ(c.left.equalsLiteral(literal), c.equals) << c.literal;
        EXPECT_EQ(c.left.notEqualsLiteral(literal), c.notEquals) << c.literal;
        EXPECT_EQ(c.left.identicalLiteral(literal), c.identical) << c.literal;
        EXPECT_EQ(c.left.notIdenticalLiteral(literal), !c.identical) << c.literal;
    }
}

// addToInt turns a numeric string into an integer but throws on a float. addValue follows other
// rules than +: an undefined left side takes a number as text, so 5 becomes "5", and an integer
// left side ignores what is added.
TEST(VarStoreOperatorsTest, AddToIntAndAddValue)
{
    VarStore counter = S(L"41");
    EXPECT_EQ(counter.addToInt(1), 42);
    EXPECT_TRUE(counter.isInt());
    VarStore floating = F(1.5);
    try {
        floating.addToInt(1);
        // Reached only if nothing was thrown; FAIL then returns from the test.
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_STREQ(e.getText(), L"2012051701");
    }

    struct Case {
        VarStore left;
        VarStore right;
        std::wstring expected;
    };
    VarStore caseSet;
    caseSet.setToEmptySetCase();
    // Ends up as "a", 3, "b" and an empty string, of which only "a" and "b" appear in the list
    // checked at the end.
    VarStore mixed = A();
    mixed.appendNewElement()->setInt(int64_t(3));
    mixed.appendArrayString(L"b");
    mixed.appendArrayString(L"");
    const Case cases[] = {
        {U(), S(L"x"), L"string:x"},       {U(), I(5), L"string:5"},
        {U(), F(1.5), L"string:1.500000"}, {U(), A(), L"undefined"},
        {S(L"a"), I(2), L"string:a2"},     {S(L"a"), A(), L"string:a"},
        {I(1), S(L"x"), L"integer:1"},     {U(), caseSet, L"set (case-sensitive)"},
    };
    for (const Case &c : cases) {
        VarStore left = c.left;
        left.addValue(c.right);
        EXPECT_EQ(shown(left), c.expected);
    }
    VarStore set;
    // The order matters: adding a set to the undefined value makes it a set, and only then are the
    // array's strings taken in as members. The plain string added last leaves the list unchanged.
    set.addValue(caseSet);
    set.addValue(mixed);
    set.addValue(S(L"ignored"));
    StrStore list;
    set.toTextList(list, 1);
    EXPECT_STREQ(list.getString(), L"a, b");
}
