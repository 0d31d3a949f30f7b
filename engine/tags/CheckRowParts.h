#pragma once
// Check messages put together part by part, for the tag rules whose text a rule event may change
// before it is issued, or whose parts quote more than the texts a report call carries.
#include <cstdint>
#include <string>

#include "core/CheckMessage.h"
#include "core/StrStore.h"
#include "engine/MessageTable.h"

class InterpreterW;
class LocStore;

// Appends the row's text of that key with the arguments, as it stands or as a word (after one
// space unless out is empty or ends in one). A key the row lacks throws.
void appendCheckPart(StrStore &out, CheckMessage message, const wchar_t *key, const MessageTable::Args &args,
                     bool asWord = false);

// Issues a text made of the row's parts with the row's id, type, category and flag word, and
// answers the funnel's answer.
int32_t reportCheckText(InterpreterW &interpreter, CheckMessage message, const StrStore &text, const LocStore *place);

// A configured text for a row's part " {text2}" between two sentences: one leading and one
// trailing space taken off, since the part and the text after it write their own.
std::wstring partWord(const wchar_t *text);
