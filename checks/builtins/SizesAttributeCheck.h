#pragma once
// The source size list of "sizes", "imagesizes" and "heights", judged by the CSS checker's
// grammar with its messages.
#include "checks/builtins/CssValueCheck.h"
#include "css/syntax/QueryGrammar.h"

class StrStoreEx;

// valid or invalid; notAvailable when the run has no CSS checker.
CssValueCheck checkSizesAttribute(ValEngine *engine, const StrStoreEx &value, const SourceSizeContext &context);
