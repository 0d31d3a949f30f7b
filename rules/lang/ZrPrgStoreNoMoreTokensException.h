#pragma once
// Thrown when a program runs out of tokens where the evaluator needs one; the evaluator
// catches it where it expects a value and lets the expression yield nothing.
#include "core/Exception.h"

class ZrPrgStore_NoMoreTokens_Exception : public Exception {
public:
    explicit ZrPrgStore_NoMoreTokens_Exception(const wchar_t *text) : Exception(text) {}
    virtual ~ZrPrgStore_NoMoreTokens_Exception() = default;
};
