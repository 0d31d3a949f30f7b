#pragma once
// The numbers of checkStringEx for policies and contents (rules/general/StringCheckPolicies.cpp):
// Content-Security-Policy (45 meta, 46 header), Feature-Policy (49), Permissions-Policy (88),
// viewport (67), colour values (69), format-detection (70), regular expressions (74) and
// color-scheme values (87).
#include <cstdint>

class InterpreterW;
class StrStore;

// True, with the check's answer, when the number is one of these checks; the text may be missing.
bool checkStringPolicyNumber(InterpreterW &in, int32_t mode, int32_t number, const StrStore *text, int64_t &answer);
