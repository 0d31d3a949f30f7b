#pragma once
// What checkAttributeValue's syntax mode asks of the CSS checker: a value checked as the value
// of a CSS property or "-qor-" pseudo-property, through the checker's property dispatch.
#include "core/StrStore.h"
#include "core/StrStoreEx.h"

class ValEngine;

enum class CssValueCheck { valid, invalid, unknownProperty, notAvailable };

// The value as the value of the property (or pseudo-property); report: the grammar's own
// messages are shown. notAvailable without an engine or a CSS checker.
CssValueCheck checkValueAsCssProperty(ValEngine *engine, const StrStore &property, const StrStoreEx &value, bool report,
                                      bool inSvg);
