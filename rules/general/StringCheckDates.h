#pragma once
// The numbers of checkStringEx with a grammar of their own (rules/general/StringCheckDates.cpp):
// dates and times (54 to 59, 62, 63, 79), e-mail (39), meta refresh (44), tel: (65), sms: (66) and
// custom element names (101).
#include <cstdint>

class InterpreterW;
class StrStore;

// True, with the check's answer, when the number is one of these checks.
bool checkStringDateNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer);
