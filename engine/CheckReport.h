#pragma once
// Check messages from their rows: the row gives the message id, type, category and flag word,
// and its texts make the message, in the row's order: "text" and "text-..." always, "links" while
// reference links are on, "links-..." then when the caller names it among the parts, and any
// other text when the caller names it.
// The texts are joined as they stand (a row writes the spaces between them).
#include "core/CheckMessage.h"
#include "core/StrStore.h"

class InterpreterW;
class LocStore;

// Hands the message to the interpreter's funnel at the place (none: the funnel's default) and
// answers the funnel's answer (bit 0x1: not kept).
int32_t report(InterpreterW &interpreter, CheckMessage message, const LocStore *place, const CheckArgs &args = {},
               CheckParts parts = {});

// As report(), with the id the caller chose (a row of several ids: the advice that applies gives
// it); -1 keeps the row's own.
int32_t reportWithId(InterpreterW &interpreter, CheckMessage message, int32_t chosenId, const LocStore *place,
                     const CheckArgs &args = {}, CheckParts parts = {});

// The text alone; links says whether reference links are on. A part the row lacks throws.
StrStore composeCheckMessage(CheckMessage message, const CheckArgs &args, CheckParts parts, bool links);

// The interpreter's message kind (InterpreterW::msgError ...) of a row's type: 2 warning,
// 3 comment, 4 message, anything else an error.
int32_t checkMessageKind(int32_t rowType);

// Whether the wording composeCheckMessage makes of these parts fills in any argument.
bool checkWordingTakesArguments(CheckMessage message, CheckParts parts, bool links);
