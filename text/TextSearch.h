#pragma once
// Character and substring searches on wide C strings; indexes in characters, -1 when absent.
// "NoCase" uses the C library's wide case-insensitive comparison of the process locale.
#include <cstddef>
#include <cstdint>

class StrStore;

int64_t findCharIndex(const wchar_t *text, wchar_t c, int64_t start);
const wchar_t *findCharPtr(const wchar_t *text, wchar_t c);
// First occurrence; option 0x4 ignores case, option 0x2 counts only a match at the very end.
int64_t findSubstringEx(const wchar_t *text, const wchar_t *sub, uint32_t options);
int64_t findNoCaseFrom(const wchar_t *text, const StrStore &sub, int64_t start);
// As findNoCaseFrom for the first n characters of sub (0 = all of it).
int64_t findNoCaseFromEx(const wchar_t *text, const wchar_t *sub, int64_t start, size_t n);
// Last occurrence, ignoring case unless option 0x2.
int64_t lastIndexOfString(const wchar_t *text, const wchar_t *sub, uint32_t options);
bool endsWithNoCase(const wchar_t *text, const wchar_t *suffix);
// After leading HTML white space the text begins with the first n characters of prefix
// (0 = all of it), ignoring case.
bool beginsWithNoCaseAfterHtmlSpace(const wchar_t *text, const wchar_t *prefix, size_t n);
