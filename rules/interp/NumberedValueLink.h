#pragma once
// The numbered texts and flag sets of rule programs read and change the engine and the
// configuration, which live above the interpreter: the validator built-ins install these calls
// once at start-up, and InterpreterW::getValueString, setValueString and setFlag go through
// them (without them the texts are empty and setFlag answers -1).
#include <cstdint>

class InterpreterW;
class StrStore;

struct NumberedValueCalls {
    void (*getValueString)(InterpreterW &interpreter, StrStore &out, int64_t number) = nullptr;
    void (*setValueString)(InterpreterW &interpreter, int64_t number, const StrStore &text) = nullptr;
    int64_t (*setFlag)(InterpreterW &interpreter, int64_t set, int64_t flag, int64_t on) = nullptr;
};

void setNumberedValueCalls(const NumberedValueCalls &calls);
const NumberedValueCalls &numberedValueCalls();
