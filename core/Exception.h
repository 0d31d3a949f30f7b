#pragma once
// The one exception class of the system and its out-of-memory subclass.
#include <cstdint>
#include <exception>
#include <string>

class Exception : public std::exception {
public:
    explicit Exception(const wchar_t *text);
    Exception(const Exception &) = default;
    Exception(Exception &&) noexcept = default;
    Exception &operator=(const Exception &) = default;
    virtual ~Exception();

    const wchar_t *getText() const { return text.c_str(); }
    // Not virtual on purpose: every subclass reports the base name.
    const wchar_t *getName() const { return L"Exception"; }

private:
    std::wstring text;
};

class EOutOfMemoryError : public Exception {
public:
    explicit EOutOfMemoryError(const wchar_t *text);
    virtual ~EOutOfMemoryError();
};

// Throws a new plain Exception whose text is the code, ": " and the caught exception as
// StrStore::appendException renders it, so a final text lists every level outermost first.
[[noreturn]] void rethrowWithCode(uint64_t code, const Exception &caught);
