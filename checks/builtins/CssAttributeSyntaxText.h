#pragma once
// The CSS database's words on an attribute value that should be a CSS property's value: what the
// property's values can be, its status and the note of its block, without the record's
// description and notes.
#include "core/StrStore.h"

class ValEngine;

// Empty without a run configuration or a record of the property.
StrStore cssAttributeSyntaxText(ValEngine *engine, const StrStore &property, const StrStoreBase &value);
