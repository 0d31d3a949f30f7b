#pragma once
// One place in a source document: how many characters it covers, its line and its column,
// each -1 when unknown. A location is valid when its line is known.
#include <cstdint>

class StrStore;

class LocStore {
public:
    LocStore() = default;
    // Line and column stored as given (no normalising).
    LocStore(int64_t line, int64_t column) : line(line), column(column) {}
    LocStore(int64_t line, int64_t column, int64_t length) : length(length), line(line), column(column) {}
    // For records filled at once afterwards; the fields start unknown all the same.
    explicit LocStore(int) {}

    bool isValid() const { return line >= 0; }
    int64_t getLength() const { return length; }
    int64_t getLine() const { return line; }
    int64_t getColumn() const { return column; }
    bool hasColumn() const { return column > 0; }
    bool hasNoLine() const { return line <= 0; }

    void reset() { length = line = column = -1; }
    void setFirstLine();
    void setLength(int64_t n) { length = n <= 0 ? -1 : n; }
    int64_t setColumn(int64_t n) { return column = n <= 0 ? -1 : n; }
    void setLine(int64_t n)
    {
        if (n >= -1)
            line = n;
    }
    void setColumnAndLine(int64_t newColumn, int64_t newLine);
    void nextLine();
    void advanceColumn(int64_t n);
    // The location starts n characters earlier and covers them.
    void shiftLeft(int64_t n);
    void assignOrReset(const LocStore *other);
    // " on line N" (flags bit 0: " at line N"), then ", column C" when the column is known.
    StrStore &appendLineText(StrStore &out, int flags) const;

private:
    int64_t length = -1;
    int64_t line = -1;
    int64_t column = -1;
};
