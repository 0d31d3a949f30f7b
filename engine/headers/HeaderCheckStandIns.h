#pragma once
// What the header checker needs of issues that have not landed yet, in one place. Each
// stand-in fails with an exception naming its issue where a real answer is needed; the lead
// replaces each by the real call when its issue lands.
#include <cstdint>

class InterpreterW;
class StrStore;
class ValEngine;

namespace headerstandins {

// InterpreterW::checkStringExRP(mode, number, text, nullptr): the numbered string checks 46,
// 47, 49 and 88 (issues 38 and 39). Throws until they land.
int64_t checkStringExRP(InterpreterW &interpreter, int mode, int number, const StrStore &text);

}  // namespace headerstandins
