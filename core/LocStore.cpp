/*
 * Moves a source position along as text is read and words it for messages; nextLine drops the
 * column until it is set again.
 */
#include "core/LocStore.h"

#include "core/StrStore.h"

void LocStore::setFirstLine()
{
    line = 1;
    column = -1;
    length = -1;
}

void LocStore::setColumnAndLine(int64_t newColumn, int64_t newLine)
{
    setColumn(newColumn);
    setLine(newLine);
}

void LocStore::nextLine()
{
    ++line;
    column = -1;
}

void LocStore::advanceColumn(int64_t n)
{
    // Without this test an unknown column, -1, advanced by 5 would pass for column 4.
    if (column > 0)
        setColumn(column + n);
}

// Column 10, length 3 and n = 4 give column 6, length 7, so the end stays put; n = 10 changes
// nothing.
void LocStore::shiftLeft(int64_t n)
{
    if (n >= column)
        return;
    column -= n;
    if (length >= 0)
        length += n;
}

void LocStore::assignOrReset(const LocStore *other)
{
    if (other != nullptr)
        *this = *other;
    else
        reset();
}

StrStore &LocStore::appendLineText(StrStore &out, int flags) const
{
    if (!isValid())
        return out;
    out.append((flags & 1) ? L" at line " : L" on line ");
    out.appendLong(static_cast<long>(line));
    if (column > 0) {
        out.append(L", column ");
        out.appendLong(static_cast<long>(column));
    }
    return out;
}

StrStore &StrStore::appendLineColumn(const LocStore &location)
{
    appendLong(static_cast<long>(location.getLine()));
    appendChar(L':');
    return appendLong(static_cast<long>(location.getColumn()));
}
