#pragma once
// The numbered string checks, the bit tests and conversions (StringCheckNumbers.cpp,
// StringCheckBits.cpp, StringConversions.cpp) and the token list checks (TokenListChecks.cpp).
#include "rules/interp/InterpreterW.h"

// The check of the number on the text, or on the list that a few checks take instead; a
// number without a check answers 0. Results the checks leave go to variables named
// "checkstringex" + number + a suffix.
int64_t checkStringExRP(InterpreterW &interpreter, int32_t mode, int32_t number, const StrStore *text,
                        const StringArrayStore *list = nullptr);
// One small test for each bit of the word, in a fixed order.
int64_t checkString(InterpreterW &interpreter, int32_t bits, const StrStore &text);
// Both copy the text into the result and convert it there.
void convertString(StrStore &result, int32_t bits, const StrStore &text);
void convertStringEx(InterpreterW &interpreter, StrStore &result, int32_t number, const StrStore &text);
// Token list checks (rules/general/TokenListChecks.cpp): 1 when nothing is wrong; a value
// that is not an array records 2006051203. Findings go to "checkarray" + number + a suffix.
int64_t checkArrayRP(InterpreterW &interpreter, int32_t flags, int32_t number, VarStore &array,
                     const StringArrayStore *extra);
// 1 when every key of the array is allowed (only number 1 exists); flag 1 reports the others.
int64_t checkArrayKeys(InterpreterW &interpreter, int32_t flags, int32_t number, int32_t messageId,
                       int64_t attributeIndex, VarStore &array, const StringArrayStore &allowed);
