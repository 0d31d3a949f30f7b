#pragma once
// An error code with its text; several problems are joined with "; ".
#include <cstdint>
#include <memory>

#include "core/StrStore.h"

class ErrorStore {
public:
    // An error that is its text alone, shown without a number (MessageId::textOnlyProblem,
    // defined where this header need not include the generated ids).
    static const uint32_t problemCode;

    ErrorStore() = default;
    ErrorStore(const ErrorStore &other);
    ErrorStore &operator=(const ErrorStore &other);
    ~ErrorStore();

    bool isSet() const { return code != 0; }
    uint32_t getCode() const { return code; }
    void setCode(uint32_t newCode);
    void clear();
    void ensureText();
    void compact();

    void setError(uint32_t newCode, const wchar_t *text);
    void setError(uint32_t newCode, const StrStore &text);
    // Only "%s" (the next of str1, str2) and "%d" (the next of num1, num2) are conversions.
    void setErrorFormat(uint32_t newCode, const wchar_t *format, const wchar_t *str1, const wchar_t *str2, int num1,
                        int num2);
    void addError(uint32_t newCode, const wchar_t *text);
    void addError(uint32_t newCode, const StrStore &text);
    void addProblemText(const wchar_t *text);
    void addProblem(const StrStore &text);
    void setProblem(const StrStore &text);
    void addErrorsFrom(const ErrorStore &other);

    StrStore &getText(StrStore &out) const;
    StrStore &appendTo(StrStore &out) const;
    void print(const wchar_t *prefix) const;

    // Optional records: a holder that is null collects nothing.
    static bool ensureHolder(ErrorStore **holder);
    static void addErrorToHolder(ErrorStore **holder, uint32_t newCode);
    static void addProblemToHolder(ErrorStore **holder, const wchar_t *text);
    static bool ensureHolder(std::unique_ptr<ErrorStore> *holder);
    static void addProblemToHolder(std::unique_ptr<ErrorStore> *holder, const wchar_t *text);
    static void addProblemToHolder(std::unique_ptr<ErrorStore> *holder, const StrStore &text);

private:
    bool hasText() const { return code != 0 && text != nullptr && text->isNotEmpty(); }

    StrStore *text = nullptr;
    uint32_t code = 0;
};
