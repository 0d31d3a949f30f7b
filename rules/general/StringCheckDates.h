#pragma once
// The date and time numbers of checkStringEx (54 to 59, 62, 63) and the sms: URL (66) and
// custom element name (101) checks (rules/general/StringCheckDates.cpp).
#include <cstdint>

class InterpreterW;
class StrStore;

// True, with the check's answer, when the number is one of these checks.
bool checkStringDateNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer);
