#pragma once
// The arithmetic of calc() and the other math functions: a <calc-sum> read on the argument
// record of a function notation, the value type of every operand and operator step, the reports
// of steps that mix types that do not go together, and the type the whole expression computes
// (StyleValueTypeCode; 0 where it is not known: a var(), a channel keyword, "size"). An invalid
// step is reported and its type becomes 0, but the expression still matches: the function is
// wrong in one place, not unreadable.
//
// After a value failed, checkFunctionTokens looks at its function notations once more: those no
// grammar reached are checked for their own faults, and those that compute another type than the
// value needed get a hint.
#include <cstdint>
#include <string_view>

class StyleObject;
struct StyleValueToken;

// ---- The grammar (type: the caller sets it to 0; an unknown operand leaves it there) ----
bool matchCalcSum(StyleObject &object, uint32_t &type);
bool matchCalcProduct(StyleObject &object, uint32_t &type);
bool matchCalcValue(StyleObject &object, uint32_t &type);
bool matchCalcKeyword(StyleObject &object, uint32_t &type);
// A <calc-sum> whose type is dropped.
bool matchCalcSumAny(StyleObject &object);
// A <calc-sum> of type <number> or unknown (the arguments of log() and pow()).
bool matchCalcNumberSum(StyleObject &object);
// "any", an intrinsic size keyword, a nested calc-size() or a <calc-sum> (flags bit 1).
bool matchCalcSizeBasis(StyleObject &object, uint32_t &flags);

// The type of a sum of two operand types by calc()'s rules (0: unknown or no type), and what
// clashes when there is none.
enum class TypeClash { none, numberAndUnit, units };
uint32_t addTypes(uint32_t left, uint32_t right, TypeClash &clash);

// The type of one operator step; reports what does not fit while the object reports. "op" is the
// operator token.
uint32_t combineSumTypes(StyleObject &object, uint32_t left, const StyleValueToken &op, uint32_t right);
uint32_t combineProductTypes(StyleObject &object, uint32_t left, const StyleValueToken &op, uint32_t right);

// ---- Result types on tokens ----
// The value needed a type of this code where the token stood: the first expectation is kept, an
// equal one changes nothing, <length> with <percentage> becomes <length-percentage>, any other
// disagreement switches the token's type check off.
void addExpectedType(StyleValueToken &token, uint8_t code);
// On a math function's arguments: the type the outermost math function around them must compute
// for the declaration (StyleObject::getMathResultType); 0 when not known, or when a function of
// another kind stands between.
uint8_t mathResultTypeFor(StyleObject &arguments);
// Whether a math function's text has a percentage among its operands (quoted text aside; a
// substitution or a function of another kind ends the search with no).
bool hasPercentageOperand(std::wstring_view text);
bool isTypeCheckOff(const StyleValueToken &token);

// ---- Math and substitution tokens ----
// The token is a math function, var(), env(), attr(), if(), a tree-counting function or a custom
// function: it is marked with its kind and, with a declaration, checked by the dispatcher.
bool checkStyleMathToken(StyleObject *object, const StyleValueToken &token);
// The same, and the type it computes agrees with the wanted one (201: a length or a
// percentage). A disagreement is recorded as the token's expected type.
bool isStyleMathToken(StyleObject *object, const StyleValueToken &token, uint32_t wanted);

// ---- The scan after a failed value ----
void checkFunctionTokens(StyleObject &object);
void checkResultType(StyleObject &object, const StyleValueToken &token);

// ---- The function dispatcher, as the engine uses it ----
// Checks the token's function notation with its argument grammar.
void dispatchFunctionToken(StyleObject &object, const StyleValueToken &token);
// A function notation that no grammar checked: checked for its own faults, unknown names
// reported.
void checkUncheckedFunction(StyleObject &object, const StyleValueToken &token);
// On the arguments of a function notation: the type it computes goes on its token.
void recordFunctionResultType(StyleObject &arguments, uint8_t type);
