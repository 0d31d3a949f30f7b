#pragma once
// The first steps of the message funnel (ValEngine::addMessageRecord), which read no text: a
// caller that composes its text asks them first, so that a message past its type's maximum
// number is counted without being made.
#include <cstdint>

class InterpreterW;

// Whether a message of the flags, kind and id, added now, would only be counted as turned away
// (MsgStore::turnsAwayUnmade); it is then counted so, and the caller makes nothing.
bool turnedAwayUnmade(InterpreterW &interpreter, uint32_t flags, int32_t kind, int32_t messageId);
