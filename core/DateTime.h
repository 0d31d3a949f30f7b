#pragma once
// The current local date and time as text shaped by day, month and year patterns, and month
// lengths. Day and month names are English.
#include <cstdint>
#include <ctime>
#include <string>

class StrStore;

// Seconds since the epoch; tests put a fixed clock in place of the system's.
using DateTimeClock = std::time_t (*)();

// Null restores the system clock.
void setDateTimeClock(DateTimeClock clock);

// The current time as local broken-down time.
void localNow(std::tm &out);

const wchar_t *defaultDatePattern();  // "yyyy'-'MM'-'dd"
const wchar_t *defaultTimePattern();  // "HH':'mm':'ss"

// A date or time formatted by a pattern (null means the default), at most 255 characters.
std::wstring formatDateAt(const std::tm &when, const wchar_t *pattern);
std::wstring formatTimeAt(const std::tm &when, const wchar_t *pattern);

// Date, one space, time; a null or empty pattern means the default.
std::wstring dateTimeTextAt(const std::tm &when, const wchar_t *datePattern, const wchar_t *timePattern);

// The same for the current local time. dateTimeText reads the clock once, so the date and the
// time always belong to the same moment.
StrStore &formatDate(StrStore &out, const wchar_t *pattern);
StrStore &formatTime(StrStore &out, const wchar_t *pattern);
void dateTimeText(StrStore &out, const wchar_t *datePattern, const wchar_t *timePattern);

// 28 to 31; 31 for a month outside 1 to 12.
int daysInMonth(uint64_t year, uint64_t month);
