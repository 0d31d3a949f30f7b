#pragma once
// The advice sentences for presentational attributes and obsolete elements
// (AttributeAdvice.cpp).
#include "rules/interp/InterpreterW.h"

// The CSS that replaces a presentational attribute of the current tag (which 1 to 10:
// bgcolor, background, text, alink, link, vlink, hspace, vspace, border, frameborder); a
// negative index looks the attribute up by name. Flag 1 appends, else the text is emptied; flag 2
// words it plainly, as HTML5 documents are told ("use the" for "consider using the").
void appendCssAdvice(InterpreterW &interpreter, StrStore &text, int32_t which, int64_t attributeIndex, uint32_t flags);
// The CSS advice for one attribute (element name and value may be null); flag 1 keeps the
// "consider using" wording in HTML5 documents.
void getAttributeCssAdvice(InterpreterW &interpreter, StrStore &out, const wchar_t *attributeName,
                           const wchar_t *elementName, const wchar_t *value, uint32_t flags);
// The advice for every presentational attribute of the current tag (only those in the list
// when one is given); the index of the first such attribute goes to firstIndex.
void getPresentationalAttributeAdvice(InterpreterW &interpreter, StrStore &out, const StringArrayStore *names,
                                      int64_t *firstIndex);
// The advice after the message about an element HTML5 no longer has; for some elements the
// message id to use when messageId is given and still -1. Flag 1 admits keygen and menuitem.
void getObsoleteElementAdvice(InterpreterW &interpreter, StrStore &out, const wchar_t *elementName, int32_t *messageId,
                              uint32_t flags);
