#pragma once
// The typeface numbers of checkStringEx (rules/general/StringCheckTypefaces.cpp): 19, 20, 21,
// 24 and 25.
#include <cstdint>

class InterpreterW;
class StrStore;
class StringArrayStore;

// True, with the check's answer, when the number is one of these checks; the text may be
// missing when a list is given.
bool checkStringTypefaceNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text,
                               const StringArrayStore *list, int64_t &answer);
