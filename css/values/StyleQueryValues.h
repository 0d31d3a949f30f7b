#pragma once
// The value recognisers' answers to the query grammars (css/syntax/QueryValues.h): the piece of
// query text is the value of a record, and the recognisers and matchers of this layer judge it
// with their own messages.
#include <cstddef>

#include "css/syntax/QueryValues.h"

class StyleObject;

// The record's value is the piece: where what matched ends in it, or npos when it is none.
size_t recogniseQueryValue(StyleObject &object, QueryValueKind kind);
// Installs the quiet answer (a record over the piece with a silent reporter) for reporters of
// the query grammars that give none of their own.
void installQueryValueRecogniser();
