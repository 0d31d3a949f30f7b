#pragma once
// Autofill detail tokens, the grammar behind checkArray 11 (rules/general/AutofillTokens.cpp).
#include <cstdint>

class ErrorStore;
class InterpreterW;
class StrStore;
class VarStore;

// 1 when the tokens follow the grammar; problems are added to the holder.
int64_t checkAutofillTokens(InterpreterW &in, VarStore &tokens, ErrorStore &problems);
// Whether the current element accepts the control group (1 Date ... 9 URL); when not, the
// control's description goes to controlText.
bool isAutofillGroupAllowed(InterpreterW &in, int32_t group, StrStore *controlText);
