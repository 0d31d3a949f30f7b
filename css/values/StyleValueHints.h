#pragma once
// Hints for a declaration whose value its grammar refused, added to the invalid-value sentence
// before its own words: the value a well-known wrong one was probably meant to be, or the
// explanation that a length's number must touch its unit. They read the declaration and never
// report by themselves.
#include <string>

#include "css/values/StyleObject.h"

class StrStore;
class StyleObject;

// The value the declaration's value was probably meant to be; empty when none is known. A
// background-repeat "none" also marks the declaration as having had a keyword suggested.
std::wstring suggestStyleValue(StyleObject &declaration);
// Appends the hint to the text as a new word; true when one was appended.
bool addInvalidValueHint(StrStore &text, StyleObject &declaration);

// A hint about the value ("Should this value be ..."); true when one was appended.
bool appendValueHint(StyleObject &object, StrStore &text);
