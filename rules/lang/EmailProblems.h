#pragma once
// E-mail check results as problem texts in a rule value, the form the mailto: checks of the
// rule built-ins and the link checker collect them in.
#include <cstdint>

class StrStore;
class VarStore;

// Appends the text of the code after the quoted address (nothing for 0 and 2). isError (when
// given) becomes 1 for an error or a code without text, 0 for the warning codes.
void describeEmailCheckResult(VarStore &details, const StrStore &address, int32_t code, int32_t *isError);
// details becomes a string when it is not one; then ", " when it is not empty, and
// '"address" text'.
void appendEmailProblem(VarStore &details, const StrStore &address, const wchar_t *text);
