#pragma once
// Stand-in until the CSS value engine checks values: what checkAttributeValue's syntax mode
// asks of it. Every answer here is "not checked" (or "unknown property" for a name the CSS
// database does not know), which the callers accept.
#include "core/StrStore.h"

class ValEngine;

enum class CssValueCheck { valid, invalid, unknownProperty, notAvailable };

// The value as the value of the property (or pseudo-property); report: the grammar's own
// messages are shown.
CssValueCheck checkValueAsCssProperty(ValEngine *engine, const StrStore &property, const StrStoreBase &value,
                                      bool report, bool inSvg);
